/*
 * Runs the save and the load dialog for both scenes. Bind converts the texts to Shift-JIS and
 * ResetDialog registers the row and back targets and forgets the previews. Each tick reads one
 * unread slot file once the dialog has popped in, and polls any open yes/no question. A click on a
 * row asks to save or load, and PollAnswer carries out the answer. pending_, pendingSlot_ and
 * answeredThisFrame_ tie the click to its answer. Drawing relabels the rows from the previews and
 * shows the hovered slot's summary, the total play time and the back button.
 */
#include "scenes/sceen_save_file_select.h"

#include <algorithm>  // min, max, copy
#include <iterator>   // begin, end of the fresh department words

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "save/record_slots.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

// How many department records LoadFrom resets to the fresh day words and rates.
constexpr int kDepartmentRecords = 25;
constexpr int kFramesPerSecond = 60;
constexpr int kSummaryX = 650;
constexpr int kSummaryValueX = 800;
constexpr int kSummaryTop = 250;
constexpr int kSummaryStep = 35;

// The summary's lines, top to bottom; the first shows the two turn figures.
constexpr const char* kSummaryLabels[9] = {"ターン数", "評判", "お客", "防犯", "生産", "料理", "素材", "資金", "借金"};

}  // namespace

// The scene id alone tells the two dialogs apart, so every picture and action below branches on
// it.
bool SceenSaveFileSelect::saving() const { return id() == scene::kSave; }

// The save dialog is always on its first page; the load page is a stored setting that FlipLoadPage
// toggles.
bool SceenSaveFileSelect::secondPage() const { return !saving() && world_->system.image.loadPage != 0; }

// On the second load page row 3 is slot 13, which is save file 14.
int SceenSaveFileSelect::SlotOfRow(int row) const { return (secondPage() ? kRows : 0) + row; }

// An unread slot counts as empty, so callers must read a slot before they trust a false.
bool SceenSaveFileSelect::PreviewHoldsGame(int slot) const {
  return previews_->read[slot] && previews_->records[slot].image.playFrames >= kEmptyBelowFrames;
}

bool SceenSaveFileSelect::SavingAllowed(const PlayerRecordImage& player) {
  return player.clockPhase == 1 || player.turnEndStep != 0;
}

// At 216,000 frames an hour, 450,000 frames show as 2 hours; the cap of 999 keeps the three-digit
// field.
int SceenSaveFileSelect::PlayHours(int frames) { return std::min(kHoursShownMax, frames / kFramesPerHour); }

// ---- life -------------------------------------------------------------------------------------------

void SceenSaveFileSelect::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  // The previews are allocated once and kept across bindings; only their read flags are cleared,
  // in ResetDialog.
  if (!previews_) previews_ = std::make_unique<Previews>();
  previewCount_ = 0;
  pending_ = Pending::kNone;
  // slotRow and totalTime are printf formats that FormatSjis fills later.
  texts_.emptyRow = Sjis(world, "セーブデータがありません");
  texts_.slotRow = Sjis(world, "セーブデータ%02d");
  texts_.noData = Sjis(world, "データはありません");
  texts_.totalTime = Sjis(world, "総プレイ時間 %d：%02d：%02d");
  texts_.refused = Sjis(world, "手動セーブできるのは『準備中』のみです");
  texts_.saveQuestion = Sjis(world, "このファイルにセーブしますか？");
  texts_.loadQuestion = Sjis(world, "このファイルをロードしますか？");
  for (int i = 0; i < 9; ++i) texts_.labels[i] = Sjis(world, kSummaryLabels[i]);
}

void SceenSaveFileSelect::ResetDialog() {
  // The rows are registered before the back button, so both groups start unhovered and unshown.
  for (PartsOfMouseTarget& t : rows_) t = PartsOfMouseTarget{};
  back_ = PartsOfMouseTarget{};
  AddMouseTargetGroup(rows_, kRows);
  AddMouseTargetGroup(&back_, 1);
  // Clearing every read flag makes this opening read each file again instead of showing records
  // from an earlier opening.
  for (bool& read : previews_->read) read = false;
  previewCount_ = 0;
  pending_ = Pending::kNone;
}

void SceenSaveFileSelect::Prepare() {
  // The load dialog's pictures are chosen again in each Draw, because the page can change while it
  // is open.
  layout_.framePicture = saving() ? ids::picture::kSaveFrame : ids::picture::kLoadFrame;
  layout_.headingPicture = saving() ? ids::picture::kSaveHeading : ids::picture::kLoadHeading;
  layout_.frameX = 180;
  layout_.frameY = 80;
  layout_.headingX = 802;
  layout_.headingY = 42;
  layout_.faceCharacter = 0;
  layout_.speech[0] = layout_.speech[1] = "";
}

