// The economy rules: funds and debt, rent and interest, loans, offers, investments, the report,
// history achievements and the shop refresh.
#include <gtest/gtest.h>

#include <algorithm>  // std::min
#include <climits>    // INT32_MAX
#include <memory>     // the world and side tables on the heap
#include <string>     // expected texts
#include <utility>    // std::pair

#include "../support/temp_game_root.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/fake_platform.h"
#include "platform/json_writer.h"
#include "shop/shop_rules.h"
#include "shop/shop_state_json.h"

namespace qel {
namespace {

// Speaker ids that LastSpeaker() is compared against, so the tests can check who voiced a refusal
// or a confirmation.
constexpr int kLender = ids::character::kLender;
constexpr int kShizuku = ids::character::kShizuku;

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform is built first because the world, the conversation queue and the sound setup
    // all take it by reference. It is rooted in the temporary directory, so saves such as
    // save/save0.dat land there.
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 11);
    // The events and sound are bound before the rules are made, so every line the rules queue and
    // every sound they play is recorded for the helpers below.
    world->events.Bind(*platform, world->player, world->system, world->tables, world->random);
    world->sound.Setup(*platform, world->system, world->tables);
    // These rules get their own heap side tables, apart from world->unitSideTables, which the unit
    // pages test uses instead.
    side = std::make_unique<UnitSideTables>();
    rules = std::make_unique<GadgetShopRules>(*world, *side);
    // Stage 1 is the default. Tests whose figures depend on the stage (rent base, interest, loan
    // size, land deed) set their own.
    p().stageNumber = 1;
  }

  PlayerRecordImage& p() { return world->player.image; }
  std::string Sjis(const char* utf8) { return platform->Utf8ToSjis(utf8); }
  // The first line of the last line queued for the conversation, and its speaker.
  std::string LastLineText() { return world->events.pending.empty() ? "" : world->events.pending.back().lines[0]; }
  // Returns -1 on an empty queue, so a test that expects a speaker fails on the value rather than
  // reading past the end.
  int LastSpeaker() { return world->events.pending.empty() ? -1 : world->events.pending.back().speaker; }
  // Counts every PlaySound on the fake platform. In the repayment test, a Repay that moves nothing
  // still counts, while a refusal before any payment counts none.
  int PaySounds() { return platform->CountCalls("PlaySound"); }
  // A used offer row of the given kind.
  OfferRow& Offer(int id, int kind, int32_t price) {
    // Writes straight into the master offer table at index id and marks the row used. It returns
    // the row so callers can set rank, department or unitGroup afterwards; the name shows up in
    // notices as 【札】.
    OfferRow& row = world->tables.offers[size_t(id)];
    row.used = true;
    row.id = id;
    row.kind = kind;
    row.price = price;
    row.name = Sjis("札");
    return row;
  }

  // Declared first, so it is built before the platform that uses its path and destroyed after it.
  testing::TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<UnitSideTables> side;
  std::unique_ptr<GadgetShopRules> rules;
};

// ---- funds and debt ------------------------------------------------------------------------------

struct FundsCase {
  int32_t funds, debt, amount, wantFunds, wantDebt;
};

TEST_F(EconomyTest, AddFundsTurnsAShortfallIntoDebtAndNeverWraps) {
  // Traced examples: 300 funds less 500 leaves funds 0 and debt 200. Funds 10 less INT32_MIN
  // leaves a shortfall of 2,147,483,638, which is INT32_MAX − 9. Funds are held at 999,999,999 and
  // debt at INT32_MAX.
  const FundsCase cases[] = {
      {300, 0, -500, 0, 200},                           // the shortfall becomes debt
      {1'000, 0, 500, 1'500, 0},                        // plain income
      {0, 100, -50, 0, 150},                            // a forced charge adds to existing debt
      {999'999'950, 0, 100, 999'999'999, 0},            // funds stop at 999,999,999, as on pickups
      {INT32_MAX - 10, 0, 100, 999'999'999, 0},         // a record above the cap comes back to it
      {999'999'999, 0, -1, 999'999'998, 0},
      {0, INT32_MAX - 5, -100, 0, INT32_MAX},           // so does debt
      {10, 0, INT32_MIN, 0, INT32_MAX - 9},             // the most negative charge, less the funds
  };
  for (const FundsCase& c : cases) {
    p().funds = c.funds;
    p().debt = c.debt;
    rules->AddFunds(c.amount);
    // One test runs every case, so the message names the inputs of the case that failed.
    EXPECT_EQ(p().funds, c.wantFunds) << c.funds << " + " << c.amount;
    EXPECT_EQ(p().debt, c.wantDebt) << c.funds << " + " << c.amount;
  }
}

