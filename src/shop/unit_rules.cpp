// The unit and department rules: a unit's abilities from its level, points and skills, who may
// hold which skill, wages and the department records.
#include <algorithm>  // min, max, clamp, find, fill, copy
#include <cmath>      // trunc

#include "app/world.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "platform/platform.h"
#include "shop/shop_rules.h"
#include "shop/unit_text.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

// Truncates toward zero into an int32, holding values beyond its range at its ends.
int32_t TruncToInt(double x) {
  // The comparisons are negated so that NaN fails the first test and becomes INT32_MAX. Any value
  // from 2147483647.0 up, e.g. 3e9, also gives 2,147,483,647.
  if (!(x < 2147483647.0)) return INT32_MAX;
  if (!(x > -2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(x));
}

// 体力 grows two and a half times as fast as the other abilities and starts at 50.
double AbilityScale(int index) { return index == ability::kHp ? 2.5 : 1.0; }
double AbilityStart(int index) { return index == ability::kHp ? 50.0 : 0.0; }

// value * (1 + percent / 100), truncated.
int32_t ApplyPercent(int32_t value, int32_t percent) { return TruncToInt(value * (1.0 + percent / 100.0)); }

// Resets every field of the slot, including its level and skillLevelMax, not just the skill id.
void ClearSlot(UnitSkillSlot& slot) { slot = UnitSkillSlot{}; }

// The personal skills and the one unit each belongs to.
struct PersonalSkill {
  int32_t skill;
  int32_t unit;
};
// CanUseSkill checks this list before any other rule. A personal skill is allowed for its own unit
// whatever its level, departments or other slots, and refused with reason 4 for every other unit.
constexpr PersonalSkill kPersonalSkills[] = {{ids::skill::kCloneOnly, ids::unit::kClone},
                                             {ids::skill::kDollMasterOnly, ids::unit::kDollMaster},
                                             {ids::skill::kKururiOnly, ids::unit::kKururi}};

}  // namespace

GadgetShopRules::GadgetShopRules(World& world) : GadgetShopRules(world, world.unitSideTables) {}

// ---- records and names ---------------------------------------------------------------------------

GadgetUnitState& GadgetShopRules::Unit(int unitId) {
  auto& units = world_.player.image.units;
  // Ids out of range read and write record 0; they do not fail.
  return unitId >= 0 && unitId < kUnitRecordCount ? units[unitId] : units[0];
}

const GadgetUnitState& GadgetShopRules::Unit(int unitId) const {
  const auto& units = world_.player.image.units;
  return unitId >= 0 && unitId < kUnitRecordCount ? units[unitId] : units[0];
}

GadgetDepartmentState& GadgetShopRules::Department(int departmentId) {
  auto& departments = world_.player.image.departments;
  return departmentId >= 0 && departmentId < kDepartmentRecordCount ? departments[departmentId] : departments[0];
}

const GadgetDepartmentState& GadgetShopRules::Department(int departmentId) const {
  const auto& departments = world_.player.image.departments;
  return departmentId >= 0 && departmentId < kDepartmentRecordCount ? departments[departmentId] : departments[0];
}

std::span<int32_t, kSkillEffectCount> GadgetShopRules::SkillEffects(int unitId) {
  const int row = unitId >= 0 && unitId < kUnitRecordCount ? unitId : 0;
  // Out-of-range ids share row 0 of the side table, just as the record accessors do.
  return std::span<int32_t, kSkillEffectCount>(side_.skillEffects[row], kSkillEffectCount);
}

const UnitSkillRow* GadgetShopRules::SkillRow(int skillId) const {
  // Slot value 0, ids outside 1..9999 and table rows not marked used all give null. Callers treat
  // null as "no such skill".
  if (skillId <= 0 || skillId >= kSkillCapacity) return nullptr;
  const UnitSkillRow& row = world_.tables.skills[static_cast<size_t>(skillId)];
  return row.used ? &row : nullptr;
}

const UnitRow& GadgetShopRules::UnitTableRow(int unitId) const {
  const auto& units = world_.tables.units;
  return unitId >= 0 && unitId < kUnitRecordCount ? units[static_cast<size_t>(unitId)] : units[0];
}

std::string GadgetShopRules::Sjis(std::string_view utf8) const { return world_.platform->Utf8ToSjis(utf8); }

std::string GadgetShopRules::CallName(int unitId) const { return UnitCallName(world_, unitId); }

