/*
 * Classifies mask picture pixels and maintains the mask screen. Each Stamp writes cells and then
 * rescans the whole plane, so the blocked bounds and tile flags that BlockedRects reads always
 * match the cells.
 */
#include "platform/sdl_mask.h"

#include <algorithm>  // min, max, fill

namespace qel {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  // Ignoring an empty side lets a union grow from a default, empty rectangle.
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

MaskPicture MakeMaskPicture(const DecodedImage& image) {
  MaskPicture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.kinds.resize(image.pixels.size());
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Alpha is masked off. Pure white is tested before luminance. Grey 0x808080 gives luminance
    // 128 and is open; 0x7F7F7F gives 127 and blocks.
    const uint32_t rgb = image.pixels[i] & 0xFFFFFF;
    const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    const int luminance = (299 * r + 587 * g + 114 * b) / 1000;
    picture.kinds[i] = rgb == 0xFFFFFF ? MaskPicture::kWhite
                       : luminance < 128 ? MaskPicture::kBlock
                                         : MaskPicture::kOpen;
  }
  return picture;
}

void MaskPlane::Stamp(const MaskPicture& picture, int x, int y, int transMode) {
  // Clipping to the screen stamps only the visible part. The area lies inside the picture's
  // rectangle, so sy - y and sx - x stay within the picture.
  const PixelRect area = PixelRect{x, y, x + picture.width, y + picture.height}.Intersect(
      {0, 0, kScreenWidth, kScreenHeight});
  for (int sy = area.y0; sy < area.y1; ++sy) {
    const uint8_t* kinds = picture.kinds.data() + size_t(sy - y) * picture.width;
    uint8_t* cells = &blocked_[size_t(sy) * kScreenWidth];
    for (int sx = area.x0; sx < area.x1; ++sx) {
      const uint8_t kind = kinds[sx - x];
      // Outside mode 1, white counts as open: any kind but kBlock writes 0.
      if (kind == MaskPicture::kWhite && transMode == 1) continue;
      cells[sx] = kind == MaskPicture::kBlock ? 1 : 0;
    }
  }
  RecomputeBounds();
}

bool MaskPlane::Blocked(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return false;
  return blocked_[size_t(y) * kScreenWidth + x] != 0;
}

void MaskPlane::RecomputeBounds() {
  PixelRect bounds;
  // Tiles are cleared first so that tiles a stamp fully opened lose their flag.
  std::fill(tileBlocked_.begin(), tileBlocked_.end(), uint8_t(0));
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* row = Row(y);
    int first = -1, last = -1;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (row[x]) {
        if (first < 0) first = x;
        last = x;
        // For example, the cell (130, 20) marks tile column 2, row 1.
        tileBlocked_[size_t(y / kMaskTileHeight) * kMaskTileColumns + x / kMaskTileWidth] = 1;
      }
    }
    if (first >= 0) bounds = bounds.Union({first, y, last + 1, y + 1});
  }
  blockedBounds_ = bounds;
}

std::vector<PixelRect> MaskPlane::BlockedRects(const PixelRect& area) const {
  std::vector<PixelRect> rects;
  const PixelRect clipped = area.Intersect(blockedBounds_);
  if (clipped.Empty()) return rects;
  // (y1 - 1) / kMaskTileHeight is the last tile row touched: y0 = 10, y1 = 40 covers rows 0 to 2.
  for (int row = clipped.y0 / kMaskTileHeight; row <= (clipped.y1 - 1) / kMaskTileHeight; ++row) {
    int column = clipped.x0 / kMaskTileWidth;
    const int lastColumn = (clipped.x1 - 1) / kMaskTileWidth;
    while (column <= lastColumn) {
      if (!TileBlocked(column, row)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column <= lastColumn && TileBlocked(column, row)) ++column;
      const PixelRect run{start * kMaskTileWidth, row * kMaskTileHeight, column * kMaskTileWidth,
                          (row + 1) * kMaskTileHeight};
      // A run can still hold open cells of its blocked tiles.
      rects.push_back(run.Intersect(clipped));
    }
  }
  return rects;
}

}  // namespace qel
