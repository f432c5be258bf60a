// The shop management menus of the main screen: the status bar, the button bar (memo, history,
// system menu, repayment), the menu bar with its six tabs and the six pages (support, purchasing,
// wage report, units, instructions, investment), and the system menu.
#pragma once

#include <memory>  // the page state

#include "scenes/main_screen_state.h"

namespace qel {

struct World;
class SceenBase;

class ShopMenu {
 public:
  ShopMenu();
  ~ShopMenu();

  // Binds the menus to the main screen (its scene, its shared state and its actions).
  void Bind(World& world, SceenBase& owner, MainScreenState& state, MainScreenActions& actions);
  // On entering the main screen: registers the menus' mouse targets on `owner`.
  void OnEnter();
  // Every frame of the main screen before its own logic: the status counters and the clock
  // phase, pending dialog answers (system menu, confirmations), and the bar rules while the bar
  // is shown (menuLevel 1).
  void FrameLogic();

  // Drawing, in the main screen's order: the status bar (under everything else of the menus),
  // the button bar (when the shop has opened), the menu tabs with the open page. The main screen
  // eases the slides (barOffset, the column offsets); the menus draw where they stand.
  void DrawStatusBar();
  void DrawButtonBar();
  void DrawMenu();

  // A left click while the main screen has input. False when the click is not the menus' (the
  // main screen then routes it to the staff panel and the field).
  bool Click();
  // A wheel notch, -1 up or +1 down. False when the menus do not use it (the staff panel pages).
  bool Wheel(int direction);
  // A right click while the menus are shown: the units and instructions pages go back one step of
  // their own (menuLevel 3 and above), and while a question the menus asked is up nothing happens;
  // true then. False when the main screen's back rule applies (it drops menuLevel by one).
  bool Back();
  // The controller's shoulders and the page keys, -1 back or +1 on. On the bar they move the
  // cursor; on the support and purchasing pages they choose the next tab; on another page they
  // open the next page of the bar. False when no menu is shown (the staff panel pages).
  bool FlipPage(int direction);
  // The controller's system-menu button: what the bar's system button does, when it is shown.
  void OpenSystemMenu();

 private:
  struct Pages;
  std::unique_ptr<Pages> pages_;
};

}  // namespace qel
