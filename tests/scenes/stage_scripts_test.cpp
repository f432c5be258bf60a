// The stage story: the stage music, the fixed scripts of the stages, the stage-event table and the
// periodic checks that run them.
#include <gtest/gtest.h>

#include "main_screen_fixture.h"
#include "scenes/stage_scripts.h"

namespace qel::testing {
namespace {

// Helpers set a done mark or open the support tab directly in the player record and event flags.
class StageScripts : public MainScreenGame {
 protected:
  // A done mark is what scripts check to know an event was played.
  void MarkDone(int event) { world->player.image.doneMarks[event] = 1; }
  void OpenSupport() { world->events.SetFlag(ids::flag::kSupportTab, 1); }
};

TEST_F(StageScripts, TheLenderComesAtClockSixtyThreeDaysBeforeTheEndFromTheSecondStage) {
  struct Case {
    int stage, daysLeft, clock;
    bool comes;
  };
  // The lender needs stage 2 or later, exactly 3 days left and clock 60. Stage 1, clock 61 or 2
  // days left each prevent it.
  for (const Case c : {Case{1, 3, 60, false}, Case{2, 3, 61, false}, Case{2, 2, 60, false}, Case{2, 3, 60, true}}) {
    // The fixture world carries over between cases, so the mark is cleared each time.
    world->player.image.doneMarks[ids::event::kLoansOpen] = 0;
    OpenDay(c.stage, c.daysLeft, c.clock);
    const StageScriptOutcome o = RunStageScripts(*world);
    EXPECT_EQ(Done(ids::event::kLoansOpen), c.comes) << c.stage << " " << c.daysLeft << " " << c.clock;
    // The outcome reports stopped exactly when the lender's event started.
    EXPECT_EQ(o.stopped, c.comes);
  }
}

TEST_F(StageScripts, TheDeedIsCheapOnceTheRivalHasGivenUp) {
  OpenDay(3, 6, 90);
  OpenSupport();
  RunStageScripts(*world);
  // On stage 3, 6 days left, with support open, the deed is listed at 1,000,000.
  EXPECT_EQ(world->tables.offers[ids::offer::kLandDeed].price, 1'000'000);
  EXPECT_EQ(world->player.image.offers[ids::offer::kLandDeed].offerOpen, 1);
  MarkDone(ids::event::kDeedCheap);
  RunStageScripts(*world);
  // Once kDeedCheap is marked done, the next run sets the price to 30,000.
  EXPECT_EQ(world->tables.offers[ids::offer::kLandDeed].price, 30'000);
}

TEST_F(StageScripts, TheDollRaidCutsTheStocksOnceAtClockFifty) {
  OpenDay(4, 6, 51);
  PlayerRecordImage& p = world->player.image;
  p.goods[1].stock = 10;
  p.materials[1].count = 5;
  StageScriptOutcome o = RunStageScripts(*world);
  // At clock 51 the raid has not come and stocks are untouched.
  EXPECT_FALSE(Done(ids::event::kDollRaid));
  EXPECT_EQ(p.goods[1].stock, 10);

  p.dayClock = 50;
  o = RunStageScripts(*world);
  EXPECT_TRUE(o.started);
  EXPECT_TRUE(o.stopped);
  EXPECT_TRUE(Done(ids::event::kDollRaid));
  // At clock 50 the raid cuts goods stock from 10 to 3 and materials from 5 to 2.
  EXPECT_EQ(p.goods[1].stock, 3);
  EXPECT_EQ(p.materials[1].count, 2);

  // The same tick again (the menus pausing the clock): the raid has been played, nothing more is cut.
  o = RunStageScripts(*world);
  EXPECT_FALSE(o.started);
  // A repeat at the same clock still reports stopped, though nothing new starts.
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(p.goods[1].stock, 3);
  EXPECT_EQ(p.materials[1].count, 2);
}

TEST_F(StageScripts, TheBarrageBreaksTheEyeAtSixtyOneAndStartsItsCountdown) {
  OpenDay(10, 4, 80);
  MarkDone(ids::event::kFinalArrival);
  MarkDone(ids::event::kFinalBattle);
  PlayerRecordImage& p = world->player.image;
  p.barrageCount = 60;
  RunStageScripts(*world);
  // A count of 60 sets the barrage target to 150 and raises the final-wipe flag, but starts no
  // countdown.
  EXPECT_EQ(p.barrageTarget, 150);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kFinalWipe), 1);
  EXPECT_FALSE(Done(ids::event::kEyeCountdown));

