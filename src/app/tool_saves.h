// `qel-tool saves` and the slot form of `qel-tool record`: the records of a game's save folder,
// found by the same rules as the game's (save_location.h).
#pragma once

#include <ostream>  // output and messages
#include <string>   // arguments
#include <vector>   // arguments

namespace qel {

// `saves [--root DIR] [--save-dir DIR]`: prints where the game's save folder is and one row per
// record file (slot, kind, valid, stage, day, play time). args start after "saves"; returns the
// exit status (0, or 2 for bad arguments).
int RunSavesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `record verify|dump FILE` as it stands, or `record verify|dump --slot N [--root DIR]
// [--save-dir DIR]` for slot N's file in the game's save folder. args start after "record".
int RunRecordSlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qel
