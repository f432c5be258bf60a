// The main screen's drawing: the shop behind the field, the floor under the main mask, the staff
// panel with its cards, and the channels on top. The menus draw their own parts in between.
#include <algorithm>  // clamp, min
#include <string>     // card texts
#include <utility>    // pair
#include <vector>     // the staff list

#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/sceen_main.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

namespace pic = ids::picture;

// Floor tiles are drawn at 188 of 255 brightness on each channel, so the floor sits a little
// darker than the shop around it.
constexpr int kFloorBrightness = 188;
// The deploy overlay is drawn twice: once opaque at this brightness, then again at full brightness
// with the second alpha on top.
constexpr int kOverlayBrightness = 155;
constexpr double kOverlaySecondAlpha = 0.1;
// The cell cursor's pulse repeats every 120 frames of the block's frame counter.
constexpr int kCursorPulsePeriod = 120;
constexpr int kPanelTop = 619;
// The offset that moves the staff panel down while hidden: the panel's top goes from 619 to 754,
// below the 720-pixel screen.
constexpr double kPanelHidden = 135;
constexpr int kPanelRowHeight = 101;
constexpr int kPortraitX = 63;
constexpr int kPortraitStep = 101;
constexpr int kPortraitSize = 76;
constexpr int kBadgeWidth = 96;
constexpr int kBadgeHeight = 22;
constexpr int kSwitchX = 4;
constexpr int kSwitchWidth = 56;
constexpr int kSwitchHeight = 90;
constexpr int kCardWidth = 300;
constexpr int kCardHeight = 220;
// The card shows service, security and cleaning powers up to 999; higher values are shown as 999.
// Hit points are not capped.
constexpr int kCardValueCap = 999;
constexpr int kSkillBarWidth = 120;
constexpr int kSkillBarHeight = 8;
// A panel page change slides over 20 drawn frames.
constexpr int kPageSlideFrames = 20;
constexpr int kHintY = 695;
constexpr int kDeployHintX = 120;
constexpr uint32_t kCardTextColour = 0xFFFFFF;
constexpr uint32_t kCardDimColour = 0xB4B4B4;

// Easing of every slide: a fifth of the way (truncated), then one more step toward the target.
double Ease(double value, double target) {
  // The truncated fifth is 0 once the value is within 5 of the target, so the extra one-step move
  // is what finally reaches it. From 0 toward 135 the value goes to 28 (27 plus 1), then 50; from
  // 133 it goes to 134, then 135.
  value -= double(int((value - target) / 5));
  if (value < target) value = std::min(target, value + 1);
  if (value > target) value = std::max(target, value - 1);
  return value;
}

// Transport and purchasing share the travel badge. Any department not listed gets the back-room
// badge.
int BadgeOf(int departmentId) {
  switch (departmentId) {
    case department::kSecurity: return pic::kBadgeSecurity;
    case department::kService: return pic::kBadgeService;
    case department::kCleaning: return pic::kBadgeCleaning;
    case department::kCommand: return pic::kBadgeCommand;
    case department::kTransport:
    case department::kPurchasing: return pic::kBadgeTravel;
    default: return pic::kBadgeBackroom;
  }
}

// Takes the player's auto-redeploy setting; any value other than 1 or 2 shows the off picture.
int SwitchPicture(int setting) {
  switch (setting) {
    case 1: return pic::kDeploySwitchOne;
    case 2: return pic::kDeploySwitchTwo;
    default: return pic::kDeploySwitchOff;
  }
}

}  // namespace

// Converts the fixed texts to Shift-JIS once. The level and points texts keep their %d and are
// filled in by FormatSjis when a card is drawn.
void SceenMain::PrepareTexts() {
  World& w = *world_;
  texts_.deployHint = Sjis(w,
                           "フィールド内をクリックして配置位置を決定できます。フィールド外をクリックorスクロール"
                           "ボタンで帰還します。");
  texts_.level = Sjis(w, "Lv%d");
  texts_.hp = Sjis(w, "HP");
  texts_.service = Sjis(w, "接客");
  texts_.security = Sjis(w, "防犯");
  texts_.cleaning = Sjis(w, "清掃");
  texts_.cost = Sjis(w, "コスト");
  texts_.points = Sjis(w, "%d点");
  texts_.noSkill = Sjis(w, "なし");
  texts_.status = Sjis(w, "異常なし");
}

