// The modal dialogs and the story choices, played through the frame loop on the recording fake:
// the yes/no dialog, the selection dialog with and without may-cancel, the memo and history pages,
// the income report's clock, and the outcomes of the story choices.
#include <gtest/gtest.h>

#include <memory>  // the asking scene
#include <string>  // table lines
#include <vector>  // cases

#include "app/input_state.h"
#include "data/game_ids.h"
#include "platform/json_writer.h"
#include "platform/platform.h"
#include "scenes/interface_selecter.h"
#include "scenes/sceen_dialog_confirm.h"
#include "scenes/sceen_dialog_history.h"
#include "scenes/sceen_dialog_memo.h"
#include "scenes/sceen_dialog_report.h"
#include "scenes/sceen_dialog_selecter.h"
#include "scenes/sceen_dialog_state.h"
#include "title_fixture.h"

namespace qel::testing {
namespace {

// A screen that asks one yes/no question and keeps the answer.
class Asker : public SceenBase {
 public:
  // Asks again on every tick until AskYesNo hands back a value of 0 or more; from then on the
  // answer is kept and no further question is raised, so one Asker asks exactly one question.
  bool HandleInput(int message) override {
    if (message == msg::kTick && answer < 0) answer = AskYesNo("?");
    return true;
  }
  void Bind(int id, World& world) override { BaseBind(id, world); }
  void Draw() override {}
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}
  // Stays -1 until the dialog has answered; the cases below expect 0 for a plain left click and 1
  // for a right click.
  int answer = -1;
};

class Dialogs : public SceneGame {
 protected:
  // Starts the game and lets the title settle under the dialogs.
  void StartGame() {
    Start();
    Run(20);
  }
  // Installs a fresh Asker in the options slot, binds it, asks for it to open and waits until the
  // confirm dialog takes input. The reference is taken before the move, since the unique_ptr is
  // empty afterwards; it stays valid only while the installed scene lives.
  Asker& OpenAsker() {
    auto asker = std::make_unique<Asker>();
    Asker& ref = *asker;
    game->scenes().Install(scene::kOptions, std::move(asker));
    ref.Bind(scene::kOptions, *world);
    // The open request lets the asker tick, and its first tick raises the question that brings up
    // scene::kConfirm.
    Block(scene::kOptions).openRequest = 1;
    EXPECT_TRUE(WaitForInput(scene::kConfirm));
    return ref;
  }
  // Negative notches turn the wheel down; the four frames cover the wheel message and the wait
  // that follows it.
  void Wheel(int notches) {
    platform->wheel = notches;
    Run(4);  // one message, then the wheel's wait
  }
  // Opens the selection dialog with entries 0 and 2 shown (entry 2 selectable unless told).
  void OpenSelecter(bool mayCancel, bool secondSelectable = true) {
    // ClearSelecter runs first so entries left by an earlier request do not show. Only entries 0
    // and 2 are filled, so the shown list has two rows and row 1 stands for request index 2.
    // selected starts at 99, a value that neither a cancel (-1) nor a choice (0 or 2) leaves in
    // place.
    DialogRequest& r = world->dialog;
    r.ClearSelecter();
    r.title = "title";
    r.entries[0] = DialogEntry{.shown = true, .selectable = true, .label = "zero", .help = {"a", "b"}};
    r.entries[2] = DialogEntry{.shown = true, .selectable = secondSelectable, .label = "two", .help = {"c", "-"}};
    r.mayCancel = mayCancel;
    r.selected = 99;
    Block(scene::kSelecter).openRequest = 1;
    ASSERT_TRUE(WaitForInput(scene::kSelecter));
  }
  // k counts rows of the shown list, not request indices; the +100/+20 offsets put the pointer
  // inside the bar, and two frames let the hover register.
  void PointAtEntry(int k) {
    MoveTo(SceenDialogSelecter::BarX() + 100, SceenDialogSelecter::BarY(k) + 20);
    Run(2);
  }
};

// ---- yes/no ------------------------------------------------------------------------------------

TEST_F(Dialogs, YesNoAnswersWithTheHighlightedButtonOrNoOnARightClick) {
  // The first button is highlighted unless the wheel or the pointer moves the highlight, so a left
  // click at once answers 0 and every other case answers 1.
  struct Case {
    const char* name;
    int wheel;       // notches turned before the click (negative: down)
    bool pointAtNo;  // the pointer rests on the second button
    int button;
    int answer;
  };
  const std::vector<Case> cases = {
      {"left click at once", 0, false, kMouseLeft, 0},
      {"right click", 0, false, kMouseRight, 1},
      {"wheel down, then left click", -1, false, kMouseLeft, 1},
      {"pointer on the second button", 0, true, kMouseLeft, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a new game, so no dialog or answer carries over from the case before.
    StartGame();
    Asker& asker = OpenAsker();
    // (5, 5) keeps the pointer away from both buttons; (700, 400) rests it on the second one.
    MoveTo(c.pointAtNo ? 700 : 5, c.pointAtNo ? 400 : 5);
    if (c.wheel != 0) Wheel(c.wheel);
    Run(2);
    Click(c.button);
    Run(3);
    EXPECT_EQ(asker.answer, c.answer);
    EXPECT_FALSE(Running(scene::kConfirm));
    // The confirm block is no longer marked closed, because the asker's tick has already taken the
    // answer and cleared the mark.
    EXPECT_FALSE(Block(scene::kConfirm).closed);  // the asker took the answer
    EXPECT_TRUE(Block(scene::kOptions).acceptsInput);
  }
}

// A face set before the question is shown, reset to 0 once the answer is given, and a question
// with face 0 shows the heroine.
TEST_F(Dialogs, YesNoFallsBackToTheHeroineAndForgetsAFaceOnceAnswered) {
  StartGame();
  world->dialog.questionFace = ids::character::kLender;
  OpenAsker();
  auto& confirm = SceneAt<SceenDialogConfirm>(scene::kConfirm);
  EXPECT_EQ(confirm.layout().faceCharacter, ids::character::kLender);
  Click();
  EXPECT_EQ(world->dialog.questionFace, 0);
  // Set again so the second open runs with face 0 even if the expectation above has failed.
  world->dialog.questionFace = 0;
  Block(scene::kConfirm).openRequest = 1;
  Run(1);
  EXPECT_EQ(confirm.layout().faceCharacter, ids::character::kNeina);
}

// ---- selection dialog ------------------------------------------------------------------------------

TEST_F(Dialogs, SelecterWithoutMayCancelIgnoresTheRightClick) {
  StartGame();
  OpenSelecter(false);
  Click(kMouseRight);
  // Ten frames give a right click that was ignored time to show; selected must still hold the 99
  // set on opening.
  Run(10);
  EXPECT_TRUE(Running(scene::kSelecter));
  EXPECT_FALSE(Block(scene::kSelecter).closed);
  EXPECT_EQ(world->dialog.selected, 99);
}

TEST_F(Dialogs, SelecterWithMayCancelClosesOnTheRightClickWithoutAChoice) {
  StartGame();
  OpenSelecter(true);
  Click(kMouseRight);
  EXPECT_TRUE(Block(scene::kSelecter).closed);
  EXPECT_EQ(world->dialog.selected, -1);
}

TEST_F(Dialogs, SelecterAnswersWithTheRequestIndexOfTheClickedEntry) {
  StartGame();
  OpenSelecter(false);
  // Only the shown entries are counted: entries 0 and 2 give 2.
  EXPECT_EQ(SceneAt<SceenDialogSelecter>(scene::kSelecter).shownCount(), 2);
  PointAtEntry(1);
  // Pointing at shown row 1 puts the first help line of request entry 2 in the speech, in place of
  // the title.
  EXPECT_EQ(SceneAt<SceenDialogSelecter>(scene::kSelecter).layout().speech[0], "c");  // its help replaces the title
  Click();
  EXPECT_TRUE(Block(scene::kSelecter).closed);
  EXPECT_EQ(world->dialog.selected, 2);
}

TEST_F(Dialogs, SelecterIgnoresAClickOnAnEntryThatCannotBeChosen) {
  StartGame();
  OpenSelecter(false, false);
  PointAtEntry(1);
  Click();
  Run(3);
  EXPECT_TRUE(Running(scene::kSelecter));
  EXPECT_FALSE(Block(scene::kSelecter).closed);
}

// ---- memo and history --------------------------------------------------------------------------------

TEST_F(Dialogs, MemoListsShownTopicsByGroupEachGroupOnANewPage) {
  // Tips 1, 3 and 4 share one value in the last column and tip 2 has another; the expected slots
  // treat that column as the group.
  Table("tips.txt", "1\t601\tone\t0\t1\r\n2\t602\ttwo\t0\t2\r\n3\t603\tthree\t0\t1\r\n4\t604\tfour\t0\t1\r\n");
  StartGame();
  world->player.image.tipShown[1] = 1;
  world->player.image.tipShown[2] = 1;
  world->player.image.tipShown[3] = 1;  // tip 4 was never shown
  Block(scene::kMemo).openRequest = 1;
  ASSERT_TRUE(WaitForInput(scene::kMemo));
  auto& memo = SceneAt<SceenDialogMemo>(scene::kMemo);
  // A page holds 16 slots. Tips 1 and 3 fill slots 0 and 1, zeros pad the page to 16, and tip 2
  // opens page 1 at index 16. Tip 4 is never shown, so it is left out, and lastPage 1 means two
  // pages.
  std::vector<int> want(16, 0);
  want[0] = 1, want[1] = 3;
  want.push_back(2);
  EXPECT_EQ(memo.slots(), want);
  EXPECT_EQ(memo.layout().lastPage, 1);
}

TEST_F(Dialogs, AMemoTopicReplaysItsEventWithoutMarkingItPlayed) {
  Table("tips.txt", "1\t601\tone\t0\t1\r\n");
  Table("event.txt", "601\t0\tMSG\t名\t0\t0\t40\t1\t0\t0\tまいど\t0\r\n");
  StartGame();
  world->player.image.tipShown[1] = 1;
  Block(scene::kMemo).openRequest = 1;
  ASSERT_TRUE(WaitForInput(scene::kMemo));
  // Both queues are emptied before each pass, so the check sees only what this click queued. Event
  // 601 must be queued both times and never marked done.
  for (int replay = 0; replay < 2; ++replay) {
    world->events.pending.clear();
    world->events.playQueue.clear();
    MoveTo(SceenDialogMemo::EntryX(0) + 50, SceenDialogMemo::EntryY(0) + 20);
    Run(2);
    Click();
    Run(1);
    EXPECT_FALSE(world->events.pending.empty() && world->events.playQueue.empty()) << "replay " << replay;
    EXPECT_FALSE(world->events.IsEventDone(601)) << "replay " << replay;
  }
}

TEST_F(Dialogs, HistoryOfTwentyFiveRowsHasTwoPagesAndPagingStopsAtBothEnds) {
  std::string rows;
  for (int id = 1; id <= 25; ++id)
    rows += std::to_string(id) + "\t0\trow" + std::to_string(id) + "\tdesc\t0\t0\t1\t1\t1\t0\r\n";
  Table("history.txt", rows);
  StartGame();
  world->system.image.historyAchieved[3] = 1;
  Block(scene::kHistory).openRequest = 1;
  ASSERT_TRUE(WaitForInput(scene::kHistory));
  auto& history = SceneAt<SceenDialogHistory>(scene::kHistory);
  EXPECT_EQ(history.rows().size(), 25u);
  EXPECT_EQ(history.achievedCount(), 1);
  EXPECT_EQ(history.layout().lastPage, 1);
  std::vector<int> pages;
  // A notch down moves to page 1, a second stays on page 1 at the end, a notch up goes back to 0,
  // and another stays at 0: {1, 1, 0, 0}.
  for (int notches : {-1, -1, 1, 1}) {
    Wheel(notches);
    pages.push_back(history.layout().currentPage);
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 1, 0, 0}));
  Click(kMouseRight);
  EXPECT_TRUE(Block(scene::kHistory).closed);
}

