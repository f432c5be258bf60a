#include "save/record_slots.h"

#include "save/record_file.h"

namespace qel {

std::string SlotFileName(int slot) { return "save" + std::to_string(slot) + ".dat"; }

void ReadSystemRecord(Platform& platform, GadgetFileSystem& system) {
  if (ReadRecord(platform, kSaveDirectory, SlotFileName(kSystemSlot), &system.image, sizeof system.image,
                 kSystemMagic)) {
    return;
  }
  system.Reset();
  WriteSystemRecord(platform, system);
}

bool WriteSystemRecord(Platform& platform, const GadgetFileSystem& system) {
  return WriteRecord(platform, kSaveDirectory, SlotFileName(kSystemSlot), &system.image, sizeof system.image,
                     kSystemMagic);
}

bool SaveSlot(Platform& platform, const GadgetFilePlayer& player, int slot) {
  return WriteRecord(platform, kSaveDirectory, SlotFileName(slot), &player.image, sizeof player.image,
                     kPlayerMagic);
}

bool LoadSlot(Platform& platform, GadgetFilePlayer& player, int slot) {
  if (ReadRecord(platform, kSaveDirectory, SlotFileName(slot), &player.image, sizeof player.image,
                 kPlayerMagic)) {
    return true;
  }
  player.Reset();
  return false;
}

}  // namespace qel
