// Headless drawing read back as pixels: blend modes, brightness, filter, captures, sub-images,
// rotation, masks, and lazy rasterisation giving the same pixels as full rasterisation.
#include <gtest/gtest.h>

#include <cmath>    // M_PI-free angles
#include <cstdint>  // pixels
#include <cstdlib>  // abs
#include <iterator>  // size of a case table
#include <string>   // case names
#include <vector>   // pictures and read-back

#include "platform/image_codec.h"
#include "platform/sdl_platform.h"
#include "../support/temp_game_root.h"

namespace qel {
namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

// Writes a w x h picture (0xAARRGGBB, filled by `pixel(x, y)`) as a PNG under the root.
template <typename Fill>
void WritePicture(const testing::TempGameRoot& root, const std::string& relative, int w, int h, Fill pixel) {
  std::vector<uint32_t> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = pixel(x, y);
  root.Write(relative, "");
  ASSERT_TRUE(EncodePng(root.File(relative), w, h, pixels.data(), true));
}

// True when every channel is within `tolerance`.
bool Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > tolerance) return false;
  }
  return true;
}

class HeadlessDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePicture(root_, "resource/white.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
    WritePicture(root_, "resource/half_red.png", 8, 8, [](int, int) { return 0x80FF0000u; });
    WritePicture(root_, "resource/ramp.png", 2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
    WritePicture(root_, "resource/bar.png", 20, 10, [](int, int) { return 0xFFFFFFFFu; });
    WritePicture(root_, "resource/halves.png", 4, 4,
                 [](int x, int) { return x < 2 ? 0xFFFF0000u : 0xFF00FF00u; });
    // Mask pictures: left half black (blocks), right half white (opens, skipped in mode 1).
    WritePicture(root_, "resource/mask.png", 200, 100,
                 [](int x, int) { return x < 100 ? 0xFF000000u : 0xFFFFFFFFu; });
    WritePicture(root_, "resource/dark.png", 200, 100, [](int, int) { return 0xFF101010u; });
    PlatformSetup setup;
    setup.headless = true;
    ASSERT_TRUE(platform_.Init(setup));
    platform_.ClearScreen();
  }

  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform_.ReadBackBuffer(&pixels));
    return pixels.empty() ? 0 : pixels[size_t(y) * 1280 + x] & 0xFFFFFF;
  }

  void FillBackground(uint32_t color) {
    platform_.SetBlend(Blend::kNone, 0);
    platform_.DrawBox(0, 0, 1280, 720, color, true);
  }

  // A second headless platform on the same pictures that draws every frame, in memory or by SDL
  // alone, for comparing the two.
  static bool StartRasterising(SdlPlatform& p, bool inMemory) {
    p.ComposeInMemory(inMemory);
    PlatformSetup setup;
    setup.headless = true;
    if (!p.Init(setup)) return false;
    p.SetRasterize(true);
    return true;
  }

  testing::TempGameRoot root_;
  SdlPlatform platform_{root_.path()};
};

// ---- blend modes and brightness -------------------------------------------------------------

struct BlendCase {
  const char* name;
  const char* picture;  // nullptr: a box in `color`
  bool transparent;
  Blend blend;
  int param;
  int r, g, b;  // brightness
  uint32_t color;
  uint32_t expected;  // over a 0x404040 background
  bool rotated = false;  // drawn through the rotating path (a small turn about its centre)
};

