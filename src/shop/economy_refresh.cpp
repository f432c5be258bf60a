// The shop refresh (purchases take effect, offers and departments open, a new game is set up),
// offer announcements, the history achievements and the stock figures.
#include <algorithm>    // std::max, std::min
#include <cstdint>      // int32_t, int64_t
#include <string_view>  // UTF-8 templates
#include <vector>       // the goods for sale

#include "app/world.h"
#include "data/game_ids.h"
#include "save/record_slots.h"
#include "shop/economy_tables.h"
#include "shop/economy_text.h"
#include "shop/shop_rules.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

using offer_kind::kAcquisition;
using offer_kind::kFriend;
using offer_kind::kLoan;
using offer_kind::kRemodel;

// Navigation kinds: 2 an achievement, 4 news of the shop.
constexpr int kNavigationAchievement = 2;
constexpr int kNavigationNews = 4;

// A new game starts with these funds, at this purchasing destination, with this much of every
// goods item known from the start.
constexpr int32_t kStartingFunds = 1'000;
constexpr int32_t kStartingDestination = 1;
constexpr int32_t kStartingStock = 20;
// The status bar shows three digits per stock figure.
constexpr int64_t kStockFigureCap = 999;
// Friend offers that only take effect from a later stage: the land deed's people from stage 4,
// the doll treaty's from stage 5.
constexpr int kLandDeedStage = 4;
constexpr int kDollTreatyStage = 5;

// History kinds: what a row counts.
enum HistoryKind {
  kMaterialsFound = 1,
  kGoodsFound = 2,
  kOffersBought = 3,
  kWorkingUnits = 4,
  kSkillsAnnounced = 5,
  kEventRead = 6,
  kOfferBought = 7,
};
// Skills 1..99 count towards the announced-skills achievements.
constexpr int kLastCountedSkill = 99;

bool GoodsIsDurable(int category) { return category >= 4 && category <= 8; }
bool GoodsIsConsumable(int category) { return category >= 1 && category <= 3; }

// The department an offer row names (its column counts from 0); -1 when the column names none.
int OfferDepartment(const OfferRow& row) {
  return row.department >= 0 && row.department < kDepartmentRecordCount ? row.department + 1 : -1;
}

void SetOpen(PlayerRecordImage& p, int departmentId) { p.departmentOpen[departmentId - 1] = 1; }
bool IsOpen(const PlayerRecordImage& p, int departmentId) {
  return IsWorkingDepartment(departmentId) && p.departmentOpen[departmentId - 1] != 0;
}

// The counts the history rows compare with their thresholds.
struct HistoryCounts {
  int offersBought = 0;
  int goodsFound = 0;
  int materialsFound = 0;
  int skillsAnnounced = 0;
  int workingUnits = 0;
};

HistoryCounts CountForHistory(const World& world) {
  const PlayerRecordImage& p = world.player.image;
  HistoryCounts c;
  for (const GadgetOfferState& offer : p.offers) c.offersBought += offer.offerBought != 0;
  for (const GadgetGoodsState& goods : p.goods) c.goodsFound += goods.discovered != 0;
  for (const GadgetMaterialState& material : p.materials) c.materialsFound += material.discovered != 0;
  for (int s = 1; s <= kLastCountedSkill; ++s) c.skillsAnnounced += world.system.image.skillAnnounced[s] != 0;
  for (const GadgetUnitState& unit : p.units)
    c.workingUnits += unit.department >= department::kCooking && unit.department <= department::kStandby;
  return c;
}

bool IsAchievedNow(const World& world, const HistoryRow& row, const HistoryCounts& c) {
  switch (row.kind) {
    case kMaterialsFound: return c.materialsFound >= row.threshold;
    case kGoodsFound: return c.goodsFound >= row.threshold;
    case kOffersBought: return c.offersBought >= row.threshold;
    case kWorkingUnits: return c.workingUnits >= row.threshold;
    case kSkillsAnnounced: return c.skillsAnnounced >= row.threshold;
    case kEventRead: return world.events.IsEventRead(row.event);
    case kOfferBought:
      return row.offer >= 0 && row.offer <= kLastOfferId && world.player.image.offers[row.offer].offerBought != 0;
    default: return false;
  }
}

}  // namespace

// ---- offer announcements -------------------------------------------------------------------------

void GadgetShopRules::AnnounceOffer(int offerId) {
  if (offerId < kFirstOfferId || offerId > kLastOfferId) return;
  PlayerRecordImage& p = world_.player.image;
  GadgetOfferState& state = p.offers[offerId];
  // Offers appear only once the support page is there to list them, and only once.
  if (p.storyFlags[ids::flag::kSupportTab] == 0 || state.offerOpen) return;
  state.offerOpen = 1;
  const OfferRow& row = world_.tables.offers[size_t(offerId)];
  std::string_view notice;
  switch (row.kind) {
    case kRemodel: notice = "改装内容が増えました！<br>【%s】"; break;
    case kFriend: notice = "購入できるお友達が増えました！<br>【%s】"; break;
    case kAcquisition: notice = "買収先が増えました！<br>【%s】"; break;
    default: return;
  }
  PushNavigation(world_, FillText(ToSjis(world_, notice), {row.name}), kNavigationNews);
}

