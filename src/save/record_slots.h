// Where the two records live and the calls the game makes to read and write them.
//
// "save/save0.dat" is the system record; slots 1 to 10 are the player's saves and 11 to 20 the
// autosaves (11 the newest). The slot number is only in the file name, so a save copied to
// another slot loads there.
#pragma once

#include <iosfwd>  // the damaged-settings line
#include <string>  // slot file names

#include "platform/platform.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace qel {

inline constexpr int kSystemSlot = 0;
inline constexpr int kFirstAutoSaveSlot = 11;
inline constexpr int kLastAutoSaveSlot = 20;

// "save%d.dat" for the slot.
std::string SlotFileName(int slot);

// Reads "save0.dat"; when it is missing or rejected, restores the defaults and writes them at once.
// A rejected file is first moved aside (KeepDamagedRecordFile) and one line on `out` (standard
// output by default) says why and where it went; when it cannot be moved the defaults are not
// written over it.
void ReadSystemRecord(Platform& platform, GadgetFileSystem& system);
void ReadSystemRecord(Platform& platform, GadgetFileSystem& system, std::ostream& out);

// Writes "save0.dat"; false (after the message box) when the write failed.
bool WriteSystemRecord(Platform& platform, const GadgetFileSystem& system);

// Writes the whole player record into the slot's file; false (after the message box) on failure.
bool SaveSlot(Platform& platform, const GadgetFilePlayer& player, int slot);

// Reads the slot's file into the record; when it is missing or rejected the record is reset,
// so its play frames are 0 and the slot shows as empty.
bool LoadSlot(Platform& platform, GadgetFilePlayer& player, int slot);

}  // namespace qel
