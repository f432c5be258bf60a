// Growth: growth factors, unit and skill experience with the level limits, department levels,
// proficiency training, learnable skills, allocation and learning skills.
#include <gtest/gtest.h>

#include <climits>     // INT32_MAX
#include <cmath>       // std::trunc
#include <filesystem>  // the system record written on a new best

#include "app/scene.h"
#include "data/game_ids.h"
#include "unit_fixture.h"

namespace qel::testing {
namespace {

using Growth = UnitRulesFixture;

// A scene that only asks questions.
class AskingScene : public SceenBase {
 public:
  // Returning false means the scene never consumes input, so LearnSkill's confirm flow is driven
  // only by what the test writes into the world's confirm block and dialog.
  bool HandleInput(int) override { return false; }
  // Bind only forwards to BaseBind, which attaches the scene to the given world under the given
  // scene id.
  void Bind(int sceneId, World& world) override { BaseBind(sceneId, world); }
  void Draw() override {}
  void OnOpen() override {}
  void OnClosed() override {}
};

// ---- growth factors ------------------------------------------------------------------------------

TEST_F(Growth, GrowthFactorsAreCorrectedByTheWageCorrection) {
  struct Case {
    int rate, correction;
    double level;
  };
  // Each row is rate, wage correction and expected factor. The level cases fit rate/100 times a
  // correction term of 0.5 at 50, 0.8 at 80, 1 at 100, 1.375 at 150 and 2.5 at 300. For example,
  // rate 200 with correction 300 gives 2 × 2.5 = 5.0.
  const Case levelCases[] = {{100, 150, 1.375}, {100, 50, 0.5}, {100, 100, 1.0}, {200, 300, 5.0}, {300, 80, 2.4}};
  for (const Case& c : levelCases) {
    Department(3).levelGrowthRate = c.rate;
    Department(3).wageCorrection = c.correction;
    EXPECT_DOUBLE_EQ(rules->LevelGrowthFactor(3), c.level) << c.rate << " " << c.correction;
  }
  // With correction 100 the skill factor is 1 + rate/100, so rate 5 gives 1.05. That is the value
  // the next test relies on for department 3.
  const Case skillCases[] = {{5, 100, 1.05}, {5, 150, 2.8875}, {50, 50, 0.75}};
  for (const Case& c : skillCases) {
    Department(3).skillGrowthRate = c.rate;
    Department(3).wageCorrection = c.correction;
    EXPECT_DOUBLE_EQ(rules->SkillGrowthFactor(3), c.level) << c.rate << " " << c.correction;
  }
}

TEST_F(Growth, ATrainingStepOfFactor105GivesTwoForDrawsZeroToFive) {
  const double factor = rules->SkillGrowthFactor(3);  // rate 5, correction 100
  // Every draw from 0 to 100 is checked. Draws 0 through 5 (six values) must round factor 1.05 up
  // to 2, and every other draw must give 1.
  for (int draw = 0; draw <= 100; ++draw)
    EXPECT_EQ(GadgetShopRules::StochasticRoundWith(factor, draw), draw <= 5 ? 2 : 1) << "draw " << draw;
}

// ---- unit experience -----------------------------------------------------------------------------

TEST_F(Growth, AUnitAtItsDepartmentsLevelLimitStopsWithAHint) {
  AddSkill(20, 0, 5);
  GadgetUnitState& unit = Hire(5, 20, department::kService);
  unit.skillSlots[0].skillId = 20;
  // Experience starts one short of level 21's need, so any gain would pay for a level if the limit
  // allowed it.
  unit.experience = ExperienceNeed(21) - 1;
  // The navigation list is cleared so that only the level-limit hint from this gain is counted as
  // a card.
  world->navigation.entries.clear();
  rules->GainUnitExperience(5, 10, 0);
  EXPECT_EQ(unit.level, 20);
  // Experience still accrues past the need while the unit is held at the department's limit of 20.
  EXPECT_GE(unit.experience, ExperienceNeed(21));
  EXPECT_EQ(unit.skillSlots[0].experience, 0) << "no skill experience while held";
  ASSERT_EQ(Cards().size(), 1u);
  EXPECT_EQ(Cards()[0], "接客部門のレベル上限に達し、|成長できないユニットがいます。");

  // Raising the limit to 21 lets the experience already stored pay for the level on the next gain,
  // and skill experience then flows again.
  Department(department::kService).levelLimit = 21;
  const int32_t before = unit.experience;
  rules->GainUnitExperience(5, 10, 0);
  EXPECT_EQ(unit.level, 21);
  EXPECT_LT(unit.experience, before) << "the level's need was paid";
  EXPECT_GT(unit.skillSlots[0].experience, 0);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], "【ユニット5】がレベルアップ！");
}

