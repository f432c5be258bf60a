/*
 * Runs the modal list dialog whose request sits in world.dialog. Prepare maps the request's shown
 * entries into shownEntry_ and splits the title. ResetDialog clears and registers the frame target
 * plus four entry targets. Draw rebuilds each bar's rect, picture and enabled state every frame
 * and swaps in the help of the hovered entry. A left click on a selectable bar writes that entry's
 * request index to dialog.selected, and a right click, when allowed, writes -1; both then close
 * the dialog.
 */
#include "scenes/sceen_dialog_selecter.h"

#include <algorithm>  // clamp

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"

namespace qel {
namespace {

constexpr int kOpeningFadeFrames = 30;
constexpr uint32_t kDimmedLabel = 0x909090;

}  // namespace

void SceenDialogSelecter::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  selection_ = 0;
  shownCount_ = 0;
}

void SceenDialogSelecter::OnOpen() {
  // Re-opened during its closing fade, the dialog is back at once and says nothing.
  reopened_ = block().ending != 0;
  SceenDialogFramed::OnOpen();
}

void SceenDialogSelecter::ResetDialog() {
  OpenWithFade(kOpeningFadeFrames);
  if (!reopened_) world_->PlaySe(ids::se::kOpen);
  selection_ = 0;
  for (PartsOfMouseTarget& t : targets_) t = PartsOfMouseTarget{};
  AddMouseTargetGroup(targets_, 1 + kEntryTargets);
}

void SceenDialogSelecter::Prepare() {
  const DialogRequest& r = world_->dialog;
  shownCount_ = 0;
  for (int i = 0; i < DialogRequest::kEntryCount; ++i)
    if (r.entries[i].shown) shownEntry_[shownCount_++] = i;
  SplitTwoLines(r.title, title_);
  // A titleFace of 0 falls back to the default face.
  layout_.faceCharacter = r.titleFace != 0 ? r.titleFace : kDefaultDialogFace;
  layout_.framePicture = ids::picture::kSelectFrame;
  layout_.frameX = 180;
  layout_.frameY = 93;
  layout_.headingPicture = ids::picture::kSelectHeading;
  layout_.headingX = 802;
  layout_.headingY = 55;
  layout_.faceX = 221;
  layout_.faceY = 130;
}

void SceenDialogSelecter::Draw() {
  World& w = *world_;
  const DialogRequest& r = w.dialog;
  DrawDialogFrame();

  // The speech is the title, or the help of the entry under the pointer.
  layout_.speech[0] = title_[0];
  layout_.speech[1] = title_[1];
  for (int k = 0; k < shownCount_; ++k) {
    // There is no break: if several bars report hovered, the last one's help wins.
    if (!targets_[1 + k].hovered) continue;
    layout_.speech[0] = r.entries[shownEntry_[k]].help[0];
    layout_.speech[1] = r.entries[shownEntry_[k]].help[1];
  }
  DrawFaceAndSpeech();

  for (int k = 0; k < shownCount_; ++k) {
    const DialogEntry& entry = r.entries[shownEntry_[k]];
    PartsOfMouseTarget& bar = targets_[1 + k];
    bar.Show();
    bar.dimmed = !entry.selectable;
    bar.enabled = entry.selectable;
    // The rect is inclusive: the second bar (k = 1) spans x 252..1010 and y 299..352.
    bar.SetRect(kBarX, BarY(k), kBarX + kBarWidth - 1, BarY(k) + kBarHeight - 1);
    bar.picture = PictureHandle(w, bar.hovered ? ids::picture::kSelectBarLit : ids::picture::kSelectBar);
    // Plain boxes are drawn when the bar picture has no handle.
    bar.boxes = bar.picture == 0;
    bar.boxColour = 0x202040;
  }
  DrawMouseTargets(&targets_[1], shownCount_);

  SetAlpha(w, block().alphaFactor);
  for (int k = 0; k < shownCount_; ++k) {
    const DialogEntry& entry = r.entries[shownEntry_[k]];
    DrawEntryNumber(k);
    DrawTextAt(w, 3, kBarX + 70, BarY(k) + 16, entry.label, entry.selectable ? 0xFFFFFF : kDimmedLabel);
  }
  ResetBlend(w);
}

void SceenDialogSelecter::DrawEntryNumber(int shownIndex) {
  DrawContext& d = world_->draw;
  d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
  d.x = kBarX + 12;
  d.y = BarY(shownIndex) + 11;
  d.transparent = true;
  d.DrawIcon(ids::icon::kNumberFirst + shownIndex);
}

bool SceenDialogSelecter::HandleInput(int message) {
  switch (message) {
    case msg::kTick:
      for (int k = 0; k < shownCount_; ++k)
        if (targets_[1 + k].hovered) selection_ = 1 + k;
      break;
    case msg::kWheelUp:
      // Held to 0..4 whatever the number of shown entries.
      selection_ = std::clamp(selection_ - 1, 0, kEntryTargets);
      break;
    case msg::kWheelDown:
      selection_ = std::clamp(selection_ + 1, 0, kEntryTargets);
      break;
    case msg::kLeftButtonUp:
      // Only the left click waits for acceptsInput; the right click does not.
      if (!block().acceptsInput) break;
      for (int k = 0; k < shownCount_; ++k)
        if (targets_[1 + k].hovered && world_->dialog.entries[shownEntry_[k]].selectable) Choose(k);
      break;
    case msg::kRightButtonUp:
      if (world_->dialog.mayCancel) Cancel();
      break;
    default:
      break;
  }
  return true;  // modal
}

void SceenDialogSelecter::Choose(int shownIndex) {
  // Ignored once closing has begun, so a second click cannot overwrite the answer or replay the
  // sound.
  if (!block().running || block().ending) return;
  // This is the request index, not the bar position: with entries 0 and 2 shown, the second bar
  // gives 2.
  world_->dialog.selected = shownEntry_[shownIndex];
  world_->PlaySe(ids::se::kDecide);
  CloseDialog();
}

void SceenDialogSelecter::Cancel() {
  if (!block().running || block().ending) return;
  world_->PlaySe(ids::se::kCancel);
  world_->dialog.selected = -1;
  CloseDialog();
}

}  // namespace qel
