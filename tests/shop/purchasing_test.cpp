// Purchasing, dispatch and backroom work: trips and their finds, backroom batches, standby pay,
// resting floor units, destinations, goods prices and the travelling merchant.
#include <gtest/gtest.h>

#include <algorithm>  // std::any_of, std::min
#include <cmath>      // std::sqrt
#include <set>        // batch sizes seen
#include <string>     // names and lines
#include <vector>     // expected lists

#include "data/game_ids.h"
#include "data/master_tables.h"
#include "unit_fixture.h"

namespace qel {
namespace {

constexpr int kWorker = 21;
constexpr int kOther = 22;
constexpr int kDestination = 1;

class PurchasingTest : public testing::UnitRulesFixture {
 protected:
  void SetUp() override {
    UnitRulesFixture::SetUp();
    p().stageNumber = 1;
    p().currentDestination = kDestination;
    Destination(kDestination, 0);
  }

  PlayerRecordImage& p() { return world->player.image; }

  // A contracted worker at level 50 (level-ups are rare, so its abilities stay put) with sturdy
  // abilities, at full hit points.
  GadgetUnitState& Worker(int id, int department, int aptitude = 0) {
    Unit(id) = GadgetUnitState{};
    UnitRow& row = AddUnit(id, 100.0);
    if (department >= 1 && department <= 9) row.departmentAptitudes[size_t(department - 1)] = aptitude;
    GadgetUnitState& unit = Hire(id, 50, department, 100.0);
    unit.abilities[ability::kHp].current = unit.abilities[ability::kHp].value;
    return unit;
  }
  int32_t& Hp(int id) { return Unit(id).abilities[ability::kHp].current; }
  int32_t MaxHp(int id) { return Unit(id).abilities[ability::kHp].value; }

  DestinationRow& Destination(int id, int baseRank, int requiredOffer = 0) {
    DestinationRow& row = world->tables.destinations[size_t(id)];
    row.used = true;
    row.id = id;
    row.baseRank = baseRank;
    row.requiredOffer = requiredOffer;
    row.name = Sjis("行き先" + std::to_string(id));
    return row;
  }
  // A material of `rank` found at the current destination, in a category of its own with
  // `findPercent`.
  MaterialRow& Material(int id, int rank, double findPercent, int category = 0) {
    MaterialRow& row = world->tables.materials[size_t(id)];
    row.used = true;
    row.id = id;
    row.rank = rank;
    row.name = Sjis("素材" + std::to_string(id));
    row.category = category != 0 ? category : id % 20;
    row.destinations = {kDestination, 0, 0, 0, 0, 0, 0, 0};
    MaterialCategoryRow& c = world->tables.materialCategories[size_t(row.category)];
    c.used = true;
    c.id = row.category;
    c.findPercent = findPercent;
    return row;
  }
  GoodsRow& Goods(int id, int category, int requiredRank, int32_t price, int material = 0) {
    GoodsRow& row = world->tables.goods[size_t(id)];
    row.used = true;
    row.id = id;
    row.category = category;
    row.requiredRank = requiredRank;
    row.price = price;
    row.name = Sjis("品" + std::to_string(id));
    row.materials = {material, 0, 0, 0};
    return row;
  }

  // Runs `frames` work steps of a dispatch or backroom unit, skipping the timers; with `keepHp`
  // the unit is made whole before each step, so it comes home only when loaded.
  void Work(int id, int frames, bool keepHp) {
    for (int f = 0; f < frames; ++f) {
      if (keepHp) Hp(id) = MaxHp(id);
      Unit(id).workTimer = 0;
      const int d = Unit(id).department;
      if (d == department::kTransport || d == department::kPurchasing) rules->Dispatch(id);
      else rules->Backroom(id);
    }
  }
  // Steps the unit until it comes home from work it has set out on, keeping it one hit point short
  // of whole so that it stays home to rest; false when it never comes home.
  bool WorkUntilHome(int id, int frames) {
    for (int f = 0; f < frames; ++f) {
      Hp(id) = MaxHp(id) - 1;
      Work(id, 1, false);
      if (Unit(id).unitState == 0) return true;
    }
    return false;
  }

  bool HasLine(const std::string& utf8) {
    const auto lines = LogLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == utf8; });
  }
  bool HasCard(const std::string& utf8) {
    const auto cards = Cards();
    return std::any_of(cards.begin(), cards.end(), [&](const std::string& c) { return c == utf8; });
  }
  // Gives event `id` a line of its own, keeping the events given before.
  void LoadEvent(int id) {
    const std::string line = std::to_string(id) + "\t0\tMSG\t名\t0\t0\t40\t1\t0\t0\tまいど\t0\r\n";
    script += Sjis(line);
    world->events.LoadEventsFromBytes(script);
  }
  // Puts a free skill (grade 0, no cost) into the worker's slot that has `effectId` at `value` at
  // every skill level, so that recomputations keep it.
  void GiveEffect(int slot, int effectId, int value) {
    const int skillId = 600 + effectId;
    AddSkill(skillId, 0, 0, 1, effectId, value, value);
    Unit(kWorker).skillSlots[slot] = UnitSkillSlot{};
    Unit(kWorker).skillSlots[slot].skillId = skillId;
    rules->RecomputeUnit(false, kWorker);
  }
  // Keeps the work's reach where it is: no proficiency training, no department level, reputation 1.
  void Hold(int departmentId) {
    Department(departmentId).skillLimit = 0;
    Department(departmentId).levelLimit = 0;
    p().reputation = 1;
  }
  std::string script;
};

// ---- coming home ---------------------------------------------------------------------------------

TEST_F(PurchasingTest, AWornOutPurchaserComesHomeEmptyHandedWithoutRefund) {
  struct Case {
    int unit;
    bool scolded;
  };
  AddUnit(ids::unit::kNeina);
  for (const Case c : {Case{kWorker, true}, Case{ids::unit::kNeina, false}}) {
    world->messageLog.entries.clear();
    Worker(c.unit, department::kPurchasing);
    Unit(c.unit).unitState = 4;
    Unit(c.unit).paidWage = 1'000;
    Hp(c.unit) = 0;
    p().funds = 0;
    p().debt = 0;
    rules->Dispatch(c.unit);
    const std::string name = "ユニット" + std::to_string(c.unit);
    EXPECT_EQ(Unit(c.unit).unitState, 0);
    EXPECT_EQ(p().funds, 0);
    EXPECT_EQ(rules->WageTotal(department::kPurchasing), 0);
    EXPECT_TRUE(HasLine("【" + name + "】がボロボロになって戻りました"));
    EXPECT_TRUE(HasLine("何の成果も得られませんでした！"));
    EXPECT_EQ(HasLine("【ユニット59】「役たたず～っ！！」"), c.scolded) << c.unit;
  }
}

