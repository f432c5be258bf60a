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
constexpr int kScreenCentreX = 640;
constexpr int kBandCentreY = 360;
constexpr int kTitleFont = 5;
constexpr double kTitleScale = 1.5;
constexpr int kTitleY = 320, kSubtitleY = 370;

// The left end of a text drawn centred on the screen at `scale`.
int CentredX(const World& world, std::string_view sjis, double scale) {
  return kScreenCentreX - int(TextPenWidth(world, kTitleFont, sjis) * scale / 2);
}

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
  if (closeCounter_ > 0) --closeCounter_;
  *bandHeight = closeCounter_ * kFullBand / kBandFrames;
  *textAlpha = closeCounter_ / double(kBandFrames);
}

void SceenStageTitle::DrawText(double alpha) {
  World& w = *world_;
  DrawContext& d = w.draw;
  d.t = displayTime_ - displayLeft_;
  d.dy1 = d.dy2 = 0;
  d.easeDx1 = d.easeDx2 = false;
  d.scale = 1.5;
  w.platform->SetFilter(1);
  SetAlpha(w, alpha);
  if (IsStageClear()) {
    // The lettering is a picture, centred on the band; the text stands in when it is missing.
    d.dx1 = d.dx2 = -kTextTravel;
    const ImageRow& picture = w.tables.images[size_t(ids::picture::kStageClearTitle)];
    const int width = picture.width, height = picture.height;
    d.image = PictureHandle(w, ids::picture::kStageClearTitle);
    if (d.image > 0) {
      d.scale = 1.0;
      d.x = kScreenCentreX - width / 2;
      d.y = kBandCentreY - height / 2;
      d.x2 = d.x + width;
      d.y2 = d.y + height;
      d.transparent = true;
      d.DrawImage();
    } else {
      DrawTextWithContext(w, kTitleFont, CentredX(w, clearText_, kTitleScale), kBandCentreY - 10, clearText_, 0xFFFFFF);
    }
  } else {
    const int stage = w.player.image.stageNumber;
    const StageRow* row = stage >= 0 && stage < int(w.tables.stages.size()) ? &w.tables.stages[size_t(stage)] : nullptr;
    if (row && row->used) {
      // Title and subtitle are centred on the screen.
      d.dx1 = d.dx2 = -kTextTravel;
      DrawTextWithContext(w, kTitleFont, CentredX(w, row->title, kTitleScale), kTitleY, row->title, 0xFFFFFF);
      d.scale = 1.0;
      d.dx1 = d.dx2 = kTextTravel;
      DrawTextWithContext(w, kTitleFont, CentredX(w, row->subtitle, 1.0), kSubtitleY, row->subtitle, 0xFFFFFF);
    }
  }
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
  const int top = 360 - band / 2;
  ResetBlend(w);
  if (IsStageClear()) w.platform->SetBrightness(255, 200, 0);
  DrawPictureStretched(w, ids::picture::kStageBand, 0, top, 1280, top + band);
  w.platform->SetBrightness(255, 255, 255);
  DrawText(textAlpha);
}

bool SceenStageTitle::HandleInput(int message) {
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