// ---- previews ---------------------------------------------------------------------------------------

void SceenSaveFileSelect::ReadPreview(int slot) {
  // A missing or damaged file leaves the preview reset: no play time, so an empty slot.
  LoadSlot(*world_->platform, previews_->records[slot], slot + 1);
  // The slot counts as read even when the file failed, so ReadNextPreview never retries it.
  previews_->read[slot] = true;
}

void SceenSaveFileSelect::ReadNextPreview() {
  // The shown page first: on the autosave page, slots 11..20 come before 1..10.
  const int count = slotCount();
  const int first = secondPage() ? kRows : 0;
  for (int n = 0; n < count; ++n) {
    // On load page two, count is 20 and first is 10, so slots 10..19 are tried before the index
    // wraps to 0..9. Each call reads at most one slot and does nothing once all are read.
    const int slot = (first + n) % count;
    if (previews_->read[slot]) continue;
    ReadPreview(slot);
    ++previewCount_;
    return;
  }
}

// ---- input ------------------------------------------------------------------------------------------

bool SceenSaveFileSelect::HandleInput(int message) {
  if (message == msg::kTick) {
    answeredThisFrame_ = false;
    // Spreading the file reads over frames, one per tick, starts only after the pop-in animation
    // has ended.
    if (block().popInCounter <= 0) ReadNextPreview();
    if (pending_ != Pending::kNone) PollAnswer();
    return true;
  }
  // While a question is open (or was answered this frame) the messages are the question's.
  if (pending_ != Pending::kNone || answeredThisFrame_) return true;
  // Clicks are ignored until the dialog is running and once it has begun closing.
  if (!block().running || block().ending) return true;
  switch (message) {
    case msg::kLeftButtonUp:
      if (back_.hovered) {
        CloseDialog();
        break;
      }
      for (int row = 0; row < kRows; ++row)
        if (rows_[row].hovered) ChooseRow(row);
      break;
    case msg::kRightButtonUp:
      CloseDialog();
      break;
    case msg::kWheelUp:
    case msg::kWheelDown:
    case msg::kPagePrevious:
    case msg::kPageNext:
      // Either wheel direction flips the page, because there are only two.
      FlipLoadPage();
      break;
    default:
      break;
  }
  return true;  // modal
}

void SceenSaveFileSelect::FlipLoadPage() {
  // The page is a setting, so the next opening shows the same page.
  if (saving()) return;
  world_->system.image.loadPage = world_->system.image.loadPage != 0 ? 0 : 1;
}

void SceenSaveFileSelect::ChooseRow(int row) {
  if (row < 0 || row >= kRows) return;
  world_->dialog.questionFace = ids::character::kNeina;
  const int slot = SlotOfRow(row);
  if (saving())
    AskToSave(slot);
  else
    AskToLoad(slot);
}

void SceenSaveFileSelect::AskToSave(int slot) {
  World& w = *world_;
  // A refused save only queues a notice; no question opens and pending_ stays kNone.
  if (!SavingAllowed(w.player.image)) {
    w.events.QueueMessage(texts_.refused, 0, 0, "", false);
    return;
  }
  ShopRulesOf(w).ShowTip(ids::tip::kSaving);
  pending_ = Pending::kSave;
  pendingSlot_ = slot;
  AskYesNo(texts_.saveQuestion);
}

void SceenSaveFileSelect::AskToLoad(int slot) {
  // A click can come before the slot's turn to be read; read it now rather than call it empty.
  if (!previews_->read[slot]) {
    ReadPreview(slot);
    ++previewCount_;
  }
  // A click on an empty slot plays the cancel sound and asks nothing.
  if (!PreviewHoldsGame(slot)) {
    world_->PlaySe(ids::se::kCancel);
    return;
  }
  pending_ = Pending::kLoad;
  pendingSlot_ = slot;
  AskYesNo(texts_.loadQuestion);
}

void SceenSaveFileSelect::PollAnswer() {
  // The question is gone without an answer here, so the pending action is dropped.
  if (block().acceptsInput) {  // nobody is asking any more
    pending_ = Pending::kNone;
    return;
  }
  // With empty text the call only polls: a negative result means no answer yet, and only 0 goes on
  // to save or load.
  const int answer = AskYesNo({});
  if (answer < 0) return;
  const Pending asked = pending_;
  pending_ = Pending::kNone;
  // The click that answered must not also reach the rows beneath in this frame; the next tick
  // clears this.
  answeredThisFrame_ = true;
  if (answer != 0) return;
  if (asked == Pending::kSave)
    SaveInto(pendingSlot_);
  else
    LoadFrom(pendingSlot_);
}

