// The rules that read the tables directly: traits, the visitor draw, the unit list order and
// unlocking advice topics.
#include <gtest/gtest.h>

#include <array>   // unlocked marks
#include <memory>  // heap-held tables
#include <string>  // pushed tips
#include <vector>  // expected orders

#include "data/table_rules.h"
#include "platform/fake_platform.h"

namespace qel {
namespace {

// Rows are set up by hand in an empty MasterTables. Unit marks a row used, sets its id, kind and
// earliest appearance, and returns it so a test can set more fields.
class TableRules : public ::testing::Test {
 protected:
  UnitRow& Unit(int id, int kind, int earliest) {
    UnitRow& row = tables->units[static_cast<size_t>(id)];
    row.used = true;
    row.id = id;
    row.kind = kind;
    row.earliestAppearance = earliest;
    return row;
  }

  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
};

TEST_F(TableRules, UnitHasTraitLooksAtTheFourInnateTraits) {
  Unit(5, 0, 0).innateTraits = {0, 4, 0, 9};
  EXPECT_TRUE(UnitHasTrait(*tables, 5, 4));
  EXPECT_TRUE(UnitHasTrait(*tables, 5, 9));
  EXPECT_FALSE(UnitHasTrait(*tables, 5, 3));
  EXPECT_FALSE(UnitHasTrait(*tables, 6, 4));
  // An unused row like 6 gives false, and so do ids outside the unit table, such as 500 and -1.
  EXPECT_FALSE(UnitHasTrait(*tables, 500, 4));
  EXPECT_FALSE(UnitHasTrait(*tables, -1, 4));
}

struct DrawCase {
  const char* name;
  int reputation;
  int kind;
  int randomResult;  // what the generator returns
  int expected;
};

class VisitorDraw : public TableRules, public ::testing::WithParamInterface<DrawCase> {};

// A qualifying visitor has the asked kind, an id of 130 or more, and an earliest appearance
// (raised to 1) no higher than the reputation. When the generator's result is past the last
// qualifier, the last qualifier is picked.
TEST_P(VisitorDraw, PicksAmongQualifyingVisitors) {
  Unit(130, 1, 0);    // earliest below 1 counts as 1
  Unit(200, 1, 3);
  Unit(201, 2, 1);
  Unit(499, 1, 5);
  Unit(129, 1, 1);    // staff: never a visitor
  const DrawCase& c = GetParam();
  int asked = -1;
  int drawn = DrawVisitor(*tables, c.reputation, c.kind, [&](int n) {
    asked = n;
    return c.randomResult;
  });
  EXPECT_EQ(drawn, c.expected);
  if (c.expected != kFallbackVisitor) {
    EXPECT_GE(asked, 1);  // draws 0..count
  }
}

// Reputation 5 with kind 1 qualifies 130, 200 and 499, so result 2 gives 499. Reputation 3 drops
// 499, so result 1 gives 200. Reputation 0 qualifies nobody, since every earliest appearance is at
// least 1.
INSTANTIATE_TEST_SUITE_P(
    Table, VisitorDraw,
    ::testing::Values(DrawCase{"FirstOfThree", 5, 1, 0, 130}, DrawCase{"ThirdOfThree", 5, 1, 2, 499},
                      DrawCase{"CountClampsToLast", 5, 1, 3, 499}, DrawCase{"ReputationGates", 3, 1, 1, 200},
                      DrawCase{"OnlyTheEarliest", 1, 1, 3, 130}, DrawCase{"Thief", 1, 2, 1, 201},
                      DrawCase{"NoneQualifiesFallsBack", 0, 1, 0, kFallbackVisitor},
                      DrawCase{"NoKindFallsBack", 9, 3, 0, kFallbackVisitor}),
    [](const auto& info) { return std::string(info.param.name); });

// Only used rows below 130 that the predicate calls present are listed, sorted by list group and
// then by id: 7 (group 0), then 3 and 9 (group 1), then 8 (group 19).
TEST_F(TableRules, UnitListOrderGoesByGroupThenId) {
  Unit(9, 0, 0).listGroup = 1;
  Unit(3, 0, 0).listGroup = 1;
  Unit(7, 0, 0).listGroup = 0;
  Unit(8, 0, 0).listGroup = 19;
  Unit(4, 0, 0).listGroup = 0;  // not present
  Unit(130, 0, 0).listGroup = 0;  // a visitor, not staff
  tables->units[2].listGroup = 0;  // unused row
  auto present = [](int unit) { return unit != 4; };
  EXPECT_EQ(UnitListOrder(*tables, present), (std::vector<int>{7, 3, 9, 8}));
}

// The first unlock marks the slot and pushes the title wrapped in brackets. A repeat, an unused
// row and id 1000, which is past the 1,000 marks, push nothing and return false.
TEST_F(TableRules, UnlockAdvicePushesTheTitleOnce) {
  FakePlatform platform;
  AdviceRow& row = tables->advice[12];
  row.used = true;
  row.title = "\x95\x5c";  // 表
  std::array<uint8_t, 1000> unlocked{};
  std::vector<std::string> tips;
  auto push = [&](std::string_view tip) { tips.emplace_back(tip); };

  EXPECT_TRUE(UnlockAdvice(platform, *tables, 12, unlocked, push));
  EXPECT_FALSE(UnlockAdvice(platform, *tables, 12, unlocked, push));  // already unlocked
  EXPECT_FALSE(UnlockAdvice(platform, *tables, 13, unlocked, push));  // unused row
  EXPECT_FALSE(UnlockAdvice(platform, *tables, 1000, unlocked, push));
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0], "\x81\x77\x95\x5c\x81\x78");  // 『表』 in Shift-JIS
  EXPECT_EQ(unlocked[12], 1);
  EXPECT_EQ(unlocked[13], 0);
}

}  // namespace
}  // namespace qel
