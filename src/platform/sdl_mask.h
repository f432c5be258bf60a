// The mask screen: which screen pixels masked drawing may reach.
//
// The mask screen has one cell per screen pixel, open or blocked. It starts all open. A mask
// picture is stamped into it at a position: each picture pixel that is dark (luminance
// 0.299 R + 0.587 G + 0.114 B below 128) blocks the cell under it, each light pixel opens it.
// With transparency mode 1 the picture's pure white pixels (0xFFFFFF) are skipped and leave the
// cell as it was. The picture's alpha channel plays no part. While the mask is on, a draw
// changes only open cells; blocked cells keep what was under them.
#pragma once

#include <cstdint>  // cells
#include <vector>   // cell storage

#include "platform/image_codec.h"

namespace qel {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
// The mask screen is also summarised in tiles, so that masked drawing only has to restore the
// tiles that hold blocked cells.
inline constexpr int kMaskTileWidth = 64;
inline constexpr int kMaskTileHeight = 16;
inline constexpr int kMaskTileColumns = kScreenWidth / kMaskTileWidth;
inline constexpr int kMaskTileRows = kScreenHeight / kMaskTileHeight;

// A half-open pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect Intersect(const PixelRect& o) const;  // may come out empty
  PixelRect Union(const PixelRect& o) const;  // an empty side is ignored
};

// A mask picture reduced to what stamping needs.
struct MaskPicture {
  enum Kind : uint8_t { kBlock = 0, kOpen = 1, kWhite = 2 };  // kWhite opens unless skipped
  int width = 0;
  int height = 0;
  std::vector<uint8_t> kinds;  // width * height
};

// Classifies every pixel of a decoded picture.
MaskPicture MakeMaskPicture(const DecodedImage& image);

class MaskPlane {
 public:
  MaskPlane() : blocked_(size_t(kScreenWidth) * kScreenHeight, 0), tileBlocked_(size_t(kMaskTileColumns) * kMaskTileRows, 0) {}

  // Stamps a picture with its top-left corner at (x, y); transMode 1 skips pure white.
  void Stamp(const MaskPicture& picture, int x, int y, int transMode);
  // Whether the cell at (x, y) is blocked (outside the screen: no).
  bool Blocked(int x, int y) const;
  // First cell of row y; 1 = blocked.
  const uint8_t* Row(int y) const { return &blocked_[size_t(y) * kScreenWidth]; }
  // Smallest rectangle holding every blocked cell (empty when all are open).
  const PixelRect& BlockedBounds() const { return blockedBounds_; }
  // Whether tile (column, row) holds at least one blocked cell.
  bool TileBlocked(int column, int row) const { return tileBlocked_[size_t(row) * kMaskTileColumns + column] != 0; }
  // Rectangles inside `area` that together hold every blocked cell of it: runs of blocked tiles
  // along each tile row, clipped to the area.
  std::vector<PixelRect> BlockedRects(const PixelRect& area) const;

 private:
  void RecomputeBounds();

  std::vector<uint8_t> blocked_;
  std::vector<uint8_t> tileBlocked_;
  PixelRect blockedBounds_;
};

}  // namespace qel
