// The shop management menus, played through the frame loop on the recording fake: a small screen
// stands in for the main screen and hands the menus its frames, clicks and wheel notches the way
// the main screen does. The lists of the pages are checked directly.
#include <gtest/gtest.h>

#include <memory>  // the host screen
#include <string>  // row names
#include <vector>  // expected lists

#include "app/input_state.h"
#include "data/game_ids.h"
#include "scenes/sceen_dialog_selecter.h"
#include "scenes/shop_menu.h"
#include "scenes/shop_menu_layout.h"
#include "scenes/shop_menu_lists.h"
#include "shop/economy_tables.h"
#include "shop/shop_rules.h"
#include "title_fixture.h"

namespace qel::testing {
namespace {

using shop_menu::PurchaseItem;

// The main screen's part in the menus: frames, clicks, wheel and the back rule.
class MenuHost : public SceenBase, public MainScreenActions {
 public:
  // Ticks drive menu.FrameLogic on every frame; every other message reaches the menu only while
  // the main block accepts input, and each message is reported as handled.
  bool HandleInput(int message) override {
    if (message == msg::kTick) {
      menu.FrameLogic();
      return true;
    }
    // While a dialog has the input, the last messages come again every frame: only the tick counts.
    if (!block().acceptsInput) return true;
    switch (message) {
      case msg::kLeftButtonUp: menu.Click(); break;
      case msg::kRightButtonUp:
        // Back goes first. Only when the menu had nothing of its own to close does the host step
        // the bar down a level, and at level zero a right click does nothing.
        if (!menu.Back() && state.menuLevel > 0) --state.menuLevel;
        break;
      // The host turns the two wheel messages into signed steps for menu.Wheel; the bar cursor
      // tests show how a platform notch ends up moving the cursor.
      case msg::kWheelUp: menu.Wheel(-1); break;
      case msg::kWheelDown: menu.Wheel(+1); break;
      default: break;
    }
    return true;
  }
  // The menu is bound to this host's state, which the tests read through State(), so anything the
  // menu changes is visible to the assertions.
  void Bind(int id, World& world) override {
    BaseBind(id, world);
    menu.Bind(world, *this, state, *this);
  }
  // Because the offsets snap here, the tests can build rectangles from the shown constants and
  // click them on the very next frame.
  void Draw() override {
    // The main screen eases the slides; here they are where they go at once.
    const bool shown = state.menuLevel > 0;
    state.barOffset = shown ? shop_menu::kButtonShownY : shop_menu::kButtonHiddenY;
    state.leftColumnOffset = shown ? shop_menu::kLeftColumnShown : shop_menu::kLeftColumnHidden;
    state.rightColumnOffset = shown ? shop_menu::kRightColumnShown : shop_menu::kRightColumnHidden;
    menu.DrawStatusBar();
    menu.DrawButtonBar();
    menu.DrawMenu();
  }
  // Opening fades the block in and lets the menu reset itself through OnEnter.
  void OnOpen() override {
    OpenWithFade(1);
    menu.OnEnter();
  }
  // This host keeps no units, so there is nothing to clean up or recall.
  void OnClosed() override {}
  void RecallUnit(int) override {}

  MainScreenState state;
  ShopMenu menu;
};

class ShopMenuTest : public SceneGame {
 protected:
  // The host has to be installed before it is bound and before its open is requested; the test
  // waits until the block accepts input. The pointer is then parked away from every target so that
  // no hover changes the cursor. Stage 2 with 1000 funds is the baseline: in stage 2 support and
  // purchasing show, and a 300-point offer leaves 700.
  void SetUp() override {
    Start();
    auto host = std::make_unique<MenuHost>();
    // The raw pointer is taken before ownership moves into the scene table and stays usable while
    // that table holds the host.
    host_ = host.get();
    game->scenes().Install(scene::kMain, std::move(host));
    host_->Bind(scene::kMain, *world);
    Block(scene::kMain).openRequest = 1;
    ASSERT_TRUE(WaitForInput(scene::kMain));
    MoveTo(640, 360);  // on no target
    Player().stageNumber = 2;
    Player().funds = 1000;
  }
  PlayerRecordImage& Player() { return world->player.image; }
  MainScreenState& State() { return host_->state; }
  // Sets the notches on the fake and lets four frames pass so the message and the wheel's wait are
  // both consumed.
  void Wheel(int notches) {
    platform->wheel = notches;
    Run(4);  // one message, then the wheel's wait
  }
  void ClickAt(const shop_menu::Rect& r) {
    MoveTo(r.centreX(), r.centreY());
    Run(2);  // drawn, then pointed at
    Click();
  }
  // Opens bar entry `entry` with a click anywhere while it is highlighted.
  void OpenEntry(int entry) {
    State().menuLevel = 1;
    State().menuCursor = entry;
    MoveTo(640, 360);
    Run(1);
    Click();
  }
  // Counts a dialog as up from the moment it is requested, before its first frame runs.
  bool DialogUp(int id) { return Block(id).openRequest || Block(id).running; }

