#include "save/autosaver.h"

#include <cstdio>   // std::remove, std::rename
#include <ostream>  // rotation lines

#include "save/record_file.h"
#include "save/record_slots.h"

namespace qel {
namespace {

std::string AutoSavePath(const Platform& platform, int slot) {
  return RecordPath(platform, kSaveDirectory, SlotFileName(slot));
}

}  // namespace

void RotateAutoSaves(Platform& platform, std::ostream& out) {
  for (int slot = kLastAutoSaveSlot - 1; slot >= kFirstAutoSaveSlot; --slot) {
    const std::string older = AutoSavePath(platform, slot + 1);
    std::remove(older.c_str());
    // A missing source counts as a failed rename, as the line says.
    const bool renamed = std::rename(AutoSavePath(platform, slot).c_str(), older.c_str()) == 0;
    out << (renamed ? kRenamedLine : kRenameFailedLine) << '\n';
  }
  out.flush();
}

bool InterfaceAutoSaver::Tick(Platform& platform, GadgetFilePlayer& player, GadgetFileSystem& system,
                              std::ostream& out) {
  if (countdown >= 1) {
    if (countdown > kAutoSavePeriodFrames) countdown = kAutoSavePeriodFrames;
    --countdown;
    return false;
  }
  if (player.image.clockPhase != 1) return false;
  RotateAutoSaves(platform, out);
  // Slot 11 is written even when a rename failed; a failed write shows its own message box.
  SaveSlot(platform, player, kFirstAutoSaveSlot);
  WriteSystemRecord(platform, system);
  countdown = kAutoSavePeriodFrames;
  return true;
}

}  // namespace qel