const BlendCase kBlendCases[] = {
    {"opaque_image", "resource\\white.png", true, Blend::kNone, 0, 255, 255, 255, 0, 0xFFFFFF},
    {"alpha_half", "resource\\white.png", true, Blend::kAlpha, 128, 255, 255, 255, 0, 0x9F9F9F},
    {"alpha_param_clamped_high", "resource\\white.png", true, Blend::kAlpha, 999, 255, 255, 255, 0, 0xFFFFFF},
    {"add_quarter", "resource\\white.png", true, Blend::kAdd, 64, 255, 255, 255, 0, 0x808080},
    {"add_param_clamped_low", "resource\\white.png", true, Blend::kAdd, -5, 255, 255, 255, 0, 0x404040},
    {"brightness", "resource\\white.png", true, Blend::kNone, 0, 128, 255, 0, 0, 0x80FF00},
    {"image_alpha_used", "resource\\half_red.png", true, Blend::kNone, 0, 255, 255, 255, 0, 0x9F2020},
    {"image_alpha_ignored", "resource\\half_red.png", false, Blend::kNone, 0, 255, 255, 255, 0, 0xFF0000},
    {"image_alpha_ignored_under_alpha_blend", "resource\\half_red.png", false, Blend::kAlpha, 255, 255, 255, 255, 0,
     0xFF0000},
    {"box_alpha", nullptr, true, Blend::kAlpha, 128, 255, 255, 255, 0xFFFFFF, 0x9F9F9F},
    {"box_add", nullptr, true, Blend::kAdd, 255, 255, 255, 255, 0x202020, 0x606060},
    {"box_brightness", nullptr, true, Blend::kNone, 0, 0, 255, 255, 0xFFFFFF, 0x00FFFF},
    {"rotated_alpha_half", "resource\\white.png", true, Blend::kAlpha, 128, 255, 255, 255, 0, 0x9F9F9F, true},
    {"rotated_add_quarter", "resource\\white.png", true, Blend::kAdd, 64, 255, 255, 255, 0, 0x808080, true},
    {"rotated_brightness", "resource\\white.png", true, Blend::kNone, 0, 128, 255, 0, 0, 0x80FF00, true},
};

