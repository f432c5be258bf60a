// Text and number drawing on the recording fake: markup, budget, ruby layout, regions, reverse
// drawing, appear offsets, glyph lookup and fonts cut on first use.
#include <gtest/gtest.h>

#include <ostream>  // case names in test output
#include <string>   // texts and expectations
#include <utility>  // pair
#include <vector>   // traces

#include "media_fixture.h"

namespace qel::testing {
namespace {

// The brightness an unmarked glyph is drawn with, packed as 0xRRGGBB the way Drawn::brightness
// records it.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kHighlight = 0x9BFF90;  // (155, 255, 144)

using TextDrawing = MediaFixture;

// ---- markup and the pen ----------------------------------------------------------------------

TEST_F(TextDrawing, HighlightBracketsSwitchColourWithoutDrawingOrAdvancing) {
  // Six characters give four glyphs: the brackets only switch the colour, so the pen steps 100,
  // 130, 160, 190 over 店 長 の 店.
  draw->DrawText(kFont, Sjis("【店長】の店"));
  const std::vector<Drawn> trace = Trace();
  ASSERT_EQ(trace.size(), 4u);
  const char16_t codes[] = {u'店', u'長', u'の', u'店'};
  const uint32_t colours[] = {kHighlight, kHighlight, kWhite, kWhite};
  // Each glyph's rectangle begins 5 pixels left of and above the pen, hence the - 5 on every x1
  // and y1 in these tests.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trace[i].code, codes[i]);
    EXPECT_EQ(trace[i].brightness, colours[i]);
    EXPECT_EQ(trace[i].x1, 100 + i * kWide - 5);  // the brackets take no room
    EXPECT_EQ(trace[i].y1, 200 - 5);
    EXPECT_EQ(trace[i].x2, 100 + i * kWide + kCell - 5);
  }
  // The line ends with the brightness set back to white, so a later draw does not inherit the
  // highlight.
  EXPECT_EQ(platform.calls.back(), "SetBrightness 255 255 255");
}

// A font size no sheet could hold gives cells of the widest sheet (16384 pixels), either way, so
// that the glyph positions on the sheet are never out of range.
TEST_F(TextDrawing, ExtremeFontSizesGiveCellsOfTheWidestSheet) {
  // The cut of glyph 1 shows the cell width in use: 32 for size 22, and 16384 with the sign of the
  // size for the two extremes.
  const struct {
    int32_t size;
    const char* firstGlyphCut;  // glyph 1 of the sheet, in the second cell of the first row
  } cases[] = {{22, "DeriveImage 32 0 32 32 "},
               {INT32_MAX - 5, "DeriveImage 16384 0 16384 16384 "},
               {INT32_MIN, "DeriveImage -16384 0 -16384 -16384 "}};
  for (const auto& c : cases) {
    ImageFontRow& font = tables->imageFonts[kFont];
    font.size = c.size;
    // Clearing loaded makes the next DrawText cut the font again with the new size.
    font.loaded = false;
    platform.ClearCalls();
    draw->DrawText(kFont, Sjis("店"));
    bool found = false;
    // rfind(prefix, 0) == 0 tests for a prefix; the trailing space in each expected call keeps
    // "32" from matching "320".
    for (const std::string& call : platform.calls) found = found || call.rfind(c.firstGlyphCut, 0) == 0;
    EXPECT_TRUE(found) << c.size;
  }
}

TEST_F(TextDrawing, ContextColourAndScaleShapeTheGlyphs) {
  // Colour and scale are fields of the context, read by the next DrawText rather than passed to
  // it.
  draw->colour = 0x102030;
  draw->scale = 1.5;
  draw->DrawText(kFont, Sjis("あA"));
  const std::vector<Drawn> trace = Trace();
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].brightness, 0x102030u);
  EXPECT_EQ(trace[0].x2 - trace[0].x1, 48);  // 32 x 1.5
  EXPECT_EQ(trace[1].x1, 100 + 45 - 5);      // wide advance 30 x 1.5
}

TEST_F(TextDrawing, NarrowAndWideCharactersAdvanceByTheirOwnWidth) {
  // Each character moves the pen by its own width: A by kNarrow, あ by kWide, so the third glyph
  // starts at 100 + kNarrow + kWide.
  draw->DrawText(kFont, Sjis("AあA"));
  const std::vector<Drawn> trace = Trace();
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[1].x1, 100 + kNarrow - 5);
  EXPECT_EQ(trace[2].x1, 100 + kNarrow + kWide - 5);
}

