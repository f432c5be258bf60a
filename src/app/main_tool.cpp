// qel-tool: the game's engine without a window, for tests, benchmarks and content authors.
#include <cstring>   // strcmp
#include <iostream>  // cout, cerr
#include <string>    // arguments
#include <vector>    // arguments

#include "app/program_paths.h"
#include "app/tool_run.h"
#include "platform/archive.h"
#include "save/record_command.h"

namespace {

constexpr const char* kUsage =
    "usage: qel-tool COMMAND [ARGS]\n"
    "\n"
    "  run [--root DIR] [--seed N] --frames N [--input FILE] [--shot FRAME:FILE.png]...\n"
    "      [--state FILE.json] [--render-all] [--paced] [--timing] [--keep-saves]\n"
    "                      play N frames headless with scripted input\n"
    "  record verify FILE  check a record file (exit 0 valid, 1 rejected)\n"
    "  record dump FILE    print a record file as JSON\n"
    "  pack DIR [OUT.dat]  pack a folder into a data archive (default DIR.dat)\n";

int Pack(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::cerr << "usage: qel-tool pack DIR [OUT.dat]\n";
    return 2;
  }
  std::string dir = args[0];
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string out = args.size() == 2 ? args[1] : dir + ".dat";
  if (!qel::WriteArchive(dir, out, QEL_ARCHIVE_KEY)) {
    std::cerr << "qel-tool pack: cannot pack " << dir << " into " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::cout << kUsage;
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "run") return qel::RunReplayCommand(args, std::cout, std::cerr);
  if (command == "record") return qel::RunRecordCommand(args, std::cout, std::cerr);
  if (command == "pack") return Pack(args);
  std::cerr << "qel-tool: unknown command '" << command << "'\n\n" << kUsage;
  return 2;
}
