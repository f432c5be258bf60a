// DrawContext: set-up, image fonts, text and number drawing.
#include <algorithm>  // clamp, max
#include <cmath>      // pow, cos
#include <cstdint>    // 64-bit cell sizes

#include "media/draw_context.h"
#include "media/media_files.h"
#include "platform/platform.h"

namespace qel {
namespace {

// The side of a font's cells: its size plus 10, held within the widest sheet a picture may have
// (16384), so that whatever size a table gives, the cell can be multiplied without overflow.
constexpr int64_t kMaxFontCell = 16384;
int FontCell(int32_t size) { return int(std::clamp<int64_t>(int64_t(size) + 10, -kMaxFontCell, kMaxFontCell)); }
// A font's advance, held within the same bound: a line of them still sums within an int.
int FontAdvance(int32_t advance) { return int(std::clamp<int64_t>(advance, -kMaxFontCell, kMaxFontCell)); }

// Ruby markers and the other markup of a line.
constexpr char16_t kRegionOpen = u'[';
constexpr char16_t kRegionClose = u']';
constexpr char16_t kHighlightOn = u'【';
constexpr char16_t kHighlightOff = u'】';
constexpr char16_t kRubyBar = u'｜';
constexpr char16_t kRubyOpen = u'《';
constexpr char16_t kRubyClose = u'》';

// Ruby characters are drawn and measured at this fraction of the font.
constexpr double kRubyScale = 0.55;
constexpr int kRegionTextReserve = 64;

// Ruby layout walks the group twice; the state counts the markers met.
enum RubyState {
  kNoRuby = 0,
  kMeasureBase = 1,
  kMeasureRuby = 2,
  kBackToBar = 3,
  kDrawBase = 4,
  kDrawRuby = 5,
};

// Font ids index the font tables; anything else is a font with no glyphs and no advance.
constexpr ImageFontRow kNoImageFont{};

int DecimalDigits(int value) {
  int n = 1;
  for (; value >= 10; value /= 10) ++n;
  return n;
}

}  // namespace

struct DrawContext::Pen {
  int x = 0;
  int y = 0;
  int budget = 0;
  int direction = 1;
  int cell = 10;
  int next = 0;  // the code unit the walk goes on with
  // Ruby group.
  int state = kNoRuby;
  int rubyBudget = 0;
  int barIndex = 0;
  int baseStartX = 0;
  int baseY = 0;
  int baseEndX = 0;
  int baseWidth = 0;
  int rubyWidth = 0;
  int baseCount = 0;
  int rubyCount = 0;
  int baseSpacing = 0;
  int rubySpacing = 0;
};

DrawContext::DrawContext() {
  for (TextRegion& region : regions) region.text.reserve(kRegionTextReserve);
}

void DrawContext::Setup(Platform& platform, MasterTables& tables) {
  platform_ = &platform;
  tables_ = &tables;
  colour = Platform::Color(255, 255, 255);
  highlightColour = Platform::Color(155, 255, 144);
  scale = 1.0;
  for (int k = 0; k < kCurveLength; ++k) {
    slowCurve[k] = 1 - std::pow(0.8, k);
    fastCurve[k] = 1 - std::pow(0.5, k);
  }
  BuildGlyphLookup();
  ClearRegions();
}

void DrawContext::BuildGlyphLookup() {
  glyphLookup.fill(0);
  if (!tables_) return;
  // Every row writes its code, used or not: empty rows all write code 0, so the last of them
  // decides which cell a code-0 character gets. Codes are kept in range whatever the file says.
  for (int k = 0; k < kGlyphCapacity; ++k) {
    const GlyphRow& row = tables_->glyphs[k];
    const int code = ((row.highByte & 0xFF) << 8) | (row.lowByte & 0xFF);
    glyphLookup[code] = k;
  }
}

void DrawContext::ClearRegions() {
  for (TextRegion& region : regions) {
    region.flag = false;
    region.x = region.y = region.width = region.height = 0;
    region.text.clear();
  }
  regionCount = 0;
  regionOpen_ = false;
}

int DrawContext::AppearOffset(int edgeOffset, bool fast) const {
  if (edgeOffset == 0) return 0;
  const int index = t >= kCurveLength ? kCurveLength - 1 : t < 1 ? 0 : int(t) - 1;
  const double curve = fast ? fastCurve[index] : slowCurve[index];
  return int((1 - curve) * edgeOffset);
}

void DrawContext::SetFadeProgress(double progress, double length) {
  fadeProgress = progress;
  fadeLength = length;
}

double DrawContext::Pulse(int frame, int period) {
  if (period <= 0) return 0;
  const int phase = ((frame % period) + period) % period;
  return 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * phase / period);
}

void DrawContext::SetBrightness(uint32_t packed) {
  platform_->SetBrightness(int((packed >> 16) & 255), int((packed >> 8) & 255), int(packed & 255));
}