TEST_F(PurchasingTest, ALoadedPurchaserAtHalfHitPointsGetsHalfItsWageBack) {
  Worker(kWorker, department::kPurchasing);
  Material(5, 0, 100);
  // 26 points in 武力 add 13 to the maximum of 187: 200, which every recomputation keeps.
  Unit(kWorker).abilities[ability::kForce].allocated = 26;
  rules->RecomputeUnit(false, kWorker);
  ASSERT_EQ(MaxHp(kWorker), 200);
  Unit(kWorker).unitState = 4;
  // Half hit points at every step: the step that brings the unit home refunds half the wage.
  bool returned = false;
  for (int step = 0; step < 200 && !returned; ++step) {
    Hp(kWorker) = MaxHp(kWorker) / 2;
    Unit(kWorker).paidWage = 1'000;
    Unit(kWorker).workTimer = 0;
    const int32_t fundsBefore = p().funds;
    const int32_t wagesBefore = rules->WageTotal(department::kPurchasing);
    rules->Dispatch(kWorker);
    if (Unit(kWorker).unitState != 0) continue;
    returned = true;
    EXPECT_EQ(p().funds - fundsBefore, 500);
    EXPECT_EQ(rules->WageTotal(department::kPurchasing) - wagesBefore, -500);
  }
  ASSERT_TRUE(returned);
  EXPECT_TRUE(HasLine("【ユニット21】が出張から戻りました"));
  const int32_t found = p().materials[5].count;
  EXPECT_GT(found, 30);
  EXPECT_TRUE(HasLine("ユニット21が【" + std::to_string(found) + "個】のアイテムを発見しました！"));
  EXPECT_TRUE(HasCard("新アイテム発見！|【素材5】"));
  EXPECT_EQ(p().materials[5].discovered, 1);
  EXPECT_EQ(world->system.image.materialsEverDiscovered[5], 1);
  EXPECT_EQ(p().materialStock, std::min(found, 999));
}

TEST_F(PurchasingTest, LightFingersPocketSomeFindsOnTheWayHome) {
  Worker(kWorker, department::kTransport);
  world->tables.units[kWorker].innateTraits = {ids::trait::kLightFingers, 0, 0, 0};
  Material(5, 0, 100);
  int32_t found = 0;
  int pocketed = 0;
  // Ten trips home, each with more than 30 finds.
  for (int trip = 0; trip < 10; ++trip) {
    Unit(kWorker).unitState = 4;
    ASSERT_TRUE(WorkUntilHome(kWorker, 100));
    const auto lines = LogLines();
    for (const std::string& line : lines) {
      const std::string head = "ユニット21が【";
      if (line.starts_with(head) && line.ends_with("個】のアイテムを発見しました！"))
        found += std::stoi(line.substr(head.size()));
      pocketed += line == "ユニット21が【素材5】をネコババした！";
    }
    world->messageLog.entries.clear();
  }
  EXPECT_GT(found, 300);
  EXPECT_GT(pocketed, 0);
  EXPECT_LT(pocketed, found / 5);  // one in ten, on average
  EXPECT_EQ(p().materials[5].count, found - pocketed);
}

TEST_F(PurchasingTest, ATripThatEmptiesTheHitPointsEndsAtTheNextStep) {
  Worker(kWorker, department::kPurchasing);
  Material(5, 0, 100);
  Unit(kWorker).abilities[ability::kHp].value = 3;
  Hp(kWorker) = 3;
  Unit(kWorker).unitState = 4;
  Unit(kWorker).paidWage = 1'000;
  p().funds = 0;
  rules->Dispatch(kWorker);  // the trip's first step costs more than 3 hit points
  ASSERT_LT(Hp(kWorker), 1);
  ASSERT_EQ(Unit(kWorker).unitState, 4);
  for (int frame = 0; frame <= 600 && Unit(kWorker).unitState != 0; ++frame) rules->Dispatch(kWorker);
  EXPECT_EQ(Unit(kWorker).unitState, 0);
  EXPECT_TRUE(HasLine("【ユニット21】がボロボロになって戻りました"));
  EXPECT_EQ(p().funds, 0);
}

TEST_F(PurchasingTest, SettingOutPaysTheWageAndHomeRestsUntilWhole) {
  Worker(kWorker, department::kTransport);
  p().funds = 100'000;
  const int32_t wage = rules->UnitWage(kWorker);
  ASSERT_GT(wage, 0);
  rules->Dispatch(kWorker);
  EXPECT_EQ(Unit(kWorker).unitState, 4);
  EXPECT_EQ(Unit(kWorker).paidWage, wage);
  EXPECT_EQ(p().funds, 100'000 - wage);
  EXPECT_EQ(rules->WageTotal(department::kTransport), wage);
  EXPECT_TRUE(HasLine("ユニット21がアイテムを探しに行きました"));

  // At home and hurt: a rest step every seventh frame, no new trip.
  Unit(kWorker).unitState = 0;
  Unit(kWorker).workTimer = 0;
  Hp(kWorker) = 10;
  rules->Dispatch(kWorker);
  EXPECT_EQ(Unit(kWorker).unitState, 0);
  EXPECT_EQ(Unit(kWorker).workTimer, 6);
  EXPECT_GT(Hp(kWorker), 10);
}

// ---- what a trip can find ------------------------------------------------------------------------

TEST_F(PurchasingTest, AMarkedMaterialWhoseWeightRoundsToOneIsNeverFound) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    Worker(kWorker, department::kPurchasing);
    Material(5, 2, 5);    // weight 11 x 5% = 0.55: one copy, none once marked
    Material(6, 0, 100);  // weight 13: the common find
    p().materials[5] = GadgetMaterialState{};
    p().materials[6] = GadgetMaterialState{};
    p().materials[5].lowPriority = marked ? 1 : 0;
    Department(department::kPurchasing).departmentLevel = 20;  // at its limit: quicker to run
    Work(kWorker, 1'000, true);
    EXPECT_GT(p().materials[6].count, 0);
    if (marked) {
      EXPECT_EQ(p().materials[5].count, 0);
    } else {
      EXPECT_GT(p().materials[5].count, 0);
    }
  }
}

