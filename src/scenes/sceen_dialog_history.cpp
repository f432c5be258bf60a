/*
 * Lists every used history row in id order, 24 to a page, showing achieved rows by name and the
 * rest as hidden plates. Bind converts the fixed texts to Shift-JIS once. Prepare rebuilds the row
 * list, the achieved count and the layout each time the dialog opens. Draw then rebuilds the mouse
 * targets from that list every frame, so hover drives both the lit plate and the speech, and
 * ExplainRow is reached only from DrawEntries for a hovered row.
 */
#include "scenes/sceen_dialog_history.h"

#include <algorithm>  // max

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"

namespace qel {
namespace {

// Row ids scanned run 1..999; id 0 is never listed.
constexpr int kHistoryCapacity = 1000;
constexpr int kOfferBoughtKind = 7;
constexpr uint32_t kHiddenGrey = 0x909090;  // (144, 144, 144)
// Brightness of all three channels for plates of rows not yet achieved, against 255 for achieved
// ones.
constexpr int kHiddenBrightness = 155;

constexpr const char* kSpeeches[] = {"これがアナタの歴史よ", "歴史が埋まっていくと、<br>店の売上にボーナスが付くわ",
                                     "たまには仕事の手を休めるのも、いいわね",
                                     "行き詰まったら、歴史を埋めていくのもいいわね"};

}  // namespace

// Every format and placeholder is resolved once per binding; header_ and offerCondition_ are later
// fed to FormatSjis, so their conversion must keep the % directives intact.
void SceenDialogHistory::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  rows_.clear();
  header_ = Sjis(world, "解放実績 : %d／%d　売上ボーナス:%d％");
  hidden_ = Sjis(world, "？？？？？？？");
  offerCondition_ = Sjis(world, "【%s】を買収していることが条件ね");
  hiddenOfferCondition_ = Sjis(world, "【？？？？】を買収していることが条件ね");
}

void SceenDialogHistory::ResetDialog() {
  for (PartsOfMouseTarget& t : targets_) t = PartsOfMouseTarget{};
  AddMouseTargetGroup(targets_, kPerPage);
}

void SceenDialogHistory::Prepare() {
  rows_.clear();
  achieved_ = 0;
  for (int id = 1; id < kHistoryCapacity; ++id) {
    if (!world_->tables.history[size_t(id)].used) continue;
    rows_.push_back(id);
    if (world_->system.image.historyAchieved[id]) ++achieved_;
  }
  layout_.currentPage = 0;
  // Pages from the row count: 50 rows give 49 / 24 = 2, so pages 0..2; with no rows -1 / 24
  // truncates to 0 and max keeps one empty page.
  layout_.lastPage = std::max(0, (int(rows_.size()) - 1) / kPerPage);
  layout_.faceCharacter = ids::character::kShizuku;
  layout_.framePicture = ids::picture::kHistoryFrame;
  layout_.frameX = 160;
  layout_.frameY = 50;
  layout_.headingPicture = ids::picture::kHistoryHeading;
  layout_.headingX = 802;
  layout_.headingY = 12;
  layout_.faceX = 221;
  layout_.faceY = 560;
  // One idle line is chosen per opening and kept in idleSpeech_ so DrawEntries can restore it each
  // frame after a hovered row has replaced the speech.
  idleSpeech_ = Sjis(*world_, kSpeeches[world_->random.Next(3)]);
  SetSpeech(idleSpeech_);
}

void SceenDialogHistory::ExplainRow(int rowId) {
  const HistoryRow& row = world_->tables.history[size_t(rowId)];
  const bool achieved = world_->system.image.historyAchieved[rowId] != 0;
  // Rows of any other kind carry their own two lines, copied as they are without a "<br>" split.
  if (row.kind != kOfferBoughtKind) {
    layout_.speech[0] = row.description[0];
    layout_.speech[1] = row.description[1];
    return;
  }
  // The offer's name is spoken only when the row is achieved and its offer id indexes the offers
  // table; otherwise the condition is spoken with question marks in place of the name.
  const bool knownOffer = row.offer > 0 && row.offer < int(world_->tables.offers.size());
  if (achieved && knownOffer)
    SetSpeech(FormatSjis(offerCondition_, world_->tables.offers[size_t(row.offer)].name.c_str()));
  else
    SetSpeech(hiddenOfferCondition_);
}

