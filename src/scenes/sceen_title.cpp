/*
 * Runs the title screen's intro animation and its menu. OnOpen sets the intro (120 frames),
 * curtain (60) and prompt (60) counters. Draw counts the intro and curtain down each frame and
 * takes the fade alpha from introLeft_; StepLogo counts the prompt down, but only once the intro
 * is over. HandleInput reacts only to button releases. While any counter still runs, a click
 * zeroes them all; after that a click opens the selection dialog, and once the dialog reports
 * closed, the chosen entry is acted on.
 */
#include "scenes/sceen_title.h"

#include <algorithm>  // max, min

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_dialog_frame.h"

namespace qel {
namespace {

constexpr int kOpenFadeFrames = 10;
constexpr int kLayerTravel = 480;      // how far the layers slide during the intro
constexpr int kCurtainTravel = 360;    // each curtain half moves this far
constexpr int kLogoLeft = 50, kLogoRight = 850, kLogoHeight = 720;
constexpr uint32_t kCreditColour = 0xFFC864;  // (255, 200, 100)

struct MenuText {
  const char* name;
  const char* help1;
  const char* help2;
};
// Indexed by SceenTitle::MenuEntry, so the order must match that enum.
constexpr MenuText kMenu[SceenTitle::kMenuEntryCount] = {
    {"最初から", "最初からはじめます", ""},
    {"続きから経営を再開する", "セーブデータをよみこみます", ""},
    {"オプション", "音の調整やキーコンフィグとかします。", "ゲーム中でも変更可能です"},
    {"ゲームを終了する", "ゲームを終了します", ""},
};

}  // namespace

void SceenTitle::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  block().selection.currentList = 0;
  versionShown_ = true;
  texts_.prompt = Sjis(world, "画面をクリックしてください");
  texts_.credit = Sjis(world, "qel - a shop story. Program, pictures and sounds made by the qel project.");
  texts_.version = Sjis(world, "ver1.0.0");
  texts_.extraName = Sjis(world, "完全版");
  texts_.menuTitle = Sjis(world, "メニューを選択してください");
  for (int i = 0; i < kMenuEntryCount; ++i) {
    texts_.names[i] = Sjis(world, kMenu[i].name);
    texts_.help[i][0] = Sjis(world, kMenu[i].help1);
    texts_.help[i][1] = Sjis(world, kMenu[i].help2);
  }
}

void SceenTitle::OnOpen() {
  OpenWithFade(kOpenFadeFrames);
  // The menu list ends at the last entry index, 3.
  block().selection.At(0, 0).last = kMenuEntryCount - 1;
  introLength_ = introLeft_ = 120;
  curtainLeft_ = curtainLength_ = 60;
  promptLeft_ = promptLength_ = 60;
  // The logo starts one full height above the screen.
  logoPosition_ = -kLogoHeight;
  logoVelocity_ = 1;
  world_->PlaySe(ids::se::kFanfare);
  world_->sound.StopBgm(-1);
  world_->sound.PlayBgm(ids::bgm::kTitle, true);
}

// ---- drawing --------------------------------------------------------------------------------------

void SceenTitle::DrawTwice(int picture, int x1, int y1, int x2, int y2, double alpha) {
  // Added first, then laid over: the picture seems to light up as it fades in.
  SetAdditive(*world_, alpha);
  // The picture is drawn additively first and then blended normally over itself.
  DrawPictureStretched(*world_, picture, x1, y1, x2, y2);
  SetAlpha(*world_, alpha);
  DrawPictureStretched(*world_, picture, x1, y1, x2, y2);
  ResetBlend(*world_);
}

void SceenTitle::DrawLayers(double alpha) {
  // d runs from 1 down to 0 as the intro ends. At introLeft_ 60 it is 0.5, which puts the back
  // layer 240 pixels down.
  const double d = introLeft_ / double(introLength_);
  const int backY = int(d * kLayerTravel);
  DrawTwice(ids::picture::kTitleLayerBack, 0, backY, 1280, backY + 720, alpha);
  // A second copy directly above fills the gap the first copy leaves as it slides down.
  DrawTwice(ids::picture::kTitleLayerBack, 0, backY - 720, 1280, backY, alpha);
  // The front layer starts 480 pixels up and settles at 0; min stops it from passing 0.
  const int frontY = std::min(0, int(-d * kLayerTravel));
  DrawTwice(ids::picture::kTitleLayerFront, 100, frontY, 1380, frontY + 1600, alpha);
}

void SceenTitle::StepLogo() {
  // While the intro runs, the logo is held above the screen. On the intro's last frame the title
  // music is started again.
  if (introLeft_ >= 1) {
    logoPosition_ = -kLogoHeight;
    logoVelocity_ = 1;
    if (introLeft_ == 1) world_->sound.PlayBgm(ids::bgm::kTitle, true);
    return;
  }
  promptLeft_ = std::max(0, promptLeft_ - 1);
  // Gravity adds 2 per frame, so from rest at -720 the velocity goes 3, 5, 7 and so on.
  logoVelocity_ += 2;
  logoPosition_ += logoVelocity_;
  if (logoPosition_ > 0) {
    logoPosition_ = 0;
    // This is the bounce: the logo is clamped to 0 and its velocity is reversed and halved, so 40
    // downward becomes 20 upward. Small velocities keep tipping it just past 0 and back, so it
    // ends up resting at 0.
    logoVelocity_ = -0.5 * logoVelocity_;
  }
}

