// Money: funds and debt, the period totals, rent and interest, loans and repayment, support
// offers, department investments and the income report.
//
// Points are signed 32-bit like every figure of the record, but nothing here wraps: debt compounds
// every day and the period sums have no bound of their own, so each of them is held at the largest
// int32 instead.
#include <algorithm>    // std::min, std::max
#include <cmath>        // std::trunc
#include <cstdint>      // int32_t, int64_t
#include <string>       // questions and lines
#include <string_view>  // UTF-8 templates

#include "app/world.h"
#include "data/game_ids.h"
#include "shop/economy_tables.h"
#include "shop/economy_text.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

using offer_kind::kAcquisition;
using offer_kind::kFriend;
using offer_kind::kLoan;
using offer_kind::kRemodel;

// The rent adds up sales only to this, whatever the goods sold.
constexpr int64_t kRentSalesCap = 999'999'999;
// The last stage charges no interest.
constexpr int kFinalStage = 10;

// A real-valued amount truncated toward zero and held within int32.
int32_t HoldTruncated(double value) {
  if (value >= double(INT32_MAX)) return INT32_MAX;
  if (value <= double(INT32_MIN)) return INT32_MIN;
  return int32_t(std::trunc(value));
}

// A wide integer sum held within int32.
int32_t Hold(int64_t value) { return SaturatingAdd(0, value); }

bool IsOfferId(int offerId) { return offerId >= kFirstOfferId && offerId <= kLastOfferId; }

// The slot of department 1..10 in the stored wage counters, -1 for other ids.
int WageSlot(int departmentId) {
  for (int slot = 0; slot < 10; ++slot)
    if (kWageTotalDepartments[slot] == departmentId) return slot;
  return -1;
}

