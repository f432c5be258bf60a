// The shared drawing context: every line of game text and every user-interface picture is drawn
// through the one DrawContext the world owns.
//
// Text comes from image fonts: a font is a sheet of square glyph cells, cut into one image per
// cell the first time the font is used; the glyph list maps a UTF-16 code to its cell. Three
// markups are consumed and never drawn: 【 and 】 switch to and from the highlight colour, [ and ]
// record a text region, and ｜base《ruby》 sets small ruby characters over a base. A budget reveals
// a line character by character (the typewriter effect).
//
// The caller owns x, y, x2, y2, t, the appear offsets, reverse, colour, scale, image and
// transparent; they persist between calls, so a caller that changes scale or colour sets them
// back after drawing.
#pragma once

#include <array>        // curves, glyph lookup, regions, effect images
#include <cstdint>      // packed colours and handles
#include <string>       // region texts
#include <string_view>  // texts to draw
#include <vector>       // the UTF-16 line buffer

#include "data/master_tables.h"
#include "platform/sjis.h"

namespace qel {

class Platform;

// A bracketed word of the text drawn this frame: where it lies and what it says.
struct TextRegion {
  bool flag = false;  // the region was recorded
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string text;  // Shift-JIS
};

inline constexpr int kTextRegionCapacity = 4;
inline constexpr int kCurveLength = 100;
inline constexpr int kGlyphLookupSize = 65536;
inline constexpr int kEffectImageCount = 20;  // effect01 .. effect20
inline constexpr int kLightImageCount = 10;   // light_00 .. light_09
inline constexpr int kPictureSheetCount = 99;
inline constexpr int kIconSheetCount = 10;
inline constexpr int kBudgetUnlimited = 9999;  // DrawText without a budget

class DrawContext {
 public:
  DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  // ---- set-up -------------------------------------------------------------------------------
  // Once, after the master tables are loaded: colours, scale 1.0, the two curves, the glyph
  // lookup and an empty region list.
  void Setup(Platform& platform, MasterTables& tables);
  // Once, after Setup: cuts the ten icon sheets and loads the effect and light images kept for the
  // whole run.
  void LoadSharedImages();
  // Fills the glyph lookup from the glyph list; Setup calls it.
  void BuildGlyphLookup();
  // The platform everything is drawn on; null before Setup.
  Platform* platform() const { return platform_; }

  // ---- text ---------------------------------------------------------------------------------
  // Draws one line of Shift-JIS text at the pen (x, y) with image font `font`. With a budget, at
  // most *budget characters are drawn and what is left of it is written back.
  void DrawText(int font, std::string_view text, int* budget = nullptr);
  // Draws a non-negative integer with digit font `font` at (x, y). Width -1: as many digits as it
  // has; else right-aligned in `width` digit positions, with dim zeros in front when `padding`.
  void DrawNumber(int font, int value, int width = -1, bool padding = false);
  // Cuts image font `font` into glyph images if its row is used and not yet cut.
  void EnsureImageFont(int font);
  // Cuts digit font `font` into digit images if its row is used and not yet cut.
  void EnsureNumberFont(int font);
  // Empties the region list (the reader does it before a frame's text is drawn).
  void ClearRegions();

  // ---- appear animation and fades ---------------------------------------------------------
  // The offset an edge still has at time t: the full `edgeOffset` at the start, 0 once settled.
  int AppearOffset(int edgeOffset, bool fast) const;
  // The scene framework tells the context how far the drawing scene's fade has come.
  void SetFadeProgress(double progress, double length);
  // A smooth 0..1..0 pulse over `period` frames, 0 at frame 0 and 1 at half the period.
  static double Pulse(int frame, int period);