std::string GadgetShopRules::DepartmentName(int departmentId) const { return Sjis(DepartmentLabel(departmentId)); }
std::string GadgetShopRules::CategoryName(int categoryId) const { return Sjis(CategoryLabel(categoryId)); }
std::string GadgetShopRules::RankName(int rank) const { return Sjis(RankLabel(rank)); }

// ---- recomputation -------------------------------------------------------------------------------

void GadgetShopRules::RecomputeUnit(bool init, int unitId) {
  // Unit 0 and out-of-range ids are left alone here, unlike the accessors, which would fall back
  // to record 0.
  if (unitId <= 0 || unitId >= kUnitRecordCount) return;
  GadgetUnitState& unit = Unit(unitId);
  unit.id = unitId;
  // A fresh unit keeps its department and experience but loses its contract flag, points and
  // skills. Its base proficiency comes from the unit table's aptitudes.
  if (init) {
    unit.hired = 0;
    unit.level = 1;
    unit.initWord = 100;
    for (UnitAbility& a : unit.abilities) a.allocated = 0;
    for (UnitSkillSlot& slot : unit.skillSlots) slot.skillId = 0;
    for (int d = 0; d < kWorkingDepartmentCount; ++d)
      unit.proficiency[d].base = UnitTableRow(unitId).departmentAptitudes[static_cast<size_t>(d)];
  }
  // TODO(main screen): tell the main screen to rebuild its unit lists once the world holds its
  // "shop changed" flag.
  if (world_.system.image.rememberSkills) ApplyRememberedSkills(unit);

  // A refused skill gives its points back, which can change what the unit may hold: repeat.
  bool removed = false;
  // Within one pass the order matters. Effects are built before the percentages apply. The 9999
  // cap comes after the percentages, so no skill lifts a value above it. Proficiency totals are
  // refreshed before the check, because CanUseSkill reads them.
  do {
    RecomputeAbilities(unit);
    RecomputeSkillEffects(unit);
    ApplyEffectPercentages(unit);
    for (int i = 0; i < 7; ++i) unit.modifiers[i] = 0;
    unit.modifiers[7] = 100;
    for (int32_t& word : unit.recomputeGroup) word = 0;
    unit.recomputeWordA = 0;
    for (UnitAbility& a : unit.abilities) a.value = std::min(a.value, kAbilityCap);
    RefreshProficiencyTotals(unit);
    // A cleared slot returns its cost to the bonus points and drops its effect, so the next pass
    // recomputes everything. Slots are only cleared inside the loop, so at most five passes run.
    removed = RemoveRefusedSkills(unit);
  } while (removed);

  UnitAbility& hp = unit.abilities[ability::kHp];
  // A fresh unit starts at full hit points. Otherwise the current hit points are only cut down to
  // a lowered maximum, never raised.
  if (init) hp.current = hp.value;
  hp.current = std::min(hp.current, hp.value);
  unit.recomputeWordB = 0;
  // Not silent, so skills that become learnable are announced.
  RefreshLearnable(false, unitId);
}

void GadgetShopRules::ApplyRememberedSkills(GadgetUnitState& unit) {
  // An entry of 0 keeps the slot as it is, and the same skill keeps its level. A different skill
  // replaces the slot's contents and starts again from level 0 defaults.
  const int32_t* remembered = world_.system.image.rememberedSkills[unit.id];
  for (int k = 0; k < kSkillSlotCount; ++k) {
    UnitSkillSlot& slot = unit.skillSlots[k];
    if (remembered[k] == 0 || remembered[k] == slot.skillId) continue;
    ClearSlot(slot);
    slot.skillId = remembered[k];
  }
}

