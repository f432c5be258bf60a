// What the shop menu shows, apart from how it is drawn: which bar entries are available, the
// clock phase and the easing of the status counters, the support offers, the purchasing
// destinations and items, the lines of the wage report and the investment figures. The pages
// build their lists with these and only draw what they answer.
#pragma once

#include <cstdint>  // int32_t figures
#include <string>   // names (Shift-JIS)
#include <vector>   // lists

#include "shop/economy_report.h"

namespace qel {

struct World;
class GadgetShopRules;

namespace shop_menu {

// ---- the menu bar ------------------------------------------------------------------------------
// Six entries: 0 support, 1 purchasing, 2 wage report, 3 units, 4 instructions, 5 investment; the
// page an entry opens is entry + 1.
inline constexpr int kBarEntries = 6;
// The story flag that makes entry `entry` available; 0 for the units entry, which always is.
int32_t BarEntryFlag(int entry);
// True when the entry is shown on the bar and can be opened.
bool BarEntryAvailable(const World& world, int entry);
// The bar cursor after one wheel notch (-1 up, +1 down); it wraps at both ends.
int32_t MoveBarCursor(int32_t cursor, int direction);

// ---- the status bar ----------------------------------------------------------------------------
// The phase of the business day for day clock c: 1 preparation (c >= 96), 3 busy (51..59 and
// 6..9), 2 open otherwise.
int32_t ClockPhase(int32_t dayClock);
// One frame of a shown counter: a tenth of the way toward the real value, and one more.
int32_t EaseCounter(int32_t shown, int32_t target);
// The eight real values the status bar counts toward, in drawing order: reputation, customers
// and thieves still to come, durable, consumable and material stock, funds and debt.
inline constexpr int kStatusCounters = 8;
void StatusTargets(const World& world, int32_t out[kStatusCounters]);

// ---- support page ------------------------------------------------------------------------------
// The used offer rows of kind 1..4, in row order.
std::vector<int32_t> OfferList(const World& world, int kind);
struct OfferEntry {
  int32_t id = 0;
  bool open = false;    // announced: its name shows
  bool bought = false;  // bought: shown as such, not to be chosen again
  bool choosable = false;
};
OfferEntry ViewOffer(const World& world, int32_t offerId);

// ---- purchasing page ---------------------------------------------------------------------------
// The used destination rows, in id order.
std::vector<int32_t> DestinationList(const World& world);
// True when destination `id` may be chosen.
bool DestinationOpen(const World& world, int32_t destinationId);

// Item ranks run 0..12; goods of a higher required rank are never listed.
inline constexpr int kHighestListedRank = 12;
struct PurchaseItem {
  int32_t id = 0;
  bool material = false;
  bool operator==(const PurchaseItem&) const = default;
};
// The items of goods category 1..9: its goods by required rank, then id; category 9 then lists
// the materials by rank, then id.
std::vector<PurchaseItem> PurchaseItemList(const World& world, int category);

// What an item's help says when it is pointed at.
enum class ItemHelp {
  kNone,            // not known: it cannot be pointed at
  kDescription,     // the row's description (goods add the current price)
  kNearlyInvented,  // goods not yet made whose materials are partly found
};
struct ItemEntry {
  bool known = false;  // its name shows and it can be pointed at
  ItemHelp help = ItemHelp::kNone;
  int32_t icon = 0;
  bool marked = false;  // the black priority mark
  int32_t stock = 0;
  int32_t price = 0;    // goods: the row's price
  int32_t rank = 0;     // materials: the row's rank
};
ItemEntry ViewItem(const World& world, PurchaseItem item);

// ---- wage report page --------------------------------------------------------------------------
struct ReportLine {
  enum Kind {
    kWagesHeading, kDepartmentWage, kStandbyWage, kWageTotal,    // the left column
    kSalesHeading, kCategorySales, kSalesTotal, kRent,           // the right column
  };
  Kind kind = kWagesHeading;
  int32_t id = 0;      // department or goods category
  int32_t kinds = 0;   // goods kinds sold
  int32_t points = 0;
};
// The report's lines in order: the wages by working department, standby and total, then the sales
// by category and total, and from stage 2 on the expected rent.
std::vector<ReportLine> WageReportLines(const IncomeReport& report, int32_t stageNumber);

// ---- investment page ---------------------------------------------------------------------------
// The open working departments, in id order.
std::vector<int32_t> InvestmentDepartments(const World& world);
// The wage correction the page shows: at least 150 while the wage surge holds.
int32_t ShownWageCorrection(const GadgetShopRules& rules, int departmentId);
// The picture of the department's rank (its level / 20).
int32_t DepartmentRankIcon(const World& world, int departmentId);

}  // namespace shop_menu
}  // namespace qel
