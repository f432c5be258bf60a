// The frame loop: keys, reset, the system-record rhythm and pacing.
#include <gtest/gtest.h>

#include <algorithm>   // max, find
#include <climits>     // INT32_MAX
#include <cstring>     // memcmp
#include <filesystem>  // the record file
#include <memory>      // the world on the heap

#include "app_fixture.h"
#include "platform/platform.h"

namespace qel::testing {
namespace {

using MainLoop = GameFixture;

TEST_F(MainLoop, HeldF6TogglesAtOnceThenEverySixtyFrames) {
  const uint8_t before = world->system.image.mute & 1;
  PressKey(key::kF6, true);
  std::vector<int> toggledAt;
  uint8_t last = before;
  for (int f = 0; f < 130; ++f) {
    ASSERT_TRUE(RunFrames(1));
    const uint8_t now = world->system.image.mute & 1;
    if (now != last) toggledAt.push_back(f);
    last = now;
  }
  // Sampled at the end of frame 0, seen in frame 1.
  EXPECT_EQ(toggledAt, (std::vector<int>{1, 61, 121}));
}

TEST_F(MainLoop, EscapeAsksOnlyInAWindowAndAsksAgainWhileHeld) {
  PressKey(key::kEscape, true);
  platform->answers = {1, 1};  // no, no
  ASSERT_TRUE(RunFrames(3));
  EXPECT_EQ(platform->messageBoxes.size(), 2u);
  EXPECT_EQ(platform->messageBoxes[0].text, "リセットしますか？");
  EXPECT_FALSE(world->frame.resetRequest);

  platform->messageBoxes.clear();
  world->frame.fullScreen = 1;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_TRUE(platform->messageBoxes.empty());
}

TEST_F(MainLoop, YesToEscapeResetsToTheTitle) {
  world->blocks[scene::kTitle].closeRequest = 1;
  ASSERT_TRUE(RunFrames(1));
  PressKey(key::kEscape, true);
  platform->answers = {0};
  ASSERT_TRUE(RunFrames(2));
  EXPECT_TRUE(world->blocks[scene::kTitle].running);
  EXPECT_FALSE(world->blocks[scene::kTitle].ending);
}

TEST_F(MainLoop, F12ResetsWithoutAQuestionAndTwoResetsEqualOne) {
  ASSERT_TRUE(RunFrames(10));
  world->player.image.funds = 1234;
  world->description = "x";
  PressKey(key::kF12, true);
  ASSERT_TRUE(RunFrames(2));
  PressKey(key::kF12, false);
  EXPECT_TRUE(platform->messageBoxes.empty());
  EXPECT_EQ(world->player.image.funds, 0);
  EXPECT_TRUE(world->description.empty());

  auto reset = [&] {
    world->Clear();
    world->Prepare();
    game->scenes().Register();
  };
  reset();
  auto once = std::make_unique<GadgetFilePlayer>(world->player);
  auto systemOnce = std::make_unique<GadgetFileSystem>(world->system);
  const std::string descriptionOnce = world->description;
  reset();
  reset();
  EXPECT_EQ(std::memcmp(&once->image, &world->player.image, sizeof once->image), 0);
  EXPECT_EQ(std::memcmp(&systemOnce->image, &world->system.image, sizeof systemOnce->image), 0);
  EXPECT_EQ(descriptionOnce, world->description);
  EXPECT_EQ(world->blocks[scene::kTitle].openRequest, 1);
}

TEST_F(MainLoop, SystemRecordIsWrittenEvery3600FramesAndAtExit) {
  const auto file = std::filesystem::path(root.str()) / "save" / "save0.dat";
  world->system.image.totalFrames = 3598;
  std::filesystem::remove(file);
  ASSERT_TRUE(RunFrames(1));
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(RunFrames(1));  // total frames reaches 3600
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  game->Shutdown();
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(MainLoop, TheControllersBackButtonTakesOneScreenshotForEachPress) {
  int shots = 0;
  game->onScreenshotKey = [&shots](int) { ++shots; };
  platform->controller.buttons = pad::kBackButton;
  ASSERT_TRUE(RunFrames(5));
  EXPECT_EQ(shots, 1) << "held: one picture, on the frame it was pressed";
  platform->controller.buttons = 0;
  ASSERT_TRUE(RunFrames(2));
  platform->controller.buttons = pad::kBackButton;
  ASSERT_TRUE(RunFrames(2));
  EXPECT_EQ(shots, 2);
}

TEST_F(MainLoop, TheLoadingPictureCoversTheScreenWhileTheWorldIsBuilt) {
  // Drawn at (190, 60) without a transparent colour, then shown.
  const auto& calls = platform->calls;
  const auto drawn = std::find_if(calls.begin(), calls.end(),
                                  [](const std::string& c) { return c.rfind("DrawImage 190 60 ", 0) == 0; });
  ASSERT_NE(drawn, calls.end());
  EXPECT_EQ(drawn->back(), '0') << *drawn;
  EXPECT_NE(std::find(drawn, calls.end(), "Flip"), calls.end());
}

TEST_F(MainLoop, NoFrameStartsEarlierThan17MsAfterThePrevious) {
  platform->millisStep = 1;  // time moves a little with every look at the clock
  int last = world->frame.lastFrameTime;
  for (int f = 0; f < 20; ++f) {
    ASSERT_TRUE(RunFrames(1));
    EXPECT_GE(world->frame.lastFrameTime - last, 17);
    last = world->frame.lastFrameTime;
  }
  EXPECT_GT(platform->sleptMs, 0);  // it slept rather than spun
}

// A slow draw: showing a frame costs `flipMs` of the clock, everything else nothing.
struct SlowDrawCase {
  int flipMs;
  int shownPerSecondMin, shownPerSecondMax;  // the frame-rate display
  bool keepsRealTime;                        // 600 frames take 600 x 17 ms
  bool skips;
};

class SlowDraw : public GameFixture, public ::testing::WithParamInterface<SlowDrawCase> {};

TEST_P(SlowDraw, GameTimeKeepsRealTimeBySkippingTheShowingOfFrames) {
  const SlowDrawCase& c = GetParam();
  platform->flipMs = c.flipMs;
  const int start = platform->now;
  const int clockAtStart = world->clock.c6000;
  platform->ClearCalls();
  ASSERT_TRUE(RunFrames(600));

  int inRow = 0, longestRun = 0, shown = 0, skipped = 0;
  for (const std::string& call : platform->calls) {
    if (call == "Flip") ++shown, inRow = 0;
    if (call == "DropFrame") ++skipped, longestRun = std::max(longestRun, ++inRow);
  }
  EXPECT_EQ(shown + skipped, 600) << "every frame ends shown or dropped";
  EXPECT_LE(longestRun, 3) << "the screen still moves";
  EXPECT_EQ(skipped > 0, c.skips);
  EXPECT_EQ(world->frame.framesShown, shown);
  EXPECT_EQ(world->frame.framesSkipped, skipped);
  // Animations keep the game's time, not the screen's: the clock moves on frames run but not shown.
  EXPECT_EQ(world->clock.c6000, (clockAtStart + 600) % 6000);
  const int elapsed = platform->now - start;
  if (c.keepsRealTime) {
    EXPECT_GE(elapsed, 600 * 17 - 17);
    EXPECT_LE(elapsed, 600 * 17 + c.flipMs);
  } else {
    EXPECT_GT(elapsed, 600 * 17 + 1000) << "more than drawing at most every fourth frame can hide";
  }
  EXPECT_GE(world->frameRate.measured, c.shownPerSecondMin);
  EXPECT_LE(world->frameRate.measured, c.shownPerSecondMax);
}

// The display counts the frames shown among 50 frames, over the 49 frame times between the first
// and the last. 10 ms: on time, 50 shown in 49 x 17 ms, 60 a second. 40 ms: 17 of every 40 ms go to
// a frame, so one is shown for every 40 ms, 20 or 21 in 833 ms give or take the 40 ms a frame may
// end late: 22 to 26 (a display of frames run would show 60). 100 ms: one shown frame and three
// skipped take 100 ms, 12 or 13 shown in 1225 ms: 9 or 10, and the game falls behind.
const SlowDrawCase kSlowDrawCases[] = {
    {10, 60, 60, true, false},
    {40, 22, 26, true, true},
    {100, 9, 10, false, true},
};
INSTANTIATE_TEST_SUITE_P(Draws, SlowDraw, ::testing::ValuesIn(kSlowDrawCases),
                         [](const auto& info) { return "Flip" + std::to_string(info.param.flipMs) + "Ms"; });

TEST_F(MainLoop, ClosingTheWindowEndsTheLoopAndStillWritesTheSystemRecord) {
  platform->quit = true;
  EXPECT_FALSE(game->Frame());
  const auto file = std::filesystem::path(root.str()) / "save" / "save0.dat";
  std::filesystem::remove(file);
  game->Shutdown();
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(MainLoop, TheOpeningSequenceStartsOnceAfterTheNewGameIsSetUp) {
  world->events.SetFlag(12, 1);
  ASSERT_TRUE(RunFrames(1));
  EXPECT_EQ(world->player.image.openingValue, 0);  // no new game yet
  world->events.SetFlag(54, 1);
  ASSERT_TRUE(RunFrames(1));
  EXPECT_EQ(world->player.image.openingValue, 1);
  EXPECT_EQ(world->events.GetFlag(12), 0);
  world->events.SetFlag(12, 1);  // only once
  ASSERT_TRUE(RunFrames(1));
  EXPECT_EQ(world->events.GetFlag(12), 1);
}

TEST_F(MainLoop, AltEnterSwitchesTheScreenKeepsTheOptionAndEscapeFollows) {
  ASSERT_EQ(world->frame.fullScreen, 0);
  struct Step {
    int alt;            // which Alt key is held, 0 for none
    bool wantFull;      // after Enter is pressed
    const char* call;   // what the platform was asked, or nothing
  } steps[] = {
      {key::kLAlt, true, "SetFullScreen 1"},
      {key::kRAlt, false, "SetFullScreen 0"},
      {0, false, nullptr},  // Enter alone does nothing
      {key::kLAlt, true, "SetFullScreen 1"},
  };
  for (const Step& s : steps) {
    platform->ClearCalls();
    if (s.alt) PressKey(s.alt, true);
    PressKey(key::kReturn, true);
    ASSERT_TRUE(RunFrames(3));  // held: one switch per press
    PressKey(key::kReturn, false);
    if (s.alt) PressKey(s.alt, false);
    ASSERT_TRUE(RunFrames(1));
    EXPECT_EQ(world->frame.fullScreen, s.wantFull ? 1 : 0);
    EXPECT_EQ(world->system.image.fullScreen, s.wantFull ? 1 : 0) << "the choice is the stored option";
    EXPECT_EQ(platform->CountCalls("SetFullScreen"), s.call ? 1 : 0);
    if (s.call) {
      EXPECT_EQ(platform->CountCalls(s.call), 1);
    }
  }
  // Full screen now: Escape does not ask; back in a window it does.
  platform->answers = {1, 1, 1};
  PressKey(key::kEscape, true);
  ASSERT_TRUE(RunFrames(2));  // input is seen one frame after it is sampled
  PressKey(key::kEscape, false);
  EXPECT_TRUE(platform->messageBoxes.empty());
  PressKey(key::kLAlt, true);
  PressKey(key::kReturn, true);
  ASSERT_TRUE(RunFrames(2));
  PressKey(key::kReturn, false);
  PressKey(key::kLAlt, false);
  ASSERT_EQ(world->frame.fullScreen, 0);
  PressKey(key::kEscape, true);
  ASSERT_TRUE(RunFrames(2));
  EXPECT_EQ(platform->messageBoxes.size(), 1u);
}

TEST_F(MainLoop, FrameCountersStopAtTheirLargestValue) {
  const struct {
    int32_t play, total, wantPlay, wantTotal;
  } cases[] = {
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MAX - 1, 5, INT32_MAX, 6},
      {-3, INT32_MAX - 1, -2, INT32_MAX},
  };
  for (const auto& c : cases) {
    world->player.image.playFrames = c.play;
    world->system.image.totalFrames = c.total;
    ASSERT_TRUE(RunFrames(1));
    EXPECT_EQ(world->player.image.playFrames, c.wantPlay) << c.play;
    EXPECT_EQ(world->system.image.totalFrames, c.wantTotal) << c.total;
  }
}

// The program's exit code: -1 only when the platform cannot start.
TEST(ProgramEnd, ExitCodeIsZeroWhenTheWindowClosesDuringStartUp) {
  const struct {
    bool failInit, quitAtStart;
    int want;
  } cases[] = {{false, true, 0}, {true, false, -1}, {false, false, 0}};
  for (const auto& c : cases) {
    TempRoot root;
    FakePlatform platform(root.str());
    platform.failInit = c.failInit;
    platform.quit = c.quitAtStart;
    auto world = std::make_unique<World>(platform, 7);  // too large for the stack
    Game game(platform, *world, GameOptions{.headless = true, .paced = false, .scenes = {}});
    int frames = 0;  // outlives the run that counts it
    if (!c.failInit && !c.quitAtStart) {
      game.beforeFrame = [&](int) {
        if (++frames == 3) platform.quit = true;
      };
    }
    EXPECT_EQ(game.Run(), c.want) << c.failInit << " " << c.quitAtStart;
  }
}

}  // namespace
}  // namespace qel::testing
