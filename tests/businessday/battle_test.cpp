// The business day's simulation: quotas, spawning, staff and visitors entering, departures and
// their losses, the final stage's barrage and boss countdown, the frame's counters and the reset.
// Each test builds only the rows it needs on an empty world.
#include <gtest/gtest.h>

#include <algorithm>  // std::count, std::count_if
#include <memory>     // the world on the heap
#include <string>     // texts
#include <vector>     // log lines, event lists

#include "../support/temp_game_root.h"
#include "app/world.h"
#include "businessday/battle.h"
#include "data/game_ids.h"
#include "platform/fake_platform.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

using Unit = GadgetObjectUnitBattleObjectUnit;

constexpr int kCustomer = 200;  // visitor rows of the fixture
constexpr int kThief = 201;
constexpr int kDirt = 181;
constexpr int kFunds = 100000;

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 11);
    world->Initialise();  // no game files: every table starts empty
    world->system.Reset();
    rules = std::make_unique<GadgetShopRules>(*world);
    rules->RefreshDepartments(true);
    battle.Initialise(scene::kMain, *world);
    battle.FieldReset();
    PlayerRecordImage& p = Player();
    p.stageNumber = 1;
    p.daysLeft = 3;
    p.dayClock = 90;
    p.clockPhase = 2;
    p.reputation = 1;
    p.funds = kFunds;
    AddRow(kCustomer, object_kind::kCustomer);
    AddRow(kThief, object_kind::kThief);
    AddRow(kDirt, object_kind::kDirt);
  }

  PlayerRecordImage& Player() { return world->player.image; }
  FieldState& Field() { return world->field; }
  Unit& Object(int32_t index) { return world->field.units[index]; }

  void AddRow(int id, int kind) {
    UnitRow& row = world->tables.units[size_t(id)];
    row.used = true;
    row.id = id;
    row.kind = kind;
    row.wageRate = 1.0;
    CharacterRow& character = world->tables.characters[size_t(id)];
    character.used = true;
    character.id = id;
    character.callNames[0] = platform->Utf8ToSjis("名" + std::to_string(id));
  }

  // A hired staff unit with 100 hit points.
  GadgetUnitState& AddStaff(int id, int level, int department = 3) {
    AddRow(id, object_kind::kStaff);
    GadgetUnitState& unit = Player().units[id];
    unit.id = id;
    unit.level = level;
    unit.department = department;
    unit.hired = 1;
    unit.abilities[0].value = 100;
    unit.abilities[0].current = 100;
    return unit;
  }

  // A visitor already standing on the floor in cell (column, row).
  int32_t PlaceVisitor(int unitId, int level, int column, int row = 5) {
    FieldObjects& objects = battle.objects();
    const int32_t index = objects.TakeUnitObject(unitId, false, level);
    EXPECT_GE(index, 0);
    objects.InitialiseAsVisitor(index, unitId);
    Object(index).hitPoints = Object(index).maxHitPoints;
    objects.PlaceUnit(index, row * 48 + 10, column * 48 + 10);
    objects.Enter(index);
    return index;
  }

  // A staff unit's object already standing on the floor in cell (column, row).
  int32_t PlaceStaff(int unitId, int column, int row = 5) {
    FieldObjects& objects = battle.objects();
    const int32_t index = objects.TakeUnitObject(unitId, true, Player().units[unitId].level);
    EXPECT_GE(index, 0);
    objects.InitialiseAsStaff(index, unitId);
    Object(index).hitPoints = Object(index).maxHitPoints;
    objects.PlaceUnit(index, row * 48 + 10, column * 48 + 10);
    objects.Enter(index);
    Player().units[unitId].unitState = 2;
    return index;
  }

  // The event script: one line for each id, so that starting it works once.
  void LoadEvents(const std::vector<int>& eventIds) {
    std::string script;
    for (int id : eventIds) script += std::to_string(id) + "\t0\tSE\t\t5\t0\t0\t0\t0\t0\t\t0\r\n";
    world->events.LoadEventsFromBytes(script);
  }
  void MarkDone(int eventId) { Player().doneMarks[eventId] = 1; }
  bool Done(int eventId) { return Player().doneMarks[eventId] != 0; }

  // A fresh floor whose spawn timer is due: the stage's visitor rate, customers still to come (no
  // thieves) and a day clock that the budget was last rebuilt at.
  void ReadyToSpawn(int rate, int customers, int clock) {
    battle.FieldReset();
    Field().frameTimers[battle_timer::kSpawn] = 0;
    world->tables.stages[1].visitors = rate;
    Player().customersLeft = customers;
    Player().thievesLeft = 0;
    Player().dayClock = clock;
    Field().lastRebuildClock = clock;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) battle.Tick();
  }

  std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    for (const MessageLogEntry& e : world->messageLog.entries) out.push_back(platform->SjisToUtf8(e.text));
    return out;
  }
  int CountLines(const std::string& line) {
    const std::vector<std::string> lines = LogLines();
    return int(std::count(lines.begin(), lines.end(), line));
  }
  // Active unit objects of `unitId` (queued or on the floor).
  int CountObjects(int unitId) {
    return int(std::count_if(std::begin(Field().units), std::end(Field().units),
                             [unitId](const Unit& u) { return u.active && u.unitId == unitId; }));
  }
  int CountVisitors() {
    return int(std::count_if(std::begin(Field().units), std::end(Field().units),
                             [](const Unit& u) { return u.active && !u.isStaff; }));
  }

  testing::TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<GadgetShopRules> rules;
  InterfaceQelBattle battle;
};

