// The units page and the instructions page of the shop menu: their lists, their steps (menuLevel
// 2 list and details, 3 skill candidates or a chosen unit, 4 a skill confirmation) and their
// clicks and wheel notches. Drawing is in unit_pages_draw.cpp.
#include "scenes/unit_pages.h"

#include <algorithm>  // clamp, find, max

#include "app/scene.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/unit_pages_state.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

namespace target = unit_target;
using namespace unit_pages;

// Explains the wheel over the ability boxes.
constexpr int kAllocationHint = 1;
// A wheel notch with Ctrl held moves ten points.
constexpr int kFastAllocation = 10;
// Played once for each target the pointer newly enters.
constexpr int kHoverSound = 58;

// Used to keep a selection only while its unit is still listed.
bool Contains(const std::vector<int>& list, int unitId) {
  return std::find(list.begin(), list.end(), unitId) != list.end();
}

// The first visible row after `step` more, kept inside the list.
int Scroll(int top, int step, int size, int shown) { return std::clamp(top + step, 0, std::max(0, size - shown)); }

// The first visible candidate after `step` more rows of two, kept inside the list.
int ScrollCandidates(int top, int step, int size) {
  // Rounds the last top up to an even row: were eight shown, 13 candidates give (13 − 8 + 1) / 2 ×
  // 2 = 6, so rows of two stay aligned and the odd last candidate still shows.
  const int lastTop = std::max(0, (size - kCandidatesShown + 1) / 2 * 2);
  return std::clamp(top + 2 * step, 0, lastTop);
}

}  // namespace

// ---- the page object -------------------------------------------------------------------------------

UnitPages::UnitPages() : state_(std::make_unique<State>()) {}
// Defined here so that State, declared in the header only, is complete where the unique_ptr
// deletes it.
UnitPages::~UnitPages() = default;

// Must run before the other methods: each of them returns early while world is null.
void UnitPages::Bind(World& world, SceenBase& owner, MainScreenState& state, MainScreenActions& actions) {
  State& s = *state_;
  s.world = &world;
  s.owner = &owner;
  s.menu = &state;
  s.actions = &actions;
}

void UnitPages::Open(int page) {
  State& s = *state_;
  if (!s.world) return;
  // Taken at opening so the first FrameLogic does not read a drop in level.
  s.lastLevel = s.menu->menuLevel;
  s.swallowClick = false;
  s.contractAsked = false;
  // -1 means no skill is being learned.
  s.learningSkill = -1;
  s.ForgetSkillPage();
  s.pointedUnit = 0;
  s.chosenUnit = 0;
  // The lists are rebuilt on every opening; the units page then keeps its selection if still
  // listed.
  s.RebuildLists();
  if (page == kUnitsPage) s.SelectUnitsPageDefault();
}

void UnitPages::FrameLogic(int page) {
  State& s = *state_;
  if (!s.world) return;
  s.swallowClick = false;
  const int level = s.menu->menuLevel;
  // The main screen's right click went back a step: leave what belonged to the deeper steps.
  if (level < s.lastLevel && level < 3 && s.learningSkill < 0) {
    // Skipped while a skill is being learned, so a pending question keeps its slot and candidates.
    s.ForgetSkillPage();
    s.chosenUnit = 0;
  }
  if (page == kUnitsPage) {
    // A pending contract question is polled first; skill learning waits until it is answered.
    if (s.contractAsked) s.PollContract();
    // Polled until answered, whatever the level: the main screen waits on the question meanwhile.
    else if (s.learningSkill >= 0) s.StepSkillLearning(false);
  }
  // Hover sounds, pointing and hints pause while a dialog holds input.
  if (!s.DialogOpen()) {
    s.HoverTest();
    // Pointing at a unit on the instructions list recomputes it for the unit panel.
    if (page == kInstructionsPage && s.menu->menuLevel == 2) s.PointAtUnit();
    // The pointer over an ability box or the HP box shows the wheel hint.
    if (s.HitIn(target::kAbilityFirst, kAbilityBoxes) >= 0 || s.Hit(target::kHp)) ShowHint(*s.world, kAllocationHint);
  }
  // Stored after this frame's own level changes, so only drops made by the main screen trigger the
  // reset above.
  s.lastLevel = s.menu->menuLevel;
}

