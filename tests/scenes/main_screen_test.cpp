// The main screen: the opening of a new game, the day clock and its pause, the turn end, pay,
// deployment and recall, the back rule and the staff panel.
#include <gtest/gtest.h>

#include <string>      // the state dump
#include <vector>      // staff lists

#include "main_screen_fixture.h"
#include "replay_fixture.h"
#include "platform/json_writer.h"
#include "shop/shop_tables.h"

namespace qel::testing {
namespace {

// The state dump test expects this unit to be written with id 59, so the constant must keep that
// value.
constexpr int kNeina = ids::unit::kNeina;

// A unit working in `departmentId`, at `hp` of 100 hit points.
void MakeWorker(GadgetUnitState& unit, int departmentId, int hp = 100) {
  unit.hired = 1;
  unit.department = departmentId;
  // Setting both value and current to 100 makes `hp` a percentage: Preparation restores current to
  // this value, and the pay test's 50 means half strength.
  unit.abilities[ability::kHp].value = 100;
  unit.abilities[ability::kHp].current = hp;
}

TEST_F(MainScreenGame, ANewGameOpensWithItsFirstEventTheStageTitleAndTheTutorialChoice) {
  OpenMain();
  ASSERT_TRUE(world->blocks[scene::kMain].running);
  bool titleShown = false;
  // The stage opening scene runs only for a while, so it is sampled on every frame. The 2000-frame
  // cap ends the loop if openingStep never reaches 3.
  for (int i = 0; i < 2000 && world->player.image.openingStep < 3; ++i) {
    Run(1, true);
    titleShown = titleShown || world->blocks[scene::kStageOpening].running;
  }
  const PlayerRecordImage& p = world->player.image;
  EXPECT_EQ(p.openingStep, 3);
  EXPECT_TRUE(titleShown);
  EXPECT_EQ(p.stageNumber, 1);
  EXPECT_EQ(p.dayClock, 99);
  // The first day is already under way once the opening ends, so one day less than the stage's
  // dayCount remains.
  EXPECT_EQ(p.daysLeft, world->tables.stages[1].dayCount - 1);
  EXPECT_TRUE(Done(ids::event::kOpening));
  EXPECT_TRUE(Done(ids::event::kTutorialChoice));
  // Past the tutorial's choice the floor is set up once and the list built.
  world->events.pendingSelections.clear();
  Run(2, true);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kFieldReady), 1);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kStaffListBuilt), 1);
}

TEST_F(MainScreenGame, BeforeTheShopOpensEveryContractedUnitWaitsAtFullStrength) {
  MakeWorker(Unit(kNeina), department::kService, 40);
  // State 0 becomes 4 (waiting) and state 5 is left alone; both units get back to 100 hit points.
  Unit(kNeina).unitState = 0;
  MakeWorker(Unit(ids::unit::kShizuku), department::kSecurity, 10);
  Unit(ids::unit::kShizuku).unitState = 5;
  main->Preparation();
  EXPECT_EQ(Unit(kNeina).unitState, 4);
  EXPECT_EQ(Unit(kNeina).abilities[ability::kHp].current, 100);
  EXPECT_EQ(Unit(ids::unit::kShizuku).unitState, 5);
  EXPECT_EQ(Unit(ids::unit::kShizuku).abilities[ability::kHp].current, 100);
}

struct PauseCase {
  int menuLevel;
  int doNotPause;
  bool clockRuns;
};

TEST_F(MainScreenGame, TheMenuBarStopsTheClockUnlessTheOptionKeepsTheGameRunning) {
  // Menu levels 1 and 2 stop the clock unless menusDoNotPause is set; level 0 never stops it.
  for (const PauseCase c : {PauseCase{1, 0, false}, PauseCase{2, 0, false}, PauseCase{1, 1, true},
                            PauseCase{0, 0, true}}) {
    OpenDay(1, 2, 80);
    // With the sub-timer at 1, the first tick that is allowed to run steps the clock at once. At
    // speed 1 a step takes 108 ticks, so 300 ticks give about three steps.
    world->player.image.clockSubTimer = 1;
    world->system.image.gameSpeed = 1;
    world->system.image.menusDoNotPause = c.doNotPause;
    main->state().menuLevel = c.menuLevel;
    for (int i = 0; i < 300; ++i) main->DayTick();
    EXPECT_EQ(world->player.image.dayClock < 80, c.clockRuns) << c.menuLevel << " " << c.doNotPause;
  }
}

