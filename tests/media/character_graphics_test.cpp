// Character graphics on the recording fake: dot sprite frames, portrait cells, the mouth and blink
// frame tables, portraits put together from face rows, small faces and releasing.
#include <gtest/gtest.h>

#include <cstdio>   // sscanf
#include <map>      // handle -> cut rectangle
#include <ostream>  // case names in test output
#include <string>   // expected calls
#include <vector>   // call lists

#include "media/character_graphics.h"
#include "media_fixture.h"

namespace qel::testing {
namespace {

// Checks CharacterGraphics against the recording platform fake by reading back the calls it logs.
// Character 7 gets dot cells of 32 by 48 and face cells of 100 by 120, and Cuts and CellHandle
// turn the logged DeriveImage calls back into the rectangle each handle was cut from. Tests that
// inspect face cells call CutPortrait first: it cuts the portrait and clears the log, so the
// drawing calls that follow can be compared as a whole list. The mouth and blink frame functions
// are checked as plain functions of a frame counter.
constexpr int kCharacter = 7;
constexpr int kFaceW = 100;
constexpr int kFaceH = 120;

struct Rect {
  int x, y, w, h;
};

class Characters : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    CharacterRow& row = tables->characters[kCharacter];
    row.used = true;
    row.dotCellWidth = 32;
    row.dotCellHeight = 48;
    row.faceOffsetX = 300;
    row.faceOffsetY = 150;
    row.faceCellWidth = kFaceW;
    row.faceCellHeight = kFaceH;
    row.bodyOffsetX = 20;
    row.bodyOffsetY = 40;
    // SetFace takes id, eye set, extra part, mouth set; face 3 uses eye set 0 and face 5 eye set
    // 4, which the portrait cases below pin down.
    SetFace(2, 1, 5, 3);  // mouth set 3
    SetFace(3, 0, 0, 0);  // closed eyes
    SetFace(4, 2, 2, 1);
    SetFace(5, 4, 2, 1);  // fixed eyes
    graphics.Bind(*draw, *tables);
  }

  void SetFace(int id, int eyes, int extra, int mouth) {
    FaceRow& face = tables->faces[id];
    face.used = true;
    face.id = id;
    face.eyes = eyes;
    face.extraPart = extra;
    face.mouth = mouth;
  }

  // Where each derived image was cut from.
  std::map<int, Rect> Cuts() const {
    std::map<int, Rect> cuts;
    for (const std::string& call : platform.calls) {
      Rect r{};
      int source = 0, handle = 0;
      // Only lines with all six numbers count, so every other call leaves sscanf short of six and
      // is skipped; a later cut reusing a handle overwrites the earlier rectangle.
      if (std::sscanf(call.c_str(), "DeriveImage %d %d %d %d %d -> %d", &r.x, &r.y, &r.w, &r.h, &source, &handle) == 6)
        cuts[handle] = r;
    }
    return cuts;
  }

  // Cuts the portrait, remembers where its images came from and clears the calls.
  void CutPortrait() {
    graphics.Portrait(kCharacter);
    cuts = Cuts();
    // Clearing here lets a test compare the complete call list of one DrawPortrait.
    platform.ClearCalls();
  }

  // The handle cut from face cell (c, r) by CutPortrait.
  int CellHandle(int c, int r) const {
    for (const auto& [handle, rect] : cuts)
      if (rect.x == 840 + c * kFaceW && rect.y == r * kFaceH && rect.w == kFaceW) return handle;
    // -2 matches no handle and differs from the -1 the part lookups return for bad input, so a
    // missing cut can never equal an invalid part.
    return -2;
  }

  CharacterGraphics graphics;
  std::map<int, Rect> cuts;
};

