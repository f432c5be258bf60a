// A fresh world on the fake platform, with its game root in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>      // world on the heap
#include <string>      // paths

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/world.h"
#include "platform/fake_platform.h"

namespace qel::testing {

using TempRoot = TempGameRoot;

// A started game on the fake platform: the title is requested and frame 0 is next.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<FakePlatform>(root.str());
    world = std::make_unique<World>(*platform, 7);
    game = std::make_unique<Game>(*platform, *world, GameOptions{.headless = true, .paced = true, .scenes = {}});
    ASSERT_TRUE(game->Start());
  }
  // Runs n frames; false when the loop ended early.
  bool RunFrames(int n) {
    for (int i = 0; i < n; ++i)
      if (!game->Frame()) return false;
    return true;
  }
  void PressKey(int code, bool down) { platform->keys[code] = down ? 1 : 0; }

  TempRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
};

}  // namespace qel::testing