TEST_F(MainScreenGame, AClockStepTakes108FramesOr54AtFastSpeed) {
  for (const auto& [speed, period] : {std::pair{0, 108}, std::pair{1, 108}, std::pair{2, 54}}) {
    PlayerRecordImage& p = world->player.image;
    world->system.image.gameSpeed = speed;
    p.dayClock = 99;
    // The sub-timer is primed with a full period, so the first step lands exactly `period` calls
    // in. Speeds 0 and 1 both give 108.
    p.clockSubTimer = period;
    int frames = 0, firstStep = 0;
    // The 20000 cap stops the loop if the clock never reaches 0.
    while (p.dayClock > 0 && frames < 20000) {
      main->StepDayClock();
      ++frames;
      if (firstStep == 0 && p.dayClock == 98) firstStep = frames;
    }
    EXPECT_EQ(firstStep, period) << speed;
    EXPECT_EQ(p.clockPeriod, period);
    // A day is about a hundred steps: 10,800 frames, 5,400 at fast speed.
    EXPECT_GT(frames, 99 * period - 1);
    EXPECT_LE(frames, 100 * period);
  }
}

struct RecallCase {
  int unitState;
  int refund;
};

TEST_F(MainScreenGame, RecallingADeployedUnitReturnsHalfItsWage) {
  // With paidWage 301, states 5, 2 and 1 refund 301 / 2 = 150. States 4 and 0 refund nothing.
  // Every case ends with the unit at state 0 and deploy mode cleared.
  for (const RecallCase c : {RecallCase{5, 150}, RecallCase{2, 150}, RecallCase{1, 150}, RecallCase{4, 0},
                             RecallCase{0, 0}}) {
    MakeWorker(Unit(kNeina), department::kService);
    Unit(kNeina).unitState = c.unitState;
    Unit(kNeina).paidWage = 301;
    world->player.image.funds = 1000;
    const int32_t wagesBefore = Rules().WageTotal(department::kService);
    main->state().deployUnit = kNeina;
    main->RecallUnit(kNeina);
    EXPECT_EQ(world->player.image.funds, 1000 + c.refund) << c.unitState;
    // The refund is also taken off the service department's wage total.
    EXPECT_EQ(Rules().WageTotal(department::kService), wagesBefore - c.refund);
    EXPECT_EQ(Unit(kNeina).unitState, 0);
    EXPECT_EQ(main->state().deployUnit, 0);
  }
}

TEST_F(MainScreenGame, AUnitAtHalfHitPointsCostsThreeQuartersOfItsWageAtTheDayStart) {
  // Every other unit is set to state 0, so only Neina is paid.
  for (GadgetUnitState& unit : world->player.image.units) unit.unitState = 0;
  MakeWorker(Unit(kNeina), department::kService, 50);
  Unit(kNeina).unitState = 4;
  const int32_t wage = Rules().UnitWage(kNeina);
  ASSERT_GT(wage, 0);
  world->player.image.funds = 1'000'000;
  main->PayAtDayStart();
  // 50 of 100 hit points is charged at 0.75 of the wage, truncated: a wage of 301 costs 225.
  EXPECT_EQ(world->player.image.funds, 1'000'000 - int32_t(wage * 0.75));
  EXPECT_EQ(Rules().WageTotal(department::kService), int32_t(wage * 0.75));
}

TEST_F(MainScreenGame, TheReportIsAskedForOnceAndTheRentChargedWithIt) {
  // Clock 0 on stage 2 with a day left puts the main screen at its turn end.
  OpenDay(2, 1, 0);
  world->player.image.debt = 0;
  const int32_t rent = Rules().ExpectedRent();
  // The first call asks for the report and takes input away from the main screen.
  EXPECT_TRUE(main->RunTurnEnd());
  EXPECT_EQ(world->blocks[scene::kReport].openRequest, 1);
  EXPECT_EQ(main->block().acceptsInput, 0);
  EXPECT_TRUE(main->RunTurnEnd());  // waiting for the report
  // The rent is added to the debt, which was zeroed above.
  EXPECT_EQ(world->player.image.debt, rent);
  EXPECT_EQ(world->player.image.turnEndStep, 0);
}

