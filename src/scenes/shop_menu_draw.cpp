// Drawing of the shop management menus: the status bar, the button bar, the tab columns with the
// bar's hint, and the support, purchasing, wage report and investment pages.
#include <algorithm>  // std::min, std::max
#include <string>     // texts

#include "app/scene.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/shop_menu.h"
#include "scenes/shop_menu_pages.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"

namespace qel {
namespace {

using namespace shop_menu;

// Font numbers passed to DrawTextAt and DrawNumber. The advances in the trailing notes are the
// ones FullWidth and the price width in DrawItems count on, so a change of font needs the matching
// advance constant changed too.
constexpr int kTextFont = 5;    // 20 pixels, advance 22 (11 for ASCII)
constexpr int kSmallFont = 1;   // 14 pixels, advance 16 (8 for ASCII)
constexpr int kDigitSmall = 3;  // 22 pixels, advance 18
constexpr int kDigitLarge = 4;  // 28 pixels, advance 22
// Used by FullWidth to centre the page tab labels. It matches font 5's full-width advance.
constexpr int kFullWidthAdvance = 22;
// Used only to work out the width of a goods price before it is right-aligned on its item row.
constexpr int kSmallFullAdvance = 16, kSmallAsciiAdvance = 8;
// The face DrawHelp falls back to when a table row gives no character (zero or less). It also
// fronts each page's default help.
constexpr int kHelpCharacter = ids::character::kShizuku;
constexpr uint32_t kHeadingColour = 0xFFE6A0;
constexpr uint32_t kDimText = 0x909090;
// Fills both the progress of the day clock and the lamp under the phase markers.
constexpr uint32_t kSlideColour = 0xE8C060;

// Status bar places.
constexpr int kDaysX = 20, kClockX = 104, kPhaseX = 210, kPhaseY = 26, kPhaseStep = 124;
// The six counters stand kCounterStep apart from kCounterX, so the sixth starts at 590 + 70 * 5 =
// 940, short of the money labels at kMoneyX.
constexpr int kCounterX = 590, kCounterStep = 70, kMoneyX = 1012, kMoneyValueX = 1058;

// The width of a Shift-JIS text in font 5 when it is all full-width characters.
int FullWidth(const std::string& sjis) { return int(sjis.size()) / 2 * kFullWidthAdvance; }

// Draws a figure with a digit font at (x, y), without appear offsets; negative figures show as 0.
void DrawNumberAt(World& w, int font, int x, int y, int value, int width, bool padding) {
  DrawContext& d = w.draw;
  // Clears the appear offsets and scale left by earlier drawing, so the figure lands exactly at
  // (x, y).
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  d.scale = 1.0;
  d.x = x;
  d.y = y;
  d.DrawNumber(font, std::max(0, value), width, padding);
}

// A tab along the top of a page, with its label in the middle.
void DrawPageTab(SceenBase& owner, World& w, PartsOfMouseTarget& tab, int k, bool lit, const std::string& label) {
  // The target's rect is set again on each draw, so a click is tested against where the tab was
  // last drawn.
  const Rect r = PageTabRect(k);
  tab.SetRect(r.x1, r.y1, r.x2, r.y2);
  tab.picture = PictureHandle(w, lit ? ids::picture::kPageTabLit : ids::picture::kPageTab);
  // Never dimmed: only the lit or plain picture tells the chosen tab apart.
  tab.visible = tab.enabled = tab.active = true;
  tab.dimmed = false;
  owner.DrawTargets(&tab, 1);
  // The label is drawn after the target at the scene block's alpha, so it fades together with the
  // rest of the menus.
  SetAlpha(w, owner.block().alphaFactor);
  // Centring only holds for all full-width labels. An 8-byte label counts as four characters, 88
  // pixels, so it starts 44 left of the centre.
  DrawTextAt(w, kTextFont, r.centreX() - FullWidth(label) / 2, r.y1 + 8, label);
}

}  // namespace

// ---- status bar ----------------------------------------------------------------------------------

void ShopMenu::DrawStatusBar() {
  Pages& p = *pages_;
  World& w = *p.world;
  const PlayerRecordImage& r = w.player.image;
  // Everything in the status bar is drawn at the block's alpha. ResetBlend at the end stops that
  // alpha leaking into the rest of the main screen's drawing.
  SetAlpha(w, p.owner->block().alphaFactor);
  DrawPictureAt(w, ids::picture::kStatusBar, 0, 0);
  DrawTextAt(w, kSmallFont, kDaysX, 8, p.texts.daysLeft);
  // Days left show as three padded digits under their small label.
  DrawNumberAt(w, kDigitLarge, kDaysX + 4, 36, r.daysLeft, 3, true);
  // The day clock with the part of its current step that has run.
  p.DrawIconAt(ids::icon::kClock, kClockX, 30, 32);
  DrawNumberAt(w, kDigitLarge, kClockX + 40, 36, r.dayClock, 2, true);
  // A period of zero or less would divide by zero, so no progress bar is drawn then.
  if (r.clockPeriod > 0) {
    // The fraction is clamped to 0..1 so a sub timer past its period can't overrun the box. For
    // period 600 and sub timer 150, run is 0.75 and the filled part is 66 of the 88 pixels.
    const double run = 1.0 - std::clamp(double(r.clockSubTimer) / r.clockPeriod, 0.0, 1.0);
    // The dark box spans the full 88 pixels first, and the slide colour is drawn over the part
    // that has run.
    w.platform->DrawBox(kClockX, 70, kClockX + 88, 74, 0x3A2A20, true);
    w.platform->DrawBox(kClockX, 70, kClockX + int(88 * run), 74, kSlideColour, true);
  }
  p.DrawPhaseMarkers();
  p.DrawCounters();
  ResetBlend(w);
}

void ShopMenu::Pages::DrawPhaseMarkers() {
  World& w = *world;
  // Phases 1 to 3 map to marker slots 0 to 2. Any other phase draws all three markers dim and no
  // lamp.
  const int32_t phase = world->player.image.clockPhase;
  static constexpr int32_t kMarkers[3] = {ids::picture::kPhasePrep, ids::picture::kPhaseOpen, ids::picture::kPhaseBusy};
  for (int i = 0; i < 3; ++i) {
    const bool current = phase == i + 1;
    // The current marker is drawn at full brightness and raised 4 pixels. The others are drawn
    // darkened to 110.
    const int level = current ? 255 : 110;
    w.platform->SetBrightness(level, level, level);
    DrawPictureAt(w, kMarkers[i], kPhaseX + kPhaseStep * i, kPhaseY - (current ? 4 : 0));
  }
  // Brightness is a platform-wide setting, so it is put back to full before anything else is
  // drawn.
  w.platform->SetBrightness(255, 255, 255);
  // The lamp under the markers slides from the old phase to the new one.
  if (phase < 1 || phase > 3) return;
  double x = kPhaseX + kPhaseStep * (phase - 1);
  // phaseSlide is read as frames left out of 30. From phase 1 (x 210) to phase 2 (x 334) with 15
  // left, x = 334 + (210 - 334) * 0.5 = 272. At zero the lamp rests under the current phase.
  if (phaseSlide > 0 && phaseSlideFrom >= 1 && phaseSlideFrom <= 3) {
    const double from = kPhaseX + kPhaseStep * (phaseSlideFrom - 1);
    x += (from - x) * phaseSlide / 30.0;
  }
  // The lamp is 100 pixels wide, 10 in from its marker's left edge and 36 below the marker row.
  w.platform->DrawBox(int(x) + 10, kPhaseY + 36, int(x) + 110, kPhaseY + 40, kSlideColour, true);
}

void ShopMenu::Pages::DrawCounters() {
  World& w = *world;
  // shownCounters 0 to 5 are the row of small counters, and 6 and 7 are the two money lines at the
  // right.
  for (int i = 0; i < 6; ++i) {
    const int x = kCounterX + kCounterStep * i;
    DrawTextAt(w, kSmallFont, x, 8, texts.statusLabels[i]);
    // Capped at 999 so a larger count never needs more than the three digits given.
    DrawNumberAt(w, kDigitSmall, x + 4, 38, std::min(shownCounters[i], 999), 3, false);
  }
  for (int i = 0; i < 2; ++i) {
    const int y = 22 + 28 * i;  // under the frame-rate figure in the corner
    DrawTextAt(w, kSmallFont, kMoneyX, y + 4, texts.statusLabels[6 + i]);
    // Capped at nine nines to fit the nine-digit field. The two lines stand 28 pixels apart at y
    // 22 and 50.
    DrawNumberAt(w, kDigitSmall, kMoneyValueX, y + 4, std::min(shownCounters[6 + i], 999'999'999), 9, false);
  }
}

// ---- button bar ----------------------------------------------------------------------------------

void ShopMenu::DrawButtonBar() {
  Pages& p = *pages_;
  World& w = *p.world;
  const MainScreenState& s = *p.state;
  // The main screen eases the slides; the bar sits where they are.
  if (!w.events.GetFlag(ids::flag::kShopOpened)) {
    for (PartsOfMouseTarget& b : p.buttons) b.visible = false;
    return;
  }
  static constexpr int32_t kPictures[kButtonCount] = {ids::picture::kButtonMemo, ids::picture::kButtonHistory,
                                                      ids::picture::kButtonSystem, ids::picture::kButtonRepay};
  // barOffset is the main screen's eased slide. The bar is drawn at its truncated value with no
  // easing of its own.
  const int y = int(s.barOffset);
  // One pulse over kButtonBobPeriod frames of the block's long counter drives the bob of whichever
  // button is hovered.
  const double bob = DrawContext::Pulse(p.owner->block().longCounter % kButtonBobPeriod, kButtonBobPeriod);
  for (int b = 0; b < kButtonCount; ++b) {
    PartsOfMouseTarget& target = p.buttons[b];
    // The repayment button is the only one that can be absent, and only RepaymentShown decides it.
    target.visible = b != kButtonRepay || p.RepaymentShown();
    if (!target.visible) continue;
    target.enabled = target.active = true;
    target.picture = PictureHandle(w, kPictures[b]);
    // The highlighted button bobs; it is pointed at where it rests.
    const int lift = target.hovered ? int(bob * kButtonBobHeight) : 0;
    const Rect rest = ButtonRect(b, y);
    target.SetRect(rest.x1, rest.y1 - lift, rest.x2, rest.y2 - lift);
    p.owner->DrawTargets(&target, 1);
    // The rest rect is put back after drawing, so the hover test keeps using the rest position. A
    // lifted rect could slip out from under a pointer near its lower edge, unhover, drop back and
    // hover again, frame after frame.
    target.SetRect(rest.x1, rest.y1, rest.x2, rest.y2);
  }
}

// ---- tabs, hint and pages ------------------------------------------------------------------------

void ShopMenu::DrawMenu() {
  Pages& p = *pages_;
  World& w = *p.world;
  const MainScreenState& s = *p.state;
  // Tabs are drawn at every menu level, before the hint band and page, so those draw over them.
  p.DrawTabs();
  if (s.menuLevel == 1) {
    // The band stops short of the button bar, and the small font keeps the line clear of it.
    SetAlpha(w, 0.5 * p.owner->block().alphaFactor);
    // The band ends 6 pixels left of the last button's x, so it never runs under the button bar.
    DrawPictureStretched(w, ids::picture::kHintBand, 0, kHintY - 5, kButtonX[kButtonCount - 1] - 6, kHintY + 25);
    SetAlpha(w, p.owner->block().alphaFactor);
    DrawTextAt(w, kSmallFont, kHintX, kHintY + 4, p.texts.barHint);
    ResetBlend(w);
  }
  // Levels 0 and 1 show only the tabs (and the hint at level 1). Pages begin at level 2.
  if (s.menuLevel < 2) return;
  // The units and instructions pages bring their own frame.
  if (s.menuPage != menu_page::kUnits && s.menuPage != menu_page::kInstructions) p.DrawPageFrame();
  // A page value outside the six known ones draws only the frame.
  switch (s.menuPage) {
    case menu_page::kSupport: p.DrawSupport(); break;
    case menu_page::kPurchasing: p.DrawPurchasing(); break;
    case menu_page::kWageReport: p.DrawWageReport(); break;
    case menu_page::kInvestment: p.DrawInvestment(); break;
    case menu_page::kUnits:
    case menu_page::kInstructions: p.unitPages.Draw(s.menuPage); break;
    default: break;
  }
  ResetBlend(w);
}

void ShopMenu::Pages::DrawTabs() {
  World& w = *world;
  const MainScreenState& s = *state;
  static constexpr int32_t kPictures[kBarEntries] = {ids::picture::kTabSupport,      ids::picture::kTabPurchasing,
                                                     ids::picture::kTabWageReport,   ids::picture::kTabUnits,
                                                     ids::picture::kTabInstructions, ids::picture::kTabInvestment};
  // The entry in view: the highlighted one on the bar, the open page's below it.
  const int lit = s.menuLevel >= 2 ? s.menuPage - 1 : s.menuCursor;
  for (int e = 0; e < kBarEntries; ++e) {
    PartsOfMouseTarget& tab = barTabs[e];
    // Entries that BarEntryAvailable rejects are left invisible and take no place of their own
    // here. Their rect comes only from TabRect.
    tab.visible = BarEntryAvailable(w, e);
    if (!tab.visible) continue;
    // At level 0 the tabs are drawn but not enabled, so they show without taking clicks.
    tab.enabled = s.menuLevel >= 1;
    tab.active = true;
    // Every entry but the lit one is dimmed.
    tab.dimmed = e != lit;
    tab.picture = PictureHandle(w, kPictures[e]);
    // The column offsets come from the main screen's slide, so the tabs move with their columns.
    const Rect r = TabRect(e, int(s.leftColumnOffset), int(s.rightColumnOffset));
    tab.SetRect(r.x1, r.y1, r.x2, r.y2);
    owner->DrawTargets(&tab, 1);
  }
}

void ShopMenu::Pages::DrawPageFrame() {
  World& w = *world;
  SetAlpha(w, owner->block().alphaFactor);
  // The frame picture is stretched over kPageRect plus one pixel on its right and bottom.
  DrawPictureStretched(w, ids::picture::kPageFrame, kPageRect.x1, kPageRect.y1, kPageRect.x2 + 1, kPageRect.y2 + 1);
}

void ShopMenu::Pages::DrawHelp(int character, const std::string& first, const std::string& second) {
  World& w = *world;
  // A character of zero or less falls back to kHelpCharacter. A face handle of zero or less draws
  // no face, but the text still shows.
  const int face = w.characterGraphics.SmallFace(character > 0 ? character : kHelpCharacter, 1);
  SetAlpha(w, owner->block().alphaFactor);
  if (face > 0)
    w.platform->DrawImageStretched(kHelpFaceX, kHelpFaceY, kHelpFaceX + kHelpFaceSize, kHelpFaceY + kHelpFaceSize,
                                   face, true);
  // An empty line or a lone "-" counts as no line. The second line sits 30 pixels under the first.
  if (!first.empty() && first != "-") DrawTextAt(w, kTextFont, kHelpTextX, kHelpTextY, first);
  if (!second.empty() && second != "-") DrawTextAt(w, kTextFont, kHelpTextX, kHelpTextY + 30, second);
}

void ShopMenu::Pages::DrawIconAt(int icon, int x, int y, int size) {
  // An icon with no handle (zero or less) is skipped without drawing anything.
  const int handle = world->draw.IconHandle(icon);
  if (handle > 0) world->platform->DrawImageStretched(x, y, x + size, y + size, handle, true);
}

// lit picks the highlighted bar picture, dimmed greys the row, and pointable sets whether it is
// enabled. Locked rows are drawn but can't be enabled.
void ShopMenu::Pages::DrawRow(PartsOfMouseTarget& target, const Rect& rect, bool lit, bool dimmed, bool pointable) {
  target.SetRect(rect.x1, rect.y1, rect.x2, rect.y2);
  target.picture = PictureHandle(*world, lit ? ids::picture::kListBarLit : ids::picture::kListBar);
  target.visible = target.active = true;
  target.enabled = pointable;
  target.dimmed = dimmed;
  owner->DrawTargets(&target, 1);
  // Alpha is set again so the row's texts and icons that follow use the block alpha.
  SetAlpha(*world, owner->block().alphaFactor);
}

// ---- support page --------------------------------------------------------------------------------

void ShopMenu::Pages::DrawSupport() {
  World& w = *world;
  // Four tabs for offer kinds 1 to 4. Tab k is lit when offerKind is k + 1, and its label is
  // offerKinds[k + 1], so entry 0 of that list isn't used here.
  for (int k = 0; k < 4; ++k) DrawPageTab(*owner, w, pageTabs[k], k, offerKind == k + 1, texts.offerKinds[k + 1]);
  const OfferRow* pointed = nullptr;
  for (int slot = 0; slot < kOfferSlots; ++slot) {
    PartsOfMouseTarget& target = offers[slot];
    // Offers run two to a row and offerFirstRow scrolls by rows. With first row 3, slot 1 shows
    // offer 7.
    const size_t index = size_t(offerFirstRow * 2 + slot);
    // Slots past the end of offerIds are hidden, so a short list leaves the trailing slots empty.
    target.visible = index < offerIds.size();
    if (!target.visible) continue;
    const OfferEntry e = ViewOffer(w, offerIds[index]);
    const OfferRow& row = w.tables.offers[size_t(e.id)];
    const Rect r = OfferRect(slot);
    DrawRow(target, r, false, !e.choosable, e.open);
    // The bought and locked icons share one spot at the row's left.
    if (e.bought) DrawIconAt(ids::icon::kBought, r.x1 + 4, r.y1 + 4, 32);
    if (!e.open) DrawIconAt(ids::icon::kLocked, r.x1 + 4, r.y1 + 4, 32);
    DrawTextAt(w, kTextFont, r.x1 + 48, r.y1 + 10, e.open ? row.name : texts.hidden, e.choosable ? 0xFFFFFF : kDimText);
    DrawTextAt(w, kTextFont, r.x2 - 60, r.y1 + 10, texts.marketPrice);
    // Only an open offer sets the help, so a locked offer's description never shows.
    if (target.hovered && e.open) pointed = &row;
  }
  if (pointed)
    DrawHelp(pointed->helpCharacter, pointed->description[0], pointed->description[1]);
  else
    DrawHelp(kHelpCharacter, texts.supportHelp[0], texts.supportHelp[1]);
}

// ---- purchasing page -----------------------------------------------------------------------------

void ShopMenu::Pages::DrawPurchasing() {
  World& w = *world;
  // Rules() is taken by value on each call; each draw method takes its own.
  GadgetShopRules rules = Rules();
  // Nine category tabs, with category counted from 1 like offerKind.
  for (int k = 0; k < 9; ++k) DrawPageTab(*owner, w, pageTabs[k], k, category == k + 1, rules.CategoryName(k + 1));
  DrawDestinations();
  DrawItems();
}

void ShopMenu::Pages::DrawDestinations() {
  World& w = *world;
  GadgetShopRules rules = Rules();
  const int32_t current = w.player.image.currentDestination;
  for (int slot = 0; slot < kDestinationSlots; ++slot) {
    PartsOfMouseTarget& target = destinations[slot];
    // Destinations scroll one row at a time from destinationFirst, unlike the two-per-row offers.
    const size_t index = size_t(destinationFirst + slot);
    target.visible = index < destinationIds.size();
    if (!target.visible) continue;
    const int32_t id = destinationIds[index];
    const bool open = DestinationOpen(w, id);
    const Rect r = DestinationRect(slot);
    // The current destination is lit. A closed one is dimmed, not enabled, and shows only the
    // hidden text.
    DrawRow(target, r, id == current, !open, open);
    if (!open) {
      DrawTextAt(w, kTextFont, r.x1 + 12, r.y1 + 10, texts.hidden, kDimText);
      continue;
    }
    DrawTextAt(w, kTextFont, r.x1 + 12, r.y1 + 10, w.tables.destinations[size_t(id)].name);
    const std::string rank = FormatSjis(texts.rank, rules.RankName(rules.PurchaseRank(id)).c_str());
    DrawTextAt(w, kSmallFont, r.x2 - 84, r.y1 + 13, rank);
  }
}

void ShopMenu::Pages::DrawItems() {
  World& w = *world;
  GadgetShopRules rules = Rules();
  const ItemEntry* pointed = nullptr;
  // The hovered entry and item are copied out, since e and item live only for one pass of the
  // loop. pointed just marks that a copy was made.
  ItemEntry pointedEntry;
  PurchaseItem pointedItem;
  for (int slot = 0; slot < kItemSlots; ++slot) {
    PartsOfMouseTarget& target = items[slot];
    // Items are paged whole: page n shows entries n * kItemSlots up to the next page's first.
    const size_t index = size_t(itemPage * kItemSlots + slot);
    target.visible = index < itemList.size();
    if (!target.visible) continue;
    const PurchaseItem item = itemList[index];
    const ItemEntry e = ViewItem(w, item);
    const Rect r = ItemRect(slot);
    // Unknown items are dimmed, not enabled, and show the hidden text in place of their name.
    DrawRow(target, r, false, !e.known, e.known);
    if (!e.known) {
      DrawTextAt(w, kTextFont, r.x1 + 104, r.y1 + 10, texts.hidden, kDimText);
      continue;
    }
    DrawIconAt(e.icon, r.x1 + 4, r.y1 + 4, 32);
    DrawIconAt(e.marked ? ids::icon::kPriorityOff : ids::icon::kPriorityOn, r.x1 + 38, r.y1 + 8, 24);
    DrawTextAt(w, kTextFont, r.x1 + 64, r.y1 + 10, FormatSjis(texts.stock, e.stock));
    // The material flag picks which table the id indexes, and it picks the same way for the help
    // below.
    const std::string& name =
        item.material ? w.tables.materials[size_t(item.id)].name : w.tables.goods[size_t(item.id)].name;
    DrawTextAt(w, kTextFont, r.x1 + 104, r.y1 + 10, name);
    if (item.material) {
      DrawTextAt(w, kTextFont, r.x2 - 40, r.y1 + 10, rules.RankName(e.rank));
    } else {
      // The price stands at the right end: its digits are half-width, "点～" full-width.
      const std::string price = FormatSjis(texts.pointsFrom, e.price);
      // Assumes the price text ends in the two full-width characters (4 bytes), and every byte
      // before them is a half-width digit. "120点～" is 7 bytes: 3 * 8 + 2 * 16 = 56 pixels, drawn
      // from x2 - 8 - 56.
      const int width = (int(price.size()) - 4) * kSmallAsciiAdvance + 2 * kSmallFullAdvance;
      DrawTextAt(w, kSmallFont, r.x2 - 8 - width, r.y1 + 13, price);
    }
    if (target.hovered) pointed = &pointedEntry, pointedEntry = e, pointedItem = item;
  }
  // The pages of the items.
  const Rect arrows[2] = {kItemPageBack, kItemPageNext};
  const int32_t icons[2] = {ids::icon::kPageBack, ids::icon::kPageNext};
  for (int i = 0; i < 2; ++i) {
    PartsOfMouseTarget& arrow = itemArrows[i];
    arrow.SetRect(arrows[i].x1, arrows[i].y1, arrows[i].x2, arrows[i].y2);
    arrow.picture = w.draw.IconHandle(icons[i]);
    arrow.visible = arrow.enabled = arrow.active = true;
    arrow.boxes = false;
    owner->DrawTargets(&arrow, 1);
  }
  SetAlpha(w, owner->block().alphaFactor);
  // itemPage counts from 0, so the counter shows itemPage + 1 of ItemPageCount().
  DrawTextAt(w, kTextFont, kItemCounterX, kItemCounterY, FormatSjis(texts.pageCounter, itemPage + 1, ItemPageCount()));

  // The help of what the pointer is on.
  if (pointed && pointed->help == ItemHelp::kNearlyInvented) {
    DrawHelp(kHelpCharacter, texts.nearlyInvented[0], texts.nearlyInvented[1]);
  } else if (pointed && pointedItem.material) {
    const MaterialRow& row = w.tables.materials[size_t(pointedItem.id)];
    DrawHelp(row.helpCharacter, row.description[0], row.description[1]);
  } else if (pointed) {
    const GoodsRow& row = w.tables.goods[size_t(pointedItem.id)];
    DrawHelp(row.helpCharacter, row.description[0], row.description[1]);
    const std::string price = FormatSjis(texts.points8, rules.GoodsPrice(pointedItem.id));
    DrawTextAt(w, kTextFont, kPageRect.x2 - 200, kHelpTextY, price);
  } else {
    int pointedDestination = 0;
    // Only visible destination slots count. If more than one were hovered, the last one found
    // would win.
    for (int slot = 0; slot < kDestinationSlots; ++slot)
      if (destinations[slot].visible && destinations[slot].hovered)
        pointedDestination = destinationIds[size_t(destinationFirst + slot)];
    // A destination id of zero or less means none is hovered.
    if (pointedDestination > 0) {
      const DestinationRow& row = w.tables.destinations[size_t(pointedDestination)];
      DrawHelp(row.helpCharacter, row.description[0], row.description[1]);
    } else {
      DrawHelp(kHelpCharacter, texts.purchasingHelp[0], texts.purchasingHelp[1]);
    }
  }
}

// ---- wage report page ----------------------------------------------------------------------------

void ShopMenu::Pages::DrawWageReport() {
  World& w = *world;
  GadgetShopRules rules = Rules();
  SetAlpha(w, owner->block().alphaFactor);
  // The page has two columns, each keeping its own y, so wage lines and sales lines stack on their
  // own.
  int yWages = kReportY, ySales = kReportY;
  for (const ReportLine& line : WageReportLines(report, w.player.image.stageNumber)) {
    // Every line kind from kSalesHeading on goes to the sales column, so the order of ReportLine's
    // kinds decides the column.
    const bool sales = line.kind >= ReportLine::kSalesHeading;
    const int x = sales ? kReportSalesX : kReportWagesX;
    // y is a reference to the column's own counter, so the step after the switch moves only that
    // column.
    int& y = sales ? ySales : yWages;
    switch (line.kind) {
      case ReportLine::kWagesHeading: DrawTextAt(w, kTextFont, x, y, texts.wagesHeading, kHeadingColour); break;
      case ReportLine::kSalesHeading: DrawTextAt(w, kTextFont, x, y, texts.salesHeading, kHeadingColour); break;
      case ReportLine::kDepartmentWage:
        DrawTextAt(w, kTextFont, x, y, FormatSjis(texts.department, rules.DepartmentName(line.id).c_str()));
        DrawTextAt(w, kTextFont, x + 180, y, FormatSjis(texts.points7, line.points));
        break;
      case ReportLine::kStandbyWage:
      case ReportLine::kWageTotal:
        DrawTextAt(w, kTextFont, x, y, line.kind == ReportLine::kStandbyWage ? texts.standby : texts.total);
        DrawTextAt(w, kTextFont, x + 180, y, FormatSjis(texts.points7, line.points));
        break;
      case ReportLine::kCategorySales:
      case ReportLine::kSalesTotal:
        DrawTextAt(w, kTextFont, x, y,
                   line.kind == ReportLine::kSalesTotal
                       ? texts.total
                       : FormatSjis(texts.department, rules.CategoryName(line.id).c_str()));
        DrawTextAt(w, kTextFont, x + 150, y, FormatSjis(texts.kinds, line.kinds));
        DrawTextAt(w, kTextFont, x + 240, y, FormatSjis(texts.points7, line.points));
        break;
      case ReportLine::kRent:
        // Rent gets an extra half line of space above it, on top of the usual step.
        y += kReportLineHeight / 2;
        DrawTextAt(w, kTextFont, x, y, texts.rent, kHeadingColour);
        DrawTextAt(w, kTextFont, x + 240, y, FormatSjis(texts.points7, line.points));
        break;
    }
    y += kReportLineHeight;
  }
}

// ---- investment page -----------------------------------------------------------------------------

void ShopMenu::Pages::DrawInvestment() {
  World& w = *world;
  GadgetShopRules rules = Rules();
  const int32_t chosen = ChosenDepartment();
  // All boxes are hidden first, so a department no longer listed doesn't keep a box from an
  // earlier frame.
  for (PartsOfMouseTarget& box : departmentBoxes) box.visible = false;
  for (size_t cell = 0; cell < investDepartments.size(); ++cell) {
    const int32_t d = investDepartments[cell];
    // The box is picked by department id (d - 1) but placed by list cell. A department keeps its
    // own target wherever it is listed.
    PartsOfMouseTarget& box = departmentBoxes[d - 1];
    const Rect r = DepartmentBoxRect(int(cell));
    box.SetRect(r.x1, r.y1, r.x2, r.y2);
    box.picture = PictureHandle(w, d == chosen ? ids::picture::kDepartmentBoxLit : ids::picture::kDepartmentBox);
    box.visible = box.enabled = box.active = true;
    // Dimming starts only once a department is chosen. Before that, every box is shown plain.
    box.dimmed = chosen > 0 && d != chosen;
    owner->DrawTargets(&box, 1);
    SetAlpha(w, owner->block().alphaFactor);
    DrawTextAt(w, kTextFont, r.x1 + 14, r.y1 + 12, rules.DepartmentName(d));
    DrawIconAt(ids::icon::kDepartmentFirst + d - 1, r.x1 + 14, r.y1 + 50, 36);
    DrawPictureStretched(w, DepartmentRankIcon(w, d), r.x2 - 54, r.y1 + 46, r.x2 - 14, r.y1 + 86);
  }
  // With no department chosen, no details or investment buttons are drawn, only the prompt.
  if (chosen <= 0) {
    DrawHelp(kHelpCharacter, texts.chooseDepartment, "");
    return;
  }
  DrawDepartmentDetails(chosen);
  // The second help line defaults to the choose-method prompt. A hovered investment button
  // replaces it with that method's help.
  const std::string* second = &texts.chooseMethod;
  for (int m = 0; m < invest::kCount; ++m)
    if (investButtons[m].hovered) second = &texts.methodHelp[m];
  DrawHelp(kHelpCharacter, texts.investCaution, *second);
}

void ShopMenu::Pages::DrawDepartmentDetails(int departmentId) {
  World& w = *world;
  GadgetShopRules rules = Rules();
  const GadgetDepartmentState& d = rules.Department(departmentId);
  SetAlpha(w, owner->block().alphaFactor);
  // Six label and value pairs. Growth factors show as truncated percentages, so 1.25 shows as 125.
  const std::string figures[6][2] = {
      {texts.wages, FormatSjis(texts.pointsValue, d.departmentWages)},
      {texts.wageCorrection, FormatSjis(texts.percentValue, ShownWageCorrection(rules, departmentId))},
      {texts.levelLimit, std::to_string(d.levelLimit)},
      {texts.levelGrowth, FormatSjis(texts.percentValue, int(rules.LevelGrowthFactor(departmentId) * 100))},
      {texts.skillLimit, rules.RankName(d.skillLimit)},
      {texts.skillGrowth, FormatSjis(texts.percentValue, int(rules.SkillGrowthFactor(departmentId) * 100))},
  };
  for (int i = 0; i < 6; ++i) {
    // Pairs fill two columns 276 pixels apart and rows 32 apart. Pair 3 sits at kDetailX + 276,
    // one row down.
    const int x = kDetailX + 276 * (i % 2), y = kDetailY + 6 + 32 * (i / 2);
    DrawTextAt(w, kTextFont, x, y, figures[i][0], kHeadingColour);
    DrawTextAt(w, kTextFont, x + 146, y, figures[i][1]);
  }
  // The members, with the slots the department has not got dimmed.
  for (int slot = 0; slot < kMemberSlots; ++slot) {
    const Rect r = MemberRect(slot);
    // Slots at or past memberLimit are drawn in the dark colours to show the department hasn't got
    // them.
    const bool usable = slot < d.memberLimit;
    w.platform->DrawBox(r.x1, r.y1, r.x2, r.y2, usable ? 0x2A2440 : 0x101010, true);
    w.platform->DrawBox(r.x1, r.y1, r.x2, r.y2, usable ? 0x8A7A50 : 0x404040, false);
    const int unit = d.members[slot];
    // Member ids of zero or less, or of kUnitRecordCount or more, leave the slot empty.
    if (unit <= 0 || unit >= kUnitRecordCount) continue;
    const int face = w.characterGraphics.SmallFace(unit, 1);
    if (face > 0) w.platform->DrawImageStretched(r.x1, r.y1, r.x2 + 1, r.y2 + 1, face, true);
    DrawTextAt(w, kSmallFont, r.x1 + 10, r.y2 + 4, FormatSjis(texts.memberLevel, rules.Unit(unit).level));
  }
  // The six ways to invest, each with its price; what cannot be done any more is dimmed.
  for (int m = 0; m < invest::kCount; ++m) {
    PartsOfMouseTarget& button = investButtons[m];
    // Whether a method can be used decides its picture, whether it is enabled and whether it is
    // dimmed. A usable one swaps to the lit picture while hovered.
    const bool enabled = rules.InvestmentEnabled(departmentId, m);
    const Rect r = InvestButtonRect(m);
    button.SetRect(r.x1, r.y1, r.x2, r.y2);
    button.picture = PictureHandle(w, !enabled            ? ids::picture::kButtonSmallOff
                                      : button.hovered    ? ids::picture::kButtonSmallLit
                                                          : ids::picture::kButtonSmall);
    button.visible = button.active = true;
    button.enabled = enabled;
    button.dimmed = !enabled;
    owner->DrawTargets(&button, 1);
    SetAlpha(w, owner->block().alphaFactor);
    // Labels and prices of unusable methods are drawn in the dim text colour.
    const uint32_t colour = enabled ? 0xFFFFFF : kDimText;
    DrawTextAt(w, kSmallFont, r.x1 + 16, r.y1 + 10, texts.methodButtons[m], colour);
    DrawTextAt(w, kSmallFont, r.x1 + 16, r.y1 + 34,
               FormatSjis(texts.pointsValue, rules.InvestmentPrice(departmentId, m)), colour);
  }
}

}  // namespace qel
