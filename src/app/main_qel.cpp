// qel: the game in a window.
#include <chrono>   // a fresh seed for every game
#include <cstdio>   // usage text
#include <cstring>  // strcmp
#include <iostream>  // the copy-over line
#include <memory>   // the world lives on the heap
#include <string>   // root folder

#include "app/game.h"
#include "app/program_paths.h"
#include "app/save_location.h"
#include "app/world.h"
#include "scenes/scene_factory.h"
#include "platform/sdl_platform.h"

namespace {

constexpr const char* kUsage =
    "usage: qel [--root DIR] [--save-dir DIR]\n"
    "\n"
    "Plays the game in a 1280 x 720 window (Alt+Enter: full screen).\n"
    "  --root DIR      the game folder holding data, resource and bgm (default: the folder\n"
    "                  'game' beside this program, else the installed sample game)\n"
    "  --save-dir DIR  keep the saves and settings in DIR (default: the game folder's own\n"
    "                  writable 'save' folder, else $XDG_DATA_HOME/qel/NAME,\n"
    "                  ~/.local/share/qel/NAME when XDG_DATA_HOME is not set)\n"
    "  --help          this text\n";

}  // namespace

int main(int argc, char** argv) {
  std::string root = qel::DefaultGameRoot();
  std::string saveDir;
  for (int i = 1; i < argc; ++i) {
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
    std::fprintf(stderr, "qel: unknown argument '%s'\n\n%s", argv[i], kUsage);
    return 2;
  }

  const qel::SaveLocation saves = qel::FindSaveLocation(root, saveDir, qel::UserFoldersFromEnvironment());
  qel::PrepareSaveFolder(saves, std::cout);
  std::cout.flush();
  qel::SdlPlatform platform(root);
  platform.SetSaveFolder(saves.folder);
  auto world = std::make_unique<qel::World>(platform, uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  qel::Game game(platform, *world, qel::GameOptions{.scenes = qel::MakeGameScene});
  return game.Run();
}
