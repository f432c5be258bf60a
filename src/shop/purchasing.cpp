// Purchasing, dispatch and backroom work: what units off the floor do during a business day.
#include "app/world.h"
#include "shop/shop_rules.h"

namespace qel {

void GadgetShopRules::DepartmentWork() {}
void GadgetShopRules::Dispatch(int) {}
void GadgetShopRules::Backroom(int) {}
void GadgetShopRules::RestingWork(int) {}
void GadgetShopRules::RestRecovery(int) {}
void GadgetShopRules::GainPurchaseExperience(int, int) {}
void GadgetShopRules::SelectDestination(int) {}
void GadgetShopRules::TogglePriority(int, bool) {}
int GadgetShopRules::PurchaseRank(int) const { return 0; }
int GadgetShopRules::PurchaseEffectiveLevel(int) const { return 0; }
int GadgetShopRules::BestProficiency(int, int) const { return 0; }
int32_t GadgetShopRules::GoodsPrice(int) const { return 0; }
double GadgetShopRules::WorkFatigue(int) { return 0; }
void GadgetShopRules::MerchantVisit() {}
void GadgetShopRules::AcceptMerchantSale() {}
void GadgetShopRules::ApplyMerchantThreat(int) {}

}  // namespace qel
