// The unit and department rules: abilities, skills, levels of new friends, ranks, wages,
// department clamps and the random helpers.
#include <gtest/gtest.h>

#include "data/game_ids.h"
#include "unit_fixture.h"

namespace qel::testing {
namespace {

using UnitRules = UnitRulesFixture;

// ---- abilities -----------------------------------------------------------------------------------

TEST_F(UnitRules, LevelOneAbilitiesFollowTheGrowthColumnsInTheirFileOrder) {
  UnitRow& row = AddUnit(3);
  // Columns 10..16 feed 体力 武力 蒐集 知性 感性 社交 器用.
  row.growthCoefficients = {100, 200, 300, 400, 500, 600, 700};
  // The true flag treats the unit as newly met, so it is expected to come out at level 1 with 5
  // bonus points whatever its state held before.
  rules->RecomputeUnit(true, 3);
  const GadgetUnitState& unit = Unit(3);
  // 体力 trunc(50 + 2.5 x c x 6 / 100), the others trunc(c x 6 / 100).
  const int expected[7] = {65, 42, 12, 24, 18, 30, 36};
  // The ability array is not in column order: 体力 at index 0 is 50 + 2.5 x 100 x 6 / 100 = 65,
  // while index 1 gets 42 from the seventh column's 700 and index 2 gets 12 from the second
  // column's 200.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(unit.abilities[i].value, expected[i]) << "ability " << i;
  EXPECT_EQ(unit.abilities[ability::kHp].current, 65);
  EXPECT_EQ(unit.level, 1);
  EXPECT_EQ(unit.bonusTotal, 5);
  EXPECT_EQ(unit.bonusPoints, 5);
  EXPECT_EQ(unit.id, 3);
}

// With every growth coefficient 0 at level 40, each ability starts at 0 and 体力 at 50, so each
// case's values show only what the 感性 points add.
TEST_F(UnitRules, SensePointsSpreadOverTheOtherAbilities) {
  struct Case {
    int sense, toOthers, toHp;
  };
  const Case cases[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 0, 1}, {5, 0, 2}, {6, 1, 2}, {12, 2, 5}};
  for (const Case& c : cases) {
    // Hire reuses the same state slot each round, and only 感性's allocation is written, so each
    // case overwrites the one before.
    GadgetUnitState& unit = Hire(5, 40);
    unit.abilities[ability::kSense].allocated = c.sense;
    rules->RecomputeUnit(false, 5);
    EXPECT_EQ(unit.abilities[ability::kDexterity].value, c.toOthers) << c.sense << " points";
    EXPECT_EQ(unit.abilities[ability::kSocial].value, c.toOthers) << c.sense << " points";
    EXPECT_EQ(unit.abilities[ability::kHp].value, 50 + c.toHp) << c.sense << " points";
    EXPECT_EQ(unit.abilities[ability::kSense].value, c.sense) << "感性 takes its own points once";
  }
}

TEST_F(UnitRules, ForcePointsAlsoRaiseHitPointsByHalf) {
  GadgetUnitState& unit = Hire(5, 40);
  unit.abilities[ability::kForce].allocated = 3;
  // Hit points are put far above the maximum to show that the recompute lowers them to 51, which
  // is 50 plus half of 3 truncated.
  unit.abilities[ability::kHp].current = 999;
  rules->RecomputeUnit(false, 5);
  EXPECT_EQ(unit.abilities[ability::kForce].value, 3);
  EXPECT_EQ(unit.abilities[ability::kHp].value, 51);
  EXPECT_EQ(unit.abilities[ability::kHp].current, 51) << "current hit points never above the maximum";
  // In these tests level 40 gives 83 bonus points, level 10 gives 23 and level 1 gives 5; the
  // allocated points are taken from that total.
  EXPECT_EQ(unit.bonusPoints, 83 - 3);
}

// The effect runs from 50 at skill level 0 to 100 at the maximum, so level 20 of 40 gives 50 + 20
// / 40 x 50 = 75 percent; the skill's cost of 10 is paid from the bonus points as well as the 10
// allocated.
TEST_F(UnitRules, OwnSkillsRaiseAbilitiesByPercent) {
  AddSkill(20, 1, 10, 1, effect::kForcePercent, 50, 100);
  GadgetUnitState& unit = Hire(5, 40);
  unit.abilities[ability::kForce].allocated = 10;
  unit.skillSlots[0].skillId = 20;
  unit.skillSlots[0].skillLevel = 20;  // halfway to the maximum of 40
  rules->RecomputeUnit(false, 5);
  EXPECT_EQ(unit.skillSlots[0].skillLevelMax, 40);
  EXPECT_EQ(rules->SkillEffects(5)[effect::kForcePercent], 75);
  EXPECT_EQ(unit.abilities[ability::kForce].value, 17);  // trunc(10 x 1.75)
  EXPECT_EQ(unit.bonusPoints, 83 - 10 - 10);
}

// Scope 1 marks the skill as working across the shop, so nothing is added to the unit's own effect
// table and 武力 stays at its 10 allocated points.
TEST_F(UnitRules, ShopWideSkillsLeaveTheUnitsOwnEffectsAlone) {
  AddSkill(21, 0, 5, 1, effect::kForcePercent, 50, 100, 1);
  GadgetUnitState& unit = Hire(5, 40);
  unit.abilities[ability::kForce].allocated = 10;
  unit.skillSlots[0].skillId = 21;
  rules->RecomputeUnit(false, 5);
  EXPECT_EQ(rules->SkillEffects(5)[effect::kForcePercent], 0);
  EXPECT_EQ(unit.abilities[ability::kForce].value, 10);
}

// Skills 30 and 31 are level-gated (free flag 0) and 32 is free; a unit keeps one level-gated
// skill, so the earlier slot is emptied and 30's cost of 10 is not charged.
TEST_F(UnitRules, ASecondLevelGatedSkillIsRemovedAndItsPointsComeBack) {
  AddSkill(30, 1, 10, 0);
  AddSkill(31, 1, 15, 0);
  AddSkill(32, 0, 7, 1);
  GadgetUnitState& unit = Hire(5, 40);
  unit.skillSlots[0].skillId = 30;
  unit.skillSlots[1].skillId = 31;
  unit.skillSlots[2].skillId = 32;
  rules->RecomputeUnit(false, 5);
  // Slots are checked in order, so the lower of the two level-gated skills goes.
  EXPECT_EQ(unit.skillSlots[0].skillId, 0);
  EXPECT_EQ(unit.skillSlots[1].skillId, 31);
  EXPECT_EQ(unit.skillSlots[2].skillId, 32) << "free skills are held together";
  EXPECT_EQ(unit.bonusPoints, 83 - 15 - 7) << "the second round gave the removed skill's cost back";
}

// Level, hire flag, allocations and skill slots are filled with stale values first, to show that
// the new-unit recompute clears each of them.
TEST_F(UnitRules, ANewUnitStartsFromItsTableAndTheBestTrainedRecord) {
  UnitRow& row = AddUnit(9);
  row.departmentAptitudes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  GadgetUnitState& unit = Unit(9);
  unit.level = 30;
  unit.hired = 1;
  unit.abilities[ability::kSocial].allocated = 4;
  unit.skillSlots[1].skillId = 77;
  world->system.image.bestTrained[9][0] = 2;
  world->system.image.bestTrained[9][2] = 4;
  world->system.image.bestTrained[9][8] = 5;
  rules->RecomputeUnit(true, 9);
  EXPECT_EQ(unit.level, 1);
  EXPECT_EQ(unit.hired, 0);
  EXPECT_EQ(unit.initWord, 100);
  EXPECT_EQ(unit.abilities[ability::kSocial].allocated, 0);
  EXPECT_EQ(unit.skillSlots[1].skillId, 0);
  // Every working department, the first and the last too: its aptitude plus the best trained.
  const int trained[9] = {2, 0, 4, 0, 0, 0, 0, 0, 5};
  for (int d = 0; d < 9; ++d) {
    EXPECT_EQ(unit.proficiency[d].base, d + 1) << d;
    EXPECT_EQ(unit.proficiency[d].trained, trained[d]) << d;
    EXPECT_EQ(unit.proficiency[d].total, d + 1 + trained[d]) << d;
  }
  EXPECT_EQ(unit.modifiers[7], 100);
}

// The remembered skill sits in the system record; it only returns to slot 3 once rememberSkills is
// 1, and then its cost of 5 comes off level 10's 23 points.
TEST_F(UnitRules, RememberedSkillsReturnToTheirSlotsWhenTheOptionIsOn) {
  AddSkill(40, 0, 5);
  GadgetUnitState& unit = Hire(5, 10);
  world->system.image.rememberedSkills[5][3] = 40;
  rules->RecomputeUnit(false, 5);
  EXPECT_EQ(unit.skillSlots[3].skillId, 0);
  world->system.image.rememberSkills = 1;
  rules->RecomputeUnit(false, 5);
  EXPECT_EQ(unit.skillSlots[3].skillId, 40);
  EXPECT_EQ(unit.bonusPoints, 23 - 5);
}

// ---- skills --------------------------------------------------------------------------------------

TEST_F(UnitRules, CanUseSkillGivesItsReasons) {
  // Reason 1 goes with an allowed skill, 3 with a level, grade or proficiency shortfall, 4 with a
  // skill the unit may not have at all, and 0 with a refusal that has no reason to show.
  AddSkill(50, 3, 10, 0);                                   // level-gated, grade 3
  AddSkill(51, 0, 10).requiredAttribute = 5;                // needs attribute 5
  AddSkill(52, 2, 10).requiredDepartmentA = 3;              // needs 接客 proficiency 2
  AddSkill(ids::skill::kCloneOnly, 0, 0);
  AddSkill(53, 0, 10);
  AddSkill(54, 1 << 30, 10, 0);                             // level-gated, a grade no level reaches
  // Level 59 is one short of grade 3's gate of 3 x 20 = 60, so the level checks below fail until
  // the level is raised.
  Hire(4, 59);
  Hire(ids::unit::kClone, 1);
  Unit(4).skillSlots[2].skillId = 53;
  struct Case {
    int unit, skill, slot;
    bool allowed;
    int reason;
  };
  const Case cases[] = {
      {4, 999, -1, false, 0},                    // no such row
      {4, -1, -1, false, 0},
      {ids::unit::kClone, ids::skill::kCloneOnly, -1, true, 1},
      {4, ids::skill::kCloneOnly, -1, false, 4},  // someone else's personal skill
      {4, 51, -1, false, 4},                     // attribute missing
      {4, 50, -1, false, 3},                     // level 59 < 60
      {4, 54, -1, false, 3},                     // level 59 < 20 x 2^30
      {4, 52, -1, false, 3},                     // proficiency 0 < 2
      {4, 53, -1, false, 0},                     // held in slot 2 already
      {4, 53, 2, true, 1},                       // ... unless it is that slot's own skill
  };
  for (const Case& c : cases) {
    const auto check = rules->CanUseSkill(c.unit, c.skill, c.slot);
    EXPECT_EQ(check.allowed, c.allowed) << "unit " << c.unit << " skill " << c.skill;
    EXPECT_EQ(check.reason, c.reason) << "unit " << c.unit << " skill " << c.skill;
  }
  // Each blocked case is then unblocked one at a time, which shows that the single condition named
  // in the table was the only thing in the way.
  world->tables.units[4].attributes[3] = 5;
  EXPECT_TRUE(rules->CanUseSkill(4, 51, -1).allowed);
  Unit(4).level = 60;
  EXPECT_TRUE(rules->CanUseSkill(4, 50, -1).allowed);
  // Department 3 at level 40 is at rank 2, which lends its members 2 proficiency, enough for skill
  // 52's grade 2; EffectiveProficiency uses the zero-based index 2 for department 3.
  Department(3).departmentLevel = 40;  // rank 2 lends the members 2
  EXPECT_EQ(rules->EffectiveProficiency(4, 2), 2);
  EXPECT_TRUE(rules->CanUseSkill(4, 52, -1).allowed);
}

// The announcement flag lives in the system record, so once set it holds for every later game too,
// not just this one.
TEST_F(UnitRules, AGradedSkillIsAnnouncedOnceEverAndOnlyForContractedUnits) {
  AddSkill(60, 1, 10);
  Hire(4, 1, department::kContractable);
  // Earlier setup may already have queued cards, so the list is cleared and only cards from
  // CanUseSkill are counted.
  world->navigation.entries.clear();
  EXPECT_TRUE(rules->CanUseSkill(4, 60, -1).allowed);
  EXPECT_TRUE(Cards().empty());
  Unit(4).department = department::kService;
  // Two calls after the move to a working department still give a single card, because
  // skillAnnounced[60] is set by the first.
  rules->CanUseSkill(4, 60, -1);
  rules->CanUseSkill(4, 60, -1);
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_EQ(Cards()[0], "ユニット4がスキルを編み出しました！|【技60】");
  EXPECT_EQ(world->system.image.skillAnnounced[60], 1);
}

TEST_F(UnitRules, SlotNamesAndEffectsFollowTheSkillLevel) {
  AddSkill(70, 1, 10, 1, 33, 5, 30);
  // The fields are skill 70 at skill level 20; SkillEffect is expected to fill in skillLevelMax on
  // the slot it is given.
  UnitSkillSlot slot{70, 0, 20, 0, 0};
  // The effect runs from 5 to 30 over 40 levels: 20 / 40 x 25 + 5 = 17.5, truncated to 17; at the
  // maximum the mastered name is shown.
  EXPECT_EQ(rules->SkillEffect(slot), 17);  // trunc(20 / 40 x 25 + 5)
  EXPECT_EQ(slot.skillLevelMax, 40);
  EXPECT_EQ(Utf8(rules->SkillSlotName(slot)), "技70");
  slot.skillLevel = 40;
  EXPECT_EQ(rules->SkillEffect(slot), 30);
  EXPECT_EQ(Utf8(rules->SkillSlotName(slot)), "極70");
}

// ---- names and ranks -----------------------------------------------------------------------------

TEST_F(UnitRules, NamesOfDepartmentsCategoriesAndRanks) {
  EXPECT_EQ(Utf8(rules->DepartmentName(1)), "料理");
  EXPECT_EQ(Utf8(rules->DepartmentName(10)), "待機");
  // Departments outside 1 to 10 and categories above 9 give an empty name, not an error.
  EXPECT_EQ(rules->DepartmentName(0), "");
  EXPECT_EQ(rules->DepartmentName(11), "");
  EXPECT_EQ(Utf8(rules->CategoryName(9)), "素材");
  EXPECT_EQ(rules->CategoryName(10), "");
  EXPECT_EQ(Utf8(rules->RankName(0)), "Ｆ");
  EXPECT_EQ(Utf8(rules->RankName(11)), "Ａ+");
  // Every rank outside 0 to 11, negative ones included, is shown as EX.
  for (int rank : {12, 40, -1}) EXPECT_EQ(rules->RankName(rank), "EX") << rank;
  EXPECT_EQ(RankIcon(0), 206);
  EXPECT_EQ(RankIcon(11), 217);
  EXPECT_EQ(RankIcon(12), 218);
  EXPECT_EQ(RankIcon(-1), 219);
}

// ---- floor powers, levels of new friends ---------------------------------------------------------

TEST_F(UnitRules, FloorPowersComeFromTheAbilities) {
  GadgetUnitState& unit = Hire(5, 1);
  // The ability values are written straight in with no recompute, so the powers read exactly these
  // stored numbers.
  unit.abilities[ability::kForce].value = 15;
  unit.abilities[ability::kSocial].value = 7;
  unit.abilities[ability::kIntellect].value = 8;
  unit.abilities[ability::kCollecting].value = 4;
  unit.abilities[ability::kDexterity].value = 6;
  EXPECT_EQ(rules->SecurityPower(5), 22);
  EXPECT_EQ(rules->ServicePower(5), 15);
  EXPECT_EQ(rules->CleaningPower(5), 10);
  unit.department = department::kSecurity;
  // Being a front worker needs both a floor department and at least one entry; cooking stays off
  // the floor even with entries.
  EXPECT_FALSE(rules->IsFrontWorker(5)) << "not on the floor yet";
  unit.entries = 1;
  EXPECT_TRUE(rules->IsFrontWorker(5));
  unit.department = department::kCooking;
  EXPECT_FALSE(rules->IsFrontWorker(5));
}

TEST_F(UnitRules, NewFriendsArriveAtTheAverageWorkingLevel) {
  AddUnit(ids::unit::kWandererStrong);
  AddUnit(20);
  // With no contracted units the average falls back to 1.
  EXPECT_EQ(rules->AverageWorkingLevel(20), 1);
  rules->MakeContractable(ids::unit::kWandererStrong);
  // The strong wanderer joins 100 levels above the average, so 1 gives 101 here, and later 18
  // gives 118.
  EXPECT_EQ(Unit(ids::unit::kWandererStrong).level, 101);
  EXPECT_EQ(Unit(ids::unit::kWandererStrong).department, department::kContractable);
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_EQ(Cards()[0], "【ユニット87】と契約可能になりました！|-");

  Hire(5, 10, department::kStandby);
  Hire(6, 21, department::kService);
  // The contractable wanderer is not counted: (10 + 21) / 2 = 15 truncated, plus 3 gives 18.
  EXPECT_EQ(rules->AverageWorkingLevel(20), 18) << "mean 15 of the contracted units, plus 3";
  EXPECT_EQ(rules->AverageWorkingLevel(ids::unit::kWandererStrong), 118);
  rules->MakeContractable(ids::unit::kWandererStrong);
  EXPECT_EQ(Unit(ids::unit::kWandererStrong).level, 101) << "only units not yet met";
}

// ---- wages and departments -----------------------------------------------------------------------

TEST_F(UnitRules, WagesFollowDepartmentCorrectionAndPersonalRules) {
  struct Case {
    int unit, department, level, correction, stage, discount;
    double rate;  // the unit's own wage rate
    int32_t wage;
  };
  // Level 21 is paid as 11 and level 5 as 1, so the base wage is 0.70 x 120 x 11 = 924 or 0.70 x
  // 120 x 1 = 84, before the department correction and the unit's own rate.
  const Case cases[] = {
      {5, department::kService, 21, 100, 1, 0, 1.0, 924},   // 0.70 x 120 x 11
      {5, department::kService, 5, 100, 1, 0, 1.0, 84},     // paid level at least 1
      {5, department::kService, 21, 150, 1, 0, 1.0, 1386},  // correction 150%
      {5, department::kStandby, 21, 150, 1, 0, 1.0, 0},     // standby earns nothing
      {5, department::kContractable, 21, 150, 1, 0, 1.0, 2772},  // the contract price
      {5, department::kService, 21, 100, 7, 0, 1.0, 4158},  // surge: at least 1.5, then x3
      {5, department::kService, 21, 100, 1, 10, 1.0, 831},  // 10% off by the unit's skill
      {5, department::kService, 21, 100, 1, 0, 1.5, 1386},  // 924 x 1.5
      {ids::unit::kShizuku, department::kService, 21, 100, 1, 0, 1.0, 0},
      {ids::unit::kNeina, department::kService, 21, 100, 1, 0, 1.5, 693},  // 924 x 1.5 x 0.5
      {ids::unit::kQuarterWageA, department::kService, 21, 300, 1, 0, 2.0, 231},  // a quarter, whatever the rate
  };
  for (const Case& c : cases) {
    // AddUnit runs again each round so the wage rate is reset, and the skill discount is written
    // into the side tables instead of being worked out by a recompute.
    AddUnit(c.unit).wageRate = c.rate;
    GadgetUnitState& unit = Unit(c.unit);
    unit.department = c.department;
    unit.level = c.level;
    Department(c.department).wageCorrection = c.correction;
    world->player.image.stageNumber = c.stage;
    side->skillEffects[c.unit][effect::kWageDiscount] = c.discount;
    EXPECT_EQ(rules->UnitWage(c.unit), c.wage) << "unit " << c.unit << " department " << c.department;
  }
}

TEST_F(UnitRules, TheWageSurgeEndsWithTheEmpiresDeal) {
  // The surge needs stage 7 with the empire's deal not refused; stage 6 has no surge even when the
  // mark is cleared.
  world->player.image.stageNumber = 7;
  EXPECT_TRUE(rules->WageSurge());
  world->player.image.doneMarks[ids::event::kEmpireDealRefused] = 1;
  EXPECT_FALSE(rules->WageSurge());
  world->player.image.stageNumber = 6;
  world->player.image.doneMarks[ids::event::kEmpireDealRefused] = 0;
  EXPECT_FALSE(rules->WageSurge());
}

TEST_F(UnitRules, RefreshClampsDepartmentsAndSumsTheirWages) {
  GadgetDepartmentState& d = Department(3);
  d.wageCorrection = 40;
  d.levelLimit = 1500;
  d.levelGrowthRate = 400;
  d.skillGrowthRate = 60;
  d.skillLimit = 12;
  d.memberLimit = 11;
  Hire(5, 21, department::kService);
  Hire(6, 1, department::kService);
  d.members[0] = 5;
  d.members[3] = 6;
  // Without a reset, each setting is clamped into its range: the wage correction rises to at least
  // 50, and the level limit, both growth rates, the skill limit and the member limit fall to their
  // caps.
  rules->RefreshDepartments(false);
  EXPECT_EQ(d.wageCorrection, 50);
  EXPECT_EQ(d.levelLimit, 999);
  EXPECT_EQ(d.levelGrowthRate, 300);
  EXPECT_EQ(d.skillGrowthRate, 50);
  EXPECT_EQ(d.skillLimit, 10);
  EXPECT_EQ(d.memberLimit, 10);
  // Only units listed in the member slots are summed, at the clamped correction of 50: 924 / 2 =
  // 462 for level 21 and 84 / 2 = 42 for level 1.
  EXPECT_EQ(d.departmentWages, 462 + 42);  // at half pay: 924 / 2 and 84 / 2
  d.levelLimit = 3;
  rules->RefreshDepartments(false);
  EXPECT_EQ(d.levelLimit, 20);

  // A reset puts the department back to its starting values, emptying the members so the wage
  // total falls to 0.
  rules->RefreshDepartments(true);
  EXPECT_EQ(d.wageCorrection, 100);
  EXPECT_EQ(d.memberLimit, 2);
  EXPECT_EQ(d.skillLimit, 2);
  EXPECT_EQ(d.skillGrowthRate, 5);
  EXPECT_EQ(d.members[0], 0);
  EXPECT_EQ(d.departmentWages, 0);
  EXPECT_EQ(d.dayRates[0], 100);
}

// ---- random helpers, the experience curve, tips --------------------------------------------------

TEST_F(UnitRules, ExperienceNeededGrowsWithTheCubeUpToStepAThousand) {
  // The need is 2 x level cubed, so 21 gives 2 x 9261 = 18522; from level 1000 on it stays at
  // 2,000,000,000, and level 0 needs nothing.
  EXPECT_EQ(ExperienceNeed(1), 2);
  EXPECT_EQ(ExperienceNeed(21), 18522);
  EXPECT_EQ(ExperienceNeed(1000), 2'000'000'000);
  EXPECT_EQ(ExperienceNeed(5000), 2'000'000'000);
  EXPECT_EQ(ExperienceNeed(0), 0);
}

TEST_F(UnitRules, RandomGrowthDependsOnBothDraws) {
  // Per these cases the second draw raises the factor by one percent per point and the third
  // lowers it by half a percent per point, before the result is doubled.
  EXPECT_EQ(GadgetShopRules::RandomGrowthWith(10, 0, 0), 202);   // 2 x trunc(1.00 x 101)
  EXPECT_EQ(GadgetShopRules::RandomGrowthWith(10, 10, 0), 222);  // 2 x trunc(1.10 x 101)
  EXPECT_EQ(GadgetShopRules::RandomGrowthWith(10, 0, 10), 200);  // 2 x trunc(0.995 x 101)
  EXPECT_EQ(GadgetShopRules::RandomGrowthWith(0, 0, 10), 0);
  // With both draws at their limits the result for 10 stays between 200 and 222, and it is always
  // even because of the doubling.
  for (int i = 0; i < 50; ++i) {
    const int32_t g = rules->RandomGrowth(10);
    EXPECT_GE(g, 200);
    EXPECT_LE(g, 222);
    EXPECT_EQ(g % 2, 0);
  }
}

TEST_F(UnitRules, StochasticRoundGoesUpWithTheChanceOfTheFraction) {
  // A fraction of .5 rounds up only when the draw is below 50, so 49 goes up and 50 stays down; a
  // whole number never moves.
  EXPECT_EQ(GadgetShopRules::StochasticRoundWith(2.5, 49), 3);
  EXPECT_EQ(GadgetShopRules::StochasticRoundWith(2.5, 50), 2);
  EXPECT_EQ(GadgetShopRules::StochasticRoundWith(3.0, 0), 3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rules->StochasticRound(4.0), 4);
}

// The shown flag is kept in the player record, so a second call for tip 6 adds nothing, and tip 7,
// which has no row, gives no card at all.
TEST_F(UnitRules, ATipIsShownOncePerGame) {
  AdviceRow& row = world->tables.advice[6];
  row.used = true;
  row.title = Sjis("部門のランク");
  rules->ShowTip(6);
  rules->ShowTip(6);
  rules->ShowTip(7);  // no such row
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_EQ(Cards()[0], "『部門のランク』|-");
  EXPECT_EQ(world->navigation.entries[0].kind, 3);
  EXPECT_EQ(world->player.image.tipShown[6], 1);
}

}  // namespace
}  // namespace qel::testing