// ---- income report ---------------------------------------------------------------------------------

class Report : public Dialogs {
 protected:
  // Each call starts a new game, so the rent test's two opens do not share a report. After a
  // single frame the report may not take input yet; the click test waits for that.
  SceenDialogReportSyuusi& OpenReport(int stage) {
    StartGame();
    world->player.image.stageNumber = stage;
    Block(scene::kReport).openRequest = 1;
    Run(1);
    return SceneAt<SceenDialogReportSyuusi>(scene::kReport);
  }
};

TEST_F(Report, ClosesItselfAfterSixHundredFrames) {
  OpenReport(1);
  // Cleared first, so the -1 read after closing can only have been written by the timeout.
  world->dialog.reportResult = 0;
  // RunUntil gives back the number of frames run; the 598 to 601 window leaves room for the frames
  // spent opening.
  const int frames = RunUntil([&] { return Block(scene::kReport).closed != 0; }, 700);
  EXPECT_GE(frames, 598);
  EXPECT_LE(frames, 601);
  EXPECT_EQ(world->dialog.reportResult, -1);
}

TEST_F(Report, TwoClicksLeaveAQuarterAndARightClickNothing) {
  SceenDialogReportSyuusi& report = OpenReport(1);
  ASSERT_TRUE(WaitForInput(scene::kReport));
  const int before = report.timer();
  // HandleInput is called directly, outside the frame loop. The two left clicks together leave a
  // quarter of the timer, so 600 would end at 150.
  report.HandleInput(msg::kRightButtonUp);
  EXPECT_EQ(report.timer(), before);
  report.HandleInput(msg::kLeftButtonUp);
  report.HandleInput(msg::kLeftButtonUp);
  EXPECT_EQ(report.timer(), before / 4);
}

