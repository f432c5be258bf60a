/*
 * Plays one stage title card. A band opens from the vertical centre over 30 frames, holds with the
 * gliding text for the display time, then closes over 30 frames; the scene closes at the next tick
 * after that. OnOpen loads the counters, and each Draw calls StepCounters. StepCounters spends
 * openCounter_, then displayLeft_, then closeCounter_, strictly in that order, and turns them into
 * a band height and a text opacity. The scene id decides between the stage-clear card and the
 * opening card that shows the stage's title.
 */
#include "scenes/sceen_stage_title.h"

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_dialog_frame.h"

namespace qel {
namespace {

constexpr int kOpenFadeFrames = 10;
constexpr int kClearDisplayFrames = 120;
constexpr int kOpeningDisplayFrames = 360;
constexpr int kFullBand = 720;
constexpr int kTextTravel = 1280;  // the texts glide in from this far off
constexpr int kTitleFont = 5;
constexpr double kTitleScale = 1.5;
// Where the texts come to rest: the stage-clear line, the stage's title and its subtitle.
constexpr int kClearTextX = 420, kClearTextY = 350;
constexpr int kTitleX = 320, kTitleY = 320;
constexpr int kSubtitleX = 470, kSubtitleY = 370;

}  // namespace

void SceenStageTitle::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  openCounter_ = displayTime_ = displayLeft_ = closeCounter_ = 0;
  clearText_ = Sjis(world, "STAGE CLEAR!");
}

void SceenStageTitle::OnOpen() {
  OpenWithFade(kOpenFadeFrames);
  openCounter_ = kBandFrames;
  closeCounter_ = kBandFrames;
  if (IsStageClear()) {
    displayTime_ = kClearDisplayFrames;
    world_->sound.StopBgm(-1);
    world_->PlaySe(ids::se::kStageClear);
  } else {
    displayTime_ = kOpeningDisplayFrames;
  }
  displayLeft_ = displayTime_;
  block().backdropCaptured = 0;
}

void SceenStageTitle::StepCounters(int* bandHeight, double* textAlpha) {
  *textAlpha = 1.0;
  // The band grows from nothing as openCounter_ falls: 30 gives 0, 15 gives 360 and 1 gives 696.
  // The constant 21600 is 30 × 720.
  if (openCounter_ >= 1) {
    *bandHeight = (21'600 - openCounter_ * kFullBand) / kBandFrames;
    --openCounter_;
    return;
  }
  *bandHeight = kFullBand;
  if (displayLeft_ > 0) {
    --displayLeft_;
    return;
  }
  // The band shrinks and the text fades together: closeCounter_ 15 gives a 360-pixel band and
  // alpha 0.5.
  if (closeCounter_ > 0) --closeCounter_;
  *bandHeight = closeCounter_ * kFullBand / kBandFrames;
  *textAlpha = closeCounter_ / double(kBandFrames);
}

void SceenStageTitle::DrawText(double alpha) {
  World& w = *world_;
  DrawContext& d = w.draw;
  // d.t carries the number of frames the card has held so far.
  d.t = displayTime_ - displayLeft_;
  d.dy1 = d.dy2 = 0;
  d.easeDx1 = d.easeDx2 = false;
  d.scale = kTitleScale;
  w.platform->SetFilter(1);
  SetAlpha(w, alpha);
  if (IsStageClear()) {
    d.dx1 = d.dx2 = -kTextTravel;
    DrawTextWithContext(w, kTitleFont, kClearTextX, kClearTextY, clearText_, 0xFFFFFF);
  } else {
    const int stage = w.player.image.stageNumber;
    // A stage number out of range, or an unused row, draws no text, only the band.
    const StageRow* row = stage >= 0 && stage < int(w.tables.stages.size()) ? &w.tables.stages[size_t(stage)] : nullptr;
    if (row && row->used) {
      d.dx1 = d.dx2 = -kTextTravel;
      DrawTextWithContext(w, kTitleFont, kTitleX, kTitleY, row->title, 0xFFFFFF);
      d.scale = 1.0;
      // The subtitle comes in from the opposite side at normal size.
      d.dx1 = d.dx2 = kTextTravel;
      DrawTextWithContext(w, kTitleFont, kSubtitleX, kSubtitleY, row->subtitle, 0xFFFFFF);
    }
  }
  // Blend, filter and the shared DrawContext fields are put back so that later drawing is not
  // affected.
  ResetBlend(w);
  w.platform->SetFilter(0);
  d.scale = 1.0;
  d.dx1 = d.dx2 = 0;
  d.t = 100;
}

void SceenStageTitle::Draw() {
  World& w = *world_;
  int band = 0;
  double textAlpha = 1.0;
  StepCounters(&band, &textAlpha);
  // Centres the band on the 720-pixel screen: a 360-pixel band spans y 180 to 540.
  const int top = 360 - band / 2;
  ResetBlend(w);
  // Tints the stage-clear band. Brightness is reset right after, so the text is drawn untinted.
  if (IsStageClear()) w.platform->SetBrightness(255, 200, 0);
  DrawPictureStretched(w, ids::picture::kStageBand, 0, top, 1280, top + band);
  w.platform->SetBrightness(255, 255, 255);
  DrawText(textAlpha);
}

bool SceenStageTitle::HandleInput(int message) {
  // Each click halves the remaining hold, so 360 becomes 180, then 90. closeCounter_ reaches 0
  // only after the close phase, which is when the tick closes the scene.
  if (message == msg::kLeftButtonUp || message == msg::kRightButtonUp) {
    displayLeft_ /= 2;
  } else if (message == msg::kTick && closeCounter_ == 0 && block().running) {
    CloseAndNotify();
  }
  return true;
}

void SceenStageTitle::OnClosing() {
  // Both cards report on the stage-clear block: the main screen waits on that one.
  world_->blocks[scene::kStageClear].closed = 1;
}

}  // namespace qel
