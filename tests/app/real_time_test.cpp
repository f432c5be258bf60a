// The frame loop on the headless SDL backend with its real millisecond clock: a frame that stalls
// for real is made up by running the frames after it without showing them, and a stall too long to
// make up starts a new schedule instead of rushing. Real time only gives lower bounds for sure, so
// the upper bound is the best of a few tries, and every bound leaves room for a busy machine.
#include <gtest/gtest.h>

#include <algorithm>  // min, max
#include <chrono>     // stall lengths
#include <memory>     // world and game on the heap
#include <thread>     // sleeping through a stall

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/scene.h"
#include "app/world.h"
#include "platform/sdl_platform.h"

namespace qel::testing {
namespace {

constexpr int kFrameMs = 17;

// A title that claims every frame and draws nothing, so that frames cost next to no time.
class IdleScene : public SceenBase {
 public:
  bool HandleInput(int) override { return true; }
  void Bind(int id, World& w) override { BaseBind(id, w); }
  void Draw() override {}
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}
};

class RealTime : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>(platform, 5);
    auto scenes = [](int id) -> std::unique_ptr<SceenBase> {
      if (id == scene::kTitle) return std::make_unique<IdleScene>();
      return nullptr;
    };
    game = std::make_unique<Game>(platform, *world, GameOptions{.headless = true, .paced = true, .scenes = scenes});
    game->beforeFrame = [this](int frame) {
      if (frame == stallAt) std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
    };
    ASSERT_TRUE(game->Start());
    Run(10);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(game->Frame());
  }
  // Runs the next frame with a stall of `ms` in it; the clock at the end of the frame before.
  int RunStalled(int ms) {
    stallAt = game->frameNumber();
    stallMs = ms;
    const int before = world->frame.lastFrameTime;
    Run(1);
    stallAt = -1;
    return before;
  }

  TempGameRoot root;
  SdlPlatform platform{root.path()};
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
  int stallAt = -1, stallMs = 0;
};

TEST_F(RealTime, AStallWithinTheLimitIsMadeUpByFramesRunButNotShown) {
  // 50 ms in one frame: 33 ms behind, less than the 102 ms limit, so the schedule stays. The frames
  // after it wait for nothing until they are back on the beat: five frames from the end of the one
  // before the stall take 5 x 17 = 85 ms, where a new schedule would take 50 + 4 x 17 = 118.
  int best = 1 << 30;
  for (int trial = 0; trial < 8; ++trial) {
    const int skippedBefore = world->frame.framesSkipped;
    const int before = RunStalled(50);
    EXPECT_EQ(world->frame.showFrame, 0) << "a whole frame behind: the next frame is not shown";
    Run(4);
    EXPECT_GE(world->frame.framesSkipped - skippedBefore, 1);
    const int took = world->frame.lastFrameTime - before;
    EXPECT_GE(took, 50) << "the stall lies between the two";
    best = std::min(best, took);
    Run(5);
  }
  EXPECT_LT(best, 110) << "the time of the stall was made up";
}

TEST_F(RealTime, AStallBeyondTheLimitStartsANewScheduleWithoutRushing) {
  // 150 ms in one frame: 133 ms behind, more than the limit. The frame after it is not shown, and
  // from the end of the stalled frame on every frame again takes its 17 ms. The clock is read a
  // moment after the new schedule starts, and a busy machine may stretch that moment, so each
  // bound is the best of a few tries; a schedule kept from before the stall would run the frames
  // at once every time.
  int first = 0, three = 0;
  for (int trial = 0; trial < 5; ++trial) {
    const int skippedBefore = world->frame.framesSkipped;
    RunStalled(150);
    EXPECT_EQ(world->frame.showFrame, 0);
    const int afterStall = world->frame.lastFrameTime;
    Run(1);
    first = std::max(first, world->frame.lastFrameTime - afterStall);
    Run(2);
    three = std::max(three, world->frame.lastFrameTime - afterStall);
    EXPECT_GE(world->frame.framesSkipped - skippedBefore, 1);
    Run(5);
  }
  EXPECT_GE(first, kFrameMs - 1) << "the first frame after the stall is not rushed";
  EXPECT_GE(three, 3 * kFrameMs - 1);
}

}  // namespace
}  // namespace qel::testing