TEST_F(Report, TheRentLineComesFromTheSecondStage) {
  EXPECT_FALSE(OpenReport(1).showsRent());
  EXPECT_TRUE(OpenReport(2).showsRent());
}

TEST(ReportFigures, EaseATwentiethOfTheWayThenOneUnit) {
  struct Case {
    int shown, target, next;
  };
  // Each step covers a twentieth of the gap plus one unit toward the target: 0 to 1000 gives 50 +
  // 1 = 51, 990 gives 0 + 1 = 991, 0 to -100 gives -5 - 1 = -6, 5 to 0 gives 4, and at the target
  // nothing moves.
  const Case cases[] = {{0, 1000, 51}, {990, 1000, 991}, {1000, 1000, 1000}, {0, -100, -6}, {5, 0, 4}};
  for (const Case c : cases)
    EXPECT_EQ(SceenDialogReportSyuusi::EaseToward(c.shown, c.target), c.next) << c.shown << " -> " << c.target;
}

// ---- story choices ------------------------------------------------------------------------------

class StoryChoice : public Dialogs {
 protected:
  void SetUp() override {
    // Row 15 offers 18 and 16, row 162 offers 163 and 164, and row 170 has all four choices at 0.
    // The <br> in row 15's first help splits it into two help lines.
    Table("event_selecter.txt",
          "15\t18\t16\t0\t0\tlearn\tskip\t\t\tnext<br>steps\tgo\t\t\t0\t0\tlearn?\r\n"
          "162\t163\t164\t0\t0\ttake\tleave\t\t\ta\tb\t\t\t0\t0\tmoney?\r\n"
          "170\t0\t0\t0\t0\ta\tb\tc\td\t\t\t\t\t1\t18\tnothing?\r\n");
    Table("event.txt",
          "15\t0\tMSG\t-\t0\t0\t0\t0\t0\t0\task\t0\r\n16\t0\tMSG\t-\t0\t0\t0\t0\t0\t0\tskipped\t0\r\n"
          "18\t0\tMSG\t-\t0\t0\t0\t0\t0\t0\tlesson\t0\r\n163\t0\tMSG\t-\t0\t0\t0\t0\t0\t0\tthanks\t0\r\n");
    StartGame();
    // Bound to the options slot, so that is the screen whose input a story choice stops.
    selecter.Bind(scene::kOptions, *world);
  }
  // The dialog answered `choice` for whoever asked.
  void Answer(int choice) {
    // Stands in for the dialog closing with a choice.
    world->dialog.selected = choice;
    Block(scene::kSelecter).closed = 1;
  }
  InterfaceSelecter selecter;
};

