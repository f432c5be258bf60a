// A drawing context on the recording fake with a tiny image font, and readers that turn the
// recorded calls back into what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>  // packed colours
#include <cstdio>   // sscanf
#include <iterator> // size
#include <memory>   // tables and context on the heap
#include <string>   // recorded calls
#include <utility>  // pair
#include <vector>   // traces

#include "data/master_tables.h"
#include "media/draw_context.h"
#include "platform/fake_platform.h"
#include "platform/sjis.h"

namespace qel::testing {

// Font 1 of the fixture: cells of 32 pixels, wide advance 30, narrow advance 15.
inline constexpr int kFont = 1;
inline constexpr int kCell = 32;
inline constexpr int kWide = 30;
inline constexpr int kNarrow = 15;

// The fixture's glyph list: row k holds the character at index k (row 0 is '?').
inline constexpr char16_t kGlyphs[] = {u'?', u'店', u'長', u'の', u'み', u'せ', u'ち', u'A', u'あ',
                                       u'い', u'う', u'え', u'お', u'剣', u'盾', u'と'};
// A glyph that lies on the second row of the sheet.
inline constexpr int kSecondRowGlyph = 101;
inline constexpr char16_t kSecondRowCode = u'B';

// One glyph or image as it reached the platform.
struct Drawn {
  char16_t code = 0;  // the glyph's character, 0 for no glyph of the font
  int handle = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool transparent = false;
  uint32_t brightness = 0xFFFFFF;  // the brightness it was drawn with
};

inline std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

class MediaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < int(std::size(kGlyphs)); ++k) AddGlyph(k, kGlyphs[k]);
    AddGlyph(kSecondRowGlyph, kSecondRowCode);
    ImageFontRow& font = tables->imageFonts[kFont];
    font.used = true;
    font.id = kFont;
    font.size = kCell - 10;
    font.advanceWide = kWide;
    font.advanceNarrow = kNarrow;
    draw->Setup(platform, *tables);
    draw->x = 100;
    draw->y = 200;
  }

  void AddGlyph(int k, char16_t code) {
    GlyphRow& row = tables->glyphs[k];
    row.used = true;
    row.id = k;
    row.lowByte = code & 0xFF;
    row.highByte = code >> 8;
  }

  // The character whose glyph image is `handle`, 0 when none.
  char16_t CodeOf(int handle) const {
    const ImageFontRow& font = tables->imageFonts[kFont];
    for (int k = 0; k < kGlyphCapacity; ++k) {
      if (tables->glyphs[k].used && font.glyphs[k] == handle)
        return char16_t(tables->glyphs[k].highByte << 8 | tables->glyphs[k].lowByte);
    }
    return 0;
  }

  // Every stretched draw since the last ClearCalls, with the brightness of the moment.
  std::vector<Drawn> Trace() const {
    std::vector<Drawn> out;
    uint32_t brightness = 0xFFFFFF;
    for (const std::string& call : platform.calls) {
      int r = 0, g = 0, b = 0, transparent = 0;
      Drawn d;
      if (std::sscanf(call.c_str(), "SetBrightness %d %d %d", &r, &g, &b) == 3) {
        brightness = uint32_t(r << 16 | g << 8 | b);
      } else if (std::sscanf(call.c_str(), "DrawImageStretched %d %d %d %d %d %d", &d.x1, &d.y1, &d.x2, &d.y2,
                             &d.handle, &transparent) == 6) {
        d.code = CodeOf(d.handle);
        d.transparent = transparent != 0;
        d.brightness = brightness;
        out.push_back(d);
      }
    }
    return out;
  }

  // The characters drawn, in order.
  std::u16string DrawnText() const {
    std::u16string s;
    for (const Drawn& d : Trace()) s.push_back(d.code);
    return s;
  }

  FakePlatform platform{"."};
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
  std::unique_ptr<DrawContext> draw = std::make_unique<DrawContext>();
};

}  // namespace qel::testing
