// Drawing of the units page and the instructions page. Every box the player can point at is a
// mouse target: drawing it makes it pointable on the next frame, and its help lines go to the
// help band at the bottom while the pointer rests on it.
#include <algorithm>  // min, find
#include <string>     // numbers as text

#include "app/scene.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/unit_pages_state.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"
#include "shop/unit_text.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

namespace target = unit_target;
using namespace unit_pages;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDim = 0x909090;
// Marks allocated points and the names of contractable units.
constexpr uint32_t kGreen = 0x9BFF90;
// Marks a required department the unit falls short of.
constexpr uint32_t kRed = 0xFF5A50;
// Marks unspent bonus points, maxed skills and skill costs.
constexpr uint32_t kGold = 0xFFD860;
constexpr uint32_t kBoxColour = 0x1C1A30;
constexpr uint32_t kPanelColour = 0x141222;
// Per-channel brightness, out of 255, for attribute icons the unit lacks.
constexpr int kUnlitBrightness = 70;
// Fonts: 1 small (14 px), 2 medium (18 px), 5 the page font (20 px).
constexpr int kSmall = 1;
constexpr int kMedium = 2;
constexpr int kLarge = 5;
// Icon i is lit when the unit row lists attribute i + 1.
constexpr int kAttributeIcons = 6;
// Full width of the skill level bar in pixels.
constexpr int kSkillBarWidth = 200;
// The face variant passed for every small face on these pages.
constexpr int kAdvisorFace = 1;

}  // namespace

// ---- drawing helpers -------------------------------------------------------------------------------

void UnitPages::State::HideTargets() {
  // Run at the start of each page draw; any target not set again this frame stays hidden, so Hit
  // and clicks ignore it.
  for (PartsOfMouseTarget& t : targets) {
    t.visible = false;
    t.notDrawn = true;
  }
}

void UnitPages::State::SetBox(int index, const Rect& r, int picture, int value) {
  PartsOfMouseTarget& t = targets[size_t(index)];
  // Every style field is reset, so a label, help line or dimming from another box drawn at this
  // index on an earlier frame does not carry over.
  t.Show();
  t.SetRect(r.left, r.top, r.right, r.bottom);
  t.picture = picture > 0 ? PictureHandle(*world, picture) : 0;
  t.boxes = true;
  t.boxColour = kBoxColour;
  t.dimmed = false;
  t.label.clear();
  t.textColour = kWhite;
  t.font = kLarge;
  t.glowOnEnter = true;
  for (std::string& line : t.helpTexts) line.clear();
  // The value clicks read back, kept parallel to the targets.
  targetValue[size_t(index)] = value;
}

void UnitPages::State::DrawTarget(int index) {
  // Drawn at full alpha, with the scene's frame counter passed along.
  targets[size_t(index)].DrawWithAlpha(world->draw, 1.0, owner->block().frameCounter);
}

namespace {

void Label(World& w, int font, int x, int y, std::string_view textSjis, uint32_t colour = kWhite) {
  DrawTextAt(w, font, x, y, textSjis, colour);
}

void Number(World& w, int font, int x, int y, int value, uint32_t colour = kWhite) {
  Label(w, font, x, y, std::to_string(value), colour);
}

void Image(World& w, int handle, int x1, int y1, int x2, int y2) {
  // A handle of 0 or less draws nothing.
  if (handle > 0) w.platform->DrawImageStretched(x1, y1, x2, y2, handle, true);
}

void Icon(World& w, int icon, int x, int y) {
  DrawContext& d = w.draw;
  // The source offsets are zeroed before each icon so an earlier draw's values are not reused.
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  d.x = x;
  d.y = y;
  d.transparent = true;
  d.DrawIcon(icon);
}

void Face(World& w, int character, int x1, int y1, int x2, int y2) {
  Image(w, w.characterGraphics.SmallFace(character, kAdvisorFace), x1, y1, x2, y2);
}

// A panel behind a group of boxes: the picture when its sheet is loaded, else a plain box.
void Panel(World& w, int picture, const Rect& r) {
  // The picture is used only when its handle is positive; otherwise a plain box in the panel
  // colour stands in its area.
  if (PictureHandle(w, picture) > 0) {
    DrawPictureStretched(w, picture, r.left, r.top, r.right + 1, r.bottom + 1);
    return;
  }
  w.platform->DrawBox(r.left, r.top, r.right, r.bottom, kPanelColour, true);
}

}  // namespace