TEST_F(MainScreenGame, WithoutFundsTheFirstDayStartsEvent23AndEveryLaterDayEvent24) {
  OpenDay(1, 3, 0);
  world->player.image.funds = 0;
  // Marking the report closed lets a single RunTurnEnd call get past waiting for it.
  world->blocks[scene::kReport].closed = 1;
  main->RunTurnEnd();
  EXPECT_TRUE(Done(ids::event::kFundsOut));
  // Running out of funds on the first day still moves to the next day: daysLeft drops from 3 to 2,
  // the clock restarts at 99 and input comes back.
  EXPECT_EQ(world->player.image.daysLeft, 2);
  EXPECT_EQ(world->player.image.dayClock, 99);
  EXPECT_EQ(main->block().acceptsInput, 1);

  for (int day = 0; day < 2; ++day) {
    // The conversation is dropped on each pass, so `pending` holds only the lines this day queued.
    DropConversation();
    world->player.image.dayClock = 0;
    world->blocks[scene::kReport].closed = 1;
    main->RunTurnEnd();
    EXPECT_FALSE(Done(ids::event::kFundsOutAgain));
    // The later-day event is queued line for line, but it has not run yet when RunTurnEnd returns.
    EXPECT_EQ(world->events.pending.size(), world->events.Event(ids::event::kFundsOutAgain).size());
  }
}

TEST_F(MainScreenGame, AStagesLastDayGoesFromTheReportThroughItsEndToTheNextStage) {
  // daysLeft 0 makes this the stage's last day, so the turn end runs through the stage's closing
  // steps, one step per call.
  OpenDay(2, 0, 0);
  PlayerRecordImage& p = world->player.image;
  world->blocks[scene::kReport].closed = 1;
  main->RunTurnEnd();
  EXPECT_EQ(p.turnEndStep, 1);
  EXPECT_EQ(p.dayClock, 0);
  main->RunTurnEnd();  // the stage's second event
  EXPECT_TRUE(Done(world->tables.stages[2].secondEvent));
  main->RunTurnEnd();
  EXPECT_EQ(world->blocks[scene::kStageClear].openRequest, 1);
  main->RunTurnEnd();  // the fourth event
  main->RunTurnEnd();
  EXPECT_EQ(world->blocks[scene::kSave].openRequest, 1);
  // clockPhase turns to 1 at the save step.
  EXPECT_EQ(p.clockPhase, 1);
  main->RunTurnEnd();
  EXPECT_EQ(p.stageNumber, 3);
  EXPECT_EQ(world->blocks[scene::kStageOpening].openRequest, 1);
  // Step 6 waits for the new stage's opening. The next call starts its first day.
  EXPECT_EQ(p.turnEndStep, 6);
  main->RunTurnEnd();
  EXPECT_EQ(p.turnEndStep, 0);
  EXPECT_EQ(p.dayClock, 99);
  EXPECT_EQ(p.daysLeft, world->tables.stages[3].dayCount - 1);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kStageMusic), 1);
  EXPECT_EQ(p.tipShown[ids::tip::kNewStage], 1);
}

TEST_F(MainScreenGame, PlacingAWaitingUnitPaysItsWageAndOpensTheShop) {
  MakeWorker(Unit(kNeina), department::kService);
  Unit(kNeina).unitState = 4;
  const int32_t wage = Rules().UnitWage(kNeina);
  // One short of the wage: funds fall to 0 and the missing 1 goes onto the debt. It also shows the
  // short-wage tip.
  world->player.image.funds = wage - 1;
  world->player.image.debt = 0;
  main->ChooseForDeployment(kNeina);
  EXPECT_EQ(main->state().deployUnit, kNeina);
  EXPECT_TRUE(Done(ids::event::kDeployMode));
  // The field starts at (16, 97) with 48-pixel cells. (165 - 16) / 48 = 3 and (240 - 97) / 48 = 2,
  // where +47 is the last pixel row of cell 2.
  main->PlaceAt(16 + 48 * 3 + 5, 97 + 48 * 2 + 47);
  EXPECT_EQ(Unit(kNeina).deployX, 3);
  EXPECT_EQ(Unit(kNeina).deployY, 2);
  EXPECT_EQ(Unit(kNeina).freshDeployCounter, 180);
  // State 5 is a unit on the floor, as the recall test's refund cases show.
  EXPECT_EQ(Unit(kNeina).unitState, 5);
  EXPECT_EQ(Unit(kNeina).paidWage, wage);
  EXPECT_EQ(world->player.image.funds, 0);
  EXPECT_EQ(world->player.image.debt, 1);
  EXPECT_EQ(world->player.image.tipShown[ids::tip::kWageShort], 1);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kShopOpened), 1);
  EXPECT_TRUE(Done(ids::event::kTutorialFloor));
  EXPECT_EQ(main->state().deployUnit, 0);
}