class BlendTest : public HeadlessDrawing, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, MixesWithTheBackgroundAsExpected) {
  const BlendCase& c = GetParam();
  FillBackground(0x404040);
  platform_.SetBlend(c.blend, c.param);
  platform_.SetBrightness(c.r, c.g, c.b);
  if (c.picture) {
    const int image = platform_.LoadImage(c.picture);
    ASSERT_GT(image, 0);
    if (c.rotated) platform_.DrawImageRotated(104.0, 104.0, 1.0, 0.1, image, c.transparent, false);
    else platform_.DrawImage(100, 100, image, c.transparent);
  } else {
    platform_.DrawBox(100, 100, 108, 108, c.color, true);
  }
  const uint32_t inside = Pixel(104, 104);
  EXPECT_TRUE(Near(inside, c.expected)) << std::hex << inside << " want " << c.expected;
  EXPECT_EQ(Pixel(110, 104), 0x404040u) << "drawing leaked outside its rectangle";
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTest, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- filter, geometry, sub-images ----------------------------------------------------------

TEST_F(HeadlessDrawing, FilterIsTheOneInForceAtEachDraw) {
  const int ramp = platform_.LoadImage("resource\\ramp.png");
  platform_.SetFilter(1);
  platform_.DrawImageStretched(0, 0, 200, 100, ramp, false);
  platform_.SetFilter(0);
  platform_.DrawImageStretched(0, 200, 200, 300, ramp, false);
  const uint32_t smooth = Pixel(99, 50) & 0xFF;
  EXPECT_GT(smooth, 0x10u);
  EXPECT_LT(smooth, 0xF0u);
  EXPECT_EQ(Pixel(99, 250), 0x000000u);
  EXPECT_EQ(Pixel(101, 250), 0xFFFFFFu);
}

TEST_F(HeadlessDrawing, RotationTurnsAboutTheCentreAndScales) {
  const int bar = platform_.LoadImage("resource\\bar.png");  // 20 x 10
  platform_.DrawImageRotated(100.0, 100.0, 1.0, kQuarterTurn, bar, true, false);
  EXPECT_EQ(Pixel(100, 108), 0xFFFFFFu);  // now 10 wide and 20 tall
  EXPECT_EQ(Pixel(108, 100), 0x000000u);
  platform_.DrawImageRotated(300.0, 100.0, 2.0, 0.0, bar, true, false);
  EXPECT_EQ(Pixel(300 - 19, 100), 0xFFFFFFu);  // 40 x 20 at scale 2
  EXPECT_EQ(Pixel(300 - 21, 100), 0x000000u);
}

TEST_F(HeadlessDrawing, StretchingToNegativeExtentsMirrors) {
  const int halves = platform_.LoadImage("resource\\halves.png");  // red | green
  platform_.DrawImageStretched(40, 0, 0, 40, halves, true);
  EXPECT_EQ(Pixel(5, 20), 0x00FF00u);
  EXPECT_EQ(Pixel(35, 20), 0xFF0000u);
}

// A picture stretched far beyond the screen shows the part of it that falls on the screen, at its
// place: the red | green halves of a 4 x 4 picture split where the stretched middle lands.
TEST_F(HeadlessDrawing, PicturesStretchedBeyondAllMeasureShowTheirVisiblePart) {
  const int halves = platform_.LoadImage("resource\\halves.png");
  constexpr int kFar = 1 << 29;  // and offsets of 128: exact in the recorded float rectangles
  struct Case {
    int x1, y1, x2, y2;
    int splitAt;          // where the left-hand colour gives way to the right-hand one
    uint32_t left, right;
  } cases[] = {
      {0, -kFar, 1280, kFar, 640, 0xFF0000, 0x00FF00},           // tall: every row shows row 2
      {1280, -kFar, 0, kFar, 640, 0x00FF00, 0xFF0000},           // ... mirrored
      {-kFar + 128, 0, kFar + 128, 720, 128, 0xFF0000, 0x00FF00},  // wide: the split at x 128
      {kFar + 128, 720, -kFar + 128, 0, 128, 0x00FF00, 0xFF0000},  // ... mirrored both ways
  };
  for (const Case& c : cases) {
    FillBackground(0x000000);
    platform_.DrawImageStretched(c.x1, c.y1, c.x2, c.y2, halves, false);
    for (int y : {0, 360, 719}) {
      // A few pixels either side of the split: the scaler rounds where a block begins.
      EXPECT_EQ(Pixel(c.splitAt - 4, y), c.left) << c.x1 << "," << c.y1 << " y " << y;
      EXPECT_EQ(Pixel(c.splitAt + 4, y), c.right) << c.x1 << "," << c.y1 << " y " << y;
      EXPECT_EQ(Pixel(1279, y), c.right) << c.x1 << "," << c.y1 << " y " << y;
    }
  }
}

// Parts and sub-images asked for with any ints are cut to the picture.
TEST_F(HeadlessDrawing, ExtremePartsAreCutToThePicture) {
  const int halves = platform_.LoadImage("resource\\halves.png");  // red | green, 4 x 4
  const int right = platform_.DeriveImage(2, 0, INT32_MAX, INT32_MAX, halves);
  int w = 0, h = 0;
  ASSERT_TRUE(platform_.ImageSize(right, &w, &h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(platform_.DeriveImage(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, halves), -1);
  platform_.DrawImagePart(10, 10, 2, 0, INT32_MAX, 4, halves, true);
  platform_.DrawImagePart(30, 10, INT32_MIN, 0, INT32_MAX, 4, halves, true);  // ends at -1: nothing
  EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(11, 13), 0x00FF00u);
  EXPECT_EQ(Pixel(12, 10), 0x000000u);
  EXPECT_EQ(Pixel(30, 10), 0x000000u);
}

TEST_F(HeadlessDrawing, SubImagesShareAndOutliveTheirParent) {
  const int sheet = platform_.LoadImage("resource\\halves.png");  // red | green, 4 x 4
  const int green = platform_.DeriveImage(2, 0, 2, 4, sheet);
  ASSERT_GT(green, 0);
  platform_.ReleaseImage(sheet);
  int w = 0, h = 0;
  ASSERT_TRUE(platform_.ImageSize(green, &w, &h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 4);
  platform_.DrawImage(10, 10, green, true);
  platform_.DrawImagePart(20, 10, 1, 0, 1, 4, green, true);
  EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(12, 10), 0x000000u);
  EXPECT_EQ(Pixel(20, 10), 0x00FF00u);
  EXPECT_EQ(Pixel(21, 10), 0x000000u);
  EXPECT_EQ(platform_.DeriveImage(0, 0, 2, 2, sheet), -1) << "a released handle must not cut";
}

// A picture file loaded again while its pixels are still about is not read again: the file is
// spoilt between the two loads, and the second load still draws the first pixels, or fails when
// they were let go.
struct KeepCase {
  const char* name;
  size_t keptBytes;    // the bound on pictures no handle holds
  bool subImageHeld;   // a sub-image still holds the pixels at the second load
  bool loadedAgain;
};

const KeepCase kKeepCases[] = {
    {"kept_within_the_bound", 64, false, true},  // 4 x 4 pixels of 4 bytes fit exactly
    {"let_go_beyond_the_bound", 63, false, false},
    {"shared_with_a_sub_image_whatever_the_bound", 0, true, true},
};

class KeepTest : public HeadlessDrawing, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepTest, PicturesLoadedAgainShareThePixelsStillAbout) {
  const KeepCase& c = GetParam();
  SdlPlatform p{root_.path()};
  p.KeepReleasedPictures(c.keptBytes);
  PlatformSetup setup;
  setup.headless = true;
  ASSERT_TRUE(p.Init(setup));
  const int sheet = p.LoadImage("resource\\halves.png");  // red | green, 4 x 4
  const int green = p.DeriveImage(2, 0, 2, 4, sheet);
  ASSERT_GT(green, 0);
  p.DrawImage(0, 0, sheet, true);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(p.ReadBackBuffer(&pixels));  // decoded now
  p.ReleaseImage(sheet);
  if (!c.subImageHeld) p.ReleaseImage(green);
  // Two empty frames: the last frame's commands, kept to be compared with the next, go too.
  p.ClearScreen();
  ASSERT_TRUE(p.ReadBackBuffer(&pixels));
  p.ClearScreen();
  root_.Write("resource/halves.png", "not a picture");
  const int again = p.LoadImage("resource\\halves.png");
  ASSERT_EQ(again > 0, c.loadedAgain);
  if (!c.loadedAgain) return;
  p.ClearScreen();
  p.DrawImage(0, 0, again, true);
  ASSERT_TRUE(p.ReadBackBuffer(&pixels));
  EXPECT_EQ(pixels[1] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixels[2] & 0xFFFFFF, 0x00FF00u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, KeepTest, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessDrawing, CaptureCopiesTheBackBufferIntoAScreenImage) {
  const int screen = platform_.MakeScreenImage();
  platform_.DrawBox(10, 10, 20, 20, 0xFF0000, true);
  platform_.CaptureScreen(screen);
  platform_.ClearScreen();
  platform_.DrawImage(100, 0, screen, true);
  EXPECT_EQ(Pixel(115, 15), 0xFF0000u);
  EXPECT_EQ(Pixel(105, 5), 0x000000u);
  EXPECT_EQ(Pixel(15, 15), 0x000000u) << "ClearScreen must start from black";
}

TEST_F(HeadlessDrawing, ScreenshotIsWrittenAsPng) {
  platform_.DrawBox(0, 0, 4, 4, 0x12AB34, true);
  const std::string file = root_.File("shot.png");
  ASSERT_TRUE(platform_.SaveScreenshot(file));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform_.ReadWholeFile("shot.png", &bytes));
  DecodedImage image;
  ASSERT_TRUE(DecodeImage(bytes, &image));
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  EXPECT_EQ(image.pixels[0], 0xFF12AB34u);
}

// ---- masks ---------------------------------------------------------------------------------

struct MaskCase {
  const char* name;
  bool stampDarkFirst;  // block the whole picture area before stamping the half mask
  int transMode;
  bool rightOpen;  // whether the white half lets drawing through
};

const MaskCase kMaskCases[] = {
    {"white_opens", false, 0, true},
    {"white_skipped_stays_open", false, 1, true},
    {"white_reopens_blocked", true, 0, true},
    {"white_skipped_stays_blocked", true, 1, false},
};

class MaskTest : public HeadlessDrawing, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, DarkBlocksAndWhiteFollowsTheTransparencyMode) {
  const MaskCase& c = GetParam();
  ASSERT_TRUE(platform_.CreateMaskScreen());
  const int half = platform_.LoadMask("resource\\mask.png");
  const int dark = platform_.LoadMask("resource\\dark.png");
  ASSERT_GT(half, 0);
  ASSERT_GT(dark, 0);
  if (c.stampDarkFirst) platform_.DrawMask(0, 0, dark, 0);
  platform_.DrawMask(0, 0, half, c.transMode);
  FillBackground(0x404040);
  platform_.SetMaskEnabled(true);
  platform_.DrawBox(0, 0, 1280, 720, 0x0000FF, true);
  platform_.SetMaskEnabled(false);
  platform_.DrawBox(0, 200, 1280, 210, 0xFF0000, true);
  EXPECT_EQ(Pixel(50, 50), 0x404040u) << "black must block";
  EXPECT_EQ(Pixel(150, 50), c.rightOpen ? 0x0000FFu : 0x404040u);
  EXPECT_EQ(Pixel(0, 99), 0x404040u) << "the picture's last blocked row";
  EXPECT_EQ(Pixel(50, 100), 0x0000FFu) << "just below the picture is open";
  EXPECT_EQ(Pixel(500, 50), 0x0000FFu) << "outside the mask picture stays open";
  EXPECT_EQ(Pixel(50, 205), 0xFF0000u) << "mask off draws everywhere";
}