TEST_F(StoryChoice, AsksTheChoiceOfAQueuedEventAndStopsItsScreensInput) {
  // Returns false with no selection pending and opens nothing.
  EXPECT_FALSE(selecter.RunStoryChoice());  // nothing pending
  world->events.pendingSelections = {15};
  EXPECT_TRUE(selecter.RunStoryChoice());
  EXPECT_TRUE(Block(scene::kSelecter).openRequest);
  EXPECT_FALSE(Block(scene::kOptions).acceptsInput);
  const DialogRequest& r = world->dialog;
  EXPECT_EQ(r.title, "learn?");
  EXPECT_FALSE(r.mayCancel);
  EXPECT_TRUE(r.entries[0].shown && r.entries[1].shown);
  // Only the two non-zero choices of row 15 are shown. A help with a single line gets "-" as its
  // second line.
  EXPECT_FALSE(r.entries[2].shown || r.entries[3].shown);
  EXPECT_EQ(r.entries[0].help[0], "next");
  EXPECT_EQ(r.entries[0].help[1], "steps");
  EXPECT_EQ(r.entries[1].help[1], "-");
}

// A row whose four choices are all 0 would open a dialog without an entry, which nothing could
// close: it is passed over, and the next choice is asked as usual.
TEST_F(StoryChoice, ARowWithoutChoicesIsPassedOver) {
  world->events.pendingSelections = {170, 15};
  const size_t queued = world->events.pending.size();
  // Row 170 is passed over: no dialog, input left on, no choice recorded, nothing queued. The
  // following call then asks 15.
  EXPECT_FALSE(selecter.RunStoryChoice());
  EXPECT_FALSE(Block(scene::kSelecter).openRequest);
  EXPECT_TRUE(Block(scene::kOptions).acceptsInput);
  EXPECT_EQ(selecter.currentChoice(), 0);
  EXPECT_EQ(world->events.pending.size(), queued);  // not even the follow-up
  EXPECT_TRUE(selecter.RunStoryChoice());
  EXPECT_EQ(world->dialog.title, "learn?");
}