TEST_F(MainScreenGame, TheFieldEndsOneCellShortOfThePanelAndTheStatusBar) {
  // x must be above 16 and y above 97. (1263, 696) is the last point inside and y 697 is out.
  EXPECT_TRUE(SceenMain::OnField(17, 98));
  EXPECT_TRUE(SceenMain::OnField(1263, 696));
  EXPECT_FALSE(SceenMain::OnField(16, 300));
  EXPECT_FALSE(SceenMain::OnField(600, 697));
  EXPECT_FALSE(SceenMain::OnField(600, 97));
}

struct BackCase {
  int menuLevel, deployUnit, cursor;
  int wantLevel, wantDeploy, wantCursor;
};

TEST_F(MainScreenGame, TheRightButtonStepsBackEndsDeployModeOrOpensTheBar) {
  for (const BackCase c : {BackCase{2, 0, 3, 1, 0, 3}, BackCase{1, 0, 3, 0, 0, 3}, BackCase{0, kNeina, 3, 0, 0, 3},
                           BackCase{0, 0, -2, 1, 0, 1}, BackCase{0, 0, 9, 1, 0, 5}, BackCase{0, 0, 4, 1, 0, 4}}) {
    MainScreenState& s = main->state();
    s.menuLevel = c.menuLevel;
    s.deployUnit = c.deployUnit;
    s.menuCursor = c.cursor;
    s.levelSelection[0] = 7;
    main->Back();
    EXPECT_EQ(s.menuLevel, c.wantLevel);
    EXPECT_EQ(s.deployUnit, c.wantDeploy);
    EXPECT_EQ(s.menuCursor, c.wantCursor);
    if (c.menuLevel == 1) {
      EXPECT_EQ(s.levelSelection[0], 0);
    }
  }
}

TEST_F(MainScreenGame, TheStaffListGroupsDepartmentsInPanelOrderAndPagesWrap) {
  for (GadgetUnitState& unit : world->player.image.units) unit.hired = 0;
  MakeWorker(Unit(60), department::kService);
  MakeWorker(Unit(kNeina), department::kSecurity);
  MakeWorker(Unit(ids::unit::kShizuku), department::kCommand);
  MakeWorker(Unit(ids::unit::kAyano), department::kService);
  MakeWorker(Unit(61), department::kStandby);
  MakeWorker(Unit(62), department::kContractable);
  MakeWorker(Unit(64), department::kProduction);
  main->BuildStaffList();
  // Standby and contractable units are left out. Departments follow panel order: service, then
  // command, security and production.
  EXPECT_EQ(main->state().deployableStaff, (std::vector<int32_t>{ids::unit::kAyano, 60, ids::unit::kShizuku, kNeina, 64}));

  for (int id = 100; id < 112; ++id) MakeWorker(Unit(id), department::kCleaning);
  main->BuildStaffList();
  // 5 workers plus 12 cleaners gives 17 entries.
  ASSERT_EQ(main->state().deployableStaff.size(), 17u);
  main->state().panelPage = 0;
  main->TurnPanelPage(-1);
  // Going back from the first page wraps to the last, so 17 entries fill three pages. Going on
  // from the last wraps to page 0.
  EXPECT_EQ(main->state().panelPage, 2);
  main->TurnPanelPage(+1);
  EXPECT_EQ(main->state().panelPage, 0);
}

TEST_F(MainScreenGame, TheAutoRedeploySwitchGoesRound) {
  int32_t& s = world->player.image.autoRedeploySwitch;
  s = 0;
  // The switch has three positions: 0, 1, 2, then back to 0.
  for (int want : {1, 2, 0}) {
    main->ToggleAutoRedeploy();
    EXPECT_EQ(s, want);
  }
}