INSTANTIATE_TEST_SUITE_P(Modes, MaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessDrawing, MaskedImagesBlendOnlyWhereOpen) {
  ASSERT_TRUE(platform_.CreateMaskScreen());
  platform_.DrawMask(0, 0, platform_.LoadMask("resource\\mask.png"), 1);
  FillBackground(0x404040);
  const int white = platform_.LoadImage("resource\\white.png");
  platform_.SetMaskEnabled(true);
  platform_.SetBlend(Blend::kAdd, 64);
  platform_.DrawImageStretched(0, 0, 200, 100, white, true);
  platform_.SetMaskEnabled(false);
  EXPECT_EQ(Pixel(99, 10), 0x404040u);
  EXPECT_TRUE(Near(Pixel(100, 10), 0x808080));
}

// ---- lazy rasterisation --------------------------------------------------------------------

// Three frames of mixed drawing; frame 1 captures the screen and frame 2 draws the capture.
void DrawFrame(SdlPlatform& p, int frame, int images[3]) {
  p.ClearScreen();
  p.SetBlend(Blend::kNone, 0);
  p.SetBrightness(255, 255, 255);
  p.DrawBox(0, 0, 1280, 720, 0x203040 + frame * 0x10, true);
  p.SetFilter(frame % 2);
  p.DrawImageStretched(10 * frame, 0, 300, 200, images[0], false);
  p.SetBlend(Blend::kAlpha, 100 + frame * 40);
  p.DrawImageRotated(400, 300, 3.0, 0.3 * frame, images[1], true, frame == 2);
  p.SetBlend(Blend::kAdd, 200);
  p.SetMaskEnabled(true);
  p.DrawImageStretched(0, 0, 640, 360, images[1], true);
  p.SetMaskEnabled(false);
  if (frame == 1) p.CaptureScreen(images[2]);
  if (frame == 2) {
    p.SetBlend(Blend::kAlpha, 128);
    p.DrawImageStretched(640, 360, 1280, 720, images[2], true);
  }
  p.SetBlend(Blend::kNone, 0);
  p.DrawDebugText(20, 700, "frame done", 0xFFFF00);
}

