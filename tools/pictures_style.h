// The look of the sample game's pictures, chosen once: the palette, the frame style and the type
// sizes every picture generator uses. A shop street of old Japan after dark: indigo lacquer
// panels, gold trims, vermilion signs and cream paper.
#pragma once

#include <cstdint>  // packed colours

namespace art {

// A colour with components 0..1.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB as a colour.
constexpr Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// `a` moved toward `b` by `t` (0 = a, 1 = b).
constexpr Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// ---- palette ---------------------------------------------------------------------------------
inline constexpr Rgb kInk = Hex(0x17131F);         // outlines and the darkest shadows
inline constexpr Rgb kIndigoDeep = Hex(0x1C1833);  // panel bottoms
inline constexpr Rgb kIndigo = Hex(0x2B2650);      // panels
inline constexpr Rgb kIndigoLight = Hex(0x45407A); // raised panels, bars
inline constexpr Rgb kGold = Hex(0xD8B266);        // trims
inline constexpr Rgb kGoldLight = Hex(0xF6E3AA);   // highlights on gold
inline constexpr Rgb kGoldDark = Hex(0x8C6A2F);    // gold in shadow
inline constexpr Rgb kVermilion = Hex(0xC4453B);   // signs and headings
inline constexpr Rgb kVermilionDark = Hex(0x7A2723);
inline constexpr Rgb kCream = Hex(0xF4EBD6);       // paper and label text
inline constexpr Rgb kCreamShade = Hex(0xD6C7A2);
inline constexpr Rgb kWood = Hex(0x8A5A34);
inline constexpr Rgb kWoodDark = Hex(0x553620);
inline constexpr Rgb kWoodLight = Hex(0xB7824F);
inline constexpr Rgb kJade = Hex(0x4FA37A);
inline constexpr Rgb kSky = Hex(0x5B8FD0);
inline constexpr Rgb kPlum = Hex(0x9A4E8E);
inline constexpr Rgb kSaffron = Hex(0xE3A534);
inline constexpr Rgb kGlow = Hex(0xFFD98A);        // what lights up under the pointer
inline constexpr Rgb kWhite = Hex(0xFFFFFF);
inline constexpr Rgb kBlack = Hex(0x000000);

// ---- frames ----------------------------------------------------------------------------------
inline constexpr double kFrameRadius = 16;    // corner radius of dialog frames and panels
inline constexpr double kFrameEdge = 3;       // dark outer edge
inline constexpr double kFrameTrimInset = 8;  // the gold line runs this far inside the edge
inline constexpr double kFrameTrim = 2;       // width of the gold line
inline constexpr double kPatternAlpha = 0.05; // the wave pattern on panels
inline constexpr double kPlateRadius = 8;     // signs, bars and buttons
inline constexpr double kLitGlow = 0.55;      // strength of the glow on pictures under the pointer

// ---- type ------------------------------------------------------------------------------------
inline constexpr double kHeadingText = 30;  // dialog headings
inline constexpr double kButtonText = 24;   // button labels
inline constexpr double kTabText = 26;      // vertical menu tabs
inline constexpr double kSmallText = 16;    // badges and markers
inline constexpr double kTextOutline = 3;   // dark outline around light label text

}  // namespace art
