// Where a game keeps its records (save0.dat to save20.dat), chosen the same way by qel and qel-tool.
//
// In order:
//   1. --save-dir DIR: that folder.
//   2. Portable mode: a game folder that holds its own writable "save" folder keeps using it, unless
//      the build made the game folder (it holds kBuildTreeMarker): a build tree is thrown away with
//      `rm -rf build`, so its saves must not live there.
//      With no home folder at all the game folder's own "save" is used, except in a build tree:
//      then there is no save folder, and every write fails and is said.
//   3. The player's data folder: "$XDG_DATA_HOME/qel/<name>" (by default "~/.local/share/qel/<name>"),
//      where <name> is the first line of the game folder's kGameNameFile ("sample" for the sample
//      game) or else the game folder's own name, so that it stays the same across rebuilds and moves.
//      The game folder's "save" folder is then the old place: on the first start that finds saves
//      there, they are copied over (never moved, never overwriting a file).
#pragma once

#include <ctime>    // time_t
#include <ostream>  // the copy-over line
#include <string>   // paths

namespace qel {

// The file of a game folder that names its save folder ("sample").
inline constexpr const char* kGameNameFile = "game-name.txt";
// The file the build puts into the game folder it makes.
inline constexpr const char* kBuildTreeMarker = "build-tree.txt";
// The file of a save folder that lists the old places already copied over, one path a line.
inline constexpr const char* kCopiedFromFile = "copied-from.txt";

// The player's data folder: $XDG_DATA_HOME when it is set to an absolute path, else
// "<home>/.local/share"; empty when there is no home folder either. The pictures folder:
// $XDG_PICTURES_DIR when set to an absolute path, else the one the desktop's user-dirs.dirs names,
// else "<home>/Pictures"; empty without a home folder.
struct UserFolders {
  std::string dataHome;
  std::string picturesHome;
};

// From the environment (XDG_DATA_HOME, XDG_PICTURES_DIR, HOME, then the password database).
UserFolders UserFoldersFromEnvironment();

// Where the game's screenshots go: "<pictures>/qel"; empty without a pictures folder.
std::string ScreenshotFolder(const UserFolders& user);
// Where sessions kept for bug reports go: "<data home>/qel/reports"; empty without a data folder.
std::string ReportsFolder(const UserFolders& user);
// "<folder>/<stem>-YYYY-MM-DD_HH-MM-SS<ext>" in local time, with "-2", "-3"... before <ext> when
// that name is taken.
std::string TimedName(const std::string& folder, const std::string& stem, std::time_t when, const std::string& ext);
// Makes a folder and the missing ones above it; false when it cannot.
bool MakeFolder(const std::string& folder);

enum class SaveFolderKind {
  kChosen,    // --save-dir
  kPortable,  // the game folder's own "save"
  kUserData,  // under the player's data folder
  kNowhere,   // no home folder and a build's game folder: no folder at all (kNoSaveFolder)
};

// The save folder when there is none: a path at which no folder can be made (its parent is a
// device), so that every write fails and is said, and nothing lands anywhere else.
inline constexpr const char* kNoSaveFolder = "/dev/null/qel-no-save-folder";

struct SaveLocation {
  std::string folder;     // holds the record files
  SaveFolderKind kind = SaveFolderKind::kUserData;
  std::string oldFolder;  // the game folder's "save", copied over from on a first start; empty for none
};

// "--save-dir", "portable", "user data folder", or what "none" means.
const char* SaveFolderKindText(SaveFolderKind kind);

// The name of the game's folder under the player's data folder (file names only: no "/", no
// leading dot).
std::string GameSaveName(const std::string& gameRoot);

// Applies the rules above. `chosenFolder` is --save-dir ("" when not given).
SaveLocation FindSaveLocation(const std::string& gameRoot, const std::string& chosenFolder,
                              const UserFolders& user);

// The record files of the old place that a start would copy over now: none once that old place is
// listed in the folder's kCopiedFromFile.
int SavesToCopy(const SaveLocation& location);

// Makes the save folder (and its parents) when it is missing, and on the first start from an old
// place copies its record files over, printing one line to `out` when any was copied. A folder
// that cannot be made is left to the game's own writes, which then tell the player; nothing is
// written anywhere else. Returns the number of files copied.
int PrepareSaveFolder(const SaveLocation& location, std::ostream& out);

}  // namespace qel