// Bonus points, then the seven ability values from the level, the allocated points and the
// share of 感性 that every other ability receives.
void GadgetShopRules::RecomputeAbilities(GadgetUnitState& unit) {
  // Level 1 gives 5 points and level 10 gives 23. Allocated points and the costs of held skills
  // are taken off. A shortfall shows as 0, and a negative cost adds points back.
  unit.bonusTotal = 2 * unit.level + 3;
  int64_t left = unit.bonusTotal;
  for (const UnitAbility& a : unit.abilities) left -= a.allocated;
  for (const UnitSkillSlot& slot : unit.skillSlots) {
    if (slot.skillId == 0) continue;
    if (const UnitSkillRow* skill = SkillRow(slot.skillId)) left -= skill->cost;
  }
  unit.bonusPoints = static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));

  const UnitRow& row = UnitTableRow(unit.id);
  // Example for 体力 with coefficient 40 at level 1: 50 + 2.5 × 40 × 6 / 100 = 56. Two allocated
  // points add 5, giving 61. Six points in 感性 add 2.5 × 6 / 6 × 1.1 = 2.75, so the value is 63.
  const double growthLevel = unit.level + 5;
  const int32_t sense = unit.abilities[ability::kSense].allocated;
  for (int i = 0; i < kAbilityCount; ++i) {
    UnitAbility& a = unit.abilities[i];
    const double scale = AbilityScale(i);
    int32_t value = TruncToInt(AbilityStart(i) + scale * UnitGrowthCoefficient(row, i) * growthLevel / 100);
    value = TruncToInt(value + scale * a.allocated);
    // 感性 never receives its own share; each of the other six abilities gets 1.1 per six 感性 points,
    // times its scale.
    if (i != ability::kSense) value = TruncToInt(scale * sense / 6 * 1.1 + value);
    a.value = value;
    // Points in 武力 also harden the body: half of them go to the maximum hit points.
    if (i == ability::kForce) {
      UnitAbility& hp = unit.abilities[ability::kHp];
      hp.value = TruncToInt(a.allocated * 0.5 + hp.value);
    }
  }
}

// The unit's own skill effects: each self-acting skill's value at its level, the best per target.
void GadgetShopRules::RecomputeSkillEffects(GadgetUnitState& unit) {
  auto effects = SkillEffects(unit.id);
  std::fill(effects.begin(), effects.end(), 0);
  for (UnitSkillSlot& slot : unit.skillSlots) {
    if (slot.skillId == 0) continue;
    const UnitSkillRow* skill = SkillRow(slot.skillId);
    if (!skill) continue;
    // Called for every held skill, shop-wide ones included, so each slot's skillLevelMax is
    // refreshed before the scope filter.
    const int32_t value = SkillEffect(slot);
    if (skill->scope != 0) continue;  // shop-wide skills act through the floor
    if (skill->effectTarget < 0 || skill->effectTarget >= kSkillEffectCount) continue;
    int32_t& entry = effects[static_cast<size_t>(skill->effectTarget)];
    // Skills on the same target do not add up: the largest value wins. Entries start at 0, so a
    // negative value never takes hold.
    entry = std::max(entry, value);
  }
}

// The percentages of the unit's own skills, in their fixed order; 感性 takes none.
void GadgetShopRules::ApplyEffectPercentages(GadgetUnitState& unit) {
  const auto effects = SkillEffects(unit.id);
  // Percentages compound in call order. For example, 武力 100 with 10% from its own entry and 10%
  // from entry 7 becomes 110, then 121.
  auto apply = [&](int abilityIndex, int entry) {
    int32_t& value = unit.abilities[abilityIndex].value;
    value = ApplyPercent(value, effects[static_cast<size_t>(entry)]);
  };
  apply(ability::kHp, effect::kHpPercent);
  apply(ability::kForce, effect::kForcePercent);
  apply(ability::kIntellect, effect::kIntellectPercent);
  apply(ability::kCollecting, effect::kCollectingPercent);
  apply(ability::kSocial, effect::kSocialPercent);
  apply(ability::kDexterity, effect::kDexterityPercent);
  for (int a : {ability::kHp, ability::kForce, ability::kIntellect, ability::kCollecting})
    apply(a, effect::kBodyAndMindPercent);
}

// Base proficiency from the table; trained never below the best this unit ever reached.
void GadgetShopRules::RefreshProficiencyTotals(GadgetUnitState& unit) {
  const UnitRow& row = UnitTableRow(unit.id);
  // The best trained values live in the system record, so they outlast the game. Trained
  // proficiency is raised to them and never lowered here.
  const int32_t* best = world_.system.image.bestTrained[unit.id];
  for (int d = 0; d < kWorkingDepartmentCount; ++d) {
    UnitProficiency& p = unit.proficiency[d];
    p.base = row.departmentAptitudes[static_cast<size_t>(d)];
    p.trained = std::max(p.trained, best[d]);
    p.total = SaturatingAdd(p.base, p.trained);
  }
}