TEST_F(TextDrawing, ReverseDrawsFromTheLastCharacterWithThePenMovingLeft) {
  // The last character is drawn first, at the pen; each later one starts after the pen moves left
  // by the width of the one before it, so い lands at 100 - kNarrow and あ at 100 - kNarrow - kWide.
  draw->reverse = true;
  draw->DrawText(kFont, Sjis("あいA"));
  const std::vector<Drawn> trace = Trace();
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(DrawnText(), u"Aいあ");
  EXPECT_EQ(trace[1].x1, 100 - kNarrow - 5);
  EXPECT_EQ(trace[2].x1, 100 - kNarrow - kWide - 5);
}

// ---- the budget --------------------------------------------------------------------------------

struct BudgetCase {
  int budget;  // -1: no budget
  // How many of あいうえお reach the trace.
  int drawn;
  // The budget written back after the call; unchecked when no budget is passed.
  int left;
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << "budget " << c.budget; }

// Each BudgetCase runs on its own freshly set-up MediaFixture.
class TextBudget : public MediaFixture, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(TextBudget, DrawsAtMostTheBudgetAndWritesBackTheRest) {
  const BudgetCase c = GetParam();
  int budget = c.budget;
  // The region around the line shows where the pen ended.
  draw->DrawText(kFont, Sjis("[あいうえお]"), c.budget < 0 ? nullptr : &budget);
  EXPECT_EQ(DrawnText(), std::u16string(u"あいうえお").substr(0, c.drawn));
  if (c.budget >= 0) {
    EXPECT_EQ(budget, c.left);
  }
  EXPECT_EQ(draw->regions[0].width, 5 * kWide + 5) << "the pen moves past undrawn characters";
}

// {3, 3, 0} spends all three; {10, 5, 5} writes back 10 - 5 = 5; {0, 0, 0} draws nothing; {-1, 5,
// 0} passes no budget, so all five draw.
INSTANTIATE_TEST_SUITE_P(Budgets, TextBudget,
                         ::testing::Values(BudgetCase{3, 3, 0}, BudgetCase{10, 5, 5},
                                           BudgetCase{0, 0, 0}, BudgetCase{-1, 5, 0}));

// ---- ruby ----------------------------------------------------------------------------------------

// Ruby glyphs sit over the base line: y = trunc(200 - 0.55 x 32) + 11 = 193.
constexpr int kRubyTop = 193 - 5;
constexpr int kRubyBottom = 202;  // trunc(193 + 17.6 - 8)

TEST_F(TextDrawing, NarrowerRubyIsSpreadOverTheBase) {
  // Base 店長 is 60 wide; ruby みせち measures 16 + 16 + 16 = 48 (trunc of 16.5 steps), so each
  // of the three ruby glyphs gets (60 - 48) / 4 = 3 pixels of room.
  draw->DrawText(kFont, Sjis("｜店長《みせち》A"));
  const std::vector<Drawn> trace = Trace();
  // Both base glyphs come before the ruby glyphs in the trace, and A comes last.
  ASSERT_EQ(DrawnText(), u"店長みせちA");
  EXPECT_EQ(trace[0].x1, 100 - 5);
  EXPECT_EQ(trace[1].x1, 130 - 5);
  // The first ruby glyph starts 3 in from the base at 103; each step adds its 16 measure plus 3 of
  // room: 103 + 19 = 122, 122 + 19 = 141.
  const int rubyX[] = {103, 122, 141};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Drawn& ruby = trace[2 + i];
    EXPECT_EQ(ruby.x1, rubyX[i] - 5);
    // Ruby glyphs are 0.55 of a cell wide, truncated: int(103 + 17.6 - 5) = 115.
    EXPECT_EQ(ruby.x2, int(rubyX[i] + 0.55 * kCell - 5));
    EXPECT_EQ(ruby.y1, kRubyTop);
    EXPECT_EQ(ruby.y2, kRubyBottom);
  }
  EXPECT_EQ(trace[5].x1, 160 - 5) << "the pen goes on after the base";
  EXPECT_EQ(trace[5].y1, 200 - 5);
}