TEST_F(Characters, DotFramesWalkLeftMiddleRightMiddle) {
  const int direction = 2;
  const std::map<int, Rect> before = Cuts();
  int frames[4];
  // The first DotFrame loads the sheet and cuts all 12 cells; the later calls only pick handles,
  // as the single load below shows.
  for (int f = 0; f < 4; ++f) frames[f] = graphics.DotFrame(kCharacter, direction, f);
  const std::map<int, Rect> cuts = Cuts();
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\charadot\\dot007.png"), 1);
  EXPECT_EQ(cuts.size(), 12u) << "4 directions x 3 cells";
  // Frames 0 to 3 step left, middle, right, middle, so x is 0, 32, 64, then 32 again, and y is
  // direction times 48, here 96.
  const int expectedX[] = {0, 32, 64, 32};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(cuts.count(frames[f]));
    EXPECT_EQ(cuts.at(frames[f]).x, expectedX[f]);
    EXPECT_EQ(cuts.at(frames[f]).y, direction * 48);
    EXPECT_EQ(cuts.at(frames[f]).w, 32);
    EXPECT_EQ(cuts.at(frames[f]).h, 48);
  }
  // Direction 4 and frame 4 are each one past the valid 0 to 3.
  EXPECT_EQ(graphics.DotFrame(kCharacter, 4, 0), -1);
  EXPECT_EQ(graphics.DotFrame(kCharacter, 0, 4), -1);
  EXPECT_EQ(graphics.DotFrame(0, 0, 0), -1);    // no character
  EXPECT_EQ(graphics.DotFrame(400, 0, 0), -1);  // beyond the character table
}

TEST_F(Characters, PortraitIsCutIntoBodyAndFaceCells) {
  const CharacterGraphicsEntry* entry = graphics.Portrait(kCharacter);
  ASSERT_NE(entry, nullptr);
  // A second Portrait must reuse the cut images, which the single LoadImage count proves.
  graphics.Portrait(kCharacter);
  cuts = Cuts();
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\chara_t\\t007.png"), 1);
  EXPECT_EQ(platform.CountCalls("DeriveImage 0 0 840 900 "), 1);
  EXPECT_EQ(platform.CountCalls("DeriveImage"), 1 + kFaceGridColumns * kFaceGridRows);
  // The one release is the loaded sheet; the 31 cut images stay alive, as the release tests count
  // them later.
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 1);
  EXPECT_EQ(entry->faceOffsetX, 300);
  EXPECT_EQ(entry->bodyOffsetY, 40);
  // Eye set 2: open, half and the shared closed cell; mouth set 4 frame 1; extra part 8.
  EXPECT_EQ(CharacterGraphics::EyePart(*entry, 2, 0), CellHandle(1, 0));
  EXPECT_EQ(CharacterGraphics::EyePart(*entry, 2, 1), CellHandle(1, 1));
  EXPECT_EQ(CharacterGraphics::EyePart(*entry, 2, 2), CellHandle(3, 1));
  // Eye set 4 closes on its own cell (3, 0), not on the shared closed cell (3, 1).
  EXPECT_EQ(CharacterGraphics::EyePart(*entry, 4, 2), CellHandle(3, 0));
  EXPECT_EQ(CharacterGraphics::EyePart(*entry, 7, 0), -1);
  EXPECT_EQ(CharacterGraphics::MouthPart(*entry, 4, 1), CellHandle(4, 3));
  EXPECT_EQ(CharacterGraphics::MouthPart(*entry, 0, 0), CellHandle(1, 2));
  EXPECT_EQ(CharacterGraphics::ExtraPart(*entry, 8), CellHandle(0, 4));
  // Extra part 0 resolves to the same cell (3, 1) as the shared closed eyes.
  EXPECT_EQ(CharacterGraphics::ExtraPart(*entry, 0), CellHandle(3, 1));
  EXPECT_EQ(graphics.Portrait(0), nullptr);
}