// ---- quotas and spawning -------------------------------------------------------------------------------

TEST_F(BattleTest, DayQuotasHoldThievesToAFifth) {
  struct Case {
    int rate, thiefPercent, customers, thieves;
  };
  for (const Case c : {Case{40, 10, 18, 2}, Case{40, 50, 16, 4}, Case{40, 0, 20, 0}, Case{33, 7, 15, 1},
                       Case{0, 10, 0, 0}}) {
    world->tables.stages[1].visitors = c.rate;
    world->tables.visitorMix[1][3].percent = c.thiefPercent;
    Player().reputation = 0;
    battle.SetDayQuotas();
    EXPECT_EQ(Player().customersLeft, c.customers) << c.rate << " " << c.thiefPercent;
    EXPECT_EQ(Player().thievesLeft, c.thieves) << c.rate << " " << c.thiefPercent;
    EXPECT_EQ(Player().reputation, 1);
  }
}

TEST_F(BattleTest, SpawnCountGrowsWhenTheBudgetOutrunsTheClock) {
  struct Case {
    int rate, customers, clock, spawned;
  };
  // Rate 100 gives x = 1 exactly, so the stochastic rounding draws nothing extra.
  for (const Case c : {Case{100, 10, 90, 1}, Case{100, 30, 15, 3}, Case{100, 31, 15, 3}, Case{200, 5, 90, 2},
                       Case{100, 0, 0, 1}, Case{100, 30, 0, 31}}) {
    ReadyToSpawn(c.rate, c.customers, c.clock);
    Tick();
    EXPECT_EQ(CountVisitors(), c.spawned) << c.rate << " " << c.customers << " " << c.clock;
    EXPECT_EQ(Player().customersLeft, std::max(0, c.customers - c.spawned));
    // The next spawn waits 360 frames.
    EXPECT_EQ(Field().frameTimers[battle_timer::kSpawn], 359);
    Tick();
    EXPECT_EQ(CountVisitors(), c.spawned);
  }
}

TEST_F(BattleTest, TheBusyHoursDrawTheirOwnShareOfVisitors) {
  struct Case {
    int rate, busyPercent, phase, customers, clock, spawned;
  };
  // Whole x only, so the stochastic rounding draws nothing extra: x = rate / 100 x percent / 100
  // in the busy phase (3), then the budget's speed-up x (left / clock) + 1.
  for (const Case c : {Case{100, 0, 3, 10, 55, 1},     // no percent given: the usual chance
                       Case{100, 200, 3, 10, 55, 2},   // twice the chance
                       Case{100, 200, 2, 10, 55, 1},   // the open phase keeps the usual chance
                       Case{50, 200, 3, 10, 55, 1},    // half the rate, twice the chance
                       Case{100, 300, 3, 30, 15, 7},   // 3 x (30 / 15) + 1
                       Case{100, -50, 3, 10, 55, 1}})  // a negative percent reads as the usual
  {
    ReadyToSpawn(c.rate, c.customers, c.clock);
    world->tables.stages[1].busyVisitors = c.busyPercent;
    Player().clockPhase = c.phase;
    Tick();
    EXPECT_EQ(CountVisitors(), c.spawned) << c.rate << " " << c.busyPercent << " phase " << c.phase;
  }
}

TEST_F(BattleTest, NoVisitorComesInThePreparationPhase) {
  world->tables.stages[1].visitors = 100;
  Player().customersLeft = 10;
  Player().clockPhase = 1;
  Tick(400);
  EXPECT_EQ(CountVisitors(), 0);
  Player().clockPhase = 2;
  Tick();
  EXPECT_EQ(CountVisitors(), 1);
}

TEST_F(BattleTest, AnEmptyQuotaHandsTheVisitorToTheOtherKind) {
  world->tables.stages[1].visitors = 100;
  world->tables.visitorMix[1][3].percent = 0;  // every draw is a customer
  Player().customersLeft = 0;
  Player().thievesLeft = 2;
  Tick();
  EXPECT_EQ(CountObjects(kThief), 1);
  EXPECT_EQ(Player().thievesLeft, 1);
}