// ---- fonts -----------------------------------------------------------------------------------

void DrawContext::EnsureImageFont(int font) {
  if (!platform_ || !tables_ || font < 0 || font >= int(tables_->imageFonts.size())) return;
  ImageFontRow& row = tables_->imageFonts[font];
  if (!row.used || row.loaded) return;
  // Marked cut even when the sheet is missing, so that a missing font costs one look-up, not
  // one per line drawn.
  row.loaded = true;
  const int sheet = platform_->LoadImage(ImageFontSheetPath(font));
  if (sheet <= 0) return;
  const int cell = FontCell(row.size);
  for (int k = 0; k < kGlyphCapacity; ++k) {
    if (tables_->glyphs[k].used)
      row.glyphs[k] = platform_->DeriveImage((k % 100) * cell, (k / 100) * cell, cell, cell, sheet);
  }
  platform_->ReleaseImage(sheet);
}

void DrawContext::EnsureNumberFont(int font) {
  if (!platform_ || !tables_ || font < 0 || font >= int(tables_->numberFonts.size())) return;
  NumberFontRow& row = tables_->numberFonts[font];
  if (!row.used || row.loaded) return;
  row.loaded = true;
  const int sheet = platform_->LoadImage(NumberFontSheetPath(font));
  if (sheet <= 0) return;
  const int cell = FontCell(row.size);
  for (int d = 0; d < 10; ++d) row.digits[d] = platform_->DeriveImage(d * cell, 0, cell, cell, sheet);
  platform_->ReleaseImage(sheet);
}

// ---- text --------------------------------------------------------------------------------------

void DrawContext::DrawText(int font, std::string_view text, int* budget) {
  if (!platform_ || !tables_) return;
  Pen pen;
  pen.x = x + AppearOffset(dx1, easeDx1);
  pen.y = y + AppearOffset(dy1, easeDy1);
  pen.budget = budget ? *budget : kBudgetUnlimited;
  pen.direction = reverse ? -1 : 1;
  SetBrightness(colour);
  EnsureImageFont(font);
  const bool known = font >= 0 && font < int(tables_->imageFonts.size());
  font_ = known ? &tables_->imageFonts[font] : &kNoImageFont;
  pen.cell = FontCell(font_->size);

  if (line_.size() < text.size()) line_.resize(text.size());
  const int units = int(converter_.ToUtf16(text, line_.data(), line_.size()));
  regionOpen_ = false;
  for (int i = reverse ? units - 1 : 0; i >= 0 && i < units; i = pen.next) {
    pen.next = i + pen.direction;
    if (!HandleRubyMarker(pen, line_[i], &i)) HandleCharacter(pen, line_[i]);
  }

  if (budget) *budget = pen.budget;
  platform_->SetBrightness(255, 255, 255);
}

bool DrawContext::HandleRubyMarker(Pen& pen, char16_t code, int* index) {
  if (code != kRubyBar && code != kRubyOpen && code != kRubyClose) return false;
  if (regionOpen_ && regionCount < kTextRegionCapacity) converter_.AppendSjis(code, regions[regionCount].text);
  if (code == kRubyBar && pen.state == kNoRuby) {
    // First pass: remember where the group starts and only measure it.
    pen.state = kMeasureBase;
    pen.baseStartX = pen.x;
    pen.baseY = pen.y;
    pen.barIndex = *index;
    pen.rubyBudget = pen.budget;
    pen.baseCount = pen.rubyCount = 0;
  } else if (code == kRubyOpen && pen.state == kMeasureBase) {
    pen.state = kMeasureRuby;
    pen.baseEndX = pen.x;
    pen.baseWidth = pen.baseEndX - pen.baseStartX;
  } else if (code == kRubyClose && pen.state == kMeasureRuby) {
    // Back to the bar for the drawing pass; a wider ruby spreads the base under it.
    pen.state = kBackToBar;
    pen.rubyWidth = pen.x - pen.baseEndX;
    pen.next = pen.barIndex;
    pen.x = pen.baseStartX;
    pen.baseSpacing =
        pen.rubyWidth > pen.baseWidth ? (pen.rubyWidth - pen.baseWidth) / (pen.baseCount + 1) : 0;
    pen.x += pen.baseSpacing;
  } else if (code == kRubyBar && pen.state == kBackToBar) {
    pen.state = kDrawBase;
    pen.rubyBudget = pen.budget;
  } else if (code == kRubyOpen && pen.state == kDrawBase) {
    // A narrower ruby is spread over the base.
    pen.state = kDrawRuby;
    pen.baseEndX = pen.x;
    pen.x = pen.baseStartX;
    pen.rubySpacing =
        pen.rubyWidth < pen.baseWidth ? (pen.baseWidth - pen.rubyWidth) / (pen.rubyCount + 1) : 0;
    pen.x += pen.rubySpacing;
  } else if (code == kRubyClose && pen.state == kDrawRuby) {
    pen.state = kNoRuby;
    pen.x = pen.baseEndX;
    pen.y = pen.baseY;
  }
  // A marker out of its place is dropped like the others: never drawn, no advance.
  return true;
}

