// The main screen's interface state that its management menus share, and the actions of the main
// screen that the menus call back. The game state itself lives in the player record.
#pragma once

#include <cstdint>  // int32_t
#include <vector>   // the deployable-staff list

namespace qel {

inline constexpr int kMenuLevels = 8;

struct MainScreenState {
  // 0 field view; 1 menu bar shown; 2 a management page open; 3 and above: steps inside a page.
  int32_t menuLevel = 0;
  // The open page when menuLevel >= 2: 1 support, 2 purchasing, 3 wage report, 4 units,
  // 5 instructions, 6 investment.
  int32_t menuPage = 1;
  // The highlighted bar entry 0..5 (the tab selection of the bar).
  int32_t menuCursor = 0;
  // The remembered selection of each menu level.
  int32_t levelSelection[kMenuLevels] = {};
  // The unit chosen in the staff panel that waits to be placed; 0: not in deploy mode.
  int32_t deployUnit = 0;
  // Set when the deployable-staff list must be rebuilt on the next frame.
  bool rebuildStaffList = false;
  // The deployable-staff list: hired units by department group, then by id (up to 90).
  std::vector<int32_t> deployableStaff;
  // Staff panel paging: the page shown and the direction of the last change (-1 up, +1 down).
  int32_t panelPage = 0;
  int32_t lastPanelPageChange = 0;
  // Slide positions, eased every frame.
  double panelOffset = 720;
  double barOffset = 720;
  double leftColumnOffset = -50;
  double rightColumnOffset = 1280;
  // Input on the main screen is off while the income report is open.
  bool inputOff = false;
};

// What the management menus ask of the main screen.
class MainScreenActions {
 public:
  virtual ~MainScreenActions() = default;
  // Takes the unit off the floor (a deployed unit gets half its wage back) and ends deploy mode.
  virtual void RecallUnit(int unitId) = 0;
};

}  // namespace qel