// ---- staff entering ---------------------------------------------------------------------------------------

TEST_F(BattleTest, StaffBeyondTheLimitWaitWithTheMessageEvery360Frames) {
  struct Case {
    int stage, limit;
  };
  for (const Case c : {Case{1, 10}, Case{10, 20}}) {
    SetUp();
    Player().stageNumber = c.stage;
    MarkDone(ids::event::kFinalBattle);
    for (int id = 1; id <= c.limit + 1; ++id) {
      GadgetUnitState& unit = AddStaff(id, 3);
      unit.unitState = 5;
      unit.deployX = id;
      unit.deployY = 2;
    }
    Tick(c.limit);  // one unit a frame
    for (int id = 1; id <= c.limit; ++id) {
      EXPECT_NE(Player().units[id].unitState, 5) << id;
      EXPECT_EQ(Player().units[id].entries, 1) << id;
    }
    EXPECT_EQ(battle.ActiveStaffCount(), c.limit);
    const std::string wait = "出店しているユニットが多すぎるため、【名" + std::to_string(c.limit + 1) + "】は待機しました！";
    EXPECT_EQ(CountLines(wait), 0);
    Tick();
    EXPECT_EQ(Player().units[c.limit + 1].unitState, 5);
    EXPECT_EQ(CountLines(wait), 1);
    Tick(359);
    EXPECT_EQ(CountLines(wait), 1);
    Tick();
    EXPECT_EQ(CountLines(wait), 2) << "stage " << c.stage;
  }
}

TEST_F(BattleTest, StaffStepOntoTheirDeployCellOrTheFinalStagesRightEdge) {
  for (const int stage : {1, 10}) {
    SetUp();
    Player().stageNumber = stage;
    MarkDone(ids::event::kFinalBattle);
    GadgetUnitState& unit = AddStaff(5, 4);
    unit.unitState = 5;
    unit.deployX = 30;  // beyond the grid: held to the last column
    unit.deployY = 4;
    unit.abilities[0].current = 40;
    Tick();
    EXPECT_EQ(unit.unitState, 2);
    EXPECT_EQ(unit.deployX, 27);
    EXPECT_EQ(unit.paidWage, rules->UnitWage(5));
    ASSERT_EQ(Field().activeUnits.size(), 1u);
    const Unit& object = Object(Field().activeUnits[0]);
    EXPECT_TRUE(object.entered);
    EXPECT_NEAR(object.x, stage == 10 ? 1344 : 27 * 48, 6);
    EXPECT_NEAR(object.y, 4 * 48, 6);
    // A unit enters at its full hit points.
    EXPECT_EQ(object.hitPoints, 100);
    EXPECT_EQ(unit.abilities[0].current, 100);
    EXPECT_EQ(CountLines("名5が出店しました！"), 1);
  }
}

// ---- visitors entering ------------------------------------------------------------------------------------

TEST_F(BattleTest, VisitorsEnterAtTheLeftEdgeAndBossesInTheMiddle) {
  battle.SpawnVisitor(kCustomer, 3, 1.0);
  battle.SpawnBoss(kThief, 5, 1.5);
  ASSERT_EQ(Field().visitorEntryQueue.size(), 2u);
  const int32_t visitor = Field().visitorEntryQueue[0];
  const int32_t boss = Field().visitorEntryQueue[1];
  // A thief of level 5 has 86 hit points; as a boss fifteen times that.
  EXPECT_EQ(Object(boss).maxHitPoints, 86 * 15);
  EXPECT_EQ(Object(boss).hitPoints, 86 * 15);
  EXPECT_TRUE(Object(boss).special);
  EXPECT_DOUBLE_EQ(Object(boss).baseSpeed, 1.5);

  Tick();
  EXPECT_TRUE(Object(visitor).entered);
  EXPECT_FALSE(Object(boss).entered);  // ten frames apart
  EXPECT_LE(Object(visitor).x, 6);
  EXPECT_GE(Object(visitor).y, 50);
  EXPECT_LE(Object(visitor).y, 624);
  Tick(10);
  EXPECT_TRUE(Object(boss).entered);
  EXPECT_DOUBLE_EQ(Object(boss).y, 312);
  EXPECT_LE(Object(boss).x, 672 + 60);
}

