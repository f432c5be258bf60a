// The player record: the whole state of one game, saved as its raw 165,768-byte image.
//
// Every block sits at a fixed offset because save files are this image byte for byte; the
// static_asserts below pin each named offset and the size. Blocks that no rule reads are kept
// byte for byte. All integers are little-endian in the file (the image is written as it lies in
// memory, so the build requires a little-endian machine).
//
// Scalar block (4,000 bytes at 1,012): int32 fields at fixed places. Between the fields that the
// game has always kept there are free words ("spare..."); a subsystem that needs a new scalar takes
// one of them and pins it with a static_assert below. Places already given out, besides the named
// fields of the summary (offsets in the record image):
//   1012 openingStep, 1016 clockSubTimer, 1020 clockPeriod, 1024 autoRedeploySwitch,
//   1028 redeployCounter (main screen); 1032 shopCheckCountdown (periodic shop checks, frames);
//   1036 stageEventCountdown (stage event table); 1040 cloneCounter (the floor); 1172 departmentOpen[9] (menus, index department
//   id - 1); 1356 reputationPoints; 1412 expectedRent, 1416 periodSalesKinds, 1420 periodSalesTotal
//   (economy); 1424 barrageCount, 1428 barrageTarget, 1432 bossCountdown, 1436 abilityTurns
//   (final stage).
#pragma once

#include <bit>      // std::endian for the little-endian requirement
#include <cstddef>  // offsetof
#include <cstdint>  // fixed-width fields

#include "save/gadget_file.h"

