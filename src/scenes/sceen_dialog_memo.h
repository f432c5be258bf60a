// The memo dialog (scene 8): the advice topics the player has unlocked, grouped by topic group, 16
// to a page. Choosing one plays its advice again; an entry looks read once its advice has ever
// been played (a mark that outlives the game).
#pragma once

#include <vector>  // the listed topics

#include "scenes/sceen_dialog_frame.h"
#include "ui/mouse_target.h"

namespace qel {

class SceenDialogMemo : public SceenDialogFramed {
 public:
  static constexpr int kPerPage = 16;
  static constexpr int kGroups = 19;

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;

  // The topic ids by slot: each group starts on a new page, empty slots hold 0.
  const std::vector<int>& slots() const { return slots_; }
  // The rectangle of entry `index` (0..15) of a page: two columns of eight, the left one first.
  static int EntryX(int index) { return index < 8 ? 247 : 659; }
  static int EntryY(int index) { return 113 + 52 * (index % 8); }

 private:
  static constexpr int kEntryWidth = 392;
  static constexpr int kEntryHeight = 42;

  void ListUnlockedTopics();
  void PlayTopic(int slot);

  PartsOfMouseTarget targets_[kPerPage];
  std::vector<int> slots_;
};

}  // namespace qel
