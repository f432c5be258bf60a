/*
 * Renders contact sheets of the game's pictures into one PNG for checking by eye. RunSheetCommand
 * parses the arguments, loads the master tables through an SdlPlatform rooted at the game folder
 * and builds one of four sheets: every used picture row, every used icon row, one character's
 * portrait with its face parts and composed faces, or one character's dot sprites. Source files
 * are read through Pictures, which decodes each path once. Each sheet is composed in a
 * ContactPicture from Checker backgrounds, DrawScaled copies and WriteLabel captions drawn with a
 * built-in dot font, and then written out with EncodePng.
 */
#include "media/sheet_tool.h"

#include <algorithm>  // min, max
#include <array>      // the bitmap font
#include <cmath>      // floor
#include <cstdio>     // snprintf
#include <cstdlib>    // strtol
#include <map>        // decoded sheets
#include <memory>     // heap-held tables
#include <optional>   // the chosen mode
#include <span>       // file bytes

#include "app/program_paths.h"
#include "data/master_tables.h"
#include "media/character_graphics.h"
#include "media/media_files.h"
#include "platform/image_codec.h"
#include "platform/sdl_platform.h"

namespace qel {
namespace {

// A short label from a format and up to two numbers.
std::string Label(const char* format, int a, int b = 0) {
  // Labels built here are short ("d%d f%d", "%d,%d", "f%d"); snprintf cuts anything longer than 31
  // characters.
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Printed when the arguments cannot be parsed or when a mode or output file is missing.
constexpr const char* kUsage =
    "usage: qel-tool sheet [--root DIR] --pictures|--icons|--portrait N|--dots N --out FILE.png\n";

// Packed with alpha in the top byte and three colour bytes below it, the layout that Blend and
// DrawScaled read.
constexpr uint32_t kBackground = 0xFF26222E;
constexpr uint32_t kCheckLight = 0xFF9A98A0;
constexpr uint32_t kCheckDark = 0xFF86848C;
constexpr uint32_t kLabelColour = 0xFFF6E3AA;

// ---- the bitmap font ---------------------------------------------------------------------------------

// 5 x 7 dots per character, one row per byte, the leftmost dot in bit 4.
struct Glyph {
  char c;
  std::array<uint8_t, 7> rows;
};
// A character missing here, such as a space, draws nothing. It still takes its place, because
// WriteLabel places each character by its index in the string.
constexpr Glyph kGlyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},   {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {31, 2, 4, 2, 1, 17, 14}},     {'4', {2, 6, 10, 18, 31, 2, 2}},  {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},    {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'x', {0, 0, 17, 10, 4, 10, 17}}, {',', {0, 0, 0, 0, 12, 4, 8}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'-', {0, 0, 0, 31, 0, 0, 0}},    {'#', {10, 10, 31, 10, 31, 10, 10}},
    {'s', {0, 0, 15, 16, 14, 1, 30}},    {'f', {6, 9, 8, 28, 8, 8, 8}},    {'d', {1, 1, 13, 19, 17, 17, 15}},
    {'c', {0, 0, 14, 16, 16, 17, 14}},   {'r', {0, 0, 22, 25, 16, 16, 16}}, {'e', {0, 0, 14, 17, 31, 16, 14}},
    {'y', {0, 0, 17, 17, 15, 1, 14}},    {'o', {0, 0, 14, 17, 17, 17, 14}}, {'u', {0, 0, 17, 17, 17, 19, 13}},
    {'t', {8, 8, 28, 8, 8, 9, 6}},       {'h', {16, 16, 22, 25, 17, 17, 17}}, {'l', {12, 4, 4, 4, 4, 4, 14}},
    {'a', {0, 0, 14, 1, 15, 17, 15}},    {'i', {4, 0, 12, 4, 4, 4, 14}},   {'n', {0, 0, 22, 25, 17, 17, 17}},
    {'b', {16, 16, 22, 25, 17, 17, 30}}, {'k', {16, 16, 18, 20, 24, 20, 18}}, {'m', {0, 0, 26, 21, 21, 17, 17}},
    {'p', {0, 0, 30, 17, 30, 16, 16}},   {'g', {0, 0, 15, 17, 15, 1, 14}}, {'w', {0, 0, 17, 17, 21, 21, 10}},
    {'v', {0, 0, 17, 17, 17, 10, 4}},    {'(', {2, 4, 8, 8, 8, 4, 2}},     {')', {8, 4, 2, 2, 2, 4, 8}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},
};
// Five dot columns plus one empty column between characters.
constexpr int kGlyphAdvance = 6;  // dots per character including the gap
constexpr int kGlyphHeight = 7;

// Linear search in which the first matching entry wins; returns nullptr for characters the font
// lacks.
const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

// ---- composing ---------------------------------------------------------------------------------------

uint32_t Blend(uint32_t under, uint32_t over) {
  // Source-over blending with rounding to nearest. For example, over=255, under=0 and a=128 give
  // (32640+127)/255 = 128. Any blended pixel comes out opaque, but an alpha of 0 returns `under`
  // unchanged, whatever its own alpha.
  const uint32_t a = over >> 24;
  if (a == 255) return over;
  if (a == 0) return under;
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const uint32_t o = (over >> shift) & 255, u = (under >> shift) & 255;
    out |= ((o * a + u * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// Squares of 8 pixels are counted from the rectangle's own corner, so every cell's checkerboard
// starts the same way. Rows and columns outside the picture are clipped.
void Checker(ContactPicture& p, int x, int y, int w, int h) {
  for (int yy = std::max(0, y); yy < std::min(p.height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(p.width, x + w); ++xx) {
      p.At(xx, yy) = (((xx - x) / 8 + (yy - y) / 8) % 2) ? kCheckDark : kCheckLight;
    }
  }
}

// Draws the rectangle (sx, sy, sw, sh) of `source` into (dx, dy, dw, dh) of `p`, blending by alpha:
// a box average when it shrinks, the nearest pixel when it grows.
void DrawScaled(ContactPicture& p, const DecodedImage& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                int dh) {
  // An empty source or destination rectangle draws nothing.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  for (int y = 0; y < dh; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= p.height) continue;
    // Destination row y takes source rows [y0, y1). Shrinking 10 rows to 4 gives 0–2, 2–5, 5–7 and
    // 7–10. When the image grows, y1 is forced to y0+1, which picks one nearest row.
    const int y0 = sy + y * sh / dh, y1 = std::max(y0 + 1, sy + (y + 1) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= p.width) continue;
      const int x0 = sx + x * sw / dw, x1 = std::max(x0 + 1, sx + (x + 1) * sw / dw);
      uint64_t sum[4] = {0, 0, 0, 0};
      int count = 0;
      for (int yy = y0; yy < y1; ++yy) {
        // Source pixels outside the image are skipped, since callers may ask for rectangles that
        // reach past the sheet's edges, like the portrait crops.
        if (yy < 0 || yy >= source.height) continue;
        for (int xx = x0; xx < x1; ++xx) {
          if (xx < 0 || xx >= source.width) continue;
          const uint32_t c = source.pixels[size_t(yy) * source.width + xx];
          const uint32_t a = c >> 24;
          // Colour sums are weighted by alpha, so transparent pixels in the box do not darken the
          // average.
          sum[0] += a;
          for (int k = 0; k < 3; ++k) sum[k + 1] += ((c >> (16 - 8 * k)) & 255) * a;
          ++count;
        }
      }
      // A box that is wholly transparent or wholly off the source leaves the destination pixel as
      // it was.
      if (count == 0 || sum[0] == 0) continue;
      // Alpha is the plain mean over the counted pixels; each colour is the alpha-weighted mean,
      // capped at 255.
      uint32_t colour = uint32_t(sum[0] / count) << 24;
      for (int k = 0; k < 3; ++k) colour |= uint32_t(std::min<uint64_t>(255, sum[k + 1] / sum[0])) << (16 - 8 * k);
      p.At(tx, ty) = Blend(p.At(tx, ty), colour);
    }
  }
}

// The largest size of (w, h) that fits (boxW, boxH) without growing beyond `maxScale`.
void Fit(int w, int h, int boxW, int boxH, int maxScale, int* outW, int* outH) {
  // Enlargement is floored to a whole multiple, so every source pixel becomes an equal block,
  // while reduction keeps its fraction. For example, 50x30 in a 240 box with maxScale 2 gives
  // 100x60, and 300x100 gives 240x80. `w` and `h` must be positive.
  double s = std::min(double(boxW) / w, double(boxH) / h);
  s = std::min(s, double(maxScale));
  if (s >= 1) s = std::floor(s);
  *outW = std::max(1, int(w * s));
  *outH = std::max(1, int(h * s));
}

// ---- reading -----------------------------------------------------------------------------------------

// Decodes game files once each.
class Pictures {
 public:
  explicit Pictures(Platform& platform) : platform_(platform) {}
  // Failed reads and decodes are cached as empty optionals, so a missing file is tried once. The
  // returned pointer stays valid because std::map nodes do not move when others are inserted.
  const DecodedImage* Get(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second ? &*it->second : nullptr;
    std::vector<uint8_t> bytes;
    std::optional<DecodedImage> image;
    DecodedImage decoded;
    if (platform_.ReadWholeFile(path, &bytes) && DecodeImage(std::span<const uint8_t>(bytes.data(), bytes.size()), &decoded))
      image = std::move(decoded);
    // Stores the result and tests it in one step; a failure gives nullptr.
    return (cache_[path] = std::move(image)) ? &*cache_[path] : nullptr;
  }

 private:
  Platform& platform_;
  std::map<std::string, std::optional<DecodedImage>> cache_;
};

// ---- the four sheets -----------------------------------------------------------------------------------

// Every used row of a picture table in a grid of thumbnails, with "#id wxh sN" under each.
template <class Row, size_t N>
ContactPicture RowSheet(const std::array<Row, N>& rows, std::string (*sheetPath)(int), Pictures& pictures, int box,
                        int columns, int maxScale, std::ostream& err) {
  // Rows keep their table order, which fixes their place in the grid.
  std::vector<const Row*> used;
  for (const Row& r : rows) {
    if (r.used) used.push_back(&r);
  }
  // Room for one line of label text at scale 2, plus a 6-pixel margin.
  const int labelScale = 2, labelHeight = kGlyphHeight * labelScale + 6;
  // Each cell has an 8-pixel margin on every side of the thumbnail box, with the label below the
  // box.
  const int cellW = box + 16, cellH = box + 16 + labelHeight;
  // Ceiling division, kept at one row or more so that an empty table still yields a picture; 11
  // rows in 5 columns make 3.
  const int rowsNeeded = std::max(1, int((used.size() + columns - 1) / columns));
  ContactPicture p(cellW * columns, cellH * rowsNeeded, kBackground);
  for (size_t i = 0; i < used.size(); ++i) {
    const Row& r = *used[i];
    const int cx = int(i % columns) * cellW + 8, cy = int(i / columns) * cellH + 8;
    int w = 0, h = 0;
    // A row with zero or negative size is fitted as 1 pixel. DrawScaled then returns early for it,
    // so only the checker shows.
    Fit(std::max(1, r.width), std::max(1, r.height), box, box, maxScale, &w, &h);
    // The thumbnail is centred in its box.
    const int x = cx + (box - w) / 2, y = cy + (box - h) / 2;
    Checker(p, x, y, w, h);
    const DecodedImage* sheet = pictures.Get(sheetPath(r.sheet));
    if (sheet) DrawScaled(p, *sheet, r.x, r.y, r.width, r.height, x, y, w, h);
    else err << "qel-tool sheet: row " << r.id << ": sheet " << r.sheet << " is missing\n";
    char label[64];
    std::snprintf(label, sizeof label, "#%d %dx%d s%d", int(r.id), int(r.width), int(r.height), int(r.sheet));
    // Drops to scale 1 when the label would not fit the cell at scale 2.
    const int scale = LabelWidth(label, labelScale) <= cellW - 4 ? labelScale : 1;
    WriteLabel(p, cx, cy + box + 4, label, kLabelColour, scale);
  }
  return p;
}

// A dot sprite sheet three times its size, each cell labelled with its direction and frame.
bool DotSheet(const MasterTables& tables, int character, Pictures& pictures, std::ostream& err,
              std::optional<ContactPicture>* out) {
  const CharacterRow& row = tables.characters[size_t(character)];
  const DecodedImage* dots = pictures.Get(DotSheetPath(character));
  // Fails when the row is unused, the row has no cell width, or the sheet cannot be read or
  // decoded.
  if (!row.used || row.dotCellWidth <= 0 || !dots) {
    err << "qel-tool sheet: character " << character << " has no dot sprite sheet\n";
    return false;
  }
  // The sheet must hold 3 frames across and 4 directions down. The sums are in 64 bits so that a
  // large table value cannot overflow.
  if (row.dotCellHeight <= 0 || 3 * int64_t(row.dotCellWidth) > dots->width ||
      4 * int64_t(row.dotCellHeight) > dots->height) {
    err << "qel-tool sheet: character " << character << "'s dot cells (" << row.dotCellWidth << "x"
        << row.dotCellHeight << ") do not fit its " << dots->width << "x" << dots->height << " sheet\n";
    return false;
  }
  // Cells are drawn at three times their size, with a 20-pixel label above each and a 12-pixel
  // gap.
  const int scale = 3, w = row.dotCellWidth * scale, h = row.dotCellHeight * scale, label = 20;
  ContactPicture p(3 * (w + 12) + 8, 4 * (h + label + 12) + 8, kBackground);
  for (int direction = 0; direction < 4; ++direction) {
    for (int frame = 0; frame < 3; ++frame) {
      const int x = 8 + frame * (w + 12), y = 8 + direction * (h + label + 12);
      WriteLabel(p, x, y, Label("d%d f%d", direction, frame), kLabelColour, 2);
      Checker(p, x, y + label, w, h);
      // The frame selects the source column and the direction selects the source row.
      DrawScaled(p, *dots, frame * row.dotCellWidth, direction * row.dotCellHeight, row.dotCellWidth,
                 row.dotCellHeight, x, y + label, w, h);
    }
  }
  out->emplace(std::move(p));
  return true;
}

// The cell of the face-part grid that a part of CharacterGraphics resolves to, through an entry
// whose cells hold their own grid positions.
bool PartCell(int handle, int* column, int* row) {
  // Inverts the numbering given at the `entry` fill below, where handle = 1 + column*kFaceGridRows
  // + row. Handle 1 is cell 0,0 and handle kFaceGridRows+1 is cell 1,0. A handle of zero or less
  // means no part is drawn.
  if (handle <= 0) return false;
  *column = (handle - 1) / kFaceGridRows;
  *row = (handle - 1) % kFaceGridRows;
  return true;
}

// A standing portrait: the body at half size, the face-part grid labelled "column,row", and the
// nineteen faces of image_tatie_face.txt put together at rest the way the game draws them.
bool PortraitSheet(const MasterTables& tables, int character, Pictures& pictures, std::ostream& err,
                   std::optional<ContactPicture>* out) {
  const CharacterRow& row = tables.characters[size_t(character)];
  const DecodedImage* sheet = pictures.Get(PortraitSheetPath(character));
  if (!row.used || row.faceCellWidth <= 0 || !sheet) {
    err << "qel-tool sheet: character " << character << " has no portrait\n";
    return false;
  }
  if (row.faceCellHeight <= 0 || kPortraitBodyWidth + kFaceGridColumns * int64_t(row.faceCellWidth) > sheet->width ||
      kFaceGridRows * int64_t(row.faceCellHeight) > sheet->height) {
    err << "qel-tool sheet: character " << character << "'s face cells (" << row.faceCellWidth << "x"
        << row.faceCellHeight << ") do not fit beside the body in its " << sheet->width << "x" << sheet->height << " portrait\n";
    return false;
  }
  // kMouth is both the size the mouth part is stretched to and the width used to centre the crop
  // on the face.
  constexpr int kBodyW = kPortraitBodyWidth, kBodyH = kPortraitBodyHeight, kMouth = 170;
  const int cw = row.faceCellWidth, ch = row.faceCellHeight, label = 20;
  // The part grid starts to the right of the half-size body, with a 24-pixel gap.
  const int gridX = kBodyW / 2 + 24, gridW = kFaceGridColumns * (cw + 8);
  // Composed faces start below whichever is taller, the half-size body or the part grid.
  const int top = std::max(kBodyH / 2, kFaceGridRows * (ch + label + 8)) + 24;
  // Each 290-pixel crop is shown at half size, and as many fit per row as the width of the body
  // and grid allows, one at the least.
  const int crop = 290, face = crop / 2, perRow = std::max(1, (gridX + gridW) / (face + 12));
  // Ceiling division for the nineteen faces.
  const int faceRows = (19 + perRow - 1) / perRow;
  ContactPicture p(gridX + gridW + 8, top + faceRows * (face + label + 12) + 8, kBackground);
  Checker(p, 8, 8, kBodyW / 2, kBodyH / 2);
  DrawScaled(p, *sheet, 0, 0, kBodyW, kBodyH, 8, 8, kBodyW / 2, kBodyH / 2);
  for (int c = 0; c < kFaceGridColumns; ++c) {
    for (int r = 0; r < kFaceGridRows; ++r) {
      const int x = gridX + c * (cw + 8), y = 8 + r * (ch + label + 8);
      WriteLabel(p, x, y, Label("%d,%d", c, r), kLabelColour, 2);
      Checker(p, x, y + label, cw, ch);
      DrawScaled(p, *sheet, kBodyW + c * cw, r * ch, cw, ch, x, y + label, cw, ch);
    }
  }
  // Each face: a crop of the body around the face, then mouth, eyes and extra part on top.
  CharacterGraphicsEntry entry;
  // Each cell's value is its own grid number, so whatever the CharacterGraphics part functions
  // return can be turned back into a cell by PartCell.
  for (int c = 0; c < kFaceGridColumns; ++c)
    for (int r = 0; r < kFaceGridRows; ++r) entry.faceCells[size_t(c)][size_t(r)] = 1 + c * kFaceGridRows + r;
  // The face's place is held near the sheet: the crop shows nothing beyond it anyway.
  const int fx = std::clamp(row.faceOffsetX, -sheet->width, 2 * sheet->width);
  const int fy = std::clamp(row.faceOffsetY, -sheet->height, 2 * sheet->height);
  // The crop is placed so that the mouth square sits (290-170)/2 = 60 pixels in from its left
  // edge, with the face point 70 pixels below its top.
  const int left = fx - (crop - kMouth) / 2, up = fy - 70;
  for (int f = 1; f <= 19; ++f) {
    const FaceRow& faceRow = tables.faces[size_t(f)];
    // The crop starts fully transparent, so any part of it that lies beyond the sheet stays
    // transparent.
    ContactPicture composed(crop, crop, 0);
    DrawScaled(composed, *sheet, left, up, crop, crop, 0, 0, crop, crop);
    // At rest the mouth shows frame 0, turned round for mouth set 3 and closed-eye faces.
    int mouthFrame = MouthFrame(0, false);
    if (faceRow.mouth == 3 || faceRow.eyes == 0) mouthFrame = 2 - mouthFrame;
    int c = 0, r = 0;
    if (PartCell(CharacterGraphics::MouthPart(entry, faceRow.mouth, mouthFrame), &c, &r))
      DrawScaled(composed, *sheet, kBodyW + c * cw, r * ch, cw, ch, fx - left, fy - up, kMouth, kMouth);
    if (PartCell(CharacterGraphics::EyePart(entry, faceRow.eyes, 0), &c, &r))
      DrawScaled(composed, *sheet, kBodyW + c * cw, r * ch, cw, ch, fx - left, fy - up, cw, ch);
    if (PartCell(CharacterGraphics::ExtraPart(entry, faceRow.extraPart), &c, &r))
      DrawScaled(composed, *sheet, kBodyW + c * cw, r * ch, cw, ch, fx - left, fy - up, cw, ch);
    // The composed crop is wrapped as a DecodedImage so DrawScaled can shrink it into the sheet.
    // Its pixels are moved, and `composed` is not used again.
    DecodedImage image;
    image.width = composed.width;
    image.height = composed.height;
    image.pixels = std::move(composed.pixels);
    // Faces fill rows of `perRow` from f1 onward.
    const int x = 8 + ((f - 1) % perRow) * (face + 12), y = top + ((f - 1) / perRow) * (face + label + 12);
    WriteLabel(p, x, y, Label("f%d", f), kLabelColour, 2);
    Checker(p, x, y + label, face, face);
    DrawScaled(p, image, 0, 0, crop, crop, x, y + label, face, face);
  }
  out->emplace(std::move(p));
  return true;
}

// ---- arguments -----------------------------------------------------------------------------------------

struct SheetOptions {
  std::string root;
  std::string mode;  // "pictures", "icons", "portrait", "dots"
  int character = 0;
  std::string out;
};

// Only a whole decimal string from 1 to 399 is accepted; empty text or trailing characters are
// rejected.
bool ParseCharacter(const std::string& text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || v < 1 || v >= 400) return false;
  *value = int(v);
  return true;
}

// Options may come in any order, and a later --root or --out replaces an earlier one. A second
// mode, or a valued option given without its value at the end, falls through to the
// unexpected-argument error.
bool ParseSheetOptions(const std::vector<std::string>& args, SheetOptions* o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--root" && hasValue) {
      o->root = args[++i];
    } else if (a == "--out" && hasValue) {
      o->out = args[++i];
    } else if ((a == "--pictures" || a == "--icons") && o->mode.empty()) {
      o->mode = a.substr(2);
    } else if ((a == "--portrait" || a == "--dots") && hasValue && o->mode.empty()) {
      o->mode = a.substr(2);
      // The comma expression writes the message and then returns false.
      if (!ParseCharacter(args[++i], &o->character)) return err << "qel-tool sheet: bad character id\n", false;
    } else {
      return err << "qel-tool sheet: unexpected argument '" << a << "'\n" << kUsage, false;
    }
  }
  // A mode and an output file are both required.
  if (o->mode.empty() || o->out.empty()) return err << kUsage, false;
  return true;
}

}  // namespace

