// The media half of `qel-tool lint`: every file the tables, the script and the game's own code
// name must exist, and every picture must fit the file it is cut from (picture and icon
// rectangles inside their sheets, dot sprite and portrait sheets as large as the character rows
// say). The game itself draws nothing where a file or a rectangle is wrong; this is where it shows.
#pragma once

#include <ostream>  // findings
#include <string>   // paths and messages
#include <vector>   // findings

namespace qel {

class Platform;
struct MasterTables;

// One problem with a media file.
struct MediaFinding {
  std::string path;     // game path with forward slashes, "resource/cg/imagearchive_05.png"
  std::string message;  // "file is missing (named by image.txt row 140)"
};

// Checks the media files of the game folder `platform` reads against `tables` (loaded).
std::vector<MediaFinding> LintMediaFiles(Platform& platform, const MasterTables& tables);

// Loads the tables, lints the media files and prints "path:0: error: message" per finding.
// Returns the number of errors.
int RunMediaLint(Platform& platform, std::ostream& out);

}  // namespace qel
