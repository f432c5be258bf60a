// The main screen's day: who is paid at the start of a day, and what the menus stop.
#include <gtest/gtest.h>

#include <cmath>   // std::trunc
#include <string>  // failure labels

#include "main_screen_fixture.h"
#include "shop/shop_tables.h"

namespace qel::testing {
namespace {

constexpr int kWorker = ids::unit::kNeina;

TEST_F(MainScreenGame, PayAtTheDayStartSkipsTheUnmetTheUncontractedTheHomeAndTheHollow) {
  struct Case {
    int department, state, maxHp, hp;
    bool paid;
  };
  const Case cases[] = {
      {department::kService, 4, 100, 100, true},   // 1.5 x the wage
      {department::kService, 5, 100, 50, true},    // 0.75 x the wage
      {department::kCooking, 4, 100, 100, true},   // off the floor too
      {0, 4, 100, 100, false},                     // not met
      {11, 4, 100, 100, false},                    // not contracted
      {department::kService, 0, 100, 100, false},  // at home
      {department::kService, 4, 0, 0, false},      // no hit points to speak of
  };
  for (const Case& c : cases) {
    for (GadgetUnitState& unit : world->player.image.units) unit.unitState = 0;
    GadgetUnitState& unit = Unit(kWorker);
    unit.level = 30;
    unit.department = c.department;
    unit.unitState = c.state;
    unit.abilities[ability::kHp].value = c.maxHp;
    unit.abilities[ability::kHp].current = c.hp;
    const int32_t wage = Rules().UnitWage(kWorker);
    ASSERT_GT(wage, 0) << c.department;
    world->player.image.funds = 1'000'000;
    main->PayAtDayStart();
    const int32_t want = c.paid ? int32_t(std::trunc(wage * 1.5 * c.hp / c.maxHp)) : 0;
    EXPECT_EQ(world->player.image.funds, 1'000'000 - want)
        << "department " << c.department << " state " << c.state << " max " << c.maxHp;
  }
}

TEST_F(MainScreenGame, MenusThatPauseTheDayAlsoStopTheFloor) {
  struct Case {
    int menuLevel, doNotPause;
    bool moves;
  };
  const Case cases[] = {{1, 0, false}, {2, 0, false}, {1, 1, true}, {0, 0, true}};
  for (const Case& c : cases) {
    OpenDay(1, 2, 80);
    world->system.image.gameSpeed = 1;
    world->system.image.menusDoNotPause = c.doNotPause;
    main->state().menuLevel = c.menuLevel;
    FieldObjects& objects = main->battle().objects();
    objects.ResetPools();
    // A customer in the middle of the floor, walking right.
    const int visitorUnit = 162;
    ASSERT_TRUE(world->tables.units[visitorUnit].used);
    const int32_t index = objects.TakeUnitObject(visitorUnit, false, 3);
    ASSERT_GE(index, 0);
    objects.InitialiseAsVisitor(index, visitorUnit);
    GadgetObjectUnitBattleObjectUnit& visitor = world->field.units[index];
    visitor.hitPoints = visitor.maxHitPoints;
    objects.PlaceUnit(index, 300, 500);
    objects.Enter(index);
    for (int i = 0; i < 30; ++i) main->DayTick();
    EXPECT_EQ(visitor.x != 500, c.moves) << "menu level " << c.menuLevel << " do not pause " << c.doNotPause;
  }
}

}  // namespace
}  // namespace qel::testing
