// The purchasing page's rules and the shop's trade: purchasing destinations with their levels
// and ranks, the priority marks, the goods price by stage, and the travelling merchant with the
// other visitors of the periodic shop checks.
#include <algorithm>    // std::min, std::max
#include <cmath>        // std::trunc
#include <cstdint>      // int32_t, int64_t
#include <string>       // names
#include <string_view>  // UTF-8 templates
#include <vector>       // due visitors, offered materials

#include "app/world.h"
#include "data/game_ids.h"
#include "shop/shop_rules.h"
#include "shop/unit_text.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

constexpr int kCategoryGrowth = 6;
constexpr int kKindGood = 3;
constexpr int kNavigationNews = 4;

constexpr int32_t kTopPurchaseLevel = 999;
constexpr int kDestinationCount = 30;
constexpr int kItemCount = 1000;

// The merchant's sale: the cooking material categories on offer, 30 pieces of each material at
// 3,000 points per rank plus 150.
constexpr int kMerchantCategories[] = {7, 8, 9, 10, 11, 13, 17};
constexpr int32_t kMerchantPieces = 30;
constexpr int32_t kMerchantPricePerRank = 3'000;
constexpr int32_t kMerchantPriceBase = 150;
constexpr int kMerchantTopRank = 10;
// The visitors come at this clock; a day that starts with no visitor due (clock above the second
// value) makes all three visits due again, the loan shark's among them.
constexpr int32_t kMerchantClock = 80;
constexpr int32_t kVisitorsDueClock = 90;
constexpr int32_t kVisitorEvents[] = {ids::event::kMerchantOffer, ids::event::kMerchantSale,
                                      ids::event::kLoanSharkLoan};
constexpr int kLastMerchantStage = 9;
// The merchant speaks his offer with this face; the loan shark's windfall is narration.
constexpr int kMerchantFace = 1;

// The proficiency block of the cooking department: the merchant sizes his sale by the best total
// in it (looked up with this limit, then held at his top rank).
constexpr int kCookingIndex = department::kCooking - 1;
constexpr int kCookingLookupLimit = 99;

// Truncates toward zero into an int32, holding values beyond its range at its ends.
int32_t TruncToInt(double x) {
  if (!(x < 2147483647.0)) return INT32_MAX;
  if (!(x > -2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(x));
}

bool IsFoodOrDrink(int category) { return category == 1 || category == 3; }

// ---- the merchant's sale ---------------------------------------------------------------------------

// What the merchant offers: the rank he sizes it by, and the materials of that rank or the next.
struct MerchantSale {
  int rank = 0;
  std::vector<int32_t> materials;
  int32_t pieces = 0;
  int32_t price = 0;
};

bool IsMerchantCategory(int category) {
  for (int c : kMerchantCategories)
    if (c == category) return true;
  return false;
}

MerchantSale MakeMerchantSale(const World& world, int bestCooking) {
  MerchantSale sale;
  sale.rank = std::min(kMerchantTopRank, bestCooking);
  for (int id = 1; id < int(world.tables.materials.size()); ++id) {
    const MaterialRow& row = world.tables.materials[size_t(id)];
    if (!row.used || !IsMerchantCategory(row.category)) continue;
    if (row.rank != sale.rank && row.rank != sale.rank + 1) continue;
    sale.materials.push_back(id);
    sale.pieces = SaturatingAdd(sale.pieces, kMerchantPieces);
    sale.price = SaturatingAdd(sale.price, int64_t{kMerchantPricePerRank} * sale.rank + kMerchantPriceBase);
  }
  return sale;
}

}  // namespace

// ---- destinations ----------------------------------------------------------------------------------

