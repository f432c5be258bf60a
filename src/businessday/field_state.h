// The shop floor of the business day as plain data owned by the world: the unit and item objects
// with their pools, the cell grid that indexes them by position, the floating numbers and the
// battle component's counters. The rules that fill and move them are in businessday/*.cpp; this
// header has no dependencies so that the world can hold it.
#pragma once

#include <cstdint>  // int32_t fields
#include <vector>   // pool lists, cell lists, queues

namespace qel {

// ---- geometry ------------------------------------------------------------------------------------

inline constexpr int kFieldRows = 13;
inline constexpr int kFieldColumns = 28;
inline constexpr int kFieldCellSize = 48;
inline constexpr int kFieldOriginX = 16;   // screen point of the field's top-left corner
inline constexpr int kFieldOriginY = 97;
inline constexpr double kFieldCoordinateMax = 18431;  // positions are held in 0..this on both axes
inline constexpr double kViewCentreX = 672;
inline constexpr double kViewCentreY = 312;

// ---- objects ---------------------------------------------------------------------------------------

inline constexpr int kUnitObjectCount = 200;
inline constexpr int kStaffUnitSlots = 130;  // staff unit ids 1 to 129 index their own slots
inline constexpr int kItemObjectCount = 100;
inline constexpr int kObjectTimerCount = 100;
inline constexpr int kObjectEffectCount = 100;

// Indices into a unit object's frame timers.
namespace object_timer {
inline constexpr int kRetarget = 0;
inline constexpr int kAttackCooldown = 1;
inline constexpr int kCellEffect = 2;   // restarts at 6
inline constexpr int kFade = 3;         // 30 once defeated
inline constexpr int kAppearFlash = 4;  // 60 when taken from the pool
inline constexpr int kStay = 5;         // visitors: 6,000 at creation, capped on the floor
}  // namespace object_timer

// Unit object kinds (the unit table's kind column).
namespace object_kind {
inline constexpr int kStaff = 0;
inline constexpr int kCustomer = 1;
inline constexpr int kThief = 2;
inline constexpr int kDirt = 3;
}  // namespace object_kind

// Facing, also the row of the dot sprite sheet.
namespace facing {
inline constexpr int kUp = 0;
inline constexpr int kRight = 1;
inline constexpr int kDown = 2;
inline constexpr int kLeft = 3;
}  // namespace facing

struct GadgetObjectUnitBattleObjectBase {
  virtual ~GadgetObjectUnitBattleObjectBase() = default;
  // Back to the state of a fresh pool object.
  virtual void Reset() = 0;
};

// A staff unit or a visitor on the floor.
struct GadgetObjectUnitBattleObjectUnit final : GadgetObjectUnitBattleObjectBase {
  bool active = false;
  double y = 0;
  double x = 0;
  double previousX = 0;  // x before this frame's move (walking or standing animation)
  int32_t cellRow = 0;
  int32_t cellColumn = 0;
  bool isStaff = false;
  bool defeated = false;  // defeated, walked out or wiped: fades out and is removed
  bool special = false;   // bosses: ignore blocking, never time out, immune to cell effects
  int32_t facing = facing::kDown;
  int32_t unitId = 0;
  int32_t kind = 0;
  int32_t department = 0;
  int32_t timers[kObjectTimerCount] = {};
  int32_t itemTarget = -1;
  int32_t unitTarget = -1;
  int32_t claimedBy = -1;  // the staff object hunting this visitor
  int32_t level = 0;
  double hitPoints = 0;
  int32_t maxHitPoints = 0;
  double power[3] = {};    // against customers, thieves, dirt
  double defence[3] = {};  // against customers, thieves and staff, dirt
  double kindSpeedFactor = 1.0;
  double baseSpeed = 1.0;
  int32_t poolIndex = 0;
  int32_t heightExtent = 0;  // collision extents
  int32_t widthExtent = 0;
  bool entered = false;
  int32_t skillEffects[kObjectEffectCount] = {};
  double directionX = 0;  // unit vector of the current heading
  double directionY = 0;

  void Reset() override { *this = GadgetObjectUnitBattleObjectUnit{}; }
};

// A coin or an experience orb on the floor.
struct GadgetObjectUnitBattleObjectItem final : GadgetObjectUnitBattleObjectBase {
  bool active = false;   // taken and not yet collected
  bool visible = false;  // drawn
  double y = 0;
  double x = 0;
  int32_t height = 32;
  int32_t width = 24;
  int32_t pickupDelay = 0;
  int32_t poolIndex = 0;
  int32_t image = 0;     // picture id of the coin or the orb
  int32_t itemKind = 0;  // 0 experience orb, 1 coin
  int32_t goodsId = 0;
  int32_t level = 0;
  double velocityY = 0;
  double velocityX = 0;
  double coinMultiplier = 1.0;
  int32_t cellRow = 0;
  int32_t cellColumn = 0;