TEST_F(PurchasingTest, APurchaserJudgesOnlyMaterialsWithinTheCappedBestProficiency) {
  // The purchaser's own 仕入 total 2 plus the department's rank 1 (held at its level limit) is 3;
  // a unit not yet met has 9, but the cap is the purchaser's.
  Worker(kWorker, department::kPurchasing, 2);
  Department(department::kPurchasing).departmentLevel = 20;
  Unit(kOther).proficiency[department::kPurchasing - 1].total = 9;
  Destination(kDestination, 10);  // the destination's rank is no limit
  Material(5, 5, 100);
  Material(6, 6, 100);
  Work(kWorker, 2'000, true);
  EXPECT_GT(p().materials[5].count, 0);
  EXPECT_EQ(p().materials[6].count, 0);
}

TEST_F(PurchasingTest, BestProficiencyIsTheHighestTotalHeldAtItsLimit) {
  Unit(kWorker).proficiency[0].total = 4;
  Unit(kOther).proficiency[0].total = 9;
  Unit(0).proficiency[0].total = 50;  // record 0 is no unit
  const struct {
    int limit, want;
  } cases[] = {{99, 9}, {9, 9}, {5, 5}, {0, 0}, {-2, -2}};
  for (const auto& c : cases) EXPECT_EQ(rules->BestProficiency(0, c.limit), c.want) << c.limit;
  EXPECT_EQ(rules->BestProficiency(9, 99), 0);  // no such department
}

// ---- backroom --------------------------------------------------------------------------------------

TEST_F(PurchasingTest, ABackroomUnitWithNothingToMakeResearchesAndRestsLong) {
  Worker(kWorker, department::kCooking);
  Department(department::kCooking).skillGrowthRate = 0;  // exactly one training point per pass
  Department(department::kCooking).departmentLevel = 20;  // at its limit: quicker to run
  Unit(kWorker).unitState = 4;
  const int32_t maxHp = MaxHp(kWorker);
  rules->Backroom(kWorker);
  EXPECT_TRUE(HasLine("素材がないので、ユニット21は料理の研究を進めた！"));
  EXPECT_EQ(Unit(kWorker).proficiency[department::kCooking - 1].progress, 15);
  EXPECT_EQ(Hp(kWorker), maxHp - maxHp / 5);
  EXPECT_EQ(Unit(kWorker).workTimer, 6'000);
  EXPECT_EQ(Unit(kWorker).unitState, 4);
}

TEST_F(PurchasingTest, EveryTrainingStepOfWorkRecomputesTheUnit) {
  // A skill of grade 0 (maximum level 20) that adds 0 % of maximum HP at level 0 and 100 % at 20.
  AddSkill(60, 0, 0, 1, 2, 0, 100);
  Worker(kWorker, department::kCooking);
  Unit(kWorker).skillSlots[0].skillId = 60;
  rules->RecomputeUnit(false, kWorker);
  // Level 50, every growth coefficient 100: maximum HP trunc(50 + 2.5 x 100 x 55 / 100) = 187.
  ASSERT_EQ(MaxHp(kWorker), 187);
  Unit(kWorker).unitState = 4;
  // Nothing to make: 15 growth passes of strength 50, each worth at least 4,976 experience, so the
  // skill climbs one level a pass (need(15) = 6,750) to 15, and no unit level (need(51) = 265,302).
  rules->Backroom(kWorker);
  ASSERT_EQ(Unit(kWorker).level, 50);
  EXPECT_EQ(Unit(kWorker).skillSlots[0].skillLevel, 15);
  EXPECT_EQ(side->skillEffects[kWorker][2], 75) << "15 / 20 of 100 %, brought up to date by the work";
  EXPECT_EQ(MaxHp(kWorker), 327) << "trunc(187 x 1.75)";
}

// Finds of the current work step: the record keeps a run count, then (copies << 10 | id) runs.
int64_t FindsOfStep(const GadgetUnitState& unit) {
  int64_t n = 0;
  for (int run = 0; run < unit.tripFinds[0]; ++run) n += uint32_t(unit.tripFinds[1 + run]) >> 10;
  return n;
}

// Every multiple of `step` from `lo` to `hi`.
std::set<int64_t> Multiples(int64_t step, int64_t lo, int64_t hi) {
  std::set<int64_t> out;
  for (int64_t v = lo; v <= hi; v += step) out.insert(v);
  return out;
}

TEST_F(PurchasingTest, ABackroomBatchFollowsTheDrawTheDepartmentAndTheBatchEffects) {
  // A cook (level 50: 知性 and 器用 55, so the work of 69 is done in one go; no proficiency) makes
  // a known food of rank 0 in stage 1. The draw runs 0 .. stage 1 + (K 0 + 1) + 3 = 5, plus 1, and
  // a cook's batch is doubled: 2 .. 12. Each piece uses one material unless effect 47 saves it.
  // K is the best 調理 proficiency of any unit, held at the worker's own 0 + rank 0 + 2: another
  // unit's 1 makes the draw 0 .. 1 + (1 + 1) + 3 = 6, so 2 .. 14.
  struct Case {
    int effectId, effect, secondId, second;
    int bestCooking;  // another unit's 調理 proficiency
    std::set<int64_t> pieces;  // every batch size that can come, each seen over 60 steps
    bool usesMaterials;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, Multiples(2, 2, 12), true},
      {45, 101, 0, 0, 0, Multiples(4, 4, 24), true},    // always doubled again
      {43, 50, 0, 0, 0, Multiples(3, 3, 18), true},     // food and drink: x 1.5
      {44, 50, 0, 0, 0, Multiples(2, 2, 12), true},     // other goods only: no say here
      {43, 50, 45, 101, 0, Multiples(6, 6, 36), true},
      {47, 101, 0, 0, 0, Multiples(2, 2, 12), false},   // every material saved
      {0, 0, 0, 0, 1, Multiples(2, 2, 14), true},
  };
  for (const Case& c : cases) {
    Worker(kWorker, department::kCooking);
    Hold(department::kCooking);
    Unit(7).proficiency[department::kCooking - 1].total = c.bestCooking;
    Goods(30, 1, 0, 100, 5);
    p().goods[30].discovered = 1;
    if (c.effectId) GiveEffect(0, c.effectId, c.effect);
    if (c.secondId) GiveEffect(1, c.secondId, c.second);
    ASSERT_EQ(side->skillEffects[kWorker][size_t(c.effectId)], c.effect);
    std::set<int64_t> seen;
    std::set<int32_t> hpCosts;
    for (int step = 0; step < 60; ++step) {
      p().materials[5].count = 100'000;
      Hp(kWorker) = MaxHp(kWorker);
      Unit(kWorker).unitState = 4;
      Unit(kWorker).workTimer = 0;
      Unit(kWorker).tripFinds[0] = 0;
      rules->Backroom(kWorker);
      const int64_t pieces = FindsOfStep(Unit(kWorker));
      seen.insert(pieces);
      EXPECT_EQ(100'000 - p().materials[5].count, c.usesMaterials ? pieces : 0) << "effect " << c.effectId;
      hpCosts.insert(MaxHp(kWorker) - Hp(kWorker));
    }
    EXPECT_EQ(seen, c.pieces) << "effect " << c.effectId << "=" << c.effect;
    // k = 1: fatigue 3 x trunc(6 x 1.5 x 2.5 + 50) / 7.6 / 5 = 5.68; one step of 5, or 6 when the
    // fraction left wins its draw.
    EXPECT_EQ(hpCosts, (std::set<int32_t>{5, 6})) << "effect " << c.effectId;
  }
}

TEST_F(PurchasingTest, ATripsFindIsDoubledForTransportAndRaisedByEffectThirtySix) {
  // One material of rank 0 at the destination; no proficiency, no department rank, stage 1: the
  // draw runs 0 .. 0 + 1 + 3, plus 1.
  struct Case {
    int department, amountEffect;
    std::set<int64_t> finds;
  };
  const Case cases[] = {
      {department::kPurchasing, 0, Multiples(1, 1, 5)},
      {department::kTransport, 0, Multiples(2, 2, 10)},
      {department::kPurchasing, 100, Multiples(2, 2, 10)},
      {department::kTransport, 50, Multiples(3, 3, 15)},
  };
  Material(5, 0, 100.0);
  for (const Case& c : cases) {
    Worker(kWorker, c.department);
    Hold(c.department);
    if (c.amountEffect) GiveEffect(0, 36, c.amountEffect);
    std::set<int64_t> seen;
    for (int step = 0; step < 80; ++step) {
      Hp(kWorker) = MaxHp(kWorker);
      Unit(kWorker).unitState = 4;
      Unit(kWorker).workTimer = 0;
      Unit(kWorker).tripFinds[0] = 0;
      rules->Dispatch(kWorker);
      seen.insert(FindsOfStep(Unit(kWorker)));
    }
    EXPECT_EQ(seen, c.finds) << "department " << c.department << " effect 36 = " << c.amountEffect;
  }
}

// Readies the worker for one work step away: whole, on the trip, nothing found yet.
void ReadyStep(GadgetUnitState& unit) {
  unit.abilities[ability::kHp].current = unit.abilities[ability::kHp].value;
  unit.unitState = 4;
  unit.workTimer = 0;
  unit.tripFinds[0] = 0;
}

TEST_F(PurchasingTest, ATripPicksAmongMaterialsByTheirWeightedCopies) {
  // Material 5: rank 0, common, 100 % finds: weight 13 - 0, 13 copies. Material 6: rank 1, rare,
  // 100 %: weight 13 - 1 = 12, doubled for 仕入 to 24, and a rare find counts half: 12 copies for
  // 仕入, 6 for 輸送. Effect 13 doubles a material's copies when its draw (0..100) is below it.
  // The candidates stand in id order, so a pick draw below the copies of material 5 takes it.
  // Draws of a step, in order: per material (by id) the effect-13 draw when the effect is set and
  // the rounding draw, then the pick from 0 to the candidates less one.
  struct Case {
    int department, effect13;
  };
  const Case cases[] = {{department::kPurchasing, 0}, {department::kTransport, 0},
                        {department::kPurchasing, 101}, {department::kPurchasing, 50}};
  Material(5, 0, 100.0);
  Material(6, 1, 100.0).rareFlag = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "department " << c.department << ", effect 13 = " << c.effect13);
    Worker(kWorker, c.department);
    Hold(c.department);
    if (c.effect13) GiveEffect(0, 13, c.effect13);
    const int common = 13;
    const int rare = c.department == department::kPurchasing ? 12 : 6;
    std::set<int> picked;
    for (int step = 0; step < 60; ++step) {
      ReadyStep(Unit(kWorker));
      Random twin = world->random;
      int copies[2] = {common, rare};
      for (int& n : copies) {
        if (c.effect13 > 0 && twin.Next(100) < c.effect13) n *= 2;
        twin.Next(100);  // rounding a whole number changes nothing
      }
      const int roll = twin.Next(copies[0] + copies[1] - 1);
      const int want = roll < copies[0] ? 5 : 6;
      rules->Dispatch(kWorker);
      ASSERT_GE(Unit(kWorker).tripFinds[0], 1);
      EXPECT_EQ(Unit(kWorker).tripFinds[1] & 1023, want) << "step " << step << ": pick " << roll << " of "
                                                         << copies[0] << " + " << copies[1];
      picked.insert(want);
    }
    EXPECT_EQ(picked.size(), 2u) << "both materials came up";
  }
}

