// The conversation scene: life cycle, the update that plays the queue, and the script commands.
#include "scenes/sceen_message.h"

#include <algorithm>    // min, find
#include <cstdlib>      // atoi
#include <string>       // NUL-terminated copies for atoi

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

using conversation::kLeftWindow;
using conversation::kNarrationWindow;
using conversation::kRightWindow;
using conversation::kWindowHiddenX;
using conversation::kChapterEffect;
using conversation::kGlowEffect;
using conversation::kGameOverEffect;

constexpr int kOpenFadeFrames = 1;
constexpr int kRevealPage = 1000;       // a whole page shows at once
constexpr int kRevealSkip = 100000;     // Ctrl: far more than any page
constexpr int kAdvanceWaitCalls = 3;    // update calls swallowed after an advance
constexpr int kDecideLockCalls = 15;    // a click right after an advance does not complete the next page
constexpr int kRevealTickChance = 100;  // Next(100) < 5: five chances in 101
constexpr int kRevealTickHits = 5;
constexpr int kFlashFrames = 60;
constexpr int kTitleCardFrames = 60;
constexpr int kRestFrames = 30;  // after the story's end, before a click sends the player to the title
constexpr int kMouthsStill = 1;  // the option value that keeps mouths still and shows pages at once
constexpr std::string_view kEffectBackground = "resource\\bg\\bg000.jpg";

// atoi of a Shift-JIS argument ("-" and words read as 0).
int ArgumentNumber(std::string_view argument) { return std::atoi(std::string(argument).c_str()); }

bool IsDecide(int message) { return message == msg::kLeftButtonUp || message == msg::kWheelDown; }

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

void SceenMessage::Bind(int sceneId, World& world) {
  // Also run on every reset: whatever a conversation left behind goes.
  BaseBind(sceneId, world);
  HideWindows();
  lastSequence_ = -1;
  ReleaseBackground();
  ReleaseTitleCards();
  loadedCharacters_.clear();
  playedTracks_.clear();
  effect_ = {};
  flash_ = {};
  restWait_ = -1;
  gameOverText_ = world.platform->Utf8ToSjis("げーむおーばー");
  pageMark_ = world.platform->Utf8ToSjis("▼");
}

void SceenMessage::OnOpen() {
  opened_ = false;
  wait_ = 0;
  advanceWait_ = 0;
  decideLock_ = 0;
  OpenWithFade(kOpenFadeFrames);
}

void SceenMessage::OnClosed() {
  // A conversation that closed on a command line still showed its last window while fading.
  HideWindows();
  ReleaseBackground();
  for (int character : loadedCharacters_) world_->characterGraphics.ReleasePortrait(character);
  loadedCharacters_.clear();
  // Tracks this conversation started go, except the one still playing on into the next screen.
  const int playing = world_->sound.currentTrack();
  for (int track : playedTracks_)
    if (track != playing) world_->sound.StopBgm(track);
  playedTracks_.clear();
}

void SceenMessage::HideWindows() {
  for (conversation::MessageWindow& w : windows_) {
    w.shown = false;
    w.x = kWindowHiddenX;
  }
  activeWindow_ = kNarrationWindow;
  reveal_ = 0;
  pageComplete_ = false;
  lastSpeaker_ = -1;
  shakeFrames_ = shakeX_ = shakeY_ = 0;
  for (auto& side : portraits_) side.clear();
}

// ---- update -------------------------------------------------------------------------------------

