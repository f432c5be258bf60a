// The state of the units page and the instructions page, shared by their input (unit_pages.cpp)
// and their drawing (unit_pages_draw.cpp).
#pragma once

#include <array>        // the mouse targets
#include <map>          // texts converted once
#include <string>       // help lines (Shift-JIS)
#include <string_view>  // UTF-8 texts
#include <vector>       // lists

#include "scenes/unit_pages.h"
#include "scenes/unit_pages_parts.h"
#include "ui/mouse_target.h"

namespace qel {

class GadgetShopRules;

// Every box either page can point at, by index into one array (hover tests walk it whole).
namespace unit_target {
inline constexpr int kRowFirst = 0;  // unit list or standby list rows
inline constexpr int kTabFirst = kRowFirst + unit_pages::kUnitRows;
inline constexpr int kContract = kTabFirst + 2;
inline constexpr int kLevel = kContract + 1;
inline constexpr int kHp = kLevel + 1;
inline constexpr int kBonus = kHp + 1;
inline constexpr int kAbilityFirst = kBonus + 1;
inline constexpr int kProficiencyFirst = kAbilityFirst + unit_pages::kAbilityBoxes;
inline constexpr int kSlotFirst = kProficiencyFirst + 9;
inline constexpr int kFace = kSlotFirst + 4;
inline constexpr int kCallName = kFace + 1;
inline constexpr int kEpithet = kCallName + 1;
inline constexpr int kBuddy = kEpithet + 1;
inline constexpr int kImpression = kBuddy + 1;
inline constexpr int kAttributes = kImpression + 1;
inline constexpr int kTraitFirst = kAttributes + 1;
inline constexpr int kCandidateFirst = kTraitFirst + unit_pages::kTraitBoxes;
inline constexpr int kDepartmentFirst = kCandidateFirst + unit_pages::kCandidatesShown;
inline constexpr int kMemberFirst = kDepartmentFirst + unit_pages::kDepartmentBoxes;
inline constexpr int kCount = kMemberFirst + unit_pages::kDepartmentBoxes * unit_pages::kMemberSlots;
}  // namespace unit_target

struct UnitPages::State {
  World* world = nullptr;
  SceenBase* owner = nullptr;
  MainScreenState* menu = nullptr;
  MainScreenActions* actions = nullptr;

  // ---- units page ----
  std::vector<int> units;     // known units in list order
  int unitsTop = 0;           // first visible row
  int selectedUnit = 0;       // whose details are shown
  int detailPage = 0;         // 0 abilities and skills, 1 names and persona
  int chosenSlot = -1;        // the skill page's slot (menuLevel 3 and 4)
  std::vector<int> candidates;  // skill ids for the chosen slot, 0 = forget
  std::vector<bool> candidateNamed;  // its name may be shown (usable now, or announced)
  int candidatesTop = 0;
  int learningSkill = -1;     // the candidate being confirmed (menuLevel 4)
  bool contractAsked = false; // the contract question is open
  int contractUnit = 0;
  int32_t contractPrice = 0;

  // ---- instructions page ----
  std::vector<int> standby;   // contracted units on standby, in id order
  int standbyTop = 0;
  int pointedUnit = 0;        // selected by pointing (menuLevel 2)
  int chosenUnit = 0;         // chosen by a click (menuLevel 3)

  // ---- both ----
  int lastLevel = 0;          // menuLevel as the last frame left it
  bool swallowClick = false;  // a dialog answered this frame: the click that is handed again is stale
  std::array<PartsOfMouseTarget, unit_target::kCount> targets{};
  std::array<int, unit_target::kCount> targetValue{};  // the unit, skill or slot behind a target
  std::string help[3];        // the help band, Shift-JIS
  std::map<std::string_view, std::string> texts;  // the game's texts, converted on first use

  // unit_pages.cpp
  GadgetShopRules Rules() const;
  void RebuildLists();
  void SelectUnitsPageDefault();
  void ForgetSkillPage();
  void OpenSkillSlot(int slot);
  void StepSkillLearning(bool fromClick);
  void PollContract();
  void ClickUnitsPage();
  void ClickInstructionsPage();
  void GiveInstruction(int departmentId);
  void SendToStandby();
  // After a department change: the unit comes off the floor, the sound, the staff panel's list.
  void FinishMove(int unitId);
  void PointAtUnit();
  // The unit of the standby row or member face under the pointer; 0 for none.
  int UnitUnderPointer() const;
  bool WheelUnitsPage(int direction);
  bool WheelInstructionsPage(int direction);
  // A wheel notch over an ability box moves the unit's points; false when no box is pointed at.
  bool AdjustAbilityUnderPointer(int unitId, int direction);
  void HoverTest();
  // Whether the pointer lies on target `index` as last drawn; the index within a group, or -1.
  bool Hit(int index) const;
  int HitIn(int first, int count) const;
  // A yes/no question of the main screen is open (its input is off meanwhile).
  bool DialogOpen() const;
  void ListCandidates();
  // The game's text `utf8` (a literal) in Shift-JIS.
  const std::string& T(std::string_view utf8);

  // unit_pages_draw.cpp
  void HideTargets();
  void DrawUnitsPage();
  void DrawInstructionsPage();
  void DrawPageBackground();
  void DrawUnitList();
  void DrawDetailTabs();
  void DrawContractButton();
  void DrawDetailFirst(int unitId);
  void DrawDetailSecond(int unitId);
  void DrawAbilityBoxes(int unitId, int detailPage);
  void DrawProficiencyBoxes(int unitId, bool compact);
  void DrawSkillSlots(int unitId);
  void DrawSkillPage(int unitId);
  void DrawStandbyList();
  void DrawDepartmentBoxes();
  void DrawUnitPanel(int unitId);
  void DrawHelpBand();
  // The help band shows the pointed box's lines, else the page's own.
  void ChooseHelp(const std::string defaults[3]);
  void DrawTarget(int index);
  // Makes target `index` a shown box at `r` with `picture` (0: a plain box) standing for `value`.
  void SetBox(int index, const unit_pages::Rect& r, int picture, int value);
};

}  // namespace qel