TEST_F(PurchasingTest, ATableThatWeighsMaterialsAtBillionsDrawsAmongCappedCopies) {
  // Nineteen materials whose categories find at 2147483647 %: each weighs (13 - 0) x 21474836.47,
  // about 2.8e8 copies, held at a million (laid out as copies they would be 5.3e9 entries a
  // step). The pick is drawn from 0 to the copies less one, the candidates in id order, so each
  // million of the roll is one material.
  constexpr int kFirst = 30, kCount = 19;
  constexpr int kCap = 1'000'000;
  for (int id = kFirst; id < kFirst + kCount; ++id) Material(id, 0, 2147483647.0, id - kFirst + 1);
  Worker(kWorker, department::kPurchasing);
  Hold(department::kPurchasing);
  std::set<int> picked;
  for (int step = 0; step < 40; ++step) {
    ReadyStep(Unit(kWorker));
    Random twin = world->random;
    for (int id = 0; id < kCount; ++id) twin.Next(100);  // the rounding draws
    const int want = kFirst + twin.Next(kCount * kCap - 1) / kCap;
    rules->Dispatch(kWorker);
    ASSERT_GE(Unit(kWorker).tripFinds[0], 1);
    EXPECT_EQ(Unit(kWorker).tripFinds[1] & 1023, want) << "step " << step;
    picked.insert(want);
  }
  EXPECT_GT(picked.size(), 10u) << "the draw spreads over the materials";
}

