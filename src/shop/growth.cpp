// Growth: unit and skill experience, level-ups, department levels, proficiency training, the
// learnable-skill refresh, the allocation of bonus points and learning skills.
#include <algorithm>  // min, max
#include <cmath>      // trunc
#include <cstdlib>    // abs

#include "app/scene.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "platform/platform.h"
#include "save/record_slots.h"
#include "shop/shop_rules.h"
#include "shop/unit_text.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

// Message-log category of level-ups and rank-ups (its option can hide them).
constexpr int kGrowthCategory = 6;
// Situations of a unit's spoken lines.
constexpr int kSpeechGrowth = 11;
constexpr int kSpeechNewSkill = 6;
// The advice topic a department's first rank-up unlocks.
constexpr int kDepartmentRankTip = ids::tip::kFirstLoss;

// r corrected by a wage correction c: paid less, staff grow slower in proportion; paid more, they
// grow faster by `perPoint` for every point above 100.
// Truncates toward zero, holding values beyond the int32 range at its ends.
int64_t TruncClamped(double x) {
  if (!(x < 2147483647.0)) return INT32_MAX;
  if (!(x > -2147483648.0)) return INT32_MIN;
  return static_cast<int64_t>(std::trunc(x));
}

double CorrectByWage(double r, int c, double perPoint) {
  if (c < 100) return r * c / 100;
  if (c > 100) return r * (1 + perPoint * (c - 100));
  return r;
}

}  // namespace

// ---- growth factors ------------------------------------------------------------------------------

double GadgetShopRules::LevelGrowthFactor(int departmentId) const {
  const GadgetDepartmentState& d = Department(departmentId);
  return CorrectByWage(d.levelGrowthRate / 100.0, d.wageCorrection, 0.0075);
}

double GadgetShopRules::SkillGrowthFactor(int departmentId) const {
  const GadgetDepartmentState& d = Department(departmentId);
  return CorrectByWage(d.skillGrowthRate / 100.0 + 1, d.wageCorrection, 0.035);
}

// ---- unit experience -----------------------------------------------------------------------------

void GadgetShopRules::GainUnitExperience(int unitId, int strength, double bonusPercent) {
  if (unitId <= 0 || unitId >= kUnitRecordCount) return;
  GadgetUnitState& unit = Unit(unitId);
  if (unit.level < kMaxUnitLevel) {
    const int32_t gain = RandomGrowth(strength);
    const int32_t need = ExperienceNeed(unit.level + 1);
    double m = bonusPercent / 100 + 1;
    if (UnitHasTrait(world_.tables, unitId, ids::trait::kFastLearner)) m += 0.1;
    unit.experience = SaturatingAdd(unit.experience, TruncClamped(LevelGrowthFactor(unit.department) * m * gain));
    if (unit.experience >= need) {
      const GadgetDepartmentState& d = Department(unit.department);
      if (unit.level >= d.levelLimit && d.levelLimit < kMaxLevelLimit) {
        // Held at the department's level limit: no level and no skill experience until it rises.
        if (IsWorkingDepartment(unit.department)) Hint(DepartmentRow(unit.department).levelLimitHint);
        return;
      }
      LevelUp(unit, need);
    }
  }
  GainSkillExperience(unit, strength);
}

void GadgetShopRules::LevelUp(GadgetUnitState& unit, int32_t need) {
  unit.experience -= need;
  unit.level += 1;
  RecomputeUnit(false, unit.id);
  UnitAbility& sense = unit.abilities[ability::kSense];
  if (world_.system.image.autoAllocate) sense.allocated = SaturatingAdd(sense.allocated, unit.bonusPoints);
  world_.PlaySe(ids::se::kLevelUp);
  LogMessage(Sjis("【%s】がレベルアップ！"), unit.id, kGrowthCategory, 3);
  Speak(1, unit.id, kSpeechGrowth);
  if (unit.id >= ids::unit::kDollFirst && unit.id <= ids::unit::kDollLast) LiftDollMaker(unit.level);
}

// The doll maker is never left below her dolls: she rises to a doll's new level.
void GadgetShopRules::LiftDollMaker(int newLevel) {
  GadgetUnitState& maker = Unit(ids::unit::kAyano);
  if (newLevel <= maker.level) return;
  if (world_.system.image.autoAllocate) {
    UnitAbility& sense = maker.abilities[ability::kSense];
    sense.allocated = SaturatingAdd(sense.allocated, int64_t{maker.bonusPoints} + 2 * int64_t{newLevel - maker.level});
  }
  maker.level = newLevel;
  RecomputeUnit(false, ids::unit::kAyano);
  LogMessage(Sjis("【%s】がレベルアップ！"), ids::unit::kAyano, kGrowthCategory, 3);
  Speak(1, ids::unit::kAyano, kSpeechGrowth);
}