void UnitPages::Draw(int page) {
  State& s = *state_;
  if (!s.world) return;
  if (page == kUnitsPage) s.DrawUnitsPage();
  else if (page == kInstructionsPage) s.DrawInstructionsPage();
  // The pages keep their own targets: what they drew can be pointed at.
  if (!s.DialogOpen()) s.owner->ListPointerTargets(s.targets.data(), unit_target::kCount);
}

bool UnitPages::Click(int page) {
  State& s = *state_;
  if (!s.world) return false;
  // While a question is open the main screen is handed its last messages again; those clicks,
  // and the one of the frame the answer came in, were already acted on.
  if (s.swallowClick || s.DialogOpen() || s.contractAsked) return true;
  // Both pages return true even when nothing was hit, so the main screen does not act on the
  // click.
  if (page == kUnitsPage) s.ClickUnitsPage();
  else if (page == kInstructionsPage) s.ClickInstructionsPage();
  else return false;
  return true;
}

bool UnitPages::Wheel(int page, int direction) {
  State& s = *state_;
  if (!s.world) return false;
  // An open dialog swallows wheel notches too.
  if (s.DialogOpen()) return true;
  if (page == kUnitsPage) return s.WheelUnitsPage(direction);
  if (page == kInstructionsPage) return s.WheelInstructionsPage(direction);
  return false;
}

// Right clicks are the main screen's: its back rule drops menuLevel, and FrameLogic follows.
bool UnitPages::Back(int) { return false; }

// ---- lists and selection -------------------------------------------------------------------------

GadgetShopRules UnitPages::State::Rules() const { return GadgetShopRules(*world, world->unitSideTables); }

void UnitPages::State::RebuildLists() {
  // The shop is refreshed before the lists are read, so they reflect the latest moves.
  GadgetShopRules rules = Rules();
  rules.ShopRefresh(false);
  units = KnownUnits(*world);
  standby = StandbyUnits(*world);
  // A step of 0 only re-clamps the top: a list that shrank below the rows shown scrolls back to 0.
  unitsTop = Scroll(unitsTop, 0, int(units.size()), kUnitRows);
  standbyTop = Scroll(standbyTop, 0, int(standby.size()), kStandbyRows);
}

void UnitPages::State::SelectUnitsPageDefault() {
  // An empty list leaves 0, which the drawing treats as no selection.
  if (Contains(units, selectedUnit)) return;
  selectedUnit = units.empty() ? 0 : units.front();
  detailPage = 0;
}

void UnitPages::State::ForgetSkillPage() {
  // -1 means no slot is chosen.
  chosenSlot = -1;
  candidates.clear();
  candidateNamed.clear();
  candidatesTop = 0;
}

// Input blocked for the page means a question dialog owns it.
bool UnitPages::State::DialogOpen() const { return owner->block().acceptsInput == 0; }

// ---- pointing --------------------------------------------------------------------------------------

void UnitPages::State::HoverTest() {
  const InputState& in = world->input;
  // leftHeldThreeFrames is true only when the last three samples of the left button are all held.
  const PointerSample pointer{.x = in.mouseX,
                              .y = in.mouseY,
                              .windowActive = in.windowActive,
                              .leftHeldThreeFrames = in.left[0] && in.left[1] && in.left[2]};
  bool any = false;
  // HoverTestTargets returns how many targets were newly entered; each gets one sound.
  for (int entered = HoverTestTargets(targets.data(), target::kCount, pointer, &any); entered > 0; --entered)
    world->PlaySe(kHoverSound);
}

bool UnitPages::State::Hit(int index) const {
  const PartsOfMouseTarget& t = targets[size_t(index)];
  // Targets hidden by HideTargets, disabled or made inactive never hit.
  return t.visible && t.enabled && t.active && t.Contains(world->input.mouseX, world->input.mouseY);
}

int UnitPages::State::HitIn(int first, int count) const {
  // Returns the offset from first, not the target index; -1 when none is hit.
  for (int i = 0; i < count; ++i)
    if (Hit(first + i)) return i;
  return -1;
}

// ---- units page ------------------------------------------------------------------------------------