TEST_F(TextDrawing, WiderRubySpreadsTheBaseUnderIt) {
  // Base 店 is 30 wide, ruby 48: the base moves (48 - 30) / 2 = 9 to the right and is followed by
  // 9 more; the ruby starts at the group's left edge.
  draw->DrawText(kFont, Sjis("｜店《みせち》A"));
  const std::vector<Drawn> trace = Trace();
  ASSERT_EQ(DrawnText(), u"店みせちA");
  // The base is shifted right by (48 - 30) / 2 = 9 to 109.
  EXPECT_EQ(trace[0].x1, 109 - 5);
  // Here the ruby gets no extra room: 100, 116, 132 are 16 apart.
  const int rubyX[] = {100, 116, 132};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(trace[1 + i].x1, rubyX[i] - 5) << i;
  // A follows at 100 + 9 + 30 + 9 = 148.
  EXPECT_EQ(trace[4].x1, 148 - 5);
}

TEST_F(TextDrawing, RubyIsRevealedWithTheBudgetAsItStoodAtTheBar) {
  int budget = 1;
  // Budget 1 is spent on 店, yet み still shows: the ruby reveals as many characters as the budget
  // held when the bar was reached, and 長 is held back.
  draw->DrawText(kFont, Sjis("｜店長《みせち》A"), &budget);
  EXPECT_EQ(DrawnText(), u"店み");
  EXPECT_EQ(budget, 0);
  platform.ClearCalls();
  budget = 2;
  // あ spends one of two, so one is left at the bar: 店 and one ruby character draw.
  draw->DrawText(kFont, Sjis("あ｜店長《みせち》"), &budget);
  EXPECT_EQ(DrawnText(), u"あ店み") << "one character left at the bar reveals one ruby character";
}

// ---- glyph lookup and missing characters --------------------------------------------------------

TEST_F(TextDrawing, GlyphLookupMapsEveryListedCodeToItsCell) {
  // The lookup is indexed by UTF-16 code and holds the cell number of the glyph row that lists it.
  EXPECT_EQ(draw->glyphLookup[u'店'], 1);
  EXPECT_EQ(draw->glyphLookup[u'と'], 15);
  EXPECT_EQ(draw->glyphLookup[kSecondRowCode], kSecondRowGlyph);
  // Codes no row lists map to cell 0.
  EXPECT_EQ(draw->glyphLookup[u'猫'], 0);
  EXPECT_EQ(draw->glyphLookup[0], kGlyphCapacity - 1) << "empty rows write code 0, the last one wins";
}

struct MissingCase {
  // Whether glyph row 0 holds a character.
  bool rowZeroUsed;
  std::u16string drawn;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << (c.rowZeroUsed ? "row 0 used" : "row 0 empty"); }

class MissingGlyph : public MediaFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingGlyph, DrawsCellZeroAndAdvancesNormally) {
  // The lookup is a table filled from the glyph rows, so an edited row shows only after it is
  // built again.
  if (!GetParam().rowZeroUsed) {
    tables->glyphs[0] = GlyphRow{};
    draw->BuildGlyphLookup();
  }
  draw->DrawText(kFont, Sjis("猫あ"));
  EXPECT_EQ(DrawnText(), GetParam().drawn);
  // Whatever cell 0 holds, 猫 still advances a wide step, so あ starts at 100 + kWide.
  EXPECT_EQ(Trace().back().x1, 100 + kWide - 5);
}

// With row 0 in use the unlisted 猫 draws cell 0 as ?; with row 0 empty it draws nothing.
INSTANTIATE_TEST_SUITE_P(RowZero, MissingGlyph,
                         ::testing::Values(MissingCase{true, u"?あ"}, MissingCase{false, u"あ"}));

TEST_F(TextDrawing, BytesThatAreNoShiftJisDrawAsQuestionMarks) {
  // \xFF is no lead byte and the final \x82 has no trail byte; each becomes one ?.
  draw->DrawText(kFont, Sjis("あ") + "\xFF" + Sjis("い") + "\x82");
  EXPECT_EQ(DrawnText(), u"あ?い?");
}

// ---- fonts -----------------------------------------------------------------------------------------

TEST_F(TextDrawing, FontIsCutOnceFromItsSheetAndTheSheetReleased) {
  // The first DrawText loads and cuts the sheet; the second reuses the cut cells, so every count
  // below stays at one load.
  draw->DrawText(kFont, Sjis("あ"));
  draw->DrawText(kFont, Sjis("い"));
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\font\\image_font01_0.png"), 1);
  EXPECT_EQ(platform.CountCalls("LoadImage"), 1);
  EXPECT_EQ(platform.CountCalls("DeriveImage"), int(std::size(kGlyphs)) + 1) << "only listed cells are cut";
  EXPECT_EQ(platform.CountCalls("DeriveImage 32 0 32 32 "), 1) << "glyph 1 is the second cell";
  EXPECT_EQ(platform.CountCalls("DeriveImage 32 32 32 32 "), 1) << "glyph 101 starts the second sheet row";
  // The sheet is released once its cells are cut; the cells go on drawing without it.
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 1);
}