namespace qel {

static_assert(std::endian::native == std::endian::little,
              "record images are written as they lie in memory and must be little-endian");

// ---- unit record: 768 bytes, unit ids 0..129 -------------------------------------------------

struct UnitAbility {
  int32_t spare;      // not used by the shop rules
  int32_t allocated;  // bonus points the player put into it
  int32_t value;      // computed ability; for 体力 the maximum hit points
  int32_t further;
  int32_t current;    // 体力 only: current hit points
};
static_assert(sizeof(UnitAbility) == 20);

struct UnitSkillSlot {
  int32_t skillId;  // unitskill row, 0 = empty
  int32_t experience;
  int32_t skillLevel;
  int32_t skillLevelMax;
  int32_t spare;
};
static_assert(sizeof(UnitSkillSlot) == 20);

struct UnitProficiency {
  int32_t base;
  int32_t trained;
  int32_t total;
  int32_t progress;
};
static_assert(sizeof(UnitProficiency) == 16);

struct GadgetUnitState {
  int32_t id;
  UnitAbility abilities[7];
  UnitSkillSlot skillSlots[4];
  UnitProficiency proficiency[9];  // index = department id - 1
  int32_t level;
  int32_t experience;
  int32_t epithetIndex;
  int32_t nameStage;
  int32_t buddy;
  int32_t unitState;  // 0 none, 1 entering, 2 on the floor, 4 waiting, 5 deployed and paid
  int32_t deployX;
  int32_t deployY;
  int32_t bonusTotal;
  int32_t bonusPoints;
  int32_t department;
  int32_t workTimer;
  int32_t entries;
  int32_t paidWage;
  int32_t hired;
  // Business-day words; the main screen and the floor own their meaning.
  int32_t screenX;
  int32_t screenY;
  int32_t visitorsDefeated;  // combat statistics, each held at 999,999
  int32_t hitsTaken;
  int32_t timesDefeated;
  int32_t criticalHits;
  int32_t attacksEvaded;
  int32_t initWord;            // 100 after a unit is made anew
  int32_t modifiers[8];        // every recomputation: the last 100, the others 0
  int32_t recomputeGroup[6];   // every recomputation: 0
  int32_t recomputeWordA;      // every recomputation: 0
  int32_t recomputeWordB;      // every recomputation: 0 (after the hit-point cap)
  int32_t freshDeployCounter;  // frames since the unit was placed on the floor
  int32_t floorStartWords[3];  // a fresh game record holds 1, 5 and 5 here
  int32_t tripFinds[41];  // a working trip's finds: a run count, then (copies << 10 | item id) runs
  int32_t spare704[16];
};
static_assert(offsetof(GadgetUnitState, abilities) == 4);
static_assert(offsetof(GadgetUnitState, skillSlots) == 144);
static_assert(offsetof(GadgetUnitState, proficiency) == 224);
static_assert(offsetof(GadgetUnitState, level) == 368);
static_assert(offsetof(GadgetUnitState, experience) == 372);
static_assert(offsetof(GadgetUnitState, epithetIndex) == 376);
static_assert(offsetof(GadgetUnitState, nameStage) == 380);
static_assert(offsetof(GadgetUnitState, buddy) == 384);
static_assert(offsetof(GadgetUnitState, unitState) == 388);
static_assert(offsetof(GadgetUnitState, deployX) == 392);
static_assert(offsetof(GadgetUnitState, deployY) == 396);
static_assert(offsetof(GadgetUnitState, bonusTotal) == 400);
static_assert(offsetof(GadgetUnitState, bonusPoints) == 404);
static_assert(offsetof(GadgetUnitState, department) == 408);
static_assert(offsetof(GadgetUnitState, workTimer) == 412);
static_assert(offsetof(GadgetUnitState, entries) == 416);
static_assert(offsetof(GadgetUnitState, paidWage) == 420);
static_assert(offsetof(GadgetUnitState, hired) == 424);
static_assert(offsetof(GadgetUnitState, screenX) == 428);
static_assert(offsetof(GadgetUnitState, initWord) == 456);
static_assert(offsetof(GadgetUnitState, modifiers) == 460);
static_assert(offsetof(GadgetUnitState, recomputeGroup) == 492);
static_assert(offsetof(GadgetUnitState, freshDeployCounter) == 524);
static_assert(offsetof(GadgetUnitState, floorStartWords) == 528);
static_assert(offsetof(GadgetUnitState, tripFinds) == 540);
static_assert(offsetof(GadgetUnitState, spare704) == 704);
static_assert(sizeof(GadgetUnitState) == 768);

// ---- department record: 440 bytes, department ids 0..24 -------------------------------------

struct GadgetDepartmentState {
  int32_t members[10];  // unit ids, 0 = free slot
  int32_t dayWords[8];  // business-day words; a fresh department holds 0 except one 1
  int32_t departmentLevel;
  int32_t departmentExp;
  int32_t dayRates[2];  // business-day words; 100 for a fresh department
  int32_t memberLimit;
  int32_t levelLimit;
  int32_t levelGrowthRate;
  int32_t skillLimit;
  int32_t skillGrowthRate;
  int32_t wageCorrection;
  int32_t growthInvestments;
  int32_t departmentWages;
  int32_t spare120[80];
};
static_assert(offsetof(GadgetDepartmentState, dayWords) == 40);
static_assert(offsetof(GadgetDepartmentState, departmentLevel) == 72);
static_assert(offsetof(GadgetDepartmentState, departmentExp) == 76);
static_assert(offsetof(GadgetDepartmentState, dayRates) == 80);
static_assert(offsetof(GadgetDepartmentState, memberLimit) == 88);
static_assert(offsetof(GadgetDepartmentState, levelLimit) == 92);
static_assert(offsetof(GadgetDepartmentState, levelGrowthRate) == 96);
static_assert(offsetof(GadgetDepartmentState, skillLimit) == 100);
static_assert(offsetof(GadgetDepartmentState, skillGrowthRate) == 104);
static_assert(offsetof(GadgetDepartmentState, wageCorrection) == 108);
static_assert(offsetof(GadgetDepartmentState, growthInvestments) == 112);
static_assert(offsetof(GadgetDepartmentState, departmentWages) == 116);
static_assert(sizeof(GadgetDepartmentState) == 440);

// The values a full reset gives a department's business-day words (the floor owns their meaning).
inline constexpr int32_t kDepartmentFreshDayWords[8] = {1, 0, 0, 0, 0, 0, 0, 0};
inline constexpr int32_t kDepartmentFreshDayRates[2] = {100, 100};

// ---- the units' run-time side tables (no part of any record image) ---------------------------

// What the shop rules rebuild from the unit records, per unit id: the effects of the unit's own
// skills by effect target (every recomputation) and which skills it could use at the last
// learnability refresh (also after every load). 1.3 MB: the world owns it, never the stack.
struct UnitSideTables {
  int32_t skillEffects[130][100];
  uint8_t learnable[130][10000];  // by skill id
};

// ---- shop records -------------------------------------------------------------------------------

struct GadgetGoodsState {
  uint8_t discovered;
  uint8_t pad1[3];
  int32_t sales;  // points sold in the current period
  int32_t further;
  int32_t stock;
  uint8_t priority;
  uint8_t pad17[3];
};
static_assert(offsetof(GadgetGoodsState, sales) == 4);
static_assert(offsetof(GadgetGoodsState, further) == 8);
static_assert(offsetof(GadgetGoodsState, stock) == 12);
static_assert(offsetof(GadgetGoodsState, priority) == 16);
static_assert(sizeof(GadgetGoodsState) == 20);

struct GadgetOfferState {
  uint8_t offerOpen;
  uint8_t offerBought;
};
static_assert(sizeof(GadgetOfferState) == 2);

struct GadgetMaterialState {
  int32_t count;
  uint8_t discovered;
  uint8_t lowPriority;
  uint8_t pad6[2];
};
static_assert(offsetof(GadgetMaterialState, discovered) == 4);
static_assert(offsetof(GadgetMaterialState, lowPriority) == 5);
static_assert(sizeof(GadgetMaterialState) == 8);

struct GadgetDestinationState {
  uint8_t open;
  uint8_t pad1[3];
  int32_t purchaseExp;
  int32_t purchaseLevel;
  int32_t further;
};
static_assert(offsetof(GadgetDestinationState, purchaseExp) == 4);
static_assert(offsetof(GadgetDestinationState, purchaseLevel) == 8);
static_assert(offsetof(GadgetDestinationState, further) == 12);
static_assert(sizeof(GadgetDestinationState) == 16);

// A flag byte and an int32 that no rule reads (250 of them at 134,988).
struct PlayerMarkRecord {
  uint8_t flag;
  uint8_t pad1[3];
  int32_t value;
};
static_assert(sizeof(PlayerMarkRecord) == 8);

// ---- the player record image --------------------------------------------------------------------

struct PlayerRecordImage {
  uint32_t tag;  // stored, never checked; records this game makes hold 0
  uint8_t invalid;
  uint8_t unused5[3];
  uint8_t unused8;  // no rule reads it; the reset clears it
  uint8_t storyFlags[1000];
  uint8_t unused1009[3];

