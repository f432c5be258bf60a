// The two management pages that deal with single units: the units page (contracts, the two detail
// pages, names, bonus points, the skill page) and the instructions page (departments and standby).
#pragma once

#include <memory>  // the page state

#include "scenes/main_screen_state.h"

namespace qel {

struct World;
class SceenBase;

class UnitPages {
 public:
  static constexpr int kUnitsPage = 4;
  static constexpr int kInstructionsPage = 5;

  UnitPages();
  ~UnitPages();

  // Binds the pages to the main screen (its scene, its shared state and its actions).
  void Bind(World& world, SceenBase& owner, MainScreenState& state, MainScreenActions& actions);
  // The page `page` (4 or 5) has just been opened (menuLevel 2): builds its lists.
  void Open(int page);
  // Every frame while page `page` is open: pending yes/no answers and skill learning.
  void FrameLogic(int page);
  // Draws the open page.
  void Draw(int page);
  // A left click on the open page; false when the page does not use it.
  bool Click(int page);
  // A wheel notch (-1 up, +1 down) on the open page; false when the page does not use it.
  bool Wheel(int page, int direction);
  // A right click while a step inside the page is open (menuLevel 3 and above): goes back one step.
  // False when the page has no step of its own to leave (the main screen's back rule applies).
  bool Back(int page);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qel
