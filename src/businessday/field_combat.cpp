// Targeting, movement, strikes, damage, defeats and their rewards, items and skill effects.
#include "businessday/field_combat.h"

#include "app/world.h"
#include "businessday/field_objects.h"
#include "shop/shop_rules.h"

namespace qel {

FieldCombat::FieldCombat(World& world, GadgetShopRules& rules, FieldObjects& objects)
    : world_(world), rules_(rules), objects_(objects) {}
void FieldCombat::Retarget(int32_t) {}
void FieldCombat::Move(int32_t) {}
void FieldCombat::Act(int32_t) {}
void FieldCombat::Strike(int32_t, int32_t) {}
int32_t FieldCombat::Damage(int32_t, int32_t) { return 0; }
void FieldCombat::ApplyDamage(int32_t, int32_t, int32_t, bool, int) {}
void FieldCombat::UpdateSkillEffects(int32_t, bool) {}
void FieldCombat::SpreadAura(int32_t) {}
void FieldCombat::TickItems() {}

}  // namespace qel