TEST_F(HeadlessDrawing, LazyRasterisationGivesTheSamePixelsAsFullRasterisation) {
  std::vector<uint32_t> results[2];
  for (int lazy = 0; lazy < 2; ++lazy) {
    SdlPlatform p(root_.path());
    PlatformSetup setup;
    setup.headless = true;
    ASSERT_TRUE(p.Init(setup));
    int images[3] = {p.LoadImage("resource\\ramp.png"), p.LoadImage("resource\\half_red.png"), p.MakeScreenImage()};
    ASSERT_TRUE(p.CreateMaskScreen());
    p.DrawMask(0, 0, p.LoadMask("resource\\mask.png"), 1);
    for (int frame = 0; frame < 3; ++frame) {
      p.SetRasterize(lazy == 0);
      DrawFrame(p, frame, images);
      if (frame < 2) p.Flip();
    }
    if (lazy == 1) {
      EXPECT_GT(p.PendingDrawCommands(), 0u) << "the lazy run drew eagerly";
    }
    ASSERT_TRUE(p.ReadBackBuffer(&results[lazy]));
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  size_t differing = 0;
  for (size_t i = 0; i < results[0].size(); ++i) differing += results[0][i] != results[1][i];
  EXPECT_EQ(differing, 0u);
  // Frame 1's background (0x203050) captured and laid at half opacity over frame 2's (0x203060).
  EXPECT_TRUE(Near(results[0][size_t(650) * 1280 + 1100] & 0xFFFFFF, 0x203058, 1))
      << std::hex << results[0][size_t(650) * 1280 + 1100];
}


// Frames made in memory start from the pixels of the frame before when they begin with the same
// draws; a changed mask screen, a screen image captured anew, a shorter frame and debug text must
// still give every frame whole, as SDL's renderer draws it from black.
TEST_F(HeadlessDrawing, FramesBeginningAsTheLastOneDidAreStillWhole) {
  constexpr int kFrames = 9;
  std::vector<uint32_t> results[2][kFrames];
  for (int inMemory = 0; inMemory < 2; ++inMemory) {
    SdlPlatform p(root_.path());
    ASSERT_TRUE(StartRasterising(p, inMemory == 1));
    const int ramp = p.LoadImage("resource\\ramp.png"), red = p.LoadImage("resource\\half_red.png");
    const int screen = p.MakeScreenImage(), mask = p.LoadMask("resource\\mask.png");
    ASSERT_TRUE(ramp > 0 && red > 0 && screen > 0 && mask > 0);
    ASSERT_TRUE(p.CreateMaskScreen());
    p.DrawMask(0, 0, mask, 1);
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame == 3) p.DrawMask(300, 200, mask, 1);  // the mask screen changes between frames
      p.ClearScreen();
      p.SetBlend(Blend::kNone, 0);
      p.DrawBox(0, 0, 1280, 720, 0x203040, true);
      if (frame != 7) {  // frame 7 ends after the first draw
        if (frame >= 4) p.DrawImage(0, 0, screen, false);  // black in frames 4 and 5, then captured
        p.DrawImageStretched(0, 0, 300, 200, ramp, false);
        p.SetMaskEnabled(true);
        p.SetBlend(Blend::kAlpha, 160);
        p.DrawImageStretched(0, 0, 640, 360, red, true);
        p.SetMaskEnabled(false);
        if (frame == 8) p.DrawDebugText(20, 20, "text", 0xFFFF00);
        p.SetBlend(Blend::kAdd, 200);
        p.DrawImage(400 + frame * 30, 300, red, true);  // moves every frame
        if (frame == 5) p.CaptureScreen(screen);
      }
      ASSERT_TRUE(p.ReadBackBuffer(&results[inMemory][frame]));
      p.Flip();
    }
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    size_t differing = 0;
    for (size_t i = 0; i < results[0][frame].size(); ++i) differing += results[0][frame][i] != results[1][frame][i];
    EXPECT_EQ(differing, 0u) << "frame " << frame;
  }
}