  void Reset() override { *this = GadgetObjectUnitBattleObjectItem{}; }
};

// A fixed pool of object indices: a free list and the indices taken, in the order they were taken.
struct ObjectPool {
  std::vector<int32_t> freeList;
  std::vector<int32_t> activeList;

  // Empties both lists and frees indices 0 .. count - 2 (the last record is never handed out).
  void Reset(int count) {
    freeList.clear();
    activeList.clear();
    for (int i = 0; i + 1 < count; ++i) freeList.push_back(i);
  }
  // The first free index, now active; -1 when none is free.
  int32_t Take() {
    if (freeList.empty()) return -1;
    const int32_t index = freeList.front();
    freeList.erase(freeList.begin());
    activeList.push_back(index);
    return index;
  }
  // Returns an index to the free list (ignored when it is not active).
  void GiveBack(int32_t index) {
    for (auto it = activeList.begin(); it != activeList.end(); ++it) {
      if (*it == index) {
        activeList.erase(it);
        freeList.push_back(index);
        return;
      }
    }
  }
};

// One cell of the grid: the objects standing in it and the auras of both sides.
struct FieldCell {
  std::vector<int32_t> items;
  std::vector<int32_t> visitors;
  std::vector<int32_t> staff;
  double visitorAura = 0;  // hurts staff standing here
  double staffAura = 0;    // hurts visitors standing here
};

// Floating-number kinds.
namespace number_kind {
inline constexpr int kNormal = 0;
inline constexpr int kHeal = 1;
inline constexpr int kPoints = 2;
inline constexpr int kSpecial = 3;
}  // namespace number_kind

inline constexpr int kFloatingNumberLife = 60;

struct FloatingNumber {
  double x = 0;  // field position
  double y = 0;
  int32_t value = 0;
  int32_t kind = number_kind::kNormal;
  int32_t life = kFloatingNumberLife;
  double scale = 1.0;
};

// The record of the strike being resolved.
struct FightContext {
  int32_t attacker = -1;
  int32_t target = -1;
  bool critical = false;
  bool evaded = false;
  bool mayReportCannotEvade = true;
};

// Indices into the battle's frame timers.
namespace battle_timer {
inline constexpr int kSpawn = 0;
inline constexpr int kWave = 1;
inline constexpr int kStaffEntry = 2;
inline constexpr int kVisitorEntry = 3;
}  // namespace battle_timer

inline constexpr int kBattleTimerCount = 150;
inline constexpr int kCommandEffectCount = 100;

struct FieldState {
  GadgetObjectUnitBattleObjectUnit units[kUnitObjectCount];
  GadgetObjectUnitBattleObjectItem items[kItemObjectCount];
  ObjectPool unitPool;
  ObjectPool itemPool;
  FieldCell cells[kFieldRows][kFieldColumns];
  std::vector<FloatingNumber> floatingNumbers;
  double viewCentreX = kViewCentreX;
  double viewCentreY = kViewCentreY;

  // The battle component's state.
  std::vector<int32_t> staffEntryQueue;    // pool indices waiting to appear, in order
  std::vector<int32_t> visitorEntryQueue;
  std::vector<int32_t> activeUnits;        // every active unit object, in creation order
  std::vector<int32_t> activeItems;        // every active item object
  double frameTimers[kBattleTimerCount] = {};  // lowered by 1 every frame of a running day
  int32_t dayFrameCounter = 0;                 // wraps from 599 to 0; drives the sprite animation
  int32_t lastRebuildClock = 0;
  int32_t limitMessageCooldown = 0;
  int32_t departmentErrorCooldown = 0;
  int32_t cloneCooldown = 0;
  int32_t hitSoundCounter = 0;
  int32_t commandEffects[kCommandEffectCount] = {};
  int32_t commandEffectsTimer = 0;
  int32_t waveStep = 0;
  int32_t abilityStepTimer = 0;
  int32_t abilityStepPeriod = 0;
  FightContext fight;
  // Staff who stood on the floor when the floor was emptied for a loaded game, by unit id: they
  // walk back in with the hit points they had, already counted and paid for this stint.
  uint8_t returningStaff[kStaffUnitSlots] = {};

  // Goods for sale: every discovered goods id with stock, in id order (rebuilt by the stock count).
  std::vector<int32_t> goodsForSale;
};

}  // namespace qel
