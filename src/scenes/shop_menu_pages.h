// The inside of the shop menu: its state and the steps its pages are made of. Only the shop
// menu's own sources include this; everyone else uses ShopMenu.
#pragma once

#include <cstdint>  // int32_t
#include <string>   // texts (Shift-JIS)
#include <vector>   // page lists

#include "scenes/main_screen_state.h"
#include "scenes/shop_menu.h"
#include "scenes/shop_menu_layout.h"
#include "scenes/shop_menu_lists.h"
#include "scenes/unit_pages.h"
#include "shop/economy_report.h"
#include "shop/economy_tables.h"
#include "ui/mouse_target.h"

namespace qel {

class GadgetShopRules;

// Pages of the menu (menuPage).
namespace menu_page {
inline constexpr int kSupport = 1;
inline constexpr int kPurchasing = 2;
inline constexpr int kWageReport = 3;
inline constexpr int kUnits = 4;
inline constexpr int kInstructions = 5;
inline constexpr int kInvestment = 6;
}  // namespace menu_page

// The game's texts the menu draws, converted once.
struct ShopMenuTexts {
  std::string barHint;
  std::string hidden;  // an item or offer not yet known
  std::string marketPrice;
  std::string offerKinds[5];
  std::string supportHelp[2];
  std::string purchasingHelp[2];
  std::string nearlyInvented[2];
  std::string rank;         // "ランク%s"
  std::string pointsFrom;   // "%d点～"
  std::string points8;      // "%8d点"
  std::string stock;        // "%3d"
  std::string pageCounter;  // "%d/%d"
  // Wage report.
  std::string wagesHeading, salesHeading, department, points7, kinds, standby, total, rent;
  // Investment.
  std::string chooseDepartment, investCaution, chooseMethod;
  std::string wages, wageCorrection, levelLimit, levelGrowth, skillLimit, skillGrowth;
  std::string pointsValue, percentValue, memberLevel;
  std::string methodButtons[invest::kCount];
  std::string methodHelp[invest::kCount];
  // System menu.
  std::string systemTitle;
  std::string systemEntries[4];
  std::string systemHelp[4];
  // Status bar labels.
  std::string daysLeft, statusLabels[shop_menu::kStatusCounters];
};

struct ShopMenu::Pages {
  // What the menu waits for while a dialog it opened is up.
  enum class Waiting { kNone, kSystemMenu, kRepayment, kOffer };

  World* world = nullptr;
  SceenBase* owner = nullptr;
  MainScreenState* state = nullptr;
  MainScreenActions* actions = nullptr;
  UnitPages unitPages;
  ShopMenuTexts texts;

  // Status bar.
  int32_t shownCounters[shop_menu::kStatusCounters] = {};
  int32_t phaseSlideFrom = 0;  // the phase the markers slide away from
  int32_t phaseSlide = 0;      // frames of the slide still to run
  int32_t lastPhase = 0;

  // Dialogs.
  Waiting waiting = Waiting::kNone;
  int32_t waitingOffer = 0;
  std::string question;
  bool inputSpent = false;  // a dialog's answer was taken this frame: its click is not the menu's

  // Mouse targets.
  PartsOfMouseTarget barTabs[shop_menu::kBarEntries];
  int pointedTab = -1;  // the bar entry under the pointer on the last frame, -1 for none
  PartsOfMouseTarget buttons[shop_menu::kButtonCount];
  PartsOfMouseTarget pageTabs[9];
  PartsOfMouseTarget offers[shop_menu::kOfferSlots];
  PartsOfMouseTarget destinations[shop_menu::kDestinationSlots];
  PartsOfMouseTarget items[shop_menu::kItemSlots];
  PartsOfMouseTarget itemArrows[2];
  PartsOfMouseTarget departmentBoxes[9];
  PartsOfMouseTarget investButtons[invest::kCount];

  // Support page.
  int32_t offerKind = 1;
  std::vector<int32_t> offerIds;
  int32_t offerFirstRow = 0;
  // Purchasing page.
  std::vector<int32_t> destinationIds;
  int32_t destinationFirst = 0;
  int32_t category = 1;
  std::vector<shop_menu::PurchaseItem> itemList;
  int32_t itemPage = 0;
  // Wage report page.
  IncomeReport report;
  // Investment page.
  std::vector<int32_t> investDepartments;

  // ---- shop_menu.cpp: binding and logic ----
  void LoadTexts();
  GadgetShopRules Rules() const;
  bool StartEventOnce(int eventId);
  void EaseStatus();
  void UpdateClockPhase();
  void TakeDialogAnswers();
  void BarRules();
  bool InputBlocked() const;
  void OpenEntry(int entry);
  void OpenDepartment(int departmentId);
  void BuildOffers();
  void BuildPurchasing(bool destinationsToo);
  int32_t ItemPageCount() const;
  void ButtonAction(int button);
  void OpenSystemMenu();
  void ActOnSystemChoice(int choice);
  void AskRepayment();
  void ChooseOffer(int32_t offerId);
  bool ClickPage();
  void ClickSupport();
  void ClickPurchasing();
  void ChooseSupportTab(int k);
  void ChoosePurchasingTab(int k);
  // The page's next shown tab from the chosen one, -1 back or +1 on (wrapping); false when the
  // page has no tabs.
  bool FlipTab(int direction);
  void ClickInvestment();
  void WheelPage(int direction);
  int32_t ChosenDepartment() const;
  bool RepaymentShown() const;

  // ---- shop_menu_draw.cpp: drawing ----
  void DrawCounters();
  void DrawPhaseMarkers();
  void DrawTabs();
  void DrawPageFrame();
  void DrawHelp(int character, const std::string& first, const std::string& second);
  void DrawSupport();
  void DrawPurchasing();
  void DrawDestinations();
  void DrawItems();
  void DrawWageReport();
  void DrawInvestment();
  void DrawDepartmentDetails(int departmentId);
  void DrawIconAt(int icon, int x, int y, int size);
  void DrawRow(PartsOfMouseTarget& target, const shop_menu::Rect& rect, bool lit, bool dimmed, bool pointable);
};

}  // namespace qel
