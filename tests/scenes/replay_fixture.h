// A whole game on the sample data, driven by a replay script the way `qel-tool run --input` drives
// it: the records live in a scratch folder and the script's events are fed before each frame's
// input is sampled.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>  // the scripts beside this file
#include <fstream>     // reading a script
#include <memory>      // world and game on the heap
#include <sstream>     // the script's text
#include <string>      // script text and errors

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/input_script.h"
#include "app/world.h"
#include "platform/fake_platform.h"
#include "scenes/scene_factory.h"

namespace qel::testing {

// The text of a replay script kept beside this file (tests/scenes). Compilers see this file under
// the path the build gave them, which is relative to the object's folder when a compiler cache
// shortens it.
inline std::string ReplayText(const char* name) {
  std::filesystem::path self(__FILE__);
  if (self.is_relative()) self = std::filesystem::path(QEL_GAME_DIR) / ".." / "tests" / "scenes" / self;
  std::ifstream in(self.parent_path() / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReplayedGame {
 public:
  ReplayedGame() : platform(QEL_GAME_DIR) { platform.SetRecordRoot(records.path()); }

  // Parses the script and starts the game on it; false (with a test failure) when either fails.
  bool Start(const std::string& scriptText, uint64_t seed = 1) {
    std::string why;
    if (!script.Parse(scriptText, &why)) {
      ADD_FAILURE() << why;
      return false;
    }
    world = std::make_unique<World>(platform, seed);
    game = std::make_unique<Game>(platform, *world,
                                  GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
    game->beforeSample = [this](int frame) {
      for (const InputEvent& e : script.EventsAt(frame)) platform.FeedInput(e);
    };
    const bool started = game->Start();
    EXPECT_TRUE(started);
    return started;
  }
  // Runs one frame (keeping the call recording small); false when the loop ended.
  bool Frame() {
    platform.ClearCalls();
    return game->Frame();
  }

  TempGameRoot records;
  FakePlatform platform;
  InputScript script;
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
};

}  // namespace qel::testing