TEST_F(Growth, AStandbyUnitStopsAtItsRecordsLimitWithoutAHint) {
  GadgetUnitState& unit = Hire(5, 20, department::kStandby);
  // The unit starts five below the largest int32_t, so a strength-10 gain (at least 200) must
  // saturate rather than overflow.
  unit.experience = INT32_MAX - 5;
  rules->GainUnitExperience(5, 10, 0);
  EXPECT_EQ(unit.level, 20);
  EXPECT_EQ(unit.experience, INT32_MAX) << "experience is held, not wrapped";
  EXPECT_TRUE(Cards().empty());
}

TEST_F(Growth, AtTheTopLevelOnlySkillsGrow) {
  AddSkill(20, 0, 5);
  GadgetUnitState& unit = Hire(5, 999, department::kStandby);
  unit.skillSlots[0].skillId = 20;
  unit.skillSlots[1].skillId = 20;  // not refused: no recomputation runs here
  // One below the maximum, so this slot must clamp at INT32_MAX instead of wrapping negative.
  unit.skillSlots[1].experience = INT32_MAX - 1;
  unit.experience = 77;
  rules->GainUnitExperience(5, 10, 0);
  EXPECT_EQ(unit.level, 999);
  // Unit experience is left untouched at the top level; only the skill slots receive the gain.
  EXPECT_EQ(unit.experience, 77);
  // HandGrowth for strength 10 is at least 2 × trunc(0.995 × 101) = 200 (r1 = 0, r2 = 10), so slot
  // 0 must collect at least that much. Its skill level still stays at 1.
  EXPECT_GE(unit.skillSlots[0].experience, 200);
  EXPECT_EQ(unit.skillSlots[0].skillLevel, 1);
  EXPECT_EQ(unit.skillSlots[1].experience, INT32_MAX);
  EXPECT_EQ(unit.skillSlots[1].skillLevel, 1);
}

