// The selection dialog (scene 1): a titled list of up to four entries, each a bar with its number
// and label; pointing at an entry shows its two help lines in place of the title. Used by the
// title menu and by every story choice. With may-cancel off, only an entry closes it.
#pragma once

#include "scenes/sceen_dialog_frame.h"
#include "ui/mouse_target.h"

namespace qel {

class SceenDialogSelecter : public SceenDialogFramed {
 public:
  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;

  // 0 nothing, 1..4 the shown entries from the top.
  int selection() const { return selection_; }
  // How many entries are shown.
  int shownCount() const { return shownCount_; }
  // The top-left corner of the bar of the k-th shown entry (k from 0): where a click lands on it.
  static int BarX() { return kBarX; }
  static int BarY(int k) { return kBarTop + k * kBarStep; }

 private:
  static constexpr int kEntryTargets = 4;
  static constexpr int kBarX = 252;
  static constexpr int kBarTop = 233;  // below the face and its two lines of speech
  static constexpr int kBarStep = 66;
  static constexpr int kBarWidth = 759;
  static constexpr int kBarHeight = 54;

  // The entry's number (1..4) in a small dark square at the bar's left.
  void DrawEntryNumber(int shownIndex);
  void Choose(int shownIndex);
  void Cancel();

  PartsOfMouseTarget targets_[1 + kEntryTargets];  // the frame, then the shown entries
  int shownEntry_[kEntryTargets] = {};  // request entry index of each shown entry
  int shownCount_ = 0;
  int selection_ = 0;
  std::string title_[2];
  bool reopened_ = false;
};

}  // namespace qel