TEST_F(BattleTest, FromStageThreeVisitorsMaySlipInFurtherAlongTheFloor) {
  struct Case {
    int stage, spread;  // truncate(min(0.2 x (stage - 2), 0.4) x 1344)
  };
  for (const Case c : {Case{1, 0}, Case{3, 268}, Case{5, 537}}) {
    SetUp();
    Player().stageNumber = c.stage;
    for (int i = 0; i < 30; ++i) battle.SpawnVisitor(kCustomer, 1, 1.0);
    double lowest = 1e9, highest = -1e9;
    std::vector<bool> seen(kUnitObjectCount, false);
    for (int frame = 0; frame < 300; ++frame) {
      Tick();
      for (const Unit& u : Field().units) {
        if (!u.active || !u.entered || seen[size_t(u.poolIndex)]) continue;
        seen[size_t(u.poolIndex)] = true;
        lowest = std::min(lowest, u.x);
        highest = std::max(highest, u.x);
      }
    }
    EXPECT_GE(lowest, 0) << c.stage;
    EXPECT_LE(highest, c.spread + 4) << c.stage;  // one step taken since
    EXPECT_GE(highest, c.spread / 3) << c.stage;
  }
}

TEST_F(BattleTest, TheFirstThiefStartsItsEventAndFlag) {
  LoadEvents({ids::event::kFirstThief, ids::event::kFirstCustomer});
  battle.SpawnVisitor(kThief, 1, 1.0);
  Tick();
  EXPECT_TRUE(Done(ids::event::kFirstThief));
  EXPECT_FALSE(Done(ids::event::kFirstCustomer));
  EXPECT_EQ(world->events.GetFlag(ids::flag::kThiefSeen), 1);
  battle.SpawnVisitor(kCustomer, 1, 1.0);
  Tick(10);
  EXPECT_TRUE(Done(ids::event::kFirstCustomer));
}

// ---- departures -------------------------------------------------------------------------------------------

TEST_F(BattleTest, AVisitorWalkingOutCostsByKindLevelAndStageOnce) {
  struct Case {
    int unitId, level, stage, loss, lines;
  };
  for (const Case c : {Case{kThief, 5, 3, 300, 1}, Case{kThief, 5, 10, 20000, 2}, Case{kCustomer, 4, 10, 6000, 2},
                       Case{kCustomer, 4, 3, 36, 1}, Case{kDirt, 4, 3, 0, 0}, Case{kDirt, 4, 10, 0, 1}}) {
    SetUp();
    Player().stageNumber = c.stage;
    const int32_t index = PlaceVisitor(c.unitId, c.level, 27);
    Tick();
    EXPECT_EQ(Player().funds, kFunds - c.loss) << c.unitId << " stage " << c.stage;
    EXPECT_EQ(int(LogLines().size()), c.lines) << c.unitId << " stage " << c.stage;
    // Gone at once, and charged only once.
    EXPECT_FALSE(Object(index).active);
    Tick(5);
    EXPECT_EQ(Player().funds, kFunds - c.loss);
  }
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"ブラック人形帝国の勢力が増した！"}));
}

TEST_F(BattleTest, DepartureLinesNameTheLoss) {
  Player().stageNumber = 10;
  PlaceVisitor(kCustomer, 4, 27);
  Tick();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"お店の評判が下がり、【6000点】の損害を受けた！",
                                                  "ブラック人形帝国の勢力が増した！"}));
  SetUp();
  Player().stageNumber = 3;
  Player().funds = 100;
  PlaceVisitor(kThief, 5, 27);
  Tick();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"ドロボウに入られて、【300点】の被害を受けた！"}));
  // What the funds cannot cover becomes debt.
  EXPECT_EQ(Player().funds, 0);
  EXPECT_EQ(Player().debt, 200);
}

TEST_F(BattleTest, AVisitorThatGivesUpOrIsDefeatedAtTheExitCostsNothing) {
  const int32_t tired = PlaceVisitor(kCustomer, 4, 10);
  Object(tired).timers[object_timer::kStay] = 1;
  const int32_t beaten = PlaceVisitor(kThief, 4, 27);
  Object(beaten).defeated = true;
  Object(beaten).timers[object_timer::kFade] = 30;
  const int32_t waiting = PlaceVisitor(kCustomer, 4, 5);
  Tick();
  EXPECT_FALSE(Object(tired).active);
  EXPECT_TRUE(Object(beaten).active);  // still fading
  EXPECT_EQ(Player().funds, kFunds);
  EXPECT_TRUE(LogLines().empty());
  // The stay is held to 1,800 frames (900 in the final stage).
  EXPECT_LE(Object(waiting).timers[object_timer::kStay], 1800);
  Player().stageNumber = 10;
  Tick();
  EXPECT_EQ(Object(waiting).timers[object_timer::kStay], 900);
  Tick(30);
  EXPECT_FALSE(Object(beaten).active);
  EXPECT_EQ(Player().funds, kFunds);
}

TEST_F(BattleTest, BossesNeverGiveUpAndTheirExitOnlyStartsTheirEvent) {
  LoadEvents({ids::event::kVanguardBoss});
  AddRow(ids::unit::kVanguard, object_kind::kThief);
  Player().stageNumber = 4;
  const int32_t stubborn = PlaceVisitor(kThief, 4, 10);
  Object(stubborn).special = true;
  Object(stubborn).timers[object_timer::kStay] = 1;
  PlaceVisitor(ids::unit::kVanguard, 9, 27);
  Tick();
  EXPECT_TRUE(Object(stubborn).active);
  EXPECT_FALSE(Object(stubborn).defeated);
  EXPECT_TRUE(Done(ids::event::kVanguardBoss));
  EXPECT_EQ(Player().funds, kFunds);
}

