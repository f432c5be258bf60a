// The autosaver: while a stage runs, the player record goes into a rotating set of ten autosave
// slots, at most every three minutes and always in the preparation phase of the day.
//
// Slot 11 holds the newest autosave and slot 20 the oldest. Each rotation step prints one line on
// standard output (the game keeps no log file).
#pragma once

#include <cstdint>  // int32 countdown
#include <iosfwd>   // std::ostream for the rotation lines

#include "platform/platform.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace qel {

inline constexpr int32_t kAutoSavePeriodFrames = 10800;  // three minutes at 60 frames per second
inline constexpr const char* kRenamedLine = "ファイル名を変更しました。";
inline constexpr const char* kRenameFailedLine = "ファイル名を変更できませんでした。";
// Navigation message (kind 4) the main screen pushes after an autosave.
inline constexpr const char* kAutoSaveNotice = "自動セーブが行われました。";
inline constexpr int kAutoSaveNoticeKind = 4;

class InterfaceAutoSaver {
 public:
  // Starts the countdown at 0, so the first preparation phase after the main screen opens saves.
  void Bind() { countdown = 0; }

  // One frame of a running stage (1 to 9). Returns true when it saved; the caller then pushes
  // kAutoSaveNotice as a navigation message.
  bool Tick(Platform& platform, GadgetFilePlayer& player, GadgetFileSystem& system, std::ostream& out);

  int32_t countdown = 0;  // frames until the next autosave may happen
};

// Moves the autosaves one slot older (20 drops out, 11 becomes free), one line per step on `out`.
void RotateAutoSaves(Platform& platform, std::ostream& out);

}  // namespace qel