// Runs once per Draw, so each slide moves one easing step per drawn frame. The staff panel hides
// while a menu is open or a unit is waiting to be placed. The bar and the side columns only come
// in while a menu is open.
void SceenMain::EaseSlides() {
  MainScreenState& s = state_;
  const bool menuShown = s.menuLevel > 0;
  s.panelOffset = Ease(s.panelOffset, menuShown || s.deployUnit != 0 ? kPanelHidden : 0);
  s.barOffset = Ease(s.barOffset, menuShown ? 635 : 725);
  s.leftColumnOffset = Ease(s.leftColumnOffset, menuShown ? 0 : -50);
  s.rightColumnOffset = Ease(s.rightColumnOffset, menuShown ? 1230 : 1280);
}

// Reads the hover state left by the last drawn panel row. The first hovered slot wins, and an
// empty slot holds 0.
int SceenMain::pointedUnit() const {
  for (int i = 0; i < kStaffPanelColumns; ++i)
    if (portraits_[i].hovered) return portraitUnits_[i];
  return 0;
}

void SceenMain::Draw() {
  World& w = *world_;
  // With the ending flag set nothing is drawn and the slides do not move.
  if (w.events.GetFlag(ids::flag::kEnding) != 0) return;
  EaseSlides();
  // Later calls draw over earlier ones: the menu comes after the panel, and the message log and
  // navigation come last.
  DrawPictureStretched(w, pic::kMainBackground, 0, 0, 1280, 720);
  DrawField();
  menu_.DrawStatusBar();
  if (w.events.GetFlag(ids::flag::kShopOpened) != 0) menu_.DrawButtonBar();
  if (w.events.GetFlag(ids::flag::kStaffPanel) != 0) DrawStaffPanel();
  menu_.DrawMenu();
  if (state_.deployUnit != 0) DrawDeployHint();
  DrawAlert();
  UpdateAndDrawMessageLog(w);
  UpdateAndDrawNavigation(w);
}

// ---- the field -----------------------------------------------------------------------------------

void SceenMain::DrawField() {
  World& w = *world_;
  Platform& p = *w.platform;
  const bool masked = mask_ > 0;
  // The mask is switched on only when mask_ is positive, and only around the floor, the overlay
  // and the battle.
  if (masked) p.SetMaskEnabled(true);
  DrawFloor();
  if (state_.deployUnit != 0) DrawDeployOverlay();
  battle_.Draw();
  if (masked) p.SetMaskEnabled(false);
  p.SetBlend(Blend::kNone, 0);
  p.SetBrightness(255, 255, 255);

  // While a unit is being placed, every cell of the floor can be clicked.
  if (state_.deployUnit != 0 && ListsPointerTargets()) {
    for (int row = 0; row < kFieldRows; ++row)
      for (int column = 0; column < kFieldColumns; ++column) {
        const int x1 = std::max(kFieldLeft, kFieldOriginX + column * kFieldCellSize);
        const int y1 = std::max(kFieldTop, kFieldOriginY + row * kFieldCellSize);
        const int x2 = std::min(kFieldRight, kFieldOriginX + (column + 1) * kFieldCellSize - 1);
        const int y2 = std::min(kFieldBottom, kFieldOriginY + (row + 1) * kFieldCellSize - 1);
        if (x1 <= x2 && y1 <= y2) ListPointerTarget(x1, y1, x2, y2);
      }
  }
  const InputState& in = w.input;
  if (state_.deployUnit != 0 && OnField(in.mouseX, in.mouseY))
    DrawCellOutline((in.mouseX - kFieldOriginX) / kFieldCellSize, (in.mouseY - kFieldOriginY) / kFieldCellSize, true);
  if (const int unitId = pointedUnit()) {
    const GadgetUnitState& unit = w.player.image.units[unitId];
    // Only units in states 1, 2 or 5 have a steady outline drawn at their deploy cell.
    if (unit.unitState == 1 || unit.unitState == 2 || unit.unitState == 5) DrawCellOutline(unit.deployX, unit.deployY, false);
  }
}

