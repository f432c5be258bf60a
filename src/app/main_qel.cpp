// qel: the game in a window.
#include <chrono>   // a fresh seed for every game
#include <cstdio>   // usage text
#include <cstring>  // strcmp
#include <iostream>  // the copy-over line
#include <memory>   // the world lives on the heap
#include <string>   // root folder

#include "app/game.h"
#include "app/player_session.h"
#include "app/program_paths.h"
#include "app/save_location.h"
#include "app/world.h"
#include "scenes/scene_factory.h"
#include "platform/sdl_platform.h"

namespace {

constexpr const char* kUsage =
    "usage: qel [--root DIR] [--save-dir DIR] [--record FILE]\n"
    "\n"
    "Plays the game in a 1280 x 720 window (Alt+Enter: full screen).\n"
    "  --root DIR      the game folder holding data, resource and bgm (default: the folder\n"
    "                  'game' beside this program, else the installed sample game)\n"
    "  --save-dir DIR  keep the saves and settings in DIR (default: the game folder's own\n"
    "                  writable 'save' folder, else $XDG_DATA_HOME/qel/NAME,\n"
    "                  ~/.local/share/qel/NAME when XDG_DATA_HOME is not set)\n"
    "  --record FILE   write the session's input to FILE as it goes, a replay script for\n"
    "                  'qel-tool run --input FILE'\n"
    "  --help          this text\n"
    "\n"
    "F10 keeps the session so far (its input and the saves as they were at the start) for a\n"
    "bug report; F11 takes a screenshot. A crash keeps the session by itself.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string root = qel::DefaultGameRoot();
  std::string saveDir;
  std::string recordFile;
  // An option that takes a value counts only when a value follows it; a trailing "--root" falls
  // through to the unknown-argument error and exit code 2.
  for (int i = 1; i < argc; ++i) {
    // Help ends the program at once with 0, even after other arguments.
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
      root = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--save-dir") == 0 && i + 1 < argc) {
      saveDir = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
      recordFile = argv[++i];
      continue;
    }
    std::fprintf(stderr, "qel: unknown argument '%s'\n\n%s", argv[i], kUsage);
    return 2;
  }

  const qel::UserFolders user = qel::UserFoldersFromEnvironment();
  const qel::SaveLocation saves = qel::FindSaveLocation(root, saveDir, user);
  // The save folder is found and prepared, with its report written to standard output and flushed,
  // before the platform is created.
  qel::PrepareSaveFolder(saves, std::cout);
  std::cout.flush();
  qel::SdlPlatform platform(root);
  platform.SetSaveFolder(saves.folder);
  // The seed comes from the steady clock, so each start differs; the same value goes to the world
  // and to the session.
  const uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  auto world = std::make_unique<qel::World>(platform, seed);
  qel::Game game(platform, *world, qel::GameOptions{.scenes = qel::MakeGameScene});
  qel::PlayerSession session(platform, *world, game, root, user, seed, std::cout, std::cerr);
  std::string why;
  // A record file that cannot be opened ends the program with 2 before the game starts.
  if (!recordFile.empty() && !session.RecordTo(recordFile, &why)) {
    std::fprintf(stderr, "qel: cannot record into %s: %s\n", recordFile.c_str(), why.c_str());
    return 2;
  }
  session.WatchForCrash();
  const int status = game.Run();
  // frameNumber counts the frames run, so the last frame's index is one less; 120 frames give 119,
  // and a run with no frames gives 0.
  session.Finish(game.frameNumber() > 0 ? game.frameNumber() - 1 : 0);
  return status;
}
