// The units page and the instructions page, driven as the main screen drives them: the page opens,
// the pointer moves onto a box, the frame's logic runs, the click arrives and the page is drawn.
#include <gtest/gtest.h>

#include <cstring>  // memset of the side tables
#include <memory>   // the rules on the world's side tables
#include <ostream>  // case names in failure messages
#include <string>   // texts
#include <vector>   // recalls and lines

#include "../shop/unit_fixture.h"
#include "app/scene.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/main_screen_state.h"
#include "scenes/unit_pages.h"
#include "scenes/unit_pages_parts.h"

namespace qel::testing {
namespace {

using unit_pages::Rect;

constexpr int kUnits = UnitPages::kUnitsPage;
constexpr int kInstructions = UnitPages::kInstructionsPage;

// The main screen as far as the pages see it: a scene that asks yes/no questions.
class OwnerScene : public SceenBase {
 public:
  bool HandleInput(int) override { return true; }
  void Bind(int sceneId, World& world) override { BaseBind(sceneId, world); }
  void Draw() override {}
  void OnOpen() override {}
  void OnClosed() override {}
};

class RecordingActions : public MainScreenActions {
 public:
  void RecallUnit(int unitId) override { recalled.push_back(unitId); }
  std::vector<int> recalled;
};

class UnitPagesTest : public UnitRulesFixture {
 protected:
  void SetUp() override {
    UnitRulesFixture::SetUp();
    // The pages apply the rules on the world's own side tables; the test's rules use them too.
    std::memset(&world->unitSideTables, 0, sizeof(world->unitSideTables));
    rules = std::make_unique<GadgetShopRules>(*world, world->unitSideTables);
    rules->RefreshDepartments(true);
    owner.Bind(scene::kMain, *world);
    pages.Bind(*world, owner, menu, actions);
    world->player.image.stageNumber = 1;
    world->player.image.funds = 1'000'000;
  }

  void Open(int page) {
    menu.menuPage = page;
    menu.menuLevel = 2;
    pages.Open(page);
    pages.Draw(page);
  }
  // One frame with the pointer at (x, y) and a left click in it.
  void ClickAt(int page, int x, int y) {
    world->input.mouseX = x;
    world->input.mouseY = y;
    pages.FrameLogic(page);
    pages.Click(page);
    pages.Draw(page);
  }
  void ClickOn(int page, const Rect& r) { ClickAt(page, r.CentreX(), r.CentreY()); }
  // One frame with the pointer on `r` and a wheel notch.
  void WheelOn(int page, const Rect& r, int direction) {
    world->input.mouseX = r.CentreX();
    world->input.mouseY = r.CentreY();
    pages.FrameLogic(page);
    pages.Wheel(page, direction);
    pages.Draw(page);
  }
  // The yes/no dialog closes with `answer` (0 yes); the page sees it on its next frame.
  void Answer(int page, int answer) {
    world->blocks[scene::kConfirm].closed = 1;
    world->dialog.answer = answer;
    pages.FrameLogic(page);
    pages.Draw(page);
  }
  bool Asking() const { return world->blocks[scene::kConfirm].openRequest != 0; }

  // The conversation lines queued, as "speaker:line1|line2".
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const GadgetEventDetail& d : world->events.pending)
      out.push_back(std::to_string(d.speaker) + ":" + Utf8(d.lines[0]) + "|" + Utf8(d.lines[1]));
    return out;
  }

  // A unit on the given department that fills the department's first free member slot.
  GadgetUnitState& Place(int id, int level, int department) {
    GadgetUnitState& u = Hire(id, level, department);
    u.hired = 1;
    for (int32_t& m : Department(department).members)
      if (m == 0) {
        m = id;
        break;
      }
    return u;
  }

  OwnerScene owner;
  MainScreenState menu;
  RecordingActions actions;
  UnitPages pages;
};

// ---- instructions page ---------------------------------------------------------------------------

struct InstructionCase {
  const char* name;
  int level;
  bool doll;
  int department;
  int levelLimit;
  int occupiedSlots;  // members already in the department
  int expectedDepartment;
  std::string expectedLine;  // "" when no advisor speaks
};
void PrintTo(const InstructionCase& c, std::ostream* os) { *os << c.name; }

class InstructionCases : public UnitPagesTest, public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(InstructionCases, AdvisorsRefuseOrTheUnitMoves) {
  const InstructionCase& c = GetParam();
  world->player.image.storyFlags[ids::flag::kPurchasingTab] = 1;  // 輸送 and 仕入 open too
  GadgetUnitState& unit = Hire(20, c.level, 10);
  unit.hired = 1;
  if (c.doll) world->tables.units[20].innateTraits[0] = ids::trait::kDoll;
  Department(c.department).levelLimit = c.levelLimit;
  for (int i = 0; i < c.occupiedSlots; ++i) Place(40 + i, 1, c.department);

