/*
 * Provides the picture, text and blend helpers that the dialog scenes draw with, and the shared
 * framed-dialog base built on them. SceenDialogFramed draws a blurred backdrop, then the pop-in
 * glow, then the frame placed by layout_, then a face and two speech lines. DrawPopIn also lowers
 * the pop-in counter, so the frame's fade moves forward only while the frame is drawn each frame.
 */
#include "scenes/sceen_dialog_frame.h"

#include <algorithm>  // clamp, min

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "data/table_reader.h"
#include "platform/platform.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

constexpr int kFaceAlpha = 201;
constexpr int kPopInGlowMaxAlpha = 155;

// Returns null for picture ids of 0 or below, for ids past the table end, and for rows not marked
// used.
const ImageRow* PictureRow(const World& world, int picture) {
  if (picture <= 0 || picture >= int(world.tables.images.size())) return nullptr;
  const ImageRow& row = world.tables.images[size_t(picture)];
  return row.used ? &row : nullptr;
}

bool IsBlankLine(std::string_view line) { return line.empty() || line == "-"; }

}  // namespace

GadgetShopRules ShopRulesOf(World& world) { return GadgetShopRules(world, world.unitSideTables); }

// ---- pictures and texts -----------------------------------------------------------------------------

int PictureHandle(const World& world, int picture) {
  const ImageRow* row = PictureRow(world, picture);
  // A row with no loaded handle also yields 0, which callers treat as nothing to draw.
  return row && row->handle > 0 ? row->handle : 0;
}

bool PictureSize(const World& world, int picture, int* width, int* height) {
  const ImageRow* row = PictureRow(world, picture);
  *width = row ? row->width : 0;
  *height = row ? row->height : 0;
  return row != nullptr;
}

void DrawPictureStretched(World& world, int picture, int x1, int y1, int x2, int y2) {
  const int handle = PictureHandle(world, picture);
  if (handle > 0) world.platform->DrawImageStretched(x1, y1, x2, y2, handle, true);
}

void DrawPictureAt(World& world, int picture, int x, int y) {
  int w = 0, h = 0;
  if (PictureSize(world, picture, &w, &h)) DrawPictureStretched(world, picture, x, y, x + w, y + h);
}

void DrawTextWithContext(World& world, int font, int x, int y, std::string_view textSjis, uint32_t colour) {
  DrawContext& d = world.draw;
  d.x = x;
  d.y = y;
  d.colour = colour;
  d.DrawText(font, textSjis);
  // Colour goes back to white after each text, so later draws do not inherit it.
  d.colour = 0xFFFFFF;
}

void DrawTextAt(World& world, int font, int x, int y, std::string_view textSjis, uint32_t colour) {
  DrawContext& d = world.draw;
  // Offsets, scale and mirroring are cleared first, so the text draws plain at x, y.
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  d.scale = 1.0;
  d.reverse = false;
  DrawTextWithContext(world, font, x, y, textSjis, colour);
}

std::string Sjis(World& world, std::string_view utf8) { return world.platform->Utf8ToSjis(utf8); }

void SetAlpha(World& world, double alpha) {
  // Alpha is clamped to 0..1 and scaled to 0..255; e.g. 0.5 gives 127 after truncation.
  world.platform->SetBlend(Blend::kAlpha, int(std::clamp(alpha, 0.0, 1.0) * 255));
}

void SetAdditive(World& world, double alpha) {
  world.platform->SetBlend(Blend::kAdd, int(std::clamp(alpha, 0.0, 1.0) * 255));
}

void ResetBlend(World& world) { world.platform->SetBlend(Blend::kNone, 0); }

void SplitTwoLines(std::string_view textSjis, std::string lines[2]) { SplitBrLines(textSjis, std::span(lines, 2)); }

// ---- the dialog frame -----------------------------------------------------------------------------

void SceenDialogFramed::DrawFrameBody(double alpha) {
  World& w = *world_;
  int fw = 0, fh = 0;
  PictureSize(w, layout_.framePicture, &fw, &fh);
  // The frame fades with alpha, but the heading is drawn at the block's full alpha factor.
  SetAlpha(w, alpha * block().alphaFactor);
  const int x = layout_.frameX, y = layout_.frameY;
  DrawPictureStretched(w, layout_.framePicture, x, y, x + fw, y + fh);
  SetAlpha(w, block().alphaFactor);
  DrawPictureAt(w, layout_.headingPicture, layout_.headingX, layout_.headingY);
  ResetBlend(w);
}