void SceenMain::DrawFloor() {
  World& w = *world_;
  Platform& p = *w.platform;
  const PlayerRecordImage& rec = w.player.image;
  const bool revealing = w.events.GetFlag(ids::flag::kDarkField) != 0;
  const int total = kFieldRows * kFieldColumns;
  p.SetBrightness(kFloorBrightness, kFloorBrightness, kFloorBrightness);
  int k = 0;
  for (int row = 0; row < kFieldRows; ++row) {
    for (int column = 0; column < kFieldColumns; ++column, ++k) {
      // Tile k, counted row by row, needs a larger share of the barrage target the earlier it
      // comes. For example, with a target of 100, a tile halfway along the floor has a share of
      // 50, and a count of 25 draws it at half alpha. With a share of 0 or less the tile is drawn
      // opaque.
      if (revealing) {
        // The final floor shows tile by tile as the barrage count grows.
        const double share = rec.barrageTarget * (1.0 - double(k) / total);
        const double alpha = share > 0 ? std::min(1.0, rec.barrageCount / share) : 1.0;
        p.SetBlend(Blend::kAlpha, int(alpha * 255));
      }
      const int x = kFieldOriginX + column * kFieldCellSize;
      const int y = kFieldOriginY + row * kFieldCellSize;
      // Alternating tiles on (row + column) parity make a checkerboard.
      const int tile = (row + column) % 2 == 0 ? pic::kFloorTile : pic::kFloorTileAlt;
      DrawPictureStretched(w, tile, x, y, x + kFieldCellSize, y + kFieldCellSize);
    }
  }
  p.SetBlend(Blend::kNone, 0);
  p.SetBrightness(255, 255, 255);
}

void SceenMain::DrawDeployOverlay() {
  World& w = *world_;
  Platform& p = *w.platform;
  p.SetBrightness(kOverlayBrightness, kOverlayBrightness, kOverlayBrightness);
  DrawPictureStretched(w, pic::kDeployOverlay, 16, 87, 16 + 1248, 87 + 600);
  p.SetBrightness(255, 255, 255);
  // The second pass adds a faint full-brightness layer over the darkened first pass.
  SetAlpha(w, kOverlaySecondAlpha);
  DrawPictureStretched(w, pic::kDeployOverlay, 16, 87, 16 + 1248, 87 + 600);
  ResetBlend(w);
}

void SceenMain::DrawCellOutline(int column, int row, bool pulsing) {
  World& w = *world_;
  const int x = kFieldOriginX + column * kFieldCellSize;
  const int y = kFieldOriginY + row * kFieldCellSize;
  if (pulsing) {
    // Alpha is 0.4 plus 0.6 times the pulse. Outlines drawn without the pulse use the blend
    // already set.
    const double pulse = DrawContext::Pulse(block_->frameCounter % kCursorPulsePeriod, kCursorPulsePeriod);
    SetAlpha(w, 0.4 + 0.6 * pulse);
  }
  DrawPictureStretched(w, pic::kCellCursor, x, y, x + kFieldCellSize, y + kFieldCellSize);
  ResetBlend(w);
}

// ---- the staff panel -----------------------------------------------------------------------------

