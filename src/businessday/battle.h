// The battle view: the business day's floor simulation that the main screen owns and ticks once
// per frame of a running day. It owns the day's visitor budget, spawning and scripted waves, the
// entry of staff and visitors, the per-frame order of the simulation, departures and their
// losses, the final stage's barrage and the boss ability countdown, and the field reset.
#pragma once

#include <cstdint>      // int32_t
#include <memory>       // the parts built on Initialise
#include <string>       // message lines (Shift-JIS)
#include <string_view>  // UTF-8 message templates

#include "businessday/field_combat.h"
#include "businessday/field_objects.h"
#include "shop/shop_rules.h"
#include "ui/interface_base.h"

namespace qel {

struct World;

class InterfaceQelBattle : public InterfaceBasePlayer {
 public:
  InterfaceQelBattle();
  ~InterfaceQelBattle() override;

  // Binds the component (and its floating numbers and message views) to the main screen.
  void Initialise(int sceneId, World& world);
  // Empties the queues, pools and grid; every staff unit off the floor; counters back to 0.
  void FieldReset();
  // The day's customer and thief quotas from the stage's visitor rate and thief percent.
  void SetDayQuotas();
  // One frame of a running day, ending with the frame timers (lowered by 1) and the day frame counter.
  void Tick();
  // The field objects, items and floating numbers (the caller has the mask on).
  void Draw();
  // Takes the unit's staff object off the field (recall).
  void RemoveStaffUnit(int unitId);
  // A visitor into the entry queue.
  void SpawnVisitor(int unitId, int level, double baseSpeed);
  // A boss: a visitor with fifteen times the hit points that ignores blocking and never leaves.
  void SpawnBoss(int unitId, int level, double baseSpeed);
  // One recovery step of a unit off the floor.
  void RestRecovery(int unitId);
  // Staff objects on the field that are not defeated.
  int ActiveStaffCount() const;

  FieldObjects& objects();
  FieldCombat& combat();

 private:
  // ---- the day's visitors (spawning and scripted waves) ----
  void SpawnVisitors();
  // Customer or thief by the day's thief percent, held to the quotas; answers the unit id.
  int ChooseVisitor();
  void RunScriptedWaves();
  // The waves of the doll vanguard (stage 4) and of the general (stage 5).
  void RunVanguardWave(int eventId, bool lastRaid);
  void RunGeneralWave();
  // `count` wave visitors of `unitId` at reputation + 5 with base speed 1.25.
  void SpawnWaveVisitors(int unitId, int count);

  // ---- entering the floor ----
  void EnterStaff();
  void ReleaseEntries();
  void ReleaseStaff(int32_t index);
  void ReleaseVisitor(int32_t index);

  // ---- the frame's object loop ----
  void TickObject(int32_t index, bool commandFrame, bool rebuildFrame);
  void CheckDeparture(int32_t index);
  void ChargeDeparture(const GadgetObjectUnitBattleObjectUnit& visitor);
  void CheckBarrage(int32_t index);
  void WriteBackHitPoints(const GadgetObjectUnitBattleObjectUnit& staff);
  void TickCooldowns();
  void TickBossAbility();
  void BossAbilityStep();
  void WipeField();
  void LowerFrameTimers();

  // ---- helpers ----
  int Stage() const;
  // The stage's visitor rate and the thief percent of the stage and day (0 outside the tables).
  int VisitorRate() const;
  int ThiefPercent() const;
  // The busy hours' chance of a visitor in percent of the usual one (100 when the stage gives none).
  int BusyPercent() const;
  // Starts an event once (marked done, read state shown, never forced); true when it started.
  bool StartEventOnce(int eventId);
  // A ready line (already formatted, Shift-JIS) in a category no option filters.
  void LogReady(const std::string& textSjis, int kind);
  std::string Sjis(std::string_view utf8) const;

  // Built on Initialise: they hold references to the world.
  std::unique_ptr<GadgetShopRules> rules_;
  std::unique_ptr<FieldObjects> objects_;
  std::unique_ptr<FieldCombat> combat_;
};

}  // namespace qel