TEST_F(PurchasingTest, ATripsHitPointCostFollowsTheWorkTheAbilitiesAndTheSkill) {
  // A step works off trunc((20 x rank + 6) x 11.5) in steps of 3 x (社交 + 蒐集 + 武力 for 輸送 or
  // 知性 for 仕入). Fatigue F = 3 x WorkFatigue(20 x rank + 1): for rank 0, 3 x trunc(6 x 1.5 x 2.5
  // + 50) / 7.6 / 5 = 5.684; for rank 1, 3 x trunc(26 x 1.5 x 2.5 + 50) / 7.6 / 5 = 11.605. The
  // first step costs trunc(F - skill), F keeps the rest, plus 1 when 100 x F beats a draw from 0 to
  // 100; every later step costs at least 1. Skill = 3 x (own proficiency + effect 41).
  struct Case {
    const char* name;
    int department, rank, aptitude, effect41;
    std::set<int32_t> costs;
  };
  const Case cases[] = {
      // Work 69 in steps of 3 x (1 + 1 + 10) = 36: two steps. trunc(5.684) = 5, F 0.684: 5 or 6,
      // then 1.
      {"Purchasing", department::kPurchasing, 0, 0, 0, {6, 7}},
      // In steps of 3 x (1 + 1 + 1) = 9: eight steps, 5 or 6 and then seven of 1.
      {"TransportCarriesOnForce", department::kTransport, 0, 0, 0, {12, 13}},
      // Skill 3: trunc(2.684) = 2, F 3.684 always wins its draw: 3, then 1.
      {"OwnProficiency", department::kPurchasing, 0, 1, 0, {4}},
      {"EffectFortyOne", department::kPurchasing, 0, 0, 1, {4}},
      // Rank 1: work 299 in steps of 36, nine; trunc(11.605) = 11 or 12, then eight of 1.
      {"RankOne", department::kPurchasing, 1, 0, 0, {19, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material(5, c.rank, 100.0);
    Worker(kWorker, c.department, c.aptitude);
    Hold(c.department);
    if (c.effect41) GiveEffect(0, 41, c.effect41);
    ASSERT_EQ(Unit(kWorker).proficiency[c.department - 1].total, c.aptitude);
    std::set<int32_t> costs;
    for (int step = 0; step < 40; ++step) {
      GadgetUnitState& unit = Unit(kWorker);
      ReadyStep(unit);
      unit.abilities[ability::kSocial].value = 1;
      unit.abilities[ability::kCollecting].value = 1;
      unit.abilities[ability::kForce].value = 1;
      unit.abilities[ability::kIntellect].value = 10;
      const int32_t before = Hp(kWorker);
      rules->Dispatch(kWorker);
      costs.insert(before - Hp(kWorker));
    }
    EXPECT_EQ(costs, c.costs);
  }
}

TEST_F(PurchasingTest, AfterAWorkStepZeroToFiveGrowthPassesRunAsTheirDrawsFall) {
  // No passes when the first draw (0..5) is 0; otherwise passes until their count reaches a fresh
  // draw. So P(0) = 1/6, P(1) = 5/6 x 2/6, P(2) = 5/6 x 4/6 x 3/6, P(3) = 5/6 x 4/6 x 3/6 x 4/6,
  // P(4) = 5/6 x 4/6 x 3/6 x 2/6 x 5/6, P(5) = 5/6 x 4/6 x 3/6 x 2/6 x 1/6, and never more. Each
  // pass trains the unit one point (skill growth rate 0), so the points count the passes. The
  // generator is seeded, so the counts are always the same; the bounds, five standard deviations
  // around the expected counts of 4,800 steps, tell a first draw of 0..4 (P(0) = 1/5) from 0..5.
  // A trip's passes also bring the destination purchasing experience; the back room's do not.
  struct Case {
    const char* name;
    int department;
  };
  // The back room first: the trip's purchasing levels stay on as the best reached.
  const Case cases[] = {{"BackRoom", department::kCooking}, {"Trip", department::kPurchasing}};
  Material(5, 0, 100.0);
  Goods(30, 1, 0, 100, 5);  // a known food of rank 0 made from material 5
  p().goods[30].discovered = 1;
  const double chance[6] = {1.0 / 6, 10.0 / 36, 60.0 / 216, 240.0 / 1296, 600.0 / 7776, 120.0 / 7776};
  constexpr int kSteps = 4'800;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worker(kWorker, c.department);
    Department(c.department).skillGrowthRate = 0;
    Department(c.department).skillLimit = 10;
    GadgetDestinationState& destination = p().destinations[kDestination];
    destination = GadgetDestinationState{};
    const int index = c.department - 1;
    const int32_t departmentExpBefore = Department(c.department).departmentExp;
    const int32_t departmentLevelBefore = Department(c.department).departmentLevel;
    int seen[7] = {};
    for (int step = 0; step < kSteps; ++step) {
      GadgetUnitState& unit = Unit(kWorker);
      ReadyStep(unit);
      p().materials[5].count = 100'000;
      unit.proficiency[index].progress = 0;
      if (c.department == department::kPurchasing) rules->Dispatch(kWorker);
      else rules->Backroom(kWorker);
      ASSERT_GE(unit.tripFinds[0], 1) << "step " << step << ": the step found or made something";
      const int passes = unit.proficiency[index].progress;
      ASSERT_GE(passes, 0);
      ASSERT_LE(passes, 5) << "step " << step;
      ++seen[passes];
    }
    for (int n = 0; n <= 5; ++n) {
      const double mean = kSteps * chance[n], sigma = std::sqrt(kSteps * chance[n] * (1 - chance[n]));
      EXPECT_GE(seen[n], std::max(1.0, mean - 5 * sigma)) << n << " passes";
      EXPECT_LE(seen[n], mean + 5 * sigma) << n << " passes";
    }
    EXPECT_TRUE(Department(c.department).departmentExp != departmentExpBefore ||
                Department(c.department).departmentLevel != departmentLevelBefore)
        << "every pass brings the department experience too";
    const bool purchasing = c.department == department::kPurchasing;
    EXPECT_EQ(destination.purchaseExp > 0 || destination.purchaseLevel > 0, purchasing)
        << "experience " << destination.purchaseExp << ", level " << destination.purchaseLevel;
  }
}

TEST_F(PurchasingTest, ATripWithNothingWithinReachGivesOneGrowthPassAndNothingElse) {
  // The destination yields only a material of rank 5, beyond reach: rank 5 > 2, the best 仕入
  // proficiency within the worker's own 0 + department rank 0 is 0 (0 + 2 < 5), and the
  // destination's rank is below 3 (0 + 2 < 5). The step finds nothing, costs no hit points and
  // makes exactly one growth pass at strength s = max(purchase level + 20 x base rank 0 + 1,
  // reputation): one training point, RandomGrowth(s) of unit and department experience, and no
  // purchasing experience. RandomGrowth(b) = 2 x trunc(((100 + r1) - 0.05 x r2) / 100 x (b² + 1)),
  // r1 and r2 from 0 to 10: for s = 11 (122) from 2 x trunc(121.39) = 242 to 2 x trunc(134.2) =
  // 268; for s = 15 (226) from 2 x trunc(224.87) = 448 to 2 x trunc(248.6) = 496.
  struct Case {
    const char* name;
    int purchaseLevel, reputation;
    int32_t least, most;
  };
  const Case cases[] = {{"ByTheDestinationsLevel", 10, 1, 242, 268}, {"ByTheShopsReputation", 0, 15, 448, 496}};
  Material(5, 5, 100.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worker(kWorker, department::kPurchasing);
    Hold(department::kPurchasing);
    GadgetDepartmentState& dept = Department(department::kPurchasing);
    dept.skillGrowthRate = 0;   // one training point per pass
    dept.levelGrowthRate = 100;  // unit experience as drawn
    dept.wageCorrection = 100;
    p().reputation = c.reputation;
    GadgetDestinationState& destination = p().destinations[kDestination];
    destination = GadgetDestinationState{};
    destination.purchaseLevel = c.purchaseLevel;
    GadgetUnitState& unit = Unit(kWorker);
    std::set<int32_t> unitGains, departmentGains;
    for (int step = 0; step < 50; ++step) {
      ReadyStep(unit);
      unit.experience = 0;
      unit.proficiency[department::kPurchasing - 1].progress = 0;
      dept.departmentExp = 0;
      rules->Dispatch(kWorker);
      ASSERT_EQ(unit.tripFinds[0], 0) << "step " << step << ": nothing found";
      ASSERT_EQ(Hp(kWorker), MaxHp(kWorker)) << "step " << step;
      ASSERT_EQ(unit.proficiency[department::kPurchasing - 1].progress, 1) << "step " << step << ": one pass";
      unitGains.insert(unit.experience);
      departmentGains.insert(dept.departmentExp);
    }
    EXPECT_EQ(p().materials[5].count, 0);
    EXPECT_EQ(destination.purchaseExp, 0);
    EXPECT_EQ(destination.purchaseLevel, c.purchaseLevel);
    for (const std::set<int32_t>* gains : {&unitGains, &departmentGains}) {
      EXPECT_GE(*gains->begin(), c.least);
      EXPECT_LE(*gains->rbegin(), c.most);
      EXPECT_GT(gains->size(), 3u) << "the amounts are drawn";
    }
  }
}

TEST_F(PurchasingTest, ADeveloperInventsWhatItsMaterialsAllow) {
  Worker(kWorker, department::kDevelopment);
  Goods(30, 4, 0, 100, 5);
  p().materials[5].count = 50;
  Unit(kWorker).unitState = 4;
  ASSERT_TRUE(WorkUntilHome(kWorker, 200));
  const int32_t made = p().goods[30].stock;
  EXPECT_GT(made, 15);
  // Each piece took one material while there was one.
  EXPECT_EQ(made + p().materials[5].count, 50);
  EXPECT_EQ(p().goods[30].discovered, 1);
  EXPECT_TRUE(HasCard("新アイテム発明！|【品30】"));
  EXPECT_TRUE(HasLine("ユニット21が【" + std::to_string(made) + "個】のアイテムを作りました！"));
  EXPECT_EQ(world->field.goodsForSale, std::vector<int32_t>{30});
}

TEST_F(PurchasingTest, ACookMakesOnlyKnownFoodAndDrink) {
  Worker(kWorker, department::kCooking);
  Goods(30, 1, 0, 100, 5);  // food: the cook's
  Goods(31, 4, 0, 100, 5);  // clothes: not the cook's
  Goods(32, 3, 0, 100, 5);  // drink, not yet known
  p().goods[30].discovered = 1;
  p().goods[31].discovered = 1;
  p().materials[5].count = 1'000;
  Unit(kWorker).unitState = 4;
  ASSERT_TRUE(WorkUntilHome(kWorker, 200));
  EXPECT_GT(p().goods[30].stock, 15);
  EXPECT_EQ(p().goods[31].stock, 0);
  EXPECT_EQ(p().goods[32].stock, 0);
}

// ---- standby and resting ---------------------------------------------------------------------------

TEST_F(PurchasingTest, StandbyCostsOnePointOnEachClockStep) {
  Worker(kWorker, department::kStandby);
  const struct {
    int32_t period, subTimer, charge;
  } cases[] = {{108, 108, 1}, {108, 107, 0}, {108, 0, 0}, {54, 54, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    p().funds = 100;
    p().wageTotals[0] = 0;  // department 10's counter
    p().clockPeriod = c.period;
    p().clockSubTimer = c.subTimer;
    rules->DepartmentWork();
    EXPECT_EQ(p().funds, 100 - c.charge) << c.period << " " << c.subTimer;
    EXPECT_EQ(rules->WageTotal(department::kStandby), c.charge);
  }
}

TEST_F(PurchasingTest, RestRecoveryAtNormalAndFastSpeed) {
  // The recovery bonus is effect 46 ("回復力+%d％"); effect 4 (武力 %) has no say in resting.
  const struct {
    int speed;
    int32_t hp, maxHp, effectId, effect, want;
  } cases[] = {
      {1, 100, 300, 46, 0, 102},       // 1 plus a 300th of 300
      {1, 100, 3'000, 46, 0, 111},     // 1 plus 10
      {0, 100, 3'000, 46, 0, 111},     // slow rests like normal
      {2, 100, 3'000, 46, 0, 122},     // both doubled
      {1, 100, 3'000, 46, 50, 116},    // 1 plus 15: half as much again with the bonus
      {2, 100, 3'000, 46, 100, 142},   // 2 plus 2 x 2 x 10
      {1, 100, 3'000, 4, 50, 111},     // 武力 % is no recovery bonus
      {2, 2'990, 3'000, 46, 0, 3'000}, // capped
  };
  for (const auto& c : cases) {
    world->system.image.gameSpeed = c.speed;
    side->skillEffects[kWorker][4] = 0;
    side->skillEffects[kWorker][46] = 0;
    side->skillEffects[kWorker][size_t(c.effectId)] = c.effect;
    Unit(kWorker).abilities[ability::kHp].value = c.maxHp;
    Hp(kWorker) = c.hp;
    rules->RestRecovery(kWorker);
    EXPECT_EQ(Hp(kWorker), c.want) << c.speed << " " << c.maxHp << " effect " << c.effectId << "=" << c.effect;
  }
}

TEST_F(PurchasingTest, RestingFloorUnitsRecoverEverySixFramesAndWaitWhenWhole) {
  Worker(kWorker, department::kService);
  Unit(kWorker).abilities[ability::kHp].value = 3'000;
  Hp(kWorker) = 1'000;
  Unit(kWorker).unitState = 4;
  Unit(kWorker).workTimer = 6'000;  // left over from backroom work: no longer than a rest period
  int recoveries = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const int32_t before = Hp(kWorker);
    rules->DepartmentWork();
    recoveries += Hp(kWorker) > before;
  }
  EXPECT_EQ(recoveries, 10);
  EXPECT_EQ(Unit(kWorker).unitState, 0);

  Hp(kWorker) = 3'000;
  rules->DepartmentWork();
  EXPECT_EQ(Unit(kWorker).unitState, 4);

  // A unit on the floor is the floor's business.
  Unit(kWorker).unitState = 2;
  Hp(kWorker) = 1'000;
  rules->DepartmentWork();
  EXPECT_EQ(Hp(kWorker), 1'000);
}

TEST_F(PurchasingTest, TheRedeploySwitchSendsRestedFrontWorkersBack) {
  const struct {
    int32_t switchState, counter, entries, calls;
    bool deployed;
    int32_t counterAfter;
  } cases[] = {
      {0, 0, 1, 50, false, 1},   // off: the counter is held at 1
      {1, 3, 1, 2, false, 1},    // slow: one a call
      {1, 3, 1, 3, true, 600},   // and the third call sends the unit
      {2, 25, 1, 3, true, 600},  // fast: ten a call
      {2, 25, 0, 3, false, 0},   // never on the floor: not a front worker
  };
  for (const auto& c : cases) {
    Worker(kWorker, department::kService);
    Unit(kWorker).entries = c.entries;
    Unit(kWorker).unitState = 4;
    p().autoRedeploySwitch = c.switchState;
    p().redeployCounter = c.counter;
    p().funds = 100'000;
    p().debt = 0;
    const int32_t wage = rules->UnitWage(kWorker);
    for (int i = 0; i < c.calls; ++i) rules->RestingWork(kWorker);
    EXPECT_EQ(Unit(kWorker).unitState, c.deployed ? 5 : 4) << c.switchState << " " << c.calls;
    EXPECT_EQ(p().redeployCounter, c.counterAfter);
    EXPECT_EQ(p().funds, 100'000 - (c.deployed ? wage : 0));
    if (c.deployed) {
      EXPECT_EQ(Unit(kWorker).paidWage, wage);
    }
  }
}

// ---- destinations ----------------------------------------------------------------------------------

TEST_F(PurchasingTest, ADestinationWaitsForItsRequiredOffer) {
  Worker(kWorker, department::kPurchasing, 9);
  p().departmentOpen[department::kPurchasing - 1] = 1;
  p().doneMarks[ids::event::kMenuPurchasing] = 1;
  Destination(2, 1, 5);
  Destination(3, 1, 6);
  Destination(4, 9);  // beyond the purchaser's reach
  world->tables.offers[5].used = true;
  world->tables.offers[6].used = true;
  p().offers[6].offerBought = 1;
  rules->ShopRefresh(false);
  EXPECT_EQ(p().destinations[2].open, 0);
  EXPECT_EQ(p().destinations[3].open, 1);
  EXPECT_EQ(p().destinations[4].open, 0);
  EXPECT_TRUE(HasCard("仕入れ先が解放されました！|【行き先3】"));
}

TEST_F(PurchasingTest, OnlyAnOpenDestinationCanBeChosen) {
  p().destinations[2].open = 0;
  p().destinations[3].open = 1;
  Destination(3, 0);
  rules->SelectDestination(2);
  EXPECT_EQ(p().currentDestination, kDestination);
  EXPECT_TRUE(Cards().empty());
  rules->SelectDestination(3);
  EXPECT_EQ(p().currentDestination, 3);
  EXPECT_EQ(Cards(), std::vector<std::string>{"仕入部門の行き先を、|【行き先3】に変更しました。"});
}

TEST_F(PurchasingTest, PurchaseLevelsRiseWithExperienceAndRanksEveryTwentyLevels) {
  Destination(kDestination, 2);
  EXPECT_EQ(rules->PurchaseRank(kDestination), 2);
  EXPECT_EQ(rules->PurchaseEffectiveLevel(kDestination), 41);
  const struct {
    int32_t level, strength;
    int32_t wantLevel;
    bool rankCard;
  } cases[] = {
      {0, 0, 0, false},     // a few points are not above the 137,842 needed
      {0, 600, 1, false},   // a level
      {19, 600, 20, true},  // a level and a rank
      {999, 600, 999, false},
  };
  for (const auto& c : cases) {
    world->navigation.entries.clear();
    world->messageLog.entries.clear();
    p().destinations[kDestination].purchaseLevel = c.level;
    p().destinations[kDestination].purchaseExp = 0;
    world->system.image.bestPurchaseLevel[kDestination] = 0;
    rules->GainPurchaseExperience(kDestination, c.strength);
    EXPECT_EQ(p().destinations[kDestination].purchaseLevel, c.wantLevel) << c.level;
    EXPECT_EQ(HasLine("【行き先1】の仕入れレベルが上がりました！"), c.wantLevel != c.level);
    EXPECT_EQ(HasCard("仕入れランクが上がりました！|【行き先1】"), c.rankCard);
    EXPECT_EQ(world->system.image.bestPurchaseLevel[kDestination], c.wantLevel);
  }
  EXPECT_EQ(rules->PurchaseRank(kDestination), 2 + 999 / 20);
}

TEST_F(PurchasingTest, PriorityMarksToggle) {
  rules->TogglePriority(5, true);
  rules->TogglePriority(7, false);
  EXPECT_EQ(p().materials[5].lowPriority, 1);
  EXPECT_EQ(p().goods[7].priority, 1);
  EXPECT_EQ(p().goods[5].priority, 0);
  rules->TogglePriority(5, true);
  EXPECT_EQ(p().materials[5].lowPriority, 0);
  rules->TogglePriority(1'000, true);  // out of range: nothing
}

// ---- prices and fatigue ----------------------------------------------------------------------------

TEST_F(PurchasingTest, GoodsPricesFollowTheStage) {
  const struct {
    int stage, category;
    int32_t price, want;
  } cases[] = {
      {1, 1, 101, 101}, {5, 1, 101, 50},  {5, 3, 100, 50},  {5, 2, 100, 100}, {8, 2, 100, 300},
      {9, 3, 100, 300}, {8, 4, 100, 100}, {10, 1, 10, 2},   {10, 5, 100, 25},  {4, 1, 100, 100},
  };
  for (const auto& c : cases) {
    Goods(40, c.category, 0, c.price);
    p().stageNumber = c.stage;
    EXPECT_EQ(rules->GoodsPrice(40), c.want) << c.stage << " " << c.category;
  }
}

TEST_F(PurchasingTest, WorkFatigueGrowsWithTheWork) {
  EXPECT_DOUBLE_EQ(GadgetShopRules::WorkFatigue(1), 72 / 7.6 / 5);
  EXPECT_DOUBLE_EQ(GadgetShopRules::WorkFatigue(21), 147 / 7.6 / 5);
  EXPECT_DOUBLE_EQ(GadgetShopRules::WorkFatigue(0), 68 / 7.6 / 5);
}

// ---- the travelling merchant -----------------------------------------------------------------------

TEST_F(PurchasingTest, TheMerchantSellsCookingMaterialsOfTheBestCookingRank) {
  // Every unit's 料理 total is 0: ranks 0 and 1 ("Ｆ") of the cooking categories.
  Material(5, 0, 100, 7);
  Material(6, 1, 100, 17);
  Material(7, 2, 100, 7);  // rank too high
  Material(8, 0, 100, 1);  // not a cooking category
  LoadEvent(ids::event::kMerchantSale);
  world->tables.choices[size_t(ids::event::kMerchantSale)].used = true;
  p().doneMarks[ids::event::kMerchantSaleOpens] = 1;
  p().dayClock = 80;
  rules->MerchantVisit();

  const auto& pending = world->events.pending;
  ASSERT_EQ(pending.size(), 3u);  // the event, the music request, the offer
  EXPECT_EQ(pending[1].keyword, "SETFLG");
  EXPECT_EQ(pending[1].value, ids::flag::kStageMusic);
  EXPECT_EQ(pending[2].speaker, ids::character::kMerchant);
  EXPECT_EQ(pending[2].face, 1);
  EXPECT_EQ(Utf8(pending[2].lines[0]), "ランクＦぐらいの卵・植物・小麦・米・調味料など。");
  EXPECT_EQ(Utf8(pending[2].lines[1]), "【60個】を【300点】でどうです！？");
  EXPECT_EQ(world->events.pendingSelections, std::vector<int32_t>{ids::event::kMerchantSale});
  EXPECT_TRUE(world->events.IsEventDone(ids::event::kMerchantSale));

  p().funds = 1'000;
  rules->AcceptMerchantSale();
  EXPECT_EQ(p().funds, 700);
  for (int id : {5, 6}) {
    EXPECT_EQ(p().materials[id].count, 30);
    EXPECT_EQ(p().materials[id].discovered, 1);
  }
  EXPECT_EQ(p().materials[7].count, 0);
  EXPECT_EQ(p().materials[8].count, 0);
}

TEST_F(PurchasingTest, TheLoanSharkForcesHisLoanAtClockEighty) {
  LoadEvent(ids::event::kLoanSharkLoan);
  p().doneMarks[ids::event::kLoanSharkArrives] = 1;
  p().stageNumber = 2;
  p().funds = 0;
  p().debt = 2'000;
  const struct {
    int32_t clock, track, stage;
    bool comes;
  } cases[] = {{81, 0, 2, false}, {80, ids::bgm::kTension, 2, false}, {80, 0, 10, false}, {80, 0, 2, true}};
  for (const auto& c : cases) {
    p().dayClock = c.clock;
    p().stageNumber = c.stage;
    if (c.track != 0) world->sound.PlayBgm(c.track, true);
    else world->sound.StopBgm(-1);
    rules->MerchantVisit();
    EXPECT_EQ(!world->events.pending.empty(), c.comes) << c.clock << " " << c.track << " " << c.stage;
  }
  // 45% of the stage-2 loan of 30,000 (30,000 x (2 - 1)) goes into the funds; the debt is untouched.
  EXPECT_EQ(p().funds, 13'500);
  EXPECT_EQ(p().debt, 2'000);
  EXPECT_EQ(Utf8(world->events.pending.back().lines[0]), "資金が【13500点】増えました！");
  // The next day starts with nobody due, so he is due again and presses the same sum once more.
  world->events.pending.clear();
  for (int32_t clock : {95, 80}) {
    p().dayClock = clock;
    rules->MerchantVisit();
  }
  ASSERT_FALSE(world->events.pending.empty());
  EXPECT_EQ(p().funds, 27'000);
  EXPECT_EQ(p().debt, 2'000);
}

TEST_F(PurchasingTest, EarlyInADayWithNobodyDueTheVisitorsAreDueAgain) {
  for (int32_t event : {ids::event::kMerchantOffer, ids::event::kMerchantSale, ids::event::kLoanSharkLoan})
    p().doneMarks[event] = 1;
  p().doneMarks[ids::event::kMerchantArrives] = 1;
  p().dayClock = 90;
  rules->MerchantVisit();
  EXPECT_TRUE(world->events.IsEventDone(ids::event::kMerchantOffer));
  p().dayClock = 91;
  rules->MerchantVisit();
  EXPECT_FALSE(world->events.IsEventDone(ids::event::kMerchantOffer));
  EXPECT_FALSE(world->events.IsEventDone(ids::event::kMerchantSale));
  EXPECT_FALSE(world->events.IsEventDone(ids::event::kLoanSharkLoan));
  EXPECT_TRUE(world->events.IsEventDone(ids::event::kMerchantArrives));
}

TEST_F(PurchasingTest, TheMerchantsThreatCostsWhatTheChoiceSays) {
  for (int outcome = 0; outcome < 4; ++outcome) {
    p().funds = 1'005;
    p().debt = 0;
    Unit(kWorker).level = 5;
    Unit(kOther).level = 2;
    p().goods[30].stock = 15;
    p().materials[5].count = 19;
    rules->ApplyMerchantThreat(outcome);
    EXPECT_EQ(p().funds, outcome == 0 ? 905 : 1'005) << outcome;
    EXPECT_EQ(Unit(kWorker).level, outcome == 1 ? 3 : 5);
    EXPECT_EQ(Unit(kOther).level, outcome == 1 ? 1 : 2);
    EXPECT_EQ(p().goods[30].stock, outcome == 2 ? 13 : 15);
    EXPECT_EQ(p().materials[5].count, outcome == 3 ? 17 : 19);
  }
}

// ---- a day on the sample game ----------------------------------------------------------------------

class SampleDayTest : public testing::UnitRulesFixture {
 protected:
  void SetUp() override {
    UnitRulesFixture::SetUp();
    FakePlatform game(QEL_GAME_DIR);
    LoadMasterTables(game, world->tables);
    rules->ShopRefresh(true);
  }
  PlayerRecordImage& p() { return world->player.image; }

  // One business day of off-floor work: the day clock steps every 108 frames, 100 steps.
  void RunDay() {
    p().clockPeriod = 108;
    for (int step = 0; step < 100; ++step) {
      for (p().clockSubTimer = 108; p().clockSubTimer > 0; --p().clockSubTimer) rules->DepartmentWork();
    }
  }
};

TEST_F(SampleDayTest, TheStartingStaffFetchCookAndWaitThroughADay) {
  p().units[ids::unit::kNeina].department = department::kPurchasing;
  p().units[ids::unit::kShizuku].department = department::kCooking;  // paid nothing: her wage is 0
  p().funds = 100'000;
  RunDay();
  int32_t materials = 0;
  for (const GadgetMaterialState& m : p().materials) materials += m.count;
  EXPECT_GT(materials, 0);
  EXPECT_GT(p().materialStock, 0);
  // The third starting unit stayed on standby: one point a clock step.
  EXPECT_EQ(rules->WageTotal(department::kStandby), 100);
  EXPECT_GT(rules->WageTotal(department::kPurchasing), 0);
  EXPECT_LT(p().funds, 100'000);
  EXPECT_EQ(p().debt, 0);
}

}  // namespace
}  // namespace qel
