// A new game on the sample game, with the main screen bound (and, when asked, open), on the
// recording fake. Tests drive the main screen's steps directly or run whole frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>  // world and game on the heap

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/fake_platform.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/sceen_main.h"
#include "scenes/scene_factory.h"
#include "shop/shop_rules.h"

namespace qel::testing {

class MainScreenGame : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<FakePlatform>(QEL_GAME_DIR);
    platform->SetRecordRoot(records.path());
    world = std::make_unique<World>(*platform, 5);
    game = std::make_unique<Game>(*platform, *world, GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
    ASSERT_TRUE(game->Start());
    // The new game as the start scene sets it up.
    world->player.Reset();
    world->events.SetFlag(ids::flag::kNewGame, 1);
    ShopRulesOf(*world).ShopRefresh(true);
    world->events.SetFlag(ids::flag::kTitleHidden, 1);
    main = dynamic_cast<SceenMain*>(game->scenes().Find(scene::kMain));
    ASSERT_NE(main, nullptr);
  }

  // The title makes way and the main screen opens (its open request is consumed on the next frame).
  void OpenMain() {
    world->blocks[scene::kTitle].closeRequest = 1;
    world->blocks[scene::kMain].openRequest = 1;
    Run(1);
  }
  // Runs n frames; conversations are skipped when `quiet` (their lines never reach the screen).
  void Run(int n, bool quiet = false) {
    for (int i = 0; i < n; ++i) {
      if (quiet) DropConversation();
      platform->ClearCalls();
      game->Frame();
    }
  }
  void DropConversation() {
    world->events.pending.clear();
    world->events.playQueue.clear();
  }
  // The game past its opening, on a business day of `stage` with the shop open.
  void OpenDay(int stage, int daysLeft, int clock) {
    PlayerRecordImage& p = world->player.image;
    p.openingStep = 3;
    p.stageNumber = stage;
    p.daysLeft = daysLeft;
    p.dayClock = clock;
    p.turnEndStep = 0;
    world->events.SetFlag(ids::flag::kShopOpened, 1);
    world->events.SetFlag(ids::flag::kFieldReady, 1);
  }
  GadgetShopRules Rules() { return ShopRulesOf(*world); }
  GadgetUnitState& Unit(int id) { return world->player.image.units[id]; }
  bool Done(int event) { return world->events.IsEventDone(event); }

  TempGameRoot records;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
  SceenMain* main = nullptr;
};

}  // namespace qel::testing