TEST(MouthFrame, FollowsTheThirtySixFrameCycleWhileTalking) {
  // In each 36-frame cycle, counters 0-2 give frame 1, 3-8 frame 2, 9-10 frame 1, 11-14 frame 0,
  // 15-18 frame 1, 19-26 frame 2, 27-30 frame 1 and 31-35 frame 0; 39 wraps to 3 and gives frame
  // 2.
  const int frames[][2] = {{0, 1},  {2, 1},  {3, 2},  {8, 2},  {9, 1},  {10, 1}, {11, 0}, {14, 0}, {15, 1},
                           {18, 1}, {19, 2}, {26, 2}, {27, 1}, {30, 1}, {31, 0}, {35, 0}, {36, 1}, {39, 2}};
  for (const auto& [counter, frame] : frames) EXPECT_EQ(MouthFrame(counter, true), frame) << counter;
  // Counter 5 lies in a frame-2 span, yet not talking gives frame 0.
  EXPECT_EQ(MouthFrame(5, false), 0);
}

TEST(BlinkFrame, ClosesBrieflyEveryThreeHundredTwentyFrames) {
  // Frame 1 for counters 0-5, closed frame 2 for 6-20, frame 1 again for 21-25, then open frame 0
  // until 319; 320 starts the next cycle.
  const int frames[][2] = {{0, 1}, {5, 1}, {6, 2}, {20, 2}, {21, 1}, {25, 1}, {26, 0}, {319, 0}, {320, 1}};
  for (const auto& [counter, frame] : frames) EXPECT_EQ(BlinkFrame(counter, true, 0), frame) << counter;
  EXPECT_EQ(BlinkFrame(160, true, 1), 1) << "phase 1 blinks half a cycle later";
  // Counter 6 would be closed with blinking on.
  EXPECT_EQ(BlinkFrame(6, false, 0), 0);
}

TEST_F(Characters, MouthSetThreeAtRestShowsItsThirdFrame) {
  CutPortrait();
  // Asking for the portrait after the log is cleared must add no calls, or the exact list below
  // would fail.
  const int body = graphics.Portrait(kCharacter)->body;
  // Face 2 at counter 0 with no blink and no talking; the draws come in the order body, stretched
  // mouth, eyes, extra part.
  graphics.DrawPortrait(kCharacter, 500, 700, 2, 0, false, false, 0);
  // Body at (500 + 20, 700 - (40 + 75)); the face origin 300 right and 150 down from it.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{
                                "DrawImage 520 585 " + std::to_string(body) + " 1",
                                "DrawImageStretched 820 735 990 905 " + std::to_string(CellHandle(5, 4)) + " 1",
                                "DrawImage 820 735 " + std::to_string(CellHandle(0, 0)) + " 1",
                                "DrawImage 820 735 " + std::to_string(CellHandle(0, 3)) + " 1",
                            }));
}

struct PortraitCase {
  const char* name;
  int face;
  int counter;
  bool blink;
  bool talking;
  // Each pair is the column and row passed to CellHandle.
  int mouth[2];  // cell
  int eyes[2];   // cell
  int extra[2];  // cell
  int extraDrop;  // pixels the extra part is lowered
};

// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const PortraitCase& c, std::ostream* os) { *os << c.name; }

class PortraitFaces : public Characters, public ::testing::WithParamInterface<PortraitCase> {};

TEST_P(PortraitFaces, PutTheFaceRowsPartsTogether) {
  const PortraitCase& c = GetParam();
  CutPortrait();
  graphics.DrawPortrait(kCharacter, 500, 700, c.face, c.counter, c.blink, c.talking, 0);
  // One body draw plus three face parts; the body call at index 0 is checked elsewhere.
  ASSERT_EQ(platform.calls.size(), 4u);
  EXPECT_EQ(platform.calls[1], "DrawImageStretched 820 735 990 905 " +
                                   std::to_string(CellHandle(c.mouth[0], c.mouth[1])) + " 1");
  EXPECT_EQ(platform.calls[2], "DrawImage 820 735 " + std::to_string(CellHandle(c.eyes[0], c.eyes[1])) + " 1");
  // Only the extra part's y moves, by extraDrop below the face origin 735.
  EXPECT_EQ(platform.calls[3], "DrawImage 820 " + std::to_string(735 + c.extraDrop) + " " +
                                   std::to_string(CellHandle(c.extra[0], c.extra[1])) + " 1");
}