// ---- both pages ------------------------------------------------------------------------------------

void UnitPages::State::DrawPageBackground() { Panel(*world, ids::picture::kPageFrame, kPageArea); }

void UnitPages::State::ChooseHelp(const std::string defaults[3]) {
  // Defaults first; the first visible hovered target with a non-empty first line replaces all
  // three lines, so lower target indices win.
  for (int i = 0; i < 3; ++i) help[i] = defaults[i];
  for (const PartsOfMouseTarget& t : targets) {
    if (!t.visible || !t.hovered || t.helpTexts[0].empty()) continue;
    for (int i = 0; i < 3; ++i) help[i] = t.helpTexts[size_t(i)];
    return;
  }
}

void UnitPages::State::DrawHelpBand() {
  World& w = *world;
  const Rect r = HelpBandRect();
  Panel(w, ids::picture::kHintBand, r);
  Face(w, ids::character::kShizuku, r.left + 4, r.top + 5, r.left + 60, r.top + 61);
  // Empty lines are skipped; lines sit 21 px apart from top + 3, beside the face.
  for (int i = 0; i < 3; ++i)
    if (!help[i].empty()) Label(w, kMedium, r.left + 72, r.top + 3 + 21 * i, help[i]);
}

// ---- units page --------------------------------------------------------------------------------------

void UnitPages::State::DrawUnitsPage() {
  // Hiding first, then drawing, decides which targets are pointable on the next frame.
  HideTargets();
  DrawPageBackground();
  DrawUnitList();
  const int level = menu->menuLevel;
  std::string defaults[3];
  if (selectedUnit > 0) {
    // At levels 3 and 4 the skill page replaces the detail tabs.
    if (level >= 3) {
      DrawSkillPage(selectedUnit);
    } else {
      DrawDetailTabs();
      if (detailPage == 0) DrawDetailFirst(selectedUnit);
      else DrawDetailSecond(selectedUnit);
    }
    // The contract help appears by default only at level 2 for a contractable unit, with its
    // current price.
    if (level == 2 && world->player.image.units[selectedUnit].department == department::kContractable) {
      defaults[0] = T("このユニットを雇えるようにするには");
      defaults[1] = FillFormat(T("資金が【%d点】必要よ"), {int64_t{ContractPrice(Rules(), selectedUnit)}});
    }
  }
  ChooseHelp(defaults);
  DrawHelpBand();
  // The button is drawn after the help is chosen; SetBox leaves its help lines empty, so it could
  // not supply any anyway.
  if (selectedUnit > 0 && level == 2) DrawContractButton();
}

void UnitPages::State::DrawUnitList() {
  World& w = *world;
  // Rows are pointable only at level 2; deeper, every row but the selected one is dimmed.
  const bool pointable = menu->menuLevel == 2;
  for (int i = 0; i < kUnitRows; ++i) {
    const size_t index = size_t(unitsTop + i);
    if (index >= units.size()) break;
    const int unitId = units[index];
    const int row = target::kRowFirst + i;
    const bool selected = unitId == selectedUnit;
    SetBox(row, UnitRowRect(i), selected ? ids::picture::kListBarLit : ids::picture::kListBar, unitId);
    PartsOfMouseTarget& t = targets[size_t(row)];
    t.active = pointable;
    t.dimmed = !pointable && !selected;
    DrawTarget(row);
    const GadgetUnitState& u = w.player.image.units[unitId];
    const Rect r = UnitRowRect(i);
    Face(w, unitId, r.left + 3, r.top + 2, r.left + 35, r.top + 34);
    const bool contractable = u.department == department::kContractable;
    // Contractable units show their name in green.
    Label(w, kLarge, r.left + 42, r.top + 8, UnitCallName(w, unitId), contractable ? kGreen : kWhite);
    Label(w, kMedium, r.right - 150, r.top + 10, FillFormat("Lv%d", {int64_t{u.level}}));
    Label(w, kMedium, r.right - 56, r.top + 10, T(DepartmentLabel(u.department)), kDim);
  }
  // Where the rows shown lie in the whole list.
  if (int(units.size()) > kUnitRows) {
    const Rect first = UnitRowRect(0), last = UnitRowRect(kUnitRows - 1);
    const int height = last.bottom - first.top;
    // Example: with 20 units, unitsTop 5 and ten rows shown, the thumb runs from 5/20 to 15/20 of
    // the track height.
    const int top = first.top + height * unitsTop / int(units.size());
    // The min keeps the thumb's end at the track's end on the last, partly filled page.
    const int bottom = first.top + height * std::min(int(units.size()), unitsTop + kUnitRows) / int(units.size());
    w.platform->DrawBox(first.right + 4, first.top, first.right + 8, last.bottom, kBoxColour, true);
    w.platform->DrawBox(first.right + 4, top, first.right + 8, bottom, kDim, true);
  }
}

