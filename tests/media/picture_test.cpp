// Pictures on the recording fake: picture sheets cut once and released, icons, the shared effect
// images, and the picture drawing operations with their blends and appear offsets.
#include <gtest/gtest.h>

#include <ostream>  // case names in test output
#include <string>   // expected calls
#include <vector>   // expected call lists

#include "media_fixture.h"

namespace qel::testing {
namespace {

// Sets up three pictures over two sheets and one icon in the master tables, then drives
// MediaFixture's DrawContext and compares the calls the recording platform logs. A picture gets a
// handle only once LoadPictureSheet cuts its sheet, so most tests load a sheet first and clear the
// log before the call under test. The origin is reset to 0, 0 so expected rectangles start from
// the pictures' own sizes.
class Pictures : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    AddPicture(7, 5, 10, 20, 64, 32);
    AddPicture(8, 5, 0, 0, 16, 16);
    AddPicture(9, 6, 0, 0, 8, 8);
    AddIcon(3, 2, 48, 0, 24, 24);
    draw->x = draw->y = 0;
  }

  void AddPicture(int id, int sheet, int x, int y, int w, int h) {
    ImageRow& row = tables->images[id];
    // Fields run used, id, x, y, width, height, sheet, then the handle column, kept at 0 as the
    // lint requires.
    row = ImageRow{true, id, x, y, w, h, sheet, 0};
  }
  void AddIcon(int id, int sheet, int x, int y, int w, int h) {
    IconRow& row = tables->icons[id];
    row = IconRow{true, id, x, y, w, h, sheet, 0};
  }

  // An empty log yields an empty string, so comparisons fail plainly instead of calling back() on
  // nothing.
  std::string LastCall() const { return platform.calls.empty() ? "" : platform.calls.back(); }
};

TEST_F(Pictures, SheetIsCutOnceUntilItsPicturesAreReleased) {
  draw->LoadPictureSheet(5);
  draw->LoadPictureSheet(5);
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\cg\\imagearchive_05.png"), 1);
  // Two cuts, for pictures 7 and 8, the two on sheet 5.
  EXPECT_EQ(platform.CountCalls("DeriveImage"), 2);
  EXPECT_EQ(platform.CountCalls("DeriveImage 10 20 64 32 "), 1);
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 1) << "the sheet itself goes after cutting";
  EXPECT_GT(tables->images[7].handle, 0);
  EXPECT_EQ(tables->images[9].handle, 0) << "another sheet's picture";

  const int picture = tables->images[7].handle;
  draw->UnloadPictureSheets(5);
  EXPECT_EQ(platform.CountCalls("ReleaseImage " + std::to_string(picture)), 1);
  EXPECT_EQ(tables->images[7].handle, 0);
  draw->LoadPictureSheet(5);
  // The log was not cleared, so this is the first 2 cuts plus 2 new ones.
  EXPECT_EQ(platform.CountCalls("DeriveImage"), 4);
}

TEST_F(Pictures, UnloadingEverySheetReleasesEveryPicture) {
  draw->LoadPictureSheet(5);
  draw->LoadPictureSheet(6);
  // -1 selects every sheet.
  draw->UnloadPictureSheets(-1);
  for (int id : {7, 8, 9}) EXPECT_EQ(tables->images[id].handle, 0) << id;
}

TEST_F(Pictures, MissingSheetsAndSheetsOutsideOneToNinetyNineCutNothing) {
  draw->LoadPictureSheet(0);
  draw->LoadPictureSheet(100);
  // Neither 0 nor 100 reaches the platform.
  EXPECT_TRUE(platform.calls.empty());
  platform.failImageLoads = true;
  draw->LoadPictureSheet(5);
  EXPECT_EQ(tables->images[7].handle, 0);
  draw->DrawPicture(7);
  EXPECT_EQ(platform.CountCalls("DrawImageStretched"), 0);
}

TEST_F(Pictures, SharedImagesAreTheIconSheetsEffectsAndLights) {
  draw->LoadSharedImages();
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\icon\\iconlist_02.png"), 1);
  // Only icon sheet 2 has icon rows, so it is the one icon sheet opened.
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\icon\\"), 1) << "sheets without icons are not opened";
  EXPECT_EQ(platform.CountCalls("DeriveImage 48 0 24 24 "), 1);
  // Effect images are numbered 1 to 20 and lights 00 to 09, matching the in-range handle lookups
  // below.
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\cg\\effect\\effect"), 20);
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\cg\\effect\\effect20.png"), 1);
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\effect_light\\light_"), 10);
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\effect_light\\light_00.png"), 1);
  EXPECT_GT(draw->EffectImage(1), 0);
  EXPECT_EQ(draw->EffectImage(21), -1);
  EXPECT_GT(draw->LightImage(9), 0);
  EXPECT_GT(draw->IconHandle(3), 0);
  EXPECT_EQ(draw->IconHandle(4), -1) << "an icon without an image";
  EXPECT_EQ(draw->IconHandle(1000), -1);
}