// ---- history ---------------------------------------------------------------------------------------

void GadgetShopRules::CheckHistory() {
  const HistoryCounts counts = CountForHistory(world_);
  uint8_t* achieved = world_.system.image.historyAchieved;
  bool anyNew = false;
  for (int id = 0; id < int(world_.tables.history.size()); ++id) {
    const HistoryRow& row = world_.tables.history[size_t(id)];
    if (!row.used) continue;
    const bool now = IsAchievedNow(world_, row, counts);
    if (now && !achieved[id]) {
      PushNavigation(world_, row.name, kNavigationAchievement);
      anyNew = true;
    }
    achieved[id] = achieved[id] || now;
  }
  int32_t bonus = 0;
  for (int id = 1; id < int(world_.tables.history.size()); ++id)
    if (achieved[id]) bonus = SaturatingAdd(bonus, world_.tables.history[size_t(id)].bonusPercent);
  world_.player.image.historyBonus = bonus;
  // Achievements carry over into later games, so they are written at once.
  if (anyNew) qel::WriteSystemRecord(*world_.platform, world_.system);
}

// ---- stock -----------------------------------------------------------------------------------------

void GadgetShopRules::CountStock() {
  PlayerRecordImage& p = world_.player.image;
  int64_t durable = 0, consumable = 0, materials = 0;
  std::vector<int32_t>& forSale = world_.field.goodsForSale;
  forSale.clear();
  for (int id = 1; id < int(world_.tables.goods.size()); ++id) {
    const GadgetGoodsState& goods = p.goods[id];
    if (!goods.discovered) continue;
    if (goods.stock > 0) forSale.push_back(id);
    const int category = world_.tables.goods[size_t(id)].category;
    if (GoodsIsDurable(category)) durable = std::min(durable + goods.stock, kStockFigureCap);
    if (GoodsIsConsumable(category)) consumable = std::min(consumable + goods.stock, kStockFigureCap);
  }
  for (const GadgetMaterialState& material : p.materials)
    if (material.discovered) materials = std::min(materials + material.count, kStockFigureCap);
  p.durableStock = int32_t(durable);
  p.consumableStock = int32_t(consumable);
  p.materialStock = int32_t(materials);
}

// ---- the shop refresh ------------------------------------------------------------------------------

void GadgetShopRules::ShopRefresh(bool newGame) {
  if (newGame) SetUpNewGame();
  RefreshDepartments(newGame);
  CountStock();
  RestoreBestRecords();
  MergeCatalogue();
  OpenDepartments();
  OpenDestinations();
  RefreshOffers();
  CountMemberLimits();
  for (int id = 0; id < kUnitRecordCount; ++id) RecomputeUnit(false, id);
}

void GadgetShopRules::SetUpNewGame() {
  GadgetFilePlayer& player = world_.player;
  player.Reset();
  PlayerRecordImage& p = player.image;
  p.funds = kStartingFunds;
  p.currentDestination = kStartingDestination;
  // The main screen sets the floor up once per game, on its first frame.
  p.storyFlags[ids::flag::kFieldReady] = 0;

  for (int id = 0; id < kUnitRecordCount; ++id) RecomputeUnit(true, id);
  for (int32_t id : ids::unit::kStartingStaff) {
    // On standby before the learnability refresh so that it treats the unit as contracted;
    // hired only after the unit is made anew, which clears that mark.
    Unit(id).department = department::kStandby;
    RefreshLearnable(true, id);
    RecomputeUnit(true, id);
    Unit(id).hired = 1;
    Unit(id).department = department::kStandby;
  }
  for (int32_t id : ids::unit::kStartingFriends) {
    Unit(id).hired = 1;
    Unit(id).department = department::kContractable;
  }

  for (GadgetGoodsState& goods : p.goods) goods.stock = 0, goods.discovered = 0;
  for (int id = 1; id < int(world_.tables.goods.size()); ++id) {
    const GoodsRow& row = world_.tables.goods[size_t(id)];
    if (!row.used || row.requiredRank != 0) continue;
    p.goods[id].stock = kStartingStock;
    p.goods[id].discovered = 1;
  }
  for (GadgetMaterialState& material : p.materials) material.count = 0, material.discovered = 0;
  for (int id = kFirstOfferId; id <= kLastOfferId; ++id) p.offers[id] = GadgetOfferState{};
}