void UnitPages::State::DrawDetailTabs() {
  World& w = *world;
  for (int page = 0; page < 2; ++page) {
    const int index = target::kTabFirst + page;
    // A tab's value is its page number; ClickUnitsPage takes the hit offset as detailPage.
    SetBox(index, DetailTabRect(page), detailPage == page ? ids::picture::kPageTabLit : ids::picture::kPageTab, page);
    PartsOfMouseTarget& t = targets[size_t(index)];
    t.label = std::to_string(page + 1);
    t.labelDx = 54;
    t.labelDy = 7;
    DrawTarget(index);
  }
  // The unit's epithet and call name beside the tabs.
  const GadgetUnitState& u = w.player.image.units[selectedUnit];
  const CharacterRow& c = w.tables.characters[size_t(selectedUnit)];
  const Rect tab = DetailTabRect(1);
  // The epithet is drawn only for an index from 0 to 2, the three epithets of the character row.
  if (u.epithetIndex >= 0 && u.epithetIndex < 3) Label(w, kSmall, tab.right + 20, tab.top, c.epithets[size_t(u.epithetIndex)], kDim);
  Label(w, kLarge, tab.right + 20, tab.top + 16, UnitCallName(w, selectedUnit));
  Label(w, kMedium, tab.right + 260, tab.top + 18, T(DepartmentLabel(u.department)), kDim);
}

void UnitPages::State::DrawContractButton() {
  // Only contractable units get the button; for others the target stays hidden and cannot be
  // clicked.
  if (world->player.image.units[selectedUnit].department != department::kContractable) return;
  const int index = target::kContract;
  // The picture follows the hover state read before SetBox refreshes the target.
  SetBox(index, ContractButtonRect(),
         targets[size_t(index)].hovered ? ids::picture::kButtonSmallLit : ids::picture::kButtonSmall, selectedUnit);
  PartsOfMouseTarget& t = targets[size_t(index)];
  t.label = T("契約");
  t.labelDx = 48;
  t.labelDy = 9;
  DrawTarget(index);
}

