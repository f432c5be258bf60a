// Mouse targets: everything the player can point at. A target is a rectangle with an optional
// picture and label; it knows whether the pointer is over it, glows when the pointer arrives and
// pulses while it stays. Scenes own their targets as plain arrays and register them with the scene
// framework, which runs the hover tests on every frame tick; the scene decides what a click means
// by reading `hovered` when a button message arrives.
//
// Per frame: before a scene draws, the framework marks its registered targets "not drawn"; the
// scene's draw sets up and draws the targets it shows (drawing a visible target clears the mark);
// on the next frame tick only targets drawn in the previous frame can be hovered.
#pragma once

#include <array>        // help texts
#include <cstdint>      // packed colours, handles
#include <string>       // label and help texts (Shift-JIS)
#include <vector>       // running glows

namespace qel {

class DrawContext;
struct MasterTables;

// The pointer as the hover test needs it, taken from the frame's input snapshot.
struct PointerSample {
  int x = 0;
  int y = 0;
  bool windowActive = true;
  bool leftHeldThreeFrames = false;  // the left button was down in the last three samples
};

inline constexpr int kMouseTargetHelpLines = 13;
inline constexpr int kGlowStart = 30;     // a glow pushed on entering
inline constexpr int kGlowLongest = 20;   // longer glows are cut to this
inline constexpr int kPressCountMax = 11;
inline constexpr int kDimmedBrightness = 144;

class PartsOfMouseTarget {
 public:
  virtual ~PartsOfMouseTarget() = default;

  // Draws the target at full opacity without a pulse (slot 0 of the family).
  virtual void Draw(DrawContext& draw);
  // Draws with alpha factor `alpha` (0..1); `pulsePhase` is the scene's 600-frame counter, which
  // drives the pulse of a hovered target. Clears `notDrawn` when the target is visible.
  void DrawWithAlpha(DrawContext& draw, double alpha, int pulsePhase);
  // One hover test. Sets *anyHovered when the pointer is inside; returns true when the target has
  // just become hovered (the framework plays the entering sound for it).
  bool HoverTest(const PointerSample& pointer, bool* anyHovered, bool countPresses);
  // x2, y2 and picture from a picture of image.txt (its sheet must be loaded for the handle).
  void SetSizeFromPicture(const MasterTables& tables, int pictureId);
  // Sets the rectangle (inclusive on all sides).
  void SetRect(int left, int top, int right, int bottom) { x1 = left, y1 = top, x2 = right, y2 = bottom; }
  // Makes the target shown and pointable in one call (visible, enabled, active).
  void Show() { visible = enabled = active = true; }
  // True when the pointer lies inside the rectangle.
  bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  // Running glows, newest last.
  const std::vector<int>& glows() const { return glows_; }

  bool visible = false;
  bool enabled = false;
  bool dimmed = false;
  bool active = false;
  bool notDrawn = false;  // set by the framework before every scene draw
  bool hovered = false;
  bool boxes = true;         // without a picture: a filled box and a frame
  bool glowOnEnter = true;
  std::array<std::string, kMouseTargetHelpLines> helpTexts;
  uint32_t textColour = 0xFFFFFF;
  uint32_t highlightColour = 0x9BFF90;  // (155, 255, 144)
  uint32_t boxColour = 0x000000;
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  int32_t labelDx = 0, labelDy = 0;
  std::string label;  // Shift-JIS; drawn when not empty
  int32_t font = 5;
  int32_t picture = 0;  // image handle, 0 = none
  int32_t hoverFrames = 0;
  int32_t pressCount = 0;
  int32_t brightnessR = 255, brightnessG = 255, brightnessB = 255;

 private:
  // Picture or box, then the label, at the current blending.
  void DrawBody(DrawContext& draw) const;
  // Draws and ages the running glows.
  void DrawGlows(DrawContext& draw, double alpha);

  std::vector<int> glows_;
};

// Runs the hover test over an array of targets; returns how many became hovered.
int HoverTestTargets(PartsOfMouseTarget* targets, int count, const PointerSample& pointer, bool* anyHovered);
// Marks every target of an array as not drawn this frame.
void MarkTargetsNotDrawn(PartsOfMouseTarget* targets, int count);

}  // namespace qel