// ---- the final stage ---------------------------------------------------------------------------------------

TEST_F(BattleTest, StaffReachingTheLeftEdgeInTheFinalStagePayIntoTheBarrage) {
  for (const int stage : {9, 10}) {
    SetUp();
    Player().stageNumber = stage;
    AddStaff(5, 12);
    const int32_t index = PlaceStaff(5, 0);
    Tick();
    if (stage == 9) {
      EXPECT_FALSE(Object(index).defeated);
      EXPECT_EQ(Player().barrageCount, 0);
      continue;
    }
    EXPECT_TRUE(Object(index).defeated);
    EXPECT_EQ(Player().funds, kFunds - 6000);
    EXPECT_EQ(Player().barrageCount, 1);
    EXPECT_DOUBLE_EQ(Object(index).hitPoints, 70);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"【名5】は【6000点】でゼニ弾幕に攻撃！"}));
    Tick(29);
    EXPECT_TRUE(Object(index).active);  // fading
    Tick();
    EXPECT_FALSE(Object(index).active);
    EXPECT_EQ(Player().units[5].unitState, 0);
    EXPECT_EQ(Player().units[5].abilities[0].current, 70);
    EXPECT_EQ(Player().barrageCount, 1);
    EXPECT_EQ(Player().funds, kFunds - 6000);
  }
}

TEST_F(BattleTest, BossCountdownAnnouncesTensAndTheLastTenThenFires) {
  LoadEvents({ids::event::kEyeWarning});
  MarkDone(ids::event::kEyeCountdown);
  Player().stageNumber = 10;
  Player().bossCountdown = 13;
  std::vector<std::string> seen;
  for (int step = 0; step < 18; ++step) {
    Field().abilityStepTimer = 1;  // one countdown step on this frame
    world->messageLog.entries.clear();
    Tick();
    const std::vector<std::string> lines = LogLines();
    seen.push_back(std::to_string(Player().bossCountdown) + ":" + (lines.empty() ? "" : lines.back()));
  }
  const std::string count = "クローンねいなの【破幻の瞳】発動まで【";
  const std::vector<std::string> expected = {
      "12:", "11:",  // the warning has not come yet
      "10:" + count + "10】カウント！", "9:" + count + "9】カウント！", "8:" + count + "8】カウント！",
      "7:" + count + "7】カウント！", "6:" + count + "6】カウント！", "5:" + count + "5】カウント！",
      "4:" + count + "4】カウント！", "3:" + count + "3】カウント！", "2:" + count + "2】カウント！",
      "1:" + count + "1】カウント！", "60:クローンねいなは【破幻の瞳】を発動させた！",
      "30:" + count + "30】カウント！", "29:", "28:【破幻の瞳】の効果が消滅した！", "27:", "26:"};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(Done(ids::event::kEyeWarning));
  EXPECT_EQ(Player().abilityTurns, 0);
}

TEST_F(BattleTest, BossCountdownStepsEvery216FramesOrHalfThatWhenFast) {
  for (const int speed : {1, 2}) {
    SetUp();
    world->system.image.gameSpeed = speed;
    Player().bossCountdown = 100;
    Tick(5);
    EXPECT_EQ(Player().bossCountdown, 100);  // waits for the countdown event
    MarkDone(ids::event::kEyeCountdown);
    Tick();
    EXPECT_EQ(Player().bossCountdown, 30);  // at once, then held to 30
    const int period = speed == 2 ? 108 : 216;
    Tick(period - 1);
    EXPECT_EQ(Player().bossCountdown, 30);
    Tick();
    EXPECT_EQ(Player().bossCountdown, 29);
  }
}

TEST_F(BattleTest, TheBossAbilityTurnsEveryVisitorAuraOnInRebuildFrames) {
  Player().abilityTurns = 2;
  Player().dayClock = 80;
  Tick();
  EXPECT_DOUBLE_EQ(Field().cells[3][3].visitorAura, 1.0);
}

// ---- scripted waves ---------------------------------------------------------------------------------------