void UnitPages::State::ClickUnitsPage() {
  const int level = menu->menuLevel;
  if (level == 2) {
    // Clicks read targetValue written by the last draw, so a row hit yields the unit drawn in that
    // row.
    if (const int row = HitIn(target::kRowFirst, kUnitRows); row >= 0) {
      selectedUnit = targetValue[size_t(target::kRowFirst + row)];
      return;
    }
    if (const int tab = HitIn(target::kTabFirst, 2); tab >= 0) {
      detailPage = tab;
      return;
    }
    // The price is fixed at the click and the question asked at once; later polls come from
    // FrameLogic.
    if (Hit(target::kContract)) {
      contractUnit = selectedUnit;
      contractPrice = ContractPrice(Rules(), selectedUnit);
      contractAsked = true;
      PollContract();
      return;
    }
    if (const int slot = HitIn(target::kSlotFirst, kSkillSlotCount); slot >= 0) {
      // A slot click on a unit that may not be changed is consumed doing nothing.
      if (MayChangeUnit(*world, selectedUnit)) OpenSkillSlot(slot);
      return;
    }
    if (Hit(target::kCallName)) {
      // A changed call name asks for the staff list to be rebuilt, since that list shows names.
      if (CycleCallName(*world, selectedUnit)) menu->rebuildStaffList = true;
      return;
    }
    if (Hit(target::kEpithet)) CycleEpithet(*world, selectedUnit);
    return;
  }
  if (level == 3) {
    // At level 3 a slot click switches slot and lists its candidates afresh.
    if (const int slot = HitIn(target::kSlotFirst, kSkillSlotCount); slot >= 0) {
      OpenSkillSlot(slot);
      return;
    }
    if (const int c = HitIn(target::kCandidateFirst, kCandidatesShown); c >= 0) {
      // A candidate's value is its skill id (0 forgets); the level moves to 4 and the first
      // learning step runs in the same click.
      learningSkill = targetValue[size_t(target::kCandidateFirst + c)];
      menu->menuLevel = 4;
      StepSkillLearning(true);
    }
  }
}

void UnitPages::State::OpenSkillSlot(int slot) {
  chosenSlot = slot;
  // The top is reset before listing, so another slot's list starts from its first row.
  candidatesTop = 0;
  ListCandidates();
  menu->menuLevel = 3;
}

void UnitPages::State::ListCandidates() {
  GadgetShopRules rules = Rules();
  candidates = SkillCandidates(*world, rules, selectedUnit, chosenSlot);
  candidateNamed.clear();
  // candidateNamed is kept parallel to candidates, index for index.
  for (int skillId : candidates) candidateNamed.push_back(CandidateNamed(*world, rules, selectedUnit, skillId, chosenSlot));
  candidatesTop = ScrollCandidates(candidatesTop, 0, int(candidates.size()));
}

const std::string& UnitPages::State::T(std::string_view utf8) {
  auto it = texts.find(utf8);
  // Each string is converted once and then served from the cache.
  if (it == texts.end()) it = texts.emplace(utf8, Text(*world, utf8)).first;
  return it->second;
}

void UnitPages::State::StepSkillLearning(bool fromClick) {
  GadgetShopRules rules = Rules();
  const GadgetShopRules::LearnStep step = rules.LearnSkill(*owner, selectedUnit, chosenSlot, learningSkill);
  // While pending, learningSkill stays set and FrameLogic steps again every frame.
  if (step == GadgetShopRules::LearnStep::kPending) return;
  learningSkill = -1;
  // An answer that arrives during a frame poll marks that frame's click as spent.
  if (!fromClick) swallowClick = true;
  if (step == GadgetShopRules::LearnStep::kLearned) {
    // A finished change goes back past the candidates to the details.
    menu->menuLevel = 2;
    ForgetSkillPage();
    menu->rebuildStaffList = true;
    return;
  }
  // Any other finished outcome returns to the candidates with a fresh list.
  menu->menuLevel = 3;
  ListCandidates();
}

void UnitPages::State::PollContract() {
  const int answer = owner->AskYesNo(ContractQuestion(*world, contractPrice));
  // A negative answer means the question is still open.
  if (answer < 0) return;
  contractAsked = false;
  swallowClick = true;
  // Only an answer of 0 goes on to sign; any other answer just closes the question.
  if (answer != 0) return;
  GadgetShopRules rules = Rules();
  // The staff list is rebuilt only when signing succeeded.
  if (SignContract(*world, rules, contractUnit, contractPrice)) menu->rebuildStaffList = true;
}

bool UnitPages::State::AdjustAbilityUnderPointer(int unitId, int direction) {
  int ability = -1;
  // A box maps to its ability through kAbilityBoxOrder; the HP box maps to kHp.
  if (const int box = HitIn(target::kAbilityFirst, kAbilityBoxes); box >= 0) ability = kAbilityBoxOrder[box];
  else if (Hit(target::kHp)) ability = ability::kHp;
  // No ability under the pointer, or no unit, leaves the notch to list scrolling.
  if (ability < 0 || unitId <= 0) return false;
  const InputState& in = world->input;
  // Either Ctrl key makes a notch move ten points, so an up notch (-1) passes +10 and a down notch
  // −10.
  const bool fast = in.KeyDown(key::kLControl) || in.KeyDown(key::kRControl);
  // A notch up adds points, a notch down takes them back.
  Rules().AdjustAllocation(unitId, ability, -direction * (fast ? kFastAllocation : 1));
  return true;
}