// ---- the compositor ------------------------------------------------------------------------

// Without a graphics card frames are composited in memory; SDL's own software renderer is the
// measure, and the pixels must be the very same: many draws are repeated over their own results,
// where a difference of one level a step would grow. Each picture kind (alpha ramps, a picture
// without alpha, a captured screen) meets every blend mode, opaque and transparent, with and
// without brightness, over a background holding every level; then fades repeat a half-strength
// draw over itself, and masked runs, stretches, turns and text go through the same frame.
TEST_F(HeadlessDrawing, CompositedFramesAreSdlsOwnPixels) {
  // x: colour level, y: alpha level, in 4 x 4 cells.
  WritePicture(root_, "resource/levels.png", 256, 64, [](int x, int y) {
    const uint32_t a = uint32_t(y * 4 + x % 4), c = uint32_t(x);
    return a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 255);
  });
  WritePicture(root_, "resource/solid.png", 256, 16, [](int x, int y) {
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y * 16) << 8 | uint32_t(255 - x);
  });
  struct Draw {
    Blend blend;
    int param;
    bool transparent;
    int r, g, b;
  };
  const Draw draws[] = {
      {Blend::kNone, 0, true, 255, 255, 255},    {Blend::kNone, 0, false, 255, 255, 255},
      {Blend::kNone, 0, true, 200, 90, 255},     {Blend::kNone, 0, false, 17, 255, 128},
      {Blend::kAlpha, 128, true, 255, 255, 255}, {Blend::kAlpha, 77, false, 255, 255, 255},
      {Blend::kAlpha, 254, true, 128, 255, 3},   {Blend::kAlpha, 1, false, 200, 200, 200},
      {Blend::kAlpha, 255, false, 255, 255, 255}, {Blend::kAdd, 255, true, 255, 255, 255},
      {Blend::kAdd, 90, false, 255, 255, 255},   {Blend::kAdd, 200, true, 60, 255, 255},
  };
  std::vector<uint32_t> results[2];
  for (int inMemory = 0; inMemory < 2; ++inMemory) {
    SdlPlatform p(root_.path());
    ASSERT_TRUE(StartRasterising(p, inMemory == 1));
    int images[3] = {p.LoadImage("resource\\ramp.png"), p.LoadImage("resource\\half_red.png"), p.MakeScreenImage()};
    const int pictures[3] = {p.LoadImage("resource\\levels.png"), p.LoadImage("resource\\solid.png"), images[2]};
    ASSERT_TRUE(p.CreateMaskScreen());
    p.DrawMask(0, 0, p.LoadMask("resource\\mask.png"), 1);
    for (int frame = 0; frame < 3; ++frame) {
      DrawFrame(p, frame, images);
      // Every level on the background: a grey ramp across, colours down.
      for (int x = 0; x < 1280; x += 256) p.DrawImage(x, 64, pictures[1], false);
      p.SetBlend(Blend::kNone, 0);
      for (int y = 0; y < 64; ++y) p.DrawBox(0, 100 + y * 4, 1280, 104 + y * 4, 0x010101u * uint32_t(y * 4) ^ 0x00FF00u * (y & 1), true);
      // Every draw with every picture kind; every other one in strips three pixels wide, which
      // go through the one-pixel-at-a-time code.
      for (int n = 0; n < int(std::size(draws)) * 3; ++n) {
        const Draw& d = draws[n / 3];
        p.SetBlend(d.blend, d.param);
        p.SetBrightness(d.r, d.g, d.b);
        p.SetMaskEnabled(n % 5 == 3);
        const int x = (n % 4) * 320 + frame, y = 40 + (n / 4) * 75;
        const int strip = n % 2 ? 3 : 256;
        for (int sx = 0; sx < 256; sx += strip) p.DrawImagePart(x + sx, y, sx, 0, strip, 64, pictures[n % 3], d.transparent);
        p.DrawBox(x + 260, y, x + 261 + n % 40, y + 60, 0x80C040u + uint32_t(n) * 0x0F0F0Fu, n % 7 != 3);
      }
      // Stretched, larger and smaller, some across the screen's edge.
      for (int n = 0; n < int(std::size(draws)) * 3; ++n) {
        const Draw& d = draws[n / 3];
        p.SetBlend(d.blend, d.param);
        p.SetBrightness(d.r, d.g, d.b);
        p.SetMaskEnabled(n % 5 == 1);
        static constexpr int kSizes[4][2] = {{512, 128}, {100, 30}, {333, 77}, {37, 201}};
        const int x = (n % 4) * 300 + 7 - frame, y = 30 + (n / 4) * 70;
        p.DrawImageStretched(x, y, x + kSizes[n % 4][0], y + kSizes[n % 4][1], pictures[n % 3], d.transparent);
      }
      // Stretched across each edge of the screen, every draw with every picture kind.
      for (int n = 0; n < int(std::size(draws)) * 3; ++n) {
        const Draw& d = draws[n / 3];
        p.SetBlend(d.blend, d.param);
        p.SetBrightness(d.r, d.g, d.b);
        p.SetMaskEnabled(n % 5 == 2);
        static constexpr int kAcross[4][4] = {
            {-150, 200, 362, 328}, {900, -40, 1233, 37}, {1200, 500, 1337, 577}, {300, 650, 337, 851}};
        const int* r = kAcross[n % 4];
        const int shift = (n / 4) * 13 - frame;
        p.DrawImageStretched(r[0] + shift, r[1] + shift / 4, r[2] + shift, r[3] + shift / 4, pictures[n % 3],
                             d.transparent);
      }
      p.SetMaskEnabled(false);
      p.SetBrightness(255, 255, 255);
      // Fades: one picture and one box blended over themselves again and again.
      for (int k = 0; k < 40; ++k) {
        p.SetBlend(Blend::kAlpha, 16 + k * 5);
        p.DrawImage(20, 400, pictures[0], true);
        p.DrawImage(300, 400, pictures[2 * (k % 2)], false);
        p.SetBlend(k % 2 ? Blend::kAdd : Blend::kAlpha, 40 + k);
        p.DrawBox(600, 400, 900, 500, 0x102030u * uint32_t(k % 7), true);
      }
      if (frame < 2) p.Flip();
    }
    ASSERT_TRUE(p.ReadBackBuffer(&results[inMemory]));
    if (inMemory == 1) {
      EXPECT_EQ(p.Readbacks(), 0u) << "masked drawing in memory reads nothing back";
    }
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  int differing = 0;
  for (size_t i = 0; i < results[0].size(); ++i) {
    if (results[1][i] == results[0][i]) continue;
    if (++differing <= 5)
      ADD_FAILURE() << "pixel (" << i % 1280 << ", " << i / 1280 << "): " << std::hex << results[1][i]
                    << " != " << results[0][i];
  }
  EXPECT_EQ(differing, 0);
}