void SceenSaveFileSelect::SaveInto(int slot) {
  World& w = *world_;
  // The last slot is stored in the system record before that record is written, so the row marked
  // last follows this save. File numbers are slot + 1.
  w.system.image.lastSaveSlot = slot;
  SaveSlot(*w.platform, w.player, slot + 1);
  WriteSystemRecord(*w.platform, w.system);
  CloseDialog();
  w.PlaySe(ids::se::kRestart);
}

// The loaded game takes over: the title makes way for the main screen, and everything the running
// game had built from its record is rebuilt from the loaded one.
void SceenSaveFileSelect::LoadFrom(int slot) {
  World& w = *world_;
  // The loaded record is the preview read during this opening, not the file read again.
  w.player.image = previews_->records[slot].image;
  SceneStateBlock& title = w.blocks[scene::kTitle];
  // The title is asked to close only when it is up.
  if (title.running || title.visible) title.closeRequest = 1;
  w.blocks[scene::kMain].openRequest = 1;
  CloseDialog();
  GadgetShopRules rules = ShopRulesOf(w);
  rules.RefreshLearnable(true, -1);
  w.conversationLog.Clear();
  rules.ShopRefresh(false);
  rules.RefreshDepartments(false);
  for (int d = 0; d < kDepartmentRecords; ++d) {
    // Every department starts the loaded game with the fresh day words and rates.
    GadgetDepartmentState& department = w.player.image.departments[d];
    std::copy(std::begin(kDepartmentFreshDayWords), std::end(kDepartmentFreshDayWords), department.dayWords);
    std::copy(std::begin(kDepartmentFreshDayRates), std::end(kDepartmentFreshDayRates), department.dayRates);
  }
  w.events.SetFlag(ids::flag::kStageMusic, 1);
  w.PlaySe(ids::se::kRestart);
  // The main screen rebuilds its staff list and resets the floor on its next frame.
  w.events.SetFlag(ids::flag::kStaffListBuilt, 0);
  w.events.SetFlag(ids::flag::kFieldReady, 0);
  w.messageLog.Clear();
  w.events.pending.clear();
  // An alert of the game left behind must not hang over the loaded one.
  w.alertOn = 0;
}

// ---- drawing ----------------------------------------------------------------------------------------

void SceenSaveFileSelect::Draw() {
  if (!saving()) {
    layout_.framePicture = secondPage() ? ids::picture::kLoadFrameAuto : ids::picture::kLoadFrame;
    layout_.headingPicture = secondPage() ? ids::picture::kLoadHeadingAuto : ids::picture::kLoadHeading;
  }
  DrawDialogFrame();
  DrawRows();
  for (int row = 0; row < kRows; ++row)
    if (rows_[row].hovered) DrawSummary(SlotOfRow(row));
  DrawTotalPlayTime();
  DrawBackButton();
}

void SceenSaveFileSelect::DrawRows() {
  World& w = *world_;
  const int plain = saving() ? ids::picture::kSaveRow : ids::picture::kLoadRow;
  const int lit = saving() ? ids::picture::kSaveRowLit : ids::picture::kLoadRowLit;
  const int last = saving() ? ids::picture::kSaveRowLast : ids::picture::kLoadRowLast;
  for (int row = 0; row < kRows; ++row) {
    PartsOfMouseTarget& t = rows_[row];
    const int slot = SlotOfRow(row);
    int picture = plain;
    // A hovered row's lit plate wins over the last-saved plate, which wins over the plain one.
    if (slot == w.system.image.lastSaveSlot) picture = last;
    if (t.hovered) picture = lit;
    t.Show();
    t.SetRect(kRowX, RowY(row), kRowX + kRowWidth - 1, RowY(row) + kRowHeight - 1);
    t.picture = PictureHandle(w, picture);
    // Coloured boxes stand in for the plate when its picture handle is 0.
    t.boxes = t.picture == 0;
    t.boxColour = 0x202030;
    t.font = 3;
    t.labelDx = 20;
    t.labelDy = 9;
    t.label.clear();
    // An unread slot shows no label. For a read slot 12 holding a game the label reads file 13.
    if (previews_->read[slot])
      t.label = PreviewHoldsGame(slot) ? FormatSjis(texts_.slotRow, slot + 1) : texts_.emptyRow;
  }
  DrawMouseTargets(rows_, kRows);
  SetAlpha(w, block().alphaFactor);
  for (int row = 0; row < kRows; ++row) {
    const int slot = SlotOfRow(row);
    // Only slots holding a game show a play time.
    if (PreviewHoldsGame(slot)) DrawRowTime(row, previews_->records[slot].image.playFrames);
  }
  ResetBlend(w);
}