bool SceenMessage::HandleInput(int message) {
  World& world = *world_;
  auto& queue = world.events.playQueue;

  // 1. The backlog takes the input while it is open; the game-over effect takes everything.
  if (LogViewInput(world, *block_, message)) return true;
  if (effect_.kind == kGameOverEffect && effect_.Counting()) return true;

  // The story has ended (END, or the game-over effect has run out): the screen rests on the
  // last picture until a click sends the player back to the title.
  if (world.story.conversationEnded) {
    if (restWait_ < 0) {
      HideWindows();
      restWait_ = kRestFrames;  // a button still held from before is let go first
    }
    if (message == msg::kTick && restWait_ > 0) --restWait_;
    if (message == msg::kLeftButtonUp && restWait_ == 0 && !SkipHeld()) world.frame.resetRequest = 1;
    return true;
  }

  // 2. Nothing left to play: the windows go and the scene closes (once an effect has run out).
  if (queue.empty()) {
    if (effect_.Counting()) return true;
    CloseConversation();
    return true;
  }

  // 3. A pause before the next line is looked at.
  if (wait_ > 0) {
    if (message == msg::kTick) --wait_;
    return true;
  }

  // 4. Title cards.
  WalkTitleCards(message);

  // 5. Commands act at once, one per call.
  if (ExecuteCommand()) {
    if (queue.empty() && !effect_.Counting()) CloseConversation();
    return true;
  }

  // 6. A message line: into its window.
  TakeMessageLine(queue.front());

  // 7. With the mouths kept still there is no typing: every page shows at once.
  if (message == msg::kTick) {
    if (world.system.image.mouthsStill == kMouthsStill) reveal_ += kRevealPage;
    reveal_ = std::min(reveal_, kRevealPage);
  }

  // 8. Skipping: Ctrl, Z or the controller's skip button.
  const bool skip = SkipHeld() && windows_[size_t(activeWindow_)].shown;
  if (skip) {
    reveal_ += kRevealSkip;
    pageComplete_ = true;
  }

  // 9. Right after an advance a few calls are swallowed; effects hold the text back.
  if (advanceWait_ > 0) {
    --advanceWait_;
    return true;
  }
  if (decideLock_ > 0) --decideLock_;
  if (effect_.Counting()) return true;

  // 10. A click (or the wheel turned down) shows the rest of the page.
  if (IsDecide(message) && decideLock_ == 0 && !pageComplete_) reveal_ += kRevealPage;

  // 11. Now and then one more character, whatever the frame.
  if (world.random.Next(kRevealTickChance) < kRevealTickHits) reveal_ += 1;

  // 12. A complete page goes on with a click or while skipping.
  if (pageComplete_ && (skip || IsDecide(message))) Advance();

  // 13. The opening sound, once per opening.
  if (!opened_) {
    opened_ = true;
    world.PlaySe(ids::se::kOpen);
  }
  return true;
}

void SceenMessage::CloseConversation() {
  // A card belongs to the conversation that showed it: a card still held up (its conversation was
  // skipped through) goes with it rather than turning up over the next screen.
  ReleaseTitleCards();
  HideWindows();
  Close();
}

void SceenMessage::ReleaseTitleCards() {
  for (const conversation::TitleCard& card : titleCards_)
    if (card.image > 0) world_->platform->ReleaseImage(card.image);
  titleCards_.clear();
}