TEST_F(MainScreenGame, AnOpenDayRunsFramesWithoutLosingTheScreen) {
  OpenMain();
  OpenDay(1, 2, 99);
  // A full 108-tick period from clock 99 means 400 frames step the clock about three times.
  world->player.image.clockSubTimer = 108;
  MakeWorker(Unit(kNeina), department::kService);
  Unit(kNeina).unitState = 5;
  Run(400, true);
  EXPECT_TRUE(world->blocks[scene::kMain].running);
  EXPECT_LT(world->player.image.dayClock, 99);
}


TEST_F(MainScreenGame, TheStateDumpShowsTheTurnTheStaffAndTheFloor) {
  OpenDay(3, 4, 57);
  MakeWorker(Unit(kNeina), department::kService, 60);
  Unit(kNeina).unitState = 2;
  world->player.image.barrageCount = 12;
  JsonWriter json;
  json.BeginObject();
  WriteMainState(json, *world);
  json.EndObject();
  const std::string& s = json.str();
  // The stage, days and clock come from OpenDay(3, 4, 57), and shop_opened from its flag.
  // Department 3 is service, and count is the barrageCount of 12.
  for (const char* part : {"\"main\":{", "\"stage\":3", "\"days_left\":4", "\"day_clock\":57", "\"shop_opened\":true",
                           "{\"id\":59,\"unit_state\":2,\"department\":3,\"hp\":60}", "\"count\":12"})
    EXPECT_NE(s.find(part), std::string::npos) << part << "\n" << s;
}


TEST_F(MainScreenGame, TheFloorIsDrawnThroughTheMainMaskAndNothingAfterTheEnding) {
  platform->ClearCalls();
  OpenMain();
  const auto has = [&](const std::string& call) {
    for (const std::string& c : platform->calls)
      if (c.rfind(call, 0) == 0) return true;
    return false;
  };
  // Opening the main screen loads the mask and draws it at the origin.
  EXPECT_TRUE(has("LoadMask resource\\cg\\main_mask.png"));
  EXPECT_TRUE(has("DrawMask 0 0"));
  platform->ClearCalls();
  main->Draw();
  // On, the floor, off again.
  int on = -1, off = -1, floor = -1;
  for (int i = 0; i < int(platform->calls.size()); ++i) {
    const std::string& c = platform->calls[size_t(i)];
    if (c == "SetMaskEnabled 1" && on < 0) on = i;
    if (c == "SetMaskEnabled 0" && off < 0) off = i;
    // The call checked here is the floor's first cell, from (16, 97) to (64, 145): one 48-pixel
    // cell.
    if (c.rfind("DrawImageStretched 16 97 64 145", 0) == 0 && floor < 0) floor = i;
  }
  EXPECT_LT(on, floor);
  EXPECT_LT(floor, off);

  // Once the ending flag is set, Draw issues no platform call at all.
  world->events.SetFlag(ids::flag::kEnding, 1);
  platform->ClearCalls();
  main->Draw();
  EXPECT_TRUE(platform->calls.empty());
}


// new_game.replay from the title to the main screen, then a click every half second: the opening
// conversation, the stage title and the tutorial's question are clicked through.
TEST(MainScreenReplay, ANewGameFromTheTitleRunsTheOpeningOfTheFirstStage) {
  std::string script = ReplayText("new_game.replay");
  // Clicks go at (640, 300) every 30 frames, half a second, from frame 1200 to 2700: 51 clicks in
  // all.
  for (int frame = 1200; frame <= 2700; frame += 30) script += std::to_string(frame) + " click left 640 300\n";
  ReplayedGame replay;
  ASSERT_TRUE(replay.Start(script));
  World* world = replay.world.get();
  bool stageTitle = false;
  // The run stops at frame 2800, or earlier if Frame reports the game ended.
  while (replay.game->frameNumber() < 2800) {
    // The stage title runs only for a while, so it is checked before every frame.
    stageTitle = stageTitle || world->blocks[scene::kStageOpening].running;
    if (!replay.Frame()) break;
  }
  const PlayerRecordImage& p = world->player.image;
  EXPECT_TRUE(world->blocks[scene::kMain].running);
  EXPECT_TRUE(stageTitle);
  EXPECT_EQ(p.openingStep, 3);
  EXPECT_EQ(p.stageNumber, 1);
  EXPECT_EQ(p.daysLeft, world->tables.stages[1].dayCount - 1);
  EXPECT_TRUE(world->events.IsEventDone(ids::event::kOpening));
  EXPECT_TRUE(world->events.IsEventDone(ids::event::kTutorialChoice));
}

}  // namespace
}  // namespace qel::testing
