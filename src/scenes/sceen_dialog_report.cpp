/*
 * Shows the end-of-day income report and counts its figures up into place. Bind converts the fixed
 * texts once. Prepare fills report_ from the shop rules, zeroes shown_, starts the close timer and
 * picks the speaker. Each Draw first eases every shown_ figure one step toward report_ and takes a
 * frame off the timer, then draws both columns from shown_. HandleInput closes the dialog on the
 * first tick after the timer runs out, handing back -1, and a left click halves the time left.
 */
#include "scenes/sceen_dialog_report.h"

#include <algorithm>  // min

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

constexpr int kOpeningFadeFrames = 30;
constexpr int kLastStage = 10;
constexpr int kLineHeight = 25;
constexpr int kStandbyDepartment = 10;
constexpr int kWorkingDepartments = 9;
constexpr int kCategories = 9;

// Stage 1: the advisor sums up, by a draw of 0..5 (5 counts as the last line).
constexpr const char* kFirstStageSpeeches[] = {"今回の収支をまとめたわ", "今回の結果よ", "レポートをまとめたわ。読んでみる？",
                                               "今回の店の売上げをまとめたわ", "だりーわねぇ"};

// Every figure of a report, for walking them together.
template <class F>
void ForEachFigure(IncomeReport& a, const IncomeReport& b, F&& f) {
  // Wages 0..10 and categories 0..9 are all walked, though the columns draw from index 1; a figure
  // left out here would stay at the zero Prepare gives shown_.
  for (int i = 0; i < 11; ++i) f(a.wages[i], b.wages[i]);
  f(a.wageTotal, b.wageTotal);
  for (int i = 0; i < 10; ++i) f(a.categoryKinds[i], b.categoryKinds[i]), f(a.categorySales[i], b.categorySales[i]);
  f(a.salesKinds, b.salesKinds);
  f(a.salesTotal, b.salesTotal);
  f(a.expectedRent, b.expectedRent);
}

}  // namespace

void SceenDialogReportSyuusi::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  timer_ = 0;
  // The formats keep their printf fields (%s, %7d, %3d, %d) for FormatSjis at draw time.
  texts_.wagesHeading = Sjis(world, "部門別人件費");
  texts_.salesHeading = Sjis(world, "商品部門別売上(当期)");
  texts_.department = Sjis(world, "%s部門");
  texts_.points = Sjis(world, "%7d点");
  texts_.kinds = Sjis(world, "%3d種");
  texts_.standby = Sjis(world, "待機");
  texts_.total = Sjis(world, "合計");
  texts_.rent = Sjis(world, "場所代");
  texts_.autoClose = Sjis(world, "あと%d秒で、このダイアログを自動終了します");
  texts_.lastStage = Sjis(world, "これが最後の戦いですね。<br>今回の徴収は勘弁してあげますよ");
  texts_.collect = Sjis(world, "お疲れ様でした。<br>今回の徴収分は【%d点】になります");
}

void SceenDialogReportSyuusi::ResetDialog() {
  OpenWithFade(kOpeningFadeFrames);
  world_->PlaySe(ids::se::kOpen);
  selection_ = 0;
}

bool SceenDialogReportSyuusi::showsRent() const { return world_->player.image.stageNumber >= 2; }

void SceenDialogReportSyuusi::ChooseSpeech() {
  const int stage = world_->player.image.stageNumber;
  if (stage <= 1) {
    layout_.faceCharacter = ids::character::kShizuku;
    // std::min holds the index to 4, the last of the five lines, for any draw above it.
    SetSpeech(Sjis(*world_, kFirstStageSpeeches[std::min(world_->random.Next(5), 4)]));
  } else if (stage == kLastStage) {
    layout_.faceCharacter = ids::character::kLender;
    SetSpeech(texts_.lastStage);
  } else {
    layout_.faceCharacter = ids::character::kLender;
    // Stages 2 to 9 show the lender announcing the daily interest as the amount collected.
    SetSpeech(FormatSjis(texts_.collect, ShopRulesOf(*world_).DailyInterest()));
  }
}

void SceenDialogReportSyuusi::Prepare() {
  report_ = IncomeReport{};
  ShopRulesOf(*world_).FillReport(report_);
  // Zeroed so that every figure counts up from 0 after each opening.
  shown_ = IncomeReport{};
  timer_ = kAutoCloseFrames;
  layout_.framePicture = ids::picture::kReportFrame;
  layout_.frameX = 180;
  layout_.frameY = 93;
  layout_.headingPicture = ids::picture::kReportHeading;
  layout_.headingX = 872;
  layout_.headingY = 75;
  layout_.faceX = 221;
  layout_.faceY = 130;
  ChooseSpeech();
}