void UnitPages::State::DrawDetailFirst(int unitId) {
  World& w = *world;
  const GadgetUnitState& u = w.player.image.units[unitId];

  // The level box carries the unit id and no picture.
  SetBox(target::kLevel, LevelBoxRect(), 0, unitId);
  targets[target::kLevel].helpTexts[0] = T("店員の成長具合です");
  DrawTarget(target::kLevel);
  Rect r = LevelBoxRect();
  Label(w, kLarge, r.left + 12, r.top + 14, T("Ｌ"));
  Number(w, kLarge, r.left + 60, r.top + 14, u.level);

  // The HP box's value is the ability id; wheel handling tests the HP target directly.
  SetBox(target::kHp, HpBoxRect(), 0, ability::kHp);
  targets[target::kHp].helpTexts[0] = T(AbilityHelp(ability::kHp, 0));
  targets[target::kHp].helpTexts[1] = T(AbilityHelp(ability::kHp, 1));
  DrawTarget(target::kHp);
  r = HpBoxRect();
  Label(w, kLarge, r.left + 12, r.top + 14, T("Ｈ"));
  Number(w, kLarge, r.left + 60, r.top + 14, u.abilities[ability::kHp].value);
  // Allocated points show as a green +n beside the value.
  if (u.abilities[ability::kHp].allocated > 0)
    Label(w, kSmall, r.left + 120, r.top + 4, FillFormat("+%d", {int64_t{u.abilities[ability::kHp].allocated}}), kGreen);

  SetBox(target::kBonus, BonusBoxRect(), 0, unitId);
  targets[target::kBonus].helpTexts[0] = T("【レベルが上がると】増えますよ");
  targets[target::kBonus].helpTexts[1] = T("各能力を底上げするボーナス点です。");
  DrawTarget(target::kBonus);
  r = BonusBoxRect();
  Label(w, kLarge, r.left + 12, r.top + 14, T("Ｂ"));
  // Shown through ShownBonusPoints; gold while any points are unspent.
  Number(w, kLarge, r.left + 60, r.top + 14, ShownBonusPoints(u.bonusPoints), u.bonusPoints > 0 ? kGold : kWhite);

  // Detail page 0 uses the full ability layout.
  DrawAbilityBoxes(unitId, 0);
  DrawProficiencyBoxes(unitId, false);
  DrawSkillSlots(unitId);
}

void UnitPages::State::DrawAbilityBoxes(int unitId, int detailPage) {
  World& w = *world;
  const GadgetUnitState& u = w.player.image.units[unitId];
  // The parameter shadows the member: 0 and 1 are the full-size detail layouts, 2 is the compact
  // panel of the instructions page.
  const bool compact = detailPage == 2;
  for (int b = 0; b < kAbilityBoxes; ++b) {
    const int a = kAbilityBoxOrder[b];
    const int index = target::kAbilityFirst + b;
    const Rect r = AbilityBoxRect(b, detailPage);
    // Each box carries its ability id as value.
    SetBox(index, r, 0, a);
    targets[size_t(index)].helpTexts[0] = T(AbilityHelp(a, 0));
    targets[size_t(index)].helpTexts[1] = T(AbilityHelp(a, 1));
    DrawTarget(index);
    const std::string& label = T(kAbilityShortLabels[size_t(a)]);
    if (compact) {
      Label(w, kSmall, r.left + 3, r.top + 2, label);
      Number(w, kSmall, r.left + 3, r.top + 21, u.abilities[a].value);
      continue;
    }
    Label(w, kLarge, r.left + 10, r.top + 14, label);
    Number(w, kLarge, r.left + 48, r.top + 14, u.abilities[a].value);
    if (u.abilities[a].allocated > 0)
      Label(w, kSmall, r.left + 96, r.top + 3, FillFormat("+%d", {int64_t{u.abilities[a].allocated}}), kGreen);
  }
}

void UnitPages::State::DrawProficiencyBoxes(int unitId, bool compact) {
  World& w = *world;
  const GadgetUnitState& u = w.player.image.units[unitId];
  // d counts from 0, so its department id is d + 1.
  for (int d = 0; d < kWorkingDepartmentCount; ++d) {
    const int index = target::kProficiencyFirst + d;
    const Rect r = ProficiencyBoxRect(d, compact);
    SetBox(index, r, 0, d);
    PartsOfMouseTarget& t = targets[size_t(index)];
    const std::string& label = T(DepartmentLabel(d + 1));
    t.helpTexts[0] = T("『【Ｘ】』がある場合、その仕事は向いてません");
    t.helpTexts[1] = FillFormat(T("『【%s】』の熟練度です。スキル等で変動します。"), {label});
    DrawTarget(index);
    // The icon is picked from the total proficiency.
    const int picture = ProficiencyIcon(u.proficiency[d].total);
    if (compact) {
      DrawPictureStretched(w, picture, r.left, r.top + 4, r.right + 1, r.top + 34);
      continue;
    }
    Label(w, kMedium, r.left + 24, r.top + 5, label);
    DrawPictureStretched(w, picture, r.left + 22, r.top + 28, r.left + 62, r.top + 68);
  }
}