void SceenMain::DrawStaffPanel() {
  World& w = *world_;
  const int top = kPanelTop + int(state_.panelOffset);
  DrawPictureAt(w, pic::kStaffPanel, 0, top);

  // The auto-redeploy switch at the left end.
  const bool pointable = state_.menuLevel == 0 && state_.deployUnit == 0 && state_.panelOffset < 10;
  switch_.SetRect(kSwitchX, top + 6, kSwitchX + kSwitchWidth, top + 6 + kSwitchHeight);
  switch_.picture = PictureHandle(w, SwitchPicture(w.player.image.autoRedeploySwitch));
  switch_.visible = true;
  switch_.enabled = switch_.active = pointable;
  switch_.DrawWithAlpha(w.draw, 1.0, block_->frameCounter);

  if (pageSlide_ > 0) {
    // The old row slides out (up for the previous page, down for the next) while the new one fades in.
    const double t = 1.0 - double(pageSlide_) / kPageSlideFrames;
    DrawPanelRow(previousPage_, int(state_.lastPanelPageChange * t * kPanelRowHeight), 1.0 - t, false);
    DrawPanelRow(state_.panelPage, 0, t, pointable);
    // The countdown moves only on drawn frames.
    --pageSlide_;
  } else {
    DrawPanelRow(state_.panelPage, 0, 1.0, pointable);
  }

  const int unitId = pointedUnit();
  // A card is drawn only for a unit in one of the current row's slots.
  for (int i = 0; i < kStaffPanelColumns && unitId != 0; ++i)
    if (portraitUnits_[i] == unitId) DrawStaffCard(unitId, i);
}

void SceenMain::DrawPanelRow(int page, int yShift, double alpha, bool pointable) {
  World& w = *world_;
  Platform& p = *w.platform;
  const int top = kPanelTop + int(state_.panelOffset) + yShift;
  const std::vector<int32_t>& list = state_.deployableStaff;
  // Only the current row, unshifted, writes portraitUnits_ and the mouse targets. The sliding-out
  // row draws faces straight to the platform, so it cannot be pointed at.
  const bool current = page == state_.panelPage && yShift == 0;
  for (int i = 0; i < kStaffPanelColumns; ++i) {
    // The page's slots map onto the list eight at a time. Slots past the list's end stay empty.
    const size_t index = size_t(page * kStaffPanelColumns + i);
    const int unitId = index < list.size() ? list[index] : 0;
    if (current) portraitUnits_[i] = unitId;
    PartsOfMouseTarget& target = portraits_[i];
    if (unitId == 0) {
      if (current) target.visible = false;
      continue;
    }
    const GadgetUnitState& unit = w.player.image.units[unitId];
    const int x = kPortraitX + kPortraitStep * i;
    const int face = w.characterGraphics.SmallFace(unitId, 1);
    if (current) {
      target.SetRect(x + 10, top + 3, x + 10 + kPortraitSize, top + 3 + kPortraitSize);
      target.picture = face > 0 ? face : 0;
      // Units in state 0 are shown dimmed.
      target.dimmed = unit.unitState == 0;
      target.visible = true;
      target.enabled = target.active = pointable;
      target.DrawWithAlpha(w.draw, alpha, block_->frameCounter);
    } else if (face > 0) {
      SetAlpha(w, alpha);
      const int level = unit.unitState == 0 ? kDimmedBrightness : 255;
      p.SetBrightness(level, level, level);
      p.DrawImageStretched(x + 10, top + 3, x + 10 + kPortraitSize, top + 3 + kPortraitSize, face, true);
    }
    // The department badge; the travelling departments' badge is dimmed.
    const int badge = BadgeOf(unit.department);
    const int level = badge == pic::kBadgeTravel ? kDimmedBrightness : 255;
    SetAlpha(w, alpha);
    p.SetBrightness(level, level, level);
    DrawPictureStretched(w, badge, x, top + 79, x + kBadgeWidth, top + 79 + kBadgeHeight);
    p.SetBrightness(255, 255, 255);
    ResetBlend(w);
  }
}