  // ---- pictures -----------------------------------------------------------------------------
  // Draws `image` stretched into (x, y)-(x2, y2) after the appear offsets, with `transparent`.
  void DrawImage();
  // Sets image, x2 and y2 from a picture of image.txt, then DrawImage.
  void DrawPicture(int picture);
  // Sets image, x2 and y2 from an icon of imageicon.txt, then DrawImage.
  void DrawIcon(int icon);
  // The icon's image handle; -1 when it has none.
  int IconHandle(int icon) const;
  // Draws the part of `image` that lies inside the clip rectangle; the image keeps its own size
  // and its top-left corner at (x, y) after the appear offsets.
  void DrawImageClipped();
  // A box in `colour` (0xRRGGBB) over (x, y)-(x2, y2) after the appear offsets.
  void DrawFilledBox(uint32_t colour, bool filled);
  // DrawPicture (or DrawImage for -1) with a white flash that fades during the first 30 frames of t.
  void DrawImageFlashIn(int picture = -1);
  // DrawImage twice, faintly and then additively, for a glow of strength s (0..1).
  void DrawImageGlow(double strength);
  // Additive blending at 100 x s, or when pulsing at 200 x s x the 120-frame pulse at `frame`.
  void SetAdditiveBlend(bool pulsing, double strength, int frame);
  // Cuts every picture of sheet n (1..99) that has no image yet; the sheet itself is released.
  void LoadPictureSheet(int sheet);
  // Releases the pictures of sheet n, or of every sheet for -1.
  void UnloadPictureSheets(int sheet);
  // Effect image n (1..20) and light image n (0..9); -1 when absent.
  int EffectImage(int n) const;
  int LightImage(int n) const;

  // ---- state the caller owns -----------------------------------------------------------------
  int32_t x = 0, y = 0;    // pen start, or the top-left corner of an image
  int32_t x2 = 0, y2 = 0;  // far corner of an image
  int32_t image = 0;
  bool transparent = true;
  bool reverse = false;  // draw text from its last character to its first, the pen moving left
  double t = 0;          // appear time in frames: 0 or 1 start, 100 or more settled
  int32_t dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;  // appear offsets of the left, top, right, bottom edges
  bool easeDx1 = false, easeDy1 = false, easeDx2 = false, easeDy2 = false;  // fast curve per edge
  uint32_t colour = 0xFFFFFF;
  uint32_t highlightColour = 0x9BFF90;  // (155, 255, 144)
  double scale = 1.0;
  int32_t clipLeft = 0, clipTop = 0, clipRight = 1280, clipBottom = 720;
  double fadeProgress = 0;  // frames of the drawing scene's fade so far (see SetFadeProgress)
  double fadeLength = 0;

  // ---- state the context keeps ---------------------------------------------------------------
  std::array<double, kCurveLength> slowCurve{};  // 1 - 0.8^k
  std::array<double, kCurveLength> fastCurve{};  // 1 - 0.5^k
  std::array<int32_t, kGlyphLookupSize> glyphLookup{};  // UTF-16 code -> glyph cell
  std::array<TextRegion, kTextRegionCapacity> regions;
  int32_t regionCount = 0;
  std::array<int32_t, kEffectImageCount> effectImages{};
  std::array<int32_t, kLightImageCount> lightImages{};

 private:
  // Pen and markup state of one DrawText call.
  struct Pen;

  void SetBrightness(uint32_t packed);
  void HandleCharacter(Pen& pen, char16_t code);
  void DrawGlyph(Pen& pen, char16_t code);
  void MeasureOrDrawRuby(Pen& pen, char16_t code);
  bool HandleRubyMarker(Pen& pen, char16_t code, int* index);
  void OpenRegion(const Pen& pen);
  void CloseRegion(const Pen& pen);
  int Advance(char16_t code) const;
  void DrawEased(int x1, int y1, int x2, int y2, int handle, bool transparentImage);
  void CutIconSheet(int sheet);

  Platform* platform_ = nullptr;
  MasterTables* tables_ = nullptr;
  const ImageFontRow* font_ = nullptr;  // the font of the running DrawText
  SjisConverter converter_;
  std::vector<char16_t> line_;  // the running line in UTF-16; grows, never shrinks
  bool regionOpen_ = false;
};

}  // namespace qel