TEST_F(StoryChoice, AnAnswerForSomebodyElseIsLeftAlone) {
  // No question was asked, so the closed dialog and its answer are left for whichever screen did
  // ask.
  Answer(1);
  EXPECT_TRUE(selecter.RunStoryChoice());
  EXPECT_TRUE(Block(scene::kSelecter).closed);
}

TEST_F(StoryChoice, SkippingTheLessonsMarksThemDoneAndPlaysTheChosenEvent) {
  world->events.pendingSelections = {15};
  selecter.RunStoryChoice();
  Answer(1);
  // Taking the answer clears the closed mark, gives input back and resets currentChoice to 0.
  // Choice 1 queues the second choice's event, 16 ("skipped"), while event 253 stays not done.
  EXPECT_TRUE(selecter.RunStoryChoice());
  selecter.ApplyChoice(ids::event::kTutorialChoice, 1);  // a second time sets the same bytes again
  EXPECT_FALSE(Block(scene::kSelecter).closed);
  EXPECT_TRUE(Block(scene::kOptions).acceptsInput);
  EXPECT_EQ(selecter.currentChoice(), 0);
  for (int flag : {91, 93, 94, 95, 96, 97, 121, 122}) EXPECT_TRUE(world->events.GetFlag(flag)) << flag;
  for (int event : {9, 17, 18, 35, 192, 242, 250, 252, 254, 255, 256})
    EXPECT_TRUE(world->events.IsEventDone(event)) << event;
  EXPECT_FALSE(world->events.IsEventDone(253));
  ASSERT_FALSE(world->events.pending.empty());
  EXPECT_EQ(world->events.pending.front().lines[0], "skipped");
}

TEST_F(StoryChoice, OutcomesChangeFundsAndTheTributeTotal) {
  struct Case {
    int event, choice;
    int32_t funds, debt, tribute;
  };
  // Funds start at 1,000 in each case. A payment larger than the funds empties them and puts the
  // rest on the debt: 100,000 leaves 99,000 owed and 5,000,000 leaves 4,999,000. The whole payment
  // goes into the tribute total.
  const std::vector<Case> cases = {
      {ids::event::kBonusChoice, 0, 801'000, 0, 0},
      {ids::event::kBonusChoice, 1, 1'000, 0, 0},
      {ids::event::kTributeFirst, 0, 1'000, 0, 0},
      {ids::event::kTributeSecond, 1, 0, 99'000, 100'000},
      {ids::event::kTributeThird, 2, 0, 4'999'000, 5'000'000},
      {ids::event::kMerchantOffer, 0, 900, 0, 0},
  };
  for (const Case& c : cases) {
    // Reset for each case, since ApplyChoice changes all three values.
    world->player.image.funds = 1'000;
    world->player.image.debt = 0;
    world->player.image.stage8PaymentTotal = 0;
    selecter.ApplyChoice(c.event, c.choice);
    EXPECT_EQ(world->player.image.funds, c.funds) << c.event << "/" << c.choice;
    EXPECT_EQ(world->player.image.debt, c.debt) << c.event << "/" << c.choice;
    EXPECT_EQ(world->player.image.stage8PaymentTotal, c.tribute) << c.event << "/" << c.choice;
  }
}

TEST_F(StoryChoice, LearningTheBasicsQueuesTheFirstLesson) {
  // Choice 0 queues the lesson event, 18 ("lesson"), and marks kTutorialDeploy done.
  selecter.ApplyChoice(ids::event::kTutorialChoice, 0);
  ASSERT_FALSE(world->events.pending.empty());
  EXPECT_EQ(world->events.pending.front().lines[0], "lesson");
  EXPECT_TRUE(world->events.IsEventDone(ids::event::kTutorialDeploy));
}

// ---- state dump ---------------------------------------------------------------------------------

TEST_F(Dialogs, StateDumpHoldsTheAnswers) {
  StartGame();
  world->dialog.answer = 1;
  world->dialog.selected = 2;
  world->dialog.reportResult = -1;
  JsonWriter json;
  // The writer's object is opened around the call; WriteDialogState adds the "dialog" key with
  // answer, selected and report_result in that order.
  json.BeginObject();
  WriteDialogState(json, *world);
  json.EndObject();
  EXPECT_EQ(json.str(), R"({"dialog":{"answer":1,"selected":2,"report_result":-1}})");
}

}  // namespace
}  // namespace qel::testing
