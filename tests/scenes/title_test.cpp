// The title, the new-game start, the stage title cards and the staff roll, played through the
// frame loop on the recording fake.
#include <gtest/gtest.h>

#include <algorithm>   // max
#include <cstring>     // strlen
#include <vector>      // cases

#include "app/input_state.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "save/record_slots.h"
#include "scenes/sceen_dialog_selecter.h"
#include "scenes/sceen_staff_roll.h"
#include "scenes/sceen_stage_title.h"
#include "scenes/sceen_start.h"
#include "scenes/sceen_title.h"
#include "replay_fixture.h"
#include "title_fixture.h"

namespace qel::testing {
namespace {

// A prologue of one line, so that a new game has something to play.
constexpr const char* kPrologueScript = "1\t0\tMSG\t-\t0\t0\t0\t0\t0\t0\tonce upon a time\t0\r\n";

class Title : public SceneGame {
 protected:
  SceenTitle& TitleScene() { return SceneAt<SceenTitle>(scene::kTitle); }
  // Somewhere inside the bar of the k-th shown entry of the selection dialog.
  void PointAtEntry(int k) { MoveTo(SceenDialogSelecter::BarX() + 100, SceenDialogSelecter::BarY(k) + 20); }
  // Past the title's own opening fade, with the intro still running.
  void ReachIntro() {
    Start();
    ASSERT_TRUE(WaitForInput(scene::kTitle));
  }
  // Skips the intro and opens the menu; the selection dialog then takes input.
  void OpenMenu() {
    ReachIntro();
    Click();
    Click();
    ASSERT_TRUE(WaitForInput(scene::kSelecter));
  }
  // Chooses menu entry k; the title acts on the next frames.
  void Choose(int k) {
    PointAtEntry(k);
    Run(2);  // the bar is drawn, then hovered
    Click();
    Run(3);
  }
};

TEST_F(Title, ClickDuringTheIntroSkipsIntroAndCurtainWithoutOpeningTheMenu) {
  ReachIntro();
  ASSERT_TRUE(TitleScene().IntroRunning());
  Click();
  EXPECT_FALSE(TitleScene().IntroRunning());
  EXPECT_EQ(TitleScene().introLeft(), 0);
  EXPECT_EQ(TitleScene().curtainLeft(), 0);
  Run(5);
  EXPECT_FALSE(Running(scene::kSelecter));
  Click();
  Run(1);
  EXPECT_TRUE(Running(scene::kSelecter));
  EXPECT_EQ(world->dialog.title, platform->Utf8ToSjis("メニューを選択してください"));
}

TEST_F(Title, TheLogoDropsAndComesToRestAtTheTop) {
  ReachIntro();
  Click();
  EXPECT_LT(TitleScene().logoPosition(), -600);
  Run(120);
  EXPECT_EQ(TitleScene().logoPosition(), 0);
}

TEST_F(Title, EachMenuEntryOpensItsScene) {
  struct Case {
    int entry;
    int opens;
  };
  for (const Case c : {Case{0, scene::kStart}, Case{1, scene::kLoad}, Case{2, scene::kOptions}}) {
    SCOPED_TRACE(c.entry);
    OpenMenu();
    Choose(c.entry);
    EXPECT_TRUE(Running(c.opens));
    EXPECT_FALSE(Block(scene::kSelecter).closed);  // the title took the answer
    EXPECT_EQ(world->dialog.selected, c.entry);
  }
}

TEST_F(Title, QuittingEndsTheProgram) {
  OpenMenu();
  PointAtEntry(SceenTitle::kQuit);
  Run(2);
  Hold(kMouseLeft, true);
  Run(3);
  Hold(kMouseLeft, false);
  EXPECT_EQ(RunUntil([] { return false; }, 100), -1);
  EXPECT_TRUE(world->frame.quitRequest);
  EXPECT_FALSE(Running(scene::kTitle));
}

// ---- new-game start --------------------------------------------------------------------------------

class NewGame : public SceneGame {
 protected:
  void SetUp() override { root.WriteTable("event.txt", kPrologueScript); }
  SceenStart& StartScene() { return SceneAt<SceenStart>(scene::kStart); }
  // Opens the start scene and plays it through; answers a skip question with `skip`. Returns
  // whether the question was asked; `played` tells whether a conversation ran.
  bool PlayNewGame(bool skip, bool* played = nullptr) {
    Block(scene::kStart).openRequest = 1;
    bool asked = false, conversation = false;
    for (int i = 0; i < 2000 && !(StartScene().step() == SceenStart::kDone && i > 0); ++i) {
      if (Running(scene::kConfirm) && Block(scene::kConfirm).tookInput && !asked) {
        asked = true;
        Click(skip ? kMouseLeft : kMouseRight);
        continue;
      }
      if (Running(scene::kMessage)) {
        conversation = true;
        Click();  // completes the page, then advances
        continue;
      }
      Run(1);
    }
    Run(2);  // the start scene's own close request is taken
    if (played) *played = conversation;
    return asked;
  }
};

TEST_F(NewGame, TheThirdNewGameOnAFreshRecordAsksAboutThePrologue) {
  Start();
  std::vector<bool> asked, played;
  for (int game = 0; game < 3; ++game) {
    bool conversation = false;
    asked.push_back(PlayNewGame(false, &conversation));
    played.push_back(conversation);
  }
  EXPECT_EQ(asked, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(played, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(world->system.image.gamesStarted, 3);
  EXPECT_TRUE(world->system.image.firstStartDone);
}

TEST_F(NewGame, ASkippedPrologueStartsWithoutAnyConversation) {
  Start();
  world->system.image.firstStartDone = 1;
  world->system.image.readMarks[ids::event::kPrologue] = 1;
  bool played = true;
  EXPECT_TRUE(PlayNewGame(true, &played));
  EXPECT_FALSE(played);
  EXPECT_TRUE(world->events.playQueue.empty());
  EXPECT_TRUE(world->events.pending.empty());
}

TEST_F(NewGame, LeavesANewGameAndRequestsTheMainScreen) {
  Start();
  Run(20);
  world->player.image.funds = 77;
  world->events.SetFlag(ids::flag::kEnding, 1);
  world->system.image.readMarks[500] = 1;
  PlayNewGame(false);
  Run(2);
  EXPECT_TRUE(world->events.GetFlag(ids::flag::kTitleHidden));
  EXPECT_FALSE(world->events.GetFlag(ids::flag::kEnding));  // the old game is gone
  EXPECT_EQ(world->player.image.funds, 1000);
  EXPECT_EQ(world->system.image.gamesStarted, 1);
  EXPECT_TRUE(world->system.image.firstStartDone);
  EXPECT_FALSE(world->system.image.readMarks[500]);  // the first start forgets every read mark
  EXPECT_TRUE(Running(scene::kMain));
  EXPECT_TRUE(Block(scene::kTitle).ending || !Block(scene::kTitle).visible);
  EXPECT_TRUE(Block(scene::kStart).ending || !Block(scene::kStart).visible);
}

TEST_F(NewGame, TheGamesStartedCounterStopsAtOneThousand) {
  Start();
  for (const int before : {999, 1000}) {
    world->system.image.gamesStarted = before;
    world->system.image.firstStartDone = 1;
    world->system.image.readMarks[ids::event::kPrologue] = 1;
    PlayNewGame(true);
    EXPECT_EQ(world->system.image.gamesStarted, 1000) << before;
  }
}

// ---- stage title cards --------------------------------------------------------------------------

class StageCard : public SceneGame {};

TEST_F(StageCard, AClickHalvesTheDisplayTimeLeftEachTime) {
  Table("stage.txt", "1\tfirst\tsub\t3\t0\t0\t0\t0\t10\r\n");
  Start();
  world->player.image.stageNumber = 1;
  Block(scene::kStageOpening).openRequest = 1;
  SceenStageTitle& card = SceneAt<SceenStageTitle>(scene::kStageOpening);
  ASSERT_GE(RunUntil([&] { return card.openCounter() == 0 && Block(scene::kStageOpening).tookInput; }, 100), 0);
  EXPECT_EQ(card.displayTime(), 360);
  for (int click = 0; click < 2; ++click) {
    Hold(kMouseLeft, true);
    Run(3);
    Hold(kMouseLeft, false);
    Run(1);  // the release is sampled
    const int before = card.displayLeft();
    Run(1);  // halved by the release, then one frame of display
    EXPECT_EQ(card.displayLeft(), before / 2 - 1) << click;
  }
  // The card closes after its time and the closing band; both ids report on scene 15's flag.
  EXPECT_GE(RunUntil([&] { return !Running(scene::kStageOpening); }, 400), 0);
  EXPECT_TRUE(Block(scene::kStageClear).closed);
}

TEST_F(StageCard, StageClearShowsFor120Frames) {
  Start();
  Block(scene::kStageClear).openRequest = 1;
  Run(1);
  EXPECT_EQ(SceneAt<SceenStageTitle>(scene::kStageClear).displayTime(), 120);
}

// ---- staff roll ----------------------------------------------------------------------------------

class StaffRoll : public SceneGame {
 protected:
  SceenStaffRoll& Roll() { return SceneAt<SceenStaffRoll>(scene::kStaffRoll); }
  void OpenRoll() {
    Start();
    Block(scene::kStaffRoll).openRequest = 1;
    ASSERT_TRUE(WaitForInput(scene::kStaffRoll));
  }
  // How far the roll moves in one frame with the buttons held as given (after three samples).
  int StepWith(int buttons) {
    Hold(kMouseLeft, (buttons & kMouseLeft) != 0);
    Hold(kMouseRight, (buttons & kMouseRight) != 0);
    Run(3);
    const int before = Roll().scroll();
    Run(1);
    return Roll().scroll() - before;
  }
};

TEST_F(StaffRoll, RightButtonStopsItAndLeftButtonRunsItElevenTimesFaster) {
  OpenRoll();
  EXPECT_TRUE(world->events.GetFlag(ids::flag::kEnding));
  EXPECT_TRUE(world->system.image.staffRollSeen);
  EXPECT_EQ(StepWith(0), 1);
  EXPECT_EQ(StepWith(kMouseRight), 0);
  EXPECT_EQ(StepWith(kMouseLeft), 11);
}

TEST_F(StaffRoll, ClosesNineHundredFramesAfterTheEndIsShown) {
  OpenRoll();
  Hold(kMouseLeft, true);
  ASSERT_GE(RunUntil([&] { return Roll().reachedEnd(); }, 3000), 0);
  Hold(kMouseLeft, false);
  const int frames = RunUntil([&] { return !Running(scene::kStaffRoll); }, 1000);
  EXPECT_GE(frames, 899);
  EXPECT_LE(frames, 902);
}

TEST(StaffRollCredits, FiftyRowsOfEveryKind) {
  int headings = 0, names = 0, remarks = 0, gaps = 0;
  for (const CreditRow& row : StaffRollCredits()) {
    const bool gap =
        row.kind == CreditKind::kGap35 || row.kind == CreditKind::kGap70 || row.kind == CreditKind::kGap140;
    EXPECT_EQ(gap, std::strlen(row.text) == 0);
    headings += row.kind == CreditKind::kHeading;
    names += row.kind == CreditKind::kName;
    remarks += row.kind == CreditKind::kRemark;
    gaps += gap;
  }
  EXPECT_EQ(headings + names + remarks + gaps, 50);
  EXPECT_GT(headings, 0);
  EXPECT_GT(names, 0);
  EXPECT_GT(remarks, 0);
  EXPECT_EQ(CreditRowAdvance(CreditKind::kHeading), 50);
  EXPECT_EQ(CreditRowAdvance(CreditKind::kName), 65);
  EXPECT_EQ(CreditRowAdvance(CreditKind::kRemark), 35);
  EXPECT_EQ(CreditRowAdvance(CreditKind::kGap140), 175);
}

// ---- the new-game replay ---------------------------------------------------------------------------

TEST(NewGameReplay, PlaysFromTheTitleThroughThePrologueToTheMainScreen) {
  ReplayedGame replay;
  ASSERT_TRUE(replay.Start(ReplayText("new_game.replay")));
  World* world = replay.world.get();
  bool menu = false, conversation = false;
  while (replay.game->frameNumber() < 1200) {
    menu = menu || world->blocks[scene::kSelecter].running;
    conversation = conversation || world->blocks[scene::kMessage].running;
    if (!replay.Frame()) break;
  }
  EXPECT_TRUE(menu);
  EXPECT_TRUE(conversation);
  EXPECT_TRUE(world->blocks[scene::kMain].running);
  EXPECT_TRUE(world->events.GetFlag(ids::flag::kTitleHidden));
  EXPECT_EQ(world->player.image.funds, 1000);
  EXPECT_EQ(world->system.image.gamesStarted, 1);
  EXPECT_TRUE(world->system.image.firstStartDone);
  for (int unit : {ids::unit::kShizuku, ids::unit::kAyano, ids::unit::kNeina}) {
    EXPECT_EQ(world->player.image.units[unit].hired, 1) << unit;
    EXPECT_EQ(world->player.image.units[unit].department, 10) << unit;
  }
}

// A new game greets the player with a few notices, not a minute of cards: the starting staff's
// basic skills are known from the start and only their talents are announced as devised.
TEST(NewGameReplay, AnnouncesAtMostThreeNoticesOnTheWayToTheMainScreen) {
  ReplayedGame replay;
  ASSERT_TRUE(replay.Start(ReplayText("new_game.replay")));
  World* world = replay.world.get();
  size_t most = 0;
  while (replay.game->frameNumber() < 1200 && replay.Frame()) most = std::max(most, world->navigation.entries.size());
  ASSERT_TRUE(world->blocks[scene::kMain].running);
  EXPECT_GE(most, 1u) << "the talents are still announced";
  EXPECT_LE(most, 3u);
}

}  // namespace
}  // namespace qel::testing