void GadgetShopRules::GainPurchaseExperience(int destinationId, int strength) {
  if (destinationId < 0 || destinationId >= kDestinationCount) return;
  GadgetDestinationState& destination = world_.player.image.destinations[destinationId];
  const int32_t need = ExperienceNeed(PurchaseEffectiveLevel(destinationId));
  destination.purchaseExp = SaturatingAdd(destination.purchaseExp, RandomGrowth(strength));
  if (destination.purchaseLevel < kTopPurchaseLevel && destination.purchaseExp > need) {
    const int oldRank = PurchaseRank(destinationId);
    destination.purchaseExp = 0;
    destination.purchaseLevel += 1;
    const std::string& name = world_.tables.destinations[size_t(destinationId)].name;
    LogMessage(FillFormat(Sjis("【%s】の仕入れレベルが上がりました！"), {std::string_view(name)}), 0,
               kCategoryGrowth, kKindGood);
    ShowTip(ids::tip::kPurchaseLevel);
    if (PurchaseRank(destinationId) > oldRank)
      Navigate(FillFormat(Sjis("仕入れランクが上がりました！<br>【%s】"), {std::string_view(name)}), kNavigationNews);
  }
  int32_t& best = world_.system.image.bestPurchaseLevel[destinationId];
  if (destination.purchaseLevel > best) {
    best = destination.purchaseLevel;
    WriteSystemRecord();
  }
}

void GadgetShopRules::SelectDestination(int destinationId) {
  if (destinationId < 0 || destinationId >= kDestinationCount) return;
  PlayerRecordImage& p = world_.player.image;
  if (!p.destinations[destinationId].open) return;
  p.currentDestination = destinationId;
  const std::string& name = world_.tables.destinations[size_t(destinationId)].name;
  Navigate(FillFormat(Sjis("仕入部門の行き先を、<br>【%s】に変更しました。"), {std::string_view(name)}), kNavigationNews);
}

void GadgetShopRules::TogglePriority(int itemId, bool isMaterial) {
  if (itemId < 0 || itemId >= kItemCount) return;
  PlayerRecordImage& p = world_.player.image;
  if (isMaterial) p.materials[itemId].lowPriority = p.materials[itemId].lowPriority ? 0 : 1;
  else p.goods[itemId].priority = p.goods[itemId].priority ? 0 : 1;
}

int GadgetShopRules::PurchaseRank(int destinationId) const {
  if (destinationId < 0 || destinationId >= kDestinationCount) return 0;
  return world_.player.image.destinations[destinationId].purchaseLevel / 20 +
         world_.tables.destinations[size_t(destinationId)].baseRank;
}

int GadgetShopRules::PurchaseEffectiveLevel(int destinationId) const {
  if (destinationId < 0 || destinationId >= kDestinationCount) return 0;
  return SaturatingAdd(world_.player.image.destinations[destinationId].purchaseLevel,
                       20 * int64_t{world_.tables.destinations[size_t(destinationId)].baseRank} + 1);
}

int GadgetShopRules::BestProficiency(int deptIndex, int limit) const {
  if (deptIndex < 0 || deptIndex >= kWorkingDepartmentCount) return 0;
  // Every unit counts, met or not: what the shop could learn, not what it has.
  int32_t best = INT32_MIN;
  for (int id = 1; id < kUnitRecordCount; ++id) best = std::max(best, Unit(id).proficiency[deptIndex].total);
  return std::min<int32_t>(best, limit);
}

// ---- prices ----------------------------------------------------------------------------------------

int32_t GadgetShopRules::GoodsPrice(int goodsId) const {
  if (goodsId < 0 || goodsId >= int(world_.tables.goods.size())) return 0;
  const GoodsRow& row = world_.tables.goods[size_t(goodsId)];
  const int stage = world_.player.image.stageNumber;
  int64_t price = row.price;
  if (stage == 5 && IsFoodOrDrink(row.category)) price /= 2;
  if ((stage == 8 || stage == 9) && row.category >= 1 && row.category <= 3) price *= 3;
  if (stage == 10) price /= 4;
  return SaturatingAdd(0, price);
}

// ---- the travelling merchant and the visitor events ------------------------------------------------