void SceenMain::DrawStaffCard(int unitId, int slot) {
  World& w = *world_;
  GadgetShopRules rules = Rules();
  const GadgetUnitState& unit = rules.Unit(unitId);
  // Keeps the card on screen. Slot 0 gives 63 - 100 = -37, which is clamped to 0; slot 7 gives
  // 670, within the 980 limit.
  const int x = std::clamp(kPortraitX + kPortraitStep * slot - 100, 0, 1280 - kCardWidth);
  // The card sits 4 pixels above the panel's current top, so it moves with the panel.
  const int y = kPanelTop + int(state_.panelOffset) - kCardHeight - 4;
  DrawPictureStretched(w, pic::kStaffCard, x, y, x + kCardWidth, y + kCardHeight);

  const auto capped = [](int v) { return std::min(v, kCardValueCap); };
  DrawTextAt(w, 2, x + 12, y + 10, FormatSjis(texts_.level, unit.level));
  DrawTextAt(w, 2, x + 80, y + 10, rules.CallName(unitId));
  DrawTextAt(w, 1, x + 12, y + 40, texts_.hp, kCardDimColour);
  DrawTextAt(w, 1, x + 50, y + 40,
             FormatSjis(std::string("%d/%d"), unit.abilities[ability::kHp].current, unit.abilities[ability::kHp].value));
  const std::pair<const std::string*, int> powers[] = {{&texts_.service, rules.ServicePower(unitId)},
                                                       {&texts_.security, rules.SecurityPower(unitId)},
                                                       {&texts_.cleaning, rules.CleaningPower(unitId)}};
  for (int i = 0; i < 3; ++i) {
    DrawTextAt(w, 1, x + 12 + 95 * i, y + 62, *powers[i].first, kCardDimColour);
    DrawTextAt(w, 1, x + 50 + 95 * i, y + 62, FormatSjis(std::string("%d"), capped(powers[i].second)));
  }
  DrawTextAt(w, 1, x + 12, y + 84, texts_.cost, kCardDimColour);
  DrawTextAt(w, 1, x + 70, y + 84, FormatSjis(texts_.points, rules.UnitWage(unitId)));
  for (int i = 0; i < 4; ++i) {
    const UnitSkillSlot& skill = unit.skillSlots[i];
    const int rowY = y + 106 + 20 * i;
    if (skill.skillId == 0) {
      DrawTextAt(w, 1, x + 12, rowY, texts_.noSkill, kCardDimColour);
      continue;
    }
    DrawTextAt(w, 1, x + 12, rowY, rules.SkillSlotName(skill), kCardTextColour);
    // The bar's length is skillLevel over skillLevelMax, clamped to 0..1. With a maximum of 0 or
    // less the bar has no width.
    const double progress = skill.skillLevelMax > 0 ? std::clamp(double(skill.skillLevel) / skill.skillLevelMax, 0.0, 1.0) : 0;
    DrawPictureStretched(w, pic::kSkillBar, x + 170, rowY + 6, x + 170 + int(kSkillBarWidth * progress), rowY + 6 + kSkillBarHeight);
  }
  // The status line always shows the same fixed text.
  DrawTextAt(w, 1, x + 12, y + 190, texts_.status, kCardTextColour);
}

// ---- hints and the alert -----------------------------------------------------------------------------

void SceenMain::DrawDeployHint() {
  World& w = *world_;
  SetAlpha(w, 0.6);
  DrawPictureStretched(w, pic::kHintBand, 0, kHintY - 4, 1280, kHintY + 26);
  ResetBlend(w);
  DrawTextAt(w, 2, kDeployHintX, kHintY, texts_.deployHint);
}

void SceenMain::DrawAlert() {
  World& w = *world_;
  // Shown only while the alert is on and there is a description to show.
  if (w.alertOn == 0 || w.description.empty()) return;
  SetAlpha(w, 0.7);
  DrawPictureStretched(w, pic::kNoticeBand, 340, 100, 940, 160);
  ResetBlend(w);
  DrawTextAt(w, 2, 360, 120, w.description);
}

}  // namespace qel