// Every held skill gains its own draw of experience; its level follows the cumulative experience,
// one step per piece of work, up to its maximum.
void GadgetShopRules::GainSkillExperience(GadgetUnitState& unit, int strength) {
  for (UnitSkillSlot& slot : unit.skillSlots) {
    if (slot.skillId == 0) continue;
    slot.experience = SaturatingAdd(slot.experience, RandomGrowth(strength));
    if (ExperienceNeed(slot.skillLevel + 1) < slot.experience) slot.skillLevel += 1;
    const UnitSkillRow* skill = SkillRow(slot.skillId);
    slot.skillLevelMax = RankSteps(skill ? skill->grade : 0, 20);
    slot.skillLevel = std::min(slot.skillLevel, slot.skillLevelMax);
  }
}

// ---- departments and proficiency -----------------------------------------------------------------

void GadgetShopRules::GainDepartmentExperience(int departmentId, int strength) {
  if (departmentId < 0 || departmentId >= kDepartmentRecordCount) return;
  GadgetDepartmentState& d = Department(departmentId);
  const int32_t gain = RandomGrowth(strength);
  const int32_t need = ExperienceNeed(d.departmentLevel + 1);
  d.departmentExp = SaturatingAdd(d.departmentExp, gain);
  const int32_t due = static_cast<int32_t>(TruncClamped(LevelGrowthFactor(departmentId) * need));
  if (d.departmentLevel >= d.levelLimit) {
    // The limit stops growth but takes nothing away: a level above it carried over from an earlier
    // game stays, so its rank (and the skills it allows) do not flicker between two refreshes.
    if (IsWorkingDepartment(departmentId)) Hint(DepartmentRow(departmentId).ownLimitHint);
  } else if (d.departmentExp > due) {
    const int oldRank = d.departmentLevel / 20;
    d.departmentLevel += 1;
    d.departmentExp -= due;
    const std::string label = DepartmentName(departmentId);
    LogMessage(FillFormat(Sjis("%s部門のレベルが上がりました！"), {label}), 0, kGrowthCategory, 3);
    if (d.departmentLevel / 20 != oldRank) {
      Navigate(FillFormat(Sjis("%s部門のランクが上がりました！"), {label}), 4);
      ShowTip(kDepartmentRankTip);
    }
  }
  int32_t& best = world_.system.image.bestDepartmentLevel[departmentId];
  if (d.departmentLevel > best) {
    best = d.departmentLevel;
    WriteSystemRecord();
  }
}

void GadgetShopRules::GainProficiency(int unitId) {
  if (unitId <= 0 || unitId >= kUnitRecordCount) return;
  GadgetUnitState& unit = Unit(unitId);
  const int d = unit.department;
  if (!IsWorkingDepartment(d)) return;
  UnitProficiency& block = unit.proficiency[d - 1];
  const GadgetDepartmentState& department = Department(d);
  block.progress = SaturatingAdd(block.progress, StochasticRound(SkillGrowthFactor(d)));
  const int32_t due = SaturatingAdd(0, 40 * (int64_t{block.trained} + 1));
  if (block.total >= department.skillLimit) {
    block.progress = std::min(block.progress, due);
    if (department.skillLimit < 10) Hint(DepartmentRow(d).skillLimitHint);
  } else if (block.progress > due) {
    LogMessage(FillFormat(Sjis("【%s】の【%s】技能がランクアップ！"), {CallName(unitId), DepartmentName(d)}), unitId,
               kGrowthCategory, 3);
    Speak(1, unitId, kSpeechGrowth);
    block.trained += 1;
  }
  int32_t& best = world_.system.image.bestTrained[unitId][d - 1];
  if (block.trained > best) {
    best = block.trained;
    WriteSystemRecord();
  }
}

// ---- learnable skills ----------------------------------------------------------------------------

void GadgetShopRules::RefreshLearnable(bool silent, int unitId) {
  for (int i = 1; i < kUnitRecordCount; ++i) {
    if (unitId != -1 && unitId != i) continue;
    if (!IsContractedDepartment(Unit(i).department)) continue;
    RefreshUnitLearnable(silent, i);
  }
}