// Counter 10 lies in the closed span 6-20, so eye set 2 shows closed cell (3, 1) and the extra
// part drops 6; at counter 21 it is half closed and drops 3, while eye set 4 keeps (3, 0) and no
// drop even when blinking.
INSTANTIATE_TEST_SUITE_P(
    Faces, PortraitFaces,
    ::testing::Values(
        // Frame 21: mouth frame 2 of set 1 while talking; eye set 2 half closed (blink frame 1).
        PortraitCase{"talking_half_blink", 4, 21, true, true, {2, 3}, {1, 1}, {1, 2}, 3},
        PortraitCase{"closed_blink_drops_extra", 4, 10, true, false, {0, 3}, {3, 1}, {1, 2}, 6},
        // Closed-eye faces run the mouth backwards: at rest the third frame of set 0.
        PortraitCase{"closed_eyes_mouth_reversed", 3, 0, true, false, {3, 2}, {3, 1}, {3, 1}, 0},
        PortraitCase{"fixed_eyes_extra_stays", 5, 10, true, true, {1, 3}, {3, 0}, {1, 2}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Characters, NothingIsDrawnForAFaceOutsideTheTableOrWithoutABody) {
  // Face 0 has no face row and face 20 none either, so neither draws.
  graphics.DrawPortrait(kCharacter, 0, 0, 0, 0, false, false, 0);
  graphics.DrawPortrait(kCharacter, 0, 0, 20, 0, false, false, 0);
  EXPECT_EQ(platform.CountCalls("Draw"), 0);
  platform.failImageLoads = true;
  // Character 8 has no row and image loads fail, so there is no body to draw the face on.
  graphics.DrawPortrait(8, 0, 0, 2, 0, false, false, 0);
  EXPECT_EQ(platform.CountCalls("Draw"), 0);
}

TEST_F(Characters, SmallFacesLoadOnceAndOnlyForFacesOneToFour) {
  EXPECT_EQ(graphics.SmallFace(kCharacter, 5), -1);
  EXPECT_EQ(graphics.SmallFace(kCharacter, 0), -1);
  // Faces outside 1 to 4 return -1 before touching the platform.
  EXPECT_TRUE(platform.calls.empty());
  const int face = graphics.SmallFace(kCharacter, 1);
  EXPECT_GT(face, 0);
  // The loaded handle is kept and returned again without a second load.
  EXPECT_EQ(graphics.SmallFace(kCharacter, 1), face);
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\chara_s\\i007_01.png"), 1);
}

TEST_F(Characters, ReleasingAPortraitLetsItBeCutAgain) {
  graphics.Portrait(kCharacter);
  platform.ClearCalls();
  graphics.ReleasePortrait(kCharacter);
  // The body plus every face cell, each released.
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 1 + kFaceGridColumns * kFaceGridRows);
  EXPECT_FALSE(graphics.Entry(kCharacter)->portraitLoaded);
  // portraitLoaded is false now, so this second release does nothing.
  graphics.ReleasePortrait(kCharacter);
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 1 + kFaceGridColumns * kFaceGridRows) << "released once";
  graphics.Portrait(kCharacter);
  // The log was cleared before releasing, so this count of 1 is a fresh load.
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\chara_t\\t007.png"), 1);
}

TEST_F(Characters, ResetReleasesEverythingLoaded) {
  graphics.Portrait(kCharacter);
  graphics.DotFrame(kCharacter, 0, 0);
  graphics.SmallFace(kCharacter, 2);
  platform.ClearCalls();
  graphics.Reset();
  // The portrait's 31 images, the 12 dot cells and the small face.
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 31 + 12 + 1);
  EXPECT_FALSE(graphics.Entry(kCharacter)->dotLoaded);
  // smallFaces is indexed by face minus one, so face 2 sits at index 1; 0 marks it unloaded.
  EXPECT_EQ(graphics.Entry(kCharacter)->smallFaces[1], 0);
}

}  // namespace
}  // namespace qel::testing
