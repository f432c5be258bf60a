// Where the pad pointer lands: the target ahead in the pushed direction, and the nearest target
// when the stick lets go.
#include <gtest/gtest.h>

#include <vector>  // target lists

#include "ui/mouse_target.h"
#include "ui/pointer_targets.h"

namespace qel::testing {
namespace {

// A small screen: three buttons in a row, a wide row under them, a far corner box.
//
//   A (100..199, 100..139)   B (300..399, 100..139)   C (500..599, 100..139)
//   W (100..599, 200..239)
//   F (1000..1099, 600..639)
const std::vector<TargetRect> kScreen = {
    {100, 100, 199, 139}, {300, 100, 399, 139}, {500, 100, 599, 139}, {100, 200, 599, 239}, {1000, 600, 1099, 639}};
constexpr int kA = 0, kB = 1, kC = 2, kW = 3, kF = 4;

struct DirectionCase {
  const char* what;
  int x, y, dx, dy;
  int expected;
};

TEST(PointerTargets, APushLandsOnTheNearestTargetAheadCountingTheSidewaysDistanceTwice) {
  const DirectionCase cases[] = {
      // From A's centre (149, 119): B is 200 ahead level with the point; C 400.
      {"right from A", 149, 119, 1, 0, kB},
      {"left from C", 549, 119, -1, 0, kB},
      {"left from A: nothing ahead", 149, 119, -1, 0, -1},
      // Down from A: W's centre (349, 219) is 100 ahead, the point lies over W's span: score 100.
      {"down from A", 149, 119, 0, 1, kW},
      // Up from W's centre: A, B and C are all 100 ahead; B lies over the point (aside 0).
      {"up from W's middle", 349, 219, 0, -1, kB},
      // Up from W's left end (120, 219): A (aside 0) beats B (aside 180).
      {"up from W's left end", 120, 219, 0, -1, kA},
      // Right from (50, 300), below everything: A's centre is 99 ahead but 161 aside, beyond 45
      // degrees; W (299 ahead, 61 aside: 421) beats B (299, 161: 621).
      {"right from below the left edge", 50, 300, 1, 0, kW},
      // Left from (1200, 300): F is 151 ahead but 300 aside; C (651 + 2 x 161) and W (851 + 2 x 61)
      // tie at 973: the first listed wins.
      {"left from the right, a tie", 1200, 300, -1, 0, kC},
      // Up from (1050, 300): everything ahead is further aside than ahead; W scores best (81 + 2 x 451).
      {"up with nothing within 45 degrees", 1050, 300, 0, -1, kW},
      // Down from C's centre: W (100 ahead, aside 0) beats F (500 ahead, aside 451).
      {"down from C", 549, 119, 0, 1, kW},
      // Right from W's right part (580, 219): the point lies inside W, which never counts; F is
      // ahead (469) but far aside (381): 1231. C's centre is not ahead (549 < 580).
      {"right from inside W", 580, 219, 1, 0, kF},
      // A centre level with the point is not ahead.
      {"up from B's level", 700, 119, 0, -1, -1},
  };
  for (const DirectionCase& c : cases)
    EXPECT_EQ(TargetInDirection(kScreen, c.x, c.y, c.dx, c.dy), c.expected) << c.what;
}

struct NearestCase {
  const char* what;
  int x, y, reach;
  int expected;
};

TEST(PointerTargets, ALetGoStickSettlesOnTheNearestTargetWithinReach) {
  const NearestCase cases[] = {
      {"inside B", 350, 120, 40, kB},
      {"30 right of A's edge", 229, 120, 40, kA},
      {"between A and B, nearer B", 260, 120, 40, kB},
      {"40 above C exactly", 550, 60, 40, kC},
      {"41 above C", 550, 59, 40, -1},
      // (220, 170): A's corner is (21, 31) away, W's top 30 straight down (30 < 37.4).
      {"between A's corner and W", 220, 170, 40, kW},
      {"nowhere near", 800, 400, 40, -1},
  };
  for (const NearestCase& c : cases) EXPECT_EQ(NearestTarget(kScreen, c.x, c.y, c.reach), c.expected) << c.what;
}

TEST(PointerTargets, OnlyTargetsShownPointableAndDrawnAreListed) {
  PartsOfMouseTarget t[5];
  for (PartsOfMouseTarget& target : t) {
    target.Show();
    target.SetRect(10, 20, 30, 40);
  }
  t[1].visible = false;
  t[2].enabled = false;
  t[3].active = false;
  t[4].notDrawn = true;
  t[0].SetRect(1, 2, 3, 4);
  PointerTargets listed;
  listed.AddDrawn(t, 5);
  ASSERT_EQ(listed.rects.size(), 1u);
  EXPECT_EQ(listed.rects[0], (TargetRect{1, 2, 3, 4}));
}

// Only what is on the screen can be pointed at: a panel sliding in is listed by its visible part,
// one still wholly below the screen not at all.
TEST(PointerTargets, TargetsAreListedByTheirPartOnTheScreen) {
  PointerTargets list;
  list.Add({1190, 725, 1269, 804});  // below the screen
  list.Add({-60, 100, -1, 149});     // left of it
  list.Add({1190, 700, 1269, 779});  // its top 20 rows show
  list.Add({-10, -5, 49, 30});       // the top-left corner
  EXPECT_EQ(list.rects, (std::vector<TargetRect>{{1190, 700, 1269, 719}, {0, 0, 49, 30}}));
}

}  // namespace
}  // namespace qel::testing