  p.barrageCount = 61;
  const StageScriptOutcome o = RunStageScripts(*world);
  EXPECT_TRUE(o.stopped);
  EXPECT_TRUE(Done(ids::event::kEyeCountdown));
  // At 61 the countdown event starts and the boss countdown is set to 20.
  EXPECT_EQ(p.bossCountdown, 20);
}

TEST_F(StageScripts, AStoppingEventAsksForTheStageMusicBehindItsLines) {
  OpenDay(3, 5, 49);
  const StageScriptOutcome o = RunStageScripts(*world);
  EXPECT_TRUE(o.stopped);
  EXPECT_TRUE(Done(ids::event::kRivalVisit));
  ASSERT_FALSE(world->events.pending.empty());
  // The flag request is queued after the event's lines, so the stage music returns once they have
  // played.
  EXPECT_EQ(world->events.pending.back().keyword, "SETFLG");
  EXPECT_EQ(world->events.pending.back().value, ids::flag::kStageMusic);
}

TEST_F(StageScripts, TheEventTableTriesItsRowsEverySixthCallAndNeverUnderTenseMusic) {
  // Stage 1, two days left: the staff lesson follows the deployment lesson.
  OpenDay(1, 2, 40);
  MarkDone(ids::event::kTutorialDeploy);
  PlayerRecordImage& p = world->player.image;

  world->sound.PlayBgm(ids::bgm::kTension, true);
  p.stageEventCountdown = 0;
  // Under the tension track no row is tried; the countdown is reset to 60 instead.
  EXPECT_FALSE(RunStageEventTable(*world));
  EXPECT_FALSE(Done(ids::event::kTutorialStaff));
  EXPECT_EQ(p.stageEventCountdown, 60);

  world->sound.PlayBgm(ids::bgm::kShopDay, true);
  int calls = 0;
  bool started = false;
  while (!started && calls < 20) started = RunStageEventTable(*world), ++calls;
  EXPECT_TRUE(started);
  EXPECT_EQ(calls, 6);  // capped at 5, five calls down, the sixth tries the rows
  EXPECT_TRUE(Done(ids::event::kTutorialStaff));

  // Above clock 40 the table is not consulted at all.
  p.dayClock = 41;
  p.stageEventCountdown = 0;
  EXPECT_FALSE(RunStageEventTable(*world));
  EXPECT_EQ(p.stageEventCountdown, 0);
}

TEST_F(StageScripts, ARowWhoseEventWasPlayedNeverFiresAgain) {
  OpenDay(1, 2, 10);
  // Both rows of the day have their required event played, and their own events too.
  MarkDone(ids::event::kTutorialDeploy);
  MarkDone(ids::event::kTutorialStaff);
  MarkDone(ids::event::kBusyHours);
  world->player.image.stageEventCountdown = 0;
  // With every row of the day played, the table starts nothing even at countdown 0.
  EXPECT_FALSE(RunStageEventTable(*world));
}

TEST_F(StageScripts, TheChecksRunOnEverySixtyFirstFrame) {
  OpenDay(3, 5, 49);
  world->player.image.shopCheckCountdown = 0;
  // A countdown of 0 runs the checks and resets it to 60.
  RunPeriodicShopChecks(*world);
  EXPECT_TRUE(Done(ids::event::kRivalVisit));
  EXPECT_EQ(world->player.image.shopCheckCountdown, 60);
  world->player.image.doneMarks[ids::event::kRivalVisit] = 0;
  // Sixty calls only count down from 60; the 61st runs the checks again.
  for (int i = 0; i < 60; ++i) RunPeriodicShopChecks(*world);
  EXPECT_FALSE(Done(ids::event::kRivalVisit));
  RunPeriodicShopChecks(*world);
  EXPECT_TRUE(Done(ids::event::kRivalVisit));
}

TEST_F(StageScripts, TheStageMusicFollowsTheStageWhenAskedFor) {
  struct Case {
    int stage;
    bool loanSharkGone;
    int track;
  };
  for (const Case c : {Case{1, false, ids::bgm::kShopDay}, Case{3, false, ids::bgm::kRival},
                       Case{8, false, ids::bgm::kTribute}, Case{8, true, ids::bgm::kClone},
                       Case{9, false, ids::bgm::kClone}, Case{10, false, ids::bgm::kGeneral}}) {
    // Each case starts from kGeneral. Stage 10 expects that same track, so its check shows no
    // other track was chosen.
    world->sound.PlayBgm(ids::bgm::kGeneral, true);
    world->player.image.stageNumber = c.stage;
    // On stage 8 the loan shark's defeat switches the track from kTribute to kClone.
    world->player.image.doneMarks[ids::event::kLoanSharkDefeated] = c.loanSharkGone;
    world->events.SetFlag(ids::flag::kStageMusic, 1);
    RunStageMusic(*world);
    EXPECT_EQ(world->sound.currentTrack(), c.track) << c.stage;
    // The music flag is lowered once the track is chosen.
    EXPECT_EQ(world->events.GetFlag(ids::flag::kStageMusic), 0);
  }
}

TEST_F(StageScripts, TipsNeverShownAreMarkedAndTheOthersWaitForTheirMoment) {
  PlayerRecordImage& p = world->player.image;
  // The first run marks tips 5 and 70 as shown without conditions.
  RunTipBookkeeping(*world);
  EXPECT_EQ(p.tipShown[5], 1);
  EXPECT_EQ(p.tipShown[70], 1);
  EXPECT_EQ(p.tipShown[ids::tip::kSupport], 0);
  EXPECT_EQ(p.tipShown[ids::tip::kCleaning], 0);
  OpenSupport();
  MarkDone(ids::event::kBusyHours);
  // The support and cleaning tips are marked only after the support tab opens and the busy-hours
  // event is played.
  RunTipBookkeeping(*world);
  EXPECT_EQ(p.tipShown[ids::tip::kSupport], 1);
  EXPECT_EQ(p.tipShown[ids::tip::kCleaning], 1);
}

TEST_F(StageScripts, TheBakerysDebtComesOnceAfterItsStory) {
  OpenDay(2, 3, 90);
  PlayerRecordImage& p = world->player.image;
  p.offers[ids::offer::kBakery].offerBought = 1;
  p.debt = 0;
  RunStageScripts(*world);
  // The first run plays the bakery event but adds no debt yet.
  EXPECT_TRUE(Done(ids::event::kBakeryBought));
  EXPECT_EQ(p.debt, 0);
  RunStageScripts(*world);
  // The debt arrives on the following run and is not added again after that.
  EXPECT_EQ(p.debt, 890'060);
  RunStageScripts(*world);
  EXPECT_EQ(p.debt, 890'060);
}

}  // namespace
}  // namespace qel::testing
