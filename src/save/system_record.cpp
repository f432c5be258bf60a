#include "save/system_record.h"

#include <cstring>  // memset and memcpy over record blocks

namespace qel {
namespace {

void ClearBytes(SystemRecordImage& image, size_t begin, size_t end) {
  std::memset(reinterpret_cast<unsigned char*>(&image) + begin, 0, end - begin);
}

void WriteDefaultOptions(SystemRecordImage& image) {
  image.musicVolume = 20;
  image.effectVolume = 20;
  for (int i = 0; i < 10; ++i) image.padButtons[i] = kDefaultPadButtons[i];
  image.gameSpeed = 1;
  image.unused4009 = 1;
  image.showLevelUp = 1;
  image.showItems = 1;
  image.showDepartures = 1;
  image.showFundsShortage = 1;
  image.showUnitMessages = 1;
  image.showHeroine = 1;
  image.hitSound = 1;
  image.showFps = 1;
}

}  // namespace

void GadgetFileSystem::Reset() {
  // Everything but the 10,000 uninterpreted bytes at 15,008 and the remembered skills.
  ClearBytes(image, 0, offsetof(SystemRecordImage, unused15008));
  ClearBytes(image, offsetof(SystemRecordImage, historyAchieved),
             offsetof(SystemRecordImage, rememberedSkills));
  ClearBytes(image, offsetof(SystemRecordImage, bestPurchaseLevel), sizeof image);
  WriteDefaultOptions(image);
}

void GadgetFileSystem::ResetSettings() {
  const SystemRecordImage kept = image;
  Reset();
  image.lastSaveSlot = kept.lastSaveSlot;
  image.visitorsDefeated = kept.visitorsDefeated;
  image.gamesStarted = kept.gamesStarted;
  image.totalFrames = kept.totalFrames;
  image.loadPage = kept.loadPage;
  image.firstStartDone = kept.firstStartDone;
  image.staffRollSeen = kept.staffRollSeen;
  // Everything from the read marks to the end of the record is carried over between games.
  const size_t from = offsetof(SystemRecordImage, readMarks);
  std::memcpy(reinterpret_cast<uint8_t*>(&image) + from, reinterpret_cast<const uint8_t*>(&kept) + from,
              sizeof image - from);
}

}  // namespace qel
