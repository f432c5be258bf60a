// The identifier tables every shop rule shares: departments, goods categories, ranks, abilities,
// the skill-effect entries the unit rules read, the department hints and the experience curve.
//
// Labels are UTF-8 here; the rules hand them to the platform's converter when they put them on
// screen, where every text is Shift-JIS.
#pragma once

#include <algorithm>    // std::min in the experience curve
#include <array>        // the fixed tables
#include <cstdint>      // int32_t ids and amounts
#include <string_view>  // labels

namespace qel {

// Unit records 0..129 (id 0 is never a real unit) and department records 0..24.
inline constexpr int kUnitRecordCount = 130;
inline constexpr int kDepartmentRecordCount = 25;
// Working departments 1..9 have a proficiency block each (index = department id - 1).
inline constexpr int kWorkingDepartmentCount = 9;
inline constexpr int kSkillSlotCount = 4;
// The per-unit skill-effect entries, indexed by a skill's effect target.
inline constexpr int kSkillEffectCount = 100;
// Skill ids run 0..9,999; 0 is the empty slot.
inline constexpr int kSkillCapacity = 10000;

// Department ids, as held in a unit's `department`.
namespace department {
inline constexpr int kNone = 0;          // not yet met
inline constexpr int kCooking = 1;       // 料理, backroom
inline constexpr int kSecurity = 2;      // 防犯, front of shop
inline constexpr int kService = 3;       // 接客, front of shop
inline constexpr int kProduction = 4;    // 生産, backroom
inline constexpr int kCleaning = 5;      // 清掃, front of shop
inline constexpr int kTransport = 6;     // 輸送, dispatch
inline constexpr int kPurchasing = 7;    // 仕入, dispatch
inline constexpr int kCommand = 8;       // 指揮, front of shop
inline constexpr int kDevelopment = 9;   // 開発, backroom
inline constexpr int kStandby = 10;      // 待機: contracted, not working
inline constexpr int kContractable = 11; // befriended, contract not yet signed
}  // namespace department

enum class DepartmentKind { kNone, kBackroom, kFront, kDispatch, kStandby, kContractable };

// One row of the department table. Hints are `ShowHint` ids (0 for none).
struct DepartmentInfo {
  std::string_view label;  // empty for 0 and 11
  DepartmentKind kind;
  double wageFactor;        // multiplies 120 x the unit's paid level in `UnitWage`
  int32_t levelLimitHint;   // a member's level is at the department's level limit
  int32_t skillLimitHint;   // a member's proficiency is at the department's skill limit
  int32_t ownLimitHint;     // the department's own level is at its limit
};

inline constexpr std::array<DepartmentInfo, 12> kDepartmentTable = {{
    {"", DepartmentKind::kNone, 0.70, 0, 0, 0},
    {"料理", DepartmentKind::kBackroom, 0.52, 4, 13, 31},
    {"防犯", DepartmentKind::kFront, 0.70, 10, 19, 37},
    {"接客", DepartmentKind::kFront, 0.70, 9, 18, 36},
    {"生産", DepartmentKind::kBackroom, 0.52, 6, 15, 33},
    {"清掃", DepartmentKind::kFront, 0.52, 8, 17, 35},
    {"輸送", DepartmentKind::kDispatch, 0.63, 11, 20, 38},
    {"仕入", DepartmentKind::kDispatch, 0.63, 12, 21, 39},
    {"指揮", DepartmentKind::kFront, 1.4, 7, 16, 34},
    {"開発", DepartmentKind::kBackroom, 0.87, 5, 14, 32},
    {"待機", DepartmentKind::kStandby, 0.0, 0, 0, 0},
    {"", DepartmentKind::kContractable, 2.1, 0, 0, 0},
}};

// The department's row; ids outside 0..11 read as a department of no kind with factor 0.70.
constexpr DepartmentInfo DepartmentRow(int id) {
  if (id >= 0 && id < static_cast<int>(kDepartmentTable.size())) return kDepartmentTable[static_cast<size_t>(id)];
  return kDepartmentTable[0];
}

// The label shown for a department: ids 1..10 have one, every other id none.
constexpr std::string_view DepartmentLabel(int id) {
  return id >= department::kCooking && id <= department::kStandby ? DepartmentRow(id).label : std::string_view();
}

// True for the nine departments whose members work (and train proficiency).
constexpr bool IsWorkingDepartment(int id) { return id >= 1 && id <= kWorkingDepartmentCount; }
// True while a unit is contracted: met and signed (department neither 0 nor 11).
constexpr bool IsContractedDepartment(int id) {
  return id != department::kNone && id != department::kContractable;
}

// Goods categories 1..9: 1-3 consumables, 4-8 durable goods, 9 materials.
inline constexpr std::array<std::string_view, 10> kCategoryLabels = {
    "", "食品", "薬品", "飲料", "衣類", "装飾", "雑貨", "武具", "書籍", "素材"};
constexpr std::string_view CategoryLabel(int id) {
  return id >= 1 && id <= 9 ? kCategoryLabels[static_cast<size_t>(id)] : std::string_view();
}

// Ranks 0..11; anything else (12 and above, or negative) shows as "EX".
inline constexpr std::array<std::string_view, 12> kRankLabels = {
    "Ｆ", "Ｆ+", "Ｅ", "Ｅ+", "Ｄ", "Ｄ+", "Ｃ", "Ｃ+", "Ｂ", "Ｂ+", "Ａ", "Ａ+"};
inline constexpr int kTopRank = 11;
constexpr std::string_view RankLabel(int rank) {
  return rank >= 0 && rank <= kTopRank ? kRankLabels[static_cast<size_t>(rank)] : std::string_view("EX");
}

// Picture ids of the rank icons: 206 + rank for 0..11, 218 above, 219 for an unsuited unit
// (a negative proficiency total, shown as "Ｘ").
inline constexpr int32_t kRankIconFirst = 206;
inline constexpr int32_t kRankIconHigher = 218;
inline constexpr int32_t kRankIconUnsuited = 219;
constexpr int32_t RankIcon(int rank) {
  if (rank < 0) return kRankIconUnsuited;
  return rank <= kTopRank ? kRankIconFirst + rank : kRankIconHigher;
}

// Ability indexes of a unit record, in the record's order.
namespace ability {
inline constexpr int kHp = 0;          // 体力: the value is the maximum hit points
inline constexpr int kDexterity = 1;   // 器用
inline constexpr int kForce = 2;       // 武力
inline constexpr int kIntellect = 3;   // 知性
inline constexpr int kCollecting = 4;  // 蒐集
inline constexpr int kSense = 5;       // 感性: its points spread over every other ability
inline constexpr int kSocial = 6;      // 社交
}  // namespace ability
// The short labels of the unit page, in ability order.
inline constexpr std::array<std::string_view, 7> kAbilityShortLabels = {"Ｈ", "器", "武", "知", "蒐", "感", "社"};
// No ability value goes above this.
inline constexpr int32_t kAbilityCap = 9999;

// Entries of a unit's skill effects that the unit rules read (the floor and the work rules read
// others).
namespace effect {
inline constexpr int kHpPercent = 2;
inline constexpr int kForcePercent = 4;
inline constexpr int kIntellectPercent = 5;
inline constexpr int kCollectingPercent = 6;
inline constexpr int kBodyAndMindPercent = 7;  // 体力, 武力, 知性 and 蒐集 together
inline constexpr int kSocialPercent = 37;
inline constexpr int kWageDiscount = 42;       // percent off the unit's wage
inline constexpr int kRecoveryBonus = 46;      // percent more hit points back per recovery step
inline constexpr int kDexterityPercent = 53;
}  // namespace effect

// Funds never go above this, however they are earned: the status bar shows nine digits.
inline constexpr int32_t kFundsCap = 999'999'999;

// Level bounds: units stop at 999; department level limits stay within 20..999.
inline constexpr int32_t kMaxUnitLevel = 999;
inline constexpr int32_t kMinLevelLimit = 20;
inline constexpr int32_t kMaxLevelLimit = 999;

// Experience needed for step k of any level (unit, department, skill, purchasing):
// 2 x min(k, 1000)^3, so 2,000,000,000 from step 1,000 on; 0 for k <= 0.
constexpr int32_t ExperienceNeed(int k) {
  if (k <= 0) return 0;
  const int64_t c = std::min(k, 1000);
  return static_cast<int32_t>(2 * c * c * c);
}

// a + b held at the largest int32: sums that grow without bound stop there instead of wrapping.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

// 20 x rank + extra held within int32: ranks and grades come from the tables, which may hold any
// 32-bit value.
constexpr int32_t RankSteps(int32_t rank, int32_t extra) { return SaturatingAdd(extra, int64_t{20} * rank); }

}  // namespace qel
