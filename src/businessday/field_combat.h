// What each object on the floor does in a frame: targeting, movement, recovery, cell auras,
// pickups and attacks; the resolution of a strike, damage and defeats with their rewards; the
// items' drift and collection; the staff's skill effects and auras.
#pragma once

#include <cstdint>  // int32_t

namespace qel {

struct World;
class GadgetShopRules;
class FieldObjects;

class FieldCombat {
 public:
  FieldCombat(World& world, GadgetShopRules& rules, FieldObjects& objects);

  // Once every 60 frames per object (the caller checks the retarget timer): a new target and heading.
  void Retarget(int32_t index);
  // One step toward the heading, unless the attack cooldown runs or another object blocks.
  void Move(int32_t index);
  // Recovery, the cell aura, pickups and the attack of one frame.
  void Act(int32_t index);
  // One strike of `attacker` on `victim`.
  void Strike(int32_t attacker, int32_t victim);
  // The damage of one strike (fills the fight context's critical and evaded results).
  int32_t Damage(int32_t attacker, int32_t victim);
  // Applies damage (negative: healing) with its floating number; a defeat brings its consequences.
  // `displayKind` 3 shows the special colour.
  void ApplyDamage(int32_t attacker, int32_t victim, int32_t amount, bool critical, int displayKind);
  // Staff only: the command department's shop-wide effects (when `commandFrame`) and the object's
  // own effects for this frame.
  void UpdateSkillEffects(int32_t index, bool commandFrame);
  // Staff only, in aura-rebuild frames: the object's aura into the 3 x 3 cells around it.
  void SpreadAura(int32_t index);
  // Items drift and slow down; collected ones leave the floor.
  void TickItems();

 private:
  World& world_;
  GadgetShopRules& rules_;
  FieldObjects& objects_;
};

}  // namespace qel
