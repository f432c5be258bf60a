/*
 * Lists the record files in the game's save folder, and lets `record` take a slot number in place
 * of a file path. Both commands read --root, --save-dir and, for record, --slot through
 * ParseSaveFolderOptions. Both then find the folder with FindSaveLocation, the same way the game
 * does. The listing reads each slot from the system slot to the last autosave into a
 * heap-allocated record. The slot form builds the slot's file path and passes it with the verb to
 * RunRecordCommand.
 */
#include "app/tool_saves.h"

#include <cstdio>      // snprintf
#include <filesystem>  // the save folder
#include <memory>      // records are big: on the heap

#include "app/program_paths.h"
#include "app/save_location.h"
#include "app/tool_support.h"
#include "save/record_command.h"
#include "save/record_file.h"
#include "save/record_slots.h"

namespace qel {
namespace {

// Used only to turn frame counts into play time.
constexpr int kFramesPerSecond = 60;

// Options of both commands: --root DIR, --save-dir DIR and (for record) --slot N.
struct SaveFolderOptions {
  std::string root = DefaultGameRoot();
  std::string saveDir;
  int slot = -1;
  std::vector<std::string> rest;  // everything else, in order
};

// Unrecognised arguments are collected in rest rather than rejected, and the caller decides what
// they mean. With allowSlot false, "--slot" itself lands in rest. Returns false only for a --slot
// value that is not a number or is outside the system-to-last-autosave range.
bool ParseSaveFolderOptions(const std::vector<std::string>& args, bool allowSlot, SaveFolderOptions* o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--root" && hasValue) {
      o->root = args[++i];
    } else if (args[i] == "--save-dir" && hasValue) {
      o->saveDir = args[++i];
    } else if (allowSlot && args[i] == "--slot" && hasValue) {
      if (!ParseNumber(args[++i], &o->slot) || o->slot < kSystemSlot || o->slot > kLastAutoSaveSlot) return false;
    } else {
      o->rest.push_back(args[i]);
    }
  }
  return true;
}

// A negative count shows as zero. For example, 226800 frames is 3780 seconds, which prints as
// "1:03:00"; the hours field is not padded.
std::string PlayTime(int32_t frames) {
  const long long seconds = frames < 0 ? 0 : frames / kFramesPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// One row: "slot kind valid stage day play-time", and the reason when the file is rejected.
void PrintRow(std::ostream& out, int slot, const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / SlotFileName(slot)).string();
  // Slots below the first autosave slot, other than the system slot, are ordinary saves.
  const char* kind = slot == kSystemSlot ? "system" : slot < kFirstAutoSaveSlot ? "save" : "autosave";
  RecordStatus status;
  std::string stage = "-", day = "-", time = "-";
  if (slot == kSystemSlot) {
    // The system record has its own type and magic and carries only a total play time, so its
    // stage and day columns stay "-".
    auto record = std::make_unique<GadgetFileSystem>();
    status = ReadRecordFile(path, &record->image, sizeof record->image, kSystemMagic);
    if (status == RecordStatus::kValid) time = PlayTime(record->image.totalFrames);
  } else {
    auto record = std::make_unique<GadgetFilePlayer>();
    status = ReadRecordFile(path, &record->image, sizeof record->image, kPlayerMagic);
    if (status == RecordStatus::kValid) {
      stage = std::to_string(record->image.stageNumber);
      // The day column shows the record's days left, not the days played.
      day = std::to_string(record->image.daysLeft);
      time = PlayTime(record->image.playFrames);
    }
  }
  // A missing slot prints no row at all. Any other failure prints a row marked "no", followed by
  // the reason.
  if (status == RecordStatus::kMissing) return;
  const bool valid = status == RecordStatus::kValid;
  char row[160];
  std::snprintf(row, sizeof row, "%4d  %-8s  %-5s  %5s  %4s  %9s", slot, kind, valid ? "yes" : "no", stage.c_str(),
                day.c_str(), time.c_str());
  out << row;
  if (!valid) out << "  (" << RecordStatusText(status) << ")";
  out << '\n';
}

}  // namespace

int RunSavesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SaveFolderOptions o;
  if (!ParseSaveFolderOptions(args, false, &o) || !o.rest.empty()) {
    err << "usage: qel-tool saves [--root DIR] [--save-dir DIR]\n";
    return 2;
  }
  const SaveLocation saves = FindSaveLocation(o.root, o.saveDir, UserFoldersFromEnvironment());
  out << "save folder: " << saves.folder << " (" << SaveFolderKindText(saves.kind) << ")\n";
  std::error_code ec;
  // The error_code overload makes an unreadable path count as "not a folder" instead of throwing.
  if (!std::filesystem::is_directory(saves.folder, ec)) out << "(the folder is made at the game's first start)\n";
  if (const int pending = SavesToCopy(saves); pending > 0)
    out << "old folder: " << saves.oldFolder << " (" << pending << " files to copy over at the next start)\n";
  out << "slot  kind      valid  stage   day  play time\n";
  for (int slot = kSystemSlot; slot <= kLastAutoSaveSlot; ++slot) PrintRow(out, slot, saves.folder);
  return 0;
}

int RunRecordSlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SaveFolderOptions o;
  // In this call only a bad --slot can make parsing fail, which is why the message speaks of slots
  // alone.
  if (!ParseSaveFolderOptions(args, true, &o)) {
    err << "qel-tool record: --slot takes a slot from 0 to 20\n";
    return 2;
  }
  // Without --slot, the untouched args go to RunRecordCommand, which handles the FILE form itself.
  if (o.slot < 0) return RunRecordCommand(args, out, err);
  if (o.rest.size() != 1) {
    err << "usage: qel-tool record verify|dump --slot N [--root DIR] [--save-dir DIR]\n";
    return 2;
  }
  const SaveLocation saves = FindSaveLocation(o.root, o.saveDir, UserFoldersFromEnvironment());
  const std::string path = (std::filesystem::path(saves.folder) / SlotFileName(o.slot)).string();
  // Only the verb is passed on, with the slot's path standing in for FILE.
  return RunRecordCommand({o.rest[0], path}, out, err);
}

}  // namespace qel
