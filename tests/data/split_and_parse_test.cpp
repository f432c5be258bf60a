// The text splitters and the field conversions every table shares.
#include <gtest/gtest.h>

#include <cmath>   // HUGE_VAL
#include <string>  // expected pieces
#include <vector>  // piece lists

#include "data/table_reader.h"

namespace qel {
namespace {

// One case holds the input text, the delimiter, and the pieces it must split into.
struct SplitCase {
  std::string text;
  std::string delimiter;
  std::vector<std::string> pieces;
};

class SplitTextCases : public ::testing::TestWithParam<SplitCase> {};

// Matching is byte by byte, so a trailing 0x5c inside a double-byte character is not taken as a
// delimiter. With an empty delimiter the whole text comes back as one piece.
TEST_P(SplitTextCases, SplitsOnBytes) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitText(c.text, c.delimiter), c.pieces);
}

// A trailing delimiter adds no empty piece, yet an empty text or a lone delimiter still yields one
// empty piece.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitTextCases,
    ::testing::Values(SplitCase{"", "\t", {""}},                        // empty text: one empty piece
                      SplitCase{"a", "<br>", {"a"}},                     // shorter than the delimiter
                      SplitCase{"7\t\t3", "\t", {"7", "", "3"}},         // empty field between tabs
                      SplitCase{"7\t3\t", "\t", {"7", "3"}},             // trailing tab adds nothing
                      SplitCase{"\tx", "\t", {"", "x"}},                 // leading tab: empty first piece
                      SplitCase{"\t", "\t", {""}},                       // only a delimiter
                      SplitCase{"a<br>b<br>", "<br>", {"a", "b"}},
                      SplitCase{"a<br><br>b", "<br>", {"a", "", "b"}},
                      SplitCase{"a<br>b<b", "<br>", {"a", "b<b"}},       // partial delimiter stays
                      SplitCase{"\x95\x5c\t\x82\xa0", "\t", {"\x95\x5c", "\x82\xa0"}},  // 表 ends in '\'
                      SplitCase{"abc", "", {"abc"}}));

struct BrCase {
  std::string text;
  std::vector<std::string> slots;
};

class SplitBrLinesCases : public ::testing::TestWithParam<BrCase> {};

// Slots start as "stale", so every one must be overwritten. Slots with no piece become "-", and
// pieces beyond the slot count are dropped.
TEST_P(SplitBrLinesCases, FillsEverySlot) {
  const BrCase& c = GetParam();
  std::vector<std::string> slots(c.slots.size(), "stale");
  SplitBrLines(c.text, slots);
  EXPECT_EQ(slots, c.slots);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitBrLinesCases,
                         ::testing::Values(BrCase{"one", {"one", "-"}},            // too few pieces
                                           BrCase{"a<br>b<br>c", {"a", "b"}},     // too many: dropped
                                           BrCase{"a<br>b", {"a", "b", "-"}},
                                           BrCase{"", {"", "-"}},
                                           BrCase{"<br>b", {"", "b"}},
                                           BrCase{"a<br>b", {"a"}}));

// A zero-size slot list stays empty and nothing is written past it.
TEST(SplitBrLines, NoSlotsIsHarmless) {
  std::vector<std::string> none;
  SplitBrLines("a<br>b", none);
  EXPECT_TRUE(none.empty());
}

// One case holds the field, the value ParseInt must give, and whether FieldHasNumber must find a
// number in it.
struct IntCase {
  std::string field;
  int32_t value;
  bool hasNumber;
};

class ParseIntCases : public ::testing::TestWithParam<IntCase> {};

// Leading spaces are skipped, a sign must be followed directly by a digit, and reading stops at
// the first non-digit. Values past the int32 range saturate, e.g. "99999999999" gives 2147483647.
TEST_P(ParseIntCases, FollowsAtoi) {
  const IntCase& c = GetParam();
  EXPECT_EQ(ParseInt(c.field), c.value) << '"' << c.field << '"';
  EXPECT_EQ(FieldHasNumber(c.field), c.hasNumber) << '"' << c.field << '"';
}

// "12.9" reads only up to the dot, giving 12; a double-byte field holds no digit, so it is 0 with
// no number.
INSTANTIATE_TEST_SUITE_P(Table, ParseIntCases,
                         ::testing::Values(IntCase{"42", 42, true}, IntCase{"  -7x", -7, true},
                                           IntCase{"+3", 3, true}, IntCase{"", 0, false},
                                           IntCase{"abc", 0, false}, IntCase{"- 5", 0, false},
                                           IntCase{"12.9", 12, true}, IntCase{"\x82\xa0", 0, false},
                                           IntCase{"99999999999", 2147483647, true},
                                           IntCase{"-99999999999", -2147483647 - 1, true},
                                           IntCase{"-2147483648", -2147483647 - 1, true}));

struct RealCase {
  std::string field;
  double value;
};

class ParseRealCases : public ::testing::TestWithParam<RealCase> {};

// An exponent with no digits is ignored, so "2e" and "2e+x" both read 2. "inf" reads 0, overflow
// gives HUGE_VAL, and underflow gives 0.
TEST_P(ParseRealCases, FollowsAtofForDecimals) {
  const RealCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ParseReal(c.field), c.value) << '"' << c.field << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, ParseRealCases,
                         ::testing::Values(RealCase{"1.5", 1.5}, RealCase{" -0.25", -0.25}, RealCase{".5", 0.5},
                                           RealCase{"5.", 5.0}, RealCase{"2e3", 2000.0}, RealCase{"2e", 2.0},
                                           RealCase{"2e+x", 2.0}, RealCase{"1.5E-1x", 0.15},
                                           RealCase{"", 0.0}, RealCase{".", 0.0}, RealCase{"abc", 0.0},
                                           RealCase{"inf", 0.0}, RealCase{"1e999", HUGE_VAL},
                                           RealCase{"1e-999", 0.0}));

// "11" is false, so the whole leading number must equal 1; leading spaces and trailing letters are
// allowed, as " 1abc" shows.
TEST(ParseFlag, OnlyOneIsTrue) {
  EXPECT_TRUE(ParseFlag("1"));
  EXPECT_TRUE(ParseFlag(" 1abc"));
  for (const char* field : {"0", "2", "-1", "", "x", "11"}) EXPECT_FALSE(ParseFlag(field)) << field;
}

}  // namespace
}  // namespace qel