TEST_F(EconomyTest, WageTotalsKeepTheirStoredOrderIgnoreOtherIdsAndSaturate) {
  // Wage totals are stored in an order of their own, not by id: id 3 sits in wageTotals[9] and id
  // 10 in wageTotals[0]. Ids outside the ones read back here are dropped.
  rules->AddWageTotal(3, 50);     // 接客 is stored last
  rules->AddWageTotal(10, 7);     // standby first
  rules->AddWageTotal(0, 99);     // ignored
  rules->AddWageTotal(11, 99);    // ignored
  EXPECT_EQ(p().wageTotals[9], 50);
  EXPECT_EQ(p().wageTotals[0], 7);
  EXPECT_EQ(rules->WageTotal(3), 50);
  EXPECT_EQ(rules->WageTotal(11), 0);
  // 50 plus INT32_MAX would wrap, so the total is held at INT32_MAX.
  rules->AddWageTotal(3, INT32_MAX);
  EXPECT_EQ(rules->WageTotal(3), INT32_MAX);

  p().goods[5].sales = 900;
  // One call clears both the per-goods sales and the wage totals.
  rules->ResetPeriodTotals();
  EXPECT_EQ(p().goods[5].sales, 0);
  EXPECT_EQ(rules->WageTotal(3), 0);
  EXPECT_EQ(rules->WageTotal(10), 0);
}

struct RepayCase {
  int32_t debt, funds, wantDebt, wantFunds;
};

TEST_F(EconomyTest, RepaymentPaysWhatTheFundsAllow) {
  // The payment is min(debt, funds): 5,000 against 2,000 leaves debt 3,000 and funds 0; against
  // 8,000 it clears the debt and leaves 3,000; with no funds a debt of 1 stays as it is.
  const RepayCase cases[] = {{5'000, 2'000, 3'000, 0}, {5'000, 8'000, 0, 3'000}, {1, 0, 1, 0}};
  for (const RepayCase& c : cases) {
    p().debt = c.debt;
    p().funds = c.funds;
    // The question quotes the debt as it stands before Repay, so it is rebuilt for each case.
    const std::string question = "現在の額は【" + std::to_string(c.debt) + "点】ですね。<br>返済して頂けますか？";
    EXPECT_EQ(rules->RepaymentQuestion(), Sjis(question.c_str()));
    rules->Repay();
    EXPECT_EQ(p().debt, c.wantDebt) << c.debt << " from " << c.funds;
    EXPECT_EQ(p().funds, c.wantFunds) << c.debt << " from " << c.funds;
  }
  // Three sounds, one per Repay, even though the third case moved no points.
  EXPECT_EQ(PaySounds(), 3);
}

TEST_F(EconomyTest, NothingToRepayIsSaidByTheLender) {
  p().debt = 0;
  p().funds = 500;
  // With no debt the question is empty and the lender says so instead. The following Repay changes
  // nothing and plays no sound.
  EXPECT_EQ(rules->RepaymentQuestion(), "");
  EXPECT_EQ(LastSpeaker(), kLender);
  EXPECT_EQ(LastLineText(), Sjis("返済の必要はありませんよ"));
  rules->Repay();
  EXPECT_EQ(p().funds, 500);
  EXPECT_EQ(PaySounds(), 0);
}

// ---- rent and interest ---------------------------------------------------------------------------

struct RentCase {
  const char* name;
  int32_t stage, sales, workingWages, standbyWages;
  bool sharkArrived, sharkDefeated;
  int32_t want;
};