void GadgetShopRules::RefreshUnitLearnable(bool silent, int unitId) {
  GadgetUnitState& unit = Unit(unitId);
  const int32_t* best = world_.system.image.bestTrained[unitId];
  for (int k = 0; k < kWorkingDepartmentCount; ++k) {
    UnitProficiency& p = unit.proficiency[k];
    p.trained = std::max(p.trained, best[k]);
    p.total = SaturatingAdd(p.base, p.trained);
  }
  ApplyBestRecords();
  uint8_t* learnable = side_.learnable[unitId];
  for (int e = 1; e < kSkillCapacity; ++e) {
    const UnitSkillRow& skill = world_.tables.skills[static_cast<size_t>(e)];
    if (!skill.used) continue;
    const bool allowed = CanUseSkill(unitId, e, -1).allowed;
    if (allowed && !silent && learnable[e] == 0)
      Navigate(FillFormat(Sjis("%sがスキル習得可能になった！<br>【%s】"), {CallName(unitId), skill.name}), 4);
    learnable[e] = allowed ? 1 : 0;
  }
}

// The best levels of earlier games are the floor of this one.
void GadgetShopRules::ApplyBestRecords() {
  auto& image = world_.player.image;
  const auto& system = world_.system.image;
  for (int d = 0; d < kDepartmentRecordCount; ++d)
    image.departments[d].departmentLevel = std::max(image.departments[d].departmentLevel, system.bestDepartmentLevel[d]);
  for (int t = 0; t < 30; ++t)
    image.destinations[t].purchaseLevel = std::max(image.destinations[t].purchaseLevel, system.bestPurchaseLevel[t]);
}

void GadgetShopRules::WriteSystemRecord() { qel::WriteSystemRecord(*world_.platform, world_.system); }

// ---- allocation ----------------------------------------------------------------------------------

// Abilities and skills of a unit without a contract stay as they are; says so unless a card shows.
bool GadgetShopRules::RefuseUncontracted(const GadgetUnitState& unit) {
  if (IsContractedDepartment(unit.department)) return false;
  if (!NavigationShowing()) Navigate(Sjis("雇用契約を結ぶまでは、<br>ユニットの能力を変更できません！"), 1);
  return true;
}

void GadgetShopRules::AdjustAllocation(int unitId, int abilityIndex, int amount) {
  if (unitId <= 0 || unitId >= kUnitRecordCount || abilityIndex < 0 || abilityIndex >= kAbilityCount) return;
  GadgetUnitState& unit = Unit(unitId);
  if (RefuseUncontracted(unit)) return;
  UnitAbility& a = unit.abilities[abilityIndex];
  for (int step = 0; step < std::abs(amount); ++step) {
    if (amount > 0 && unit.bonusPoints > 0) {
      unit.bonusPoints -= 1;
      a.allocated += 1;
    } else if (amount < 0 && a.allocated > 0) {
      a.allocated -= 1;
    }
    RecomputeUnit(false, unitId);
  }
}

// ---- learning skills -----------------------------------------------------------------------------

GadgetShopRules::SkillLearning GadgetShopRules::PrepareLearnSkill(int unitId, int slot, int skillId) {
  SkillLearning plan;
  if (unitId <= 0 || unitId >= kUnitRecordCount || slot < 0 || slot >= kSkillSlotCount) return plan;
  GadgetUnitState& unit = Unit(unitId);
  if (RefuseUncontracted(unit)) return plan;
  const UnitSkillSlot& held = unit.skillSlots[slot];
  const UnitSkillRow* oldSkill = SkillRow(held.skillId);
  const UnitSkillRow* newSkill = SkillRow(skillId);
  if (skillId != 0 && (!newSkill || !CanUseSkill(unitId, skillId, slot).allowed)) return plan;
  if (skillId == 0 && held.skillId == 0) return plan;  // nothing to forget

  const int32_t newCost = newSkill ? newSkill->cost : 0;
  plan.cost = held.skillId != 0 ? newCost - (oldSkill ? oldSkill->cost : 0) : newCost;
  const int64_t available = int64_t{unit.bonusPoints} + unit.abilities[ability::kSense].allocated;
  if (skillId != 0 && available < plan.cost) {
    world_.events.QueueMessage(FillFormat(Sjis("このスキルを習得するには、<br>あと【%d点】が必要ですね"), {int64_t{plan.cost}}),
                               ids::character::kNeina, 1, {}, false);
    return plan;
  }
  if (skillId == 0) {
    plan.question = FillFormat(Sjis("【%s】を忘却しますか？"), {oldSkill ? std::string_view(oldSkill->name) : ""});
  } else if (held.skillId == 0) {
    plan.question = FillFormat(Sjis("ボーナスor感性【%d点】を消費して、<br>【%s】を習得させますか？"),
                               {int64_t{plan.cost}, newSkill->name});
  } else if (plan.cost <= 0) {
    plan.question = FillFormat(Sjis("【%s】に変更させますか？"), {newSkill->name});
  } else {
    // A change that costs shows the new skill's whole price.
    plan.question = FillFormat(Sjis("ボーナスor感性【%d点】を消費して、<br>【%s】に変更させますか？"),
                               {int64_t{newSkill->cost}, newSkill->name});
  }
  plan.possible = true;
  return plan;
}

