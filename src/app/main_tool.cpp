// qel-tool: the game's engine without a window, for tests, benchmarks and content authors.
#include <cstdlib>   // strtol
#include <cstring>   // strcmp
#include <memory>    // the playtest's platform
#include <optional>  // --id
#include <iostream>  // cout, cerr
#include <string>    // arguments
#include <vector>    // arguments

#include "app/program_paths.h"
#include "app/tool_playtest.h"
#include "app/tool_run.h"
#include "app/tool_saves.h"
#include "data/table_tool.h"
#include "event/event_tool.h"
#include "media/media_lint.h"
#include "media/sheet_tool.h"
#include "media/text_tool.h"
#include "platform/archive.h"
#include "platform/sdl_platform.h"

namespace {

constexpr const char* kUsage =
    "usage: qel-tool COMMAND [ARGS]\n"
    "\n"
    "  run [--root DIR] [--seed N] [--frames N] [--input FILE] [--shot FRAME:FILE.png]...\n"
    "      [--state FILE.json] [--event N] [--render-all] [--paced] [--timing] [--keep-saves]\n"
    "      [--window] [--save-dir DIR] [--sdl-drawing]\n"
    "                      play N frames headless with scripted input (--event N: play event N\n"
    "                      of the event script from the first frame, a conversation preview);\n"
    "                      a recorded session's input file names its seed and its last frame\n"
    "  playtest [--root DIR] [--seed N] [--stages N] [--strategy basic|full] [--story all|none]\n"
    "           [--frames-max N] [--render-all] [--timing] [--window] [--shot FRAME:FILE.png]... [--sdl-drawing]\n"
    "                      play a new game (headless unless --window) with the automatic\n"
    "                      player: one line per business day, then the verdict (exit 1 on a\n"
    "                      game over)\n"
    "  record verify FILE  check a record file (exit 0 valid, 1 rejected)\n"
    "  record dump FILE    print a record file as JSON\n"
    "  record verify|dump --slot N [--root DIR] [--save-dir DIR]\n"
    "                      the same for slot N of the game's save folder\n"
    "  saves [--root DIR] [--save-dir DIR]\n"
    "                      where the game's save folder is, and its records\n"
    "  tables [--root DIR]            print every master table as JSON\n"
    "  events [--root DIR] [--id N]   print the event script as JSON\n"
    "  lint [--root DIR]              report problems in the tables, the event script and the\n"
    "                                 media files (missing files, pictures outside their sheets)\n"
    "  pack DIR [OUT.dat]  pack a folder into a data archive (default DIR.dat)\n"
    "  text [--root DIR] --font N [--budget N] [--scale S] TEXT --out FILE.png\n"
    "                      draw one line of text onto a transparent 1280 x 128 picture\n"
    "  sheet [--root DIR] --pictures|--icons|--portrait N|--dots N --out FILE.png\n"
    "                      a contact sheet of the pictures, icons, a portrait or dot sprites, with ids\n";

// Options shared by the data commands: --root DIR, --id N.
struct DataOptions {
  // The game root defaults to the program's own default location, and the id stays empty unless
  // "--id" is given.
  std::string root = qel::DefaultGameRoot();
  std::optional<int> id;
};

// Every argument must be "--root DIR" or, when `allowId` is set, "--id N". Anything else,
// including an option with no value after it, prints an error and returns false.
bool ParseDataOptions(const std::string& command, const std::vector<std::string>& args, bool allowId,
                      DataOptions* o) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) {
      o->root = args[++i];
    } else if (allowId && args[i] == "--id" && i + 1 < args.size()) {
      char* end = nullptr;
      // Base 10. The whole argument must be digits, so "7a" and "" are both rejected. The result
      // is cut to int.
      const long v = std::strtol(args[++i].c_str(), &end, 10);
      // The comma expression prints the message and then yields false.
      if (end == args[i].c_str() || *end != '\0') return std::cerr << "qel-tool " << command << ": bad --id\n", false;
      o->id = int(v);
    } else {
      std::cerr << "qel-tool " << command << ": unknown argument '" << args[i] << "'\n";
      return false;
    }
  }
  return true;
}

int DataCommand(const std::string& command, const std::vector<std::string>& args) {
  DataOptions o;
  // Only the events command accepts "--id"; a bad argument exits with 2 before the platform is
  // created.
  if (!ParseDataOptions(command, args, command == "events", &o)) return 2;
  qel::SdlPlatform platform(o.root);
  if (command == "tables") return qel::RunTablesCommand(platform, std::cout);
  if (command == "events") return qel::RunEventsCommand(platform, o.id, std::cout);
  // lint: every finding is printed; any error makes the exit status 1.
  const int errors = qel::RunTableLint(platform, std::cout) + qel::RunEventLint(platform, std::cout) +
                     qel::RunMediaLint(platform, std::cout);
  return errors > 0 ? 1 : 0;
}

int Pack(const std::vector<std::string>& args) {
  // Takes one or two arguments; anything else prints usage and exits with 2.
  if (args.empty() || args.size() > 2) {
    std::cerr << "usage: qel-tool pack DIR [OUT.dat]\n";
    return 2;
  }
  std::string dir = args[0];
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string out = args.size() == 2 ? args[1] : dir + ".dat";
  // Exit 1 when writing the archive fails, 0 when it succeeds.
  if (!qel::WriteArchive(dir, out, QEL_ARCHIVE_KEY)) {
    std::cerr << "qel-tool pack: cannot pack " << dir << " into " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With no command, the usage goes to standard output with exit 2; an explicit help request exits
  // with 0.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::cout << kUsage;
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  // Everything after the command name is passed to the command.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "run") return qel::RunReplayCommand(args, std::cout, std::cerr);
  // The playtest is given a factory, so it builds its own SDL platform for whatever root it
  // parses.
  if (command == "playtest")
    return qel::RunPlaytestCommand(args, std::cout, std::cerr, [](const std::string& root) {
      return std::unique_ptr<qel::Platform>(std::make_unique<qel::SdlPlatform>(root));
    });
  if (command == "record") return qel::RunRecordSlotCommand(args, std::cout, std::cerr);
  if (command == "saves") return qel::RunSavesCommand(args, std::cout, std::cerr);
  if (command == "pack") return Pack(args);
  if (command == "text") return qel::RunTextCommand(args, std::cout, std::cerr);
  if (command == "sheet") return qel::RunSheetCommand(args, std::cout, std::cerr);
  // These three commands share DataCommand's option parsing.
  if (command == "tables" || command == "events" || command == "lint") return DataCommand(command, args);
  // An unknown command prints the usage and exits with 2, the same code as a bad argument.
  std::cerr << "qel-tool: unknown command '" << command << "'\n\n" << kUsage;
  return 2;
}