  // Each row is reset to its defaults so data already in the table cannot leak in. The name goes
  // through the platform's Utf8ToSjis, for example "品1" for id 1.
  GoodsRow& Goods(int id, int category, int requiredRank) {
    GoodsRow& row = world->tables.goods[size_t(id)];
    row = GoodsRow{};
    row.used = true, row.id = id, row.category = category, row.requiredRank = requiredRank;
    row.name = platform->Utf8ToSjis("品" + std::to_string(id));
    return row;
  }
  MaterialRow& Material(int id, int rank) {
    MaterialRow& row = world->tables.materials[size_t(id)];
    row = MaterialRow{};
    row.used = true, row.id = id, row.rank = rank;
    row.name = platform->Utf8ToSjis("素" + std::to_string(id));
    return row;
  }
  OfferRow& Offer(int id, int kind, int price) {
    OfferRow& row = world->tables.offers[size_t(id)];
    row = OfferRow{};
    row.used = true, row.id = id, row.kind = kind, row.price = price;
    row.name = platform->Utf8ToSjis("支援" + std::to_string(id));
    return row;
  }

  MenuHost* host_ = nullptr;
};

// ---- the bar -------------------------------------------------------------------------------------

TEST_F(ShopMenuTest, TheWheelMovesTheBarCursorAndWrapsAtBothEnds) {
  // Walk-through with six entries, 0 to 5: from 5 a notch of -1 wraps to 0, +1 wraps back to 5,
  // and another +1 goes down to 4.
  State().menuLevel = 1;
  State().menuCursor = 5;
  Wheel(-1);  // down
  EXPECT_EQ(State().menuCursor, 0);
  Wheel(+1);  // up
  EXPECT_EQ(State().menuCursor, 5);
  Wheel(+1);
  EXPECT_EQ(State().menuCursor, 4);
  // The same rule as a table.
  const int cases[][3] = {{0, -1, 5}, {5, +1, 0}, {2, +1, 3}, {3, -1, 2}};
  // MoveBarCursor wraps at both ends: (0, -1) gives 5 and (5, +1) gives 0; inside the range it
  // just adds the step.
  for (const auto& c : cases) EXPECT_EQ(shop_menu::MoveBarCursor(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST_F(ShopMenuTest, TheWheelMovesTheCursorWhileThePointerRestsOnATab) {
  State().menuLevel = 1;
  // The units tab is entry 3, placed with the columns in their shown positions.
  const shop_menu::Rect units = shop_menu::TabRect(3, shop_menu::kLeftColumnShown, shop_menu::kRightColumnShown);
  MoveTo(units.centreX(), units.centreY());
  Run(3);  // drawn, then pointed at: pointing highlights the entry
  EXPECT_EQ(State().menuCursor, 3);
  Wheel(-1);  // down, the pointer still on the units tab
  EXPECT_EQ(State().menuCursor, 4);
  Wheel(-1);
  EXPECT_EQ(State().menuCursor, 5);
  Wheel(+1);
  EXPECT_EQ(State().menuCursor, 4);
}

// In these tests bar entry n opens page n + 1: units 3 opens 4, instructions 4 opens 5, the wage
// report 2 opens 3.
TEST_F(ShopMenuTest, WithAPageOpenAClickOnAnotherTabOpensThatPage) {
  OpenEntry(3);  // units
  ASSERT_EQ(State().menuPage, 4);
  ClickAt(shop_menu::TabRect(4, shop_menu::kLeftColumnShown, shop_menu::kRightColumnShown));
  EXPECT_EQ(State().menuLevel, 2);
  EXPECT_EQ(State().menuPage, 5);  // instructions
  EXPECT_EQ(State().menuCursor, 4);
  ClickAt(shop_menu::TabRect(2, shop_menu::kLeftColumnShown, shop_menu::kRightColumnShown));
  EXPECT_EQ(State().menuPage, 3);  // the wage report
}

// In stage 1 entry 0 leaves both tab flags unset and the bar stays at level 1. Opening units sets
// the instructions flag and opens the service department.
TEST_F(ShopMenuTest, StageOneHidesSupportAndPurchasingAndTheBarOpensTheHighlightedPage) {
  Player().stageNumber = 1;
  OpenEntry(0);  // support: not there in stage 1
  EXPECT_EQ(world->events.GetFlag(ids::flag::kSupportTab), 0);
  EXPECT_EQ(world->events.GetFlag(ids::flag::kPurchasingTab), 0);
  EXPECT_EQ(State().menuLevel, 1);
  OpenEntry(3);  // units: always there, and it makes the instructions available
  EXPECT_EQ(State().menuLevel, 2);
  EXPECT_EQ(State().menuPage, 4);
  EXPECT_NE(world->events.GetFlag(ids::flag::kInstructionsTab), 0);
  EXPECT_EQ(Player().departmentOpen[department::kService - 1], 1);

  Player().stageNumber = 2;
  OpenEntry(1);
  EXPECT_NE(world->events.GetFlag(ids::flag::kSupportTab), 0);
  EXPECT_EQ(State().menuPage, 2);
  // Opening purchasing in stage 2 opens these three departments as well.
  for (int d : {department::kDevelopment, department::kCooking, department::kProduction})
    EXPECT_EQ(Player().departmentOpen[d - 1], 1) << d;
}

TEST_F(ShopMenuTest, TheWageReportHasTheRentLineFromStageTwoOn) {
  IncomeReport report;
  report.expectedRent = 4321;
  // Reads only the first rent line it finds and checks its points; no rent line at all gives
  // false.
  const auto hasRent = [&](int stage) {
    for (const shop_menu::ReportLine& line : shop_menu::WageReportLines(report, stage))
      if (line.kind == shop_menu::ReportLine::kRent) return line.points == 4321;
    return false;
  };
  EXPECT_FALSE(hasRent(1));
  EXPECT_TRUE(hasRent(2));
  EXPECT_TRUE(hasRent(10));
  // A heading, nine departments, standby and total; a heading, nine categories and total.
  EXPECT_EQ(shop_menu::WageReportLines(report, 1).size(), 23u);
}

// ---- support ---------------------------------------------------------------------------------------

TEST_F(ShopMenuTest, ABoughtOfferCannotBeChosenAndAnOpenOneIsBoughtOnYes) {
  Offer(5, offer_kind::kFriend, 100);
  Offer(6, offer_kind::kFriend, 300);
  Offer(7, offer_kind::kFriend, 300);
  // Each offer is a pair of announced and bought flags. Buying the open 300-point offer takes 1000
  // down to 700.
  Player().offers[5] = {1, 1};  // bought
  Player().offers[6] = {1, 0};  // open
  Player().offers[7] = {0, 0};  // not yet announced
  OpenEntry(0);
  ASSERT_EQ(State().menuPage, 1);
  ClickAt(shop_menu::PageTabRect(1));  // the friends

  ClickAt(shop_menu::OfferRect(0));
  ClickAt(shop_menu::OfferRect(2));
  Run(3);
  EXPECT_FALSE(DialogUp(scene::kConfirm));

  ClickAt(shop_menu::OfferRect(1));
  ASSERT_TRUE(WaitForInput(scene::kConfirm));
  Click();  // yes is preselected
  RunUntil([&] { return Player().offers[6].offerBought != 0; }, 120);
  EXPECT_EQ(Player().offers[6].offerBought, 1);
  EXPECT_EQ(Player().funds, 700);
  // The answer is not taken for a new click: no second question comes.
  Run(60);
  EXPECT_FALSE(DialogUp(scene::kConfirm));
  EXPECT_EQ(Player().funds, 700);
}

// Twenty open offers fill more than one screen. One notch moves the list by a row, so the first
// shown offer goes from 1 to 3 and a click on the first slot asks about offer 3.
TEST_F(ShopMenuTest, TheWheelScrollsTheOffersARowAtATime) {
  for (int id = 1; id <= 20; ++id) {
    Offer(id, offer_kind::kFriend, 10 * id);
    Player().offers[id] = {1, 0};
  }
  OpenEntry(0);
  ClickAt(shop_menu::PageTabRect(1));
  MoveTo(shop_menu::OfferRect(0).centreX(), shop_menu::OfferRect(0).centreY());
  Wheel(-1);  // down: offers 3 and 4 lead
  Click();
  ASSERT_TRUE(WaitForInput(scene::kConfirm));
  EXPECT_EQ(world->dialog.question, GadgetShopRules(*world).OfferQuestion(3));
}

// ---- purchasing ------------------------------------------------------------------------------------

TEST_F(ShopMenuTest, ClickingAClosedDestinationDoesNothing) {
  for (int id : {1, 2}) {
    DestinationRow& row = world->tables.destinations[size_t(id)];
    row.used = true, row.id = id, row.name = "d";
  }
  Player().destinations[1].open = 1;
  Player().destinations[2].open = 0;
  Player().currentDestination = 1;
  OpenEntry(1);
  ASSERT_EQ(State().menuPage, 2);
  ClickAt(shop_menu::DestinationRect(1));
  Run(3);
  EXPECT_EQ(Player().currentDestination, 1);
  EXPECT_TRUE(world->navigation.entries.empty());
  EXPECT_EQ(State().menuLevel, 2);
}

// Category 1 lists goods 1, 4 and 3, by ranks 0, 5 and 12; goods 2 (rank 13) and goods 7 (rank -1)
// are left out. Category 9 lists its goods first, then materials 2 and 1 by ranks 0 and 3, leaving
// out material 3 at rank 13.
TEST_F(ShopMenuTest, GoodsListsGoByRequiredRankThenIdAndNeverShowRankThirteen) {
  Goods(1, 1, 0);
  Goods(2, 1, 13);
  Goods(3, 1, 12);
  Goods(4, 1, 5);
  Goods(5, 2, 0);
  Goods(6, 9, 2);
  Goods(7, 1, -1);
  Material(1, 3);
  Material(2, 0);
  Material(3, 13);
  EXPECT_EQ(shop_menu::PurchaseItemList(*world, 1), (std::vector<PurchaseItem>{{1, false}, {4, false}, {3, false}}));
  EXPECT_EQ(shop_menu::PurchaseItemList(*world, 2), (std::vector<PurchaseItem>{{5, false}}));
  EXPECT_EQ(shop_menu::PurchaseItemList(*world, 9),
            (std::vector<PurchaseItem>{{6, false}, {2, true}, {1, true}}));
}

// Goods 1 needs materials 8 and 9; the zero slots name no material.
TEST_F(ShopMenuTest, UndiscoveredGoodsShowTheirNameOnceAMaterialIsFound) {
  Goods(1, 1, 3).materials = {0, 8, 9, 0};
  Material(8, 1);
  Material(9, 1);
  using shop_menu::ItemHelp;
  struct Case {
    bool goodsFound, material8Found;
    bool known;
    ItemHelp help;
  };
  const Case cases[] = {
      {false, false, false, ItemHelp::kNone},
      {false, true, true, ItemHelp::kNearlyInvented},
      {true, false, true, ItemHelp::kDescription},
      {true, true, true, ItemHelp::kDescription},
  };
  for (const Case& c : cases) {
    Player().goods[1].discovered = c.goodsFound;
    Player().materials[8].discovered = c.material8Found;
    const shop_menu::ItemEntry e = shop_menu::ViewItem(*world, {1, false});
    EXPECT_EQ(e.known, c.known) << c.goodsFound << c.material8Found;
    EXPECT_EQ(e.help, c.help) << c.goodsFound << c.material8Found;
  }
  // A material shows only once it is found.
  Player().materials[9].discovered = 0;
  EXPECT_FALSE(shop_menu::ViewItem(*world, {9, true}).known);
  Player().materials[9].discovered = 1;
  EXPECT_EQ(shop_menu::ViewItem(*world, {9, true}).help, ItemHelp::kDescription);
}

// ---- buttons ---------------------------------------------------------------------------------------

TEST_F(ShopMenuTest, TheSystemMenuOpensTheChosenDialog) {
  // The shop-opened flag is set before the bar buttons are clicked, here and in the repayment
  // test.
  world->events.SetFlag(ids::flag::kShopOpened, 1);
  State().menuLevel = 1;
  Run(2);
  ClickAt(shop_menu::ButtonRect(shop_menu::kButtonSystem, shop_menu::kButtonShownY));
  ASSERT_TRUE(WaitForInput(scene::kSelecter));
  for (const DialogEntry& e : world->dialog.entries) EXPECT_TRUE(e.shown);
  // Points inside the third selecter bar, index 2, which opens the options dialog.
  MoveTo(SceenDialogSelecter::BarX() + 100, SceenDialogSelecter::BarY(2) + 20);
  Run(2);
  Click();
  // Expects the options dialog to come up within 120 frames while the bar keeps its level and the
  // main block still accepts input.
  EXPECT_GE(RunUntil([&] { return DialogUp(scene::kOptions); }, 120), 0);
  EXPECT_EQ(State().menuLevel, 1);
  EXPECT_TRUE(Block(scene::kMain).acceptsInput);
}

// With 2000 funds against 5000 debt, all 2000 is paid: funds end at 0 and the debt at 3000.
TEST_F(ShopMenuTest, RepaymentPaysWhatTheFundsAllow) {
  world->events.SetFlag(ids::flag::kShopOpened, 1);
  Player().funds = 2000;
  Player().debt = 5000;
  State().menuLevel = 1;
  Run(2);
  ClickAt(shop_menu::ButtonRect(shop_menu::kButtonRepay, shop_menu::kButtonShownY));
  ASSERT_TRUE(WaitForInput(scene::kConfirm));
  Click();
  RunUntil([&] { return Player().debt != 5000; }, 120);
  EXPECT_EQ(Player().funds, 0);
  EXPECT_EQ(Player().debt, 3000);
  Run(60);
  EXPECT_FALSE(DialogUp(scene::kConfirm));
}

// ---- investment ------------------------------------------------------------------------------------

TEST_F(ShopMenuTest, AChosenDepartmentTakesAnInvestment) {
  // Funds are large enough that the investment cannot fail for lack of money. Entry 5 opens page 6
  // once the investment flag is set.
  Player().funds = 100'000;
  world->events.SetFlag(ids::flag::kInvestmentTab, 1);
  OpenEntry(5);
  ASSERT_EQ(State().menuPage, 6);
  // In stage 2 the purchasing menu has opened 料理 and the others; the boxes go in id order.
  const int d = department::kService;
  const std::vector<int32_t> open = shop_menu::InvestmentDepartments(*world);
  ASSERT_GE(open.size(), 2u);
  ASSERT_EQ(open[1], d);
  // Raising the level limit adds 20 to the chosen department, box 1 here, which is the service
  // department.
  const int32_t limit = Player().departments[d].levelLimit;
  ClickAt(shop_menu::DepartmentBoxRect(1));
  EXPECT_EQ(State().menuLevel, 3);
  ClickAt(shop_menu::InvestButtonRect(invest::kRaiseLevelLimit));
  EXPECT_EQ(Player().departments[d].levelLimit, limit + 20);
  EXPECT_LT(Player().funds, 100'000);
}

// In stage 7 a correction below 150 shows as 150 and one of 200 shows as it is; in stage 6, 100
// stays 100.
TEST_F(ShopMenuTest, TheWageSurgeShowsAtLeast150) {
  GadgetShopRules rules(*world);
  const int d = department::kService;
  const struct {
    int stage;
    int32_t value, shown;
  } cases[] = {{7, 100, 150}, {7, 200, 200}, {6, 100, 100}};
  for (const auto& c : cases) {
    Player().stageNumber = c.stage;
    Player().departments[d].wageCorrection = c.value;
    EXPECT_EQ(shop_menu::ShownWageCorrection(rules, d), c.shown) << c.stage << " " << c.value;
  }
}

// ---- status bar ------------------------------------------------------------------------------------

TEST_F(ShopMenuTest, TheClockPhaseFollowsTheDayClock) {
  // Phases by clock: 96 to 99 give 1, 60 to 95 give 2, 51 to 59 give 3, 10 to 50 give 2, 6 to 9
  // give 3, and 0 to 5 give 2.
  const int32_t cases[][2] = {{99, 1}, {96, 1}, {95, 2}, {60, 2}, {59, 3}, {51, 3}, {50, 2},
                              {10, 2}, {9, 3},  {6, 3},  {5, 2},  {0, 2}};
  for (const auto& c : cases) EXPECT_EQ(shop_menu::ClockPhase(c[0]), c[1]) << c[0];
  // Two frames are enough for the status bar to take phase 3 from a clock of 55.
  Player().dayClock = 55;
  Run(2);
  EXPECT_EQ(Player().clockPhase, 3);
}

TEST_F(ShopMenuTest, ShownCountersMoveATenthOfTheWayAndOneMore) {
  // A tenth of the gap plus one in its direction: 0 toward 100 gives 0 + 10 + 1 = 11, and 100
  // toward 0 gives 89. With 0 toward 3 the tenth is 0, so the step is 1. 2,000,000,000 gives
  // 200,000,001 without overflowing.
  const int32_t cases[][3] = {{0, 100, 11}, {100, 0, 89}, {5, 5, 5}, {0, 3, 1}, {0, 2'000'000'000, 200'000'001}};
  for (const auto& c : cases) EXPECT_EQ(shop_menu::EaseCounter(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

}  // namespace
}  // namespace qel::testing