void GadgetShopRules::MerchantVisit() {
  PlayerRecordImage& p = world_.player.image;
  if (world_.sound.currentTrack() == ids::bgm::kTension || p.stageNumber > kLastMerchantStage) return;
  EventStore& events = world_.events;

  std::vector<int32_t> due;
  if (events.IsEventDone(ids::event::kMerchantArrives)) {
    ShowTip(ids::tip::kMerchant);
    if (!events.IsEventDone(ids::event::kMerchantOffer)) due.push_back(ids::event::kMerchantOffer);
  }
  if (events.IsEventDone(ids::event::kMerchantSaleOpens) && !events.IsEventDone(ids::event::kMerchantSale))
    due.push_back(ids::event::kMerchantSale);
  if (events.IsEventDone(ids::event::kLoanSharkArrives) && !events.IsEventDone(ids::event::kLoanSharkDefeated) &&
      !events.IsEventDone(ids::event::kLoanSharkLoan))
    due.push_back(ids::event::kLoanSharkLoan);

  if (due.empty()) {
    // Each visitor comes once a day: early in a day with nobody due, all of them may come again.
    if (p.dayClock > kVisitorsDueClock)
      for (int32_t event : kVisitorEvents) p.doneMarks[event] = 0;
    return;
  }
  if (p.dayClock != kMerchantClock) return;
  const int32_t visitor = due[size_t(world_.random.Next(int(due.size()) - 1))];
  if (!events.QueueEvent(visitor, true, true, false)) return;
  events.QueueSetFlag(ids::flag::kStageMusic, 1);
  if (visitor == ids::event::kLoanSharkLoan) {
    const int32_t amount = TruncToInt(LoanAmount() * 0.45);
    events.QueueMessage(FillFormat(Sjis("資金が【%d点】増えました！"), {int64_t{amount}}), 0, 0, {}, false);
    // Pressed on the shop as funds, not booked as debt: he takes his due through the higher rent
    // while he is in town.
    AddFunds(amount);
  } else if (visitor == ids::event::kMerchantSale) {
    // The event's own choice, queued with it, answers this offer.
    const MerchantSale sale = MakeMerchantSale(world_, BestProficiency(kCookingIndex, kCookingLookupLimit));
    const std::string rank = RankName(sale.rank);
    events.QueueMessage(FillFormat(Sjis("ランク%sぐらいの卵・植物・小麦・米・調味料など。<br>【%d個】を【%d点】でどうです！？"),
                                   {std::string_view(rank), int64_t{sale.pieces}, int64_t{sale.price}}),
                        ids::character::kMerchant, kMerchantFace, {}, false);
  }
}

void GadgetShopRules::AcceptMerchantSale() {
  // Nothing works between the offer and the answer, so the sale is reckoned again as offered.
  const MerchantSale sale = MakeMerchantSale(world_, BestProficiency(kCookingIndex, kCookingLookupLimit));
  PlayerRecordImage& p = world_.player.image;
  for (int32_t id : sale.materials) {
    p.materials[id].count = SaturatingAdd(p.materials[id].count, kMerchantPieces);
    p.materials[id].discovered = 1;
  }
  AddFunds(-sale.price);
  CountStock();
}

void GadgetShopRules::ApplyMerchantThreat(int outcome) {
  PlayerRecordImage& p = world_.player.image;
  switch (outcome) {
    case 0:
      AddFunds(TruncToInt(-0.1 * p.funds));
      break;
    case 1:
      for (int id = 1; id < kUnitRecordCount; ++id) p.units[id].level = std::max(1, p.units[id].level - 2);
      break;
    case 2:
      for (GadgetGoodsState& goods : p.goods) goods.stock = TruncToInt(goods.stock * 0.9);
      CountStock();
      break;
    case 3:
      for (GadgetMaterialState& material : p.materials) material.count = TruncToInt(material.count * 0.9);
      CountStock();
      break;
    default:
      break;
  }
}

}  // namespace qel
