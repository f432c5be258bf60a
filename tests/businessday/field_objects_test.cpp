// The floor's objects: pools, cells, visitor statistics, spawning and floating numbers.
#include <gtest/gtest.h>

#include <algorithm>  // std::count
#include <array>      // drawn digits
#include <cstdio>     // reading the recorded calls
#include <cmath>      // std::trunc

#include "data/game_ids.h"
#include "field_fixture.h"

namespace qel::testing {
namespace {

using FieldObjectsTest = FieldFixture;

// The unit and item pools each hand out indices in ascending order from 0 and stop one short of
// their record count, so the last record is never handed out; the take after that returns -1.
TEST_F(FieldObjectsTest, PoolsHandOutOneLessThanTheirRecords) {
  AddRow(200, 1);
  for (int i = 0; i < kUnitObjectCount - 1; ++i) ASSERT_EQ(objects->TakeUnitObject(200, false, 1), i);
  EXPECT_EQ(objects->TakeUnitObject(200, false, 1), -1);
  EXPECT_EQ(world->field.activeUnits.size(), size_t(kUnitObjectCount - 1));
  for (int i = 0; i < kItemObjectCount - 1; ++i) ASSERT_EQ(objects->TakeItem(), i);
  EXPECT_EQ(objects->TakeItem(), -1);

  // Giving one back frees exactly one.
  objects->RemoveUnit(17);
  objects->RemoveItem(3);
  // Index 17 is the only free unit record after the removal, so the next take must return it; item
  // 3 likewise.
  EXPECT_EQ(objects->TakeUnitObject(200, false, 1), 17);
  EXPECT_EQ(objects->TakeItem(), 3);
}

TEST_F(FieldObjectsTest, TakeRefusesBadIdsAndUnusedRows) {
  AddRow(200, 1);
  // Ids 500 and -1 are expected to be refused, and so is id 201, whose row was never marked used
  // by AddRow.
  EXPECT_EQ(objects->TakeUnitObject(500, false, 1), -1);
  EXPECT_EQ(objects->TakeUnitObject(-1, false, 1), -1);
  EXPECT_EQ(objects->TakeUnitObject(201, false, 1), -1);  // row not in use
  // The level is passed straight through to the object, so 7 here shows up as unit.level.
  const int32_t index = objects->TakeUnitObject(200, false, 7);
  ASSERT_GE(index, 0);
  const Unit& unit = U(index);
  EXPECT_TRUE(unit.active);
  EXPECT_FALSE(unit.entered);
  EXPECT_EQ(unit.kind, 1);
  EXPECT_EQ(unit.level, 7);
  // A freshly taken object starts its appear-flash timer at 60 frames.
  EXPECT_EQ(unit.timers[object_timer::kAppearFlash], 60);
  EXPECT_EQ(unit.widthExtent, 48);  // 2 x (48 + 0 - 24)
  EXPECT_EQ(unit.heightExtent, 48);
}

// Extreme sizes in the character table are held within a million pixels either way.
TEST_F(FieldObjectsTest, BodyExtentsOfExtremeCharacterRowsAreHeld) {
  // Each case sets width and height to the same numbers, so both extents share one expected value.
  struct Case {
    int32_t dotWidth, hitExtentX, hitInsetX;
    int32_t expected;
  } cases[] = {
      {48, 10, 24, 68},                                 // 2 x (48 + 10 - 24)
      {INT32_MAX, INT32_MAX, 0, 1'000'000},
      {INT32_MIN, 0, INT32_MAX, -1'000'000},
      {400'000, 100'001, 0, 1'000'000},
  };
  AddRow(200, 1);
  CharacterRow& character = world->tables.characters[200];
  // The same character row is rewritten for every case, and each object is returned at the end of
  // the pass, so the pool never runs dry. Without the hold, 2 x (INT32_MAX + INT32_MAX) would
  // overflow 32 bits. The last case gives 2 x (400000 + 100001) = 1000002, which is held to
  // 1000000.
  for (const Case& c : cases) {
    character.dotWidth = character.dotHeight = c.dotWidth;
    character.hitExtentX = character.hitExtentY = c.hitExtentX;
    character.hitInsetX = character.hitInsetY = c.hitInsetX;
    const int32_t index = objects->TakeUnitObject(200, false, 1);
    ASSERT_GE(index, 0);
    EXPECT_EQ(U(index).widthExtent, c.expected) << c.dotWidth << " " << c.hitExtentX << " " << c.hitInsetX;
    EXPECT_EQ(U(index).heightExtent, c.expected) << c.dotWidth << " " << c.hitExtentX << " " << c.hitInsetX;
    objects->RemoveUnit(index);
  }
}

// Cells are 48 pixels square, so 47.9 falls in cell 0 and 48 in cell 1. 623 / 48 is about 12.98,
// giving row 12, and 1343 / 48 is about 27.98, giving column 27. Anything below zero clamps to 0,
// and anything past the last cell clamps to 12 and 27.
TEST_F(FieldObjectsTest, PositionsOutsideTheFieldClampIntoTheGrid) {
  struct Case {
    double y, x;
    int row, column;
  } cases[] = {
      {-5, -300, 0, 0}, {47.9, 48, 0, 1}, {48, 47.9, 1, 0}, {623, 1343, 12, 27}, {18431, 18431, 12, 27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldObjects::CellRow(c.y), c.row) << c.y;
    EXPECT_EQ(FieldObjects::CellColumn(c.x), c.column) << c.x;
  }
}

// The cases expect a strength of 0 to leave hit points unscaled, while 200 doubles them and 50
// halves them. Only kind 2 changes the speed factor.
TEST_F(FieldObjectsTest, VisitorStatisticsFollowKindLevelAndStrength) {
  struct Case {
    int kind, level, strength;
    int hitPoints;
    double speedFactor;
  } cases[] = {
      {1, 5, 0, 115, 1.0},    // truncate(10 x 11.5)
      {2, 5, 0, 86, 1.2},     // thieves: x 0.75
      {3, 5, 0, 172, 1.0},    // dirt: x 1.5
      {1, 5, 200, 230, 1.0},  // strength percent scales it
      {2, 1, 50, 25, 1.2},    // truncate(truncate(69 x 0.5) x 0.75)
  };
  // Each case gets its own row from id 300 on, so the row's strength percent belongs to that case
  // alone.
  int id = 300;
  for (const Case& c : cases) {
    AddRow(id, c.kind, c.strength);
    const int32_t index = objects->TakeUnitObject(id, false, c.level);
    ASSERT_GE(index, 0);
    // The kind is set on the object before InitialiseAsVisitor, in the same order as the fixture's
    // Visitor helper.
    U(index).kind = c.kind;
    objects->InitialiseAsVisitor(index, id);
    EXPECT_EQ(U(index).maxHitPoints, c.hitPoints) << "kind " << c.kind << " level " << c.level;
    EXPECT_DOUBLE_EQ(U(index).kindSpeedFactor, c.speedFactor);
    EXPECT_EQ(U(index).timers[object_timer::kStay], 6000);
    EXPECT_EQ(U(index).defence[1], 0);
    // For level 5 this is trunc(10 x 3.75 + 50) = 87, and 87 / 7.6 / 5 is about 2.289.
    EXPECT_NEAR(U(index).power[2], std::trunc((c.level + 5) * 1.5 * 2.5 + 50) / 7.6 / 5, 1e-9);
    ++id;
  }
}

TEST_F(FieldObjectsTest, PlacingMovesTheObjectBetweenCellLists) {
  // Visitor takes (x, y) but PlaceUnit takes (y, x); here both are 10, which is cell [0][0].
  const int32_t v = Visitor(200, 1, 10, 10);
  const FieldState& f = world->field;
  EXPECT_EQ(f.cells[0][0].visitors, std::vector<int32_t>{v});
  // y 20 and x 30 stay in cell [0][0], and moving within a cell must not list the object twice.
  objects->PlaceUnit(v, 20, 30);  // same cell: listed once
  EXPECT_EQ(f.cells[0][0].visitors.size(), 1u);
  // y 100 and x 200 give row 2 (100 / 48) and column 4 (200 / 48).
  objects->PlaceUnit(v, 100, 200);
  EXPECT_TRUE(f.cells[0][0].visitors.empty());
  EXPECT_EQ(f.cells[2][4].visitors, std::vector<int32_t>{v});

  // The staff unit stands in the same cell as the visitor but goes in the cell's separate staff
  // list.
  const int32_t s = Staff(1, department::kService, 200, 100);
  EXPECT_EQ(f.cells[2][4].staff, std::vector<int32_t>{s});

  // Removal clears the object from its cell and from the active list, and pushes its index onto
  // the free list exactly once.
  objects->RemoveUnit(v);
  EXPECT_FALSE(U(v).active);
  EXPECT_TRUE(f.cells[2][4].visitors.empty());
  EXPECT_EQ(f.activeUnits, std::vector<int32_t>{s});
  EXPECT_EQ(std::count(f.unitPool.freeList.begin(), f.unitPool.freeList.end(), v), 1);
}

// A spawned visitor is queued for entry rather than placed in a cell. Kind 2 at level 5 gets 86
// hit points, matching the statistics case above.
TEST_F(FieldObjectsTest, SpawnedVisitorsWaitInTheEntryQueueAtFullHealth) {
  AddRow(250, 2);
  const int32_t index = objects->SpawnVisitor(250, 5, 1.25);
  ASSERT_GE(index, 0);
  EXPECT_EQ(world->field.visitorEntryQueue, std::vector<int32_t>{index});
  EXPECT_EQ(U(index).hitPoints, 86);
  EXPECT_DOUBLE_EQ(U(index).baseSpeed, 1.25);
  EXPECT_FALSE(U(index).isStaff);
  // A spawn that fails leaves the entry queue as it was.
  EXPECT_EQ(objects->SpawnVisitor(251, 5, 1.0), -1);  // row not in use
  EXPECT_EQ(world->field.visitorEntryQueue.size(), 1u);
}

// Enter on an object that never went through InitialiseAsVisitor or InitialiseAsStaff clears
// defeated and sets its maximum to one hit point.
TEST_F(FieldObjectsTest, EnteringGivesAnEmptyObjectOneHitPoint) {
  AddRow(200, 1);
  const int32_t index = objects->TakeUnitObject(200, false, 1);
  U(index).defeated = true;
  objects->Enter(index);
  EXPECT_TRUE(U(index).entered);
  EXPECT_FALSE(U(index).defeated);
  EXPECT_EQ(U(index).maxHitPoints, 1);
}

// The life starts at 60. After 59 agings it is 1, and the 60th removes the number.
TEST_F(FieldObjectsTest, FloatingNumbersLiveSixtyFrames) {
  objects->AddFloatingNumber(10, 20, 1234, number_kind::kSpecial, 1.5);
  for (int frame = 0; frame < 59; ++frame) objects->AgeFloatingNumbers();
  ASSERT_EQ(world->field.floatingNumbers.size(), 1u);
  EXPECT_EQ(world->field.floatingNumbers[0].life, 1);
  objects->AgeFloatingNumbers();
  EXPECT_TRUE(world->field.floatingNumbers.empty());
}

TEST_F(FieldObjectsTest, AurasResetOnlyInRebuildFramesAndTheAbilityCoversTheFloor) {
  FieldCell& cell = world->field.cells[3][4];
  cell.staffAura = 0.5;
  // With a false first argument the staff aura is kept; only a true first argument clears it.
  objects->TickGrid(false, true);
  EXPECT_EQ(cell.staffAura, 0.5);
  objects->TickGrid(true, true);
  EXPECT_EQ(cell.staffAura, 0);
  EXPECT_EQ(cell.visitorAura, 1.0);
  // The corner cell [12][27] is checked too, since a true second argument is expected to set every
  // cell's visitor aura to 1.0.
  EXPECT_EQ(world->field.cells[12][27].visitorAura, 1.0);
  objects->TickGrid(true, false);
  EXPECT_EQ(cell.visitorAura, 0);
}

TEST_F(FieldObjectsTest, HitPointBarsAndItemsAreDrawnWhereTheirObjectsStand) {
  auto picture = [&](int id, int width, int height, int handle) {
    ImageRow& row = world->tables.images[size_t(id)];
    row.used = true;
    row.width = width;
    row.height = height;
    row.handle = handle;
  };
  picture(ids::picture::kHpBarFrame, 48, 8, 901);
  picture(ids::picture::kHpFillStaff, 44, 4, 902);
  picture(ids::picture::kCoin, 24, 32, 903);
  // The staff unit stands at x 300, y 300, so the bar frame runs from 300 - 24 + 16 = 292 to 292 +
  // 48 = 340, and from 300 - 64 + 107 = 343 to 343 + 8 = 351.
  const int32_t s = Staff(1, department::kService, 300, 300, 100);
  U(s).hitPoints = 50;
  const int32_t item = objects->TakeItem();
  world->field.items[item].image = ids::picture::kCoin;
  objects->PlaceItem(item, 50, 100);
  // Clearing the recorded calls leaves only this frame's drawing to be searched.
  platform->calls.clear();
  objects->DrawObjects();
  const auto& calls = platform->calls;
  auto drawn = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  EXPECT_TRUE(drawn("DrawImageStretched 292 343 340 351 901 1"));  // (x - 24 + 16, y - 64 + 107)
  // The fill sits 2 pixels inside the frame, and at 50 of 100 hit points it spans 22 of its 44
  // pixels.
  EXPECT_TRUE(drawn("DrawImageStretched 294 345 316 349 902 1"));  // half of the fill
  // PlaceItem takes (y, x), so the item at x 100 is drawn from 52 to 52 + 24 and from y 50 to 50 +
  // 32.
  EXPECT_TRUE(drawn("DrawImageStretched 52 50 76 82 903 1"));      // items sit at (x - 48, y)
}

TEST_F(FieldObjectsTest, DigitsPopUpTwoFramesApartAndSettleInTurn) {
  // Font row 2 is set up for kNormal numbers. Each digit's handle is 1000 plus the digit, so the
  // handle alone tells which digit was drawn.
  NumberFontRow& font = world->tables.numberFonts[2];
  font.used = true;
  font.loaded = true;
  font.size = 10;  // 20-pixel cells
  font.advance = 12;
  for (int d = 0; d < 10; ++d) font.digits[size_t(d)] = 1000 + d;
  objects->AddFloatingNumber(100, 200, 1234, number_kind::kNormal, 1.0);

  // The digits drawn this frame as (handle, x, y), in drawing order.
  auto digits = [&]() {
    platform->calls.clear();
    objects->DrawFloatingNumbers();
    std::vector<std::array<int, 3>> drawn;
    for (const std::string& call : platform->calls) {
      int x1, y1, x2, y2, handle, transparent;
      // Only stretched-image calls carry a digit; every other recorded call is skipped.
      if (std::sscanf(call.c_str(), "DrawImageStretched %d %d %d %d %d %d", &x1, &y1, &x2, &y2, &handle, &transparent) == 6)
        drawn.push_back({handle, x1, y1});
    }
    return drawn;
  };
  ASSERT_EQ(digits().size(), 1u);  // only the first digit has popped up
  // Digit i pops up at frame 2i, so the fourth digit of 1234 appears after 6 agings.
  for (int frame = 0; frame < 6; ++frame) objects->AgeFloatingNumbers();
  auto shown = digits();
  ASSERT_EQ(shown.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[size_t(i)][0], 1001 + i);                      // most significant first
    // Digits are spaced by the 12-pixel advance, not by the 20-pixel cell.
    EXPECT_EQ(shown[size_t(i)][1] - shown[0][1], 12 * i);          // spaced by the advance
  }

  // The first digit rests after 30 frames, the last one 6 frames later.
  for (int frame = 6; frame < 31; ++frame) objects->AgeFloatingNumbers();
  // After 31 agings the first digit has come to rest, but the last one, which started 6 frames
  // later, is still moving.
  shown = digits();
  const int rest = shown[0][2];
  EXPECT_NE(shown[3][2], rest);
  for (int frame = 31; frame < 37; ++frame) objects->AgeFloatingNumbers();
  shown = digits();
  for (const auto& digit : shown) EXPECT_EQ(digit[2], rest);
  // The resting y is the number's 200 plus the field origin, less the 20-pixel cell height.
  EXPECT_EQ(rest, 200 + kFieldOriginY - 20);
}

}  // namespace
}  // namespace qel::testing