TEST_F(BattleTest, ScriptedWavesComeInFourStepsAndEndWithTheBoss) {
  struct Case {
    int stage, daysLeft, firstCount, nextCount, lastCount, boss, bossBonus;
  };
  for (const Case c : {Case{5, 1, 2, 3, 4, ids::unit::kGeneral, 10}, Case{4, 5, 1, 2, 2, ids::unit::kVanguard, 10},
                       Case{4, 2, 2, 2, 2, ids::unit::kVanguard, 5}}) {
    SetUp();
    for (int id : {377, 378, 379, 380, ids::unit::kGeneral, ids::unit::kVanguard}) AddRow(id, object_kind::kCustomer);
    LoadEvents({ids::event::kGeneralAttacks, ids::event::kVanguardLastRaid, ids::event::kVanguardWave});
    Player().offers[ids::offer::kFence].offerBought = 1;
    Player().stageNumber = c.stage;
    Player().daysLeft = c.daysLeft;
    Player().reputation = 3;
    Player().dayClock = 51;
    Tick();
    EXPECT_EQ(CountVisitors(), 0);
    for (const int clock : {50, 45, 40, 35}) {
      Player().dayClock = clock;
      Field().frameTimers[battle_timer::kWave] = 0;
      Tick();
    }
    EXPECT_EQ(CountObjects(377), c.firstCount) << c.stage << " " << c.daysLeft;
    EXPECT_EQ(CountObjects(378), c.nextCount);
    EXPECT_EQ(CountObjects(379), c.lastCount);
    EXPECT_EQ(CountObjects(380), c.lastCount);
    ASSERT_EQ(CountObjects(c.boss), 1);
    EXPECT_EQ(Field().waveStep, 4);
    for (const Unit& u : Field().units) {
      if (!u.active) continue;
      EXPECT_EQ(u.level, 3 + (u.unitId == c.boss ? c.bossBonus : 5)) << u.unitId;
      EXPECT_EQ(u.special, u.unitId == c.boss);
    }
    // Nothing more that day.
    Field().frameTimers[battle_timer::kWave] = 0;
    Tick();
    EXPECT_EQ(CountObjects(380), c.lastCount);
  }
}

TEST_F(BattleTest, TheVanguardWaveNeedsTheFence) {
  for (int id : {377, 378, 379, 380, ids::unit::kVanguard}) AddRow(id, object_kind::kCustomer);
  LoadEvents({ids::event::kVanguardWave});
  Player().stageNumber = 4;
  Player().daysLeft = 2;
  Player().dayClock = 40;
  Tick();
  EXPECT_EQ(CountVisitors(), 0);
  Player().offers[ids::offer::kFence].offerBought = 1;
  Field().frameTimers[battle_timer::kWave] = 0;
  Tick();
  // The first wave step at once; steps 2 and 3 follow in the same frame because the clock is past them.
  EXPECT_EQ(CountObjects(377), 2);
  EXPECT_EQ(CountObjects(378), 2);
  EXPECT_EQ(CountObjects(379), 2);
  EXPECT_EQ(CountObjects(380), 0);
}

// ---- the frame --------------------------------------------------------------------------------------------

TEST_F(BattleTest, TheFrameAgesItsCountersAndTimers) {
  Field().frameTimers[10] = 5.5;
  Field().frameTimers[11] = 0;
  Field().dayFrameCounter = 599;
  Field().commandEffects[3] = 7;
  Field().commandEffectsTimer = 5;
  Field().cloneCooldown = 5;
  Field().departmentErrorCooldown = 0;
  Field().lastRebuildClock = 91;  // one step apart: no rebuild
  Field().cells[2][2].staffAura = 0.5;
  Tick();
  EXPECT_DOUBLE_EQ(Field().frameTimers[10], 4.5);
  EXPECT_DOUBLE_EQ(Field().frameTimers[11], 0);
  EXPECT_EQ(Field().dayFrameCounter, 0);
  EXPECT_EQ(Field().commandEffectsTimer, 4);
  EXPECT_EQ(Field().commandEffects[3], 7);
  EXPECT_EQ(Field().cloneCooldown, 4);
  EXPECT_EQ(Field().departmentErrorCooldown, 360);
  EXPECT_DOUBLE_EQ(Field().cells[2][2].staffAura, 0.5);

  // Two clock steps later the auras are rebuilt and the rebuild flag is cleared again.
  Player().dayClock = 89;
  Field().commandEffectsTimer = 0;
  Tick();
  EXPECT_EQ(Field().lastRebuildClock, 89);
  EXPECT_DOUBLE_EQ(Field().cells[2][2].staffAura, 0);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kAuraRebuild), 0);
  // The command effects are cleared and gathered again every 61 frames.
  EXPECT_EQ(Field().commandEffects[3], 0);
  EXPECT_EQ(Field().commandEffectsTimer, 60);
  Tick(60);
  EXPECT_EQ(Field().commandEffectsTimer, 0);
  Tick();
  EXPECT_EQ(Field().commandEffectsTimer, 60);
}

// ---- the order of one frame ---------------------------------------------------------------------------

