// The pieces the units page and the instructions page are made of: where every box lies, the
// lists they show, and the rules behind their clicks (contracts, names, instructions). The page
// class in unit_pages.cpp strings them together; tests reach the rules and the layout from here.
#pragma once

#include <cstdint>      // int32_t points
#include <string>       // texts (Shift-JIS)
#include <string_view>  // UTF-8 texts in the sources
#include <vector>       // unit and skill lists

namespace qel {

struct World;
class GadgetShopRules;
class MainScreenActions;

namespace unit_pages {

// ---- layout ------------------------------------------------------------------------------------
// A screen rectangle, inclusive on every side like the mouse targets.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// The page's place on the main screen (the field's place; the staff panel is hidden meanwhile).
inline constexpr Rect kPageArea = {60, 90, 1220, 610};
// Rows of the unit list on the units page, and of the standby list on the instructions page.
inline constexpr int kUnitRows = 11;
inline constexpr int kStandbyRows = 7;
// Skill candidates are shown eighteen at a time, in nine rows of two.
inline constexpr int kCandidatesShown = 18;
inline constexpr int kDepartmentBoxes = 9;
inline constexpr int kMemberSlots = 10;
inline constexpr int kTraitBoxes = 4;
// The six abilities of the ability boxes, as the page lists them: 感 武 知 蒐 社 器.
inline constexpr int kAbilityBoxes = 6;
inline constexpr int kAbilityBoxOrder[kAbilityBoxes] = {5, 2, 3, 4, 6, 1};

// Units page.
Rect UnitRowRect(int row);
Rect DetailTabRect(int page);  // 0 first detail page, 1 second
Rect ContractButtonRect();
Rect LevelBoxRect();
Rect HpBoxRect();
Rect BonusBoxRect();
Rect AbilityBoxRect(int box, int detailPage);  // detailPage 0, 1, or 2 for the instructions page
Rect ProficiencyBoxRect(int deptIndex, bool compact);
Rect SkillSlotRect(int slot);
Rect SlotButtonRect(int slot);  // the skill page's slot buttons
Rect CandidateRect(int index);  // 0..17 on screen, row by row
Rect FaceRect();
Rect CallNameRect();
Rect EpithetRect();
Rect BuddyRect();
Rect AttributeRect();
Rect ImpressionRect();
Rect TraitRect(int index);
// Instructions page.
Rect StandbyRowRect(int row);
Rect DepartmentBoxRect(int deptIndex);  // department id deptIndex + 1
Rect MemberSlotRect(int deptIndex, int slot);
// The help band under both pages.
Rect HelpBandRect();

// ---- lists -------------------------------------------------------------------------------------
// The units the player knows (department not 0), in the unit list's order.
std::vector<int> KnownUnits(const World& world);
// The contracted units on standby (hired, department 10), in id order.
std::vector<int> StandbyUnits(const World& world);
// The candidates for skill slot `slot` of `unitId`: first 0 (forget) when the slot holds a skill,
// then the skills by free flag 0..14 and id, without those the unit holds and those the unit can
// never hold (refusal codes 0 and 4).
std::vector<int> SkillCandidates(World& world, GadgetShopRules& rules, int unitId, int slot);
// True when a candidate's name is shown: the unit can use it now, or its invention was announced.
bool CandidateNamed(World& world, GadgetShopRules& rules, int unitId, int skillId, int slot);

// ---- what the boxes show -------------------------------------------------------------------------
// The bonus points box shows at most 99.
int ShownBonusPoints(int bonusPoints);
// The picture of a proficiency total: its rank icon, the unsuited mark below 0.
int ProficiencyIcon(int total);

// ---- contracts and names ---------------------------------------------------------------------------
// The contract price of a contractable unit (its wage with the contractable factor).
int32_t ContractPrice(const GadgetShopRules& rules, int unitId);
// The contract question: price and funds.
std::string ContractQuestion(World& world, int32_t price);
// After a yes: signs the contract at `price`. False (and the advisor's line) when funds fall short.
bool SignContract(World& world, GadgetShopRules& rules, int unitId, int32_t price);
// Name changes need a contract; otherwise the refusal card (unless a card is showing) and false.
bool MayChangeUnit(World& world, int unitId);
// The call name's next stage (0 1 2 3 0) and the epithet's (0 1 2 0), for a contracted unit.
bool CycleCallName(World& world, int unitId);
bool CycleEpithet(World& world, int unitId);

// ---- instructions ----------------------------------------------------------------------------------
enum class InstructionRefusal { kNone, kSameDepartment, kNoTrips, kNoRoom, kLevelLimit };
// Why `unitId` cannot join department `departmentId` (its line queued), or kNone.
InstructionRefusal CheckInstruction(World& world, int unitId, int departmentId);
// Puts the unit into the department's first free slot, takes it out of its old department and
// announces the move. Call only after CheckInstruction said kNone.
void MoveToDepartment(World& world, int unitId, int departmentId);
// Takes a working unit out of its department into standby and announces it; false when the unit
// is on standby already.
bool MoveToStandby(World& world, int unitId);

// ---- texts ---------------------------------------------------------------------------------------
// A text of the game in its run-time form (Shift-JIS).
std::string Text(const World& world, std::string_view utf8);
// The help lines of ability `ability` (0..6).
std::string_view AbilityHelp(int ability, int line);
// The help lines of department box `departmentId` (1..9).
std::string_view DepartmentHelp(int departmentId, int line);

}  // namespace unit_pages
}  // namespace qel
