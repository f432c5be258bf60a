// The title, the new-game start, the stage title cards and the staff roll, played through the
// frame loop on the recording fake.
#include <gtest/gtest.h>

#include <algorithm>   // max
#include <cstdio>      // sscanf of recorded calls
#include <cstring>     // strlen
#include <memory>      // world on the heap
#include <ostream>     // case names
#include <set>         // alphas drawn
#include <string>      // calls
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

// After the "back to the title?" box is answered no and the window loses its focus and gets it
// back, a click lands on what is under the pointer now, even with no frame of hovering before it.
TEST_F(Title, AfterASystemBoxAndTheFocusComingBackAClickActsOnTheEntryUnderThePointer) {
  OpenMenu();
  PointAtEntry(0);
  Run(2);  // the new game's bar is hovered
  platform->answers.push_back(1);
  platform->keys[key::kEscape] = 1;
  Run(2);  // sampled at the end of one frame, seen in the next
  platform->keys[key::kEscape] = 0;
  ASSERT_EQ(platform->messageBoxes.size(), 1u) << "the box was asked once";
  platform->windowActive = false;
  Run(30);
  platform->windowActive = true;
  PointAtEntry(2);
  Click();
  Run(3);
  EXPECT_EQ(world->frame.resetRequest, 0);
  EXPECT_TRUE(Running(scene::kOptions));
  EXPECT_FALSE(Running(scene::kStart));
  EXPECT_EQ(world->dialog.selected, 2);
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

// The card's own frames, drawn one by one on the recording fake: the band that opens from the
// middle, holds, and closes again with the text fading.
class StageCardFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    root.WriteTable("font.txt", "5\t20\t20\t10\r\n");
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 1);
    world->Initialise();
    world->Prepare();
    world->tables.glyphs[0].used = true;  // every character draws with one glyph cell
    StageRow& stage = world->tables.stages[1];
    stage.used = true;
    stage.title = "first";
    stage.subtitle = "sub";
    world->player.image.stageNumber = 1;
    ImageRow& band = world->tables.images[ids::picture::kStageBand];
    band.used = true;
    if (band.handle <= 0) band.handle = 9011;
  }

  struct Drawn {
    int band = -1;            // the band's height; -1 when not drawn
    int top = 0;              // its upper edge
    std::string brightness;   // the brightness it was drawn with
    std::set<int> textAlpha;  // the alpha blends of the draws after it (the text)
  };
  // One frame of the card: its drawing, read back from the recorded calls.
  Drawn DrawFrame(SceenStageTitle& card) {
    platform->ClearCalls();
    card.Draw();
    Drawn out;
    const int handle = world->tables.images[ids::picture::kStageBand].handle;
    std::string brightness = "255 255 255";
    int alpha = 255;
    for (const std::string& c : platform->calls) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0, image = 0, mode = 0, param = 0;
      if (c.starts_with("SetBrightness ")) {
        brightness = c.substr(14);
      } else if (std::sscanf(c.c_str(), "SetBlend %d %d", &mode, &param) == 2) {
        alpha = mode == 1 ? param : 255;
      } else if (std::sscanf(c.c_str(), "DrawImageStretched %d %d %d %d %d", &x1, &y1, &x2, &y2, &image) == 5 &&
                 image == handle && x1 == 0 && x2 == 1280) {
        out.band = y2 - y1;
        out.top = y1;
        out.brightness = brightness;
      } else if (out.band >= 0 && c.starts_with("DrawImage")) {
        out.textAlpha.insert(alpha);
      }
    }
    return out;
  }

  TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
};

struct CardFrame {
  int frame;  // drawn frames since the card opened
  int band;
  int top;
  int textAlpha;  // -1: not looked at
};

struct CardCase {
  const char* name;
  int sceneId;
  int displayTime;
  const char* bandBrightness;
  std::vector<CardFrame> frames;
  friend void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }
};

class StageCardBands : public StageCardFrames, public ::testing::WithParamInterface<CardCase> {};