void SceenMessage::WalkTitleCards(int message) {
  if (message == msg::kTick) {
    for (auto it = titleCards_.begin(); it != titleCards_.end();) {
      conversation::TitleCard& card = *it;
      if (card.hold > 0) {
        --card.hold;
        break;
      }
      if (!card.done) break;
      if (--card.fadeOut <= 0) {
        if (card.image > 0) world_->platform->ReleaseImage(card.image);
        it = titleCards_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // A click dismisses the first card once it has been held.
  if (message == msg::kLeftButtonUp && !titleCards_.empty() && titleCards_.front().hold == 0)
    titleCards_.front().done = true;
}

void SceenMessage::TakeMessageLine(const GadgetEventDetail& line) {
  int target = activeWindow_;
  if (line.speaker == 0) {
    target = kNarrationWindow;
    lastSpeaker_ = -1;
  } else if (lastSpeaker_ == -1) {
    target = kLeftWindow;
  } else if (line.sequence != lastSequence_ && line.speaker != lastSpeaker_) {
    target = activeWindow_ == kLeftWindow ? kRightWindow : kLeftWindow;
  }
  const bool newLine = line.sequence != lastSequence_ || target != activeWindow_;
  conversation::MessageWindow& w = windows_[size_t(target)];
  w.line = line;
  w.shown = true;
  activeWindow_ = target;
  lastSequence_ = line.sequence;
  if (target == kNarrationWindow) {
    windows_[kLeftWindow].shown = windows_[kRightWindow].shown = false;
  } else {
    windows_[kNarrationWindow].shown = false;
  }
  if (newLine) {
    shakeFrames_ = line.shake ? kShakeFrames : 0;
    shakeX_ = shakeY_ = 0;
    if (target != kNarrationWindow) StagePortrait(target - 1, line.speaker, line.face);
  }
}

void SceenMessage::StagePortrait(int side, int speaker, int face) {
  std::vector<conversation::PortraitEntry>& list = portraits_[size_t(side)];
  bool present = false;
  for (conversation::PortraitEntry& e : list) {
    e.speaking = e.character == speaker;
    if (!e.speaking) continue;
    present = true;
    e.face = face;
    e.fadeOut = conversation::kPortraitFadeFrames;
  }
  if (present) return;
  // Portraits cut for this conversation are released when it ends.
  const CharacterGraphicsEntry* cached = world_->characterGraphics.Entry(speaker);
  if (cached && !cached->portraitLoaded &&
      std::find(loadedCharacters_.begin(), loadedCharacters_.end(), speaker) == loadedCharacters_.end())
    loadedCharacters_.push_back(speaker);
  list.push_back({.character = speaker, .face = face, .speaking = true});
}

bool SceenMessage::SkipHeld() const {
  return world_->input.SkipHeld();
}

void SceenMessage::Advance() {
  World& world = *world_;
  const GadgetEventDetail& line = world.events.playQueue.front();
  PushConversationLine(world, line);
  lastSpeaker_ = line.speaker;
  world.PlaySe(ids::se::kPage);
  world.events.playQueue.pop_front();
  reveal_ = 0;
  pageComplete_ = false;
  decideLock_ = kDecideLockCalls;
  advanceWait_ = kAdvanceWaitCalls;
}

// ---- commands -----------------------------------------------------------------------------------

bool SceenMessage::ExecuteCommand() {
  World& world = *world_;
  auto& queue = world.events.playQueue;
  if (queue.empty()) return false;
  const GadgetEventDetail& line = queue.front();
  const std::string_view k = line.keyword;
  if (k == "END") {
    // The ending stays at the front: the conversation rests here once the last card is gone.
    if (titleCards_.empty()) world.story.conversationEnded = 1;
    return true;
  }
  if (k == "SE") {
    world.PlaySe(ArgumentNumber(line.argument));
  } else if (k == "TITLE") {
    world.story.stageTitle = 1;
  } else if (k == "BGM") {
    PlayMusic(line.argument);
  } else if (k == "SETFLG") {
    world.events.SetFlag(line.value, line.switchOn ? 1 : 0);
  } else if (k == "BG") {
    SetBackground(line.argument);
  } else if (k == "ALERT") {
    SetAlert(world, line.lines[0]);
  } else if (k == "ALERTCLEAR") {
    ClearAlert(world);
  } else if (k == "STAFFROLL") {
    world.blocks[scene::kStaffRoll].openRequest = 1;
  } else if (k == "FLASH") {
    StartFlash();
  } else if (k == "TITLEQUICK") {
    AddTitleCard(line.argument);
  } else if (k == "IFFLG") {
    world.events.SetFlag(ids::flag::kIfResult, world.events.GetFlag(line.value) != (line.switchOn ? 1 : 0) ? 1 : 0);
  } else if (k == "CHARAERASE") {
    for (auto& side : portraits_) side.clear();
  } else if (k == "DIRECT") {
    RunDirect(line);
  } else if (k != "COMMENT") {
    return false;  // MSG, SYSTEM and any other keyword: a message line
  }
  queue.pop_front();
  return true;
}

void SceenMessage::PlayMusic(std::string_view argument) {
  const int track = argument == "-" ? 0 : ArgumentNumber(argument);
  world_->sound.PlayBgm(track, true);
  if (track > 0 && std::find(playedTracks_.begin(), playedTracks_.end(), track) == playedTracks_.end())
    playedTracks_.push_back(track);
}

void SceenMessage::ReleaseBackground() {
  if (background_ > 0 && world_) world_->platform->ReleaseImage(background_);
  background_ = -1;
}

void SceenMessage::SetBackground(std::string_view path) {
  ReleaseBackground();
  if (path != "-") background_ = world_->platform->LoadImage(path);
}

void SceenMessage::AddTitleCard(std::string_view path) {
  if (path == "-") {
    ReleaseBackground();
    return;
  }
  conversation::TitleCard card;
  card.image = world_->platform->LoadImage(path);
  card.fadeIn = card.hold = card.fadeOut = card.total = kTitleCardFrames;
  titleCards_.push_back(card);
}

void SceenMessage::StartFlash() { flash_.length = flash_.count = kFlashFrames; }

void SceenMessage::RunDirect(const GadgetEventDetail& line) {
  if (line.argument == "-") return;
  switch (ArgumentNumber(line.argument)) {
    case 1:
      StartFlash();
      world_->PlaySe(ids::se::kImpact);
      break;
    case kChapterEffect:
      caption_ = line.lines[0];
      SetBackground(kEffectBackground);
      effect_.Start(kChapterEffect, 30, 210, 30);
      break;
    case kGlowEffect:
      caption_ = line.lines[0];
      effect_.Start(kGlowEffect, 60, 180, 60);
      world_->PlaySe(ids::se::kChapter);
      break;
    case kGameOverEffect:
      SetBackground(kEffectBackground);
      effect_.Start(kGameOverEffect, 30, 180, 30);
      world_->sound.PlayBgm(0, true);
      break;
    default:
      break;
  }
}

}  // namespace qel