void SceenDialogHistory::DrawHeader() {
  World& w = *world_;
  SetAlpha(w, block().alphaFactor);
  DrawTextAt(w, 5, 450, 95, FormatSjis(header_, achieved_, int(rows_.size()), w.player.image.historyBonus));
  ResetBlend(w);
}

void SceenDialogHistory::DrawEntries() {
  World& w = *world_;
  // The speech goes back to the idle line each frame and a hovered row overwrites it below, so
  // moving off a plate restores the line without extra state.
  SetSpeech(idleSpeech_);
  for (int i = 0; i < kPerPage; ++i) {
    PartsOfMouseTarget& t = targets_[i];
    const size_t index = size_t(layout_.currentPage * kPerPage + i);
    t.visible = false;
    // Plates past the last row on the final page stay hidden and cannot be pointed at.
    if (index >= rows_.size()) continue;
    const int rowId = rows_[index];
    const bool achieved = w.system.image.historyAchieved[rowId] != 0;
    t.Show();
    t.SetRect(EntryX(i), EntryY(i), EntryX(i) + kEntryWidth - 1, EntryY(i) + kEntryHeight - 1);
    t.picture = PictureHandle(w, t.hovered ? ids::picture::kHistoryEntryLit : ids::picture::kHistoryEntry);
    // Without a loaded picture the target falls back to a plain box of boxColour.
    t.boxes = t.picture == 0;
    t.boxColour = 0x202030;
    const int b = achieved ? 255 : kHiddenBrightness;
    t.brightnessR = t.brightnessG = t.brightnessB = b;
    t.label = achieved ? w.tables.history[size_t(rowId)].name : hidden_;
    t.textColour = achieved ? 0xFFFFFF : kHiddenGrey;
    t.labelDx = 44;  // clear of the mark at the plate's left
    t.labelDy = 10;
    if (t.hovered) ExplainRow(rowId);
  }
  // Drawn only after every target is set up, so the icons drawn next land on top of the plates.
  for (int i = 0; i < kPerPage; ++i) {
    if (targets_[i].visible) targets_[i].DrawWithAlpha(w.draw, block().alphaFactor, block().frameCounter);
  }
  SetAlpha(w, block().alphaFactor);
  for (int i = 0; i < kPerPage; ++i) {
    const size_t index = size_t(layout_.currentPage * kPerPage + i);
    if (index < rows_.size() && w.system.image.historyAchieved[rows_[index]])
      DrawAchievedIcon(EntryX(i) + 8, EntryY(i) + 5);
  }
  ResetBlend(w);
}

void SceenDialogHistory::DrawAchievedIcon(int x, int y) {
  DrawContext& d = world_->draw;
  // Appear offsets are cleared so the icon sits exactly at (x, y), 8 and 5 pixels into its plate.
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  d.x = x;
  d.y = y;
  d.transparent = true;
  d.DrawIcon(ids::icon::kAchieved);
}

void SceenDialogHistory::Draw() {
  DrawDialogFrameWithoutPopIn();
  DrawHeader();
  DrawEntries();
  DrawFaceAndSpeech();
  DrawPageNumbers();
  // The pop-in glow comes last so it covers the header, entries and face as well as the frame.
  DrawPopIn();
}

bool SceenDialogHistory::HandleInput(int message) {
  // The page input's result is ignored: every message is consumed while the dialog is up.
  HandlePageInput(message);
  return true;  // modal
}

}  // namespace qel