  // Scalar block, 1,012 .. 5,011.
  int32_t openingStep;
  int32_t clockSubTimer;
  int32_t clockPeriod;
  int32_t autoRedeploySwitch;
  int32_t redeployCounter;
  int32_t shopCheckCountdown;
  int32_t stageEventCountdown;
  int32_t cloneCounter;  // clones that came to the shop in this game
  int32_t spare1044[5];
  int32_t playFrames;  // the save dialog shows a slot below 60 as empty
  int32_t openingValue;
  int32_t spare1072[4];
  int32_t turnEndStep;
  int32_t spare1092[10];
  int32_t wageTotals[10];  // in the order of department ids 10, 1, 2, 9, 4, 5, 6, 7, 8, 3
  int32_t departmentOpen[9];
  int32_t spare1208[31];
  int32_t stageNumber;
  int32_t spare1336;
  int32_t currentDestination;
  int32_t spare1344[2];
  int32_t clockPhase;  // 1 while the clock is 96 or more, 3 at 51..59 and 6..9, else 2
  int32_t reputationPoints;
  int32_t spare1360[2];
  int32_t daysLeft;
  int32_t dayClock;
  int32_t reputation;
  int32_t customersLeft;
  int32_t thievesLeft;
  int32_t durableStock;
  int32_t consumableStock;
  int32_t materialStock;
  int32_t funds;
  int32_t debt;
  int32_t unused1408;  // a counter no rule changes; always 0
  int32_t expectedRent;
  int32_t periodSalesKinds;
  int32_t periodSalesTotal;
  int32_t barrageCount;
  int32_t barrageTarget;
  int32_t bossCountdown;
  int32_t abilityTurns;
  int32_t spare1440[46];
  int32_t historyBonus;
  int32_t spare1628[19];
  int32_t stage8PaymentTotal;
  int32_t spare1708[826];

