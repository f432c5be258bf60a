// The business day's floor simulation: the day's visitor budget, spawning and the scripted waves,
// staff and visitors entering the floor, the per-frame order of the simulation, departures and
// their losses, the final stage's barrage and the boss ability countdown.
#include "businessday/battle.h"

#include <algorithm>  // std::min, std::max, std::clamp
#include <cmath>      // std::trunc, std::abs
#include <iterator>   // std::begin, std::end over the command effects
#include <vector>     // the snapshot of the active list

#include "app/world.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "shop/economy_text.h"
#include "shop/shop_tables.h"
#include "ui/text_channels.h"

namespace qel {

namespace {

// Spawning and waves.
constexpr double kSpawnPeriod = 360;
constexpr double kWavePeriod = 600;
constexpr double kEntryPeriod = 10;
constexpr int kPreparationPhase = 1;
constexpr int kBusyPhase = 3;
constexpr int kUsualPercent = 100;
constexpr int kWaveLevelBonus = 5;
constexpr double kWaveSpeed = 1.25;
constexpr int kBossLevelBonus = 10;
constexpr double kBossSpeed = 1.5;
constexpr int kBossHitPointFactor = 15;

// Staff on the floor.
constexpr int kStaffLimit = 10;
constexpr int kFinalStageStaffLimit = 20;
constexpr int kLimitMessageCooldown = 360;
constexpr int kDeployedState = 5;
constexpr int kEnteringState = 1;
constexpr int kOnFloorState = 2;
constexpr int kLastDeployColumn = kFieldColumns - 1;
constexpr int kLastDeployRow = kFieldRows - 1;
constexpr double kFinalStageStaffStartX = 1344;  // the right edge: the final stage's staff walk in from there

// Visitors entering.
constexpr int kVisitorTopY = 50;
constexpr int kVisitorSpreadY = 574;
constexpr double kFieldWidth = 1344;
constexpr double kSpecialVisitorY = 312;
constexpr int kSpecialVisitorSpreadX = 672;

// The frame's object loop.
constexpr int kFadeFrames = 30;
constexpr int kCommandEffectsPeriod = 60;
constexpr int kDepartmentErrorCooldown = 360;
constexpr int kExitColumn = 27;
constexpr int32_t kStayCap = 1800;
constexpr int32_t kFinalStageStayCap = 900;
constexpr int kFinalStage = 10;

// The final stage's barrage and the boss ability.
constexpr int kBarrageCostPerLevel = 500;
constexpr double kBarrageHitPointShare = 0.7;
constexpr int kAbilityStepPeriod = 216;
constexpr int kFastAbilityStepPeriod = 108;
constexpr int kCountdownCap = 30;
constexpr int kCountdownAnnounced = 50;
constexpr int kCountdownWarning = 10;
constexpr int kCountdownRestart = 60;
constexpr int kAbilityTurns = 3;

// Speech lines units say as they step onto the floor.
constexpr int kSpeechFloorService = 1;
constexpr int kSpeechFloorCleaning = 10;
constexpr int kSpeechFloorCommand = 7;
constexpr int kSpeechColourKind = 1;

// Message-log categories and colour kinds.
constexpr int kCategoryDepartures = 2;
constexpr int kKindGain = 3;
constexpr int kKindLoss = 4;
constexpr int kKindOpened = 6;

int32_t HoldInt32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

InterfaceQelBattle::InterfaceQelBattle() = default;
InterfaceQelBattle::~InterfaceQelBattle() = default;

void InterfaceQelBattle::Initialise(int sceneId, World& world) {
  Bind(sceneId, world);
  rules_ = std::make_unique<GadgetShopRules>(world);
  objects_ = std::make_unique<FieldObjects>(world, *rules_);
  combat_ = std::make_unique<FieldCombat>(world, *rules_, *objects_);
}

// ---- field reset ---------------------------------------------------------------------------------

void InterfaceQelBattle::FieldReset() {
  if (!objects_) return;
  FieldState& field = world().field;
  field.staffEntryQueue.clear();
  field.visitorEntryQueue.clear();
  objects_->ResetPools();
  field.activeUnits.clear();
  field.activeItems.clear();
  field.viewCentreX = kViewCentreX;
  field.viewCentreY = kViewCentreY;
  for (int id = kFirstStaffUnit; id <= kLastStaffUnit; ++id) rules_->Unit(id).unitState = 0;
  std::fill(std::begin(field.returningStaff), std::end(field.returningStaff), uint8_t{0});
  field.cloneCooldown = 0;
  field.commandEffectsTimer = 0;
  field.hitSoundCounter = 0;
  field.limitMessageCooldown = 0;
  field.departmentErrorCooldown = 0;
  field.lastRebuildClock = 0;
  field.abilityStepTimer = 0;
}

// ---- the day's visitors ------------------------------------------------------------------------------

int InterfaceQelBattle::VisitorRate() const {
  const int stage = Stage();
  if (stage < 0 || stage >= int(world().tables.stages.size())) return 0;
  return world().tables.stages[size_t(stage)].visitors;
}

int InterfaceQelBattle::BusyPercent() const {
  const int stage = Stage();
  if (stage < 0 || stage >= int(world().tables.stages.size())) return kUsualPercent;
  const int32_t percent = world().tables.stages[size_t(stage)].busyVisitors;
  return percent > 0 ? percent : kUsualPercent;
}

int InterfaceQelBattle::ThiefPercent() const {
  const int stage = Stage();
  const int slot = world().player.image.daysLeft;
  if (stage < 0 || stage >= kVisitorMixStages || slot < 0 || slot >= kVisitorMixSlots) return 0;
  return world().tables.visitorMix[size_t(stage)][size_t(slot)].percent;
}

void InterfaceQelBattle::SetDayQuotas() {
  PlayerRecordImage& p = world().player.image;
  const int64_t rate = VisitorRate();
  // The customer share c = 1 - t / 100 is held to 0.8..1, so thieves are at most a fifth of the
  // day. Working in whole percent keeps exact halves and wholes (40 visitors at 10 % thieves are
  // 18 customers and 2 thieves, not 1.999... thieves).
  const int64_t thiefShare = std::clamp(ThiefPercent(), 0, 20);
  p.customersLeft = HoldInt32(rate * (100 - thiefShare) * 50 / 10000);
  p.thievesLeft = HoldInt32(rate * thiefShare * 50 / 10000);
  p.reputation = std::max(p.reputation, 1);
}

void InterfaceQelBattle::SpawnVisitors() {
  FieldState& field = world().field;
  const PlayerRecordImage& p = world().player.image;
  double& timer = field.frameTimers[battle_timer::kSpawn];
  if (timer > 0 || p.clockPhase == kPreparationPhase) return;
  timer = kSpawnPeriod;
  double x = VisitorRate() / 100.0;
  // The busy hours (繁忙) may draw a crowd: the stage gives their chance in percent of the usual.
  if (p.clockPhase == kBusyPhase) x = x * BusyPercent() / 100.0;
  const int left = p.customersLeft + p.thievesLeft;
  if (left > p.dayClock) {
    // More visitors to come than clock steps left: they come faster. The clock is never taken
    // below 1 here: on the frame it has just reached 0 the day is over anyway.
    x = x * (left / std::max(p.dayClock, 1)) + 1;
  }
  // No more in one step than the floor holds objects: beyond that a table's crowd could only use
  // up the day's quota (and the frame) without anyone more coming in.
  const int count = std::min(rules_->StochasticRound(x), kUnitObjectCount);
  for (int i = 0; i < count; ++i) SpawnVisitor(ChooseVisitor(), p.reputation, 1.0);
}

int InterfaceQelBattle::ChooseVisitor() {
  World& w = world();
  PlayerRecordImage& p = w.player.image;
  const int a = w.random.Next(ThiefPercent());
  int kind = w.random.Next(100) < a ? object_kind::kThief : object_kind::kCustomer;
  int32_t& drawn = kind == object_kind::kCustomer ? p.customersLeft : p.thievesLeft;
  int32_t& other = kind == object_kind::kCustomer ? p.thievesLeft : p.customersLeft;
  if (drawn > 0) {
    --drawn;
  } else if (other > 0) {
    --other;
    kind = kind == object_kind::kCustomer ? object_kind::kThief : object_kind::kCustomer;
  }
  return DrawVisitor(w.tables, p.reputation, kind, [&w](int n) { return w.random.Next(n); });
}

void InterfaceQelBattle::SpawnVisitor(int unitId, int level, double baseSpeed) {
  if (objects_) objects_->SpawnVisitor(unitId, level, baseSpeed);
}

void InterfaceQelBattle::SpawnBoss(int unitId, int level, double baseSpeed) {
  if (!objects_) return;
  const int32_t index = objects_->SpawnVisitor(unitId, level, baseSpeed);
  if (index < 0) return;
  GadgetObjectUnitBattleObjectUnit& boss = world().field.units[index];
  boss.maxHitPoints = HoldInt32(int64_t(boss.maxHitPoints) * kBossHitPointFactor);
  boss.hitPoints = boss.maxHitPoints;
  boss.special = true;
}

void InterfaceQelBattle::RunScriptedWaves() {
  FieldState& field = world().field;
  const PlayerRecordImage& p = world().player.image;
  double& timer = field.frameTimers[battle_timer::kWave];
  if (timer > 0) return;
  timer = kWavePeriod;
  if (field.unitPool.freeList.empty()) return;
  const int stage = Stage();
  if (stage == 4 && p.daysLeft >= 0 && p.daysLeft <= 4 && !world().events.IsEventDone(ids::event::kVanguardRouted) &&
      rules_->IsOfferBought(ids::offer::kFence)) {
    RunVanguardWave(ids::event::kVanguardWave, false);
  } else if (stage == 4 && p.daysLeft == 5) {
    RunVanguardWave(ids::event::kVanguardLastRaid, true);
  } else if (stage == 5 && p.daysLeft == 1) {
    RunGeneralWave();
  }
}

void InterfaceQelBattle::SpawnWaveVisitors(int unitId, int count) {
  const int level = world().player.image.reputation + kWaveLevelBonus;
  for (int i = 0; i < count; ++i) SpawnVisitor(unitId, level, kWaveSpeed);
}

void InterfaceQelBattle::RunVanguardWave(int eventId, bool lastRaid) {
  const int clock = world().player.image.dayClock;
  int32_t& step = world().field.waveStep;
  if (clock > 50) return;
  if (StartEventOnce(eventId)) step = 0;
  if (step == 0) {
    step = 1;
    // The vanguard's own raid opens with a single scout.
    SpawnWaveVisitors(ids::unit::kWaveFirst, lastRaid ? 1 : 2);
  }
  if (clock <= 45 && step == 1) {
    step = 2;
    SpawnWaveVisitors(ids::unit::kWaveFirst + 1, 2);
  }
  if (clock <= 40 && step == 2) {
    step = 3;
    SpawnWaveVisitors(ids::unit::kWaveFirst + 2, 2);
  }
  if (clock <= 35 && step == 3) {
    const int reputation = world().player.image.reputation;
    if (lastRaid) {
      SpawnBoss(ids::unit::kVanguard, reputation + kBossLevelBonus, kBossSpeed);
    } else {
      SpawnBoss(ids::unit::kVanguard, reputation + kWaveLevelBonus, kWaveSpeed);
    }
    step = 4;
    SpawnWaveVisitors(ids::unit::kWaveLast, 2);
  }
}

void InterfaceQelBattle::RunGeneralWave() {
  const int clock = world().player.image.dayClock;
  int32_t& step = world().field.waveStep;
  if (clock > 50) return;
  if (StartEventOnce(ids::event::kGeneralAttacks)) step = 0;
  if (step == 0) {
    step = 1;
    SpawnWaveVisitors(ids::unit::kWaveFirst, 2);
  }
  if (clock <= 45 && step == 1) {
    step = 2;
    SpawnWaveVisitors(ids::unit::kWaveFirst + 1, 3);
  }
  if (clock <= 40 && step == 2) {
    step = 3;
    SpawnWaveVisitors(ids::unit::kWaveFirst + 2, 4);
  }
  if (clock <= 35 && step == 3) {
    SpawnBoss(ids::unit::kGeneral, world().player.image.reputation + kBossLevelBonus, kBossSpeed);
    step = 4;
    SpawnWaveVisitors(ids::unit::kWaveLast, 4);
  }
}

// ---- entering the floor ------------------------------------------------------------------------------

static_assert(kStaffUnitSlots == kLastStaffUnit + 1, "one returning mark per staff unit id");

void InterfaceQelBattle::EnterStaff() {
  FieldState& field = world().field;
  if (field.limitMessageCooldown > 0) --field.limitMessageCooldown;
  int unitId = 0;
  for (int id = kFirstStaffUnit; id <= kLastStaffUnit; ++id) {
    // A returning unit that was sent elsewhere before it got back starts afresh when placed again.
    if (rules_->Unit(id).unitState != kDeployedState) field.returningStaff[id] = 0;
    if (unitId == 0 && rules_->Unit(id).unitState == kDeployedState) unitId = id;
  }
  if (unitId == 0) return;
  const int limit = Stage() == kFinalStage ? kFinalStageStaffLimit : kStaffLimit;
  if (ActiveStaffCount() >= limit) {
    if (field.limitMessageCooldown <= 0) {
      scrollMessage.PushLogMessage(Sjis("出店しているユニットが多すぎるため、【%s】は待機しました！"), unitId,
                                   kCategoryDepartures, kKindLoss);
      field.limitMessageCooldown = kLimitMessageCooldown;
    }
    return;
  }
  GadgetUnitState& unit = rules_->Unit(unitId);
  const int32_t index = objects_->TakeUnitObject(unitId, true, unit.level);
  if (index < 0) return;  // no object free: the unit stays deployed and tries again next frame
  objects_->InitialiseAsStaff(index, unitId);
  unit.unitState = kEnteringState;
  GadgetObjectUnitBattleObjectUnit& object = field.units[index];
  uint8_t& returning = field.returningStaff[unitId];
  if (returning != 0) {
    // Back on the floor after a load, as if the game had gone on: the stint was counted and paid
    // when the unit first came in, and it keeps the hit points it had.
    returning = 0;
    object.hitPoints = std::min<double>(unit.abilities[ability::kHp].current, object.maxHitPoints);
  } else {
    unit.entries += 1;
    unit.paidWage = rules_->UnitWage(unitId);
    object.hitPoints = object.maxHitPoints;
  }
  unit.deployX = std::clamp(unit.deployX, 0, kLastDeployColumn);
  unit.deployY = std::clamp(unit.deployY, 0, kLastDeployRow);
  field.staffEntryQueue.push_back(index);
}

void InterfaceQelBattle::ReleaseEntries() {
  FieldState& field = world().field;
  double& staffTimer = field.frameTimers[battle_timer::kStaffEntry];
  if (staffTimer <= 0 && !field.staffEntryQueue.empty()) {
    const int32_t index = field.staffEntryQueue.front();
    field.staffEntryQueue.erase(field.staffEntryQueue.begin());
    staffTimer = kEntryPeriod;
    ReleaseStaff(index);
  }
  double& visitorTimer = field.frameTimers[battle_timer::kVisitorEntry];
  if (visitorTimer <= 0 && !field.visitorEntryQueue.empty()) {
    const int32_t index = field.visitorEntryQueue.front();
    field.visitorEntryQueue.erase(field.visitorEntryQueue.begin());
    visitorTimer = kEntryPeriod;
    ReleaseVisitor(index);
  }
}

void InterfaceQelBattle::ReleaseStaff(int32_t index) {
  GadgetObjectUnitBattleObjectUnit& object = world().field.units[index];
  if (!object.active) return;
  GadgetUnitState& unit = rules_->Unit(object.unitId);
  double x = unit.deployX * double(kFieldCellSize);
  const double y = unit.deployY * double(kFieldCellSize);
  if (Stage() >= kFinalStage) x = kFinalStageStaffStartX;
  objects_->PlaceUnit(index, y, x);
  objects_->Enter(index);
  unit.unitState = kOnFloorState;
  scrollMessage.PushLogMessage(Sjis("%sが出店しました！"), object.unitId, kCategoryDepartures, kKindOpened);
  switch (object.department) {
    case department::kSecurity:
    case department::kService: scrollMessage.PushSpeech(kSpeechColourKind, kSpeechFloorService, object.unitId); break;
    case department::kCleaning: scrollMessage.PushSpeech(kSpeechColourKind, kSpeechFloorCleaning, object.unitId); break;
    case department::kCommand: scrollMessage.PushSpeech(kSpeechColourKind, kSpeechFloorCommand, object.unitId); break;
    default: break;
  }
}

void InterfaceQelBattle::ReleaseVisitor(int32_t index) {
  World& w = world();
  GadgetObjectUnitBattleObjectUnit& object = w.field.units[index];
  if (!object.active) return;
  const int stage = Stage();
  double y = kVisitorTopY + w.random.Next(kVisitorSpreadY);
  double x = 0;
  if (stage >= 3) {
    // Later stages let visitors slip in further along the floor.
    const int spread = int(std::trunc(std::min(0.2 * (stage - 2), 0.4) * kFieldWidth));
    const int ahead = w.random.Next(spread);
    const int behind = w.random.Next(spread);
    x += ahead - behind;
  }
  if (object.special) {
    y = kSpecialVisitorY;
    x = w.random.Next(kSpecialVisitorSpreadX);
  }
  // A visitor drawn to slip in behind the left edge starts on it: positions never leave the field.
  objects_->PlaceUnit(index, y, std::max(x, 0.0));
  objects_->Enter(index);
  if (object.kind == object_kind::kCustomer) {
    if (!StartEventOnce(ids::event::kFirstCustomer) && w.events.IsEventDone(ids::event::kFirstDirt)) {
      StartEventOnce(ids::event::kCustomerAgain);
    }
  } else if (object.kind == object_kind::kThief) {
    StartEventOnce(ids::event::kFirstThief);
    rules_->ShowTip(ids::tip::kThieves);
    w.events.SetFlag(ids::flag::kThiefSeen, 1);
  }
}

// ---- one frame ---------------------------------------------------------------------------------------

void InterfaceQelBattle::Tick() {
  if (!objects_) return;
  World& w = world();
  FieldState& field = w.field;
  const PlayerRecordImage& p = w.player.image;

  // 1. Auras are rebuilt every second clock step.
  if (std::abs(p.dayClock - field.lastRebuildClock) >= 2) {
    w.events.SetFlag(ids::flag::kAuraRebuild, 1);
    field.lastRebuildClock = p.dayClock;
  }
  const bool rebuildFrame = w.events.GetFlag(ids::flag::kAuraRebuild) != 0;

  // 2. Floating numbers age.
  objects_->AgeFloatingNumbers();

  // 3. The final stage's wipe takes the whole frame.
  if (w.events.GetFlag(ids::flag::kFinalWipe) != 0 && w.events.GetFlag(ids::flag::kDarkField) == 0) {
    WipeField();
    LowerFrameTimers();
    return;
  }

  // 4. New staff and visitors (in the final stage only once the barrage has begun).
  if (w.events.IsEventDone(ids::event::kFinalBattle) || Stage() != kFinalStage) {
    EnterStaff();
    SpawnVisitors();
    RunScriptedWaves();
  }

  // 5. The queues release their first objects; the grid's auras.
  ReleaseEntries();
  objects_->TickGrid(rebuildFrame, p.abilityTurns > 0);

  // 6. Cooldowns and the command department's shop-wide effects.
  TickCooldowns();
  const bool commandFrame = field.commandEffectsTimer < 1;
  if (commandFrame) {
    std::fill(std::begin(field.commandEffects), std::end(field.commandEffects), 0);
  } else {
    --field.commandEffectsTimer;
  }

  // 7. Every object on the floor, in the order they were made. Objects made during the loop (new
  // dirt) wait for the next frame.
  const std::vector<int32_t> order = field.activeUnits;
  for (const int32_t index : order) TickObject(index, commandFrame, rebuildFrame);
  // The effects are gathered anew on the frame they were cleared, then hold for 61 frames.
  if (commandFrame) field.commandEffectsTimer = kCommandEffectsPeriod;

  // 8. The rebuild is over; the department error may be reported again once its cooldown ran out.
  w.events.SetFlag(ids::flag::kAuraRebuild, 0);
  if (field.departmentErrorCooldown <= 0) field.departmentErrorCooldown = kDepartmentErrorCooldown;

  // 9. Items drift and collected ones leave.
  combat_->TickItems();

  // 10. The final boss's countdown.
  TickBossAbility();

  LowerFrameTimers();
}

void InterfaceQelBattle::TickCooldowns() {
  FieldState& field = world().field;
  if (field.departmentErrorCooldown > 0) --field.departmentErrorCooldown;
  if (field.cloneCooldown > 0) --field.cloneCooldown;
  if (field.hitSoundCounter > 0) --field.hitSoundCounter;
}

void InterfaceQelBattle::TickObject(int32_t index, bool commandFrame, bool rebuildFrame) {
  GadgetObjectUnitBattleObjectUnit& object = world().field.units[index];
  if (!object.active || !object.entered) return;

  for (int32_t& timer : object.timers) --timer;
  if (object.hitPoints <= 1 && !object.defeated) {
    // Worn down without a blow: it leaves without bringing anything.
    object.defeated = true;
    object.timers[object_timer::kFade] = kFadeFrames;
  }

  if (object.isStaff) {
    CheckBarrage(index);
  } else {
    CheckDeparture(index);
  }

  if (!object.defeated) {
    if (object.isStaff) combat_->UpdateSkillEffects(index, commandFrame);
    // Retargeting, then the actions, then movement: a unit that strikes or picks something up
    // stands still for that frame (its cooldown has begun).
    combat_->Retarget(index);
    combat_->Act(index);
    combat_->Move(index);
    if (object.isStaff && rebuildFrame) combat_->SpreadAura(index);
    if (object.isStaff) WriteBackHitPoints(object);
  }

  if (object.active && object.defeated && object.timers[object_timer::kFade] <= 0) {
    if (object.isStaff) {
      rules_->Unit(object.unitId).unitState = 0;
      WriteBackHitPoints(object);
    }
    objects_->RemoveUnit(index);
  }
}

void InterfaceQelBattle::WriteBackHitPoints(const GadgetObjectUnitBattleObjectUnit& staff) {
  rules_->Unit(staff.unitId).abilities[ability::kHp].current = HoldInt32(int64_t(std::max(0.0, std::trunc(staff.hitPoints))));
}

void InterfaceQelBattle::CheckDeparture(int32_t index) {
  GadgetObjectUnitBattleObjectUnit& visitor = world().field.units[index];
  if (visitor.defeated) return;
  const bool walkedOut = FieldObjects::CellColumn(visitor.x) >= kExitColumn;
  if (walkedOut) visitor.defeated = true;
  int32_t& stay = visitor.timers[object_timer::kStay];
  stay = std::min(stay, Stage() == kFinalStage ? kFinalStageStayCap : kStayCap);
  // A visitor that waited too long gives up and vanishes without a loss; bosses never give up.
  if (stay <= 0 && !visitor.special) visitor.defeated = true;
  if (walkedOut) ChargeDeparture(visitor);
}

void InterfaceQelBattle::ChargeDeparture(const GadgetObjectUnitBattleObjectUnit& visitor) {
  const int stage = Stage();
  if (stage == 4 && visitor.unitId == ids::unit::kVanguard) {
    StartEventOnce(ids::event::kVanguardBoss);
    return;
  }
  if (stage == 5 && visitor.unitId == ids::unit::kGeneral) {
    StartEventOnce(ids::event::kGeneralBoss);
    return;
  }
  const bool finalStage = stage == kFinalStage;
  if (visitor.kind == object_kind::kThief) {
    const int32_t loss = HoldInt32(int64_t(visitor.level) * stage * (finalStage ? 400 : 20));
    LogReady(FillText(Sjis("ドロボウに入られて、【%d点】の被害を受けた！"), {ToText(loss)}), kKindLoss);
    rules_->AddFunds(-loss);
    rules_->ShowTip(ids::tip::kThiefLoss);
  } else if (visitor.kind == object_kind::kCustomer) {
    const int32_t loss = HoldInt32(int64_t(visitor.level) * stage * (finalStage ? 150 : 3));
    LogReady(FillText(Sjis("お店の評判が下がり、【%d点】の損害を受けた！"), {ToText(loss)}), kKindLoss);
    rules_->AddFunds(-loss);
  }
  if (finalStage) LogReady(Sjis("ブラック人形帝国の勢力が増した！"), kKindLoss);
}

void InterfaceQelBattle::CheckBarrage(int32_t index) {
  GadgetObjectUnitBattleObjectUnit& staff = world().field.units[index];
  if (Stage() < kFinalStage || staff.defeated) return;
  if (FieldObjects::CellColumn(staff.x) >= 1) return;
  // The unit reached the left edge: it throws points into the barrage and leaves the floor.
  staff.defeated = true;
  const int32_t cost = HoldInt32(int64_t(staff.level) * kBarrageCostPerLevel);
  LogReady(FillText(Sjis("【%s】は【%d点】でゼニ弾幕に攻撃！"), {rules_->CallName(staff.unitId), ToText(cost)}), kKindGain);
  rules_->AddFunds(-cost);
  staff.hitPoints *= kBarrageHitPointShare;
  world().PlaySe(ids::se::kImpact);
  world().PlaySe(ids::se::kAlarm);
  world().player.image.barrageCount += 1;
  staff.timers[object_timer::kFade] = kFadeFrames;
}

void InterfaceQelBattle::TickBossAbility() {
  World& w = world();
  if (!w.events.IsEventDone(ids::event::kEyeCountdown)) return;
  FieldState& field = w.field;
  field.abilityStepPeriod = w.system.image.gameSpeed == 2 ? kFastAbilityStepPeriod : kAbilityStepPeriod;
  if (--field.abilityStepTimer > 0) return;
  field.abilityStepTimer = field.abilityStepPeriod;
  BossAbilityStep();
}

void InterfaceQelBattle::BossAbilityStep() {
  PlayerRecordImage& p = world().player.image;
  p.bossCountdown = std::min(p.bossCountdown - 1, kCountdownCap);
  if (p.abilityTurns == 1) LogReady(Sjis("【破幻の瞳】の効果が消滅した！"), kKindGain);
  p.abilityTurns = std::max(p.abilityTurns - 1, 0);
  if (p.bossCountdown == kCountdownWarning) StartEventOnce(ids::event::kEyeWarning);
  if (!world().events.IsEventDone(ids::event::kEyeWarning) || p.bossCountdown >= kCountdownAnnounced) return;
  if (p.bossCountdown <= 0) {
    p.bossCountdown = kCountdownRestart;
    p.abilityTurns = kAbilityTurns;
    LogReady(Sjis("クローンねいなは【破幻の瞳】を発動させた！"), kKindLoss);
  } else if (p.bossCountdown % 10 == 0 || p.bossCountdown < kCountdownWarning) {
    LogReady(FillText(Sjis("クローンねいなの【破幻の瞳】発動まで【%d】カウント！"), {ToText(p.bossCountdown)}), kKindLoss);
  }
}

void InterfaceQelBattle::WipeField() {
  FieldState& field = world().field;
  const std::vector<int32_t> order = field.activeUnits;
  for (const int32_t index : order) {
    GadgetObjectUnitBattleObjectUnit& object = field.units[index];
    if (!object.active) continue;
    for (int32_t& timer : object.timers) --timer;
    if (!object.defeated) {
      object.defeated = true;
      object.timers[object_timer::kFade] = kFadeFrames;
    }
    if (object.timers[object_timer::kFade] <= 0) objects_->RemoveUnit(index);
  }
}

void InterfaceQelBattle::LowerFrameTimers() {
  FieldState& field = world().field;
  for (double& timer : field.frameTimers) {
    if (timer > 0) timer -= 1;
  }
  field.dayFrameCounter = field.dayFrameCounter >= 599 ? 0 : field.dayFrameCounter + 1;
}

// ---- other operations ----------------------------------------------------------------------------------

void InterfaceQelBattle::Draw() {
  if (!objects_) return;
  objects_->DrawObjects();
  objects_->DrawFloatingNumbers();
}

void InterfaceQelBattle::RemoveStaffUnit(int unitId) {
  if (!objects_) return;
  FieldState& field = world().field;
  for (int32_t index = 0; index < kUnitObjectCount; ++index) {
    const GadgetObjectUnitBattleObjectUnit& object = field.units[index];
    if (object.active && object.isStaff && object.unitId == unitId) objects_->RemoveUnit(index);
  }
}

void InterfaceQelBattle::RestRecovery(int unitId) {
  if (rules_) rules_->RestRecovery(unitId);
}

int InterfaceQelBattle::ActiveStaffCount() const {
  if (!bound()) return 0;
  int count = 0;
  for (const GadgetObjectUnitBattleObjectUnit& object : world().field.units) {
    if (object.active && object.isStaff && !object.defeated) ++count;
  }
  return count;
}

FieldObjects& InterfaceQelBattle::objects() { return *objects_; }
FieldCombat& InterfaceQelBattle::combat() { return *combat_; }

// ---- helpers ---------------------------------------------------------------------------------------------

int InterfaceQelBattle::Stage() const { return world().player.image.stageNumber; }

bool InterfaceQelBattle::StartEventOnce(int eventId) { return world().events.QueueEvent(eventId, true, true, false); }

void InterfaceQelBattle::LogReady(const std::string& textSjis, int kind) { AppendLogMessage(world(), textSjis, kind); }

std::string InterfaceQelBattle::Sjis(std::string_view utf8) const { return ToSjis(world(), utf8); }

}  // namespace qel
