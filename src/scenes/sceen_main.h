// The main screen (scene 7): the shop floor, the staff panel, the menus and the flow of the whole
// game after the prologue — the opening sequence of a new game, the business day with its clock,
// the turn end (income report, rent and interest, the next day or the stage's end, the stage-clear
// title, the save prompt and the next stage), the stage scripts, deployment and recall of staff.
//
// The game state lives in the player record; the screen's own state (menu level, deploy mode,
// panel page, slide positions) lives in its MainScreenState, which the menus share.
#pragma once

#include <cstdint>  // int32_t
#include <string>   // the screen's texts (Shift-JIS)

#include "app/scene.h"
#include "businessday/battle.h"
#include "save/autosaver.h"
#include "scenes/interface_selecter.h"
#include "scenes/main_screen_state.h"
#include "scenes/shop_menu.h"
#include "ui/mouse_target.h"

namespace qel {

class JsonWriter;
class GadgetShopRules;

inline constexpr int kStaffPanelColumns = 8;     // portraits per page
// The part of the screen where a click places a unit on the floor (inclusive).
inline constexpr int kFieldLeft = 17, kFieldRight = 1263, kFieldTop = 98, kFieldBottom = 696;
inline constexpr int kDeployableStaffLimit = 90;

class SceenMain : public SceenBase, public MainScreenActions {
 public:
  SceenMain();
  ~SceenMain() override;

  // Every message is claimed: the tick runs the frame logic, clicks, the right button and the
  // wheel go to the menus first and then to the staff panel and the field.
  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override;
  void OnClosed() override;
  // Takes the unit off the floor (a deployed unit gets half its wage back) and ends deploy mode.
  void RecallUnit(int unitId) override;

  // ---- the frame logic and its steps (public so that tests can drive one step at a time) ----
  // One frame tick of the main screen.
  void FrameLogic();
  // The opening sequence of a new game; true while it takes the frame.
  bool RunOpeningSequence();
  // The turn end while the day clock is 0; true when it took the frame.
  bool RunTurnEnd();
  // One frame of an open shop: the periodic checks, then (unless the menus pause it) the clock,
  // the off-floor work and the floor.
  void DayTick();
  // One frame of the day clock: the sub-timer, and a clock step each time it runs out.
  void StepDayClock();
  // Before the first unit is placed: everybody at full hit points, waiting unless deployed.
  void Preparation();
  // Every working unit's wage for the day, by its hit points (1.5 x wage at full strength).
  void PayAtDayStart();
  // The deployable-staff list: hired units of the working departments, grouped and by id.
  void BuildStaffList();

  // ---- deployment and the staff panel ----
  // A portrait was clicked: the unit waits to be placed.
  void ChooseForDeployment(int unitId);
  // A click inside the field in deploy mode (screen position).
  void PlaceAt(int mouseX, int mouseY);
  // The right button: a menu level back, deploy mode off, or the menu bar open.
  void Back();
  // The controller's shoulders and the page keys: the menus' pages and tabs, else the staff panel's pages.
  void FlipPage(int direction);
  // The staff panel's page by one (-1 previous, +1 next), wrapping at both ends.
  void TurnPanelPage(int direction);
  // The auto-redeploy switch: 0 -> 1 -> 2 -> 0.
  void ToggleAutoRedeploy();
  // True for a screen point inside the field.
  static bool OnField(int x, int y);

  // The parts the menus share, the floor and the menus themselves (tests and the state dump).
  MainScreenState& state() { return state_; }
  const MainScreenState& state() const { return state_; }
  // The story choice being asked (its choice row), 0 for none.
  int32_t storyChoice() const { return selecter_.currentChoice(); }
  InterfaceQelBattle& battle() { return battle_; }
  ShopMenu& menu() { return menu_; }
  // The unit under the pointer in the staff panel, 0 for none.
  int pointedUnit() const;

 private:
  void LeftClick();
  void Wheel(int direction);
  bool ClickStaffPanel();
  void HandleStoryRequests();
  void ResetFloor();
  void EaseSlides();

  // Turn-end steps.
  bool TurnEndReport();
  void StartStageEndEvent();
  void ChargeInterestAndWarn();
  void StartStageDay();
  bool StartOnce(int eventId);
  GadgetShopRules Rules();
  int Period() const;

  // Drawing (sceen_main_draw.cpp).
  void DrawField();
  void DrawFloor();
  void DrawDeployOverlay();
  void DrawCellOutline(int column, int row, bool pulsing);
  void DrawStaffPanel();
  void DrawPanelRow(int page, int yShift, double alpha, bool pointable);
  void DrawStaffCard(int unitId, int slot);
  void DrawDeployHint();
  void DrawAlert();
  void PrepareTexts();

  // The screen's own texts, in Shift-JIS.
  struct Texts {
    std::string deployHint, level, hp, service, security, cleaning, cost, points, noSkill, status;
  } texts_;

  MainScreenState state_;
  InterfaceQelBattle battle_;
  ShopMenu menu_;
  InterfaceSelecter selecter_;
  InterfaceAutoSaver autoSaver_;
  int mask_ = -1;
  double dragAnchors_[2] = {-1.0, -1.0};
  int pageSlide_ = 0;        // frames left of the panel's page change
  int previousPage_ = 0;     // the page sliding out
  PartsOfMouseTarget portraits_[kStaffPanelColumns];
  int portraitUnits_[kStaffPanelColumns] = {};
  PartsOfMouseTarget switch_;
};

// The main screen's part of the state dump: the turn state, the staff and the floor.
void WriteMainState(JsonWriter& json, const World& world);

}  // namespace qel
