// The system record: the options and everything that outlives one game, saved as its raw
// 44,988-byte image in "save0.dat".
//
// Fixed offsets, pinned by the static_asserts below. Bytes that no rule gives a use (the 10,000
// bytes at 15,008, the int32 at 64, the bytes at 4,008, 4,009, 4,016 and 4,019 and the gaps) are
// stored unchanged.
#pragma once

#include <cstddef>  // offsetof
#include <cstdint>  // fixed-width fields

#include "save/gadget_file.h"

namespace qel {

struct SystemRecordImage {
  uint32_t tag;  // stored, never checked; the reset clears it
  uint8_t invalid;
  uint8_t unused5[19];
  int32_t conversationFont;  // the conversation scene sets it to 3 before it draws
  int32_t unused28;
  int32_t musicVolume;   // percent 0..100
  int32_t effectVolume;  // percent 0..100
  int32_t unused40[6];
  int32_t unused64;  // nothing changes it
  int32_t unused68[4];
  int32_t jingleVolume;  // percent; no option changes it
  int32_t voiceVolume;   // percent; no option changes it
  int32_t unused92[4];
  int32_t lastSaveSlot;  // 0..9, the slot the save dialog used last
  int32_t unused112[5];
  int32_t padButtons[10];  // logical buttons 31..40 -> pad button 0..7 (bit 16 << n)
  int32_t unused172[7];
  int32_t mouthsStill;  // 1: speakers' mouths do not move in conversations
  int32_t gameSpeed;    // 0 slow, 1 normal, 2 fast
  int32_t menusDoNotPause;
  int32_t unused212;
  int32_t visitorsDefeated;  // over all games, at most 99,999
  int32_t gamesStarted;      // at most 1,000
  int32_t unused224[6];
  int32_t totalFrames;  // frames run since the record was made
  int32_t unused252[939];
  uint8_t unused4008;
  uint8_t unused4009;  // the reset sets it to 1
  uint8_t unused4010[3];
  uint8_t fullScreen;
  uint8_t mute;  // bit 0 silences all sound
  uint8_t unused4015;
  uint8_t unused4016;
  uint8_t loadPage;  // the load dialog opens on the autosave page
  uint8_t firstStartDone;
  uint8_t unused4019;
  uint8_t showLevelUp;        // message category 6
  uint8_t showItems;          // category 1
  uint8_t showDepartures;     // category 2
  uint8_t showFundsShortage;  // category 3
  uint8_t showUnitMessages;   // category 5
  uint8_t autoAllocate;       // bonus points allocated on level-up
  uint8_t showHeroine;        // category 4
  uint8_t rememberSkills;     // set remembered skills automatically
  uint8_t hitSound;
  uint8_t showFps;
  uint8_t staffRollSeen;
  uint8_t unused4031[977];
  uint8_t readMarks[10000];  // by event id
  uint8_t unused15008[10000];  // the reset leaves them as they are
  uint8_t historyAchieved[1000];  // by history row id
  uint8_t skillAnnounced[10000];  // by skill id
  uint8_t goodsEverDiscovered[1000];
  uint8_t materialsEverDiscovered[1000];
  int32_t rememberedSkills[130][4];  // per unit and slot; the reset leaves them as they are
  int32_t bestPurchaseLevel[30];     // per purchasing destination
  int32_t bestDepartmentLevel[25];   // per department
  int32_t bestTrained[130][9];       // per unit and working department
};

static_assert(offsetof(SystemRecordImage, tag) == kRecordTagOffset);
static_assert(offsetof(SystemRecordImage, invalid) == kRecordInvalidOffset);
static_assert(offsetof(SystemRecordImage, conversationFont) == 24);
static_assert(offsetof(SystemRecordImage, musicVolume) == 32);
static_assert(offsetof(SystemRecordImage, effectVolume) == 36);
static_assert(offsetof(SystemRecordImage, unused64) == 64);
static_assert(offsetof(SystemRecordImage, jingleVolume) == 84);
static_assert(offsetof(SystemRecordImage, voiceVolume) == 88);
static_assert(offsetof(SystemRecordImage, lastSaveSlot) == 108);
static_assert(offsetof(SystemRecordImage, padButtons) == 132);
static_assert(offsetof(SystemRecordImage, mouthsStill) == 200);
static_assert(offsetof(SystemRecordImage, gameSpeed) == 204);
static_assert(offsetof(SystemRecordImage, menusDoNotPause) == 208);
static_assert(offsetof(SystemRecordImage, visitorsDefeated) == 216);
static_assert(offsetof(SystemRecordImage, gamesStarted) == 220);
static_assert(offsetof(SystemRecordImage, totalFrames) == 248);
static_assert(offsetof(SystemRecordImage, unused4008) == 4008);
static_assert(offsetof(SystemRecordImage, unused4009) == 4009);
static_assert(offsetof(SystemRecordImage, fullScreen) == 4013);
static_assert(offsetof(SystemRecordImage, mute) == 4014);
static_assert(offsetof(SystemRecordImage, unused4016) == 4016);
static_assert(offsetof(SystemRecordImage, loadPage) == 4017);
static_assert(offsetof(SystemRecordImage, firstStartDone) == 4018);
static_assert(offsetof(SystemRecordImage, unused4019) == 4019);
static_assert(offsetof(SystemRecordImage, showLevelUp) == 4020);
static_assert(offsetof(SystemRecordImage, showItems) == 4021);
static_assert(offsetof(SystemRecordImage, showDepartures) == 4022);
static_assert(offsetof(SystemRecordImage, showFundsShortage) == 4023);
static_assert(offsetof(SystemRecordImage, showUnitMessages) == 4024);
static_assert(offsetof(SystemRecordImage, autoAllocate) == 4025);
static_assert(offsetof(SystemRecordImage, showHeroine) == 4026);
static_assert(offsetof(SystemRecordImage, rememberSkills) == 4027);
static_assert(offsetof(SystemRecordImage, hitSound) == 4028);
static_assert(offsetof(SystemRecordImage, showFps) == 4029);
static_assert(offsetof(SystemRecordImage, staffRollSeen) == 4030);
static_assert(offsetof(SystemRecordImage, readMarks) == 5008);
static_assert(offsetof(SystemRecordImage, unused15008) == 15008);
static_assert(offsetof(SystemRecordImage, historyAchieved) == 25008);
static_assert(offsetof(SystemRecordImage, skillAnnounced) == 26008);
static_assert(offsetof(SystemRecordImage, goodsEverDiscovered) == 36008);
static_assert(offsetof(SystemRecordImage, materialsEverDiscovered) == 37008);
static_assert(offsetof(SystemRecordImage, rememberedSkills) == 38008);
static_assert(offsetof(SystemRecordImage, bestPurchaseLevel) == 40088);
static_assert(offsetof(SystemRecordImage, bestDepartmentLevel) == 40208);
static_assert(offsetof(SystemRecordImage, bestTrained) == 40308);
static_assert(sizeof(SystemRecordImage) == 44988);

// Pad buttons of a fresh record, for the logical buttons 31 to 40.
inline constexpr int32_t kDefaultPadButtons[10] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 1};

// Options and carried-over records, one per run, kept in the world object.
class GadgetFileSystem : public GadgetFileBase {
 public:
  SystemRecordImage image{};

  // Restores the defaults: everything is cleared (the invalid flag too) except the 10,000 bytes
  // at 15,008 and the remembered skills, then the default options are written.
  void Reset() override;
  // Restores the settings alone: what is carried over between games (read marks, history, skill
  // announcements, catalogue, best records, play counters and time, the first-start and staff-roll
  // marks, the remembered skills and the last save slot) stays.
  void ResetSettings();
};

}  // namespace qel