void GadgetShopRules::RestoreBestRecords() {
  PlayerRecordImage& p = world_.player.image;
  const SystemRecordImage& s = world_.system.image;
  for (int d = 0; d < kDepartmentRecordCount; ++d)
    p.departments[d].departmentLevel = std::max(p.departments[d].departmentLevel, s.bestDepartmentLevel[d]);
  for (int k = 0; k < 30; ++k)
    p.destinations[k].purchaseLevel = std::max(p.destinations[k].purchaseLevel, s.bestPurchaseLevel[k]);
}

void GadgetShopRules::MergeCatalogue() {
  // What any game has found stays in the catalogue, and what this game finds joins it.
  PlayerRecordImage& p = world_.player.image;
  SystemRecordImage& s = world_.system.image;
  for (int id = 0; id < 1000; ++id) {
    const uint8_t goods = (p.goods[id].discovered || s.goodsEverDiscovered[id]) ? 1 : 0;
    p.goods[id].discovered = s.goodsEverDiscovered[id] = goods;
    const uint8_t material = (p.materials[id].discovered || s.materialsEverDiscovered[id]) ? 1 : 0;
    p.materials[id].discovered = s.materialsEverDiscovered[id] = material;
  }
}

void GadgetShopRules::OpenDepartments() {
  PlayerRecordImage& p = world_.player.image;
  if (p.storyFlags[ids::flag::kPurchasingTab]) {
    for (int d : {department::kDevelopment, department::kCooking, department::kProduction,
                  department::kPurchasing, department::kTransport, department::kCommand})
      SetOpen(p, d);
  }
  SetOpen(p, department::kService);
  SetOpen(p, department::kCleaning);
  p.storyFlags[ids::flag::kInstructionsTab] = 1;
}

void GadgetShopRules::OpenDestinations() {
  PlayerRecordImage& p = world_.player.image;
  if (!IsOpen(p, department::kPurchasing) || !world_.events.IsEventDone(ids::event::kMenuPurchasing)) return;
  // The strongest purchaser decides how far the shop's buyers reach.
  int reach = INT32_MIN;
  for (int u = 0; u < kUnitRecordCount; ++u)
    if (IsContractedDepartment(p.units[u].department))
      reach = std::max(reach, EffectiveProficiency(u, department::kPurchasing - 1));
  for (int k = 1; k < int(world_.tables.destinations.size()); ++k) {
    const DestinationRow& row = world_.tables.destinations[size_t(k)];
    GadgetDestinationState& destination = p.destinations[k];
    if (!row.used || destination.open) continue;
    if (row.requiredOffer != 0 && !IsOfferBought(row.requiredOffer)) continue;
    if (reach <= row.baseRank) continue;
    destination.open = 1;
    PushNavigation(world_, FillText(ToSjis(world_, "仕入れ先が解放されました！<br>【%s】"), {row.name}),
                   kNavigationNews);
  }
}

void GadgetShopRules::RefreshOffers() {
  PlayerRecordImage& p = world_.player.image;
  for (int id = kFirstOfferId; id <= kLastOfferId; ++id) {
    const OfferRow& row = world_.tables.offers[size_t(id)];
    switch (row.kind) {
      case kRemodel:
        if (!IsOpen(p, OfferDepartment(row))) break;
        // One worker skilled beyond the remodel's rank is enough to ask for it.
        for (int u = 0; u < kUnitRecordCount; ++u) {
          if (IsContractedDepartment(p.units[u].department) && row.rank < EffectiveProficiency(u, row.department)) {
            AnnounceOffer(id);
            break;
          }
        }
        break;
      case kLoan:
        p.offers[id].offerOpen = world_.events.IsEventDone(ids::event::kLoansOpen) ? 1 : 0;
        break;
      case kFriend:
      case kAcquisition:
        if (!p.offers[id].offerBought) break;
        if (id == ids::offer::kLandDeed && p.stageNumber < kLandDeedStage) break;
        if (id == ids::offer::kDollTreaty && p.stageNumber < kDollTreatyStage) break;
        if (row.unitGroup < 0 || row.unitGroup >= int(world_.tables.unitGroups.size())) break;
        for (int32_t unit : world_.tables.unitGroups[size_t(row.unitGroup)].units)
          if (unit > 0 && unit < kUnitRecordCount) MakeContractable(unit);
        break;
      default:
        break;
    }
  }
}

void GadgetShopRules::CountMemberLimits() {
  PlayerRecordImage& p = world_.player.image;
  // Each bought remodel of a department makes room for one more member.
  for (int d = 0; d < kDepartmentRecordCount; ++d) {
    int32_t limit = kBaseMemberLimit;
    for (int id = kFirstOfferId; id <= kLastOfferId; ++id) {
      const OfferRow& row = world_.tables.offers[size_t(id)];
      const GadgetOfferState& state = p.offers[id];
      if (state.offerOpen && state.offerBought && row.kind == kRemodel && OfferDepartment(row) == d) ++limit;
    }
    p.departments[d].memberLimit = std::min(limit, kMaxMemberLimit);
  }
}

}  // namespace qel