TEST_F(Growth, SkillLevelsStopAtTheirMaximum) {
  AddSkill(20, 1, 5);
  GadgetUnitState& unit = Hire(5, 999, department::kStandby);
  // Two billion experience is far beyond any need, yet the slot is expected to stay at level 40
  // and to report 40 as its maximum.
  unit.skillSlots[2] = UnitSkillSlot{20, 2'000'000'000, 40, 0, 0};
  rules->GainUnitExperience(5, 10, 0);
  EXPECT_EQ(unit.skillSlots[2].skillLevel, 40);
  EXPECT_EQ(unit.skillSlots[2].skillLevelMax, 40);
}

TEST_F(Growth, LevelUpsAllocateAutomaticallyAndLiftTheDollMaker) {
  struct Case {
    bool autoAllocate;
    int dollSense, makerSense;
  };
  // The doll reaches level 15 (bonus total 33); the maker had 23 points at level 10.
  const Case cases[] = {{true, 33, 23 + 2 * 5}, {false, 0, 0}};
  // Each level-up is followed by the unit's growth line (situation 11).
  world->system.image.showUnitMessages = 1;
  // Each unit gets one line in situation 11, so the log shows which unit spoke after each
  // level-up.
  world->randomVoices.situations[11].push_back({108, Sjis("できた")});
  world->randomVoices.situations[11].push_back({ids::unit::kAyano, Sjis("負けない")});
  for (const Case& c : cases) {
    world->system.image.autoAllocate = c.autoAllocate;
    // The log is cleared per case so that the expected four lines are compared against this case's
    // gain alone.
    world->messageLog.Clear();
    GadgetUnitState& maker = Hire(ids::unit::kAyano, 10);
    maker.abilities[ability::kSense].allocated = 0;
    GadgetUnitState& doll = Hire(108, 14);
    doll.abilities[ability::kSense].allocated = 0;
    // The doll sits one below level 15's need, so a single gain lifts it exactly one level.
    doll.experience = ExperienceNeed(15) - 1;
    rules->GainUnitExperience(108, 10, 0);
    EXPECT_EQ(doll.level, 15);
    EXPECT_EQ(doll.abilities[ability::kSense].allocated, c.dollSense);
    EXPECT_EQ(maker.level, 15);
    EXPECT_EQ(maker.abilities[ability::kSense].allocated, c.makerSense);
    // The order is fixed: the doll's level-up and voice come first, then the maker's, which the
    // log names as unit 12.
    const std::vector<std::string> expected = {"【ユニット108】がレベルアップ！", "【ユニット108】「できた」",
                                               "【ユニット12】がレベルアップ！", "【ユニット12】「負けない」"};
    EXPECT_EQ(LogLines(), expected);
  }
}

// ---- departments ---------------------------------------------------------------------------------

TEST_F(Growth, ADepartmentRanksUpAtLevelTwentyAndStopsAtItsLimit) {
  AdviceRow& tip = world->tables.advice[6];
  // Advice row 6 is marked used so that its title appears as the second card after the rank-up
  // card.
  tip.used = true;
  tip.title = Sjis("部門のランク");
  GadgetDepartmentState& d = Department(department::kService);
  d.departmentLevel = 19;
  // One short of level 20's need, so the gain of strength 10 crosses into level 20, where the rank
  // changes.
  d.departmentExp = ExperienceNeed(20) - 1;
  rules->GainDepartmentExperience(department::kService, 10);
  EXPECT_EQ(d.departmentLevel, 20);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"接客部門のレベルが上がりました！"});
  const std::vector<std::string> cards = {"接客部門のランクが上がりました！|-", "『部門のランク』|-"};
  EXPECT_EQ(Cards(), cards);
  EXPECT_EQ(world->system.image.bestDepartmentLevel[department::kService], 20);
  // The best department level is written to save0.dat immediately, not at some later save point.
  EXPECT_TRUE(std::filesystem::exists(root.path() + "/save/save0.dat")) << "a new best is saved at once";

  world->navigation.entries.clear();
  // Even INT32_MAX stored experience cannot pass the limit of 20; the gain instead produces the
  // single limit card.
  d.departmentExp = INT32_MAX;
  rules->GainDepartmentExperience(department::kService, 10);
  EXPECT_EQ(d.departmentLevel, 20) << "level limit 20";
  EXPECT_EQ(Cards(), std::vector<std::string>{"接客部門レベルが上限に達しました。|【投資】で限界を伸ばす必要があります。"});
}

// Experience from one piece of work of strength b for random draws r1 and r2 (each 0..10):
// 2 x trunc(((100 + r1) - 0.05 x r2) / 100 x (b^2 + 1)).
int32_t HandGrowth(int b, int r1, int r2) { return 2 * int32_t(std::trunc(((100 + r1) - 0.05 * r2) / 100 * (b * b + 1))); }

