// The shop management menus of the main screen: what they do every frame and on each click and
// wheel notch. Drawing is in shop_menu_draw.cpp, the lists in shop_menu_lists.cpp.
#include "scenes/shop_menu.h"

#include <algorithm>  // std::clamp, std::max
#include <iterator>   // std::size of the target arrays

#include "app/scene.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/shop_menu_pages.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"

namespace qel {
namespace {

using shop_menu::kBarEntries;

// How many frames a change of clock phase stays marked as a slide from the previous phase.
constexpr int kPhaseSlideFrames = 30;
// The clock phase that starts the busy-hours event.
constexpr int32_t kBusyPhase = 3;
// Acquisitions are explained once they matter, from stage 3 on.
constexpr int32_t kAcquisitionLessonStage = 3;
// Support and purchasing come with the second stage, and so does the repayment button.
constexpr int32_t kSecondStage = 2;
// Offer kinds are numbered 1 to 4 and categories 1 to 9; tab k picks kind or category k + 1.
constexpr int kOfferKindCount = 4;
constexpr int kCategoryCount = 9;

// Entries of the system menu, in the dialog's order.
enum SystemChoice { kSystemSave = 0, kSystemLoad = 1, kSystemOptions = 2, kSystemTitle = 3 };

}  // namespace

// ---- ShopMenu ------------------------------------------------------------------------------------

ShopMenu::ShopMenu() : pages_(std::make_unique<Pages>()) {}
// Defined here, where Pages is a complete type, so that the unique_ptr can delete it.
ShopMenu::~ShopMenu() = default;

// Must run before OnEnter or any input call, because every Pages method reaches the world, the
// owner and the main-screen state through these pointers.
void ShopMenu::Bind(World& world, SceenBase& owner, MainScreenState& state, MainScreenActions& actions) {
  Pages& p = *pages_;
  p.world = &world;
  p.owner = &owner;
  p.state = &state;
  p.actions = &actions;
  p.unitPages.Bind(world, owner, state, actions);
  p.LoadTexts();
}

void ShopMenu::OnEnter() {
  Pages& p = *pages_;
  p.owner->AddMouseTargetGroup(p.barTabs, kBarEntries);
  p.owner->AddMouseTargetGroup(p.buttons, shop_menu::kButtonCount);
  p.owner->AddMouseTargetGroup(p.pageTabs, std::size(p.pageTabs));
  p.owner->AddMouseTargetGroup(p.offers, shop_menu::kOfferSlots);
  p.owner->AddMouseTargetGroup(p.destinations, shop_menu::kDestinationSlots);
  p.owner->AddMouseTargetGroup(p.items, shop_menu::kItemSlots);
  p.owner->AddMouseTargetGroup(p.itemArrows, std::size(p.itemArrows));
  p.owner->AddMouseTargetGroup(p.departmentBoxes, std::size(p.departmentBoxes));
  p.owner->AddMouseTargetGroup(p.investButtons, invest::kCount);
  // The shown counters start at their targets, so entering does not replay an ease from old
  // values.
  shop_menu::StatusTargets(*p.world, p.shownCounters);
  // Taking the current phase here keeps UpdateClockPhase from starting a slide on the first frame.
  p.lastPhase = p.world->player.image.clockPhase;
  p.phaseSlide = 0;
  p.waiting = Pages::Waiting::kNone;
}

void ShopMenu::FrameLogic() {
  Pages& p = *pages_;
  // Cleared every frame. TakeDialogAnswers runs next, so an answer taken this frame marks the
  // input as spent and stops the same click from also acting on the menu.
  p.inputSpent = false;
  p.TakeDialogAnswers();
  p.EaseStatus();
  p.UpdateClockPhase();
  const MainScreenState& s = *p.state;
  // Level 1 is the bar. Leaving it forgets the pointed tab, so on returning the entry under the
  // pointer is highlighted again.
  if (s.menuLevel == 1)
    p.BarRules();
  else
    p.pointedTab = -1;
  if (s.menuLevel < 2) return;
  if (s.menuPage == menu_page::kWageReport) {
    // The wage report is rebuilt from the rules on every frame while its page is open.
    p.report = IncomeReport{};
    p.Rules().FillReport(p.report);
  }
  if (s.menuPage == menu_page::kUnits || s.menuPage == menu_page::kInstructions) p.unitPages.FrameLogic(s.menuPage);
}

bool ShopMenu::Click() {
  Pages& p = *pages_;
  MainScreenState& s = *p.state;
  // Returning false lets the caller handle the click when no menu is open. From here on the click
  // is always claimed, even when input is blocked.
  if (s.menuLevel <= 0) return false;
  if (p.InputBlocked()) return true;
  for (int b = 0; b < shop_menu::kButtonCount; ++b) {
    if (p.buttons[b].visible && p.buttons[b].hovered) {
      p.ButtonAction(b);
      return true;
    }
  }
  // On the bar a click anywhere opens the highlighted entry.
  if (s.menuLevel == 1) {
    p.OpenEntry(s.menuCursor);
    return true;
  }
  // With a page open, a click on another entry's tab goes straight to that page.
  for (int e = 0; e < shop_menu::kBarEntries; ++e) {
    // Skips the page already open, since menuPage is entry + 1.
    if (!p.barTabs[e].visible || !p.barTabs[e].hovered || e == s.menuPage - 1) continue;
    s.menuCursor = e;
    p.OpenEntry(e);
    return true;
  }
  p.ClickPage();
  return true;
}

bool ShopMenu::Wheel(int direction) {
  Pages& p = *pages_;
  MainScreenState& s = *p.state;
  if (s.menuLevel <= 0) return false;
  if (p.InputBlocked()) return true;
  if (s.menuLevel == 1)
    s.menuCursor = shop_menu::MoveBarCursor(s.menuCursor, direction);
  else
    p.WheelPage(direction);
  return true;
}

bool ShopMenu::FlipPage(int direction) {
  Pages& p = *pages_;
  MainScreenState& s = *p.state;
  if (s.menuLevel <= 0) return false;
  if (p.InputBlocked()) return true;
  if (s.menuLevel == 1) {
    s.menuCursor = shop_menu::MoveBarCursor(s.menuCursor, direction);
    return true;
  }
  // FlipTab consumes the flip on pages that have tabs. At level 3 a flip does nothing more.
  if (p.FlipTab(direction) || s.menuLevel != 2) return true;
  // The next page of the bar that is shown.
  for (int n = 1; n < shop_menu::kBarEntries; ++n) {
    // Wraps in both directions. With N entries, page 1 (entry 0) and direction -1 give ((0 - 1) %
    // N + N) % N = N - 1. Hidden entries are skipped, with up to N - 1 tries.
    const int e = ((s.menuPage - 1 + (direction < 0 ? -n : n)) % shop_menu::kBarEntries + shop_menu::kBarEntries) %
                  shop_menu::kBarEntries;
    if (!p.barTabs[e].visible) continue;
    s.menuCursor = e;
    p.OpenEntry(e);
    return true;
  }
  return true;
}

void ShopMenu::OpenSystemMenu() {
  Pages& p = *pages_;
  if (p.InputBlocked() || !p.buttons[shop_menu::kButtonSystem].visible) return;
  p.ButtonAction(shop_menu::kButtonSystem);
}

bool ShopMenu::Back() {
  Pages& p = *pages_;
  const MainScreenState& s = *p.state;
  if (s.menuLevel < 1) return false;
  // While a question of the menus is up the click is theirs, and nothing goes back.
  if (p.InputBlocked()) return true;
  // Levels 1 and 2 have no going back here; returning false hands the step to the caller.
  if (s.menuLevel < 3) return false;
  if (s.menuPage == menu_page::kUnits || s.menuPage == menu_page::kInstructions) return p.unitPages.Back(s.menuPage);
  return false;
}

// ---- binding and the frame -----------------------------------------------------------------------

void ShopMenu::Pages::LoadTexts() {
  World& w = *world;
  ShopMenuTexts& t = texts;
  t.barHint = Sjis(w, "ショップ運営メニューは、スクロールボタンで選択・どこでもクリックで開くこともできます。");
  t.hidden = Sjis(w, "？？？？？？？？");
  t.marketPrice = Sjis(w, "時価");
  // Index 0 of offerKinds is left unset, matching the kinds numbered from 1.
  for (int k = 1; k <= kOfferKindCount; ++k) t.offerKinds[k] = Sjis(w, kOfferKindLabels[size_t(k)]);
  t.supportHelp[0] = Sjis(w, "資金を使って、経営をサポートしますよ。");
  t.supportHelp[1] = Sjis(w, "【投資】と併せて、計画的にどうぞ");
  t.purchasingHelp[0] = Sjis(w, "不要なものは解除しておくと効率的ね");
  t.purchasingHelp[1] = Sjis(w, "アイテムを無色にすると、入手や生産を無視するわ。");
  t.nearlyInvented[0] = Sjis(w, "あとちょっとで商品化できそうよ");
  t.nearlyInvented[1] = Sjis(w, "【素材が不足】か、【開発部門】の技能が不足しているわ。");
  t.rank = Sjis(w, "ランク%s");
  t.pointsFrom = Sjis(w, "%d点～");
  t.points8 = Sjis(w, "%8d点");
  // Number-only formats are stored as they are, without conversion.
  t.stock = "%3d";
  t.pageCounter = "%d/%d";
  t.wagesHeading = Sjis(w, "部門別人件費");
  t.salesHeading = Sjis(w, "商品部門別売上(当期)");
  t.department = Sjis(w, "%s部門");
  t.points7 = Sjis(w, "%7d点");
  t.kinds = Sjis(w, "%3d種");
  t.standby = Sjis(w, "待機");
  t.total = Sjis(w, "合計");
  t.rent = Sjis(w, "予想場所代");
  t.chooseDepartment = Sjis(w, "まずは投資する部門を選んでね");
  t.investCaution = Sjis(w, "投資額はだんだん上がるから、注意して選ぶのよ");
  t.chooseMethod = Sjis(w, "投資方法を選んでね。");
  t.wages = Sjis(w, "人件費");
  t.wageCorrection = Sjis(w, "人件費補正");
  t.levelLimit = Sjis(w, "レベル限界");
  t.levelGrowth = Sjis(w, "レベル成長率");
  t.skillLimit = Sjis(w, "技能限界");
  t.skillGrowth = Sjis(w, "技能成長率");
  t.pointsValue = Sjis(w, "%d点");
  t.percentValue = Sjis(w, "%d％");
  t.memberLevel = "%3d";
  for (int m = 0; m < invest::kCount; ++m) {
    t.methodButtons[m] = Sjis(w, kInvestmentMethods[size_t(m)].button);
    t.methodHelp[m] = Sjis(w, kInvestmentMethods[size_t(m)].help);
  }
  t.systemTitle = Sjis(w, "システムメニューを選択してください");
  const char* const entries[4] = {"データセーブ", "データロード", "オプション", "タイトルに戻る"};
  const char* const help[4] = {"ここまでの内容をセーブします", "セーブデータをよみこみます", "キーコンフィグとかします",
                               "タイトルに戻ります"};
  for (int i = 0; i < 4; ++i) t.systemEntries[i] = Sjis(w, entries[i]), t.systemHelp[i] = Sjis(w, help[i]);
  t.daysLeft = Sjis(w, "残り日数");
  const char* const labels[shop_menu::kStatusCounters] = {"評判", "来客", "泥棒", "耐久品", "消耗品", "素材", "資金", "借金"};
  for (int i = 0; i < shop_menu::kStatusCounters; ++i) t.statusLabels[i] = Sjis(w, labels[i]);
}

// A fresh rules object is built from the world on each call.
GadgetShopRules ShopMenu::Pages::Rules() const { return ShopRulesOf(*world); }

bool ShopMenu::Pages::StartEventOnce(int eventId) { return world->events.QueueEvent(eventId, true, true, false); }

bool ShopMenu::Pages::InputBlocked() const {
  // Input is blocked while a dialog answer is awaited, after an answer was taken this frame, or
  // while the owner scene refuses input.
  return waiting != Waiting::kNone || inputSpent || !owner->block().acceptsInput;
}

void ShopMenu::Pages::EaseStatus() {
  // Each frame, every shown counter moves one EaseCounter step toward its current target.
  int32_t targets[shop_menu::kStatusCounters];
  shop_menu::StatusTargets(*world, targets);
  for (int i = 0; i < shop_menu::kStatusCounters; ++i)
    shownCounters[i] = shop_menu::EaseCounter(shownCounters[i], targets[i]);
}

void ShopMenu::Pages::UpdateClockPhase() {
  PlayerRecordImage& p = world->player.image;
  // The phase is derived from dayClock every frame and written back into the player record.
  p.clockPhase = shop_menu::ClockPhase(p.dayClock);
  // A phase change restarts a 30-frame slide from the old phase; otherwise the slide counts down
  // to 0.
  if (p.clockPhase != lastPhase) {
    phaseSlideFrom = lastPhase;
    phaseSlide = kPhaseSlideFrames;
    lastPhase = p.clockPhase;
  } else if (phaseSlide > 0) {
    --phaseSlide;
  }
  if (p.clockPhase == kBusyPhase) StartEventOnce(ids::event::kBusyHours);
}

void ShopMenu::Pages::BarRules() {
  StartEventOnce(ids::event::kMenuBar);
  // The support and purchasing tabs are switched on from stage 2 and off before it, on every frame
  // the bar is shown.
  const int on = world->player.image.stageNumber >= kSecondStage ? 1 : 0;
  world->events.SetFlag(ids::flag::kSupportTab, on);
  world->events.SetFlag(ids::flag::kPurchasingTab, on);
  // Pointing at an entry highlights it when the pointer arrives there; the wheel then moves the
  // highlight on from it.
  int pointed = -1;
  // If several tabs report hovered, the last one wins.
  for (int e = 0; e < kBarEntries; ++e)
    if (barTabs[e].hovered) pointed = e;
  // Only a change of the pointed entry moves the cursor, so a wheel notch can move the highlight
  // away while the pointer stays put.
  if (pointed >= 0 && pointed != pointedTab) state->menuCursor = pointed;
  pointedTab = pointed;
}

// ---- dialogs -------------------------------------------------------------------------------------

void ShopMenu::Pages::TakeDialogAnswers() {
  switch (waiting) {
    case Waiting::kNone:
      return;
    case Waiting::kSystemMenu: {
      SceneStateBlock& selecter = world->blocks[scene::kSelecter];
      // Waits, frame by frame, until the selection dialog reports closed.
      if (!selecter.closed) return;
      selecter.closed = 0;
      owner->block().acceptsInput = 1;
      waiting = Waiting::kNone;
      inputSpent = true;
      ActOnSystemChoice(world->dialog.selected);
      return;
    }
    case Waiting::kRepayment:
    case Waiting::kOffer: {
      // Polled every frame; a negative answer means the question is still showing.
      const int answer = owner->AskYesNo(question);
      if (answer < 0) return;
      // waiting is cleared before acting, so the answer is used only once.
      const Waiting was = waiting;
      waiting = Waiting::kNone;
      inputSpent = true;
      // Only answer 0, the first button, carries out the repayment or the offer.
      if (answer != 0) return;
      if (was == Waiting::kRepayment)
        Rules().Repay();
      else
        Rules().AcceptOffer(waitingOffer);
      return;
    }
  }
}

void ShopMenu::Pages::OpenSystemMenu() {
  StartEventOnce(ids::event::kSystemMenu);
  world->PlaySe(ids::se::kQuestion);
  // The owner takes no input until TakeDialogAnswers sees the dialog closed.
  owner->block().acceptsInput = 0;
  DialogRequest& r = world->dialog;
  r.ClearSelecter();
  r.title = texts.systemTitle;
  for (int i = 0; i < DialogRequest::kEntryCount; ++i) {
    r.entries[i].shown = true;
    r.entries[i].selectable = true;
    r.entries[i].label = texts.systemEntries[i];
    r.entries[i].help[0] = texts.systemHelp[i];
  }
  // A right click leaves the menu without a choice.
  r.mayCancel = true;
  world->blocks[scene::kSelecter].openRequest = 1;
  waiting = Waiting::kSystemMenu;
}

void ShopMenu::Pages::ActOnSystemChoice(int choice) {
  switch (choice) {
    case kSystemSave: world->blocks[scene::kSave].openRequest = 1; break;
    case kSystemLoad: world->blocks[scene::kLoad].openRequest = 1; break;
    case kSystemOptions: world->blocks[scene::kOptions].openRequest = 1; break;
    // Asks the frame loop for a reset instead of opening a scene.
    case kSystemTitle: world->frame.resetRequest = 1; break;
    default: break;  // cancelled
  }
}

void ShopMenu::Pages::AskRepayment() {
  question = Rules().RepaymentQuestion();
  // No debt: the lender has said so, and there is nothing to ask.
  if (question.empty()) return;
  // The question stays stored so that TakeDialogAnswers can keep asking it each frame.
  waiting = Waiting::kRepayment;
  owner->AskYesNo(question);
}

void ShopMenu::Pages::ChooseOffer(int32_t offerId) {
  question = Rules().OfferQuestion(offerId);
  if (question.empty()) return;
  waiting = Waiting::kOffer;
  // The offer is remembered for AcceptOffer until the answer arrives.
  waitingOffer = offerId;
  owner->AskYesNo(question);
}

bool ShopMenu::Pages::RepaymentShown() const { return world->player.image.stageNumber >= kSecondStage; }

void ShopMenu::Pages::ButtonAction(int button) {
  switch (button) {
    case shop_menu::kButtonMemo: world->blocks[scene::kMemo].openRequest = 1; break;
    case shop_menu::kButtonHistory: world->blocks[scene::kHistory].openRequest = 1; break;
    case shop_menu::kButtonSystem: OpenSystemMenu(); break;
    case shop_menu::kButtonRepay:
      // The repay button acts only from stage 2 on.
      if (RepaymentShown()) AskRepayment();
      break;
    default: break;
  }
}

// ---- opening a page ------------------------------------------------------------------------------

void ShopMenu::Pages::OpenDepartment(int departmentId) {
  // departmentOpen is 0-based while department ids start at 1. Ids that are not working
  // departments are ignored.
  if (IsWorkingDepartment(departmentId)) world->player.image.departmentOpen[departmentId - 1] = 1;
}

void ShopMenu::Pages::OpenEntry(int entry) {
  if (!shop_menu::BarEntryAvailable(*world, entry)) return;
  MainScreenState& s = *state;
  // Deeper selections are reset so the new page starts from its top.
  for (int level = 2; level < kMenuLevels; ++level) s.levelSelection[level] = 0;
  s.menuLevel = 2;
  // Pages are numbered from 1, one past the bar entry.
  s.menuPage = entry + 1;
  switch (s.menuPage) {
    case menu_page::kSupport:
      StartEventOnce(ids::event::kMenuSupport);
      offerKind = offer_kind::kRemodel;
      offerFirstRow = 0;
      BuildOffers();
      break;
    case menu_page::kPurchasing:
      StartEventOnce(ids::event::kMenuPurchasing);
      // Opening purchasing also marks these three departments open.
      for (int d : {department::kDevelopment, department::kCooking, department::kProduction}) OpenDepartment(d);
      category = 1;
      itemPage = 0;
      destinationFirst = 0;
      BuildPurchasing(true);
      break;
    case menu_page::kWageReport:
      StartEventOnce(ids::event::kMenuWageReport);
      report = IncomeReport{};
      Rules().FillReport(report);
      break;
    case menu_page::kUnits:
      StartEventOnce(ids::event::kMenuUnits);
      OpenDepartment(department::kService);
      OpenDepartment(department::kCleaning);
      world->events.SetFlag(ids::flag::kInstructionsTab, 1);
      unitPages.Open(menu_page::kUnits);
      break;
    case menu_page::kInstructions:
      StartEventOnce(ids::event::kMenuInstructions);
      world->events.SetFlag(ids::flag::kInvestmentTab, 1);
      world->events.SetFlag(ids::flag::kWageReportTab, 1);
      // Security opens only after the first-thief event is done.
      if (world->events.IsEventDone(ids::event::kFirstThief)) OpenDepartment(department::kSecurity);
      unitPages.Open(menu_page::kInstructions);
      break;
    case menu_page::kInvestment:
      StartEventOnce(ids::event::kMenuInvestment);
      // Purchases are applied before the department list is read.
      Rules().ShopRefresh(false);
      investDepartments = shop_menu::InvestmentDepartments(*world);
      break;
    default:
      break;
  }
  world->PlaySe(ids::se::kOpen);
}

void ShopMenu::Pages::BuildOffers() {
  // Purchases take effect when a list is built.
  Rules().ShopRefresh(false);
  offerIds = shop_menu::OfferList(*world, offerKind);
  // Offers sit two per row, rounded up, so 5 offers make 3 rows. The first row is clamped so that
  // a full kOfferRows still fits, and it never goes below 0.
  const int rows = (int(offerIds.size()) + 1) / 2;
  offerFirstRow = std::clamp(offerFirstRow, 0, std::max(0, rows - shop_menu::kOfferRows));
}

void ShopMenu::Pages::BuildPurchasing(bool destinationsToo) {
  Rules().ShopRefresh(false);
  if (destinationsToo) destinationIds = shop_menu::DestinationList(*world);
  // The first destination is clamped the same way, against the number of destination slots.
  destinationFirst =
      std::clamp(destinationFirst, 0, std::max(0, int(destinationIds.size()) - shop_menu::kDestinationSlots));
  itemList = shop_menu::PurchaseItemList(*world, category);
  // ItemPageCount is at least 1, so the upper bound is never negative.
  itemPage = std::clamp(itemPage, 0, ItemPageCount() - 1);
}

int32_t ShopMenu::Pages::ItemPageCount() const {
  // Pages round up: one item more than a full page makes a second page, and an empty list still
  // counts as one page.
  return std::max(1, (int(itemList.size()) + shop_menu::kItemSlots - 1) / shop_menu::kItemSlots);
}

int32_t ShopMenu::Pages::ChosenDepartment() const {
  // levelSelection[2] holds a department only at level 3; below that the result is 0.
  return state->menuLevel >= 3 ? state->levelSelection[2] : 0;
}

// ---- clicks and the wheel on a page --------------------------------------------------------------

bool ShopMenu::Pages::ClickPage() {
  switch (state->menuPage) {
    case menu_page::kSupport: ClickSupport(); return true;
    case menu_page::kPurchasing: ClickPurchasing(); return true;
    case menu_page::kInvestment: ClickInvestment(); return true;
    case menu_page::kUnits:
    // The unit pages report whether they used the click; every other page always claims it.
    case menu_page::kInstructions: return unitPages.Click(state->menuPage);
    default: return true;
  }
}

void ShopMenu::Pages::ChooseSupportTab(int k) {
  offerKind = k + 1;
  offerFirstRow = 0;
  // The acquisition tab's lesson starts only from stage 3.
  if (offerKind == offer_kind::kAcquisition && world->player.image.stageNumber >= kAcquisitionLessonStage)
    StartEventOnce(ids::event::kAcquisitionTab);
  BuildOffers();
}

void ShopMenu::Pages::ChoosePurchasingTab(int k) {
  // The item page is kept when the same category is chosen again.
  if (category != k + 1) itemPage = 0;
  category = k + 1;
  BuildPurchasing(false);
}

bool ShopMenu::Pages::FlipTab(int direction) {
  const int step = direction < 0 ? -1 : 1;
  int count = 0, chosen = 0;
  if (state->menuPage == menu_page::kSupport) count = kOfferKindCount, chosen = offerKind - 1;
  else if (state->menuPage == menu_page::kPurchasing) count = kCategoryCount, chosen = category - 1;
  // Returns false only for pages without tabs, which lets FlipPage move on to the next bar page.
  if (count == 0) return false;
  for (int n = 1; n <= count; ++n) {
    // With 4 kinds, chosen 0 and step -1, n = 1 gives 3. When no other tab is visible, n reaches
    // count, which is the current tab itself.
    const int k = ((chosen + step * n) % count + count) % count;
    if (!pageTabs[k].visible) continue;
    if (state->menuPage == menu_page::kSupport) ChooseSupportTab(k);
    else ChoosePurchasingTab(k);
    return true;
  }
  // With no visible tab at all, the flip is still consumed.
  return true;
}

void ShopMenu::Pages::ClickSupport() {
  for (int k = 0; k < kOfferKindCount; ++k) {
    if (!pageTabs[k].hovered) continue;
    ChooseSupportTab(k);
    return;
  }
  for (int slot = 0; slot < shop_menu::kOfferSlots; ++slot) {
    if (!offers[slot].hovered) continue;
    // Slots run two per row from offerFirstRow; an index past the list ends the click.
    const size_t index = size_t(offerFirstRow * 2 + slot);
    if (index >= offerIds.size()) return;
    // An offer that cannot be chosen is ignored without asking a question.
    if (shop_menu::ViewOffer(*world, offerIds[index]).choosable) ChooseOffer(offerIds[index]);
    return;
  }
}

void ShopMenu::Pages::ClickPurchasing() {
  for (int k = 0; k < kCategoryCount; ++k) {
    if (!pageTabs[k].hovered) continue;
    ChoosePurchasingTab(k);
    return;
  }
  for (int slot = 0; slot < shop_menu::kDestinationSlots; ++slot) {
    if (!destinations[slot].hovered) continue;
    const size_t index = size_t(destinationFirst + slot);
    // A closed destination does nothing.
    if (index < destinationIds.size() && shop_menu::DestinationOpen(*world, destinationIds[index]))
      Rules().SelectDestination(destinationIds[index]);
    return;
  }
  // Both arrows are checked before the item slots, and the page is clamped to its range.
  if (itemArrows[0].hovered) itemPage = std::max(0, itemPage - 1);
  if (itemArrows[1].hovered) itemPage = std::min(ItemPageCount() - 1, itemPage + 1);
  for (int slot = 0; slot < shop_menu::kItemSlots; ++slot) {
    if (!items[slot].hovered) continue;
    const size_t index = size_t(itemPage * shop_menu::kItemSlots + slot);
    if (index >= itemList.size()) return;
    const shop_menu::PurchaseItem item = itemList[index];
    // Unknown items cannot be toggled.
    if (shop_menu::ViewItem(*world, item).known) Rules().TogglePriority(item.id, item.material);
    return;
  }
}

void ShopMenu::Pages::ClickInvestment() {
  for (int32_t d : investDepartments) {
    // Boxes are indexed by department id - 1. A hovered box selects its department and opens level
    // 3.
    if (!departmentBoxes[d - 1].hovered) continue;
    state->levelSelection[2] = d;
    state->menuLevel = 3;
    return;
  }
  const int32_t d = ChosenDepartment();
  // Investment buttons act only after a department has been chosen.
  if (d <= 0) return;
  GadgetShopRules rules = Rules();
  // Every hovered button whose method is enabled for the department invests.
  for (int m = 0; m < invest::kCount; ++m)
    if (investButtons[m].hovered && rules.InvestmentEnabled(d, m)) rules.Invest(d, m);
}

void ShopMenu::Pages::WheelPage(int direction) {
  const int step = direction < 0 ? -1 : 1;
  switch (state->menuPage) {
    case menu_page::kSupport: {
      const int rows = (int(offerIds.size()) + 1) / 2;
      offerFirstRow = std::clamp(offerFirstRow + step, 0, std::max(0, rows - shop_menu::kOfferRows));
      break;
    }
    case menu_page::kPurchasing:
      // On the purchasing page the pointer's column decides what scrolls: left of
      // kDestinationColumnRight the destinations scroll, otherwise the item pages do.
      if (world->input.mouseX < shop_menu::kDestinationColumnRight) {
        const int last = std::max(0, int(destinationIds.size()) - shop_menu::kDestinationSlots);
        destinationFirst = std::clamp(destinationFirst + step, 0, last);
      } else {
        itemPage = std::clamp(itemPage + step, 0, ItemPageCount() - 1);
      }
      break;
    case menu_page::kUnits:
    case menu_page::kInstructions:
      unitPages.Wheel(state->menuPage, direction);
      break;
    default:
      break;
  }
}

}  // namespace qel
