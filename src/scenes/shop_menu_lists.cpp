// The lists and figures of the shop menu's pages.
#include "scenes/shop_menu_lists.h"

#include <algorithm>  // std::copy, std::max, std::min
#include <cstdint>    // int64_t sums
#include <iterator>   // std::size of the record arrays

#include "app/world.h"
#include "data/game_ids.h"
#include "shop/economy_tables.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"

namespace qel::shop_menu {
namespace {

// The floor ShownWageCorrection puts under a department's wage correction while the wage surge
// holds.
constexpr int32_t kSurgeWageCorrection = 150;
// The one goods category whose purchase list also gets the materials appended after its goods.
constexpr int kMaterialCategory = 9;
// A department's rank is its level divided by this, truncated: level 45 gives rank 2.
constexpr int kLevelsPerRank = 20;

// Clock phases.
constexpr int32_t kPhasePreparation = 1;
// Phase values ClockPhase returns; the busy windows are checked before this default.
constexpr int32_t kPhaseOpen = 2;
constexpr int32_t kPhaseBusy = 3;

// Ids start at 1, so 0 is rejected, and a negative id fails before the cast to size_t.
bool InRange(int32_t id, size_t size) { return id > 0 && size_t(id) < size; }

}  // namespace

// ---- the menu bar --------------------------------------------------------------------------------

int32_t BarEntryFlag(int entry) {
  // The units entry (3) has no flag and falls to 0, as does any entry outside 0..5.
  switch (entry) {
    case 0: return ids::flag::kSupportTab;
    case 1: return ids::flag::kPurchasingTab;
    case 2: return ids::flag::kWageReportTab;
    case 4: return ids::flag::kInstructionsTab;
    case 5: return ids::flag::kInvestmentTab;
    default: return 0;
  }
}

bool BarEntryAvailable(const World& world, int entry) {
  // Entries outside the bar are never available, whatever their flag.
  if (entry < 0 || entry >= kBarEntries) return false;
  const int32_t flag = BarEntryFlag(entry);
  // A flag of 0 means no story condition, so the entry is always available.
  return flag == 0 || world.events.GetFlag(flag) != 0;
}

int32_t MoveBarCursor(int32_t cursor, int direction) {
  // C++ keeps the sign of %, so stepping back from 0 gives -1, which the next line turns into 5;
  // stepping on from 5 gives 6 % 6 = 0. Any direction that is not negative, 0 included, moves on
  // by one.
  const int32_t moved = (cursor + (direction < 0 ? -1 : 1)) % kBarEntries;
  return moved < 0 ? moved + kBarEntries : moved;
}

// ---- the status bar ------------------------------------------------------------------------------

int32_t ClockPhase(int32_t dayClock) {
  // The preparation test comes first, so every clock of 96 or more is preparation. Both busy
  // ranges are inclusive at each end.
  if (dayClock >= 96) return kPhasePreparation;
  if ((dayClock >= 51 && dayClock <= 59) || (dayClock >= 6 && dayClock <= 9)) return kPhaseBusy;
  return kPhaseOpen;
}

// The gap is taken in 64 bits so that targets far from the shown value cannot overflow. Example:
// shown 0 toward 100 gives 0 + 10 = 10, then 11. Shown 95 toward 100 gives a tenth of 0, then 96.
// The extra step of one means the counter reaches the target and then stays there.
int32_t EaseCounter(int32_t shown, int32_t target) {
  int64_t s = shown;
  s += (int64_t{target} - s) / 10;
  if (s < target) ++s;
  if (s > target) --s;
  return int32_t(s);
}

void StatusTargets(const World& world, int32_t out[kStatusCounters]) {
  const PlayerRecordImage& p = world.player.image;
  // This order must match the status labels and the drawing positions.
  const int32_t values[kStatusCounters] = {p.reputation,      p.customersLeft, p.thievesLeft, p.durableStock,
                                           p.consumableStock, p.materialStock, p.funds,       p.debt};
  std::copy(values, values + kStatusCounters, out);
}

// ---- support page --------------------------------------------------------------------------------

std::vector<int32_t> OfferList(const World& world, int kind) {
  std::vector<int32_t> out;
  // The offer table is indexed by id, and both bounds are inclusive. Unused rows and rows of other
  // kinds are skipped.
  for (int32_t id = kFirstOfferId; id <= kLastOfferId; ++id) {
    const OfferRow& row = world.tables.offers[size_t(id)];
    if (row.used && row.kind == kind) out.push_back(id);
  }
  return out;
}

OfferEntry ViewOffer(const World& world, int32_t offerId) {
  OfferEntry e;
  e.id = offerId;
  // An id outside the offer range returns an entry with only its id set and every flag false.
  if (offerId < kFirstOfferId || offerId > kLastOfferId) return e;
  const GadgetOfferState& state = world.player.image.offers[offerId];
  e.open = state.offerOpen != 0;
  e.bought = state.offerBought != 0;
  // Only an announced offer that is not yet bought can be chosen.
  e.choosable = e.open && !e.bought;
  return e;
}

// ---- purchasing page -----------------------------------------------------------------------------

std::vector<int32_t> DestinationList(const World& world) {
  std::vector<int32_t> out;
  // Row 0 is never listed, even when it is marked used.
  for (int32_t id = 1; id < int32_t(world.tables.destinations.size()); ++id)
    if (world.tables.destinations[size_t(id)].used) out.push_back(id);
  return out;
}

bool DestinationOpen(const World& world, int32_t destinationId) {
  // The bound checked is the player's destination state array, not the table.
  return InRange(destinationId, std::size(world.player.image.destinations)) &&
         world.player.image.destinations[destinationId].open != 0;
}

std::vector<PurchaseItem> PurchaseItemList(const World& world, int category) {
  std::vector<PurchaseItem> out;
  // The outer loop over rank and the inner loop over id give the rank-then-id order. Goods whose
  // required rank is above 12 never match any pass.
  for (int rank = 0; rank <= kHighestListedRank; ++rank) {
    for (int32_t id = 1; id < int32_t(world.tables.goods.size()); ++id) {
      const GoodsRow& row = world.tables.goods[size_t(id)];
      if (row.used && row.category == category && row.requiredRank == rank) out.push_back({id, false});
    }
  }
  // Every category except materials returns here, with goods only.
  if (category != kMaterialCategory) return out;
  for (int rank = 0; rank <= kHighestListedRank; ++rank) {
    for (int32_t id = 1; id < int32_t(world.tables.materials.size()); ++id) {
      const MaterialRow& row = world.tables.materials[size_t(id)];
      if (row.used && row.rank == rank) out.push_back({id, true});
    }
  }
  return out;
}

ItemEntry ViewItem(const World& world, PurchaseItem item) {
  const PlayerRecordImage& p = world.player.image;
  ItemEntry e;
  if (item.material) {
    // An id outside the table returns the default entry: not known, help kNone.
    if (!InRange(item.id, world.tables.materials.size())) return e;
    const MaterialRow& row = world.tables.materials[size_t(item.id)];
    const GadgetMaterialState& state = p.materials[item.id];
    e.known = state.discovered != 0;
    e.icon = row.icon;
    e.marked = state.lowPriority != 0;
    e.stock = state.count;
    e.rank = row.rank;
  } else {
    if (!InRange(item.id, world.tables.goods.size())) return e;
    const GoodsRow& row = world.tables.goods[size_t(item.id)];
    const GadgetGoodsState& state = p.goods[item.id];
    const bool discovered = state.discovered != 0;
    bool materialFound = false;
    // Goods count as known once any one of their materials is discovered, even before the goods
    // themselves are.
    for (int32_t m : row.materials)
      materialFound = materialFound || (InRange(m, std::size(p.materials)) && p.materials[m].discovered != 0);
    e.known = discovered || materialFound;
    // Goods that are known only through a found material get the nearly-invented help.
    e.help = discovered ? ItemHelp::kDescription : ItemHelp::kNearlyInvented;
    e.icon = row.icon;
    e.marked = state.priority != 0;
    e.stock = state.stock;
    e.price = row.price;
  }
  // An unknown item gets no help even when the branch above set some. Every known material gets
  // the description.
  if (!e.known) e.help = ItemHelp::kNone;
  else if (item.material) e.help = ItemHelp::kDescription;
  return e;
}

// ---- wage report page ----------------------------------------------------------------------------

std::vector<ReportLine> WageReportLines(const IncomeReport& report, int32_t stageNumber) {
  std::vector<ReportLine> out;
  // Heading lines carry only their kind; id, kinds and points stay 0.
  out.push_back({ReportLine::kWagesHeading});
  for (int d = 1; d <= kWorkingDepartmentCount; ++d)
    out.push_back({ReportLine::kDepartmentWage, d, 0, report.wages[d]});
  // Standby comes after the working departments, and so comes before the total.
  out.push_back({ReportLine::kStandbyWage, department::kStandby, 0, report.wages[department::kStandby]});
  out.push_back({ReportLine::kWageTotal, 0, 0, report.wageTotal});
  out.push_back({ReportLine::kSalesHeading});
  for (int c = 1; c <= 9; ++c)
    out.push_back({ReportLine::kCategorySales, c, report.categoryKinds[c], report.categorySales[c]});
  // Only the sales total is capped; the per-category figures are passed as they stand.
  out.push_back({ReportLine::kSalesTotal, 0, report.salesKinds, std::min(report.salesTotal, kReportFigureCap)});
  // The rent line appears only from stage 2 on.
  if (stageNumber > 1) out.push_back({ReportLine::kRent, 0, 0, report.expectedRent});
  return out;
}

// ---- investment page -----------------------------------------------------------------------------

std::vector<int32_t> InvestmentDepartments(const World& world) {
  std::vector<int32_t> out;
  for (int d = 1; d <= kWorkingDepartmentCount; ++d)
    if (world.player.image.departmentOpen[d - 1] != 0) out.push_back(d);
  return out;
}

int32_t ShownWageCorrection(const GadgetShopRules& rules, int departmentId) {
  const int32_t value = rules.Department(departmentId).wageCorrection;
  // While the surge holds, a correction below 150 is raised to 150, and a higher one is kept.
  return rules.WageSurge() ? std::max(value, kSurgeWageCorrection) : value;
}

int32_t DepartmentRankIcon(const World& world, int departmentId) {
  // An id outside the department records shows the rank 0 picture.
  if (departmentId < 0 || departmentId >= kDepartmentRecordCount) return RankIcon(0);
  return RankIcon(world.player.image.departments[departmentId].departmentLevel / kLevelsPerRank);
}

}  // namespace qel::shop_menu
