/*
 * Runs the yes/no dialog. Prepare copies the question and face from the shared dialog request and
 * places the frame. Draw lays out and lights the two buttons each frame, and HandleInput turns
 * hover, wheel and clicks into a selection and an answer. Answer writes 0 for yes or 1 for no into
 * the request and closes the dialog; OnCloseDialog then clears the per-question face.
 */
#include "scenes/sceen_dialog_confirm.h"

#include <algorithm>  // clamp

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"

namespace qel {
namespace {

constexpr int kButtonY = 261;
constexpr int kButtonSize = 272;
constexpr int kButtonX[2] = {369, 631};
constexpr int kButtonPicture[2] = {ids::picture::kConfirmYes, ids::picture::kConfirmNo};
constexpr int kButtonPictureLit[2] = {ids::picture::kConfirmYesLit, ids::picture::kConfirmNoLit};

}  // namespace

void SceenDialogConfirm::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  selection_ = 0;
}

void SceenDialogConfirm::ResetDialog() {
  // The frame is registered but never drawn, so it is never hovered; only the buttons are.
  for (PartsOfMouseTarget& t : targets_) t = PartsOfMouseTarget{};
  // All three targets, the frame included, are registered as one group.
  AddMouseTargetGroup(targets_, kTargetCount);
  selection_ = 0;
}

void SceenDialogConfirm::Prepare() {
  const DialogRequest& r = world_->dialog;
  SetSpeech(r.question);
  layout_.faceCharacter = r.questionFace != 0 ? r.questionFace : kDefaultDialogFace;
  layout_.framePicture = ids::picture::kConfirmFrame;
  layout_.frameX = 310;
  layout_.frameY = 133;
  layout_.headingPicture = ids::picture::kConfirmHeading;
  layout_.headingX = 842;
  layout_.headingY = 115;
  layout_.faceX = 342;
  layout_.faceY = 159;
  selection_ = 0;
}

void SceenDialogConfirm::Draw() {
  World& w = *world_;
  DrawDialogFrame();
  DrawFaceAndSpeech();
  for (int i = 0; i < 2; ++i) {
    PartsOfMouseTarget& button = targets_[kYes + i];
    button.Show();
    // SetRect takes inclusive corners, so each button spans 272 pixels; e.g. the yes button covers
    // x 369..640.
    button.SetRect(kButtonX[i], kButtonY, kButtonX[i] + kButtonSize - 1, kButtonY + kButtonSize - 1);
    button.picture = PictureHandle(w, selection_ == kYes + i ? kButtonPictureLit[i] : kButtonPicture[i]);
    // boxes is set only when no picture handle was found.
    button.boxes = button.picture == 0;
  }
  // The selected button shows lit even when the pointer is elsewhere.
  DrawMouseTargets(&targets_[kYes], 2);
}

bool SceenDialogConfirm::HandleInput(int message) {
  switch (message) {
    case msg::kTick:
      // A selection of 0 (the frame, reached by wheel-up) snaps back to yes on the next tick.
      // Hovering a button then overrides it, and no wins if both report a hover.
      if (selection_ == kFrame) selection_ = kYes;
      if (targets_[kYes].hovered) selection_ = kYes;
      if (targets_[kNo].hovered) selection_ = kNo;
      break;
    case msg::kWheelUp:
      selection_ = std::clamp(selection_ - 1, 0, int(kNo));
      break;
    case msg::kWheelDown:
      selection_ = std::clamp(selection_ + 1, 0, int(kNo));
      break;
    case msg::kLeftButtonUp:
      // Any selection other than no, the frame included, answers yes (0).
      Answer(selection_ == kNo ? 1 : 0);
      break;
    case msg::kRightButtonUp:
      Answer(1);
      break;
    default:
      break;
  }
  return true;  // modal: nothing below sees the input
}

void SceenDialogConfirm::Answer(int answer) {
  // Answers that come while the scene is not running, or is already ending, are dropped.
  if (!block().running || block().ending) return;
  world_->dialog.answer = answer;
  world_->PlaySe(world_->dialog.answerSe > 0 ? world_->dialog.answerSe : ids::se::kDecide);
  CloseDialog();
}

void SceenDialogConfirm::OnCloseDialog() {
  // A face is asked for per question: the next question without one is the heroine's again.
  world_->dialog.questionFace = 0;
}

}  // namespace qel