void UnitPages::State::DrawSkillSlots(int unitId) {
  World& w = *world;
  GadgetShopRules rules = Rules();
  GadgetUnitState& u = w.player.image.units[unitId];
  for (int k = 0; k < kSkillSlotCount; ++k) {
    const int index = target::kSlotFirst + k;
    const Rect r = SkillSlotRect(k);
    SetBox(index, r, 0, k);
    PartsOfMouseTarget& t = targets[size_t(index)];
    UnitSkillSlot& slot = u.skillSlots[k];
    // A slot counts as held only for an id from 1 to kSkillCapacity − 1 whose row is used, which
    // also keeps the table index in range.
    const bool held = slot.skillId > 0 && slot.skillId < kSkillCapacity && w.tables.skills[size_t(slot.skillId)].used;
    if (!held) {
      t.helpTexts[0] = T("このスロットはスキル未習得ですね");
      DrawTarget(index);
      Label(w, kLarge, r.left + 48, r.top + 10, T("なし"), kDim);
      continue;
    }
    const UnitSkillRow& skill = w.tables.skills[size_t(slot.skillId)];
    t.helpTexts[0] = skill.description[0];
    t.helpTexts[1] = skill.description[1];
    DrawTarget(index);
    const std::string effect = rules.SlotEffectText(slot);  // also brings the level's maximum up to date
    Icon(w, skill.icon, r.left + 8, r.top + 8);
    // The name turns gold once the level reaches its maximum.
    Label(w, kLarge, r.left + 48, r.top + 10, rules.SkillSlotName(slot), slot.skillLevel >= slot.skillLevelMax ? kGold : kWhite);
    const int x = r.left + 48, y = r.top + 40;
    // Example: level 3 of 5 gives 200 × 3 / 5 = 120 px; a level above the maximum is clamped to
    // it, and a maximum of 0 draws the full bar.
    const int filled = slot.skillLevelMax > 0 ? kSkillBarWidth * std::min(slot.skillLevel, slot.skillLevelMax) / slot.skillLevelMax
                                              : kSkillBarWidth;
    w.platform->DrawBox(x - 1, y - 1, x + kSkillBarWidth, y + 8, kPanelColour, true);
    // The bar picture is drawn only when some width is filled.
    if (filled > 0) DrawPictureStretched(w, ids::picture::kSkillBar, x, y, x + filled, y + 8);
    Label(w, kSmall, r.left + 8, r.top + 60, effect);
  }
}

