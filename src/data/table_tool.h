// What qel-tool shows content authors about the tables: the rows the reader made of their files
// (`qel-tool tables`) and the lines it dropped or misread (`qel-tool lint`). The game itself
// stays silent about data problems; these commands are where they surface.
#pragma once

#include <iosfwd>       // output stream
#include <string>       // finding texts
#include <string_view>  // file names and bytes
#include <vector>       // findings

namespace qel {

class Platform;
struct MasterTables;

// Prints every master table and the random spoken lines as JSON: an object keyed by file name,
// each a list of the used rows in id order ({"id", "columns"}); stageenemyy.txt as a list of
// {"stage", "slot", "percent"} cells; voicerandom.txt keyed by situation with {"unit", "text"}.
// Texts are printed in UTF-8. Returns the exit status (0).
int RunTablesCommand(Platform& platform, std::ostream& out);

// One problem found in a table file.
struct LintFinding {
  int line = 0;        // 1-based line of the file (CR LF lines); 0 for the whole file
  bool error = false;  // errors lose or garble data; warnings are read in a way worth knowing
  std::string message;
};

// Checks one file under data\event\ (a master table or voicerandom.txt) from its bytes.
std::vector<LintFinding> LintTableFile(std::string_view fileName, std::string_view bytes);

// A file that a table row or the event script names, and who names it ("bgm.txt row 37").
struct NamedFile {
  std::string path;  // game path with backslashes, "bgm\\bgm037.ogg"
  std::string namedBy;
};

// The files the rows of `tables` and the script's BG and TITLEQUICK lines name: music, sound
// effects, the picture, icon and font sheets the rows point into, the backgrounds, the chapter
// backdrop. Each path once, in path order.
std::vector<NamedFile> FilesNamedByTables(Platform& platform, const MasterTables& tables);

// Lints every table file plus voicerandom.txt and prints one line per finding,
// "data/event/stage.txt:12: error: ...". Returns the number of errors.
int RunTableLint(Platform& platform, std::ostream& out);

}  // namespace qel