bool UnitPages::State::WheelUnitsPage(int direction) {
  const int level = menu->menuLevel;
  // At level 2 the wheel adjusts an ability under the pointer, else scrolls the units; at level 4
  // it is consumed with no change.
  if (level == 2 && AdjustAbilityUnderPointer(selectedUnit, direction)) return true;
  if (level == 3) {
    candidatesTop = ScrollCandidates(candidatesTop, direction, int(candidates.size()));
    return true;
  }
  if (level == 2) unitsTop = Scroll(unitsTop, direction, int(units.size()), kUnitRows);
  return true;
}

// ---- instructions page -----------------------------------------------------------------------------

int UnitPages::State::UnitUnderPointer() const {
  // Standby rows are tried first, then member slots, flattened as box × kMemberSlots + slot.
  if (const int row = HitIn(target::kRowFirst, kStandbyRows); row >= 0) return targetValue[size_t(target::kRowFirst + row)];
  if (const int m = HitIn(target::kMemberFirst, kDepartmentBoxes * kMemberSlots); m >= 0)
    return targetValue[size_t(target::kMemberFirst + m)];
  return 0;
}

void UnitPages::State::PointAtUnit() {
  const int unitId = UnitUnderPointer();
  // Recomputing only on a change keeps a resting pointer from recomputing every frame.
  if (unitId <= 0 || unitId == pointedUnit) return;
  pointedUnit = unitId;
  Rules().RecomputeUnit(false, unitId);
}

void UnitPages::State::ClickInstructionsPage() {
  const int level = menu->menuLevel;
  if (level == 2) {
    // Pointing first recomputes the unit before it is chosen.
    PointAtUnit();
    const int unitId = UnitUnderPointer();
    if (unitId <= 0) return;
    chosenUnit = unitId;
    menu->menuLevel = 3;
    return;
  }
  // At level 3 a department box instructs to department box + 1; any other click sends the unit to
  // standby.
  if (level != 3 || chosenUnit <= 0) return;
  if (const int box = HitIn(target::kDepartmentFirst, kDepartmentBoxes); box >= 0)
    GiveInstruction(box + 1);
  else
    SendToStandby();
}

void UnitPages::State::GiveInstruction(int departmentId) {
  const int unitId = chosenUnit;
  // A refusal leaves level 3 and the chosen unit as they were.
  if (CheckInstruction(*world, unitId, departmentId) != InstructionRefusal::kNone) return;
  MoveToDepartment(*world, unitId, departmentId);
  RebuildLists();
  menu->menuLevel = 2;
  chosenUnit = 0;
  // Every accepted instruction queues the staff tutorial and sets the first-instruction flag.
  world->events.QueueEvent(ids::event::kTutorialStaff, true, true, false);
  world->events.SetFlag(ids::flag::kFirstInstruction, 1);
  // The unit's work timer restarts in its new department.
  world->player.image.units[unitId].workTimer = 0;
  FinishMove(unitId);
}

void UnitPages::State::SendToStandby() {
  const int unitId = chosenUnit;
  // Level and choice are reset before the move, so a refused move still returns to the list.
  menu->menuLevel = 2;
  chosenUnit = 0;
  if (!MoveToStandby(*world, unitId)) return;
  RebuildLists();
  FinishMove(unitId);
}

void UnitPages::State::FinishMove(int unitId) {
  // The unit is recalled through the main screen's actions and the staff list rebuilt.
  actions->RecallUnit(unitId);
  world->PlaySe(ids::se::kDeploy);
  menu->rebuildStaffList = true;
}

bool UnitPages::State::WheelInstructionsPage(int direction) {
  // The same unit the panel shows: the chosen one at level 3 and above, else the pointed one.
  const int shown = menu->menuLevel >= 3 ? chosenUnit : pointedUnit;
  if (AdjustAbilityUnderPointer(shown, direction)) return true;
  standbyTop = Scroll(standbyTop, direction, int(standby.size()), kStandbyRows);
  return true;
}

}  // namespace qel
