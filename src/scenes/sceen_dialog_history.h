// The history dialog (scene 22): every achievement of the game, 24 to a page. Achieved rows show
// their names; the others stay hidden as question marks. Pointing at a row shows how it is earned.
#pragma once

#include <vector>  // the listed rows

#include "scenes/sceen_dialog_frame.h"
#include "ui/mouse_target.h"

namespace qel {

class SceenDialogHistory : public SceenDialogFramed {
 public:
  static constexpr int kPerPage = 24;

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;

  // The history row ids listed, in id order.
  const std::vector<int>& rows() const { return rows_; }
  int achievedCount() const { return achieved_; }
  // The rectangle of entry `index` (0..23) of a page: three columns of eight, left column first.
  static int EntryX(int index) { return 192 + 301 * (index / 8); }
  static int EntryY(int index) { return 133 + 51 * (index % 8); }

 private:
  static constexpr int kEntryWidth = 296;
  static constexpr int kEntryHeight = 41;

  void DrawHeader();
  void DrawEntries();
  void DrawAchievedIcon(int x, int y);
  // The two lines that explain row `rowId`, for the speech.
  void ExplainRow(int rowId);

  PartsOfMouseTarget targets_[kPerPage];
  std::vector<int> rows_;
  int achieved_ = 0;
  std::string idleSpeech_;  // Shift-JIS
  std::string header_;      // Shift-JIS format
  std::string hidden_;      // Shift-JIS
  std::string offerCondition_;        // Shift-JIS format
  std::string hiddenOfferCondition_;  // Shift-JIS
};

}  // namespace qel