void SceenDialogFramed::DrawPopIn() {
  SceneStateBlock& b = block();
  if (b.popInCounter <= 0) return;
  World& w = *world_;
  int fw = 0, fh = 0;
  PictureSize(w, layout_.framePicture, &fw, &fh);
  // The glow grows outward and fades as the counter drops; e.g. counter 10 gives a 30-pixel border
  // at alpha 50/255.
  const int grow = 2 * b.popInCounter + 10;
  SetAdditive(w, std::min(b.popInCounter * 5, kPopInGlowMaxAlpha) / 255.0 * b.alphaFactor);
  const int x = layout_.frameX, y = layout_.frameY;
  DrawPictureStretched(w, layout_.framePicture, x - grow, y - grow, x + fw + grow, y + fh + grow);
  ResetBlend(w);
  // Each draw removes a third of the counter plus one; e.g. 10, 6, 3, 1, 0.
  b.popInCounter = std::max(0, b.popInCounter - (b.popInCounter / 3 + 1));
}

void SceenDialogFramed::DrawDialogFrame() {
  DrawBlurredBackdrop(kBackdropStrength);
  // DrawPopIn runs first and lowers the counter, so the frame's alpha below uses the new value.
  DrawPopIn();
  // The frame comes in twice as fast as the glow goes.
  DrawFrameBody(std::min(1.0, 2.0 * (1.0 - block().popInCounter / double(kPopInFrames))));
}

void SceenDialogFramed::DrawDialogFrameWithoutPopIn() {
  DrawBlurredBackdrop(kBackdropStrength);
  // Reads the counter without lowering it, so the frame stays at whatever alpha the counter gives.
  DrawFrameBody(std::min(1.0, 2.0 * (1.0 - block().popInCounter / double(kPopInFrames))));
}

void SceenDialogFramed::DrawFaceAndSpeech() {
  World& w = *world_;
  if (layout_.faceCharacter > 0) {
    const int face = w.characterGraphics.SmallFace(layout_.faceCharacter, 1);
    if (face > 0) {
      w.platform->SetBlend(Blend::kAlpha, int(kFaceAlpha * block().alphaFactor));
      // The face is drawn kFaceSize square, 5 pixels up and left of faceX, faceY.
      w.platform->DrawImageStretched(layout_.faceX - 5, layout_.faceY - 5, layout_.faceX - 5 + kFaceSize,
                                     layout_.faceY - 5 + kFaceSize, face, true);
    }
  }
  SetAlpha(w, block().alphaFactor);
  for (int i = 0; i < 2; ++i) {
    // Empty lines and "-" are skipped; each line sits 30 pixels below the one before.
    if (IsBlankLine(layout_.speech[i])) continue;
    DrawTextAt(w, 5, layout_.faceX + 105, layout_.faceY + 20 + 30 * i, layout_.speech[i]);
  }
  ResetBlend(w);
}

void SceenDialogFramed::DrawPageNumbers() {
  World& w = *world_;
  DrawContext& d = w.draw;
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  SetAlpha(w, block().alphaFactor);
  d.x = 969;
  d.y = 565;
  d.DrawNumber(2, layout_.currentPage + 1);
  d.x = 1044;
  d.y = 615;
  d.DrawNumber(2, layout_.lastPage + 1);
  ResetBlend(w);
}

void SceenDialogFramed::DrawMouseTargets(PartsOfMouseTarget* targets, int count, double factor) {
  for (int i = 0; i < count; ++i) {
    world_->platform->SetBrightness(255, 255, 255);
    targets[i].DrawWithAlpha(world_->draw, block().alphaFactor * factor, block().frameCounter);
  }
  ResetBlend(*world_);
}

void SceenDialogFramed::SetSpeech(std::string_view textSjis) { SplitTwoLines(textSjis, layout_.speech); }

void SceenDialogFramed::TurnPage(int step) {
  // Clamped to 0..lastPage, with a negative lastPage treated as 0; e.g. page 0 with step -1 stays
  // 0.
  layout_.currentPage = std::clamp(layout_.currentPage + step, 0, std::max(0, layout_.lastPage));
}

bool SceenDialogFramed::HandlePageInput(int message) {
  switch (message) {
    case msg::kRightButtonUp:
      if (block().running && !block().ending) {
        world_->PlaySe(ids::se::kCancel);
        CloseDialog();
      }
      // A right click is consumed even when the dialog cannot close.
      return true;
    case msg::kWheelUp:
    case msg::kLeft:
    case msg::kPagePrevious:
      TurnPage(-1);
      return true;
    case msg::kWheelDown:
    case msg::kRight:
    case msg::kPageNext:
      TurnPage(+1);
      return true;
    default:
      // Other messages return false, so the subclass can handle them.
      return false;
  }
}

}  // namespace qel
