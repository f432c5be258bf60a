// A started game with the game's own scenes on the recording fake, in a tiny game folder that each
// test fills with the table lines it needs; plus pointer and button helpers that act through the
// same input sampling as a player would.
#pragma once

#include <gtest/gtest.h>

#include <functional>   // stop conditions
#include <memory>       // world and game on the heap
#include <string>       // table lines
#include <string_view>  // table names

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/world.h"
#include "platform/fake_platform.h"
#include "platform/platform.h"
#include "scenes/scene_factory.h"

namespace qel::testing {

class SceneGame : public ::testing::Test {
 protected:
  // Writes a table of the game folder before Start (lines in UTF-8, converted to Shift-JIS).
  void Table(std::string_view name, std::string_view utf8Lines) {
    FakePlatform converter;
    root.WriteTable(name, converter.Utf8ToSjis(utf8Lines));
  }
  // Starts the game: the title is requested and frame 0 is next.
  void Start() {
    game.reset();
    world.reset();
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 3);
    const GameOptions options{.headless = true, .paced = false, .scenes = MakeGameScene};
    game = std::make_unique<Game>(*platform, *world, options);
    ASSERT_TRUE(game->Start());
  }
  // Runs n frames (keeping the call recording small); false when the loop ended.
  bool Run(int n) {
    for (int i = 0; i < n; ++i) {
      platform->ClearCalls();
      if (!game->Frame()) return false;
    }
    return true;
  }
  // Runs until `done` holds, at most `limit` frames; the frames run, or -1 when it never held.
  int RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      platform->ClearCalls();
      game->Frame();
    }
    return done() ? limit : -1;
  }
  void MoveTo(int x, int y) { platform->mouseX = x, platform->mouseY = y; }
  // A press and, three frames later, the release; the release message reaches the scenes in the
  // last of the five frames this runs.
  void Click(int button = kMouseLeft) {
    platform->mouseButtons |= button;
    Run(3);
    platform->mouseButtons &= ~button;
    Run(2);
  }
  // Presses (or releases) a mouse button and leaves it so.
  void Hold(int button, bool down) {
    if (down)
      platform->mouseButtons |= button;
    else
      platform->mouseButtons &= ~button;
  }
  template <class Scene>
  Scene& SceneAt(int id) {
    auto* s = dynamic_cast<Scene*>(game->scenes().Find(id));
    EXPECT_NE(s, nullptr);
    return *s;
  }
  SceneStateBlock& Block(int id) { return world->blocks[id]; }
  bool Running(int id) { return world->blocks[id].running != 0; }
  // Runs until scene `id` takes input (its opening fade is far enough along).
  bool WaitForInput(int id, int limit = 200) {
    return RunUntil([&] { return Block(id).running && Block(id).tookInput; }, limit) >= 0;
  }

  TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
};

}  // namespace qel::testing