  uint8_t doneMarks[10000];  // by event id
  uint8_t unused15012[100];
  uint8_t unused15112[35];
  uint8_t pad15147;
  GadgetUnitState units[130];
  GadgetDepartmentState departments[25];
  int32_t unused125988[1000][2];  // the reset leaves them as they are
  uint8_t tipShown[1000];
  PlayerMarkRecord unused134988[250];
  GadgetGoodsState goods[1000];
  GadgetOfferState offers[150];
  GadgetMaterialState materials[1000];
  GadgetDestinationState destinations[30];  // the reset leaves them as they are
};

static_assert(offsetof(PlayerRecordImage, tag) == kRecordTagOffset);
static_assert(offsetof(PlayerRecordImage, invalid) == kRecordInvalidOffset);
static_assert(offsetof(PlayerRecordImage, unused8) == 8);
static_assert(offsetof(PlayerRecordImage, storyFlags) == 9);
static_assert(offsetof(PlayerRecordImage, openingStep) == 1012);
static_assert(offsetof(PlayerRecordImage, clockSubTimer) == 1016);
static_assert(offsetof(PlayerRecordImage, clockPeriod) == 1020);
static_assert(offsetof(PlayerRecordImage, autoRedeploySwitch) == 1024);
static_assert(offsetof(PlayerRecordImage, redeployCounter) == 1028);
static_assert(offsetof(PlayerRecordImage, shopCheckCountdown) == 1032);
static_assert(offsetof(PlayerRecordImage, stageEventCountdown) == 1036);
static_assert(offsetof(PlayerRecordImage, cloneCounter) == 1040);
static_assert(offsetof(PlayerRecordImage, playFrames) == 1064);
static_assert(offsetof(PlayerRecordImage, openingValue) == 1068);
static_assert(offsetof(PlayerRecordImage, turnEndStep) == 1088);
static_assert(offsetof(PlayerRecordImage, wageTotals) == 1132);
static_assert(offsetof(PlayerRecordImage, departmentOpen) == 1172);
static_assert(offsetof(PlayerRecordImage, stageNumber) == 1332);
static_assert(offsetof(PlayerRecordImage, currentDestination) == 1340);
static_assert(offsetof(PlayerRecordImage, clockPhase) == 1352);
static_assert(offsetof(PlayerRecordImage, reputationPoints) == 1356);
static_assert(offsetof(PlayerRecordImage, daysLeft) == 1368);
static_assert(offsetof(PlayerRecordImage, dayClock) == 1372);
static_assert(offsetof(PlayerRecordImage, reputation) == 1376);
static_assert(offsetof(PlayerRecordImage, customersLeft) == 1380);
static_assert(offsetof(PlayerRecordImage, thievesLeft) == 1384);
static_assert(offsetof(PlayerRecordImage, durableStock) == 1388);
static_assert(offsetof(PlayerRecordImage, consumableStock) == 1392);
static_assert(offsetof(PlayerRecordImage, materialStock) == 1396);
static_assert(offsetof(PlayerRecordImage, funds) == 1400);
static_assert(offsetof(PlayerRecordImage, debt) == 1404);
static_assert(offsetof(PlayerRecordImage, unused1408) == 1408);
static_assert(offsetof(PlayerRecordImage, expectedRent) == 1412);
static_assert(offsetof(PlayerRecordImage, periodSalesKinds) == 1416);
static_assert(offsetof(PlayerRecordImage, periodSalesTotal) == 1420);
static_assert(offsetof(PlayerRecordImage, barrageCount) == 1424);
static_assert(offsetof(PlayerRecordImage, barrageTarget) == 1428);
static_assert(offsetof(PlayerRecordImage, bossCountdown) == 1432);
static_assert(offsetof(PlayerRecordImage, abilityTurns) == 1436);
static_assert(offsetof(PlayerRecordImage, historyBonus) == 1624);
static_assert(offsetof(PlayerRecordImage, stage8PaymentTotal) == 1704);
static_assert(offsetof(PlayerRecordImage, doneMarks) == 5012);
static_assert(offsetof(PlayerRecordImage, unused15012) == 15012);
static_assert(offsetof(PlayerRecordImage, unused15112) == 15112);
static_assert(offsetof(PlayerRecordImage, units) == 15148);
static_assert(offsetof(PlayerRecordImage, departments) == 114988);
static_assert(offsetof(PlayerRecordImage, unused125988) == 125988);
static_assert(offsetof(PlayerRecordImage, tipShown) == 133988);
static_assert(offsetof(PlayerRecordImage, unused134988) == 134988);
static_assert(offsetof(PlayerRecordImage, goods) == 136988);
static_assert(offsetof(PlayerRecordImage, offers) == 156988);
static_assert(offsetof(PlayerRecordImage, materials) == 157288);
static_assert(offsetof(PlayerRecordImage, destinations) == 165288);
static_assert(sizeof(PlayerRecordImage) == 165768);

// Department ids in the stored order of `wageTotals`.
inline constexpr int kWageTotalDepartments[10] = {10, 1, 2, 9, 4, 5, 6, 7, 8, 3};

// The values a fresh game record holds in every unit's `floorStartWords`.
inline constexpr int32_t kUnitFloorStartWords[3] = {1, 5, 5};

// One game's state. Big (165,768 bytes): keep it in the world object or on the heap, never on the stack.
class GadgetFilePlayer : public GadgetFileBase {
 public:
  PlayerRecordImage image{};

  // Clears the game state for a fresh game. Kept as they are: the tag, the invalid flag, the
  // purchasing destinations (a later game in the same run starts from them), the int32 pairs at
  // 125,988 and the bytes between blocks. Every unit record is cleared except its three
  // start words (1, 5, 5).
  void Reset() override;
};

}  // namespace qel
