/*
 * Applies small game rules straight to the loaded master tables: a trait lookup, the random
 * visitor draw, the staff list order and the one-time unlocking of advice topics. Each function
 * only reads the tables; the advice unlock alone writes, and only to the caller's mark bytes.
 */
#include "data/table_rules.h"

#include <algorithm>  // any_of, clamp and max
#include <string>     // the tip text

#include "platform/platform.h"

namespace qel {

bool UnitHasTrait(const MasterTables& tables, int unit, int trait) {
  // An id outside the unit table has no traits rather than failing.
  if (unit < 0 || unit >= static_cast<int>(tables.units.size())) return false;
  const auto& traits = tables.units[static_cast<size_t>(unit)].innateTraits;
  return std::any_of(traits.begin(), traits.end(), [&](int32_t slot) { return slot == trait; });
}

int DrawVisitor(const MasterTables& tables, int reputation, int kind, const RandomFn& random) {
  std::vector<int> candidates;
  for (int unit = kFirstVisitorUnit; unit <= kLastVisitorUnit; ++unit) {
    const UnitRow& row = tables.units[static_cast<size_t>(unit)];
    // An earliest appearance below 1 counts as 1: a visitor never comes before reputation 1.
    int earliest = std::max(row.earliestAppearance, 1);
    if (earliest <= reputation && row.kind == kind) candidates.push_back(unit);
  }
  if (candidates.empty()) return kFallbackVisitor;
  // The draw runs 0..count inclusive and is clamped, so the last candidate comes a little more often.
  int count = static_cast<int>(candidates.size());
  int pick = std::clamp(random(count), 0, count - 1);
  return candidates[static_cast<size_t>(pick)];
}

std::vector<int> UnitListOrder(const MasterTables& tables, const std::function<bool(int unit)>& isPresent) {
  std::vector<int> order;
  for (int group = 0; group < kUnitListGroups; ++group) {
    for (int unit = kFirstStaffUnit; unit <= kLastStaffUnit; ++unit) {
      const UnitRow& row = tables.units[static_cast<size_t>(unit)];
      // Because of short-circuiting, isPresent is asked only for used rows in the current group,
      // so at most once per unit; a list group outside 0..19 keeps a unit out of the list.
      if (row.used && row.listGroup == group && isPresent(unit)) order.push_back(unit);
    }
  }
  return order;
}

bool UnlockAdvice(Platform& platform, const MasterTables& tables, int topic, std::span<uint8_t> unlocked,
                  const std::function<void(std::string_view tipSjis)>& pushTip) {
  if (topic < 0 || topic >= static_cast<int>(tables.advice.size())) return false;
  if (static_cast<size_t>(topic) >= unlocked.size()) return false;
  const AdviceRow& row = tables.advice[static_cast<size_t>(topic)];
  uint8_t& mark = unlocked[static_cast<size_t>(topic)];
  // A nonzero mark means already unlocked, so a repeat call pushes nothing and returns false.
  if (!row.used || mark != 0) return false;
  // The title is already Shift-JIS, so only the brackets are converted before joining.
  std::string tip = platform.Utf8ToSjis("『");
  tip += row.title;
  tip += platform.Utf8ToSjis("』");
  pushTip(tip);
  mark = 1;
  return true;
}

}  // namespace qel
