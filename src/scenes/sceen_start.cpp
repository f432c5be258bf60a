#include "scenes/sceen_start.h"

#include <algorithm>  // min
#include <cstring>    // memset

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "save/record_slots.h"
#include "scenes/sceen_dialog_frame.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

constexpr int kWhiteOutEnd = 260;
constexpr int kWhiteOutFrames = 20;  // fully white from the 20th frame
constexpr int kGamesStartedCap = 1000;
constexpr int kSkipAnswer = 0;  // the first button: skip the prologue

}  // namespace

void SceenStart::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  selecter_.Bind(sceneId, world);
  step_ = kDone;
  skipQuestion_ = Sjis(world, "プロローグをスキップしますか？");
}

void SceenStart::OnOpen() {
  OpenWithFade(1);
  step_ = kAskPrologue;
  whiteOut_ = 0;
}

void SceenStart::Draw() {
  whiteOut_ = std::min(kWhiteOutEnd, whiteOut_ + 1);
  if (whiteOut_ >= kWhiteOutEnd) return;
  world_->platform->SetBlend(Blend::kAlpha, std::min(255, whiteOut_ * 255 / kWhiteOutFrames));
  world_->platform->DrawBox(0, 0, 1280, 720, 0xFFFFFF, true);
  ResetBlend(*world_);
}

// Step 0: a player who has read the prologue before may skip it.
void SceenStart::AskPrologue() {
  World& w = *world_;
  bool play = true;
  if (w.events.IsEventRead(ids::event::kPrologue)) {
    const int answer = AskYesNo(skipQuestion_);
    if (answer < 0) return;  // still asking
    play = answer != kSkipAnswer;
  }
  if (play) w.events.QueueEvent(ids::event::kPrologue, true, true, false);
  step_ = kStoryChoice;
}

// Step 1: the prologue's choice, if it has one; the conversation itself holds this scene's input
// while it plays. Then the start is counted.
void SceenStart::RunStoryChoice() {
  if (selecter_.RunStoryChoice()) return;
  GadgetFileSystem& system = world_->system;
  system.image.gamesStarted = std::min(kGamesStartedCap, system.image.gamesStarted + 1);
  WriteSystemRecord(*world_->platform, system);
  step_ = kSetUpGame;
}

// Step 2: the very first game after the settings were made forgets every read mark once, so the
// first two games play the prologue without asking. Then the new game is set up.
void SceenStart::SetUpGame() {
  World& w = *world_;
  if (!w.system.image.firstStartDone) {
    w.system.image.firstStartDone = 1;
    std::memset(w.system.image.readMarks, 0, sizeof w.system.image.readMarks);
    WriteSystemRecord(*w.platform, w.system);
  }
  w.player.Reset();
  StartNewGame();
  step_ = kHandOver;
}

void SceenStart::StartNewGame() {
  World& w = *world_;
  w.player.Reset();
  w.events.SetFlag(ids::flag::kNewGame, 1);
  w.conversationLog.Clear();
  ShopRulesOf(w).ShopRefresh(true);
  w.events.SetFlag(ids::flag::kTitleHidden, 1);
}

// Step 3: the title and this scene close, and the main screen opens.
void SceenStart::HandOver() {
  Close();
  world_->blocks[scene::kStart].closeRequest = 1;
  world_->blocks[scene::kTitle].closeRequest = 1;
  world_->blocks[scene::kMain].openRequest = 1;
  step_ = kDone;
}

bool SceenStart::HandleInput(int message) {
  if (message != msg::kTick) return true;
  switch (step_) {
    case kAskPrologue:
      AskPrologue();
      break;
    case kStoryChoice:
      RunStoryChoice();
      break;
    case kSetUpGame:
      SetUpGame();
      break;
    case kHandOver:
      HandOver();
      break;
    default:
      break;
  }
  return true;
}

}  // namespace qel