void DrawContext::HandleCharacter(Pen& pen, char16_t code) {
  if (code == kRegionOpen) return OpenRegion(pen);
  if (code == kRegionClose) return CloseRegion(pen);
  if (regionOpen_ && regionCount < kTextRegionCapacity) converter_.AppendSjis(code, regions[regionCount].text);
  if (code == kHighlightOn) return SetBrightness(highlightColour);
  if (code == kHighlightOff) return SetBrightness(colour);
  MeasureOrDrawRuby(pen, code);
}

void DrawContext::MeasureOrDrawRuby(Pen& pen, char16_t code) {
  switch (pen.state) {
    case kMeasureBase:
      pen.x += Advance(code);
      ++pen.baseCount;
      return;
    case kMeasureRuby:
      pen.x = int(pen.x + kRubyScale * Advance(code));
      ++pen.rubyCount;
      return;
    case kDrawRuby: {
      const int y = int(pen.baseY - kRubyScale * pen.cell) + 11;
      if (pen.rubyBudget > 0) {
        const int handle = font_->glyphs[glyphLookup[code]];
        if (handle > 0)
          platform_->DrawImageStretched(pen.x - 5, y - 5, int(pen.x + kRubyScale * pen.cell - 5),
                                        int(y + kRubyScale * pen.cell - 8), handle, true);
        --pen.rubyBudget;
      }
      pen.x = int(pen.x + kRubyScale * Advance(code)) + pen.rubySpacing;
      return;
    }
    case kDrawBase:
      DrawGlyph(pen, code);
      pen.x += pen.baseSpacing;
      return;
    default:
      DrawGlyph(pen, code);
      return;
  }
}

void DrawContext::DrawGlyph(Pen& pen, char16_t code) {
  if (pen.budget > 0) {
    const int handle = font_->glyphs[glyphLookup[code]];
    if (handle > 0) {
      const double size = pen.cell * scale;
      platform_->DrawImageStretched(pen.x - 5, pen.y - 5, int(pen.x + size - 5), int(pen.y + size - 5), handle,
                                    true);
    }
    --pen.budget;
  }
  pen.x = int(pen.x + pen.direction * scale * Advance(code));
}

int DrawContext::Advance(char16_t code) const {
  return FontAdvance(code >= 0x100 ? font_->advanceWide : font_->advanceNarrow);
}

void DrawContext::OpenRegion(const Pen& pen) {
  // Only four regions are kept a frame; later brackets are dropped without a trace.
  if (regionCount >= kTextRegionCapacity) return;
  TextRegion& region = regions[regionCount];
  region.flag = true;
  region.x = pen.x;
  region.y = pen.y;
  region.text.clear();
  regionOpen_ = true;
}

void DrawContext::CloseRegion(const Pen& pen) {
  if (!regionOpen_ || regionCount >= kTextRegionCapacity) return;
  TextRegion& region = regions[regionCount];
  region.width = pen.x - region.x + 5;
  region.height = pen.cell - 5;
  region.flag = true;
  ++regionCount;
  regionOpen_ = false;
}

// ---- numbers -----------------------------------------------------------------------------------

void DrawContext::DrawNumber(int font, int value, int width, bool padding) {
  if (!platform_ || !tables_) return;
  EnsureNumberFont(font);
  if (font < 0 || font >= int(tables_->numberFonts.size())) return;
  const NumberFontRow& row = tables_->numberFonts[font];
  const int cell = FontCell(row.size);
  value = std::max(0, value);
  const int digits = DecimalDigits(value);
  int first = 0;  // position of the leftmost digit
  int zeros = 0;  // dim zeros in front of it
  if (width >= 0) {
    if (padding)
      zeros = std::max(0, width - digits);
    else
      first = width - digits;
  }
  auto drawAt = [&](int position, int digit) {
    const int x1 = int(x + position * FontAdvance(row.advance) * scale - 5);
    const int y1 = y - 5;
    DrawEased(x1, y1, int(x1 + scale * cell), int(y1 + scale * cell), row.digits[digit], transparent);
  };
  platform_->SetBrightness(255, 255, 255);
  for (int i = 0, rest = value; i < digits; ++i, rest /= 10) drawAt(first + zeros + digits - 1 - i, rest % 10);
  if (zeros > 0) platform_->SetBrightness(100, 100, 120);
  for (int p = zeros - 1; p >= 0; --p) drawAt(p, 0);
  platform_->SetBrightness(255, 255, 255);
}

}  // namespace qel