TEST_F(Pictures, DrawPictureAndIconTakeTheirSizeAndTheAppearOffsets) {
  draw->LoadSharedImages();
  draw->LoadPictureSheet(5);
  draw->x = 300;
  draw->y = 400;
  draw->DrawPicture(7);
  EXPECT_EQ(LastCall(), "DrawImageStretched 300 400 364 432 " + std::to_string(tables->images[7].handle) + " 1");
  // DrawPicture leaves x2 at the drawn right edge, 300 + 64.
  EXPECT_EQ(draw->x2, 364);
  draw->t = 2;  // 80 % of each offset left
  draw->dx1 = 10, draw->dy1 = 20, draw->dx2 = -10, draw->dy2 = 100;
  draw->easeDy2 = true;  // 50 % left
  draw->transparent = false;
  // With 80 % left, dx1 10 gives 8 and dy1 20 gives 16, moving the top-left to 308, 416; the
  // 24-pixel icon's corner 324, 424 moves by -8 and, eased to 50 %, by 50, giving 316, 474;
  // transparent off makes the last field 0.
  draw->DrawIcon(3);
  EXPECT_EQ(LastCall(), "DrawImageStretched 308 416 316 474 " + std::to_string(draw->IconHandle(3)) + " 0");
}

TEST_F(Pictures, ClippedImageShowsOnlyItsPartInsideTheClipRectangle) {
  draw->LoadPictureSheet(5);
  draw->image = tables->images[7].handle;  // 64 x 32
  // The fake needs the image size to clip against.
  platform.imageSizes[draw->image] = {64, 32};
  draw->x = 90;
  draw->y = 100;
  draw->clipLeft = 100, draw->clipTop = 110, draw->clipRight = 140, draw->clipBottom = 500;
  draw->DrawImageClipped();
  // The image spans 90-154 by 100-132; inside the clip that leaves x 100-140 and y 110-132, so the
  // source starts 10, 10 in and the part is 40 by 22.
  EXPECT_EQ(LastCall(), "DrawImagePart 100 110 10 10 40 22 " + std::to_string(draw->image) + " 1");
  platform.ClearCalls();
  draw->x = 200;
  draw->DrawImageClipped();
  // At x 200 the image starts past clipRight 140.
  EXPECT_TRUE(platform.calls.empty()) << "wholly outside";
}

TEST_F(Pictures, FilledBoxCoversTheEasedRectangle) {
  draw->x = 10, draw->y = 20, draw->x2 = 30, draw->y2 = 40;
  // The colour is logged in hex and the fill flag as 1.
  draw->DrawFilledBox(0x112233, true);
  EXPECT_EQ(LastCall(), "DrawBox 10 20 30 40 112233 1");
}

struct FlashCase {
  double t;
  int brightness;  // of the additive flash; -1 when there is none
};

void PrintTo(const FlashCase& c, std::ostream* os) { *os << "t " << c.t; }

class FlashIn : public Pictures, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(FlashIn, FadesAWhiteFlashDuringTheFirstThirtyFrames) {
  draw->LoadPictureSheet(5);
  platform.ClearCalls();
  draw->t = GetParam().t;
  draw->DrawImageFlashIn(8);
  const std::string picture = "DrawImageStretched 0 0 16 16 " + std::to_string(tables->images[8].handle) + " 1";
  if (GetParam().brightness < 0) {
    EXPECT_EQ(platform.calls, std::vector<std::string>{picture});
    return;
  }
  const int b = GetParam().brightness;
  const std::string flash = "SetBrightness " + std::to_string(b) + " " + std::to_string(b) + " " + std::to_string(b);
  // Additive pass at full blend with the flash brightness, blending and brightness restored, then
  // the plain picture.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"SetBlend 2 255", flash, picture, "SetBlend 0 0",
                                                      "SetBrightness 255 255 255", picture}));
}

INSTANTIATE_TEST_SUITE_P(Times, FlashIn,
                         ::testing::Values(FlashCase{0, 255}, FlashCase{3, 255}, FlashCase{5, 234},
                                           FlashCase{29, 0}, FlashCase{30, -1}));

TEST_F(Pictures, GlowDrawsFaintlyThenAdditivelyThenRestoresBlending) {
  draw->LoadPictureSheet(5);
  draw->image = tables->images[8].handle;
  draw->x2 = 16, draw->y2 = 16;
  platform.ClearCalls();
  draw->DrawImageGlow(0.5);
  const std::string picture = "DrawImageStretched 0 0 16 16 " + std::to_string(draw->image) + " 1";
  // A mode 1 pass at 100, a mode 2 pass at 50 for the factor 0.5, then blending switched off.
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{"SetBlend 1 100", picture, "SetBlend 2 50", picture, "SetBlend 0 0"}));
}

TEST_F(Pictures, AdditiveBlendPulsesOverOneHundredTwentyFrames) {
  draw->SetAdditiveBlend(false, 1.0, 0);
  draw->SetAdditiveBlend(true, 1.0, 0);
  draw->SetAdditiveBlend(true, 1.0, 60);
  draw->SetAdditiveBlend(true, 0.5, 180);
  // Without pulsing, factor 1.0 gives a steady 100; pulsing gives 0 at frame 0, 200 at frame 60,
  // and 100 at frame 180 with factor 0.5.
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{"SetBlend 2 100", "SetBlend 2 0", "SetBlend 2 200", "SetBlend 2 100"}));
  EXPECT_DOUBLE_EQ(DrawContext::Pulse(30, 60), 1.0);
  // The sine-like value only comes near 0 in floating point, hence EXPECT_NEAR.
  EXPECT_NEAR(DrawContext::Pulse(60, 60), 0.0, 1e-12);
}

}  // namespace
}  // namespace qel::testing