// The experience that the world's generator, as it stands, will give to a piece of work of
// strength b: its next two draws.
int32_t NextGrowth(const Random& generator, int b) {
  // The copy keeps the world's generator unmoved, so the rules later draw the same two values. The
  // test relies on those being the rules' first two Next(10) calls.
  Random copy = generator;
  const int r1 = copy.Next(10);
  const int r2 = copy.Next(10);
  return HandGrowth(b, r1, r2);
}

TEST_F(Growth, UnitExperienceTakesTheBonusTraitFourAndTheGrowthFactor) {
  struct Case {
    double bonus;
    bool fastLearner;
    int rate, correction;
    double factor, multiplier;  // by hand: the department's growth factor and 1 + bonus/100 (+0.1)
  };
  // Each row is bonus, trait, rate, correction, factor and multiplier. For example, bonus 50 plus
  // the trait gives a multiplier of 1.6, and with factor 1.375 and g = 20 the unit ends at 100 +
  // trunc(44) = 144.
  const Case cases[] = {
      {0, false, 100, 100, 1.0, 1.0},   {50, false, 100, 100, 1.0, 1.5},  {0, true, 100, 100, 1.0, 1.1},
      {50, true, 100, 150, 1.375, 1.6}, {20, false, 200, 80, 1.6, 1.2},   {0, false, 100, 50, 0.5, 1.0},
  };
  for (const Case& c : cases) {
    UnitRow& row = AddUnit(5);
    // Trait 4 in the second innate slot is the one that adds 0.1 to the multiplier.
    row.innateTraits = {0, c.fastLearner ? 4 : 0, 0, 0};
    GadgetUnitState& unit = Hire(5, 10, department::kService);  // need(11) = 2,662: no level-up here
    unit.experience = 100;
    Department(department::kService).levelGrowthRate = c.rate;
    Department(department::kService).wageCorrection = c.correction;
    // The growth is read before the gain, because the gain advances the world's generator.
    const int32_t g = NextGrowth(world->random, 3);
    rules->GainUnitExperience(5, 3, c.bonus);
    // Truncation happens once, after multiplying factor, multiplier and g, not per step.
    EXPECT_EQ(unit.experience, 100 + int32_t(std::trunc(c.factor * c.multiplier * g)))
        << "bonus " << c.bonus << " trait " << c.fastLearner << " rate " << c.rate << " correction " << c.correction
        << " g " << g;
    EXPECT_EQ(unit.level, 10);
  }
}

TEST_F(Growth, TheDepartmentThresholdIsTheNeedTimesTheGrowthFactor) {
  struct Case {
    int correction;
    int32_t expAfterGain;  // departmentExp once the work's experience is added
    int32_t wantLevel, wantExp;
  };
  // Level 4: need(5) = 250; with correction 150 the factor is 1.375 (threshold 343), with 50 it is
  // 0.5 (threshold 125). A level needs more than the threshold; the threshold is paid.
  const Case cases[] = {{150, 343, 4, 343}, {150, 344, 5, 1}, {50, 125, 4, 125}, {50, 126, 5, 1}, {100, 251, 5, 1}};
  for (const Case& c : cases) {
    GadgetDepartmentState& d = Department(department::kService);
    d.departmentLevel = 4;
    d.wageCorrection = c.correction;
    // g is read before departmentExp is set, so the stored value plus the rules' own draw lands
    // exactly on expAfterGain.
    const int32_t g = NextGrowth(world->random, 2);
    d.departmentExp = c.expAfterGain - g;
    rules->GainDepartmentExperience(department::kService, 2);
    EXPECT_EQ(d.departmentLevel, c.wantLevel) << "correction " << c.correction << " exp " << c.expAfterGain;
    EXPECT_EQ(d.departmentExp, c.wantExp) << "correction " << c.correction << " exp " << c.expAfterGain;
  }
}