// Counts every character, including those without a glyph, to match WriteLabel's spacing.
int LabelWidth(const std::string& text, int scale) { return int(text.size()) * kGlyphAdvance * scale; }

// Each set dot becomes a scale x scale block written straight over the picture, with no blending,
// clipped to its bounds.
void WriteLabel(ContactPicture& picture, int x, int y, const std::string& text, uint32_t colour, int scale) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = FindGlyph(text[i]);
    if (!g) continue;
    const int left = x + int(i) * kGlyphAdvance * scale;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < 5; ++column) {
        // Bit 4 is the leftmost column, so column c reads bit 4-c.
        if (!((g->rows[size_t(row)] >> (4 - column)) & 1)) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int px = left + column * scale + dx, py = y + row * scale + dy;
            if (px >= 0 && px < picture.width && py >= 0 && py < picture.height) picture.At(px, py) = colour;
          }
        }
      }
    }
  }
}

// Returns 2 for bad arguments, 1 when the sheet cannot be built or written, and 0 on success.
int RunSheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SheetOptions o;
  // The default root applies unless --root replaces it.
  o.root = DefaultGameRoot();
  if (!ParseSheetOptions(args, &o, err)) return 2;
  SdlPlatform platform(o.root);
  auto tables = std::make_unique<MasterTables>();
  LoadMasterTables(platform, *tables);
  Pictures pictures(platform);
  std::optional<ContactPicture> sheet;
  if (o.mode == "pictures") {
    // Pictures use 240-pixel boxes in 5 columns and icons use 64-pixel boxes in 12; both may be
    // enlarged at most twice.
    sheet.emplace(RowSheet(tables->images, PictureSheetPath, pictures, 240, 5, 2, err));
  } else if (o.mode == "icons") {
    sheet.emplace(RowSheet(tables->icons, IconSheetPath, pictures, 64, 12, 2, err));
  } else if (o.mode == "portrait") {
    if (!PortraitSheet(*tables, o.character, pictures, err, &sheet)) return 1;
  } else if (!DotSheet(*tables, o.character, pictures, err, &sheet)) {
    return 1;
  }
  if (!EncodePng(o.out, sheet->width, sheet->height, sheet->pixels.data(), false)) {
    err << "qel-tool sheet: cannot write " << o.out << "\n";
    return 1;
  }
  // On success, prints the output path and the sheet's size.
  out << o.out << ": " << sheet->width << "x" << sheet->height << "\n";
  return 0;
}

}  // namespace qel
