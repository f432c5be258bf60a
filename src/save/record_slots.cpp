#include "save/record_slots.h"

#include <iostream>  // std::cout for the damaged-settings line
#include <ostream>

#include "save/record_file.h"

namespace qel {

std::string SlotFileName(int slot) { return "save" + std::to_string(slot) + ".dat"; }

void ReadSystemRecord(Platform& platform, GadgetFileSystem& system) { ReadSystemRecord(platform, system, std::cout); }

void ReadSystemRecord(Platform& platform, GadgetFileSystem& system, std::ostream& out) {
  const std::string path = RecordPath(platform, kSaveDirectory, SlotFileName(kSystemSlot));
  const RecordStatus status = ReadRecordFile(path, &system.image, sizeof system.image, kSystemMagic);
  if (status == RecordStatus::kValid) return;
  system.Reset();
  if (status == RecordStatus::kNoFolder) {
    // Nothing to keep: there is no file, and none can be written until the folder is mended.
    out << path << ": " << RecordStatusText(status) << "; the settings start from their defaults and cannot be "
        << "saved\n";
    out.flush();
  } else if (status != RecordStatus::kMissing) {
    // The settings hold what the player cannot get back (read marks, history, the staff-roll
    // mark): a rejected file is kept beside the new one for whoever can mend it.
    const std::string kept = KeepDamagedRecordFile(path);
    out << path << ": " << RecordStatusText(status) << "; the settings start from their defaults";
    if (kept.empty()) {
      out << ", and the file is left in place, since it could not be renamed\n";
      out.flush();
      return;  // the defaults are not written over it
    }
    out << ", the old file is kept as " << kept << '\n';
    out.flush();
  }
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