void UnitPages::State::DrawDetailSecond(int unitId) {
  World& w = *world;
  const GadgetUnitState& u = w.player.image.units[unitId];
  const CharacterRow& c = w.tables.characters[size_t(unitId)];
  const UnitRow& row = w.tables.units[size_t(unitId)];

  SetBox(target::kFace, FaceRect(), 0, unitId);
  DrawTarget(target::kFace);
  Rect r = FaceRect();
  // The face is stretched over the box's whole rectangle.
  Face(w, unitId, r.left, r.top, r.right + 1, r.bottom + 1);

  SetBox(target::kCallName, CallNameRect(), 0, unitId);
  targets[target::kCallName].helpTexts[0] = T("私がこのヒトを呼ぶときの名前です。");
  targets[target::kCallName].helpTexts[1] = T("親しみやすい名前を付けてあげましょう");
  DrawTarget(target::kCallName);
  r = CallNameRect();
  Label(w, kLarge, r.left + 12, r.top + 10, UnitCallName(w, unitId));

  SetBox(target::kEpithet, EpithetRect(), 0, unitId);
  targets[target::kEpithet].helpTexts[0] = T("二つ名ですね。");
  targets[target::kEpithet].helpTexts[1] = T("気が向いたら変更することもできますよ");
  DrawTarget(target::kEpithet);
  r = EpithetRect();
  if (u.epithetIndex >= 0 && u.epithetIndex < 3) Label(w, kLarge, r.left + 12, r.top + 10, c.epithets[size_t(u.epithetIndex)]);

  // The buddy box carries the buddy's id; 0 shows the no-one label.
  SetBox(target::kBuddy, BuddyRect(), 0, u.buddy);
  targets[target::kBuddy].helpTexts[0] = T("仲がいいヒトの名前です。");
  targets[target::kBuddy].helpTexts[1] = T("名前がある子と一緒に行動すると、仕事がはかどるかも");
  DrawTarget(target::kBuddy);
  r = BuddyRect();
  Label(w, kLarge, r.left + 12, r.top + 10, u.buddy > 0 ? UnitCallName(w, u.buddy) : T("なし"));

  SetBox(target::kAttributes, AttributeRect(), 0, unitId);
  targets[target::kAttributes].helpTexts[0] = T("ユニットの所持属性です。");
  targets[target::kAttributes].helpTexts[1] = T("能力の成長に影響してきます");
  DrawTarget(target::kAttributes);
  r = AttributeRect();
  for (int i = 0; i < kAttributeIcons; ++i) {
    // Lit when any entry of the row's attributes equals i + 1.
    const bool lit = std::find(row.attributes.begin(), row.attributes.end(), i + 1) != row.attributes.end();
    if (!lit) w.platform->SetBrightness(kUnlitBrightness, kUnlitBrightness, kUnlitBrightness);
    Icon(w, ids::icon::kAttributeFirst + i, r.left + 10 + 40 * i, r.top + 4);
    // Brightness is restored after each icon so dimming never carries to the next draw.
    w.platform->SetBrightness(255, 255, 255);
  }

  SetBox(target::kImpression, ImpressionRect(), 0, unitId);
  targets[target::kImpression].helpTexts[0] = T("私への心証です。だいたい悪いことしか思われません。");
  targets[target::kImpression].helpTexts[1] = T("慣れてますけどね");
  DrawTarget(target::kImpression);
  r = ImpressionRect();
  std::string lines[2];
  SplitTwoLines(c.impression, lines);
  // Empty lines and the "-" placeholder are skipped.
  for (int i = 0; i < 2; ++i)
    if (!lines[i].empty() && lines[i] != "-") Label(w, kMedium, r.left + 12, r.top + 8 + 24 * i, lines[i]);

  for (int i = 0; i < kTraitBoxes; ++i) {
    const int trait = row.innateTraits[size_t(i)];
    // A trait of 0, beyond the table or unused is skipped, and its box stays hidden.
    if (trait <= 0 || trait >= int(w.tables.traits.size()) || !w.tables.traits[size_t(trait)].used) continue;
    const UnitTraitRow& t = w.tables.traits[size_t(trait)];
    const int index = target::kTraitFirst + i;
    SetBox(index, TraitRect(i), 0, trait);
    targets[size_t(index)].helpTexts[0] = t.description[0];
    targets[size_t(index)].helpTexts[1] = t.description[1];
    DrawTarget(index);
    r = TraitRect(i);
    Label(w, kMedium, r.left + 12, r.top + 11, t.name);
  }

  // Detail page 1 uses its own ability layout below the personal boxes.
  DrawAbilityBoxes(unitId, 1);
}

