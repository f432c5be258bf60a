// The save and load dialog: one class for both scenes. Scene 5 saves into the player's ten slots;
// scene 2 loads from twenty, the player's saves on the first page and the autosaves on the second.
// Each slot's whole record is read back as a preview, one slot per frame once the frame has popped
// in, so that pointing at a row can show what the game in it looks like.
#pragma once

#include <memory>  // the previews live on the heap
#include <string>  // texts (Shift-JIS)

#include "save/player_record.h"
#include "scenes/sceen_dialog_frame.h"
#include "ui/mouse_target.h"

namespace qel {

class SceenSaveFileSelect : public SceenDialogFramed {
 public:
  static constexpr int kRows = 10;         // rows shown at once
  static constexpr int kSaveSlots = 10;    // save files 1..10
  static constexpr int kLoadSlots = 20;    // save files 1..20 (11..20 the autosaves)
  static constexpr int kEmptyBelowFrames = 60;  // a slot with less play time holds no game
  static constexpr int kFramesPerHour = 216'000;
  static constexpr int kHoursShownMax = 999;

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;

  // True for the save dialog (scene 5), false for the load dialog (scene 2).
  bool saving() const;
  // How many slots the dialog lists: 10 saving, 20 loading.
  int slotCount() const { return saving() ? kSaveSlots : kLoadSlots; }
  // The slot index (0-based; file number - 1) shown in row `row` of the current page.
  int SlotOfRow(int row) const;
  // Previews read since the dialog opened.
  int previewsRead() const { return previewCount_; }
  bool PreviewRead(int slot) const { return previews_->read[slot]; }
  // The record read from the slot's file (all zero play time while unread or when the file is
  // missing or damaged).
  const PlayerRecordImage& Preview(int slot) const { return previews_->records[slot].image; }
  // True when the slot's preview holds a game.
  bool PreviewHoldsGame(int slot) const;

  // What a left click on row `row` does: save into or load from that row's slot.
  void ChooseRow(int row);
  // True when the game may be saved now: in the preparation phase of a day, or once the turn-end
  // sequence is past its first step (it offers the save itself).
  static bool SavingAllowed(const PlayerRecordImage& player);
  // The hours and the minutes a slot row shows for its play frames.
  static int PlayHours(int frames);
  static int PlayMinutes(int frames) { return frames / 3600 % 60; }

  // Row and button geometry: where a click lands.
  static int RowX() { return kRowX; }
  static int RowY(int row) { return kRowTop + kRowStep * row; }
  static int BackX() { return kBackX; }
  static int BackY() { return kBackY; }

 private:
  static constexpr int kRowX = 208;
  static constexpr int kRowTop = 108;
  static constexpr int kRowStep = 50;
  static constexpr int kRowWidth = 392;
  static constexpr int kRowHeight = 43;
  static constexpr int kBackX = 960;
  static constexpr int kBackY = 612;
  static constexpr int kBackWidth = 120;
  static constexpr int kBackHeight = 44;

  enum class Pending { kNone, kSave, kLoad };

  // Every slot's record as read this opening, and whether it has been read.
  struct Previews {
    GadgetFilePlayer records[kLoadSlots];
    bool read[kLoadSlots] = {};
  };

  // Reads the next unread slot, the shown page first.
  void ReadNextPreview();
  void ReadPreview(int slot);
  void AskToSave(int slot);
  void AskToLoad(int slot);
  // The answer of a pending question, once it has come.
  void PollAnswer();
  void SaveInto(int slot);
  void LoadFrom(int slot);
  void FlipLoadPage();
  bool secondPage() const;

  void DrawRows();
  void DrawRowTime(int row, int frames);
  void DrawSummary(int slot);
  void DrawSummaryLine(int line, const std::string& label, int value);
  void DrawTotalPlayTime();
  void DrawBackButton();
  void DrawClockIcon(int x, int y);

  PartsOfMouseTarget rows_[kRows];
  PartsOfMouseTarget back_;
  std::unique_ptr<Previews> previews_;
  int previewCount_ = 0;
  Pending pending_ = Pending::kNone;
  int pendingSlot_ = 0;
  bool answeredThisFrame_ = false;  // the rest of the frame's messages belong to the question

  struct Texts {
    std::string emptyRow, slotRow, noData, totalTime, refused, saveQuestion, loadQuestion;
    std::string labels[9];
  } texts_;
};

}  // namespace qel
