// When the story moves: the stage-end events by stage and offer, the stage-7 ending swap, the daily
// interest, and the stage scripts' tables (offers bought, the stage-3 guard, the deal of stage 7,
// the stage-8 tribute, the four wanderers). Event and offer numbers are the game's own, written out.
#include <gtest/gtest.h>

#include <algorithm>         // std::fill
#include <initializer_list>  // event lists
#include <set>               // events started
#include <string>            // failure labels
#include <vector>            // done marks before a step

#include "main_screen_fixture.h"
#include "scenes/stage_scripts.h"

namespace qel::testing {
namespace {

using Events = std::set<int>;

// Fixture that resets the story state and records which events a step starts, by comparing done
// marks.
class StageStory : public MainScreenGame {
 protected:
  // Nothing played, nothing bought or listed, nothing waiting; support offers may be listed.
  void Fresh() {
    PlayerRecordImage& p = world->player.image;
    // All done marks are cleared so events played in earlier cases do not gate this one.
    std::fill(std::begin(p.doneMarks), std::end(p.doneMarks), uint8_t(0));
    for (GadgetOfferState& o : p.offers) o = GadgetOfferState{};
    p.stage8PaymentTotal = 0;
    // Funds are set high so no script is held back by a lack of money.
    p.funds = 100'000'000;
    p.debt = 0;
    DropConversation();
    world->events.SetFlag(ids::flag::kSupportTab, 1);
  }
  void Played(std::initializer_list<int> events) {
    for (int e : events) world->player.image.doneMarks[e] = 1;
  }
  void Buy(int offer) { world->player.image.offers[offer].offerBought = 1; }
  // The events that `step` starts (marks done).
  template <class Step>
  Events Started(Step step) {
    const PlayerRecordImage& p = world->player.image;
    const std::vector<uint8_t> before(std::begin(p.doneMarks), std::end(p.doneMarks));
    step();
    Events started;
    for (size_t e = 0; e < before.size(); ++e)
      if (p.doneMarks[e] && !before[e]) started.insert(int(e));
    return started;
  }
  int32_t Price(int offer) { return world->tables.offers[size_t(offer)].price; }
  bool Listed(int offer) { return world->player.image.offers[offer].offerOpen != 0; }
  // column is 1-based: 1 reads firstEvent and 4 reads fourthEvent.
  int StageEvent(int stage, int column) {
    const StageRow& row = world->tables.stages[size_t(stage)];
    const int ids[] = {row.firstEvent, row.secondEvent, row.thirdEvent, row.fourthEvent};
    return ids[column - 1];
  }
};

std::string Label(const Events& events) {
  std::string s;
  for (int e : events) s += std::to_string(e) + " ";
  return s;
}

// ---- the turn end ------------------------------------------------------------------------------------

TEST_F(StageStory, TheLastDayEndsInTheStagesClosingEventUnlessTheOfferWasBought) {
  struct Case {
    int stage, bought, played;
    int want;  // -3: the stage row's third event; 0: none
  };
  // Stages 3, 4, 5 and 10 end in their third event unless the matching offer was bought: 3 for
  // stage 3, 2 for stage 4, 100 for stage 5; stage 10 ignores offer 3. Stage 6 needs event 168,
  // and offer 19 cancels it. Stage 9 starts 310 unless offer 1 was bought.
  const Case cases[] = {
      {1, 0, 0, 0},       {2, 0, 0, 0},        {3, 0, 0, -3},   {3, 3, 0, 0},   {3, 2, 0, -3},
      {4, 0, 0, -3},      {4, 2, 0, 0},        {4, 3, 0, -3},   {5, 0, 0, -3},  {5, 100, 0, 0},
      {6, 0, 0, 0},       {6, 0, 168, 281},    {6, 19, 168, 0}, {7, 0, 0, 0},   {8, 0, 0, 0},
      {9, 0, 0, 310},     {9, 1, 0, 0},        {10, 0, 0, -3},  {10, 3, 0, -3},
  };
  for (const Case& c : cases) {
    Fresh();
    if (c.bought) Buy(c.bought);
    if (c.played) Played({c.played});
    OpenDay(c.stage, 0, 0);
    // The turn end is run with the day's report already marked closed.
    world->blocks[scene::kReport].closed = 1;
    const Events started = Started([&] { main->RunTurnEnd(); });
    const int want = c.want == -3 ? StageEvent(c.stage, 3) : c.want;
    // Ensures -3 was replaced by a real event number.
    ASSERT_NE(want, -3);
    EXPECT_EQ(started, want ? Events{want} : Events{})
        << "stage " << c.stage << " bought " << c.bought << " played " << c.played << ": " << Label(started);
    // Whatever event starts, the turn end moves to step 1.
    EXPECT_EQ(world->player.image.turnEndStep, 1);
  }
}

TEST_F(StageStory, StageSevenEndsAfterTheDealOrTheRefusal) {
  struct Case {
    int stage;
    std::initializer_list<int> played;
    int want;  // 0: the stage row's second event
  };
  // At stage 7, step 1: 289 played gives 283, 202 gives 284, and both give 283. Other stages start
  // their second event.
  const Case cases[] = {
      {7, {}, 0}, {7, {289}, 283}, {7, {202}, 284}, {7, {289, 202}, 283}, {3, {289}, 0}, {8, {202}, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    Played(c.played);
    OpenDay(c.stage, 0, 0);
    // Step 1 is the step after the closing event, where stage 7's ending is chosen.
    world->player.image.turnEndStep = 1;
    const Events started = Started([&] { main->RunTurnEnd(); });
    const int want = c.want ? c.want : StageEvent(c.stage, 2);
    EXPECT_EQ(started, Events{want}) << "stage " << c.stage << ": " << Label(started);
  }
}

TEST_F(StageStory, TheDaysInterestIsAFifthOfATenthOfTheDebtFromStageTwoToNine) {
  struct Case {
    int stage, daysLeft;
    int32_t debt, funds, wantFunds, wantDebt;
  };
  const Case cases[] = {
      {1, 2, 10'000, 50'000, 50'000, 10'000},  // stage 1 charges nothing
      {2, 2, 10'000, 50'000, 49'500, 10'000},  // 5 % of the debt
      {2, 0, 10'000, 50'000, 49'500, 10'000},  // the last day too
      {9, 1, 19, 50, 50, 19},                  // trunc(0.95)
      {10, 2, 10'000, 50'000, 50'000, 10'000}, // the final stage spares it
      {5, 1, 10'010, 300, 0, 10'210},          // 500 due, 200 short: the shortfall is debt
  };
  for (const Case& c : cases) {
    Fresh();
    OpenDay(c.stage, c.daysLeft, 0);
    PlayerRecordImage& p = world->player.image;
    p.debt = c.debt;
    p.funds = c.funds;
    world->blocks[scene::kReport].closed = 1;
    // Funds pay the interest first; any shortfall is added to the debt.
    main->RunTurnEnd();
    EXPECT_EQ(p.funds, c.wantFunds) << "stage " << c.stage << " debt " << c.debt;
    EXPECT_EQ(p.debt, c.wantDebt) << "stage " << c.stage << " debt " << c.debt;
  }
}

// ---- the stage scripts -------------------------------------------------------------------------------

TEST_F(StageStory, EachBoughtOfferHasItsOwnFollowUp) {
  struct Case {
    int offer, stage;
    Events want;
  };
  // Each bought offer starts its own event on stage 2. Offer 1 on stage 9 also starts 309, and
  // offer 3 starts nothing.
  const Case cases[] = {
      {23, 2, {273}}, {22, 2, {326}}, {21, 2, {327}}, {12, 2, {328}},       {100, 2, {329}},
      {1, 2, {331}},  {1, 9, {331, 309}}, {20, 2, {330}}, {19, 2, {333}}, {7, 2, {332}},
      {101, 2, {289}}, {9, 2, {334}}, {15, 2, {277}}, {3, 2, {}},
  };
  for (const Case& c : cases) {
    Fresh();
    Buy(c.offer);
    OpenDay(c.stage, 5, 90);
    const Events started = Started([&] { RunStageScripts(*world); });
    EXPECT_EQ(started, c.want) << "offer " << c.offer << " stage " << c.stage << ": " << Label(started);
    // Buying offer 101 also lists offer 9 at 20,000,000.
    if (c.offer == 101) {
      EXPECT_TRUE(Listed(9));
      EXPECT_EQ(Price(9), 20'000'000);
    }
  }
}

TEST_F(StageStory, TheGuardOfStageThreeSeesTheRivalOff) {
  struct Case {
    int daysLeft, clock;
    bool guardBought;
    std::initializer_list<int> played;
    Events want;
    bool stopped;
  };
  const Case cases[] = {
      {5, 49, false, {}, {259}, true},          // the rival comes
      {5, 50, false, {}, {}, false},
      {4, 49, false, {}, {260}, true},          // and threatens
      {3, 90, false, {260}, {}, false},         // the guard is offered, not bought
      {3, 90, true, {}, {}, false},             // bought without the threat: nothing
      {3, 90, true, {260}, {261, 262}, true},   // early: the rival backs off
      {2, 90, true, {260}, {261, 263}, true},   // late
      {2, 90, true, {260, 261, 262}, {}, false},
      {1, 49, true, {260, 261, 262}, {264}, true},  // the deed becomes cheap
      {1, 49, true, {260, 261, 263}, {}, false},    // not after a late retreat
      {1, 50, true, {260, 261, 262}, {}, false},
  };
  for (const Case& c : cases) {
    Fresh();
    Played(c.played);
    if (c.guardBought) Buy(4);
    OpenDay(3, c.daysLeft, c.clock);
    StageScriptOutcome o;
    const Events started = Started([&] { o = RunStageScripts(*world); });
    const std::string label = std::to_string(c.daysLeft) + " days, clock " + std::to_string(c.clock) + ": ";
    EXPECT_EQ(started, c.want) << label << Label(started);
    EXPECT_EQ(o.stopped, c.stopped) << label;
    // The guard, offer 4, is listed at 50,000 exactly when the threat, event 260, has been played.
    const bool threatened = std::find(c.played.begin(), c.played.end(), 260) != c.played.end();
    EXPECT_EQ(Listed(4), threatened) << label;
    if (threatened) {
      EXPECT_EQ(Price(4), 50'000) << label;
    }
  }
}

TEST_F(StageStory, TheEmpiresDealComesInStageSevenAndGoesWhenRefused) {
  struct Case {
    int stage, daysLeft, clock;
    std::initializer_list<int> played;
    bool bought, listedBefore;
    Events want;
    bool listed;
    int32_t price;  // 0: the table's own price
  };
  const Case cases[] = {
      {7, 4, 90, {198}, false, false, {}, true, 30'000'000},
      {7, 4, 90, {198, 202}, false, true, {}, false, 30'000'000},
      {7, 4, 90, {}, false, false, {}, false, 0},
      {5, 4, 90, {198}, false, false, {}, false, 0},       // only in stage 7
      {5, 4, 90, {202}, false, true, {}, false, 0},        // a refused deal is withdrawn anywhere
      {5, 4, 90, {202}, true, true, {289}, true, 0},       // unless it was bought
      {7, 2, 79, {}, false, false, {287}, false, 0},       // the envoy
      {7, 2, 80, {}, false, false, {}, false, 0},
      {7, 3, 79, {}, false, false, {}, false, 0},
  };
  // The table price is captured once and restored for each case, because the stage-7 cases
  // overwrite it with 30,000,000.
  const int32_t tablePrice = Price(101);
  for (const Case& c : cases) {
    Fresh();
    world->tables.offers[101].price = tablePrice;
    Played(c.played);
    if (c.bought) Buy(101);
    // The listing is set for each case, since Fresh clears every offer.
    world->player.image.offers[101].offerOpen = c.listedBefore ? 1 : 0;
    OpenDay(c.stage, c.daysLeft, c.clock);
    const Events started = Started([&] { RunStageScripts(*world); });
    const std::string label = "stage " + std::to_string(c.stage) + " days " + std::to_string(c.daysLeft) +
                              " clock " + std::to_string(c.clock) + ": ";
    EXPECT_EQ(started, c.want) << label << Label(started);
    EXPECT_EQ(Listed(101), c.listed) << label;
    EXPECT_EQ(Price(101), c.price ? c.price : tablePrice) << label;
  }
}

TEST_F(StageStory, TheStageEightTributeByDayClockAndSum) {
  struct Case {
    int daysLeft, clock;
    int32_t paid;
    std::initializer_list<int> played;
    Events want;
  };
  // On stage 8 each demand comes on its day before clock 80. Sums under 300,000 anger the lender
  // by clock 49. 15,000,000 with event 297 played before clock 30 starts the ledger event 293.
  const Case cases[] = {
      {4, 79, 0, {}, {290}},          {4, 80, 0, {}, {}},
      {3, 79, 0, {290}, {291}},       {3, 80, 0, {290}, {}},
      {2, 79, 0, {}, {292}},          // the third demand comes first
      {2, 49, 299'999, {292}, {295}}, // too little paid
      {2, 49, 300'000, {292}, {}},
      {2, 50, 0, {292}, {}},
      {2, 29, 0, {292}, {295}},       // anger before the loan shark's fall
      {2, 29, 0, {292, 295}, {294}},
      {2, 29, 300'000, {292}, {294}},
      {1, 29, 15'000'000, {297}, {293}},  // paid in full, with the ledger
      {1, 29, 14'999'999, {297}, {}},
      {1, 29, 15'000'000, {}, {}},
      {1, 30, 15'000'000, {297}, {}},
  };
  for (const Case& c : cases) {
    Fresh();
    Played(c.played);
    OpenDay(8, c.daysLeft, c.clock);
    world->player.image.stage8PaymentTotal = c.paid;
    const Events started = Started([&] { RunStageScripts(*world); });
    const std::string label = std::to_string(c.daysLeft) + " days, clock " + std::to_string(c.clock) + ", paid " +
                              std::to_string(c.paid) + ": ";
    EXPECT_EQ(started, c.want) << label << Label(started);
    // When the ledger event starts, offer 10 is also listed at price 0.
    if (c.want.count(293)) {
      EXPECT_TRUE(Listed(10)) << label;
      EXPECT_EQ(Price(10), 0) << label;
    }
  }
}

TEST_F(StageStory, TheFourWanderersBecomeContractableTogether) {
  struct Case {
    bool played;
    int alreadyHired;  // a wanderer already on the staff, or 0
  };
  // Not played, played, and played with wanderer 86 already hired.
  const Case cases[] = {{false, 0}, {true, 0}, {true, 86}};
  for (const Case& c : cases) {
    Fresh();
    if (c.played) Played({311});
    // One working unit at level 17: the average working level is 17 + 3.
    for (GadgetUnitState& unit : world->player.image.units) unit.department = 0;
    Unit(1).department = 3;
    Unit(1).level = 17;
    // The wanderers start at level 1, so a raise to 20 or 120 is visible.
    for (int id : {85, 86, 87, 88}) Unit(id).level = 1;
    if (c.alreadyHired) {
      Unit(c.alreadyHired).department = 10;
      Unit(c.alreadyHired).level = 17;  // the average stays 17
    }
    OpenDay(2, 5, 90);
    RunStageScripts(*world);
    for (int id : {85, 86, 87, 88}) {
      const std::string label = "played " + std::to_string(c.played) + " unit " + std::to_string(id);
      // A wanderer already on the staff keeps its department and level.
      if (id == c.alreadyHired) {
        EXPECT_EQ(Unit(id).department, 10) << label;
        EXPECT_EQ(Unit(id).level, 17) << label;
      } else if (!c.played) {
        EXPECT_EQ(Unit(id).department, 0) << label;
        EXPECT_EQ(Unit(id).level, 1) << label;
      } else {
        EXPECT_EQ(Unit(id).department, 11) << label;
        EXPECT_EQ(Unit(id).level, id == 87 ? 120 : 20) << label;  // the strong one: 100 more
      }
    }
  }
}

}  // namespace
}  // namespace qel::testing