  Open(kInstructions);
  ClickOn(kInstructions, unit_pages::StandbyRowRect(0));
  ASSERT_EQ(menu.menuLevel, 3);
  ClickOn(kInstructions, unit_pages::DepartmentBoxRect(c.department - 1));

  EXPECT_EQ(unit.department, c.expectedDepartment);
  const bool moved = c.expectedDepartment == c.department;
  EXPECT_EQ(menu.menuLevel, moved ? 2 : 3);
  if (c.expectedLine.empty()) {
    EXPECT_TRUE(Lines().empty());
  } else {
    EXPECT_EQ(Lines(), std::vector<std::string>{c.expectedLine});
  }
  EXPECT_EQ(actions.recalled, moved ? std::vector<int>{20} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, InstructionCases,
    ::testing::Values(
        InstructionCase{"LevelAboveLimit", 25, false, 5, 20, 0, 10,
                        "7:この部門のレベル上限は【20】よ。|配置するには【『投資』】で上限を増やしてね"},
        InstructionCase{"LevelAtLimit", 20, false, 5, 20, 0, 5, ""},
        InstructionCase{"DollToCleaning", 5, true, 5, 20, 0, 5, ""},
        InstructionCase{"DollToTransport", 5, true, 6, 20, 0, 10, "12:私の人形には、出張は無理よ|-"},
        InstructionCase{"DollToPurchasing", 5, true, 7, 20, 0, 10, "12:私の人形には、出張は無理よ|-"},
        InstructionCase{"DepartmentFull", 5, false, 3, 20, 2, 10, "7:この指示はこれ以上出せないわ|-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitPagesTest, InstructionTakesFirstFreeSlotLeavesOldDepartmentAndRecalls) {
  world->player.image.storyFlags[ids::flag::kPurchasingTab] = 1;
  Place(41, 3, 5);                                // 清掃 slot 0 is taken
  GadgetUnitState& unit = Place(20, 4, 3);        // the unit works in 接客 slot 0
  unit.workTimer = 77;
  Open(kInstructions);

  // Pointing at a member's face shows that unit; the click chooses it.
  ClickOn(kInstructions, unit_pages::MemberSlotRect(2, 0));
  ASSERT_EQ(menu.menuLevel, 3);
  ClickOn(kInstructions, unit_pages::DepartmentBoxRect(4));

  EXPECT_EQ(unit.department, 5);
  EXPECT_EQ(Department(5).members[0], 41);
  EXPECT_EQ(Department(5).members[1], 20);
  EXPECT_EQ(Department(3).members[0], 0);
  EXPECT_EQ(unit.workTimer, 0);
  EXPECT_EQ(actions.recalled, std::vector<int>{20});
  EXPECT_EQ(menu.menuLevel, 2);
  EXPECT_TRUE(menu.rebuildStaffList);
  EXPECT_EQ(Cards(), std::vector<std::string>{"ユニット20は【清掃】に移りました|-"});
  EXPECT_EQ(platform->CountCalls("LoadSound resource\\se\\se027"), 1);
}

TEST_F(UnitPagesTest, ClickOutsideTheBoxesSendsAWorkingUnitToStandby) {
  GadgetUnitState& unit = Place(20, 4, 3);
  Open(kInstructions);
  ClickOn(kInstructions, unit_pages::MemberSlotRect(2, 0));
  ClickOn(kInstructions, unit_pages::HelpBandRect());

  EXPECT_EQ(unit.department, 10);
  EXPECT_EQ(Department(3).members[0], 0);
  EXPECT_EQ(actions.recalled, std::vector<int>{20});
  EXPECT_EQ(menu.menuLevel, 2);
  EXPECT_EQ(Cards(), std::vector<std::string>{"ユニット20は【待機】します|-"});

  // A unit already on standby stays as it is and nothing is recalled.
  ClickOn(kInstructions, unit_pages::StandbyRowRect(0));
  ClickOn(kInstructions, unit_pages::HelpBandRect());
  EXPECT_EQ(actions.recalled, std::vector<int>{20});
  EXPECT_EQ(menu.menuLevel, 2);
}

TEST_F(UnitPagesTest, WheelScrollsTheStandbyListSevenRowsAtATime) {
  for (int id = 20; id < 29; ++id) Hire(id, 1).hired = 1;  // nine on standby
  Open(kInstructions);
  const Rect free = unit_pages::HelpBandRect();
  for (int i = 0; i < 3; ++i) WheelOn(kInstructions, free, +1);  // the third notch finds the end
  ClickOn(kInstructions, unit_pages::StandbyRowRect(0));
  ClickOn(kInstructions, unit_pages::DepartmentBoxRect(4));
  EXPECT_EQ(Unit(22).department, 5);
}

// ---- units page ------------------------------------------------------------------------------------

TEST_F(UnitPagesTest, ContractKeepsTheLevelClearsPointsAndSkillsAndCostsTheContractPrice) {
  AddSkill(5, 0, 2);  // a free skill any unit may hold
  AddUnit(30);
  GadgetUnitState& unit = Unit(30);
  unit.department = 11;
  unit.level = 30;
  unit.skillSlots[0].skillId = 5;
  unit.abilities[5].allocated = 3;
  rules->RecomputeUnit(false, 30);
  const int32_t price = rules->UnitWage(30);
  ASSERT_EQ(price, 5040);  // 2.1 x 120 x (30 - 10)

  Open(kUnits);
  ClickOn(kUnits, unit_pages::ContractButtonRect());
  ASSERT_TRUE(Asking());
  EXPECT_EQ(Utf8(world->dialog.question), "契約には【5040点】必要よ。<br>現在の資金・・・【1000000点】");
  Answer(kUnits, 0);

  EXPECT_EQ(world->player.image.funds, 1'000'000 - 5040);
  EXPECT_EQ(unit.level, 30);
  EXPECT_EQ(unit.department, 10);
  EXPECT_EQ(unit.hired, 1);
  EXPECT_EQ(unit.skillSlots[0].skillId, 0);
  EXPECT_EQ(unit.abilities[5].allocated, 0);
  EXPECT_EQ(unit.bonusPoints, 2 * 30 + 3);
  // The fresh unit may also announce the skills it can learn; the contract's card comes last.
  ASSERT_FALSE(Cards().empty());
  EXPECT_EQ(Cards().back(), "ユニット30とお友達契約を結びました。|『指示』を出すと、働いてくれます");
  EXPECT_EQ(platform->CountCalls("LoadSound resource\\se\\se036"), 1);
}

TEST_F(UnitPagesTest, ContractWithoutTheFundsOnlyHearsTheAdvisor) {
  AddUnit(30);
  Unit(30).department = 11;
  Unit(30).level = 30;
  world->player.image.funds = 5039;
  Open(kUnits);
  ClickOn(kUnits, unit_pages::ContractButtonRect());
  Answer(kUnits, 0);

  EXPECT_EQ(Unit(30).department, 11);
  EXPECT_EQ(world->player.image.funds, 5039);
  EXPECT_EQ(Lines(), std::vector<std::string>{"7:資金が足りないわね|-"});
}

struct NameCase {
  const char* name;
  int department;
  int nameStage;
  int expectedStage;
  bool refused;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class CallNameCases : public UnitPagesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CallNameCases, ClickingTheCallNameCyclesItsStage) {
  const NameCase& c = GetParam();
  AddUnit(30);
  Unit(30).department = c.department;
  Unit(30).level = 5;
  Unit(30).nameStage = c.nameStage;
  Open(kUnits);
  ClickOn(kUnits, unit_pages::DetailTabRect(1));
  ClickOn(kUnits, unit_pages::CallNameRect());

  EXPECT_EQ(Unit(30).nameStage, c.expectedStage);
  EXPECT_EQ(Cards().size(), c.refused ? 1u : 0u);
  if (c.refused) {
    EXPECT_EQ(Cards()[0], "雇用契約を結ぶまでは、|ユニットの能力を変更できません！");
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, CallNameCases,
                         ::testing::Values(NameCase{"LastWrapsToFirst", 10, 3, 0, false},
                                           NameCase{"FirstToSecond", 2, 0, 1, false},
                                           NameCase{"ContractableRefused", 11, 1, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitPagesTest, EpithetCyclesThroughThree) {
  Hire(30, 5).epithetIndex = 2;
  Open(kUnits);
  ClickOn(kUnits, unit_pages::DetailTabRect(1));
  ClickOn(kUnits, unit_pages::EpithetRect());
  EXPECT_EQ(Unit(30).epithetIndex, 0);
}

TEST(UnitPagesBoxes, BonusPointsShowAtMost99) {
  EXPECT_EQ(unit_pages::ShownBonusPoints(120), 99);
  EXPECT_EQ(unit_pages::ShownBonusPoints(99), 99);
  EXPECT_EQ(unit_pages::ShownBonusPoints(7), 7);
}

TEST_F(UnitPagesTest, WheelOverAnAbilityBoxAllocatesPointsAndCtrlTakesTen) {
  GadgetUnitState& unit = Hire(30, 10);  // 23 bonus points
  Open(kUnits);
  const Rect force = unit_pages::AbilityBoxRect(1, 0);  // 武
  WheelOn(kUnits, force, -1);
  EXPECT_EQ(unit.abilities[2].allocated, 1);
  world->input.keys[key::kLControl] = 1;
  WheelOn(kUnits, force, -1);
  EXPECT_EQ(unit.abilities[2].allocated, 11);
  world->input.keys[key::kLControl] = 0;
  WheelOn(kUnits, force, +1);
  EXPECT_EQ(unit.abilities[2].allocated, 10);
  EXPECT_EQ(unit.bonusPoints, 23 - 10);
}

TEST_F(UnitPagesTest, SkillCandidatesComeByFreeFlagThenIdWithoutHeldOrForeignSkills) {
  AddSkill(5, 0, 1, 1);
  AddSkill(3, 0, 1, 0);
  AddSkill(4, 5, 1, 0);   // needs level 100: listed, but its name stays hidden
  AddSkill(7, 0, 1, 2);
  AddSkill(9, 0, 1, 1);   // held in slot 1
  AddSkill(82, 0, 1, 1);  // another unit's own skill
  AddSkill(11, 0, 1, 15); // free flags above 14 are never listed
  GadgetUnitState& unit = Hire(30, 10);
  unit.skillSlots[1].skillId = 9;
  rules->RecomputeUnit(false, 30);

  EXPECT_EQ(unit_pages::SkillCandidates(*world, *rules, 30, 0), (std::vector<int>{3, 4, 5, 7}));
  EXPECT_EQ(unit_pages::SkillCandidates(*world, *rules, 30, 1), (std::vector<int>{0, 3, 4, 5, 7}));
  EXPECT_FALSE(unit_pages::CandidateNamed(*world, *rules, 30, 4, 0));
  world->system.image.skillAnnounced[4] = 1;
  EXPECT_TRUE(unit_pages::CandidateNamed(*world, *rules, 30, 4, 0));
}

TEST_F(UnitPagesTest, LearningASkillGoesBackTwoStepsAndARefusalOne) {
  AddSkill(5, 0, 2);
  GadgetUnitState& unit = Hire(30, 10);
  Open(kUnits);
  ClickOn(kUnits, unit_pages::SkillSlotRect(2));
  ASSERT_EQ(menu.menuLevel, 3);

  // No: back to the candidates.
  ClickOn(kUnits, unit_pages::CandidateRect(0));
  ASSERT_EQ(menu.menuLevel, 4);
  ASSERT_TRUE(Asking());
  world->blocks[scene::kConfirm].openRequest = 0;
  Answer(kUnits, 1);
  EXPECT_EQ(menu.menuLevel, 3);
  EXPECT_EQ(unit.skillSlots[2].skillId, 0);

  // Yes: learned, back to the details; the click handed again in that frame does nothing.
  ClickOn(kUnits, unit_pages::CandidateRect(0));
  world->blocks[scene::kConfirm].openRequest = 0;
  Answer(kUnits, 0);
  pages.Click(kUnits);
  EXPECT_EQ(unit.skillSlots[2].skillId, 5);
  EXPECT_EQ(menu.menuLevel, 2);
  EXPECT_FALSE(Asking());
}

TEST_F(UnitPagesTest, SkillPageNeedsAContract) {
  AddUnit(30);
  Unit(30).department = 11;
  Open(kUnits);
  ClickOn(kUnits, unit_pages::SkillSlotRect(0));
  EXPECT_EQ(menu.menuLevel, 2);
  EXPECT_EQ(Cards(), std::vector<std::string>{"雇用契約を結ぶまでは、|ユニットの能力を変更できません！"});
}

TEST_F(UnitPagesTest, RightClickBackFromTheCandidatesForgetsTheSlot) {
  Hire(30, 10);
  Open(kUnits);
  ClickOn(kUnits, unit_pages::SkillSlotRect(1));
  ASSERT_EQ(menu.menuLevel, 3);
  menu.menuLevel = 2;  // the main screen's back rule
  pages.FrameLogic(kUnits);
  pages.Draw(kUnits);
  // The detail page is back: its slot boxes take clicks again.
  ClickOn(kUnits, unit_pages::SkillSlotRect(3));
  EXPECT_EQ(menu.menuLevel, 3);
}

}  // namespace
}  // namespace qel::testing
