// The seams of the story on the sample game: the game over and the ending end the game and go back
// to the title on a click, the ending's last card is not covered by the staff roll, a title card
// goes with the conversation that showed it, and the title stays dark behind a new game.
#include <gtest/gtest.h>

#include <functional>  // stop conditions
#include <sstream>     // reading recorded calls
#include <string>      // recorded calls

#include "app/input_state.h"
#include "main_screen_fixture.h"
#include "scenes/sceen_message.h"

namespace qel::testing {
namespace {

constexpr int kGameOver = 24;
constexpr int kEnding = 500;

class StoryEnd : public MainScreenGame {
 protected:
  SceenMessage& Conversation() { return *dynamic_cast<SceenMessage*>(game->scenes().Find(scene::kMessage)); }
  bool Up(int id) const { return world->blocks[id].running != 0; }
  void Click(int button = kMouseLeft) {
    platform->mouseX = 640, platform->mouseY = 560;
    platform->mouseButtons |= button;
    Run(3);
    platform->mouseButtons &= ~button;
    Run(3);
  }
  // Plays an event the way the game starts a story event, on a running business day.
  void StartOnADay(int event) {
    OpenMain();
    OpenDay(2, 1, 50);
    Run(5, true);
    ASSERT_TRUE(world->events.QueueEvent(event, true, true, true));
    Run(2);
  }
  // Reads pages with clicks until `done` holds (at most `clicks` clicks).
  bool ClickUntil(const std::function<bool()>& done, int clicks) {
    for (int i = 0; i < clicks && !done(); ++i) Click();
    return done();
  }
};

TEST_F(StoryEnd, TheGameOverRestsOnItsPictureAndAClickReturnsToTheTitle) {
  StartOnADay(kGameOver);
  const int clock = world->player.image.dayClock;
  ASSERT_TRUE(ClickUntil([&] { return Conversation().effect().Counting(); }, 20));
  // The effect runs its course whatever is clicked; then the game has ended.
  ASSERT_TRUE(ClickUntil([&] { return world->story.conversationEnded != 0; }, 100));
  Run(120);
  EXPECT_TRUE(Up(scene::kMessage)) << "the screen rests on the game-over picture";
  EXPECT_GT(Conversation().background(), 0);
  EXPECT_FALSE(Up(scene::kTitle));
  EXPECT_EQ(world->player.image.dayClock, clock) << "the shop does not run on";
  Click();
  Run(3);
  EXPECT_TRUE(Up(scene::kTitle) || world->blocks[scene::kTitle].openRequest);
  EXPECT_FALSE(Up(scene::kMain));
  EXPECT_FALSE(Up(scene::kMessage));
  EXPECT_EQ(world->player.image.stageNumber, 0) << "a fresh game record";
}

TEST_F(StoryEnd, TheEndingShowsItsLastCardThenTheStaffRollThenAClickReturnsToTheTitle) {
  StartOnADay(kEnding);
  // The ending is read page by page up to its last card: a few clicks for each of its lines.
  ASSERT_TRUE(ClickUntil([&] { return Conversation().effect().Counting(); }, 120));
  // The card "おしまい" has the screen to itself for its whole run.
  int shown = 0;
  while (Conversation().effect().Counting() && shown < 400) {
    EXPECT_FALSE(Up(scene::kStaffRoll) || world->blocks[scene::kStaffRoll].openRequest) << shown;
    Click();
    shown += 6;
  }
  EXPECT_GE(shown, 240);
  // Then the last line, and the staff roll.
  ASSERT_TRUE(ClickUntil([&] { return Up(scene::kStaffRoll); }, 20));
  // Holding the left button runs the roll fast; it closes by itself at its end.
  platform->mouseButtons |= kMouseLeft;
  for (int i = 0; i < 20000 && Up(scene::kStaffRoll); ++i) Run(1);
  platform->mouseButtons &= ~kMouseLeft;
  ASSERT_FALSE(Up(scene::kStaffRoll));
  Run(120);
  EXPECT_TRUE(Up(scene::kMessage)) << "the screen rests after the roll";
  EXPECT_NE(world->story.conversationEnded, 0);
  EXPECT_FALSE(Up(scene::kTitle));
  Click();
  Run(3);
  EXPECT_TRUE(Up(scene::kTitle) || world->blocks[scene::kTitle].openRequest);
  EXPECT_FALSE(Up(scene::kMessage));
}

TEST_F(StoryEnd, TheEndingRestsOnTheStaffRollsOwnPicture) {
  OpenMain();
  OpenDay(2, 1, 50);
  Run(5, true);
  int loads = 0;
  const auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      platform->ClearCalls();
      game->Frame();
      loads += platform->CountCalls("LoadImage resource\\bg\\bg007.jpg");
    }
  };
  ASSERT_TRUE(world->events.QueueEvent(kEnding, true, true, true));
  for (int i = 0; i < 150 && !Up(scene::kStaffRoll); ++i) {
    platform->mouseButtons |= kMouseLeft;
    run(3);
    platform->mouseButtons &= ~kMouseLeft;
    run(3);
  }
  ASSERT_TRUE(Up(scene::kStaffRoll));
  EXPECT_EQ(loads, 1) << "the staff roll's backdrop becomes the conversation's picture before the roll";
}

TEST_F(StoryEnd, ATitleCardGoesWithTheConversationThatShowedItWhenItIsSkipped) {
  OpenMain();
  Run(5, true);
  ASSERT_TRUE(world->events.QueueEvent(ids::event::kPrologue, true, true, true));
  platform->keys[key::kLControl] = true;
  int frames = 0;
  Run(2);
  while ((Up(scene::kMessage) || !world->events.playQueue.empty()) && frames < 3000) Run(1), ++frames;
  platform->keys[key::kLControl] = false;
  ASSERT_LT(frames, 3000);
  EXPECT_TRUE(Conversation().titleCards().empty());
  // The next conversation shows no card.
  ASSERT_TRUE(world->events.QueueEvent(2, true, true, true));
  Run(10);
  EXPECT_TRUE(Conversation().titleCards().empty());
}

TEST_F(StoryEnd, TheTitleStaysDarkOnceANewGameIsChosen) {
  world->events.SetFlag(ids::flag::kTitleHidden, 0);  // the fixture's new game is not yet chosen
  Run(5);  // the title's pictures are loaded as it opens
  // Draws of the title's logo picture in the frames run.
  const int logo = world->tables.images[size_t(ids::picture::kTitleLogo)].handle;
  ASSERT_GT(logo, 0);
  const auto logoDraws = [&](int frames) {
    int n = 0;
    for (int i = 0; i < frames; ++i) {
      platform->ClearCalls();
      game->Frame();
      for (const std::string& call : platform->calls) {
        std::istringstream in(call);
        std::string name;
        int x1, y1, x2, y2, image;
        if (in >> name >> x1 >> y1 >> x2 >> y2 >> image && name == "DrawImageStretched" && image == logo) ++n;
      }
    }
    return n;
  };
  EXPECT_GT(logoDraws(30), 0);
  world->blocks[scene::kStart].openRequest = 1;
  Run(1);
  EXPECT_EQ(logoDraws(400), 0) << "behind the white-out and the prologue";
}

}  // namespace
}  // namespace qel::testing
