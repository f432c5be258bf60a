// Mouse targets on their own: the hover test, press counting, glows and drawing.
#include <gtest/gtest.h>

#include <string>  // recorded calls
#include <vector>  // call lists

#include "ui/mouse_target.h"
#include "ui_fixture.h"

namespace qel::testing {
namespace {

// Every mouse test starts from this target. Show lets it pass the hover test, since the cases
// below each undo one flag to make it fail. Its rectangle runs from (100, 100) to (200, 150).
PartsOfMouseTarget ShownTarget() {
  PartsOfMouseTarget t;
  t.Show();
  t.SetRect(100, 100, 200, 150);
  return t;
}

// The window is always active here. held stands for the left button having been down three frames,
// which is what press counting needs.
PointerSample At(int x, int y, bool held = false) {
  return PointerSample{.x = x, .y = y, .windowActive = true, .leftHeldThreeFrames = held};
}

TEST(MouseTarget, DefaultsAreHiddenBoxedGlowingFontFive) {
  const PartsOfMouseTarget t;
  EXPECT_FALSE(t.visible || t.enabled || t.dimmed || t.active || t.notDrawn || t.hovered);
  EXPECT_TRUE(t.boxes);
  EXPECT_TRUE(t.glowOnEnter);
  EXPECT_EQ(t.font, 5);
  EXPECT_EQ(t.textColour, 0xFFFFFFu);
  EXPECT_EQ(t.highlightColour, 0x9BFF90u);
  EXPECT_EQ(t.boxColour, 0u);
  EXPECT_EQ(t.brightnessR + t.brightnessG + t.brightnessB, 3 * 255);
}

// Each case changes one thing on the shown target. The three results must then agree: the hovered
// flag, the shared any flag and the return value that reports entering.
TEST(MouseTarget, InsideNeedsEveryConditionAndTheEdgesCount) {
  struct Case {
    const char* what;
    void (*change)(PartsOfMouseTarget&);
    int x, y;
    bool inside;
  };
  // Both corners count as inside, so the rectangle is inclusive; one pixel past the bottom-right
  // corner is outside.
  const Case cases[] = {
      {"top-left corner", [](PartsOfMouseTarget&) {}, 100, 100, true},
      {"bottom-right corner", [](PartsOfMouseTarget&) {}, 200, 150, true},
      {"one right of it", [](PartsOfMouseTarget&) {}, 201, 150, false},
      {"invisible", [](PartsOfMouseTarget& t) { t.visible = false; }, 150, 120, false},
      {"disabled", [](PartsOfMouseTarget& t) { t.enabled = false; }, 150, 120, false},
      {"inactive", [](PartsOfMouseTarget& t) { t.active = false; }, 150, 120, false},
      {"not drawn", [](PartsOfMouseTarget& t) { t.notDrawn = true; }, 150, 120, false},
  };
  for (const Case& c : cases) {
    PartsOfMouseTarget t = ShownTarget();
    c.change(t);
    bool any = false;
    // The third argument turns press counting on, as the last part of the press-count test shows
    // by passing false.
    const bool entered = t.HoverTest(At(c.x, c.y), &any, true);
    EXPECT_EQ(t.hovered, c.inside) << c.what;
    EXPECT_EQ(any, c.inside) << c.what;
    EXPECT_EQ(entered, c.inside) << c.what;
  }
}

// The first frame inside reports entering and pushes a single glow of 30. The second frame reports
// nothing new but still counts, so hoverFrames is 2. Leaving clears the flag and resets the count.
TEST(MouseTarget, EnteringPushesOneGlowAndCountsHoverFrames) {
  PartsOfMouseTarget t = ShownTarget();
  bool any = false;
  EXPECT_TRUE(t.HoverTest(At(150, 120), &any, true));
  EXPECT_FALSE(t.HoverTest(At(150, 120), &any, true)) << "entering is reported once";
  EXPECT_EQ(t.glows(), std::vector<int>{30});
  EXPECT_EQ(t.hoverFrames, 2);
  t.HoverTest(At(10, 10), &any, true);
  EXPECT_FALSE(t.hovered);
  EXPECT_EQ(t.hoverFrames, 0);
}

// Each case starts with one frame inside, so hoverFrames is 1. A pointer left of, right of or
// below the screen leaves hover as it was and does not add a frame. A pointer above the top clears
// both.
TEST(MouseTarget, PointerOutsideTheScreenFreezesAndAboveTheTopClears) {
  struct Case {
    int x, y;
    bool stillHovered;
  };
  for (const Case& c : {Case{-1, 120, true}, Case{1281, 120, true}, Case{150, 721, true}, Case{150, -1, false}}) {
    PartsOfMouseTarget t = ShownTarget();
    bool any = false;
    t.HoverTest(At(150, 120), &any, true);
    t.HoverTest(At(c.x, c.y), &any, true);
    EXPECT_EQ(t.hovered, c.stillHovered) << c.x << "," << c.y;
    EXPECT_EQ(t.hoverFrames, c.stillHovered ? 1 : 0) << c.x << "," << c.y;
  }
}

// Five held frames inside give a press count of 5. One frame with the window inactive drops hover
// and the count together, even with the pointer inside and the button held.
TEST(MouseTarget, InactiveWindowClearsHoverAndPresses) {
  PartsOfMouseTarget t = ShownTarget();
  bool any = false;
  for (int i = 0; i < 5; ++i) t.HoverTest(At(150, 120, true), &any, true);
  ASSERT_EQ(t.pressCount, 5);
  PointerSample away = At(150, 120, true);
  away.windowActive = false;
  t.HoverTest(away, &any, true);
  EXPECT_FALSE(t.hovered);
  EXPECT_EQ(t.pressCount, 0);
}

// Held frames stop counting at 11. Each released frame inside takes one off, so three give 8.
// Twenty frames away bring it down to 0 and no further. With counting off, held frames add
// nothing.
TEST(MouseTarget, PressCountRisesToElevenAndFallsToZero) {
  PartsOfMouseTarget t = ShownTarget();
  bool any = false;
  for (int i = 0; i < 20; ++i) t.HoverTest(At(150, 120, true), &any, true);
  EXPECT_EQ(t.pressCount, 11);
  for (int i = 0; i < 3; ++i) t.HoverTest(At(150, 120, false), &any, true);
  EXPECT_EQ(t.pressCount, 8);
  for (int i = 0; i < 20; ++i) t.HoverTest(At(10, 10), &any, true);
  EXPECT_EQ(t.pressCount, 0);
  for (int i = 0; i < 3; ++i) t.HoverTest(At(150, 120, true), &any, false);
  EXPECT_EQ(t.pressCount, 0) << "without press counting nothing is counted";
}

class MouseTargetDrawing : public UiFixture {};

// notDrawn is cleared by drawing even though it was set beforehand. The box is drawn twice: a
// filled pass in the box colour, then an outline. An alpha of 0.5 is 127.5 of 255, and the blend
// records 127.
TEST_F(MouseTargetDrawing, BoxTargetDrawsBoxAndFrameAndClearsNotDrawn) {
  PartsOfMouseTarget t = ShownTarget();
  t.notDrawn = true;
  t.dimmed = true;
  platform->ClearCalls();
  t.DrawWithAlpha(world->draw, 0.5, 0);
  EXPECT_FALSE(t.notDrawn);
  EXPECT_EQ(Calls("Draw"), (std::vector<std::string>{"DrawBox 100 100 200 150 000000 1", "DrawBox 100 100 200 150 7d7d7d 0"}));
  EXPECT_EQ(Calls("SetBlend").front(), "SetBlend 1 127");
  EXPECT_EQ(Calls("SetBrightness").front(), "SetBrightness 144 144 144");
}

// A hidden target makes no platform call at all, so notDrawn stays set; only an actual draw clears
// it.
TEST_F(MouseTargetDrawing, HiddenTargetDrawsNothingAndStaysNotDrawn) {
  PartsOfMouseTarget t = ShownTarget();
  t.visible = false;
  t.notDrawn = true;
  platform->ClearCalls();
  t.DrawWithAlpha(world->draw, 1.0, 0);
  EXPECT_TRUE(platform->calls.empty());
  EXPECT_TRUE(t.notDrawn);
}

// The last argument is a frame counter, and 180 lies 60 into the pulse's 120-frame period. The
// draw order is the picture, two additive glow layers, then the pulse. The final blend call puts
// the mode back to 0.
TEST_F(MouseTargetDrawing, HoveredPictureGlowsThenPulsesAdditively) {
  PartsOfMouseTarget t = ShownTarget();
  t.picture = platform->LoadImage("button");
  const std::string h = " " + std::to_string(t.picture) + " 1";
  bool any = false;
  t.HoverTest(At(150, 120), &any, true);
  platform->ClearCalls();
  t.DrawWithAlpha(world->draw, 1.0, 180);  // 60 into its 120-frame period the pulse is at its top
  const std::vector<std::string> want = {
      "DrawImageStretched 100 100 200 150" + h,  // the picture
      "DrawImageStretched 100 100 200 150" + h,  // glow at 20: no growth yet
      "DrawImageStretched 100 100 200 150" + h,
      "DrawImageStretched 100 100 200 150" + h,  // the pulse over it
  };
  EXPECT_EQ(Calls("DrawImage"), want);
  EXPECT_EQ(Calls("SetBlend"), (std::vector<std::string>{"SetBlend 1 255", "SetBlend 2 200", "SetBlend 2 200",
                                                         "SetBlend 0 0"}));
  // The glow was drawn at 20 and now holds 19. The next draw shows alpha 190, so alpha is ten
  // times the count.
  EXPECT_EQ(t.glows(), std::vector<int>{19});
  platform->ClearCalls();
  t.DrawWithAlpha(world->draw, 1.0, 0);
  // Count 19: grown by trunc(1 x 2 x 0.25) = 0 and trunc(1 x 3 x 0.25) = 0; alpha 190.
  EXPECT_EQ(Calls("SetBlend 2").front(), "SetBlend 2 190");
  // Thirty more draws are more than the 19 counts left, so the glow runs out and is removed from
  // the list.
  for (int i = 0; i < 30; ++i) t.DrawWithAlpha(world->draw, 1.0, 0);
  EXPECT_TRUE(t.glows().empty());
}

// The first draw uses count 20 and each draw takes one off, so the 13th draw is at count 8. The
// layers grow by trunc((20 - 8) × 2 × 0.25) = 6 and trunc(12 × 3 × 0.25) = 9. That makes 100 - 6 =
// 94 and 150 + 6 = 156 for the first layer.
TEST_F(MouseTargetDrawing, GlowGrowsAsItFades) {
  PartsOfMouseTarget t = ShownTarget();
  bool any = false;
  t.HoverTest(At(150, 120), &any, true);
  for (int i = 0; i < 12; ++i) t.DrawWithAlpha(world->draw, 1.0, 0);
  platform->ClearCalls();
  t.DrawWithAlpha(world->draw, 1.0, 0);  // count 8: grown by 6 and 9 pixels
  const auto boxes = Calls("DrawBox");
  ASSERT_GE(boxes.size(), 6u);
  // boxes[0] and boxes[1] are the target's own fill and outline. The glow layers follow, each as a
  // fill and then an outline.
  EXPECT_EQ(boxes[2], "DrawBox 94 94 206 156 191450 1");
  EXPECT_EQ(boxes[3], "DrawBox 94 94 206 156 9b379b 0");
  EXPECT_EQ(boxes[4], "DrawBox 91 91 209 159 191450 1");
}

// The size comes from picture row 90, which is 386 by 145. Added to the corner (10, 20), that
// gives x2 = 396 and y2 = 165.
TEST_F(MouseTargetDrawing, SizeComesFromThePictureRow) {
  const int handle = GivePicture(90, 386, 145, 18);
  PartsOfMouseTarget t;
  t.x1 = 10, t.y1 = 20;
  t.SetSizeFromPicture(world->tables, 90);
  EXPECT_EQ(t.x2, 396);
  EXPECT_EQ(t.y2, 165);
  EXPECT_EQ(t.picture, handle);
}

}  // namespace
}  // namespace qel::testing
