// A new game played to an open shop without a mouse: once with a game controller alone, once with
// the keyboard alone. The scripts hold no mouse event; the pointer is moved by the pad pointer,
// which jumps between what the screens list as clickable and settles the stick on it.
#include <gtest/gtest.h>

#include <algorithm>  // finding the arrow's calls
#include <iterator>   // reverse_iterator
#include <sstream>  // reading the script's words
#include <string>   // script text

#include "app/game.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "replay_fixture.h"

namespace qel::testing {
namespace {

struct PlayCase {
  const char* script;
  int frames;
  PointerDevice device;  // what moves the pointer at the end
};

// The actions of a script, one per event line.
std::vector<std::string> Actions(const std::string& text) {
  std::vector<std::string> actions;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string frame, action;
    if (words >> frame >> action) actions.push_back(action);
  }
  return actions;
}

TEST(PlayWithoutAMouse, ANewGameReachesAnOpenShopWithTheThreeStartingStaffOnTheFloor) {
  const PlayCase cases[] = {
      {"controller_first_day.replay", 3100, PointerDevice::kController},
      {"keys_first_day.replay", 3000, PointerDevice::kKeys},
  };
  for (const PlayCase& c : cases) {
    const std::string text = ReplayText(c.script);
    for (const std::string& action : Actions(text))
      ASSERT_TRUE(action == "pad" || action == "stick" || action == "keydown" || action == "keyup")
          << c.script << " uses " << action;
    ReplayedGame replay;
    ASSERT_TRUE(replay.Start(text)) << c.script;
    World& world = *replay.world;
    int framesDrawn = 0, framesTinted = 0;
    while (replay.game->frameNumber() < c.frames) {
      // The frame is drawn with the pointer sampled before it.
      const int x = world.input.mouseX, y = world.input.mouseY;
      if (!replay.Frame()) break;
      // The arrow is drawn over the screens, its outline starting a pixel above and left of the tip.
      const std::string tip = "DrawBox " + std::to_string(x - 1) + " " + std::to_string(y - 1) + " " +
                              std::to_string(x + 1) + " " + std::to_string(y) + " 141428 1";
      const std::vector<std::string>& calls = replay.platform.calls;
      const auto drawn = std::find(calls.begin(), calls.end(), tip);
      if (drawn == calls.end()) continue;
      ++framesDrawn;
      // In its own colours, whatever brightness the scenes left behind.
      const auto brightness = std::find_if(std::make_reverse_iterator(drawn), calls.rend(),
                                           [](const std::string& call) { return call.starts_with("SetBrightness"); });
      if (brightness == calls.rend() || *brightness != "SetBrightness 255 255 255") ++framesTinted;
    }
    EXPECT_GT(framesDrawn, c.frames / 2) << c.script;
    EXPECT_EQ(framesTinted, 0) << c.script;
    EXPECT_EQ(world.pointer.device, c.device) << c.script;
    const PlayerRecordImage& p = world.player.image;
    EXPECT_TRUE(world.events.GetFlag(ids::flag::kShopOpened)) << c.script;
    EXPECT_EQ(p.stageNumber, 1) << c.script;
    EXPECT_EQ(p.daysLeft, 2) << c.script;
    EXPECT_LT(p.dayClock, 99) << c.script;
    for (int id : ids::unit::kStartingStaff) {
      EXPECT_NE(p.units[id].department, 10) << c.script << ": unit " << id << " still on standby";
      EXPECT_EQ(p.units[id].unitState, 2) << c.script << ": unit " << id << " on the floor";
    }
  }
}

}  // namespace
}  // namespace qel::testing
