// The yes/no dialog (scene 33): a question spoken by a face, and two big buttons. The first button
// is preselected, so a click anywhere answers with whichever button is highlighted; a right click
// always answers "no". Callers go through SceenBase::AskYesNo.
#pragma once

#include "scenes/sceen_dialog_frame.h"
#include "ui/mouse_target.h"

namespace qel {

class SceenDialogConfirm : public SceenDialogFramed {
 public:
  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;
  void OnCloseDialog() override;

  // 0 nothing, 1 the first button (yes), 2 the second (no).
  int selection() const { return selection_; }

 private:
  enum Target { kFrame, kYes, kNo, kTargetCount };

  void Answer(int answer);

  PartsOfMouseTarget targets_[kTargetCount];
  int selection_ = 0;
};

}  // namespace qel