void UnitPages::State::DrawSkillPage(int unitId) {
  World& w = *world;
  GadgetShopRules rules = Rules();
  GadgetUnitState& u = w.player.image.units[unitId];
  // Slot buttons and candidates take clicks only at level 3; at level 4 a skill is being learned.
  const bool pointable = menu->menuLevel == 3;
  for (int k = 0; k < kSkillSlotCount; ++k) {
    const int index = target::kSlotFirst + k;
    // The chosen slot is drawn lit.
    SetBox(index, SlotButtonRect(k), k == chosenSlot ? ids::picture::kButtonSmallLit : ids::picture::kButtonSmall, k);
    PartsOfMouseTarget& t = targets[size_t(index)];
    t.active = pointable;
    const UnitSkillSlot& slot = u.skillSlots[k];
    const bool held = slot.skillId > 0 && slot.skillId < kSkillCapacity && w.tables.skills[size_t(slot.skillId)].used;
    t.label = held ? rules.SkillSlotName(slot) : T("なし");
    t.labelDx = 14;
    t.labelDy = 9;
    t.textColour = held ? kWhite : kDim;
    if (held) {
      t.helpTexts[0] = w.tables.skills[size_t(slot.skillId)].description[0];
      t.helpTexts[1] = w.tables.skills[size_t(slot.skillId)].description[1];
    } else {
      t.helpTexts[0] = T("このスロットはスキル未習得ですね");
    }
    DrawTarget(index);
  }

  for (int i = 0; i < kCandidatesShown; ++i) {
    const size_t at = size_t(candidatesTop + i);
    if (at >= candidates.size()) break;
    const int skillId = candidates[at];
    const int index = target::kCandidateFirst + i;
    const Rect r = CandidateRect(i);
    PartsOfMouseTarget& t = targets[size_t(index)];
    // A candidate is lit while hovered, or at level 4 while it is the skill being learned.
    const bool lit = t.hovered || (menu->menuLevel == 4 && skillId == learningSkill);
    SetBox(index, r, lit ? ids::picture::kListBarLit : ids::picture::kListBar, skillId);
    t.active = pointable;
    // Skill id 0 is the entry that forgets the slot's skill.
    if (skillId == 0) {
      t.helpTexts[0] = T("スキルを忘却しますか？");
      DrawTarget(index);
      Label(w, kLarge, r.left + 44, r.top + 9, T("忘却"));
      continue;
    }
    const UnitSkillRow& skill = w.tables.skills[size_t(skillId)];
    // Guarded in case candidateNamed holds fewer entries than candidates.
    const bool named = at < candidateNamed.size() && candidateNamed[at];
    if (named) {
      t.helpTexts[0] = rules.SkillEffectText(skillId);
      t.helpTexts[1] = skill.description[0];
      t.helpTexts[2] = skill.description[1];
    } else {
      t.helpTexts[0] = T("店員技能が不足しているみたいですね");
    }
    DrawTarget(index);
    // The cost shows even for candidates whose name is withheld.
    Label(w, kMedium, r.right - 66, r.top + 10, FillFormat(T("%d点"), {int64_t{skill.cost}}), kGold);
    if (!named) {
      Label(w, kMedium, r.left + 44, r.top + 10, T("？？？？"), kDim);
      continue;
    }
    Icon(w, skill.icon, r.left + 4, r.top + 3);
    Label(w, kMedium, r.left + 42, r.top + 10, skill.name);
    int x = r.left + 212;
    // Up to two required departments, numbered from 1; ids out of range are skipped.
    for (int f : {skill.requiredDepartmentA, skill.requiredDepartmentB}) {
      if (f <= 0 || f > kWorkingDepartmentCount) continue;
      // Red when the unit's effective proficiency in that department is below the skill's grade.
      const bool short_ = rules.EffectiveProficiency(unitId, f - 1) < skill.grade;
      Label(w, kMedium, x, r.top + 10, FillFormat("%s%s", {T(DepartmentLabel(f)), rules.RankName(skill.grade)}),
            short_ ? kRed : kWhite);
      // The next requirement is drawn 62 px to the right.
      x += 62;
    }
  }
}

// ---- instructions page -------------------------------------------------------------------------------

void UnitPages::State::DrawInstructionsPage() {
  HideTargets();
  DrawPageBackground();
  DrawStandbyList();
  DrawDepartmentBoxes();
  const int level = menu->menuLevel;
  // The panel shows the chosen unit from level 3 on, else the one last pointed at.
  DrawUnitPanel(level >= 3 ? chosenUnit : pointedUnit);
  std::string defaults[3];
  if (level >= 3) {
    defaults[0] = T("部門ボックスをクリックすると、その指示を出すわ。");
    defaults[1] = T("待機する場合は、それ以外をクリックしてね");
  } else {
    // Before a unit is chosen only the first help line is set.
    defaults[0] = T("まずは指示を出すメンバーを選んでね");
  }
  ChooseHelp(defaults);
  DrawHelpBand();
}

