// Content authors write event scripts by hand, so the conversation must survive any line: unknown
// keywords, numbers far out of range, files that do not exist, characters without pictures. Random
// scripts play through the whole game on the sample game while a random player clicks, turns the
// wheel, holds Ctrl and leaves the window; the game must keep running and end every conversation
// it can end. (The sanitizer build runs this too.)
#include <gtest/gtest.h>

#include <array>    // keyword lists
#include <memory>   // world on the heap
#include <string>   // arguments and texts
#include <vector>   // lines

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/random.h"
#include "app/world.h"
#include "platform/fake_platform.h"
#include "platform/platform.h"
#include "scenes/scene_factory.h"

namespace qel::testing {
namespace {

// Every keyword but STAFFROLL, whose roll would hold the input for minutes.
constexpr std::array<const char*, 18> kKeywords = {
    "MSG",   "MSG",   "MSG",        "SYSTEM", "SE",         "BGM",     "SETFLG",     "IFFLG",  "BG",
    "ALERT", "FLASH", "TITLE",      "DIRECT", "CHARAERASE", "COMMENT", "ALERTCLEAR", "NOSUCH", "TITLEQUICK"};

// A line as a careless author might write it.
GadgetEventDetail RandomLine(Random& random, int sequence) {
  auto pick = [&](int n) { return random.Next(n - 1); };  // 0 .. n - 1
  static const std::array<const char*, 10> kArguments = {
      "-", "0", "1", "21", "22", "23", "-7", "99999999999", "resource\\bg\\bg001.jpg", "resource\\bg\\none.png"};
  static const std::array<const char*, 6> kTexts = {"-", "", "x", "<br><br>", "あいうえおかきくけこ", "%s%d%n"};
  GadgetEventDetail line;
  line.keyword = kKeywords[size_t(pick(int(kKeywords.size())))];
  line.argument = kArguments[size_t(pick(int(kArguments.size())))];
  line.sequence = sequence / (1 + pick(3));
  line.value = pick(2400) - 200;
  line.switchOn = pick(2) == 1;
  line.speaker = pick(6) == 0 ? pick(1000) - 100 : pick(120);
  line.face = pick(30) - 5;
  for (std::string& text : line.lines) text = kTexts[size_t(pick(int(kTexts.size())))];
  line.large = pick(8) == 0;
  line.shake = pick(8) == 0;
  return line;
}

// One frame of a restless player.
void RandomInput(Random& random, FakePlatform& platform) {
  auto pick = [&](int n) { return random.Next(n - 1); };  // 0 .. n - 1
  platform.mouseX = pick(1500) - 100;
  platform.mouseY = pick(900) - 100;
  platform.mouseButtons = pick(4) == 0 ? pick(4) : 0;
  platform.wheel = pick(10) == 0 ? pick(5) - 2 : 0;
  platform.keys[key::kLControl] = pick(6) == 0 ? 1 : 0;
  platform.windowActive = pick(50) != 0;
}

TEST(ConversationRobustness, RandomScriptsAndRandomInputNeverStopTheGame) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TempGameRoot records;
    FakePlatform platform(QEL_GAME_DIR);
    platform.SetRecordRoot(records.path());
    auto world = std::make_unique<World>(platform, seed);
    Game game(platform, *world, GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
    ASSERT_TRUE(game.Start());
    Random random(seed);
    for (int i = 0; i < 400; ++i) world->events.pending.push_back(RandomLine(random, i));
    // Every line is played within a generous number of frames, and the conversation then closes.
    int frame = 0;
    for (; frame < 20000 && !(world->events.playQueue.empty() && world->events.pending.empty()); ++frame) {
      RandomInput(random, platform);
      platform.ClearCalls();
      ASSERT_TRUE(game.Frame()) << "frame " << frame;
    }
    EXPECT_TRUE(world->events.playQueue.empty()) << world->events.playQueue.size() << " lines left";
    platform.mouseButtons = 0;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(game.Frame());
    EXPECT_FALSE(world->blocks[scene::kMessage].running);
  }
}

}  // namespace
}  // namespace qel::testing