// Clears every slot whose skill the unit may not hold; true when one was cleared. Slots are
// checked in order against the slots as they stand, so of two level-gated skills the one in the
// lower slot goes.
bool GadgetShopRules::RemoveRefusedSkills(GadgetUnitState& unit) {
  bool removed = false;
  for (int k = 0; k < kSkillSlotCount; ++k) {
    UnitSkillSlot& slot = unit.skillSlots[k];
    if (slot.skillId == 0) continue;
    // Passing the slot's own index keeps the duplicate check from refusing the skill against
    // itself. An allowed graded skill may be announced as a side effect.
    if (CanUseSkill(unit.id, slot.skillId, k).allowed) continue;
    ClearSlot(slot);
    removed = true;
  }
  return removed;
}

// ---- skills --------------------------------------------------------------------------------------

GadgetShopRules::SkillCheck GadgetShopRules::CanUseSkill(int unitId, int skillId, int slotIndex) {
  const UnitSkillRow* skill = SkillRow(skillId);
  // A missing skill or an out-of-range unit gives reason 0.
  if (!skill || unitId < 0 || unitId >= kUnitRecordCount) return {false, 0};
  for (const PersonalSkill& personal : kPersonalSkills) {
    if (personal.skill == skillId) return unitId == personal.unit ? SkillCheck{true, 1} : SkillCheck{false, 4};
  }
  const GadgetUnitState& unit = Unit(unitId);
  if (skill->requiredAttribute != 0) {
    const auto& attributes = UnitTableRow(unitId).attributes;
    if (std::find(attributes.begin(), attributes.end(), skill->requiredAttribute) == attributes.end())
      return {false, 4};
  }
  // A skill with freeFlag 0 is level-gated: grade 3 needs level 60. The product is taken in 64
  // bits so that a large grade cannot overflow.
  if (skill->freeFlag == 0 && unit.level < 20 * int64_t(skill->grade)) return {false, 3};
  for (int32_t required : {skill->requiredDepartmentA, skill->requiredDepartmentB}) {
    // A department outside the list has no proficiency (index -1).
    const int index = required >= 1 && required <= kWorkingDepartmentCount ? required - 1 : -1;
    // A required department outside 1..9 gets index -1, so its proficiency reads 0 and fails any
    // grade above 0.
    if (required != 0 && EffectiveProficiency(unitId, index) < skill->grade) return {false, 3};
  }
  // A unit holds a skill once, and at most one level-gated skill.
  for (int k = 0; k < kSkillSlotCount; ++k) {
    // The target slot is skipped, so a skill may replace the one it is checked for. Any other slot
    // holding the same skill, or holding a level-gated skill when this one is level-gated too,
    // refuses with reason 0.
    if (k == slotIndex) continue;
    const int32_t held = unit.skillSlots[k].skillId;
    if (held == skillId) return {false, 0};
    if (held == 0 || skill->freeFlag != 0) continue;
    if (held > 0 && held < kSkillCapacity && world_.tables.skills[static_cast<size_t>(held)].freeFlag == 0)
      return {false, 0};
  }
  // Only graded skills of contracted units are announced, so a check on a contractable or unmet
  // unit stays quiet.
  if (skill->grade > 0 && IsContractedDepartment(unit.department)) AnnounceSkillInvention(unit, *skill);
  return {true, 1};
}

// The first unit of any game to be able to use a graded skill invents it: announced once ever.
void GadgetShopRules::AnnounceSkillInvention(const GadgetUnitState& unit, const UnitSkillRow& skill) {
  // The flag lives in the system record, indexed by skill id, so each skill is announced once
  // across all games.
  uint8_t& announced = world_.system.image.skillAnnounced[skill.id];
  if (announced) return;
  Navigate(FillFormat(Sjis("%sがスキルを編み出しました！<br>【%s】"), {CallName(unit.id), skill.name}), 4);
  announced = 1;
}

int GadgetShopRules::EffectiveProficiency(int unitId, int deptIndex) const {
  if (deptIndex < 0 || deptIndex >= kWorkingDepartmentCount) return 0;
  // Example: a department at level 45 adds 2 to a unit total of 7, giving 9.
  return Department(deptIndex + 1).departmentLevel / 20 + Unit(unitId).proficiency[deptIndex].total;
}