// Frames kept for the next one hold their pictures, textures of the fallback renderer among them
// (a turned picture is drawn by it); shutting down must let them go before that renderer, or SDL
// is handed textures it has already freed.
TEST_F(HeadlessDrawing, ShuttingDownAfterKeptFramesHandsSdlNoFreedTexture) {
  SdlPlatform p(root_.path());
  ASSERT_TRUE(StartRasterising(p, true));
  const int ramp = p.LoadImage("resource\\ramp.png");
  ASSERT_GT(ramp, 0);
  for (int frame = 0; frame < 3; ++frame) {
    p.ClearScreen();
    p.SetBlend(Blend::kNone, 0);
    p.DrawImageRotated(300, 200, 20.0, 0.5, ramp, false, false);
    p.Flip();
  }
  p.ReleaseImage(ramp);
  SdlPlatform::ForgetSdlComplaint();
  p.Shutdown();
  EXPECT_EQ(SdlPlatform::SdlComplaint(), "");
}

// A window passes over OpenGL drivers that draw on the processor, and only those: a graphics
// card's driver built with LLVM is still a card.
TEST(RendererChoice, OnlyRasterisersOnTheProcessorArePassedOver) {
  struct Case {
    const char* glRenderer;
    bool onProcessor;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"LLVMPIPE", true},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.onProcessor) << c.glRenderer;
}

}  // namespace
}  // namespace qel