TEST_F(Growth, ABestDepartmentLevelAboveTheLimitStaysAndKeepsTheSkillsItAllows) {
  // An earlier game took 接客 to level 45 (rank 2); this game's limit is still 20. A skill of grade
  // 2 that asks for 接客 is allowed by that rank alone.
  AddSkill(40, 2, 0).requiredDepartmentA = department::kService;
  // The best record of 45 is set before hiring, and the department takes its level from that
  // record. The assertion below checks this.
  world->system.image.bestDepartmentLevel[department::kService] = 45;
  GadgetUnitState& unit = Hire(5, 10, department::kService);
  ASSERT_EQ(Department(department::kService).departmentLevel, 45);
  unit.skillSlots[0].skillId = 40;
  // Recomputing checks the skill's department requirement, which level 45 meets.
  rules->RecomputeUnit(false, 5);
  ASSERT_EQ(unit.skillSlots[0].skillId, 40);
  for (int work = 0; work < 3; ++work) {
    rules->GainDepartmentExperience(department::kService, 10);
    // Each gain must neither raise nor lower a level that is already above the limit, and the
    // skill must survive the recomputation that follows.
    EXPECT_EQ(Department(department::kService).departmentLevel, 45) << "the limit stops growth, takes nothing";
    rules->RecomputeUnit(false, 5);
    EXPECT_EQ(unit.skillSlots[0].skillId, 40) << "work " << work;
  }
  EXPECT_EQ(world->system.image.bestDepartmentLevel[department::kService], 45);
}

// ---- proficiency ---------------------------------------------------------------------------------

TEST_F(Growth, ProficiencyStopsAtTheSkillLimitWithAHintBelowTen) {
  struct Case {
    int base, skillLimit;
    bool hint;
  };
  // Each row is the unit's aptitude for index 2, the department's skill limit, and whether a hint
  // card is expected. A hint appears only when the limit is below 10.
  const Case cases[] = {{2, 2, true}, {5, 2, true}, {10, 10, false}};
  for (const Case& c : cases) {
    // Navigation is reset each case so the card count reflects only this case's call.
    world->navigation = NavigationMessages{};
    AddUnit(5).departmentAptitudes[2] = c.base;
    GadgetUnitState& unit = Hire(5, 10, department::kService);
    Department(department::kService).skillLimit = c.skillLimit;
    // Progress of 100 would pass the first step, but the limit holds it at 40 × (0 + 1) = 40.
    unit.proficiency[2].progress = 100;
    rules->GainProficiency(5);
    EXPECT_EQ(unit.proficiency[2].progress, 40) << "held at 40 x (trained + 1)";
    EXPECT_EQ(unit.proficiency[2].trained, 0);
    EXPECT_EQ(Cards().size(), c.hint ? 1u : 0u) << "base " << c.base << " limit " << c.skillLimit;
  }
  // No case may log a rank-up.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(Growth, ProficiencyRanksUpPastFortyTimesTheNextStep) {
  GadgetUnitState& unit = Hire(5, 10, department::kService);
  // Exactly 40 is not yet a rank-up; the next gain pushes it past 40 × (0 + 1).
  unit.proficiency[2].progress = 40;
  rules->GainProficiency(5);
  EXPECT_EQ(unit.proficiency[2].trained, 1);
  EXPECT_GE(unit.proficiency[2].progress, 41) << "progress is cumulative";
  EXPECT_EQ(LogLines(), std::vector<std::string>{"【ユニット5】の【接客】技能がランクアップ！"});
  // The rank reached is also kept in the best-trained record for unit 5, index 2.
  EXPECT_EQ(world->system.image.bestTrained[5][2], 1);
  rules->RecomputeUnit(false, 5);
  // The total only reflects the new rank after RecomputeUnit runs.
  EXPECT_EQ(unit.proficiency[2].total, 1);
}

TEST_F(Growth, ProficiencyNeedsAWorkingDepartment) {
  GadgetUnitState& unit = Hire(5, 10, department::kStandby);
  rules->GainProficiency(5);
  // A standby unit gains no progress in any index.
  for (const UnitProficiency& p : unit.proficiency) EXPECT_EQ(p.progress, 0);
}

