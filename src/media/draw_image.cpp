// DrawContext: pictures, icons, effects and the picture drawing operations.
#include <algorithm>  // max, min, clamp

#include "media/draw_context.h"
#include "media/media_files.h"
#include "platform/platform.h"

namespace qel {
namespace {

// Blend parameters are 0..255 multiples of a 0..1 strength.
int Strength(double factor, double strength) { return std::clamp(int(factor * strength), 0, 255); }

// True for rows of `sheet` whose picture has not been cut yet.
template <class Row>
bool NeedsCutting(const Row& row, int sheet) {
  // A positive handle means the row already has its image, so loading a sheet again cuts only the
  // rows that were released or failed.
  return row.used && row.sheet == sheet && row.handle <= 0;
}

// Cuts every row of `table` on `sheet` that has no image yet from the picture at `path`, then
// releases the picture. The file is not even opened when nothing on it is missing.
template <class Table>
void CutSheet(Platform& platform, Table& table, int sheet, const std::string& path) {
  // When every row on the sheet already has an image, the file is not read at all; if the load
  // fails, the rows stay uncut and a later call tries again.
  if (std::none_of(table.begin(), table.end(), [&](const auto& row) { return NeedsCutting(row, sheet); })) return;
  const int image = platform.LoadImage(path);
  if (image <= 0) return;
  for (auto& row : table) {
    // Each row's rectangle on the sheet becomes an image of its own; a failed derive leaves a
    // handle of 0 or less, so that row counts as uncut next time.
    if (NeedsCutting(row, sheet)) row.handle = platform.DeriveImage(row.x, row.y, row.width, row.height, image);
  }
  platform.ReleaseImage(image);
}

}  // namespace

// Needs Setup first; with no platform or tables nothing loads. Effect images 1 to 20 are stored
// from index 0, light images 0 to 9 at their own number.
void DrawContext::LoadSharedImages() {
  if (!platform_ || !tables_) return;
  for (int sheet = 1; sheet <= kIconSheetCount; ++sheet) CutIconSheet(sheet);
  for (int n = 1; n <= kEffectImageCount; ++n) effectImages[n - 1] = platform_->LoadImage(EffectImagePath(n));
  for (int n = 0; n < kLightImageCount; ++n) lightImages[n] = platform_->LoadImage(LightImagePath(n));
}

void DrawContext::CutIconSheet(int sheet) { CutSheet(*platform_, tables_->icons, sheet, IconSheetPath(sheet)); }

void DrawContext::LoadPictureSheet(int sheet) {
  if (!platform_ || !tables_ || sheet < 1 || sheet > kPictureSheetCount) return;
  CutSheet(*platform_, tables_->images, sheet, PictureSheetPath(sheet));
}

void DrawContext::UnloadPictureSheets(int sheet) {
  if (!platform_ || !tables_) return;
  for (ImageRow& row : tables_->images) {
    // With -1, rows on any sheet from 1 to 99 are released and rows with another sheet number are
    // kept; a released handle goes back to 0, so LoadPictureSheet cuts that row again.
    const bool onSheet = sheet == -1 ? row.sheet >= 1 && row.sheet <= kPictureSheetCount : row.sheet == sheet;
    if (onSheet && row.handle > 0) {
      platform_->ReleaseImage(row.handle);
      row.handle = 0;
    }
  }
}

int DrawContext::EffectImage(int n) const {
  // An effect number out of range, or an image whose load failed, gives -1 instead of the stored
  // handle.
  return n >= 1 && n <= kEffectImageCount && effectImages[n - 1] > 0 ? effectImages[n - 1] : -1;
}

int DrawContext::LightImage(int n) const {
  return n >= 0 && n < kLightImageCount && lightImages[n] > 0 ? lightImages[n] : -1;
}

// ---- drawing -----------------------------------------------------------------------------------

void DrawContext::DrawEased(int left, int top, int right, int bottom, int handle, bool transparentImage) {
  if (handle <= 0) return;
  // Each edge moves by its own appear offset, which shrinks to 0 as t grows, so an image can slide
  // or grow into place edge by edge.
  platform_->DrawImageStretched(left + AppearOffset(dx1, easeDx1), top + AppearOffset(dy1, easeDy1),
                                right + AppearOffset(dx2, easeDx2), bottom + AppearOffset(dy2, easeDy2), handle,
                                transparentImage);
}

void DrawContext::DrawImage() {
  if (!platform_) return;
  DrawEased(x, y, x2, y2, image, transparent);
}

void DrawContext::DrawPicture(int picture) {
  if (!tables_ || picture < 0 || picture >= int(tables_->images.size())) return;
  const ImageRow& row = tables_->images[picture];
  image = row.handle;
  // The far corner follows from the pen and the picture's size and overwrites any x2 and y2 the
  // caller set; image keeps the row's handle after the call.
  x2 = x + row.width;
  y2 = y + row.height;
  DrawImage();
}

void DrawContext::DrawIcon(int icon) {
  if (!tables_ || icon < 0 || icon >= int(tables_->icons.size())) return;
  const IconRow& row = tables_->icons[icon];
  image = row.handle;
  x2 = x + row.width;
  y2 = y + row.height;
  DrawImage();
}

int DrawContext::IconHandle(int icon) const {
  if (!tables_ || icon < 0 || icon >= int(tables_->icons.size())) return -1;
  const int handle = tables_->icons[icon].handle;
  return handle == 0 ? -1 : handle;
}

void DrawContext::DrawImageClipped() {
  int width = 0, height = 0;
  if (!platform_ || image <= 0 || !platform_->ImageSize(image, &width, &height)) return;
  const int left = x + AppearOffset(dx1, easeDx1);
  const int top = y + AppearOffset(dy1, easeDy1);
  const int visibleLeft = std::max(left, clipLeft);
  const int visibleTop = std::max(top, clipTop);
  // E.g. left -50, width 200 and clipLeft 0 draw from source x 50, 150 pixels wide.
  const int visibleRight = std::min(left + width, clipRight);
  const int visibleBottom = std::min(top + height, clipBottom);
  if (visibleLeft >= visibleRight || visibleTop >= visibleBottom) return;
  platform_->DrawImagePart(visibleLeft, visibleTop, visibleLeft - left, visibleTop - top, visibleRight - visibleLeft,
                           visibleBottom - visibleTop, image, transparent);
}

void DrawContext::DrawFilledBox(uint32_t boxColour, bool filled) {
  if (!platform_) return;
  platform_->DrawBox(x + AppearOffset(dx1, easeDx1), y + AppearOffset(dy1, easeDy1), x2 + AppearOffset(dx2, easeDx2),
                     y2 + AppearOffset(dy2, easeDy2), boxColour, filled);
}

void DrawContext::DrawImageFlashIn(int picture) {
  if (!platform_) return;
  if (picture >= 0 && tables_ && picture < int(tables_->images.size())) {
    const ImageRow& row = tables_->images[picture];
    image = row.handle;
    x2 = x + row.width;
    y2 = y + row.height;
  }
  // Brightness stays 255 until t 3, then drops by about 10 a frame: t 15.5 gives (25 - 12.5) x 255
  // / 25 = 127, and it reaches 0 at t 28.
  if (t < 30) {
    // A white flash over the picture, fading out from frame 3 to frame 28 of its appearance.
    const int brightness = std::clamp(int((25 - std::max(0.0, t - 3)) * 255 / 25), 0, 255);
    platform_->SetBlend(Blend::kAdd, 255);
    platform_->SetBrightness(brightness, brightness, brightness);
    DrawImage();
    // Blend and brightness go back to none and full so that later drawing is unaffected.
    platform_->SetBlend(Blend::kNone, 0);
    platform_->SetBrightness(255, 255, 255);
  }
  DrawImage();
}

void DrawContext::DrawImageGlow(double strength) {
  if (!platform_) return;
  // The strength is scaled and clamped to 0 to 255: at 0.5, the faint pass uses 100 and the
  // additive pass 50.
  platform_->SetBlend(Blend::kAlpha, Strength(200, strength));
  DrawImage();
  platform_->SetBlend(Blend::kAdd, Strength(100, strength));
  DrawImage();
  platform_->SetBlend(Blend::kNone, 0);
}

void DrawContext::SetAdditiveBlend(bool pulsing, double strength, int frame) {
  if (!platform_) return;
  // While pulsing, the 120-frame pulse scales the strength, e.g. strength 1 at frame 60 gives 200;
  // the blend stays set until the caller resets it.
  const int param = pulsing ? Strength(200, strength * Pulse(frame, 120)) : Strength(100, strength);
  platform_->SetBlend(Blend::kAdd, param);
}

}  // namespace qel
