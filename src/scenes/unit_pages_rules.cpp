// The rules behind the clicks of the units page and the instructions page: which units and skills
// the lists hold, contracts, name changes and department instructions.
#include <algorithm>  // min, find

#include "app/world.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "platform/platform.h"
#include "scenes/unit_pages_parts.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"
#include "shop/unit_text.h"
#include "ui/text_channels.h"

namespace qel::unit_pages {
namespace {

// Candidates are listed by free flag, 0 first, up to this value.
constexpr int kLastListedFreeFlag = 14;
// ShownBonusPoints clamps to this value: 150 points show as 99, while 99 or fewer, and negative
// values, pass through unchanged.
constexpr int kBonusShownMax = 99;
// Call name stages run 0 to 3, so CycleCallName's modulo turns stage 3 into 0.
constexpr int kCallNameStages = 4;
constexpr int kEpithets = 3;
// Card kinds of the navigation channel.
constexpr int kCardHint = 1;
// Card kind for the contract and department-move notices; the refusal in MayChangeUnit uses
// kCardHint instead.
constexpr int kCardNews = 4;
// Faces of the lines the advisors say.
constexpr int kPlainFace = 1;

// Indexes the unit table with no range check, so every caller tests IsUnitId first.
GadgetUnitState& UnitRecord(World& world, int unitId) { return world.player.image.units[unitId]; }
// Id 0 is never a unit; valid ids run from 1 to kUnitRecordCount - 1.
bool IsUnitId(int unitId) { return unitId > 0 && unitId < kUnitRecordCount; }

void Say(World& world, std::string_view textSjis, int speaker) {
  world.events.QueueMessage(textSjis, speaker, kPlainFace, {}, false);
}

std::string CallNameOf(const World& world, int unitId) { return UnitCallName(world, unitId); }

std::string LabelOf(const World& world, int departmentId) { return Text(world, DepartmentLabel(departmentId)); }

// CheckInstruction refuses these two departments to units with the doll trait.
bool IsTripDepartment(int departmentId) {
  return departmentId == department::kTransport || departmentId == department::kPurchasing;
}

// Only the first min(memberLimit, kMemberSlots) slots count, and a member of 0 marks an empty
// slot. With memberLimit 3 and slots 0 to 2 all filled, the result is -1 even if slot 3 is empty.
// A limit of 0 or below always gives -1.
int FirstFreeSlot(const GadgetDepartmentState& d) {
  const int limit = std::min(d.memberLimit, kMemberSlots);
  for (int i = 0; i < limit; ++i)
    if (d.members[i] == 0) return i;
  return -1;
}

// Department ids outside the table are ignored. Every slot holding the unit is cleared, so a unit
// listed twice is fully removed.
void RemoveMember(World& world, int departmentId, int unitId) {
  if (departmentId < 0 || departmentId >= kDepartmentRecordCount) return;
  for (int32_t& member : world.player.image.departments[departmentId].members)
    if (member == unitId) member = 0;
}

}  // namespace

// ---- texts ---------------------------------------------------------------------------------------

std::string Text(const World& world, std::string_view utf8) { return world.platform->Utf8ToSjis(utf8); }

std::string_view AbilityHelp(int ability, int line) {
  static constexpr std::string_view kHelp[7][2] = {
      {"すべての資本。あらゆる仕事に必要ですね", "体力とか耐久力とかそんなやつです"},
      {"物作りに必須な能力で、【『清掃攻撃力』】になります。", "【『料理』『生産』『開発』】にも使える、万能能力です"},
      {"荒事に対する能力で、【『防犯攻撃力』】になります。", "【『輸送』】もスムーズに行えますね"},
      {"頭がよくなります。【『接客攻撃力』】になります。", "【『開発』『仕入』】も有利になります"},
      {"モノ探しに必須の能力で、【『清掃攻撃力』】になります。", "【『仕入』】にも有利になります"},
      {"センスですね。", "最後にものを言う能力・・・かな？"},
      {"サービス業に必須な能力で、【『接客攻撃力』】になります。", "【『輸送』『仕入』】にも影響してきますよ"},
  };
  // Out-of-range ability or line numbers give an empty view, not an error.
  if (ability < 0 || ability > 6 || line < 0 || line > 1) return {};
  return kHelp[ability][line];
}

std::string_view DepartmentHelp(int departmentId, int line) {
  // Row 0 is left blank so that department ids 1 to 9 index the table directly.
  static constexpr std::string_view kHelp[10][2] = {
      {"", ""},
      {"裏方に回って、料理をしてもらうわ。", "【『器用』】が必要な仕事よ"},
      {"ドロボウ退治をしてもらうわ。", "【『武力』】が高い奴を選ぶといいわよ"},
      {"客の相手をしてもらうわ。接客業の花形ね。", "【『社交』『知性』】がとにかく必要よ"},
      {"裏方に回って、商品を生産してもらうわ。", "【『器用』】が高い奴を選ぶといいわよ"},
      {"接客で発生した、ゴミ毛玉を処理してもらうわ。", "【『器用』『蒐集』】が高い奴を選ぶといいわね"},
      {"出張して素材を入手するわ。量を重視するタイプ。", "【『武力』『蒐集』『社交』】が必要ね"},
      {"出張して素材を入手するわ。レアを重視するタイプ。", "【『知性』『蒐集』『社交』】が必要ね"},
      {"皆をサポートする、リーダー的な仕事よ。", "バランスの良い能力が必要かしら"},
      {"裏方で新しい商品の開発をしてもらうわ。", "【『知略』】や【『器用』】が必要ね"},
  };
  if (departmentId < 1 || departmentId > 9 || line < 0 || line > 1) return {};
  return kHelp[departmentId][line];
}

// ---- lists -------------------------------------------------------------------------------------

std::vector<int> KnownUnits(const World& world) {
  const PlayerRecordImage& p = world.player.image;
  // A unit counts as known once its department is anything but kNone; UnitListOrder sets the
  // order.
  return UnitListOrder(world.tables, [&](int unit) { return p.units[unit].department != department::kNone; });
}

std::vector<int> StandbyUnits(const World& world) {
  std::vector<int> out;
  for (int id = 1; id < kUnitRecordCount; ++id) {
    const GadgetUnitState& u = world.player.image.units[id];
    // A unit needs both hired == 1 and the standby department, so an unhired unit on standby is
    // not listed.
    if (u.hired == 1 && u.department == department::kStandby) out.push_back(id);
  }
  return out;
}

std::vector<int> SkillCandidates(World& world, GadgetShopRules& rules, int unitId, int slot) {
  std::vector<int> out;
  // An invalid unit or slot gives an empty list, without even the forget entry.
  if (!IsUnitId(unitId) || slot < 0 || slot >= kSkillSlotCount) return out;
  const GadgetUnitState& unit = UnitRecord(world, unitId);
  if (unit.skillSlots[slot].skillId != 0) out.push_back(0);  // forget
  // Checks all of the unit's slots, this one included, so a skill held anywhere is never offered
  // again.
  auto held = [&](int skillId) {
    for (const UnitSkillSlot& s : unit.skillSlots)
      if (s.skillId == skillId) return true;
    return false;
  };
  // The outer loop over flags gives an order of free flag first, then id. Skills whose free flag
  // is above 14 or below 0 never appear.
  for (int flag = 0; flag <= kLastListedFreeFlag; ++flag) {
    for (int id = 1; id < kSkillCapacity; ++id) {
      const UnitSkillRow& row = world.tables.skills[size_t(id)];
      if (!row.used || row.freeFlag != flag || held(id)) continue;
      const GadgetShopRules::SkillCheck check = rules.CanUseSkill(unitId, id, slot);
      // Skills the unit will never hold are left out; those it could grow into are listed.
      if (!check.allowed && (check.reason == 0 || check.reason == 4)) continue;
      out.push_back(id);
    }
  }
  return out;
}

bool CandidateNamed(World& world, GadgetShopRules& rules, int unitId, int skillId, int slot) {
  // Ids outside 1 to kSkillCapacity - 1, including the forget entry 0, always count as named.
  if (skillId <= 0 || skillId >= kSkillCapacity) return true;
  return rules.CanUseSkill(unitId, skillId, slot).allowed || world.system.image.skillAnnounced[skillId] != 0;
}

// ---- what the boxes show -------------------------------------------------------------------------

int ShownBonusPoints(int bonusPoints) { return std::min(bonusPoints, kBonusShownMax); }

int ProficiencyIcon(int total) { return RankIcon(total); }

// ---- contracts and names ---------------------------------------------------------------------------

int32_t ContractPrice(const GadgetShopRules& rules, int unitId) { return rules.UnitWage(unitId); }

std::string ContractQuestion(World& world, int32_t price) {
  // The two %d fields are filled in order, price first and funds second.
  return FillFormat(Text(world, "契約には【%d点】必要よ。<br>現在の資金・・・【%d点】"),
                    {int64_t{price}, int64_t{world.player.image.funds}});
}

bool SignContract(World& world, GadgetShopRules& rules, int unitId, int32_t price) {
  if (!IsUnitId(unitId)) return false;
  PlayerRecordImage& p = world.player.image;
  // Funds equal to the price are enough; only strictly less is refused, and in that case nothing
  // changes.
  if (p.funds < price) {
    Say(world, Text(world, "資金が足りないわね"), ids::character::kShizuku);
    return false;
  }
  world.PlaySe(ids::se::kPay);
  GadgetUnitState& unit = UnitRecord(world, unitId);
  unit.department = department::kStandby;
  rules.RefreshLearnable(true, unitId);
  // A contract starts the unit afresh (no points spent, no skills) at the level it was met at.
  const int32_t keptLevel = unit.level;
  rules.RecomputeUnit(true, unitId);
  unit.level = std::max(keptLevel, 1);
  rules.AddFunds(-price);  // covered: the funds were checked above
  unit.hired = 1;
  // Set again after the recompute, together with hired, so the unit always ends up hired and on
  // standby before the final recompute.
  unit.department = department::kStandby;
  rules.RecomputeUnit(false, unitId);
  PushNavigation(world,
                 FillFormat(Text(world, "%sとお友達契約を結びました。<br>『指示』を出すと、働いてくれます"),
                            {CallNameOf(world, unitId)}),
                 kCardNews);
  return true;
}

bool MayChangeUnit(World& world, int unitId) {
  if (!IsUnitId(unitId)) return false;
  if (IsContractedDepartment(UnitRecord(world, unitId).department)) return true;
  // The refusal card is pushed only when no navigation entry is showing, so repeated clicks do not
  // stack cards. The result is false either way.
  if (!world.navigation.HasEntry())
    PushNavigation(world, Text(world, "雇用契約を結ぶまでは、<br>ユニットの能力を変更できません！"), kCardHint);
  return false;
}

bool CycleCallName(World& world, int unitId) {
  if (!MayChangeUnit(world, unitId)) return false;
  int32_t& stage = UnitRecord(world, unitId).nameStage;
  // Example: stage 3 becomes (3 + 1) % 4 = 0.
  stage = (stage + 1) % kCallNameStages;
  return true;
}

bool CycleEpithet(World& world, int unitId) {
  if (!MayChangeUnit(world, unitId)) return false;
  int32_t& index = UnitRecord(world, unitId).epithetIndex;
  index = (index + 1) % kEpithets;
  return true;
}

// ---- instructions ----------------------------------------------------------------------------------

InstructionRefusal CheckInstruction(World& world, int unitId, int departmentId) {
  // Invalid ids are reported as kSameDepartment, and no line is said.
  if (!IsUnitId(unitId) || departmentId < 0 || departmentId >= kDepartmentRecordCount)
    return InstructionRefusal::kSameDepartment;
  const GadgetUnitState& unit = UnitRecord(world, unitId);
  const GadgetDepartmentState& d = world.player.image.departments[departmentId];
  // Checks run in a fixed order: same department, trips, room, then level. Only the first failure
  // is reported and said.
  if (unit.department == departmentId) return InstructionRefusal::kSameDepartment;
  if (UnitHasTrait(world.tables, unitId, ids::trait::kDoll) && IsTripDepartment(departmentId)) {
    Say(world, Text(world, "私の人形には、出張は無理よ"), ids::character::kAyano);
    return InstructionRefusal::kNoTrips;
  }
  if (FirstFreeSlot(d) < 0) {
    Say(world, Text(world, "この指示はこれ以上出せないわ"), ids::character::kShizuku);
    return InstructionRefusal::kNoRoom;
  }
  // Only a unit level above the limit is refused. With a limit of 10, level 10 may join but level
  // 11 may not.
  if (d.levelLimit < unit.level) {
    Say(world,
        FillFormat(Text(world, "この部門のレベル上限は【%d】よ。<br>配置するには【『投資』】で上限を増やしてね"),
                   {int64_t{d.levelLimit}}),
        ids::character::kShizuku);
    return InstructionRefusal::kLevelLimit;
  }
  return InstructionRefusal::kNone;
}

void MoveToDepartment(World& world, int unitId, int departmentId) {
  if (!IsUnitId(unitId) || departmentId < 0 || departmentId >= kDepartmentRecordCount) return;
  GadgetUnitState& unit = UnitRecord(world, unitId);
  GadgetDepartmentState& d = world.player.image.departments[departmentId];
  // The room check is repeated here, so a department that is already full leaves everything
  // unchanged and no card is shown.
  const int slot = FirstFreeSlot(d);
  if (slot < 0) return;
  // The unit leaves its old department's slots before it is placed, so it never sits in two
  // departments at once.
  RemoveMember(world, unit.department, unitId);
  d.members[slot] = unitId;
  unit.department = departmentId;
  PushNavigation(world,
                 FillFormat(Text(world, "%sは【%s】に移りました"), {CallNameOf(world, unitId), LabelOf(world, departmentId)}),
                 kCardNews);
}

bool MoveToStandby(World& world, int unitId) {
  if (!IsUnitId(unitId)) return false;
  GadgetUnitState& unit = UnitRecord(world, unitId);
  // A unit already on standby returns false, with no change and no card.
  if (unit.department == department::kStandby) return false;
  RemoveMember(world, unit.department, unitId);
  unit.department = department::kStandby;
  // The unit is removed from its old department's slots first, so it never stays listed there once
  // it is on standby.
  PushNavigation(world, FillFormat(Text(world, "%sは【待機】します"), {CallNameOf(world, unitId)}), kCardNews);
  return true;
}

}  // namespace qel::unit_pages