TEST_P(StageCardBands, OpenHoldAndCloseFrameByFrame) {
  const CardCase& c = GetParam();
  SceenStageTitle card;
  card.Bind(c.sceneId, *world);
  card.OnOpen();
  ASSERT_EQ(card.displayTime(), c.displayTime);
  const int lastFrame = 30 + c.displayTime + 30;
  size_t next = 0;
  for (int frame = 1; frame <= lastFrame; ++frame) {
    const Drawn d = DrawFrame(card);
    EXPECT_EQ(world->blocks[c.sceneId].ending, 0) << "frame " << frame << ": still up";
    card.HandleInput(msg::kTick);
    ASSERT_GE(d.band, 0) << "frame " << frame;
    EXPECT_EQ(d.brightness, c.bandBrightness) << "frame " << frame;
    // The band stays whole while the text is shown: the display time, then the closing frames.
    if (frame > 30 && frame <= 30 + c.displayTime) {
      EXPECT_EQ(d.band, 720) << "frame " << frame;
      EXPECT_EQ(d.textAlpha, std::set<int>{255}) << "frame " << frame;
    }
    if (next < c.frames.size() && c.frames[next].frame == frame) {
      const CardFrame& want = c.frames[next++];
      EXPECT_EQ(d.band, want.band) << "frame " << frame;
      EXPECT_EQ(d.top, want.top) << "frame " << frame;
      if (want.textAlpha >= 0) {
        EXPECT_EQ(d.textAlpha, std::set<int>{want.textAlpha}) << "frame " << frame;
      }
    }
  }
  EXPECT_EQ(next, c.frames.size());
  EXPECT_EQ(world->blocks[c.sceneId].ending, 1) << "the tick after the band has closed closes the card";
}

// Opening: b = (21,600 - open counter x 720) / 30 with the counter at 30, 29, ... 1 on frames 1 to
// 30, so b = 24 (frame - 1); the band is centred, its top at 360 - b / 2. Closing: on the k-th frame
// after the display time the close counter is 30 - k, b = 24 x that and the text's alpha
// trunc(counter / 30 x 255): 29 gives 246, 15 gives 127, 1 gives 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageCardBands,
    ::testing::Values(
        CardCase{"StageOpening", scene::kStageOpening, 360, "255 255 255",
                 {{1, 0, 360, -1}, {2, 24, 348, -1}, {15, 336, 192, -1}, {30, 696, 12, -1}, {31, 720, 0, 255},
                  {390, 720, 0, 255}, {391, 696, 12, 246}, {405, 360, 180, 127}, {419, 24, 348, 8},
                  {420, 0, 360, 0}}},
        CardCase{"StageClear", scene::kStageClear, 120, "255 200 0",
                 {{1, 0, 360, -1}, {16, 360, 180, -1}, {30, 696, 12, -1}, {31, 720, 0, 255}, {150, 720, 0, 255},
                  {151, 696, 12, 246}, {179, 24, 348, 8}, {180, 0, 360, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the texts rest once their glide has run out (appear time 100 or more): each glyph is drawn
// from 5 pixels above and left of its pen, a cell of 20 + 10 pixels at the text's scale, and the
// pen moves on by the narrow advance of 10 at that scale. STAGE CLEAR! rests with its pen at
// (420, 350) at scale 1.5; the stage's title at (320, 320) at 1.5 and its subtitle at (470, 370) at
// 1, wherever their ends fall.
TEST_F(StageCardFrames, TextsRestAtTheirPlacesOnTheBand) {
  struct TextCase {
    int sceneId;
    int displayTime;
    std::vector<std::string> glyphs;  // the first glyphs' rectangles, in drawing order
  };
  const TextCase cases[] = {
      {scene::kStageClear, 120, {"415 345 460 390", "430 345 475 390"}},
      {scene::kStageOpening, 360,
       {"315 315 360 360", "330 315 375 360", "345 315 390 360", "360 315 405 360", "375 315 420 360",
        "465 365 495 395", "475 365 505 395", "485 365 515 395"}},
  };
  for (const TextCase& c : cases) {
    SceenStageTitle card;
    card.Bind(c.sceneId, *world);
    card.OnOpen();
    for (int frame = 1; frame < 30 + c.displayTime; ++frame) {
      card.Draw();
      card.HandleInput(msg::kTick);
    }
    platform->ClearCalls();
    card.Draw();  // the last frame of the display time
    const int band = world->tables.images[ids::picture::kStageBand].handle;
    std::vector<std::string> glyphs;
    for (const std::string& call : platform->calls) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0, image = 0;
      if (std::sscanf(call.c_str(), "DrawImageStretched %d %d %d %d %d", &x1, &y1, &x2, &y2, &image) == 5 &&
          image != band)
        glyphs.push_back(std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                         std::to_string(y2));
    }
    ASSERT_GE(glyphs.size(), c.glyphs.size()) << "scene " << c.sceneId;
    glyphs.resize(c.glyphs.size());
    EXPECT_EQ(glyphs, c.glyphs) << "scene " << c.sceneId;
  }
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