int32_t SceenDialogReportSyuusi::EaseToward(int32_t shown, int32_t target) {
  // Integer division truncates toward zero, and the single step then closes any gap the division
  // leaves, so the figure lands exactly on target without overshooting. Example: 0 toward 100
  // gives 5, then 6; 95 toward 100 gives 0, then 96.
  shown += (target - shown) / 20;
  if (shown < target) ++shown;
  if (shown > target) --shown;
  return shown;
}

void SceenDialogReportSyuusi::EaseFigures() {
  // The rent follows the day as it stands, unless the story has fixed it.
  if (showsRent() && !world_->events.GetFlag(ids::flag::kStoryMark181))
    report_.expectedRent = ShopRulesOf(*world_).ExpectedRent();
  ForEachFigure(shown_, report_, [](int32_t& s, int32_t t) { s = EaseToward(s, t); });
}

void SceenDialogReportSyuusi::DrawWages(int x, int y) {
  World& w = *world_;
  GadgetShopRules rules = ShopRulesOf(w);
  DrawTextAt(w, 5, x, y, texts_.wagesHeading);
  for (int d = 1; d <= kWorkingDepartments; ++d) {
    y += kLineHeight;
    DrawTextAt(w, 5, x, y, FormatSjis(texts_.department, rules.DepartmentName(d).c_str()));
    // wages[d] is indexed by department number 1..9; the standby line below reads index 10.
    DrawTextAt(w, 5, x + 110, y, FormatSjis(texts_.points, shown_.wages[d]));
  }
  y += kLineHeight;
  DrawTextAt(w, 5, x, y, texts_.standby);
  DrawTextAt(w, 5, x + 110, y, FormatSjis(texts_.points, shown_.wages[kStandbyDepartment]));
  y += kLineHeight;
  DrawTextAt(w, 5, x, y, texts_.total);
  DrawTextAt(w, 5, x + 110, y, FormatSjis(texts_.points, shown_.wageTotal));
}

void SceenDialogReportSyuusi::DrawSales(int x, int y) {
  World& w = *world_;
  GadgetShopRules rules = ShopRulesOf(w);
  DrawTextAt(w, 5, x, y, texts_.salesHeading);
  for (int c = 1; c <= kCategories; ++c) {
    y += kLineHeight;
    DrawTextAt(w, 5, x, y, FormatSjis(texts_.department, rules.CategoryName(c).c_str()));
    DrawTextAt(w, 5, x + 110, y, FormatSjis(texts_.kinds, shown_.categoryKinds[c]));
    DrawTextAt(w, 5, x + 170, y, FormatSjis(texts_.points, shown_.categorySales[c]));
  }
  y += kLineHeight;
  DrawTextAt(w, 5, x, y, texts_.total);
  DrawTextAt(w, 5, x + 110, y, FormatSjis(texts_.kinds, shown_.salesKinds));
  // Only the sales total is capped for display; report_ keeps the full value.
  DrawTextAt(w, 5, x + 170, y, FormatSjis(texts_.points, std::min(shown_.salesTotal, kReportFigureCap)));
  if (showsRent()) {
    y += kLineHeight;
    DrawTextAt(w, 5, x, y, texts_.rent);
    DrawTextAt(w, 5, x + 170, y, FormatSjis(texts_.points, shown_.expectedRent));
  }
}

void SceenDialogReportSyuusi::Draw() {
  World& w = *world_;
  EaseFigures();
  // The countdown runs in Draw, so time passes only on frames the report is drawn.
  if (timer_ > 0) --timer_;
  DrawDialogFrame();
  DrawFaceAndSpeech();
  SetAlpha(w, block().alphaFactor);
  DrawWages(330, 250);
  DrawSales(630, 250);
  // Whole seconds by truncation: 599 frames shows 9, and the last 59 frames show 0.
  DrawTextAt(w, 5, 600, 580, FormatSjis(texts_.autoClose, timer_ / 60));
  ResetBlend(w);
}

bool SceenDialogReportSyuusi::HandleInput(int message) {
  // The running and not-ending checks keep the close from firing again during the closing fade.
  if (message == msg::kTick && timer_ < 1 && block().running && !block().ending) {
    world_->PlaySe(ids::se::kCancel);
    world_->dialog.reportResult = -1;
    CloseDialog();
  } else if (message == msg::kLeftButtonUp) {
    // 600 becomes 300, then 150; at 1 a click gives 0, so the next tick closes the report.
    timer_ /= 2;
  }
  // A right click does nothing: only the clock, hurried by clicks, ends the report.
  return true;
}

}  // namespace qel