TEST_F(BattleTest, EachObjectRetargetsThenActsThenMoves) {
  // Retargeting comes before movement: a unit on its first frame already heads for its deploy
  // cell (its heading starts at nothing).
  AddStaff(5, 3).deployX = 2;
  Player().units[5].deployY = 5;
  const int32_t walker = PlaceStaff(5, 10);
  const double startX = Object(walker).x;
  Tick();
  EXPECT_LT(Object(walker).x, startX) << "moved toward its deploy cell on the first frame";

  // Actions come before movement: a unit that strikes this frame does not also step.
  SetUp();
  AddStaff(6, 3);
  const int32_t server = PlaceStaff(6, 10);
  const int32_t customer = PlaceVisitor(kCustomer, 40, 11);
  const double serverX = Object(server).x;
  const double customerHp = Object(customer).hitPoints;
  Tick();
  EXPECT_LT(Object(customer).hitPoints, customerHp) << "struck";
  EXPECT_DOUBLE_EQ(Object(server).x, serverX) << "and stood still";

  // Hit points are written back after the actions: the aura's bite this frame reaches the record.
  SetUp();
  AddStaff(7, 3);
  const int32_t bitten = PlaceStaff(7, 20, 10);
  Player().abilityTurns = 2;  // every visitor-side aura is 1.0 after this frame's rebuild
  Player().dayClock = 80;
  Tick();
  EXPECT_DOUBLE_EQ(Object(bitten).hitPoints, 90);  // a tenth of 100
  EXPECT_EQ(Player().units[7].abilities[0].current, 90);
}

TEST_F(BattleTest, DeparturesAndTheBarrageComeBeforeTheActions) {
  // A customer at the exit leaves before it can strike the unit beside it.
  Player().stageNumber = 3;
  const int32_t leaving = PlaceVisitor(kCustomer, 4, 27);
  AddStaff(5, 3);
  const int32_t guard = PlaceStaff(5, 26);
  Tick();
  EXPECT_TRUE(Object(leaving).defeated);
  EXPECT_EQ(Player().funds, kFunds - 36);  // level 4 x stage 3 x 3
  EXPECT_DOUBLE_EQ(Object(guard).hitPoints, 100) << "the leaving customer struck first";

  // A unit at the left edge of the final stage pays into the barrage before it can strike.
  SetUp();
  Player().stageNumber = 10;
  AddStaff(6, 12);
  const int32_t thrower = PlaceStaff(6, 0);
  const int32_t target = PlaceVisitor(kCustomer, 40, 1);
  const double targetHp = Object(target).hitPoints;
  Tick();
  EXPECT_TRUE(Object(thrower).defeated);
  EXPECT_EQ(Player().barrageCount, 1);
  EXPECT_DOUBLE_EQ(Object(target).hitPoints, targetHp) << "the leaving unit struck first";
}