int GadgetShopRules::SkillEffect(UnitSkillSlot& slot) const {
  const UnitSkillRow* skill = SkillRow(slot.skillId);
  if (!skill) return 0;
  // The maximum level is 20 + 20 × grade, e.g. 60 for grade 2. At level 30 of 60, with a start of
  // 10 and a full value of 50, the effect is 0.5 × 40 + 10 = 30.
  slot.skillLevelMax = RankSteps(skill->grade, 20);
  const double share = slot.skillLevelMax != 0 ? static_cast<double>(slot.skillLevel) / slot.skillLevelMax : 0.0;
  return TruncToInt(share * (skill->effectAtFull - skill->effectAtStart) + skill->effectAtStart);
}

std::string GadgetShopRules::SkillSlotName(const UnitSkillSlot& slot) const {
  const UnitSkillRow* skill = SkillRow(slot.skillId);
  if (!skill) return {};
  // Uses the same maximum as SkillEffect without storing it, so it works on a const slot.
  return slot.skillLevel >= RankSteps(skill->grade, 20) ? skill->masteredName : skill->name;
}

// ---- floor, levels and wages ---------------------------------------------------------------------

bool GadgetShopRules::IsFrontWorker(int unitId) const {
  const GadgetUnitState& unit = Unit(unitId);
  // A unit must have entered the floor at least once, and its department must be of the front
  // kind: 防犯, 接客, 清掃 or 指揮.
  return unit.entries > 0 && DepartmentRow(unit.department).kind == DepartmentKind::kFront;
}

int GadgetShopRules::ServicePower(int unitId) const {
  const auto& a = Unit(unitId).abilities;
  return SaturatingAdd(a[ability::kSocial].value, a[ability::kIntellect].value);
}

int GadgetShopRules::SecurityPower(int unitId) const {
  // Truncated, so 武力 75 gives 112.
  return TruncToInt(1.5 * Unit(unitId).abilities[ability::kForce].value);
}

int GadgetShopRules::CleaningPower(int unitId) const {
  const auto& a = Unit(unitId).abilities;
  return SaturatingAdd(a[ability::kCollecting].value, a[ability::kDexterity].value);
}

int GadgetShopRules::AverageWorkingLevel(int unitId) const {
  int64_t sum = 0;
  int count = 0;
  for (const GadgetUnitState& unit : world_.player.image.units) {
    if (!IsContractedDepartment(unit.department)) continue;
    sum += unit.level;
    ++count;
  }
  // Every contracted unit counts, standby included, and the mean is truncated: levels 10 and 11
  // give 13. With no contracted unit the level is 1, with no +3.
  int level = count > 0 ? static_cast<int>(sum / count) + 3 : 1;
  // The strong wanderer arrives a hundred levels above the rest.
  if (unitId == ids::unit::kWandererStrong) level += 100;
  return level;
}

void GadgetShopRules::MakeContractable(int unitId) {
  if (unitId <= 0 || unitId >= kUnitRecordCount) return;
  GadgetUnitState& unit = Unit(unitId);
  // Only an unmet unit changes, so a second call does nothing. The announcement uses the call name
  // before the level is set.
  if (unit.department != department::kNone) return;
  Navigate(FillFormat(Sjis("【%s】と契約可能になりました！"), {CallName(unitId)}), 4);
  unit.department = department::kContractable;
  unit.level = AverageWorkingLevel(unitId);
}

bool GadgetShopRules::WageSurge() const {
  return world_.player.image.stageNumber >= 7 && !world_.events.IsEventDone(ids::event::kDealSigned) &&
         !world_.events.IsEventDone(ids::event::kEmpireDealRefused);
}

