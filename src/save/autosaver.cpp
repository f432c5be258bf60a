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
  countdown = kAutoSavePeriodFrames;
  // The new autosave is complete on disk before any older one moves: a write that fails (a full
  // disk, say) shows its message box and leaves every autosave where it was. Slot 11 then takes the
  // new file even when a rename failed.
  const std::string newest = SlotFileName(kFirstAutoSaveSlot);
  if (!WriteRecordTemporary(platform, kSaveDirectory, newest, &player.image, sizeof player.image, kPlayerMagic)) {
    return false;
  }
  RotateAutoSaves(platform, out);
  const bool saved = CommitRecordTemporary(platform, kSaveDirectory, newest);
  WriteSystemRecord(platform, system);
  return saved;
}

}  // namespace qel