// ---- learnable skills ----------------------------------------------------------------------------

TEST_F(Growth, RefreshLearnableAnnouncesNewSkillsUnlessSilent) {
  AddSkill(90, 0, 10);
  GadgetUnitState& unit = Hire(5, 10);
  world->system.image.bestDepartmentLevel[4] = 30;
  world->system.image.bestPurchaseLevel[2] = 7;
  world->system.image.bestTrained[5][0] = 3;
  world->navigation.entries.clear();
  // Clearing the flag makes skill 90 new again for both refreshes below.
  side->learnable[5][90] = 0;
  // A silent refresh still sets the learnable flag. It also copies the best records (department
  // level, purchase level, trained rank) into the live state, as the checks that follow show.
  rules->RefreshLearnable(true, 5);
  EXPECT_TRUE(Cards().empty());
  EXPECT_EQ(side->learnable[5][90], 1);
  EXPECT_EQ(Department(4).departmentLevel, 30);
  EXPECT_EQ(world->player.image.destinations[2].purchaseLevel, 7);
  EXPECT_EQ(unit.proficiency[0].total, 3);

  side->learnable[5][90] = 0;
  // Unit id -1 still reaches unit 5, and without silence the newly learnable skill produces a
  // card.
  rules->RefreshLearnable(false, -1);
  EXPECT_EQ(Cards(), std::vector<std::string>{"ユニット5がスキル習得可能になった！|【技90】"});
  // The flag is already 1, so a second refresh finds nothing new to announce.
  rules->RefreshLearnable(false, -1);
  EXPECT_EQ(Cards().size(), 1u) << "announced once";
}

// ---- allocation ----------------------------------------------------------------------------------

TEST_F(Growth, AllocationMovesBonusPointsOneAtATime) {
  // Level 1 gives 5 bonus points (2 × 1 + 3).
  GadgetUnitState& unit = Hire(5, 1);  // 5 bonus points
  struct Step {
    int amount, allocated, bonus;
  };
  // Each step is clamped to what is available. +7 moves only 5 points, -2 returns 2, and -9
  // returns only the remaining 3.
  const Step steps[] = {{7, 5, 0}, {-2, 3, 2}, {-9, 0, 5}};
  for (const Step& s : steps) {
    rules->AdjustAllocation(5, ability::kDexterity, s.amount);
    EXPECT_EQ(unit.abilities[ability::kDexterity].allocated, s.allocated) << s.amount;
    EXPECT_EQ(unit.bonusPoints, s.bonus) << s.amount;
  }
}

TEST_F(Growth, AUnitWithoutAContractCannotBeChanged) {
  GadgetUnitState& unit = Hire(5, 1, department::kContractable);
  rules->AdjustAllocation(5, ability::kDexterity, 1);
  // While the refusal card is showing, a second refusal adds no card.
  rules->AdjustAllocation(5, ability::kDexterity, 1);  // a card is showing: no second one
  EXPECT_EQ(unit.abilities[ability::kDexterity].allocated, 0);
  EXPECT_EQ(Cards(), std::vector<std::string>{"雇用契約を結ぶまでは、|ユニットの能力を変更できません！"});
  AddSkill(80, 0, 5);
  // Learning is refused for such a unit as well.
  EXPECT_FALSE(rules->PrepareLearnSkill(5, 0, 80).possible);
}

// ---- learning skills -----------------------------------------------------------------------------