TEST_F(EconomyTest, ExpectedRentFollowsTheProfitBands) {
  // Traced: profit is sales less working wages; standby wages do not count. 9,999 at a fifth is
  // 1,999 after truncation. The shark's extra 5% makes 25%, giving 2,499. 10,000 gives 2,500.
  // 1,000 − 1 = 999 gives 99. The stage adds 100 per stage number.
  const RentCase cases[] = {
      {"a loss pays only the stage's base", 3, 0, 600, 0, false, false, 300},
      {"P 9,999 at a fifth", 3, 9'999, 0, 0, false, false, 1'999 + 300},
      {"standby wages are not costs", 3, 9'999, 0, 5'000, false, false, 1'999 + 300},
      {"the loan shark adds 5%", 3, 9'999, 0, 0, true, false, 2'499 + 300},
      {"once he is beaten he adds nothing", 3, 9'999, 0, 0, true, true, 1'999 + 300},
      {"P 10,000 moves up a band", 2, 10'000, 0, 0, false, false, 2'500 + 200},
      {"P 999 stays in the lowest band", 1, 1'000, 1, 0, false, false, 99 + 100},
  };
  for (const RentCase& c : cases) {
    // AddWageTotal adds to what is already there, so the totals are cleared before each case.
    // Otherwise the wages of earlier cases would lower later profits.
    rules->ResetPeriodTotals();
    p().stageNumber = c.stage;
    p().goods[1].sales = c.sales;
    rules->AddWageTotal(1, c.workingWages);
    rules->AddWageTotal(10, c.standbyWages);
    p().doneMarks[ids::event::kLoanSharkArrives] = c.sharkArrived;
    p().doneMarks[ids::event::kLoanSharkDefeated] = c.sharkDefeated;
    EXPECT_EQ(rules->ExpectedRent(), c.want) << c.name;
    // ExpectedRent also stores its result on the player record.
    EXPECT_EQ(p().expectedRent, c.want) << c.name;
  }
}

TEST_F(EconomyTest, RentSalesStopAtTheirCapInsteadOfWrapping) {
  p().stageNumber = 2;
  // The three INT32_MAX sales would overflow int32 if summed plainly. The expected 399,999,999
  // plus stage 2's base of 200 shows the sum is held at a cap first.
  for (int id = 1; id <= 3; ++id) p().goods[id].sales = INT32_MAX;
  EXPECT_EQ(rules->ExpectedRent(), 399'999'999 + 200);
}

struct InterestCase {
  int32_t stage, debt, want;
};

TEST_F(EconomyTest, InterestIsAFifthOfATenthOfTheDebtExceptInTheLastStage) {
  // Going by these numbers the interest is the debt over 20, truncated: 1,000 gives 50, 19 gives
  // 0, and INT32_MAX gives 107,374,182. Stage 10 charges nothing at any debt.
  const InterestCase cases[] = {{2, 1'000, 50}, {9, 19, 0}, {10, 1'000'000, 0}, {5, INT32_MAX, 107'374'182}};
  for (const InterestCase& c : cases) {
    p().stageNumber = c.stage;
    p().debt = c.debt;
    EXPECT_EQ(rules->DailyInterest(), c.want) << c.stage << " " << c.debt;
  }
}

// ---- loans ---------------------------------------------------------------------------------------

TEST_F(EconomyTest, LoanAmountGrowsByStage) {
  // Stage 1 offers no loan; the amounts for later stages are listed as they are, with no single
  // step between them.
  const std::pair<int32_t, int32_t> cases[] = {{1, 0},         {2, 30'000},  {4, 90'000},
                                                {5, 360'000},   {6, 900'000}, {10, 1'620'000}};
  for (auto [stage, want] : cases) {
    p().stageNumber = stage;
    EXPECT_EQ(rules->LoanAmount(), want) << stage;
  }
}

TEST_F(EconomyTest, ALoanCreditsFundsAndDebtAndCanBeTakenAgainOnceRepaid) {
  // Kind 3 is the loan row; its table price of 0 is not what it pays out, which comes from
  // LoanAmount.
  Offer(30, 3, 0);
  p().offers[30].offerOpen = 1;
  p().stageNumber = 5;
  p().funds = 100;
  EXPECT_EQ(rules->OfferQuestion(30), Sjis("援助できるのは【360000点】ですね<br>(現在の資金【100点】)"));
  EXPECT_TRUE(rules->AcceptOffer(30));
  // The loan adds the same amount to funds and to debt: 100 + 360,000 = 360,100.
  EXPECT_EQ(p().funds, 360'100);
  EXPECT_EQ(p().debt, 360'000);
  // The loan is not marked bought, which leaves it open to be taken again once the debt is gone.
  EXPECT_EQ(p().offers[30].offerBought, 0);
  EXPECT_EQ(LastSpeaker(), kLender);
  EXPECT_EQ(PaySounds(), 1);
}

TEST_F(EconomyTest, ASecondLoanIsRefusedWhileAnyDebtRemains) {
  Offer(30, 3, 0);
  p().offers[30].offerOpen = 1;
  p().stageNumber = 6;
  p().funds = 50'000'000;
  // Even a debt of 1 is enough to refuse: the question comes back empty, the lender speaks, and
  // nothing moves.
  p().debt = 1;
  EXPECT_EQ(rules->OfferQuestion(30), "");
  EXPECT_EQ(LastSpeaker(), kLender);
  EXPECT_EQ(LastLineText(), Sjis("まずは借金を完済してからお願いしますね"));
  EXPECT_FALSE(rules->AcceptOffer(30));
  EXPECT_EQ(p().funds, 50'000'000);
  EXPECT_EQ(p().debt, 1);
}

// ---- offers --------------------------------------------------------------------------------------

struct RemodelCase {
  int32_t price, rank, want;
};

TEST_F(EconomyTest, RemodelPriceIsTheCubeOfTheRankAboveThePrice) {
  // Traced: 100 × (2 + 1)³ = 2,700, and rank 0 keeps the price. 15,000,000 × 100³ is far past
  // int32, so the price is held at INT32_MAX.
  const RemodelCase cases[] = {
      {100, 2, 2'700},
      {1'000, 0, 1'000},
      {29, 0, 28},                     // 29 / 100 x 100 is a hair below 29 in real arithmetic
      {15'000'000, 99, INT32_MAX},     // held instead of wrapping
  };
  for (const RemodelCase& c : cases) {
    // Row 5 is rewritten for each case, and rank is set after Offer returns the row.
    Offer(5, 1, c.price).rank = c.rank;
    EXPECT_EQ(rules->RemodelPrice(5), c.want) << c.price << " rank " << c.rank;
    EXPECT_EQ(rules->OfferPrice(5), c.want);
  }
}

TEST_F(EconomyTest, BuyingAnOfferNeedsTheFundsAndMarksItBought) {
  // 1,000 × (1 + 1)³ = 8,000, so 7,999 falls one point short.
  Offer(5, 1, 1'000).rank = 1;  // 8,000 points
  p().offers[5].offerOpen = 1;
  p().funds = 7'999;
  EXPECT_EQ(rules->OfferQuestion(5), Sjis("この改装は【8000点】で承ります<br>(現在の資金【7999点】)"));
  // The refusal leaves funds and the bought mark untouched and queues the lender's shortage line.
  EXPECT_FALSE(rules->AcceptOffer(5));
  EXPECT_EQ(LastLineText(), Sjis("資金が不足していますね"));
  EXPECT_EQ(p().offers[5].offerBought, 0);
  EXPECT_EQ(p().funds, 7'999);

  p().funds = 8'500;
  // 8,500 − 8,000 leaves 500, and only the successful purchase plays a sound.
  EXPECT_TRUE(rules->AcceptOffer(5));
  EXPECT_EQ(p().offers[5].offerBought, 1);
  EXPECT_EQ(p().funds, 500);
  EXPECT_EQ(PaySounds(), 1);
  // Bought once, it is not offered again.
  EXPECT_EQ(rules->OfferQuestion(5), "");
  // Once bought, a remodel gives no question and refuses a second purchase.
  EXPECT_FALSE(rules->AcceptOffer(5));
}

TEST_F(EconomyTest, FriendOffersAskForTheirRowsPriceInForce) {
  Offer(4, 2, 50'000);
  p().offers[4].offerOpen = 1;
  p().funds = 60'000;
  // SetOfferPrice overrides the row's 50,000; both the question and the charge use the 30,000 in
  // force.
  rules->SetOfferPrice(4, 30'000);
  EXPECT_EQ(rules->OfferQuestion(4), Sjis("【30000点】でお友達にします。<br>(現在の資金【60000点】)"));
  EXPECT_TRUE(rules->AcceptOffer(4));
  EXPECT_EQ(p().funds, 30'000);
  EXPECT_TRUE(rules->IsOfferBought(4));
}

TEST_F(EconomyTest, OffersAreAnnouncedOnceAndOnlyWhileSupportIsOpen) {
  Offer(5, 1, 1'000);
  Offer(30, 3, 0);
  // Before the support tab flag is set, announcing does nothing: the offer stays closed and no
  // notice is posted.
  rules->AnnounceOffer(5);
  EXPECT_EQ(p().offers[5].offerOpen, 0);
  EXPECT_TRUE(world->navigation.entries.empty());

  p().storyFlags[ids::flag::kSupportTab] = 1;
  rules->AnnounceOffer(5);
  // Announcing an offer that is already open posts no second notice.
  rules->AnnounceOffer(5);
  // Opening the loan lists it without a notice, so exactly one entry remains, of kind 4.
  rules->AnnounceOffer(30);  // a loan is listed without a notice
  EXPECT_EQ(p().offers[5].offerOpen, 1);
  EXPECT_EQ(p().offers[30].offerOpen, 1);
  ASSERT_EQ(world->navigation.entries.size(), 1u);
  EXPECT_EQ(world->navigation.entries[0].kind, 4);
  EXPECT_EQ(world->navigation.entries[0].line1, Sjis("改装内容が増えました！"));
  EXPECT_EQ(world->navigation.entries[0].line2, Sjis("【札】"));

  rules->WithdrawOffer(5);
  EXPECT_EQ(p().offers[5].offerOpen, 0);
}

// ---- investments ---------------------------------------------------------------------------------

struct InvestmentCase {
  const char* name;
  int department, method;
  // Method numbers follow the bounds test below: 0 lowers wages, 1 raises them, 2 raises the level
  // limit, 3 speeds levels, 4 raises the skill limit, 5 speeds skills.
  int32_t levelLimit, skillLimit, growthInvestments, want;
};

TEST_F(EconomyTest, InvestmentPricesFollowTheDepartmentsWageFactor) {
  // Traced for 開発: a level limit of 20 costs 1,740 = 87 × 20, and 59 costs 87 × 80. The
  // skill-limit cases are 435 × k to the given power: 435 × 3² = 3,915, 435 × 5³ = 54,375, 435 ×
  // 9⁴ = 2,854,035, 435 × 13⁵ = 161,512,455. A third growth investment costs 87 × 3³ = 2,349.
  const InvestmentCase cases[] = {
      {"開発 level limit 20", 9, 2, 20, 2, 0, 1'740},
      {"開発 level limit 59 still counts k = 2", 9, 2, 59, 2, 0, 6'960},
      {"指揮 level limit 40", 8, 2, 40, 2, 0, 11'200},
      {"開発 cost reduction", 9, 0, 20, 2, 0, 87},
      {"料理 cost increase", 1, 1, 20, 2, 0, 52},
      {"開発 first growth investment", 9, 3, 20, 2, 0, 87},
      {"開発 third growth investment", 9, 5, 20, 2, 2, 2'349},
      {"開発 skill limit 2 (k = 3, squared)", 9, 4, 20, 2, 0, 3'915},
      {"開発 skill limit 4 (k = 5, cubed)", 9, 4, 20, 4, 0, 54'375},
      {"開発 skill limit 8 (k = 9, fourth power)", 9, 4, 20, 8, 0, 2'854'035},
      {"開発 skill limit 12 (k = 13, fifth power)", 9, 4, 20, 12, 0, 161'512'455},
      {"待機 costs nothing", 10, 2, 20, 2, 0, 0},
  };
  for (const InvestmentCase& c : cases) {
    // Each case sets only the three fields the price reads, on the department it names.
    GadgetDepartmentState& d = p().departments[c.department];
    d.levelLimit = c.levelLimit;
    d.skillLimit = c.skillLimit;
    d.growthInvestments = c.growthInvestments;
    EXPECT_EQ(rules->InvestmentPrice(c.department, c.method), c.want) << c.name;
  }
}

TEST_F(EconomyTest, InvestmentsStopAtTheirBounds) {
  // Each value at its bound and one step inside it: wages 50 .. 300, level limit up to 999, level
  // growth up to 300, skill limit up to 10, skill growth up to 50. Method 6 does not exist.
  struct Case {
    int32_t wage, levelLimit, levelGrowth, skillLimit, skillGrowth;
    bool lowerWages, raiseWages, raiseLevelLimit, fasterLevels, raiseSkillLimit, fasterSkills;
  };
  // First case: wages at the 50 floor, level growth at 300 and skill growth at 50 block those
  // three methods. Second case: wages at 300, level limit at 999 and skill limit at 10 block the
  // others. Third case: every value is one step inside its bound, so all six methods are allowed.
  const Case cases[] = {
      {50, 20, 300, 9, 50, false, true, true, false, true, false},
      {300, 999, 299, 10, 49, true, false, false, true, false, true},
      {51, 998, 100, 0, 5, true, true, true, true, true, true},
  };
  GadgetDepartmentState& d = p().departments[9];
  for (const Case& c : cases) {
    d.wageCorrection = c.wage;
    d.levelLimit = c.levelLimit;
    d.levelGrowthRate = c.levelGrowth;
    d.skillLimit = c.skillLimit;
    d.skillGrowthRate = c.skillGrowth;
    const bool want[6] = {c.lowerWages, c.raiseWages, c.raiseLevelLimit, c.fasterLevels, c.raiseSkillLimit, c.fasterSkills};
    for (int method = 0; method < 6; ++method)
      EXPECT_EQ(rules->InvestmentEnabled(9, method), want[method]) << "wages " << c.wage << " method " << method;
    // An unknown method is refused whatever the department holds.
    EXPECT_FALSE(rules->InvestmentEnabled(9, 6));
  }
}

TEST_F(EconomyTest, InvestingPaysUpFrontOrIsRefusedByShizuku) {
  // Resets the departments so the level limit starts at 20 and the first raise costs 1,740.
  rules->RefreshDepartments(true);
  p().funds = 1'739;
  // 1,739 is one short. Shizuku refuses, and neither the limit nor the funds change.
  EXPECT_FALSE(rules->Invest(9, 2));
  EXPECT_EQ(LastSpeaker(), kShizuku);
  EXPECT_EQ(LastLineText(), Sjis("資金が足りないわね"));
  EXPECT_EQ(p().departments[9].levelLimit, 20);
  EXPECT_EQ(p().funds, 1'739);

  p().funds = 2'000;
  EXPECT_TRUE(rules->Invest(9, 2));
  // 2,000 − 1,740 = 260, and the limit goes from 20 to 40.
  EXPECT_EQ(p().funds, 260);
  EXPECT_EQ(p().departments[9].levelLimit, 40);
  EXPECT_TRUE(rules->Invest(9, 5));  // 87 points
  EXPECT_EQ(p().departments[9].skillGrowthRate, 6);
  EXPECT_EQ(p().departments[9].growthInvestments, 1);
  // The first skill-speed investment costs 87: 260 − 87 = 173. It also counts one growth
  // investment, which raises the next such price.
  EXPECT_EQ(p().funds, 173);
  EXPECT_EQ(PaySounds(), 2);
}

// ---- the income report ---------------------------------------------------------------------------

TEST_F(EconomyTest, ReportGroupsSalesByCategoryAndCapsEveryFigure) {
  // Registers a goods row with its category and sets the player's sales for it, so the report can
  // group the sales by category.
  auto goods = [&](int id, int category, int32_t sales) {
    GoodsRow& row = world->tables.goods[size_t(id)];
    row.used = true;
    row.id = id;
    row.category = category;
    p().goods[id].sales = sales;
  };
  goods(1, 1, 300);
  goods(2, 1, 200);
  goods(3, 1, 0);  // sold nothing: not counted
  goods(4, 7, 9'999'000);
  goods(5, 7, 9'999'000);
  p().goods[6].sales = 777;  // no row: not in the report
  // Category 0 and category 10 are outside the report, and id 6 has no row, so none of their sales
  // is counted.
  goods(7, 0, 40);            // categories run from 1 to 9: neither of these is in the report
  goods(8, 10, 50);
  rules->AddWageTotal(1, 120);
  rules->AddWageTotal(10, 12'000'000);
  p().stageNumber = 2;

  IncomeReport report;
  rules->FillReport(report);
  EXPECT_EQ(report.wages[1], 120);
  // Standby wages of 12,000,000 show as 9,999,999 in the report. The total, 120 + 9,999,999 =
  // 10,000,119, is not held at that figure.
  EXPECT_EQ(report.wages[10], 9'999'999);
  EXPECT_EQ(report.wageTotal, 10'000'119);
  // Goods 3 sold nothing, so category 1 counts two kinds with 300 + 200 = 500 in sales.
  EXPECT_EQ(report.categoryKinds[1], 2);
  EXPECT_EQ(report.categorySales[1], 500);
  EXPECT_EQ(report.categoryKinds[7], 2);
  // 9,999,000 twice is 19,998,000, shown as 9,999,999.
  EXPECT_EQ(report.categorySales[7], 9'999'999);
  EXPECT_EQ(report.categoryKinds[0], 0);
  EXPECT_EQ(report.categorySales[0], 0);
  EXPECT_EQ(report.salesKinds, 4);
  // 500 + 9,999,999 is held at 9,999,999. The kind and total are also written back to the player
  // record.
  EXPECT_EQ(report.salesTotal, 9'999'999);
  EXPECT_EQ(p().periodSalesKinds, 4);
  EXPECT_EQ(p().periodSalesTotal, 9'999'999);
  EXPECT_EQ(report.expectedRent, rules->ExpectedRent());
}

// ---- history -------------------------------------------------------------------------------------

TEST_F(EconomyTest, HistoryAnnouncesEachAchievementOnceAndSumsTheBonus) {
  // Registers one history row of a given kind, threshold and bonus percent, and returns it so the
  // offer id can be set.
  auto history = [&](int id, int kind, int threshold, int bonus) -> HistoryRow& {
    HistoryRow& row = world->tables.history[size_t(id)];
    row.used = true;
    row.id = id;
    row.kind = kind;
    row.threshold = threshold;
    row.bonusPercent = bonus;
    row.name = Sjis("実績");
    return row;
  };
  history(1, 2, 2, 5);                 // two goods found
  history(2, 7, 0, 3).offer = 149;     // offer 149, the last there is, bought
  history(3, 4, 1, 10);                // one working unit
  // This achievement comes from an earlier game: it is never announced again, yet its 1% bonus
  // still counts.
  world->system.image.historyAchieved[4] = 1;  // achieved in an earlier game
  world->tables.history[4].bonusPercent = 1;
  p().goods[7].discovered = 1;
  p().goods[9].discovered = 1;

  // Goods 7 and 9 meet the two-goods threshold. Offer 149 is not bought and no unit is working, so
  // the bonus is 5 + 1 = 6 and one notice of kind 2 is posted. The save file written at the same
  // time is checked just below.
  rules->CheckHistory();
  EXPECT_EQ(world->system.image.historyAchieved[1], 1);
  EXPECT_EQ(world->system.image.historyAchieved[2], 0);
  EXPECT_EQ(world->system.image.historyAchieved[3], 0);
  EXPECT_EQ(p().historyBonus, 6);
  ASSERT_EQ(world->navigation.entries.size(), 1u);
  EXPECT_EQ(world->navigation.entries[0].kind, 2);
  EXPECT_EQ(platform->FileSize("save/save0.dat") > 0, true);

  p().offers[149].offerBought = 1;
  // Losing the second discovered goods does not undo achievement 1. Buying offer 149 adds its 3%,
  // for 9 in all, and one more notice.
  p().goods[9].discovered = 0;  // an achievement, once made, stays
  rules->CheckHistory();
  EXPECT_EQ(world->system.image.historyAchieved[1], 1);
  EXPECT_EQ(world->system.image.historyAchieved[2], 1);
  EXPECT_EQ(p().historyBonus, 9);
  EXPECT_EQ(world->navigation.entries.size(), 2u);
}

// ---- the shop refresh ----------------------------------------------------------------------------

TEST_F(EconomyTest, FriendOfferOfRow3GrantsNothingBeforeStage4) {
  // Starts a new game first, so the stage checks below run on a fresh shop.
  rules->ShopRefresh(true);
  OfferRow& deed = Offer(ids::offer::kLandDeed, 4, 1'000'000);
  deed.unitGroup = 7;
  UnitGroupRow& group = world->tables.unitGroups[7];
  group.used = true;
  // The deed's unit group lists units 85 and 86, and the unused slots are 0.
  group.units = {85, 86, 0, 0, 0, 0};
  p().offers[ids::offer::kLandDeed].offerBought = 1;

  p().stageNumber = 3;
  // At stage 3 the bought deed grants nothing. From stage 4 the same refresh puts both units in
  // department 11.
  rules->ShopRefresh(false);
  EXPECT_EQ(p().units[85].department, 0);
  EXPECT_EQ(p().units[86].department, 0);

  p().stageNumber = 4;
  rules->ShopRefresh(false);
  EXPECT_EQ(p().units[85].department, 11);
  EXPECT_EQ(p().units[86].department, 11);
}

TEST_F(EconomyTest, RefreshListsTheLoanAfterItsEventAndCountsBoughtRemodels) {
  rules->ShopRefresh(true);
  Offer(30, 3, 0);
  Offer(5, 1, 1'000).department = 0;  // 料理
  Offer(6, 1, 1'000).department = 0;
  // The first field is the open mark and the second the bought mark, as the state dump test shows.
  p().offers[5] = {1, 1};
  p().offers[6] = {0, 1};  // bought but never listed: no room
  rules->ShopRefresh(false);
  EXPECT_EQ(p().offers[30].offerOpen, 0);
  // Remodel rows name departments from 0, so department 0 here raises departments[1]. Only offer
  // 5, listed and bought, raises the limit from 2 to 3; offer 6 is bought but not listed.
  EXPECT_EQ(p().departments[1].memberLimit, 3);
  EXPECT_EQ(p().departments[2].memberLimit, 2);

  // The loan opens only once the kLoansOpen event is marked done.
  p().doneMarks[ids::event::kLoansOpen] = 1;
  rules->ShopRefresh(false);
  EXPECT_EQ(p().offers[30].offerOpen, 1);
}

TEST_F(EconomyTest, RefreshOpensTheFrontDepartmentsAndTheBackOnesWithPurchasing) {
  rules->ShopRefresh(true);
  // departmentOpen is indexed by department − 1, as the loop below shows, so index 2 is department
  // 3.
  EXPECT_EQ(p().departmentOpen[2], 1);  // 接客
  EXPECT_EQ(p().departmentOpen[4], 1);  // 清掃
  EXPECT_EQ(p().departmentOpen[8], 0);  // 開発
  EXPECT_EQ(p().storyFlags[ids::flag::kInstructionsTab], 1);
  p().storyFlags[ids::flag::kPurchasingTab] = 1;
  rules->ShopRefresh(false);
  for (int d : {1, 4, 6, 7, 8, 9}) EXPECT_EQ(p().departmentOpen[d - 1], 1) << d;
  EXPECT_EQ(p().departmentOpen[1], 0);  // 防犯 opens by its own story
}

TEST_F(EconomyTest, RefreshMergesTheCatalogueAndRestoresBestLevels) {
  rules->ShopRefresh(true);
  // The refresh merges both ways: goods ever found in an earlier game become discovered in this
  // one, and materials found now are recorded as ever found.
  world->system.image.goodsEverDiscovered[30] = 1;
  p().materials[8].discovered = 1;
  world->system.image.bestDepartmentLevel[7] = 45;
  world->system.image.bestPurchaseLevel[3] = 12;
  rules->ShopRefresh(false);
  EXPECT_EQ(p().goods[30].discovered, 1);
  EXPECT_EQ(world->system.image.materialsEverDiscovered[8], 1);
  EXPECT_EQ(p().departments[7].departmentLevel, 45);
  EXPECT_EQ(p().destinations[3].purchaseLevel, 12);
}

// A new game on the sample game's own tables.
class NewGameTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // A second platform reads the sample game's master tables into this world. It lives only
    // during SetUp, and the fixed seed keeps the new game's random results the same on each run.
    FakePlatform game(QEL_GAME_DIR);
    LoadMasterTables(game, world->tables);
    world->random.Seed(3);
  }
};

TEST_F(NewGameTest, StartsWithThreeStaffSixteenFriendsAndTheBasicGoods) {
  // Set beforehand so the test can see the new game overwrite them: funds go to 1,000 and unit 40
  // leaves the roster.
  p().funds = 123;
  p().units[40].department = 10;
  rules->ShopRefresh(true);

  EXPECT_EQ(p().funds, 1'000);
  EXPECT_EQ(p().debt, 0);
  EXPECT_EQ(p().currentDestination, 1);
  for (int32_t id : ids::unit::kStartingStaff) {
    EXPECT_EQ(p().units[id].department, 10) << id;
    EXPECT_EQ(p().units[id].hired, 1) << id;
    EXPECT_EQ(p().units[id].level, 1) << id;
    EXPECT_GT(p().units[id].abilities[0].value, 0) << id;
  }
  for (int32_t id : ids::unit::kStartingFriends) {
    EXPECT_EQ(p().units[id].department, 11) << id;
    EXPECT_EQ(p().units[id].hired, 1) << id;
  }
  EXPECT_EQ(p().units[40].department, 0);

  int basics = 0;
  // Every used goods row with requiredRank 0 starts discovered with a stock of 20; the others
  // start with none.
  for (int id = 1; id < 1000; ++id) {
    const GoodsRow& row = world->tables.goods[size_t(id)];
    if (!row.used) continue;
    const bool basic = row.requiredRank == 0;
    basics += basic;
    EXPECT_EQ(p().goods[id].stock, basic ? 20 : 0) << id;
    EXPECT_EQ(p().goods[id].discovered, basic ? 1 : 0) << id;
  }
  EXPECT_GT(basics, 0);
  int consumable = 0, durable = 0;
  for (int id = 1; id < 1000; ++id) {
    const GoodsRow& row = world->tables.goods[size_t(id)];
    if (!row.used || row.requiredRank != 0) continue;
    // Categories 1 to 3 add to the consumable stock and 4 to 8 to the durable stock, 20 per basic
    // goods, each held at 999.
    consumable += row.category >= 1 && row.category <= 3 ? 20 : 0;
    durable += row.category >= 4 && row.category <= 8 ? 20 : 0;
  }
  EXPECT_EQ(p().consumableStock, std::min(999, consumable));
  EXPECT_EQ(p().durableStock, std::min(999, durable));
  // A new game lists and owns no offer below 150.
  for (int id = 1; id < 150; ++id) EXPECT_EQ(p().offers[id].offerOpen + p().offers[id].offerBought, 0) << id;
  for (int d = 1; d <= 10; ++d) {
    EXPECT_EQ(p().departments[d].memberLimit, 2) << d;
    EXPECT_EQ(p().departments[d].levelLimit, 20) << d;
    EXPECT_EQ(p().departments[d].wageCorrection, 100) << d;
  }
}

TEST_F(NewGameTest, StateDumpListsTheRosterOffersAndCatalogue) {
  rules->ShopRefresh(true);
  p().offers[5] = {1, 0};
  p().offers[30] = {1, 1};
  p().materials[3] = {4, 1, 0, {}};
  JsonWriter json;
  json.BeginObject();
  WriteShopState(json, *world);
  json.EndObject();
  const std::string& dump = json.str();
  // Counts occurrences of a fragment in the dump. The search resumes one character after each
  // match, so overlapping matches are counted too.
  auto count = [&](const std::string& needle) {
    int n = 0;
    for (size_t at = dump.find(needle); at != std::string::npos; at = dump.find(needle, at + 1)) ++n;
    return n;
  };
  for (int32_t id : ids::unit::kStartingStaff)
    EXPECT_EQ(count("{\"id\":" + std::to_string(id) + ",\"department\":10,"), 1) << id;
  EXPECT_EQ(count("\"department\":11,"), 16);
  // 19 hired units: the three starting staff and the 16 friends.
  EXPECT_EQ(count("\"hired\":1,\"unit_state\":"), 19);
  EXPECT_EQ(count("\"member_limit\":2,"), 10);
  // Offer 5 is open but not bought; offer 30 is both, so only 30 appears in the bought list.
  EXPECT_EQ(count("\"offers\":{\"open\":[5,30],\"bought\":[30]}"), 1);
  EXPECT_EQ(count("\"materials\":[{\"id\":3,\"count\":4}]"), 1);
  EXPECT_EQ(count("{\"id\":1,\"stock\":20}"), 1);
}

}  // namespace
}  // namespace qel