TEST_F(TextDrawing, MissingSheetOrUnknownFontDrawsNothingButStillAdvances) {
  // With every image load failing, the font has no cells, but layout and regions still run.
  platform.failImageLoads = true;
  draw->DrawText(kFont, Sjis("[あい]"));
  EXPECT_TRUE(Trace().empty());
  // The region still spans two wide characters, as the pen advances over undrawn glyphs.
  EXPECT_EQ(draw->regions[0].width, 2 * kWide + 5);
  draw->DrawText(kFont, Sjis("う"));
  EXPECT_EQ(platform.CountCalls("LoadImage"), 1) << "a missing sheet is looked for once";
  // None of these font numbers reaches LoadImage, so the count stays at the one failed load.
  draw->DrawText(29, Sjis("あ"));
  draw->DrawText(-1, Sjis("あ"));
  draw->DrawText(1000, Sjis("あ"));
  EXPECT_EQ(platform.CountCalls("LoadImage"), 1);
}

// ---- regions ----------------------------------------------------------------------------------------

TEST_F(TextDrawing, SquareBracketsRecordRegionsWithTheirText) {
  // Each [ ] pair records the pen position at its start and the Shift JIS bytes between the
  // brackets.
  draw->DrawText(kFont, Sjis("[剣]と[盾A]"));
  EXPECT_EQ(DrawnText(), u"剣と盾A");
  ASSERT_EQ(draw->regionCount, 2);
  const TextRegion& sword = draw->regions[0];
  EXPECT_TRUE(sword.flag);
  EXPECT_EQ(sword.x, 100);
  EXPECT_EQ(sword.y, 200);
  EXPECT_EQ(sword.width, kWide + 5);
  EXPECT_EQ(sword.height, kCell - 5);
  EXPECT_EQ(sword.text, Sjis("剣"));
  // The second region starts after 剣 and と: 100 + 2 × 30.
  EXPECT_EQ(draw->regions[1].x, 100 + 2 * kWide);
  EXPECT_EQ(draw->regions[1].width, kWide + kNarrow + 5);
  EXPECT_EQ(draw->regions[1].text, Sjis("盾A"));
}

TEST_F(TextDrawing, AFifthRegionIsDroppedWithoutTouchingTheFour) {
  // Five pairs but four region slots: the fifth text still draws, but no region is recorded for
  // it.
  draw->DrawText(kFont, Sjis("[あ][い][う][え][お]"));
  EXPECT_EQ(DrawnText(), u"あいうえお");
  EXPECT_EQ(draw->regionCount, 4);
  const char* texts[] = {"あ", "い", "う", "え"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(draw->regions[i].text, Sjis(texts[i])) << i;
    EXPECT_EQ(draw->regions[i].x, 100 + i * kWide) << i;
  }
  // ClearRegions empties the slots as well as the count, so stale text cannot leak into the next
  // frame's regions.
  draw->ClearRegions();
  EXPECT_EQ(draw->regionCount, 0);
  EXPECT_FALSE(draw->regions[3].flag);
  EXPECT_TRUE(draw->regions[3].text.empty());
}

// ---- appear offsets ---------------------------------------------------------------------------------

struct AppearCase {
  double t;
  bool fast;
  int offset;  // of an edge offset of 100
};

void PrintTo(const AppearCase& c, std::ostream* os) { *os << "t " << c.t << (c.fast ? " fast" : " slow"); }

class AppearOffsets : public MediaFixture, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(AppearOffsets, FollowTheirCurve) {
  // t is set directly; AppearOffset scales the given edge offset by the curve at that time.
  draw->t = GetParam().t;
  EXPECT_EQ(draw->AppearOffset(100, GetParam().fast), GetParam().offset);
}

// The slow curve holds 100 through t = 1, falls to 80 at 2 and 13 at 10, and is 0 by 100; the fast
// one is 25 at 3 and 0 by 10.
INSTANTIATE_TEST_SUITE_P(Curves, AppearOffsets,
                         ::testing::Values(AppearCase{0, false, 100}, AppearCase{1, false, 100},
                                           AppearCase{2, false, 80}, AppearCase{10, false, 13},
                                           AppearCase{10, true, 0}, AppearCase{3, true, 25},
                                           AppearCase{100, false, 0}, AppearCase{5000, false, 0}));