TEST_F(Growth, LearningWithThreeBonusPointsAndCostFiveTakesTwoFromSense) {
  AddSkill(80, 0, 5);
  // Level 10 gives 23 points. With 20 in sense, 3 bonus points remain.
  GadgetUnitState& unit = Hire(5, 10);  // 23 points
  unit.abilities[ability::kSense].allocated = 20;
  rules->RecomputeUnit(false, 5);
  ASSERT_EQ(unit.bonusPoints, 3);
  world->navigation.entries.clear();

  const auto plan = rules->PrepareLearnSkill(5, 0, 80);
  ASSERT_TRUE(plan.possible);
  EXPECT_EQ(plan.cost, 5);
  EXPECT_EQ(Utf8(plan.question), "ボーナスor感性【5点】を消費して、<br>【技80】を習得させますか？");
  // A cost of 5 uses the 3 bonus points first, then takes 2 from sense, leaving 18.
  rules->CommitLearnSkill(5, 0, 80, plan.cost);
  EXPECT_EQ(unit.skillSlots[0].skillId, 80);
  EXPECT_EQ(unit.abilities[ability::kSense].allocated, 18);
  EXPECT_EQ(unit.bonusPoints, 0);
  // The learned skill is recorded per unit and per slot in the system's remembered-skills table.
  EXPECT_EQ(world->system.image.rememberedSkills[5][0], 80);
  EXPECT_EQ(Cards(), std::vector<std::string>{"ユニット5が【技80】を習得しました。|-"});
}

TEST_F(Growth, AForgottenSkillIsRefunded) {
  AddSkill(80, 0, 5);
  GadgetUnitState& unit = Hire(5, 10);
  unit.skillSlots[1].skillId = 80;
  rules->RecomputeUnit(false, 5);
  // Holding skill 80 (cost 5) leaves 23 - 5 = 18 bonus points.
  ASSERT_EQ(unit.bonusPoints, 18);
  world->navigation.entries.clear();

  // Skill id 0 as the target means forgetting the slot's skill, and the plan's cost is negative by
  // the skill's full cost.
  const auto plan = rules->PrepareLearnSkill(5, 1, 0);
  ASSERT_TRUE(plan.possible);
  EXPECT_EQ(plan.cost, -5);
  EXPECT_EQ(Utf8(plan.question), "【技80】を忘却しますか？");
  rules->CommitLearnSkill(5, 1, 0, plan.cost);
  EXPECT_EQ(unit.skillSlots[1].skillId, 0);
  EXPECT_EQ(unit.bonusPoints, 23);
  // The recomputation finds the skill learnable again before the forgetting is announced.
  const std::vector<std::string> cards = {"ユニット5がスキル習得可能になった！|【技80】", "ユニット5が【技80】を忘却しました。|-"};
  EXPECT_EQ(Cards(), cards);
  EXPECT_FALSE(rules->PrepareLearnSkill(5, 1, 0).possible) << "nothing left to forget";
}

TEST_F(Growth, ChangingASkillAsksWithTheRightPrice) {
  AddSkill(80, 0, 5);
  AddSkill(81, 0, 3);
  AddSkill(85, 0, 9);
  GadgetUnitState& unit = Hire(5, 10);
  unit.skillSlots[0].skillId = 80;
  rules->RecomputeUnit(false, 5);
  const auto cheaper = rules->PrepareLearnSkill(5, 0, 81);
  // Changing from cost 5 to cost 3 refunds the difference of 2. Going to cost 9 charges only 4,
  // although the question quotes the full 9.
  EXPECT_EQ(cheaper.cost, -2);
  EXPECT_EQ(Utf8(cheaper.question), "【技81】に変更させますか？");
  const auto dearer = rules->PrepareLearnSkill(5, 0, 85);
  EXPECT_EQ(dearer.cost, 4);
  EXPECT_EQ(Utf8(dearer.question), "ボーナスor感性【9点】を消費して、<br>【技85】に変更させますか？");
}

