// Where the shop menu lies on the 1,280 x 720 screen: the status bar across the top, the button bar
// at the bottom right, the two tab columns at the screen edges and the page between them (clear of
// the buttons, over the field at (16, 97) and the staff panel at y 619).
#pragma once

namespace qel::shop_menu {

// An inclusive rectangle.
struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  constexpr int centreX() const { return (x1 + x2) / 2; }
  constexpr int centreY() const { return (y1 + y2) / 2; }
  constexpr bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

// ---- button bar: memo, history, system menu, repayment (right to left) --------------------------
inline constexpr int kButtonCount = 4;
inline constexpr int kButtonMemo = 0;
inline constexpr int kButtonHistory = 1;
inline constexpr int kButtonSystem = 2;
inline constexpr int kButtonRepay = 3;
inline constexpr int kButtonX[kButtonCount] = {1190, 1100, 1010, 920};
inline constexpr int kButtonSize = 80;
inline constexpr int kButtonShownY = 635;   // while a menu is open
inline constexpr int kButtonHiddenY = 725;  // below the screen
inline constexpr int kButtonBobPeriod = 80;
inline constexpr int kButtonBobHeight = 6;
constexpr Rect ButtonRect(int button, int y) {
  return {kButtonX[button], y, kButtonX[button] + kButtonSize - 1, y + kButtonSize - 1};
}

// ---- the menu bar: tabs 0..2 in the left column, 3..5 in the right ------------------------------
inline constexpr int kTabWidth = 50;
inline constexpr int kTabHeight = 150;
inline constexpr int kTabY[3] = {100, 260, 420};
inline constexpr int kLeftColumnShown = 0, kLeftColumnHidden = -50;
inline constexpr int kRightColumnShown = 1230, kRightColumnHidden = 1280;
constexpr Rect TabRect(int entry, int leftX, int rightX) {
  const int x = entry < 3 ? leftX : rightX;
  const int y = kTabY[entry % 3];
  return {x, y, x + kTabWidth - 1, y + kTabHeight - 1};
}
// The hint under the bar, over a half-transparent band.
inline constexpr int kHintX = 50, kHintY = 695;

// ---- the page ---------------------------------------------------------------------------------
inline constexpr int kPageX = 90, kPageY = 100;
inline constexpr Rect kPageRect = {kPageX, kPageY, 1189, 629};
// The help: the advisor's face and two lines at the bottom of the page.
inline constexpr int kHelpFaceX = kPageX + 24, kHelpFaceY = kPageY + 442;
inline constexpr int kHelpFaceSize = 80;
inline constexpr int kHelpTextX = kPageX + 120, kHelpTextY = kPageY + 458;

// Page tabs (offer kinds, goods categories) along the top of the page.
inline constexpr int kPageTabWidth = 112, kPageTabHeight = 36;
constexpr Rect PageTabRect(int k) {
  const int x = kPageX + 24 + 116 * k;
  return {x, kPageY + 16, x + kPageTabWidth - 1, kPageY + 16 + kPageTabHeight - 1};
}

// ---- support: offers in two columns, row by row -------------------------------------------------
inline constexpr int kOfferRows = 8;
inline constexpr int kOfferSlots = 2 * kOfferRows;
constexpr Rect OfferRect(int slot) {
  const int x = kPageX + 24 + 530 * (slot % 2);
  const int y = kPageY + 66 + 46 * (slot / 2);
  return {x, y, x + 499, y + 39};
}

// ---- purchasing: destinations on the left, items in two columns on the right --------------------
inline constexpr int kDestinationSlots = 8;
constexpr Rect DestinationRect(int slot) {
  const int y = kPageY + 66 + 46 * slot;
  return {kPageX + 24, y, kPageX + 343, y + 39};
}
inline constexpr int kItemRows = 7;
inline constexpr int kItemSlots = 2 * kItemRows;
constexpr Rect ItemRect(int slot) {
  const int x = kPageX + 362 + 356 * (slot / kItemRows);
  const int y = kPageY + 66 + 46 * (slot % kItemRows);
  return {x, y, x + 347, y + 39};
}
// The item pages' arrows and counter under the items.
inline constexpr Rect kItemPageBack = {kPageX + 880, kPageY + 392, kPageX + 911, kPageY + 423};
inline constexpr Rect kItemPageNext = {kPageX + 1040, kPageY + 392, kPageX + 1071, kPageY + 423};
inline constexpr int kItemCounterX = kPageX + 930, kItemCounterY = kPageY + 398;
// The wheel scrolls the destinations while the pointer is left of this, the items otherwise.
inline constexpr int kDestinationColumnRight = kPageX + 352;

// ---- wage report ------------------------------------------------------------------------------
inline constexpr int kReportWagesX = kPageX + 90, kReportSalesX = kPageX + 560, kReportY = kPageY + 40;
inline constexpr int kReportLineHeight = 28;

// ---- investment: the open departments' boxes 3 x 3 in id order, the chosen one on the right -----
constexpr Rect DepartmentBoxRect(int cell) {
  const int k = cell;
  const int x = kPageX + 24 + 168 * (k % 3);
  const int y = kPageY + 20 + 106 * (k / 3);
  return {x, y, x + 159, y + 99};
}
inline constexpr int kDetailX = kPageX + 540, kDetailY = kPageY + 20;
inline constexpr int kMemberSlots = 10;
inline constexpr int kMemberSize = 44;
constexpr Rect MemberRect(int slot) {
  const int x = kDetailX + 52 * slot;
  return {x, kDetailY + 112, x + kMemberSize - 1, kDetailY + 112 + kMemberSize - 1};
}
constexpr Rect InvestButtonRect(int method) {
  const int x = kDetailX + 268 * (method % 2);
  const int y = kDetailY + 200 + 70 * (method / 2);
  return {x, y, x + 259, y + 61};
}

}  // namespace qel::shop_menu