// At t = 2 the slow curve keeps 80 of 100: dx1 -100 becomes -80 and dy1 50 becomes 40, added to
// the pen start (100, 200).
TEST_F(TextDrawing, AppearOffsetsMoveThePenStart) {
  draw->t = 2;
  draw->dx1 = -100;
  draw->dy1 = 50;
  draw->DrawText(kFont, Sjis("あ"));
  ASSERT_EQ(Trace().size(), 1u);
  EXPECT_EQ(Trace()[0].x1, 100 - 80 - 5);
  EXPECT_EQ(Trace()[0].y1, 200 + 40 - 5);
}

// ---- numbers ------------------------------------------------------------------------------------------

struct NumberCase {
  int value, width;
  bool padding;
  // Digits are drawn from the right: the last digit first, at the highest position.
  std::vector<std::pair<int, int>> digits;  // (position, digit) in drawing order
  int dimZeros;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.value << " width " << c.width << (c.padding ? " padded" : "");
}

class NumberDrawing : public MediaFixture, public ::testing::WithParamInterface<NumberCase> {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    NumberFontRow& row = tables->numberFonts[3];
    row.used = true;
    row.id = 3;
    row.size = 10;  // cells of 20
    // Each digit position lies 12 pixels right of the one before.
    row.advance = 12;
  }
};

TEST_P(NumberDrawing, PlacesDigitsRightAlignedWithDimPadding) {
  const NumberCase& c = GetParam();
  draw->DrawNumber(3, c.value, c.width, c.padding);
  const NumberFontRow& row = tables->numberFonts[3];
  std::vector<Drawn> trace = Trace();
  ASSERT_EQ(trace.size(), c.digits.size());
  int dim = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    SCOPED_TRACE(i);
    const auto [position, digit] = c.digits[i];
    EXPECT_EQ(trace[i].x1, 100 + position * 12 - 5);
    EXPECT_EQ(trace[i].y1, 200 - 5);
    EXPECT_EQ(trace[i].x2, trace[i].x1 + 20);
    EXPECT_EQ(trace[i].handle, row.digits[digit]);
    EXPECT_TRUE(trace[i].transparent);
    // Padding zeros are drawn dim; every other digit is white.
    if (trace[i].brightness == 0x646478) {  // (100, 100, 120)
      ++dim;
    } else {
      EXPECT_EQ(trace[i].brightness, kWhite);
    }
  }
  EXPECT_EQ(dim, c.dimZeros);
  EXPECT_EQ(platform.calls.back(), "SetBrightness 255 255 255");
}

// 7 in width 3 padded: 7 at 2 and dim zeros at 1 and 0; unpadded only the 7, still at 2; width -1
// uses as many positions as digits; 1234 overflows width 2 and keeps all four.
INSTANTIATE_TEST_SUITE_P(
    Widths, NumberDrawing,
    ::testing::Values(NumberCase{7, 3, true, {{2, 7}, {1, 0}, {0, 0}}, 2}, NumberCase{7, 3, false, {{2, 7}}, 0},
                      NumberCase{7, -1, false, {{0, 7}}, 0}, NumberCase{0, -1, true, {{0, 0}}, 0},
                      NumberCase{120, -1, false, {{2, 0}, {1, 2}, {0, 1}}, 0},
                      NumberCase{1234, 2, true, {{3, 4}, {2, 3}, {1, 2}, {0, 1}}, 0}));

// Size 10 gives ten 20-pixel cells in a row, so digit 9 is cut at 9 × 20 = 180; the second number
// reuses them.
TEST_F(TextDrawing, NumberFontIsCutIntoTenDigitCells) {
  NumberFontRow& row = tables->numberFonts[3];
  row.used = true;
  row.size = 10;
  draw->DrawNumber(3, 95);
  draw->DrawNumber(3, 12);
  EXPECT_EQ(platform.CountCalls("LoadImage resource\\font\\image_number_03.png"), 1);
  EXPECT_EQ(platform.CountCalls("DeriveImage"), 10);
  EXPECT_EQ(platform.CountCalls("DeriveImage 180 0 20 20 "), 1) << "digit 9";
  EXPECT_EQ(platform.CountCalls("ReleaseImage"), 1);
}

}  // namespace
}  // namespace qel::testing