TEST_F(Growth, TooFewPointsMakeTheHeroineSaySo) {
  AddSkill(86, 0, 50);
  // Level 1 has 5 points. With 2 in sense, 3 bonus points remain, far below the cost of 50.
  GadgetUnitState& unit = Hire(5, 1);
  unit.abilities[ability::kSense].allocated = 2;
  rules->RecomputeUnit(false, 5);
  EXPECT_FALSE(rules->PrepareLearnSkill(5, 0, 86).possible);
  // The refusal is voiced by one queued event with two lines, and the second line quotes the
  // skill's cost of 50.
  ASSERT_EQ(world->events.pending.size(), 1u);
  const GadgetEventDetail& line = world->events.pending[0];
  EXPECT_EQ(line.speaker, ids::character::kNeina);
  EXPECT_EQ(line.face, 1);
  EXPECT_EQ(Utf8(line.lines[0]), "このスキルを習得するには、");
  EXPECT_EQ(Utf8(line.lines[1]), "あと【50点】が必要ですね");
}

TEST_F(Growth, LearnSkillWaitsForTheAnswer) {
  AddSkill(80, 0, 5);
  Hire(5, 10);
  AskingScene scene;
  // The scene must be bound to the world before LearnSkill can open the confirm block.
  scene.Bind(7, *world);
  struct Case {
    int answer;
    GadgetShopRules::LearnStep step;
    int32_t skill;
  };
  const Case cases[] = {{1, GadgetShopRules::LearnStep::kDeclined, 0}, {0, GadgetShopRules::LearnStep::kLearned, 80}};
  for (const Case& c : cases) {
    // The first call opens the confirm block and sets the question, then returns pending.
    EXPECT_EQ(rules->LearnSkill(scene, 5, 2, 80), GadgetShopRules::LearnStep::kPending);
    EXPECT_EQ(world->blocks[scene::kConfirm].openRequest, 1);
    EXPECT_EQ(Utf8(world->dialog.question), "ボーナスor感性【5点】を消費して、<br>【技80】を習得させますか？");
    // While the block is still requested and not closed, a repeated call stays pending and opens
    // nothing new.
    EXPECT_EQ(rules->LearnSkill(scene, 5, 2, 80), GadgetShopRules::LearnStep::kPending);
    // Clearing the request and setting closed simulates the dialog closing with the given answer:
    // 1 declines and leaves slot 2 empty, 0 learns skill 80.
    world->blocks[scene::kConfirm].openRequest = 0;
    world->blocks[scene::kConfirm].closed = 1;
    world->dialog.answer = c.answer;
    EXPECT_EQ(rules->LearnSkill(scene, 5, 2, 80), c.step);
    EXPECT_EQ(Unit(5).skillSlots[2].skillId, c.skill);
  }
  // Skill 80 already sits in slot 2 after the second case, so learning it into slot 1 is refused
  // at once.
  EXPECT_EQ(rules->LearnSkill(scene, 5, 1, 80), GadgetShopRules::LearnStep::kRefused) << "held already";
}

// ---- effect texts --------------------------------------------------------------------------------

TEST_F(Growth, EffectTextsWordTheValueInTheScopesFrame) {
  world->tables.skillTargets[4].effectFormat = Sjis("武力+%d％");
  // Skill 21 differs only by its last argument of 1, which switches the frame to the whole-group
  // scope. The value 25 from skill 20 is what a slot at level 40 shows.
  AddSkill(20, 1, 5, 1, 4, 5, 25);
  AddSkill(21, 1, 5, 1, 4, 3, 9, 1);
  EXPECT_EQ(Utf8(rules->SkillEffectText(20)), "【自身に効果】・・・【武力+5％】");
  EXPECT_EQ(Utf8(rules->SkillEffectText(21)), "【全体に効果】・・・【武力+3％】");
  UnitSkillSlot slot{20, 0, 40, 0, 0};
  EXPECT_EQ(Utf8(rules->SlotEffectText(slot)), "【自身に効果】・・・【武力+25％】");
  // An unknown skill id gives an empty text.
  EXPECT_EQ(rules->SkillEffectText(999), "");
}

}  // namespace
}  // namespace qel::testing