int32_t GadgetShopRules::UnitWage(int unitId) const {
  if (unitId < 0 || unitId >= kUnitRecordCount) return 0;
  const GadgetUnitState& unit = Unit(unitId);
  // The first ten levels are free: level 15 pays for 5 levels, and levels up to 11 pay for 1. For
  // 接客 that gives 0.70 × 120 × 5 = 420 before any multiplier.
  const int paidLevel = std::max(1, unit.level - 10);
  const double base = std::trunc(DepartmentRow(unit.department).wageFactor * 120 * paidLevel);
  const bool surge = WageSurge();

  double m = 1.0;
  // The department's correction applies to every department except 0, 10 and 11. During the surge
  // it is at least 1.5.
  if (unit.department != department::kNone && unit.department != department::kStandby &&
      unit.department != department::kContractable) {
    m = Department(unit.department).wageCorrection / 100.0;
    if (surge) m = std::max(m, 1.5);
  }
  m *= UnitTableRow(unitId).wageRate;
  switch (unitId) {
    case ids::unit::kShizuku:
    // These units override the multiplier built so far. The quarter-wage units still take the
    // surge and the discount below.
    case ids::unit::kKururi: m = 0; break;
    case ids::unit::kNeina: m *= 0.5; break;
    case ids::unit::kQuarterWageA:
    case ids::unit::kQuarterWageB: m = 0.25; break;
    default: break;
  }
  // The tripling comes after the 1.5 floor, so a working unit pays at least 4.5 times its rate
  // during the surge.
  if (surge) m *= 3;
  const int32_t discount = side_.skillEffects[unitId][effect::kWageDiscount];
  // A discount of 20 leaves 80% of the wage. The entry is read from the unit's own skill effects,
  // so it holds the value from the last recompute.
  if (discount > 0) m = m * (100 - discount) / 100;
  return TruncToInt(m * base);
}

// ---- departments ---------------------------------------------------------------------------------

void GadgetShopRules::RefreshDepartments(bool reset) {
  for (GadgetDepartmentState& d : world_.player.image.departments) {
    if (reset) {
      // A reset also empties every member seat. The clamps below then run for every record, reset
      // or not.
      std::copy(std::begin(kDepartmentFreshDayWords), std::end(kDepartmentFreshDayWords), d.dayWords);
      std::copy(std::begin(kDepartmentFreshDayRates), std::end(kDepartmentFreshDayRates), d.dayRates);
      d.memberLimit = 2;
      d.levelLimit = kMinLevelLimit;
      d.levelGrowthRate = 100;
      d.skillLimit = 2;
      d.skillGrowthRate = 5;
      d.wageCorrection = 100;
      std::fill(std::begin(d.members), std::end(d.members), 0);
    }
    d.wageCorrection = std::clamp(d.wageCorrection, 50, 300);
    d.levelLimit = std::clamp(d.levelLimit, kMinLevelLimit, kMaxLevelLimit);
    d.levelGrowthRate = std::min(d.levelGrowthRate, 300);
    d.skillGrowthRate = std::min(d.skillGrowthRate, 50);
    d.skillLimit = std::min(d.skillLimit, 10);
    int32_t wages = 0;
    // The wage sum covers every seated member at its current UnitWage, even beyond the member
    // limit, and is held at the largest int32.
    for (int32_t member : d.members) {
      if (member != 0) wages = SaturatingAdd(wages, UnitWage(member));
    }
    d.departmentWages = wages;
    d.memberLimit = std::min(d.memberLimit, 10);
  }
}

// ---- random helpers and tips ---------------------------------------------------------------------

int32_t GadgetShopRules::RandomGrowth(int base) {
  const int r1 = world_.random.Next(10);
  const int r2 = world_.random.Next(10);
  return RandomGrowthWith(base, r1, r2);
}

int32_t GadgetShopRules::RandomGrowthWith(int base, int r1, int r2) {
  const double b = base;
  // Example: base 3, r1 5, r2 4 gives (105 − 0.2) / 100 × 10 = 10.48, truncated to 10 and doubled
  // to 20. Base 0 yields 0 or 2.
  const double amount = std::trunc(((100 + r1) - 0.05 * r2) / 100 * (b * b + 1));
  return TruncToInt(2 * amount);
}

int GadgetShopRules::StochasticRound(double x) { return StochasticRoundWith(x, world_.random.Next(100)); }

int GadgetShopRules::StochasticRoundWith(double x, int r) {
  const int32_t n = TruncToInt(x);
  // The fraction, as a percentage, is compared with the draw. With 2.3, any r below 30 gives 3. A
  // negative x has a negative fraction, so it never rounds up: −2.7 gives −2. The check against
  // INT32_MAX keeps n + 1 from overflowing.
  return (x - n) * 100 > r && n < INT32_MAX ? n + 1 : n;
}

void GadgetShopRules::ShowTip(int tipId) {
  // The once-per-game rule rests on the record's tipShown, which UnlockAdvice is given. Tips go
  // out on navigation kind 3.
  UnlockAdvice(*world_.platform, world_.tables, tipId, world_.player.image.tipShown,
               [&](std::string_view tipSjis) { Navigate(tipSjis, 3); });
}

}  // namespace qel
