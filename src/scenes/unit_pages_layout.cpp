// Where the boxes of the units page and the instructions page lie. The unit list runs down the
// left of the page, the details (or the department boxes) fill the right, and the help band
// spans the bottom.
#include "scenes/unit_pages_parts.h"

namespace qel::unit_pages {
namespace {

constexpr int kListLeft = 75;
constexpr int kListRight = 375;
constexpr int kDetailLeft = 395;
constexpr int kDetailRight = 1205;
constexpr int kTop = 100;

constexpr Rect Box(int left, int top, int width, int height) {
  return Rect{left, top, left + width - 1, top + height - 1};
}

}  // namespace

// ---- units page ----------------------------------------------------------------------------------

Rect UnitRowRect(int row) { return Box(kListLeft, kTop + 38 * row, kListRight - kListLeft + 1, 36); }

Rect DetailTabRect(int page) { return Box(kDetailLeft + 125 * page, kTop, 120, 36); }

// Beside the contract hint in the help band, clear of the news cards at the top right.
Rect ContractButtonRect() { return Box(kDetailRight - 150, 553, 140, 40); }

Rect LevelBoxRect() { return Box(kDetailLeft, 145, 160, 50); }
Rect HpBoxRect() { return Box(kDetailLeft + 170, 145, 160, 50); }
Rect BonusBoxRect() { return Box(kDetailLeft + 340, 145, 160, 50); }

Rect AbilityBoxRect(int box, int detailPage) {
  if (detailPage == 2) return Box(kListLeft + 50 * box, 442, 48, 40);  // the instructions page's panel
  return Box(kDetailLeft + 136 * box, detailPage == 0 ? 205 : 380, 130, 50);
}

Rect ProficiencyBoxRect(int deptIndex, bool compact) {
  if (compact) return Box(kListLeft + 33 * deptIndex, 490, 30, 38);
  return Box(kDetailLeft + 90 * deptIndex, 265, 84, 74);
}

Rect SkillSlotRect(int slot) { return Box(kDetailLeft + 410 * (slot % 2), 350 + 92 * (slot / 2), 400, 86); }

Rect SlotButtonRect(int slot) { return Box(kDetailLeft + 205 * slot, kTop, 200, 40); }

Rect CandidateRect(int index) { return Box(kDetailLeft + 410 * (index % 2), 150 + 42 * (index / 2), 400, 38); }

Rect FaceRect() { return Box(kDetailLeft, 145, 100, 100); }
Rect CallNameRect() { return Box(kDetailLeft + 110, 145, 340, 40); }
Rect EpithetRect() { return Box(kDetailLeft + 110, 195, 340, 40); }
Rect BuddyRect() { return Box(kDetailLeft + 460, 145, 350, 40); }
Rect AttributeRect() { return Box(kDetailLeft + 460, 195, 350, 40); }
Rect ImpressionRect() { return Box(kDetailLeft, 255, kDetailRight - kDetailLeft + 1, 60); }
Rect TraitRect(int index) { return Box(kDetailLeft + 205 * index, 325, 200, 40); }

// ---- instructions page ---------------------------------------------------------------------------

Rect StandbyRowRect(int row) { return Box(kListLeft, kTop + 40 * row, kListRight - kListLeft + 1, 36); }

Rect DepartmentBoxRect(int deptIndex) {
  return Box(kDetailLeft + 272 * (deptIndex % 3), kTop + 145 * (deptIndex / 3), 262, 138);
}

Rect MemberSlotRect(int deptIndex, int slot) {
  const Rect box = DepartmentBoxRect(deptIndex);
  return Box(box.left + 8 + 50 * (slot % 5), box.top + 32 + 52 * (slot / 5), 38, 38);
}

Rect HelpBandRect() { return Box(kListLeft, 540, kDetailRight - kListLeft + 1, 66); }

}  // namespace qel::unit_pages