void SceenTitle::DrawLogo(double alpha) {
  const int top = int(logoPosition_);
  DrawTwice(ids::picture::kTitleLogo, kLogoLeft, top, kLogoRight, top + kLogoHeight, alpha);
  // staffRollSeen is set when the staff roll opens.
  if (!world_->system.image.staffRollSeen) return;
  // Players who have seen the ending get a name under the logo.
  DrawContext& d = world_->draw;
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  d.scale = 3.0;
  SetAlpha(*world_, alpha);
  DrawTextWithContext(*world_, 3, kLogoLeft + 180, top + 210, texts_.extraName, 0xFFFFFF);
  d.scale = 1.0;
  ResetBlend(*world_);
}

void SceenTitle::DrawPrompt() {
  World& w = *world_;
  // The prompt fades in as promptLeft_ falls to 0 after the intro: with 30 of 60 frames left it is
  // at half strength.
  const double fadeIn = 1.0 - promptLeft_ / double(promptLength_);
  const double pulse = DrawContext::Pulse(block().frameCounter % 60, 60);
  // The pulse repeats every 60 frames of the block's frame counter and is scaled by the fade-in.
  w.platform->SetBlend(Blend::kAlpha, int((pulse * 155 + 100) * fadeIn));
  DrawTextAt(w, 5, 500, 600, texts_.prompt);
  // The credit line follows the intro's fade, not the pulse.
  SetAlpha(w, block().alphaFactor);
  DrawTextAt(w, 2, 420, 685, texts_.credit, kCreditColour);
  if (versionShown_) DrawTextAt(w, 5, 20, 5, texts_.version);
  ResetBlend(w);
}

void SceenTitle::DrawCurtain() {
  if (curtainLeft_ <= 0) return;
  const int handle = PictureHandle(*world_, ids::picture::kTitleCurtain);
  if (handle <= 0) return;
  // Each half moves out by up to 360 pixels: curtainLeft_ 60 gives 0 and 30 gives 180. At 0 the
  // method has already returned.
  const int open = kCurtainTravel - kCurtainTravel * curtainLeft_ / curtainLength_;
  // The top half of the image is drawn shifted up, and the bottom half shifted down.
  world_->platform->DrawImagePart(0, -open, 0, 0, 1280, 360, handle, false);
  world_->platform->DrawImagePart(0, 360 + open, 0, 360, 1280, 360, handle, false);
}

void SceenTitle::Draw() {
  // A new game has been chosen or set up: the title stays dark behind the prologue and while it
  // closes, so it never shows through a conversation's fades.
  if (world_->events.GetFlag(ids::flag::kTitleHidden) || world_->blocks[scene::kStart].running) return;
  // The counters step before alpha is read, so the very first Draw already shows 1/120 of the
  // fade.
  curtainLeft_ = std::max(0, curtainLeft_ - 1);
  introLeft_ = std::max(0, introLeft_ - 1);
  const double alpha = 1.0 - introLeft_ / double(introLength_);
  // Stored so that DrawPrompt's credit line fades with everything else.
  block().alphaFactor = alpha;
  DrawLayers(alpha);
  StepLogo();
  DrawLogo(alpha);
  if (promptLeft_ >= 0) DrawPrompt();
  DrawCurtain();
}

// ---- input ----------------------------------------------------------------------------------------

void SceenTitle::SkipIntro() {
  // Zeroing all three counters ends IntroRunning, and the logo starts falling on the next Draw.
  introLeft_ = promptLeft_ = curtainLeft_ = 0;
  world_->sound.PlayBgm(ids::bgm::kTitle, true);
}

void SceenTitle::OpenMenu() {
  World& w = *world_;
  w.PlaySe(ids::se::kQuestion);
  // Clicks are ignored until the dialog has answered.
  block().acceptsInput = 0;
  DialogRequest& r = w.dialog;
  r.ClearSelecter();
  r.title = texts_.menuTitle;
  for (int i = 0; i < kMenuEntryCount; ++i) {
    r.entries[i].shown = true;
    r.entries[i].selectable = true;
    r.entries[i].label = texts_.names[i];
    r.entries[i].help[0] = texts_.help[i][0];
    r.entries[i].help[1] = texts_.help[i][1];
  }
  w.blocks[scene::kSelecter].openRequest = 1;
}

void SceenTitle::ActOnMenuChoice(int choice) {
  switch (choice) {
    case kNewGame:
      world_->blocks[scene::kStart].openRequest = 1;
      break;
    case kContinue:
      world_->blocks[scene::kLoad].openRequest = 1;
      break;
    case kOptions:
      world_->blocks[scene::kOptions].openRequest = 1;
      break;
    case kQuit:
      // Nothing will claim the next frame, and the program ends.
      Close();
      break;
    default:
      break;
  }
}

bool SceenTitle::HandleInput(int message) {
  if (message != msg::kLeftButtonUp && message != msg::kRightButtonUp) return true;
  if (IntroRunning()) {
    SkipIntro();
    return true;
  }
  SceneStateBlock& selecter = world_->blocks[scene::kSelecter];
  // The choice is taken on the first button release after the dialog marks itself closed. The flag
  // is cleared so the choice is used only once.
  if (selecter.closed) {
    block().acceptsInput = 1;
    selecter.closed = 0;
    ActOnMenuChoice(world_->dialog.selected);
    return true;
  }
  if (block().acceptsInput) OpenMenu();
  return true;
}

}  // namespace qel
