// The debug text font: 5 x 7 pixel glyphs for printable ASCII, drawn in a 6 x 9 cell.
#pragma once

#include <cstdint>  // glyph rows

namespace qel {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;     // horizontal step per character
inline constexpr int kGlyphLineHeight = 9;  // vertical step per '\n'

// Rows of a character, top first; bit 4 is the leftmost pixel. Characters outside 32..126
// show as '?'.
const uint8_t* GlyphRows(char c);

}  // namespace qel