// Clear of the mark that the last used slot's plate carries at its right end.
void SceenSaveFileSelect::DrawRowTime(int row, int frames) {
  DrawContext& d = world_->draw;
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  const int y = RowY(row);
  d.x = kRowX + 206;
  d.y = y + 11;
  // 450,000 frames give 2 hours, and PlayMinutes gives 125 % 60 = 5, so the row shows 2 and 05.
  d.DrawNumber(2, PlayHours(frames), 3, true);
  DrawClockIcon(kRowX + 254, y + 5);
  d.x = kRowX + 290;
  d.y = y + 11;
  d.DrawNumber(2, PlayMinutes(frames), 2, true);
}

void SceenSaveFileSelect::DrawClockIcon(int x, int y) {
  DrawContext& d = world_->draw;
  d.x = x;
  d.y = y;
  d.transparent = true;
  d.DrawIcon(ids::icon::kClock);
}

void SceenSaveFileSelect::DrawSummary(int slot) {
  World& w = *world_;
  if (!previews_->read[slot]) return;
  SetAlpha(w, block().alphaFactor);
  if (!PreviewHoldsGame(slot)) {
    DrawTextAt(w, 5, 700, 350, texts_.noData);
    ResetBlend(w);
    return;
  }
  const PlayerRecordImage& p = previews_->records[slot].image;
  const int stage = p.stageNumber;
  // The stage title is drawn only for an index inside the table whose entry is in use.
  if (stage >= 0 && stage < int(w.tables.stages.size()) && w.tables.stages[size_t(stage)].used)
    DrawTextAt(w, 4, kSummaryX, 200, w.tables.stages[size_t(stage)].title);
  // The turn: days left, the clock icon, the day clock.
  DrawTextAt(w, 5, kSummaryX, kSummaryTop, texts_.labels[0]);
  DrawContext& d = w.draw;
  d.x = kSummaryValueX;
  d.y = kSummaryTop;
  // Negative days and clock values show as 0.
  d.DrawNumber(2, std::max(0, p.daysLeft), 3, true);
  DrawClockIcon(kSummaryValueX + 46, kSummaryTop - 6);
  d.x = kSummaryValueX + 82;
  d.y = kSummaryTop;
  d.DrawNumber(2, std::max(0, p.dayClock), 2, true);
  // The order matches labels 1..8, because the label at index 0 belongs to the turn line above.
  const int values[8] = {p.reputation,     p.customersLeft, p.thievesLeft, p.durableStock,
                         p.consumableStock, p.materialStock, p.funds,       p.debt};
  for (int line = 1; line < 9; ++line) DrawSummaryLine(line, texts_.labels[line], values[line - 1]);
  ResetBlend(w);
}

void SceenSaveFileSelect::DrawSummaryLine(int line, const std::string& label, int value) {
  const int y = kSummaryTop + kSummaryStep * line;
  DrawTextAt(*world_, 5, kSummaryX, y, label);
  DrawTextAt(*world_, 5, kSummaryValueX, y, FormatSjis(std::string("%d"), value));
}

void SceenSaveFileSelect::DrawTotalPlayTime() {
  World& w = *world_;
  const int frames = std::max(0, w.system.image.totalFrames);
  // 226,000 frames are 3,766 seconds, which show as 1:02:46, with the hours capped at 999.
  const int seconds = frames / kFramesPerSecond;
  const int hours = std::min(kHoursShownMax, seconds / 3600);
  SetAlpha(w, block().alphaFactor);
  DrawTextAt(w, 5, 220, 648, FormatSjis(texts_.totalTime, hours, seconds / 60 % 60, seconds % 60));
  ResetBlend(w);
}

void SceenSaveFileSelect::DrawBackButton() {
  World& w = *world_;
  back_.Show();
  back_.SetRect(kBackX, kBackY, kBackX + kBackWidth - 1, kBackY + kBackHeight - 1);
  back_.picture = PictureHandle(w, saving() ? ids::picture::kSaveBack : ids::picture::kLoadBack);
  back_.boxes = back_.picture == 0;
  back_.boxColour = 0x302020;
  DrawMouseTargets(&back_, 1);
}

}  // namespace qel