TEST_F(BattleTest, ItemsAndTheBossCountdownComeAfterTheObjects) {
  // An item whose pickup delay is 1 ripens after the actions: not taken this frame, taken the next,
  // and then gone from the item list in that same frame.
  AddStaff(5, 3);
  const int32_t picker = PlaceStaff(5, 10);
  const int32_t orb = battle.objects().TakeItem();
  battle.objects().PlaceItem(orb, Object(picker).y, Object(picker).x + 40);
  Field().items[orb].level = 3;
  Field().items[orb].pickupDelay = 1;
  const int32_t experience = Player().units[5].experience;
  Tick();
  EXPECT_TRUE(Field().items[orb].active) << "the delay ran out after the actions";
  EXPECT_EQ(Player().units[5].experience, experience);
  Tick();
  EXPECT_GT(Player().units[5].experience, experience);
  EXPECT_TRUE(Field().activeItems.empty()) << "a collected item leaves in the frame it is taken";

  // The countdown's announcement follows the losses of the objects' frame.
  SetUp();
  LoadEvents({ids::event::kEyeWarning});
  MarkDone(ids::event::kEyeCountdown);
  MarkDone(ids::event::kEyeWarning);
  Player().stageNumber = 3;
  Player().bossCountdown = 31;
  Field().abilityStepTimer = 1;
  PlaceVisitor(kCustomer, 4, 27);
  Tick();
  const std::vector<std::string> expected = {"お店の評判が下がり、【36点】の損害を受けた！",
                                             "クローンねいなの【破幻の瞳】発動まで【30】カウント！"};
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(BattleTest, StaffWriteTheirHitPointsBackAndFallAtOne) {
  AddStaff(5, 3);
  AddStaff(6, 3);
  const int32_t healthy = PlaceStaff(5, 4, 2);
  const int32_t worn = PlaceStaff(6, 20, 10);
  Object(healthy).hitPoints = 37.6;
  Object(worn).hitPoints = 1;
  const int32_t visitor = PlaceVisitor(kCustomer, 3, 12, 6);
  Object(visitor).hitPoints = 0.5;
  Tick();
  EXPECT_EQ(Player().units[5].abilities[0].current, 37);
  EXPECT_TRUE(Object(worn).defeated);
  EXPECT_TRUE(Object(visitor).defeated);
  EXPECT_EQ(Player().reputationPoints, 0);  // no rewards for wearing out
  Tick(30);
  EXPECT_FALSE(Object(worn).active);
  EXPECT_FALSE(Object(visitor).active);
  EXPECT_EQ(Player().units[6].unitState, 0);
  EXPECT_EQ(Player().units[6].abilities[0].current, 1);
  EXPECT_EQ(Player().units[5].unitState, 2);
}

TEST_F(BattleTest, TheFinalWipeClearsTheFloorAndStopsEverythingElse) {
  world->tables.stages[1].visitors = 100;
  Player().customersLeft = 10;
  const int32_t a = PlaceVisitor(kCustomer, 3, 5);
  AddStaff(5, 3);
  const int32_t b = PlaceStaff(5, 8);
  world->events.SetFlag(ids::flag::kFinalWipe, 1);
  world->events.SetFlag(ids::flag::kDarkField, 1);
  Tick();
  EXPECT_FALSE(Object(a).defeated);  // the dark floor holds the wipe back
  world->events.SetFlag(ids::flag::kDarkField, 0);
  Field().frameTimers[battle_timer::kSpawn] = 0;
  const int customers = Player().customersLeft;
  Tick();
  EXPECT_TRUE(Object(a).defeated);
  EXPECT_TRUE(Object(b).defeated);
  EXPECT_EQ(Player().customersLeft, customers);  // no spawning in a wipe frame
  Tick(29);
  EXPECT_TRUE(Object(a).active);
  Tick();
  EXPECT_FALSE(Object(a).active);
  EXPECT_FALSE(Object(b).active);
  EXPECT_TRUE(Field().activeUnits.empty());
}

// ---- recall and reset ----------------------------------------------------------------------------------------

TEST_F(BattleTest, RecallTakesTheUnitsObjectOffTheFloorOrOutOfItsQueue) {
  AddStaff(5, 3);
  const int32_t onFloor = PlaceStaff(5, 6, 6);
  GadgetUnitState& queued = AddStaff(6, 3);
  queued.unitState = 5;
  Field().frameTimers[battle_timer::kStaffEntry] = 50;  // keeps the new object in its queue
  Tick();
  ASSERT_EQ(Field().staffEntryQueue.size(), 1u);
  const int32_t waiting = Field().staffEntryQueue[0];
  battle.RemoveStaffUnit(5);
  battle.RemoveStaffUnit(6);
  EXPECT_FALSE(Object(onFloor).active);
  EXPECT_FALSE(Object(waiting).active);
  EXPECT_TRUE(Field().staffEntryQueue.empty());
  EXPECT_TRUE(Field().activeUnits.empty());
  EXPECT_TRUE(Field().cells[6][6].staff.empty());
  EXPECT_EQ(battle.ActiveStaffCount(), 0);
}

TEST_F(BattleTest, FieldResetEmptiesTheFloorAndSendsEveryUnitHome) {
  AddStaff(5, 3).unitState = 2;
  PlaceStaff(5, 6, 6);
  PlaceVisitor(kCustomer, 3, 4);
  battle.SpawnVisitor(kCustomer, 3, 1.0);
  Player().units[129].unitState = 5;
  FieldState& f = Field();
  f.viewCentreX = 5;
  f.cloneCooldown = f.commandEffectsTimer = f.hitSoundCounter = f.limitMessageCooldown = 9;
  f.departmentErrorCooldown = f.lastRebuildClock = f.abilityStepTimer = 9;
  f.waveStep = 3;
  battle.FieldReset();
  EXPECT_TRUE(f.staffEntryQueue.empty());
  EXPECT_TRUE(f.visitorEntryQueue.empty());
  EXPECT_TRUE(f.activeUnits.empty());
  EXPECT_EQ(f.unitPool.freeList.size(), 199u);
  EXPECT_EQ(f.itemPool.freeList.size(), 99u);
  EXPECT_TRUE(f.cells[6][6].staff.empty());
  EXPECT_TRUE(f.cells[5][4].visitors.empty());
  EXPECT_DOUBLE_EQ(f.viewCentreX, 672);
  EXPECT_DOUBLE_EQ(f.viewCentreY, 312);
  EXPECT_EQ(Player().units[5].unitState, 0);
  EXPECT_EQ(Player().units[129].unitState, 0);
  for (int32_t value : {f.cloneCooldown, f.commandEffectsTimer, f.hitSoundCounter, f.limitMessageCooldown,
                        f.departmentErrorCooldown, f.lastRebuildClock, f.abilityStepTimer}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(f.waveStep, 3);  // the wave's progress outlives the reset
  EXPECT_EQ(battle.ActiveStaffCount(), 0);
}

}  // namespace
}  // namespace qel
