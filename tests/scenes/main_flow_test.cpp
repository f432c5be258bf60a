// The main screen's day: who is paid at the start of a day, and what the menus stop.
#include <gtest/gtest.h>

#include <cmath>   // std::trunc
#include <iterator>  // std::size of the workers
#include <memory>    // the saved record on the heap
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

// The save that the turn end offers, loaded, must start the next stage as going on from the prompt
// does: the same staff paid at the day start, the same staff back on the floor with the hit points
// they had, counted and paid once for their stint, nobody sent home, the trip and the back room
// keeping their workers away.
TEST_F(MainScreenGame, LoadingTheTurnEndSaveStartsTheNextStageAsGoingOnFromThePromptDoes) {
  OpenMain();
  Run(1, true);
  OpenDay(1, 0, 60);
  struct Worker {
    int id, department, state;
    int tenths;  // hit points at the save, in tenths of the maximum
    bool onFloor;
  };
  constexpr int kTripper = 60;
  const Worker workers[] = {
      {ids::unit::kNeina, department::kService, 5, 10, true},      // placed: on the floor by the turn end
      {ids::unit::kAyano, department::kSecurity, 5, 6, true},      // placed, and wounded
      {ids::unit::kKururi, department::kCooking, 4, 10, false},    // away in the back room
      {kTripper, department::kPurchasing, 4, 7, false},            // away on a trip, tired
      {ids::unit::kCryingOne, department::kCleaning, 0, 4, false},  // resting at home
  };
  constexpr int kWorkers = int(std::size(workers));
  PlayerRecordImage& p = world->player.image;
  for (GadgetUnitState& unit : p.units) unit.unitState = 0;
  for (const Worker& w : workers) {
    GadgetUnitState& unit = Unit(w.id);
    unit.hired = 1;
    unit.level = 10;
    unit.department = w.department;
    Rules().RecomputeUnit(false, w.id);
    unit.unitState = w.state;
    unit.abilities[ability::kHp].current = unit.abilities[ability::kHp].value;
    unit.workTimer = 100'000;  // the back room's stint and the trip outlast the test
    unit.deployX = 5;
    unit.deployY = 3 + w.department % 8;
    unit.entries = 7;
  }
  // The day runs until the two placed units stand on the floor (each counted once more and paid
  // its wage as it came in), then ends at the save prompt. The wounds come from the day.
  for (int i = 0; i < 600 && !(Unit(ids::unit::kNeina).unitState == 2 && Unit(ids::unit::kAyano).unitState == 2); ++i)
    Run(1, true);
  ASSERT_EQ(Unit(ids::unit::kNeina).unitState, 2);
  ASSERT_EQ(Unit(ids::unit::kAyano).unitState, 2);
  int hp[kWorkers] = {}, maxHp[kWorkers] = {};
  for (int i = 0; i < kWorkers; ++i) {
    const Worker& w = workers[i];
    GadgetUnitState& unit = Unit(w.id);
    maxHp[i] = unit.abilities[ability::kHp].value;
    ASSERT_GT(maxHp[i], 0);
    hp[i] = maxHp[i] * w.tenths / 10;
    unit.abilities[ability::kHp].current = hp[i];
    unit.paidWage = 1'000 + w.id;  // a wage paid before this stage's prices
    if (w.state == 0) unit.unitState = 0;  // sent home to rest its wounds
  }
  for (int32_t index : world->field.activeUnits) {
    auto& object = world->field.units[index];
    if (object.unitId == ids::unit::kAyano) object.hitPoints = hp[1];
  }
  p.dayClock = 0;
  p.turnEndStep = 5;  // the prompt has saved; the next stage comes next
  p.funds = 50'000;
  p.debt = 0;
  const auto saved = std::make_unique<PlayerRecordImage>(p);

  struct Outcome {
    int32_t fundsAtDayStart = -1, fundsLater = -1;
    int staffOnFloor = -1;
    int states[kWorkers] = {}, hp[kWorkers] = {}, entries[kWorkers] = {}, paidWage[kWorkers] = {};
  };
  auto play = [&] {
    Outcome o;
    for (int i = 0; i < 3000 && !(p.stageNumber == 2 && p.turnEndStep == 0); ++i) Run(1, true);
    EXPECT_EQ(p.stageNumber, 2);
    o.fundsAtDayStart = p.funds;
    // Into the preparation phase: the floor fills again before any visitor may come.
    Run(300, true);
    o.fundsLater = p.funds;
    o.staffOnFloor = main->battle().ActiveStaffCount();
    for (int i = 0; i < kWorkers; ++i) {
      const GadgetUnitState& unit = Unit(workers[i].id);
      o.states[i] = unit.unitState;
      o.hp[i] = unit.abilities[ability::kHp].current;
      o.entries[i] = unit.entries;
      o.paidWage[i] = unit.paidWage;
    }
    return o;
  };
  const Outcome going = play();
  // The next stage's day start pays the working w x 1.5 x hit points / maximum, at its wages.
  int32_t wages = 0;
  for (int i = 0; i < kWorkers; ++i)
    if (workers[i].state != 0) wages += Rules().UnitWage(workers[i].id) * 15 * hp[i] / (10 * maxHp[i]);
  ASSERT_GT(wages, 0);

  // Loading: the record replaced, the staff list and the floor marked for a rebuild, the main
  // screen opened over itself.
  p = *saved;
  world->events.SetFlag(ids::flag::kStaffListBuilt, 0);
  world->events.SetFlag(ids::flag::kFieldReady, 0);
  world->blocks[scene::kMain].openRequest = 1;
  const Outcome loaded = play();

  for (const Outcome* o : {&going, &loaded}) {
    const char* label = o == &going ? "going on" : "loaded";
    EXPECT_EQ(o->fundsAtDayStart, 50'000 - wages) << label;
    EXPECT_EQ(o->staffOnFloor, 2) << label;
    for (int i = 0; i < kWorkers; ++i) {
      const Worker& w = workers[i];
      EXPECT_EQ(o->states[i] == 2, w.onFloor) << label << " unit " << w.id;
      // Nobody heals in the preparation phase on the floor or away; nobody came in anew.
      if (w.state != 0) {
        EXPECT_EQ(o->hp[i], hp[i]) << label << " unit " << w.id;
      }
      EXPECT_EQ(o->entries[i], w.onFloor ? 8 : 7) << label << " unit " << w.id;
      EXPECT_EQ(o->paidWage[i], 1'000 + w.id) << label << " unit " << w.id;
    }
    EXPECT_EQ(o->states[2], 4) << label << ": the back room's worker stays away";
    EXPECT_EQ(o->states[3], 4) << label << ": the trip goes on";
  }
  EXPECT_EQ(loaded.fundsLater, going.fundsLater) << "nobody paid twice";
}

}  // namespace
}  // namespace qel::testing
