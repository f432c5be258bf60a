// Small rules that read the master tables directly: traits, the visitor draw, the order of the
// unit list and the unlocking of advice topics.
#pragma once

#include <cstdint>      // mark bytes
#include <functional>   // presence test, tip sink
#include <span>         // the player's unlocked marks
#include <string_view>  // tip text
#include <vector>       // unit list

#include "data/master_tables.h"
#include "data/random_fn.h"

namespace qel {

class Platform;

// Staff units are ids 1..129; visitors are drawn from 130..499.
inline constexpr int kFirstStaffUnit = 1;
inline constexpr int kLastStaffUnit = 129;
inline constexpr int kFirstVisitorUnit = 130;
inline constexpr int kLastVisitorUnit = 499;
// The visitor that comes when no row qualifies.
inline constexpr int kFallbackVisitor = 162;
// The unit list shows list groups 0..19 in turn.
inline constexpr int kUnitListGroups = 20;

// True when `trait` is one of the four innate traits of `unit`.
bool UnitHasTrait(const MasterTables& tables, int unit, int trait);

// Draws a visitor of `kind` (1 customer, 2 thief) whose earliest appearance the shop's
// `reputation` has reached; unit 162 when none qualifies.
int DrawVisitor(const MasterTables& tables, int reputation, int kind, const RandomFn& random);

// Staff units in unit-list order: list group by list group, ascending id within a group,
// only used rows that `isPresent` accepts.
std::vector<int> UnitListOrder(const MasterTables& tables, const std::function<bool(int unit)>& isPresent);

// Unlocks advice topic `topic`: when its row is used and its mark in `unlocked` (the player's
// marks, indexed by topic id) is still 0, sets the mark and hands "『title』" in Shift-JIS to
// `pushTip` (the navigation tips). True when the topic was unlocked by this call.
bool UnlockAdvice(Platform& platform, const MasterTables& tables, int topic, std::span<uint8_t> unlocked,
                  const std::function<void(std::string_view tipSjis)>& pushTip);

}  // namespace qel