void GadgetShopRules::CommitLearnSkill(int unitId, int slot, int skillId, int32_t cost) {
  if (unitId <= 0 || unitId >= kUnitRecordCount || slot < 0 || slot >= kSkillSlotCount) return;
  GadgetUnitState& unit = Unit(unitId);
  UnitSkillSlot& target = unit.skillSlots[slot];
  const UnitSkillRow* oldSkill = SkillRow(target.skillId);
  const std::string oldName = oldSkill ? oldSkill->name : std::string();
  // What the bonus points do not cover comes out of 感性.
  if (unit.bonusPoints < cost) unit.abilities[ability::kSense].allocated -= cost - unit.bonusPoints;
  target = UnitSkillSlot{};
  target.skillId = skillId;
  world_.PlaySe(ids::se::kCoin);
  world_.system.image.rememberedSkills[unitId][slot] = skillId;
  RecomputeUnit(false, unitId);
  if (const UnitSkillRow* newSkill = SkillRow(skillId); skillId != 0 && newSkill)
    Navigate(FillFormat(Sjis("%sが【%s】を習得しました。"), {CallName(unitId), newSkill->name}), 4);
  else
    Navigate(FillFormat(Sjis("%sが【%s】を忘却しました。"), {CallName(unitId), oldName}), 4);
  Speak(1, unitId, kSpeechNewSkill);
}

GadgetShopRules::LearnStep GadgetShopRules::LearnSkill(SceenBase& asker, int unitId, int slot, int skillId) {
  // Nothing changes while the question is open, so checking again each frame gives the same plan;
  // a refusal ends the flow on the first call, before any question is asked.
  const SkillLearning plan = PrepareLearnSkill(unitId, slot, skillId);
  if (!plan.possible) return LearnStep::kRefused;
  const int answer = asker.AskYesNo(plan.question);
  if (answer < 0) return LearnStep::kPending;
  if (answer != 0) return LearnStep::kDeclined;
  CommitLearnSkill(unitId, slot, skillId, plan.cost);
  return LearnStep::kLearned;
}

// ---- effect texts --------------------------------------------------------------------------------

namespace {

// The effect line: the target's wording with the value, inside the scope's frame.
std::string EffectLine(const World& world, const UnitSkillRow& skill, int value) {
  std::string_view format;
  if (skill.effectTarget >= 0 && skill.effectTarget < static_cast<int>(world.tables.skillTargets.size()))
    format = world.tables.skillTargets[static_cast<size_t>(skill.effectTarget)].effectFormat;
  const std::string wording = FillFormat(format, {int64_t{value}});
  const char* frame = skill.scope == 1 ? "【全体に効果】・・・【%s】" : "【自身に効果】・・・【%s】";
  return FillFormat(world.platform->Utf8ToSjis(frame), {wording});
}

}  // namespace

std::string GadgetShopRules::SkillEffectText(int skillId) const {
  const UnitSkillRow* skill = SkillRow(skillId);
  return skill ? EffectLine(world_, *skill, skill->effectAtStart) : std::string();
}

std::string GadgetShopRules::SlotEffectText(UnitSkillSlot& slot) const {
  const UnitSkillRow* skill = SkillRow(slot.skillId);
  return skill ? EffectLine(world_, *skill, SkillEffect(slot)) : std::string();
}

// ---- text channels -------------------------------------------------------------------------------

void GadgetShopRules::Navigate(std::string_view textSjis, int kind) { PushNavigation(world_, textSjis, kind); }
void GadgetShopRules::Hint(int hintId) { ShowHint(world_, hintId); }
void GadgetShopRules::LogMessage(std::string_view textSjis, int unitId, int category, int kind) {
  PushLogMessage(world_, textSjis, unitId, category, kind);
}
void GadgetShopRules::Speak(int kind, int unitId, int lineType) { PushSpeech(world_, kind, lineType, unitId); }
bool GadgetShopRules::NavigationShowing() const { return world_.navigation.HasEntry(); }

}  // namespace qel
