// The business day's floor simulation.
#include "businessday/battle.h"

#include "app/world.h"

namespace qel {

InterfaceQelBattle::InterfaceQelBattle() = default;
InterfaceQelBattle::~InterfaceQelBattle() = default;

void InterfaceQelBattle::Initialise(int sceneId, World& world) {
  Bind(sceneId, world);
  rules_ = std::make_unique<GadgetShopRules>(world);
  objects_ = std::make_unique<FieldObjects>(world, *rules_);
  combat_ = std::make_unique<FieldCombat>(world, *rules_, *objects_);
}
void InterfaceQelBattle::FieldReset() {}
void InterfaceQelBattle::SetDayQuotas() {}
void InterfaceQelBattle::Tick() {}
void InterfaceQelBattle::Draw() {}
void InterfaceQelBattle::RemoveStaffUnit(int) {}
void InterfaceQelBattle::SpawnVisitor(int, int, double) {}
void InterfaceQelBattle::SpawnBoss(int, int, double) {}
void InterfaceQelBattle::RestRecovery(int unitId) { rules_->RestRecovery(unitId); }
int InterfaceQelBattle::ActiveStaffCount() const { return 0; }
FieldObjects& InterfaceQelBattle::objects() { return *objects_; }
FieldCombat& InterfaceQelBattle::combat() { return *combat_; }

}  // namespace qel