// The rent's share of the period's profit, before the loan shark's surcharge.
double RentRate(int64_t profit) {
  if (profit < 1'000) return 0.1;
  if (profit < 10'000) return 0.2;
  if (profit < 100'000) return 0.25;
  if (profit < 1'000'000) return 0.3;
  if (profit < 10'000'000) return 0.35;
  return 0.4;
}

}  // namespace

// ---- funds, debt and the period totals -----------------------------------------------------------

void GadgetShopRules::AddFunds(int32_t amount) {
  PlayerRecordImage& p = world_.player.image;
  const int64_t funds = int64_t(p.funds) + amount;
  if (funds < 0) {
    p.debt = SaturatingAdd(p.debt, -funds);
    p.funds = 0;
  } else {
    p.funds = int32_t(std::min<int64_t>(funds, kFundsCap));
  }
}

void GadgetShopRules::AddDebt(int32_t amount) {
  PlayerRecordImage& p = world_.player.image;
  p.debt = SaturatingAdd(p.debt, amount);
}

void GadgetShopRules::AddWageTotal(int departmentId, int32_t amount) {
  const int slot = WageSlot(departmentId);
  if (slot < 0) return;
  int32_t& total = world_.player.image.wageTotals[slot];
  total = SaturatingAdd(total, amount);
}

int32_t GadgetShopRules::WageTotal(int departmentId) const {
  const int slot = WageSlot(departmentId);
  return slot < 0 ? 0 : world_.player.image.wageTotals[slot];
}

void GadgetShopRules::ResetPeriodTotals() {
  PlayerRecordImage& p = world_.player.image;
  for (GadgetGoodsState& goods : p.goods) goods.sales = 0;
  for (int32_t& total : p.wageTotals) total = 0;
}

// ---- rent, interest and loans --------------------------------------------------------------------

int32_t GadgetShopRules::ExpectedRent() {
  PlayerRecordImage& p = world_.player.image;
  int64_t sales = 0;
  for (const GadgetGoodsState& goods : p.goods) sales = std::min(sales + goods.sales, kRentSalesCap);
  // Standby wages (department 10) are not the shop's working costs.
  int64_t wages = 0;
  for (int d = department::kCooking; d <= department::kDevelopment; ++d) wages += WageTotal(d);
  const int64_t profit = sales - wages;
  // While the loan shark is in town the landlord takes a little more.
  const bool sharkInTown = world_.events.IsEventDone(ids::event::kLoanSharkArrives) &&
                           !world_.events.IsEventDone(ids::event::kLoanSharkDefeated);
  const double rate = (sharkInTown ? 0.05 : 0.0) + RentRate(profit);
  const int32_t share = std::max(0, HoldTruncated(rate * double(profit)));
  p.expectedRent = SaturatingAdd(share, int64_t(100) * p.stageNumber);
  return p.expectedRent;
}

int32_t GadgetShopRules::DailyInterest() const {
  const PlayerRecordImage& p = world_.player.image;
  if (p.stageNumber == kFinalStage) return 0;
  return HoldTruncated(double(p.debt) * 0.05);
}

int32_t GadgetShopRules::LoanAmount() const {
  const int64_t s = world_.player.image.stageNumber;
  const int64_t perStage = s <= 4 ? 30'000 : s == 5 ? 90'000 : 180'000;
  return Hold(perStage * (s - 1));
}

std::string GadgetShopRules::RepaymentQuestion() {
  const PlayerRecordImage& p = world_.player.image;
  if (p.debt < 1) {
    SayLine(world_, ids::character::kLender, "返済の必要はありませんよ");
    return {};
  }
  return FillText(ToSjis(world_, "現在の額は【%d点】ですね。<br>返済して頂けますか？"), {ToText(p.debt)});
}

void GadgetShopRules::Repay() {
  PlayerRecordImage& p = world_.player.image;
  if (p.debt < 1) return;
  // What the funds cannot cover comes straight back as debt.
  const int32_t owed = p.debt;
  p.debt = 0;
  AddFunds(-owed);
  world_.PlaySe(ids::se::kPay);
}

// ---- offers ----------------------------------------------------------------------------------------

int32_t GadgetShopRules::RemodelPrice(int offerId) const {
  if (!IsOfferId(offerId)) return 0;
  const OfferRow& row = world_.tables.offers[size_t(offerId)];
  // The price goes through hundreds as a real number and is truncated back, so a price that is
  // not a whole number of hundreds can lose a point (29 becomes 28). Kept: it is the game's price.
  const double hundreds = std::trunc(double(row.price) / 100.0 * 100.0);
  const double step = double(row.rank) + 1.0;
  return HoldTruncated(hundreds * step * step * step);
}

int32_t GadgetShopRules::OfferPrice(int offerId) const {
  if (!IsOfferId(offerId)) return 0;
  const OfferRow& row = world_.tables.offers[size_t(offerId)];
  if (row.kind == kRemodel) return RemodelPrice(offerId);
  if (row.kind == kLoan) return LoanAmount();
  return row.price;
}

std::string GadgetShopRules::OfferQuestion(int offerId) {
  if (!IsOfferId(offerId)) return {};
  const OfferRow& row = world_.tables.offers[size_t(offerId)];
  const GadgetOfferState& state = world_.player.image.offers[offerId];
  if (!row.used || !state.offerOpen || state.offerBought) return {};
  const std::string funds = ToText(world_.player.image.funds);
  const std::string price = ToText(OfferPrice(offerId));
  switch (row.kind) {
    case kLoan:
      if (world_.player.image.debt > 0) {
        SayLine(world_, ids::character::kLender, "まずは借金を完済してからお願いしますね");
        return {};
      }
      return FillText(ToSjis(world_, "援助できるのは【%d点】ですね<br>(現在の資金【%d点】)"), {price, funds});
    case kRemodel:
      return FillText(ToSjis(world_, "この改装は【%d点】で承ります<br>(現在の資金【%d点】)"), {price, funds});
    case kFriend:
    case kAcquisition:
      return FillText(ToSjis(world_, "【%d点】でお友達にします。<br>(現在の資金【%d点】)"), {price, funds});
    default:
      return {};
  }
}

bool GadgetShopRules::AcceptOffer(int offerId) {
  if (!IsOfferId(offerId)) return false;
  const OfferRow& row = world_.tables.offers[size_t(offerId)];
  PlayerRecordImage& p = world_.player.image;
  GadgetOfferState& state = p.offers[offerId];
  if (!row.used || !state.offerOpen || state.offerBought) return false;
  const int32_t price = OfferPrice(offerId);
  if (row.kind == kLoan) {
    // A loan is never marked bought: it can be taken again once the debt is repaid.
    if (p.debt > 0) return false;
    SayLine(world_, ids::character::kLender, "利子はターン終了時に徴収します。<br>こまめな返済をお勧めしますよ");
    AddFunds(price);
    AddDebt(price);
    world_.PlaySe(ids::se::kPay);
    return true;
  }
  if (row.kind != kRemodel && row.kind != kFriend && row.kind != kAcquisition) return false;
  if (p.funds < price) {
    SayLine(world_, ids::character::kLender, "資金が不足していますね");
    return false;
  }
  // What the offer brings arrives with the next shop refresh.
  state.offerBought = 1;
  AddFunds(-price);
  world_.PlaySe(ids::se::kPay);
  return true;
}

void GadgetShopRules::SetOfferPrice(int offerId, int32_t price) {
  if (IsOfferId(offerId)) world_.tables.offers[size_t(offerId)].price = price;
}

void GadgetShopRules::WithdrawOffer(int offerId) {
  if (IsOfferId(offerId)) world_.player.image.offers[offerId].offerOpen = 0;
}

bool GadgetShopRules::IsOfferBought(int offerId) const {
  return IsOfferId(offerId) && world_.player.image.offers[offerId].offerBought != 0;
}

// ---- investments -----------------------------------------------------------------------------------

int32_t GadgetShopRules::InvestmentPrice(int departmentId, int method) const {
  if (departmentId < 0 || departmentId >= kDepartmentRecordCount) return 0;
  const GadgetDepartmentState& d = Department(departmentId);
  double base = 0;
  switch (method) {
    case invest::kLowerWages:
    case invest::kRaiseWages:
      base = 100;
      break;
    case invest::kRaiseLevelLimit: {
      const double k = d.levelLimit / 20;
      base = 2'000 * k * k;
      break;
    }
    case invest::kFasterLevels:
    case invest::kFasterSkills: {
      const double g = double(d.growthInvestments) + 1;
      base = 100 * g * g * g;
      break;
    }
    case invest::kRaiseSkillLimit: {
      // The skill limit grows dearer by one power of k at each of three thresholds.
      const double k = double(d.skillLimit) + 1;
      const int power = k < 5 ? 2 : k <= 8 ? 3 : k <= 12 ? 4 : 5;
      base = 500;
      for (int i = 0; i < power; ++i) base *= k;
      break;
    }
    default:
      return 0;
  }
  return HoldTruncated(DepartmentRow(departmentId).wageFactor * base);
}

bool GadgetShopRules::InvestmentEnabled(int departmentId, int method) const {
  if (departmentId < 0 || departmentId >= kDepartmentRecordCount) return false;
  const GadgetDepartmentState& d = Department(departmentId);
  switch (method) {
    case invest::kLowerWages: return d.wageCorrection > kMinWageCorrection;
    case invest::kRaiseWages: return d.wageCorrection < kMaxWageCorrection;
    case invest::kRaiseLevelLimit: return d.levelLimit < kMaxLevelLimit;
    case invest::kFasterLevels: return d.levelGrowthRate < kMaxLevelGrowthRate;
    case invest::kRaiseSkillLimit: return d.skillLimit < kMaxSkillLimit;
    case invest::kFasterSkills: return d.skillGrowthRate < kMaxSkillGrowthRate;
    default: return false;
  }
}

bool GadgetShopRules::Invest(int departmentId, int method) {
  // The page only offers enabled buttons; refusing the others here keeps a stray call from
  // taking money for a value the refresh would clamp straight back.
  if (!InvestmentEnabled(departmentId, method)) return false;
  const int32_t price = InvestmentPrice(departmentId, method);
  PlayerRecordImage& p = world_.player.image;
  if (p.funds < price) {
    SayLine(world_, ids::character::kShizuku, "資金が足りないわね");
    return false;
  }
  world_.PlaySe(ids::se::kPay);
  p.funds -= price;
  GadgetDepartmentState& d = Department(departmentId);
  switch (method) {
    case invest::kLowerWages: d.wageCorrection -= 10; break;
    case invest::kRaiseWages: d.wageCorrection += 10; break;
    case invest::kRaiseLevelLimit: d.levelLimit += 20; break;
    case invest::kFasterLevels:
      d.levelGrowthRate += 10;
      d.growthInvestments += 1;
      break;
    case invest::kRaiseSkillLimit: d.skillLimit += 1; break;
    case invest::kFasterSkills:
      d.skillGrowthRate += 1;
      d.growthInvestments += 1;
      break;
    default: break;
  }
  RefreshDepartments(false);
  return true;
}

// ---- the income report -----------------------------------------------------------------------------

void GadgetShopRules::FillReport(IncomeReport& report) {
  report = IncomeReport{};
  for (int d = department::kCooking; d <= department::kStandby; ++d) {
    report.wages[d] = std::min(WageTotal(d), kReportFigureCap);
    report.wageTotal += report.wages[d];
  }
  PlayerRecordImage& p = world_.player.image;
  int64_t sales[10] = {};
  for (int id = 1; id < int(world_.tables.goods.size()); ++id) {
    const GoodsRow& row = world_.tables.goods[size_t(id)];
    if (!row.used || row.category < 1 || row.category > 9 || p.goods[id].sales == 0) continue;
    report.categoryKinds[row.category] += 1;
    sales[row.category] += p.goods[id].sales;
  }
  int64_t total = 0;
  for (int c = 1; c <= 9; ++c) {
    report.categorySales[c] = Hold(std::min<int64_t>(sales[c], kReportFigureCap));
    report.salesKinds += report.categoryKinds[c];
    total += sales[c];
  }
  report.salesTotal = Hold(std::min<int64_t>(total, kReportFigureCap));
  p.periodSalesKinds = report.salesKinds;
  p.periodSalesTotal = report.salesTotal;
  report.expectedRent = ExpectedRent();
}

}  // namespace qel
