// The conversation scene's frame: what moves with time (typing, portraits, flash, effects, shake)
// and everything it draws, from the title cards at the bottom to the backlog at the top.
#include <algorithm>  // min, max, clamp
#include <string>     // texts

#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_message.h"
#include "ui/channel_state.h"

namespace qel {
namespace {

using conversation::kLeftWindow;
using conversation::kRightWindow;
using conversation::kChapterEffect;
using conversation::kGlowEffect;
using conversation::kGameOverEffect;

// Window layout: the box is 1060 x 210 at y 470; text starts 30 pixels in.
constexpr int kBoxTop = 470;
constexpr int kBoxWidth = 1060;
constexpr int kBoxHeight = 210;
constexpr int kTextInset = 30;
constexpr int kNameTop = 485;
constexpr int kTextTop = 545;
constexpr int kLineGap = 18;
constexpr int kPageMarkDx = 505;
constexpr int kPageMarkTop = 645;
constexpr int kWindowRestX = 50;       // windows 0 and 1
constexpr int kRightWindowRestX = 150;  // window 2
constexpr int kTextFont = 3;
constexpr int kNameFont = 5;
constexpr double kLargeScale = 1.5;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kReadColour = 0xFFFFDE;      // (255, 255, 222): a line read in an earlier game
constexpr uint32_t kSystemColour = 0xC8FFC8;    // (200, 255, 200)
constexpr uint32_t kTextHighlight = 0x9BFF90;   // (155, 255, 144)
constexpr uint32_t kNameColour = 0xE1FFE1;      // (225, 255, 225)
constexpr uint32_t kNameHighlight = 0x2C2C2C;   // (44, 44, 44)
constexpr int kPageMarkPeriod = 120;

// Portraits: the left side belongs to window 1, the right side to window 2.
constexpr int kPortraitX[2] = {-15, 455};
constexpr int kPortraitY = 0;
constexpr int kPortraitRise = 600;  // a new speaker rises from this far below
constexpr int kMouthsStill = 1;

// Effects.
constexpr int kScreenW = 1280, kScreenH = 720;
constexpr int kCaptionX = 420, kCaptionY = 350;  // the chapter caption and the game-over line
constexpr int kBandScrollFrames = 600;  // the glow bands travel one screen width in this many frames
constexpr int kGameOverSoundAt = 1;     // band frames left when the game-over sound plays

// Backlog view.
constexpr int kBacklogX = 30;
constexpr int kBacklogBottom = 670;
constexpr int kBacklogRowHeight = 25;
constexpr int kBacklogRows = 25;
constexpr uint32_t kBacklogHighlight = 0x90F490;  // (144, 244, 144)
constexpr uint32_t kScrollBarColour = 0xC8C8C8;   // (200, 200, 200)

// Puts the pen at (x, y) with no appear movement, unscaled, left to right.
void PlacePen(DrawContext& draw, int x, int y) {
  draw.x = x;
  draw.y = y;
  draw.dx1 = draw.dy1 = draw.dx2 = draw.dy2 = 0;
  draw.reverse = false;
  draw.scale = 1.0;
}

int PictureHandle(const World& world, int picture) { return world.tables.images[size_t(picture)].handle; }

}  // namespace

// ---- per frame ------------------------------------------------------------------------------------

void SceenMessage::StepFrame() {
  // The typewriter: one more character every third frame.
  if (world_->clock.c60 % 3 == 0) ++reveal_;
  StepPortraits(0);
  StepPortraits(1);
  if (flash_.count > 0) --flash_.count;
  for (conversation::TitleCard& card : titleCards_)
    if (card.fadeIn > 0) --card.fadeIn;
  StepEffect();
  StepShake(windows_[size_t(activeWindow_)].line.shake);
  StepWindowX();
}

void SceenMessage::StepPortraits(int side) {
  // Speakers fade in; those who handed over fade out and are dropped.
  std::vector<conversation::PortraitEntry>& list = portraits_[size_t(side)];
  for (auto it = list.begin(); it != list.end();) {
    if (it->speaking) {
      if (it->fadeIn > 0) --it->fadeIn;
      ++it;
    } else if (--it->fadeOut <= 0) {
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

void SceenMessage::StepEffect() {
  if (!effect_.Counting()) return;
  if (effect_.band > 0) {
    if (effect_.kind == kGameOverEffect && effect_.band == kGameOverSoundAt) world_->PlaySe(ids::se::kGameOver);
    --effect_.band;
  } else if (effect_.hold > 0) {
    --effect_.hold;
  } else if (--effect_.fadeOut == 0 && effect_.kind == kGameOverEffect) {
    world_->story.conversationEnded = 1;
  }
}

void SceenMessage::StepShake(bool shaking) {
  if (!shaking || shakeFrames_ <= 0) return;
  // Every other frame of the line's first twenty a new jolt, growing with the line's frame number;
  // the last one stays.
  const int lineFrame = kShakeFrames - shakeFrames_;
  if (lineFrame % 2 == 0) {
    Random& random = world_->random;
    const int n = 3 * lineFrame;
    shakeX_ = random.Next(n) - random.Next(n);
    shakeY_ = random.Next(n) - random.Next(n);
  }
  --shakeFrames_;
}

void SceenMessage::StepWindowX() {
  conversation::MessageWindow& w = windows_[size_t(activeWindow_)];
  if (!w.shown) return;
  // The window glides in from the right, a quarter of the way each frame.
  const int target = activeWindow_ == kRightWindow ? kRightWindowRestX : kWindowRestX;
  int step = (target - w.x) / 4;
  if (step == 0) step = target > w.x ? 1 : target < w.x ? -1 : 0;
  w.x += step;
}

// ---- drawing ------------------------------------------------------------------------------------

void SceenMessage::SetAlpha(double a) {
  world_->platform->SetBlend(Blend::kAlpha, int(std::clamp(a, 0.0, 1.0) * block_->alphaFactor * 255));
}

void SceenMessage::Draw() {
  World& world = *world_;
  world.system.image.conversationFont = kTextFont;
  StepFrame();
  DrawTitleCards();
  DrawBackground();
  if (effect_.Counting()) {
    DrawEffect();
  } else if (!world.staffRollRunning) {
    // Narration stands alone: the portraits belong to the speakers' windows.
    if (activeWindow_ != conversation::kNarrationWindow) DrawPortraits();
    DrawActiveWindow();
  }
  DrawFlash();
  DrawBacklog();
  world.platform->SetBrightness(255, 255, 255);
  SetAlpha(1.0);
}

void SceenMessage::DrawTitleCards() {
  Platform& p = *world_->platform;
  for (const conversation::TitleCard& card : titleCards_) {
    double a = 1.0;
    if (card.done)
      a = double(card.fadeOut) / card.total;
    else if (card.fadeIn > 0)
      a = double(card.total - card.fadeIn) / card.total;
    // The card fills the screen's height or width, whichever it reaches first, keeping its shape;
    // the rest of the screen is black under it.
    int w = kScreenW, h = kScreenH;
    if (!p.ImageSize(card.image, &w, &h) || w <= 0 || h <= 0) w = kScreenW, h = kScreenH;
    const double scale = std::min(double(kScreenW) / w, double(kScreenH) / h);
    const int drawnW = int(w * scale), drawnH = int(h * scale);
    const int x = (kScreenW - drawnW) / 2, y = (kScreenH - drawnH) / 2;
    SetAlpha(a);
    if (drawnW < kScreenW || drawnH < kScreenH) p.DrawBox(0, 0, kScreenW, kScreenH, 0x000000, true);
    p.DrawImageStretched(x, y, x + drawnW, y + drawnH, card.image, false);
  }
}

void SceenMessage::DrawBackground() {
  if (background_ <= 0) return;
  SetAlpha(1.0);
  world_->platform->DrawImageStretched(0, 0, kScreenW, kScreenH, background_, false);
}

void SceenMessage::DrawPortraits() {
  // The side that speaks stands in front.
  if (activeWindow_ == kLeftWindow) {
    DrawPortraitSide(1);
    DrawPortraitSide(0);
  } else {
    DrawPortraitSide(0);
    DrawPortraitSide(1);
  }
}

void SceenMessage::DrawPortraitSide(int side) {
  World& world = *world_;
  const bool mouthsMove = world.system.image.mouthsStill != kMouthsStill;
  const bool sideActive = activeWindow_ == side + 1;
  for (const conversation::PortraitEntry& e : portraits_[size_t(side)]) {
    double alpha = 0;
    int y = kPortraitY;
    if (e.speaking) {
      alpha = (255 - 25.5 * e.fadeIn) / 255;
      // Rises into place along the fast curve: half the remaining way each frame.
      const int k = std::clamp(conversation::kPortraitFadeFrames - e.fadeIn, 0, kCurveLength - 1);
      y += int(kPortraitRise * (1 - world.draw.fastCurve[size_t(k)]));
    } else {
      alpha = 25.5 * e.fadeOut / 255;
    }
    const bool talking = mouthsMove && e.speaking && sideActive && !pageComplete_;
    SetAlpha(alpha);
    world.characterGraphics.DrawPortrait(e.character, kPortraitX[side], y, e.face, world.clock.c6000, true, talking,
                                         side);
  }
}

void SceenMessage::DrawActiveWindow() {
  const conversation::MessageWindow& w = windows_[size_t(activeWindow_)];
  if (!w.shown) return;
  Platform& p = *world_->platform;
  const int x = w.x + shakeX_;
  SetAlpha(1.0);
  p.DrawImageStretched(x, kBoxTop + shakeY_, x + kBoxWidth, kBoxTop + shakeY_ + kBoxHeight,
                       PictureHandle(*world_, ids::picture::kMessageWindow), true);
  DrawName(w.line, x + kTextInset, kNameTop + shakeY_);
  DrawLines(w.line, x + kTextInset, kTextTop + shakeY_);
  if (pageComplete_) DrawPageMark(w.x + kPageMarkDx);
}

void SceenMessage::DrawName(const GadgetEventDetail& line, int x, int y) {
  DrawContext& draw = world_->draw;
  std::string_view name = line.argument;
  if ((name.empty() || name == "-") && line.speaker > 0 && line.speaker < int(world_->tables.characters.size()))
    name = world_->tables.characters[size_t(line.speaker)].conversationName;
  if (name.empty() || name == "-") return;
  PlacePen(draw, x, y);
  draw.colour = kNameColour;
  draw.highlightColour = kNameHighlight;
  draw.DrawText(kNameFont, name);
  draw.colour = kWhite;
  draw.highlightColour = kTextHighlight;
}

void SceenMessage::DrawLines(const GadgetEventDetail& line, int x, int y) {
  World& world = *world_;
  DrawContext& draw = world.draw;
  Platform& p = *world.platform;
  draw.colour = line.keyword == "SYSTEM" ? kSystemColour : line.read ? kReadColour : kWhite;
  draw.highlightColour = kTextHighlight;
  int budget = reveal_;
  bool drewAny = false;
  if (line.large) {
    if (line.lines[0] != "-") {
      PlacePen(draw, x, y);
      draw.scale = kLargeScale;
      p.SetFilter(1);
      draw.DrawText(kTextFont, line.lines[0], &budget);
      p.SetFilter(0);
      draw.scale = 1.0;
      drewAny = true;
    }
  } else {
    draw.ClearRegions();
    const int fontSize = world.tables.imageFonts[kTextFont].size;
    int lineY = y;
    for (const std::string& text : line.lines) {
      if (text == "-") continue;
      PlacePen(draw, x, lineY);
      draw.DrawText(kTextFont, text, &budget);
      lineY += fontSize + kLineGap;
      drewAny = true;
    }
  }
  draw.colour = kWhite;
  // A page with nothing to type is complete at once.
  pageComplete_ = budget > 0 || !drewAny;
}

void SceenMessage::DrawPageMark(int x) {
  DrawContext& draw = world_->draw;
  SetAlpha(DrawContext::Pulse(world_->clock.c600, kPageMarkPeriod));
  PlacePen(draw, x, kPageMarkTop);
  draw.colour = kWhite;
  draw.DrawText(kTextFont, pageMark_);
  SetAlpha(1.0);
}

void SceenMessage::DrawFlash() {
  if (flash_.count <= 0 || flash_.length <= 0) return;
  Platform& p = *world_->platform;
  p.SetBlend(Blend::kAdd, int(255.0 * flash_.count / flash_.length * block_->alphaFactor));
  p.DrawBox(0, 0, kScreenW, kScreenH, kWhite, true);
  SetAlpha(1.0);
}

// ---- DIRECT effects -------------------------------------------------------------------------------

void SceenMessage::DrawEffect() {
  Platform& p = *world_->platform;
  const bool inBand = effect_.band > 0;
  const bool inFadeOut = !inBand && effect_.hold == 0;
  const int holdElapsed = inBand ? 0 : effect_.HoldElapsed();
  // The caption and the darkened picture come in over the hold; only the caption goes with the
  // fade-out, the black stays until the effect is over.
  const double captionAlpha = inBand ? 0.0 : inFadeOut ? std::min(1.0, effect_.fadeOut / 30.0)
                                                       : std::min(1.0, holdElapsed / 30.0);
  const double backgroundAlpha = inBand ? 0.0 : std::min(1.0, holdElapsed / 60.0);
  switch (effect_.kind) {
    case kChapterEffect:
      DrawBand(kScreenH * effect_.BandProgress(), 1.0);
      if (!inBand && background_ > 0) {
        SetAlpha(backgroundAlpha);
        p.SetBrightness(0, 0, 0);
        p.DrawImageStretched(0, 0, kScreenW, kScreenH, background_, false);
        p.SetBrightness(255, 255, 255);
      }
      DrawCaption(caption_, captionAlpha, holdElapsed);
      break;
    case kGlowEffect: {
      const double a = std::min(effect_.BandProgress(), effect_.FadeOutLeft());
      const int offset = block_->frameCounter % kBandScrollFrames * kScreenW / kBandScrollFrames;
      p.SetBlend(Blend::kAdd, int(a * 255 * block_->alphaFactor));
      DrawTiledBand(ids::picture::kGlowBand, 50, 130, offset);
      DrawTiledBand(ids::picture::kGlowBand, 420, 130, offset);
      DrawTiledBand(ids::picture::kGlowBandWide, 175, 370, -offset);
      DrawCaption(caption_, std::min(a, captionAlpha), holdElapsed);
      break;
    }
    case kGameOverEffect:
      DrawBand(kScreenH * effect_.BandProgress(), 1.0);
      if (!inBand && background_ > 0) {
        SetAlpha(backgroundAlpha);
        p.DrawImageStretched(0, 0, kScreenW, kScreenH, background_, false);
      }
      DrawCaption(gameOverText_, captionAlpha, holdElapsed);
      break;
    default:
      break;
  }
  SetAlpha(1.0);
}

void SceenMessage::DrawBand(double height, double alpha) {
  Platform& p = *world_->platform;
  const int half = int(height / 2);
  SetAlpha(alpha);
  p.SetBrightness(0, 0, 0);
  p.DrawImageStretched(0, kScreenH / 2 - half, kScreenW, kScreenH / 2 + half,
                       PictureHandle(*world_, ids::picture::kBlackBand), false);
  p.SetBrightness(255, 255, 255);
}

void SceenMessage::DrawTiledBand(int picture, int y, int height, int offset) {
  const int handle = PictureHandle(*world_, picture);
  const int width = std::max(1, world_->tables.images[size_t(picture)].width);
  const int start = ((offset % width) + width) % width - width;
  for (int x = start; x < kScreenW; x += width)
    world_->platform->DrawImageStretched(x, y, x + width, y + height, handle, true);
}

void SceenMessage::DrawCaption(std::string_view textSjis, double alpha, double appearTime) {
  if (alpha <= 0) return;
  World& world = *world_;
  DrawContext& draw = world.draw;
  SetAlpha(alpha);
  const std::string_view caption = textSjis == "-" ? std::string_view() : textSjis;
  PlacePen(draw, kCaptionX, kCaptionY);
  draw.t = appearTime;
  draw.scale = kLargeScale;
  draw.colour = kWhite;
  world.platform->SetFilter(1);
  draw.DrawText(kNameFont, caption);
  world.platform->SetFilter(0);
  draw.scale = 1.0;
}

// ---- backlog ----------------------------------------------------------------------------------------

void SceenMessage::DrawBacklog() {
  const SelectionLists& selection = block_->selection;
  if (!selection.InLogView()) return;
  World& world = *world_;
  Platform& p = *world.platform;
  DrawContext& draw = world.draw;
  // A black cover fades in; the newest line sits at the bottom, older ones above it.
  const ConversationLog& log = world.conversationLog;
  SetAlpha(double(kLogViewOverlayFrames - log.overlayTimer) / kLogViewOverlayFrames);
  p.DrawBox(0, 0, kScreenW, kScreenH, 0x000000, true);
  SetAlpha(1.0);
  const int first = selection.At(0, kLogViewList).cursor;
  const auto& entries = log.logs[0];
  draw.highlightColour = kBacklogHighlight;
  for (int row = 0; row < kBacklogRows; ++row) {
    const int index = first + row;
    if (index < 0 || index >= kConversationLogEntries) break;
    const ConversationLogEntry& entry = entries[size_t(index)];
    if (entry.kind != LogEntryKind::kText) continue;
    PlacePen(draw, kBacklogX, kBacklogBottom - kBacklogRowHeight * row);
    draw.colour = entry.colour;
    draw.DrawText(kNameFont, entry.text);
  }
  draw.colour = kWhite;
  draw.highlightColour = kTextHighlight;
  p.DrawBox(1245, 30, 1250, 690, kScrollBarColour, true);
}

}  // namespace qel
