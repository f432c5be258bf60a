// What each object on the floor does in a frame: targeting, movement, recovery, cell auras,
// pickups and attacks; the resolution of a strike, damage and defeats with their rewards; the
// items' drift and collection; the staff's skill effects and auras.
#pragma once

#include <cstdint>      // int32_t
#include <string_view>  // log texts

namespace qel {

struct World;
class GadgetShopRules;
class FieldObjects;

class FieldCombat {
 public:
  FieldCombat(World& world, GadgetShopRules& rules, FieldObjects& objects);

  // Called every frame; once the object's retarget timer has run out it restarts it at 60 and picks
  // a new target and heading.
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
  // Targeting.
  bool KeepsUnitTarget(int32_t index) const;
  void DropStaleClaim(int32_t index);
  int32_t FindVisitorTarget(int32_t index);
  int32_t FindStaffTarget(int32_t index);
  int32_t FindItemTarget(int32_t index);
  bool MayEngage(int32_t staff, int visitorKind) const;
  void HeadFor(int32_t index, double tx, double ty, bool wobble);
  void HeadWithoutTarget(int32_t index);
  // Movement and actions.
  double Speed(int32_t index) const;
  bool Blocked(int32_t index, double y, double x) const;
  void Recover(int32_t index);
  void SufferCellAura(int32_t index);
  void PickUpItems(int32_t index);
  int32_t FindVictim(int32_t index) const;
  void Collect(int32_t staff, int32_t item);
  void CollectOrb(int32_t staff, int32_t item);
  void CollectCoin(int32_t staff, int32_t item);
  // Damage parts.
  bool RollCritical(int32_t attacker);
  bool RollEvasion(int32_t attacker, int32_t victim);
  // Defeats and their rewards.
  void OnVisitorDefeated(int32_t victim);
  void OnStaffDefeated(int32_t victim);
  void CryOver(int unitId);
  void Reward(int32_t victim);
  void RaiseReputation();
  void DropItems(int32_t victim);
  bool SpawnNewDirt(int32_t victim);
  void CloneArrives();
  void CreateItem(int32_t victim, bool coin);
  void StartEventOnce(int eventId);
  void Log(std::string_view textSjis, int category, int kind);

  World& world_;
  GadgetShopRules& rules_;
  FieldObjects& objects_;
};

}  // namespace qel