void UnitPages::State::DrawStandbyList() {
  World& w = *world;
  const int shown = menu->menuLevel >= 3 ? chosenUnit : pointedUnit;
  for (int i = 0; i < kStandbyRows; ++i) {
    const size_t index = size_t(standbyTop + i);
    if (index >= standby.size()) break;
    const int unitId = standby[index];
    const int row = target::kRowFirst + i;
    const Rect r = StandbyRowRect(i);
    // The lit row is the unit the panel shows.
    SetBox(row, r, unitId == shown ? ids::picture::kListBarLit : ids::picture::kListBar, unitId);
    DrawTarget(row);
    Face(w, unitId, r.left + 3, r.top + 2, r.left + 35, r.top + 34);
    Label(w, kLarge, r.left + 42, r.top + 8, UnitCallName(w, unitId));
    Label(w, kMedium, r.right - 90, r.top + 10, FillFormat("Lv%d", {int64_t{w.player.image.units[unitId].level}}));
  }
}

void UnitPages::State::DrawDepartmentBoxes() {
  World& w = *world;
  const PlayerRecordImage& p = w.player.image;
  const bool choosing = menu->menuLevel >= 3;
  for (int idx = 0; idx < kDepartmentBoxes; ++idx) {
    const int departmentId = idx + 1;
    // Closed departments are skipped, so their box and member targets stay hidden.
    if (!p.departmentOpen[idx]) continue;
    const int index = target::kDepartmentFirst + idx;
    const Rect r = DepartmentBoxRect(idx);
    const bool lit = choosing && targets[size_t(index)].hovered;
    SetBox(index, r, lit ? ids::picture::kDepartmentBoxLit : ids::picture::kDepartmentBox, departmentId);
    targets[size_t(index)].helpTexts[0] = T(DepartmentHelp(departmentId, 0));
    targets[size_t(index)].helpTexts[1] = T(DepartmentHelp(departmentId, 1));
    DrawTarget(index);
    Icon(w, ids::icon::kDepartmentFirst + idx, r.left + 6, r.top + 3);
    Label(w, kLarge, r.left + 44, r.top + 8, T(DepartmentLabel(departmentId)));

    // departments is indexed by department id, from 1, while departmentOpen is indexed from 0.
    const GadgetDepartmentState& d = p.departments[departmentId];
    for (int k = 0; k < kMemberSlots; ++k) {
      // The same flat index UnitUnderPointer decodes.
      const int m = target::kMemberFirst + idx * kMemberSlots + k;
      const Rect s = MemberSlotRect(idx, k);
      const int member = d.members[k];
      SetBox(m, s, 0, member);
      PartsOfMouseTarget& t = targets[size_t(m)];
      // Slots beyond the member limit stay shut until a remodel opens them.
      t.enabled = k < d.memberLimit;
      t.dimmed = !t.enabled;
      t.active = member > 0;  // an empty slot is part of its box, nothing to point at
      // A face is looked up only for ids inside the unit records; otherwise the slot keeps no
      // picture.
      if (member > 0 && member < kUnitRecordCount) {
        const int face = w.characterGraphics.SmallFace(member, kAdvisorFace);
        // The face replaces the picture only when its handle is positive.
        if (face > 0) t.picture = face;
      }
      DrawTarget(m);
      // The member's level is printed three wide under its slot.
      if (member > 0 && member < kUnitRecordCount)
        Label(w, kSmall, s.left + 4, s.bottom + 1, FormatSjis(std::string("%3d"), p.units[member].level));
    }
  }
}

void UnitPages::State::DrawUnitPanel(int unitId) {
  // An id of 0 or outside the unit records draws no panel.
  if (unitId <= 0 || unitId >= kUnitRecordCount) return;
  World& w = *world;
  const GadgetUnitState& u = w.player.image.units[unitId];
  const int left = StandbyRowRect(0).left;
  // The panel sits at fixed heights below the standby list, aligned with its rows.
  Face(w, unitId, left, 388, left + 48, 436);
  Label(w, kLarge, left + 56, 390, UnitCallName(w, unitId));
  Label(w, kMedium, left + 56, 416, FillFormat("Lv%d", {int64_t{u.level}}));
  Label(w, kMedium, left + 150, 416, FillFormat(T("Ｈ%d"), {int64_t{u.abilities[ability::kHp].value}}));
  Label(w, kMedium, left + 240, 416, T(DepartmentLabel(u.department)), kDim);
  // Both box groups use their compact forms here.
  DrawAbilityBoxes(unitId, 2);
  DrawProficiencyBoxes(unitId, true);
}

}  // namespace qel
