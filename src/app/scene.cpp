/*
 * Runs the life of one scene against its state block in `world.blocks`, which the world owns and
 * both the scene and the manager read. Each frame the manager calls Update in priority order,
 * passing on the claim, and then calls DrawFrame bottom-up. Update consumes open and close
 * requests, steps the fade, hands input messages to HandleInput and, when the closing fade ends,
 * frees the capture image. DrawFrame draws live until the first closing frame, grabs that frame
 * into the capture image, then fades the grab out. AskYesNo works through the confirm scene's
 * block and `world.dialog`, polled across frames.
 */
#include "app/scene.h"

#include <algorithm>  // clamp, max
#include <cmath>      // pow

#include "app/world.h"
#include "platform/platform.h"
#include "ui/mouse_target.h"

namespace qel {
namespace {

constexpr int kCloseFadeFrames = 50;
constexpr int kHoverSound = 58;

// The pointer as the hover tests see it.
PointerSample PointerOf(const InputState& input) {
  // The held state needs the left button down in all three of `left[0]`, `left[1]` and `left[2]`.
  return PointerSample{.x = input.mouseX,
                       .y = input.mouseY,
                       .windowActive = input.windowActive,
                       .leftHeldThreeFrames = input.left[0] && input.left[1] && input.left[2]};
}

}  // namespace

// Leaves `fadeLength` and `captureImage_` untouched, and starts the scene accepting input but
// neither running nor visible.
void SceenBase::BaseBind(int sceneId, World& world) {
  world_ = &world;
  block_ = &world.blocks[sceneId];
  SceneStateBlock& b = *block_;
  b.sceneId = sceneId;
  b.ending = 0;
  b.fadingIn = 0;
  b.fadeCounter = 0;
  b.visible = 0;
  b.running = 0;
  b.acceptsInput = 1;
  b.frameCounter = 0;
  captured_ = false;
  mouseTargets_.clear();
  messages_.clear();
}

void SceenBase::OpenWithFade(int frames) {
  Platform& p = *world_->platform;
  // The screen image is made once and kept across opens; only the end of a closing fade in Update
  // releases it and sets it back to -1.
  if (captureImage_ <= 0) captureImage_ = p.MakeScreenImage();
  SceneStateBlock& b = *block_;
  b.fadeCounter = 0;
  b.fadeLength = 1;
  // With length 1 and counter 0 the alpha factor is (1 - 0) / 1 = 1 at once. On the next Update, 1
  // * 0.3 > 0 clears `fadingIn`.
  if (b.ending) {
    // Re-opened during its closing fade: back at once.
    b.fadingIn = 1;
    b.ending = 0;
    b.running = 1;
    b.visible = 1;
    b.fadeCounter = 0;
    b.fadeLength = 1;
  } else if (!b.running) {
    b.fadingIn = 1;
    b.ending = 0;
    b.fadeCounter = b.fadeLength = frames;
    b.running = 1;
    b.visible = 1;
  }
  b.backdropCaptured = 0;
  b.selection.ResetOnOpen();
  captured_ = false;
  messages_.clear();
}

void SceenBase::Close() {
  SceneStateBlock& b = *block_;
  b.ending = 1;
  b.running = 0;
  // Does not call OnClosing; CloseAndNotify and a consumed `closeRequest` do.
  b.fadeLength = b.fadeCounter = kCloseFadeFrames;
}

void SceenBase::CloseAndNotify() {
  Close();
  OnClosing();
}

void SceenBase::AddMouseTargetGroup(PartsOfMouseTarget* targets, int count) {
  mouseTargets_.emplace_back(targets, count);
}

void SceenBase::UpdateMouseTargets() {
  const PointerSample pointer = PointerOf(world_->input);
  bool anyHovered = false;
  for (auto [targets, count] : mouseTargets_) {
    // Every target the pointer enters is announced once.
    for (int entered = HoverTestTargets(targets, count, pointer, &anyHovered); entered > 0; --entered)
      world_->PlaySe(kHoverSound);
  }
}

bool SceenBase::ListsPointerTargets() const {
  const SceneStateBlock& b = *block_;
  // `tookInput` is set only in Update's input step and is cleared for every block by the manager
  // each frame. A scene updated under another scene's claim therefore lists nothing.
  return b.tookInput && b.acceptsInput && b.running && !b.ending;
}

void SceenBase::ListPointerTarget(int x1, int y1, int x2, int y2) {
  if (ListsPointerTargets()) world_->pointerTargets.Add({x1, y1, x2, y2});
}

void SceenBase::ListPointerTargets(const PartsOfMouseTarget* targets, int count) {
  if (ListsPointerTargets()) world_->pointerTargets.AddDrawn(targets, count);
}

void SceenBase::MarkMouseTargetsNotDrawn() {
  for (auto [targets, count] : mouseTargets_) MarkTargetsNotDrawn(targets, count);
}

void SceenBase::DrawTargets(PartsOfMouseTarget* targets, int count, double factor) {
  const SceneStateBlock& b = *block_;
  for (int i = 0; i < count; ++i) {
    PartsOfMouseTarget& target = targets[i];
    target.brightnessR = target.brightnessG = target.brightnessB = 255;
    target.DrawWithAlpha(world_->draw, b.alphaFactor * factor, b.frameCounter);
  }
}

int SceenBase::Update(int blocked) {
  SceneStateBlock& b = *block_;
  Platform& p = *world_->platform;

  // 1. Requests.
  if (b.openRequest) {
    b.openRequest = 0;
    b.closed = 0;
    OnOpen();
    world_->LoadSceneSheet(b.sceneId);
  } else if (b.closeRequest) {
    b.closeRequest = 0;
    Close();
    OnClosing();
  }

  // 2. The running fade.
  if (b.fadeCounter > 0) b.fadeCounter = std::max(0.0, b.fadeCounter - 1);

  // 3. A scene that fades in claims every frame until 70 % of its fade has passed.
  int claim = blocked;
  if (b.fadingIn) {
    // For a 50-frame fade the counter reads 50 - n after n updates. The flag clears once 15 > 50 -
    // n, at n = 36, and that frame still claims.
    if (b.fadeLength * 0.3 > b.fadeCounter) b.fadingIn = 0;
    claim = 1;
  }

  // 4. Closing: nothing more until the fade ends.
  if (b.ending) {
    if (b.fadeCounter > 0) return claim;
    b.ending = 0;
    b.visible = 0;
    b.running = 0;
    if (captureImage_ > 0) p.ReleaseImage(captureImage_);
    captureImage_ = -1;
    ClearMouseTargetGroups();
    OnClosed();
    // The message scene's sheet is loaded at registration and is never released here.
    if (b.sceneId != scene::kMessage) world_->ReleaseSceneSheet(b.sceneId);
    return claim;
  }

  // 5. Input. A scene that stopped taking input keeps its last messages: they are handed to it
  // again every frame, which is how a scene waiting on a dialog polls for the answer.
  if (claim == 0 && b.running) {
    if (b.acceptsInput) world_->input.BuildMessages(messages_);
    b.tookInput = 1;
    b.frameCounter = (b.frameCounter + 1) % 600;
    b.longCounter = (b.longCounter + 1) % 6000;
    b.selection.TickTimers();
    for (size_t i = 0; i < messages_.size(); ++i) {
      const int message = messages_[i];
      // Message 0 is the frame tick, so hover tests and FrameHook run once for each tick in the
      // list, before HandleInput sees it.
      if (b.acceptsInput && message == 0) {
        UpdateMouseTargets();
        FrameHook();
      }
      if (HandleInput(message)) claim = 1;
    }
    if (b.acceptsInput) messages_.clear();
  }

  // 6. A running fade always claims.
  return b.fadeCounter > 0 ? 1 : claim;
}

void SceenBase::DrawFrame() {
  SceneStateBlock& b = *block_;
  if (!b.visible) return;
  Platform& p = *world_->platform;
  if (!captured_) {
    MarkMouseTargetsNotDrawn();
    // For a 10-frame fade-in with the counter at 7, the factor is (10 - 7) / 10 = 0.3, drawn with
    // alpha 76.
    if (b.ending)
      b.alphaFactor = b.fadeLength > 0 ? b.fadeCounter / b.fadeLength : 0;
    else if (b.fadingIn)
      b.alphaFactor = b.fadeLength > 0 ? (b.fadeLength - b.fadeCounter) / b.fadeLength : 1;
    else
      b.alphaFactor = 1;
    if (b.alphaFactor < 1) p.SetBlend(Blend::kAlpha, int(b.alphaFactor * 255));
    world_->draw.SetFadeProgress(b.ending ? b.fadeCounter : b.fadeLength - b.fadeCounter, b.fadeLength);
    Draw();
    for (auto [targets, count] : mouseTargets_) ListPointerTargets(targets, count);
    p.SetBrightness(255, 255, 255);
    p.SetBlend(Blend::kNone, 0);
    // The first closing frame is drawn live and grabbed. From then on `captured_` sends later
    // frames down the faded-copy path.
    if (b.ending) {
      if (captureImage_ > 0) p.CaptureScreen(captureImage_);
      captured_ = true;
    }
    return;
  }
  // The closing fade after its first frame: the captured screen fades out quickly.
  const int k = std::clamp(int(b.fadeLength - b.fadeCounter), 1, 100);
  const int percent = int(std::pow(0.8, k - 1) * 100);
  p.SetBlend(Blend::kAlpha, int(percent / 100.0 * 255));
  p.DrawImageStretched(0, 0, 1280, 720, captureImage_, false);
  p.SetBlend(Blend::kNone, 0);
}

void SceenBase::DrawBlurredBackdrop(int strength) {
  SceneStateBlock& b = *block_;
  Platform& p = *world_->platform;
  // Captured once per open, because OpenWithFade clears `backdropCaptured`.
  if (!b.backdropCaptured) {
    if (captureImage_ <= 0) captureImage_ = p.MakeScreenImage();
    p.CaptureScreen(captureImage_);
    b.backdropCaptured = 1;
    b.backdropFrames = 0;
  }
  const int alpha = strength * 30;
  p.SetBlend(Blend::kNone, 0);
  p.DrawImageStretched(0, 0, 1280, 720, captureImage_, false);
  p.SetBlend(Blend::kAlpha, alpha);
  p.DrawImageStretched(0, 0, 1280, 720, captureImage_, false);
  b.backdropFrames += 1;
  // For five frames, 16 shifted copies, with even and odd offsets alternating, are drawn and
  // re-grabbed, so the blur builds up. After that the grabbed image stays fixed.
  if (b.backdropFrames <= 5) {
    static constexpr int kEven[4] = {-10, -5, 0, 5};
    static constexpr int kOdd[4] = {10, 5, 0, -5};
    const int* offsets = b.backdropFrames % 2 == 0 ? kEven : kOdd;
    for (int ix = 0; ix < 4; ++ix)
      for (int iy = 0; iy < 4; ++iy)
        p.DrawImageStretched(offsets[ix], offsets[iy], 1280 + offsets[ix], 720 + offsets[iy], captureImage_, false);
    p.CaptureScreen(captureImage_);
    p.SetBrightness(255, 255, 255);
  }
  p.SetBlend(Blend::kNone, 0);
}

// The first call posts the question, requests the confirm scene and stops input, which makes
// Update hand the same messages back every frame. Later calls return -1 until CloseDialog sets
// `confirm.closed`. The call that sees it clears the flag, restores input and returns
// `dialog.answer`.
int SceenBase::AskYesNo(std::string_view questionSjis, int answerSe) {
  SceneStateBlock& b = *block_;
  SceneStateBlock& confirm = world_->blocks[scene::kConfirm];
  if (b.acceptsInput) {
    world_->dialog.question.assign(questionSjis);
    world_->dialog.answerSe = answerSe;
    confirm.openRequest = 1;
    b.acceptsInput = 0;
    return -1;
  }
  if (!confirm.closed) return -1;
  confirm.closed = 0;
  b.acceptsInput = 1;
  return world_->dialog.answer;
}

void SceenBaseDialog::OnOpen() {
  OpenWithFade(1);
  world_->PlaySe(28);
  ResetDialog();
  Prepare();
  world_->PlaySe(48);
  // OpenWithFade(1) gives a one-frame fade, and the pop-in starts at 15.
  block_->popInCounter = 15;
}

void SceenBaseDialog::CloseDialog() {
  OnCloseDialog();
  Close();
  // Setting `closed` is what tells a waiting AskYesNo that `dialog.answer` is ready.
  block_->closed = 1;
}

}  // namespace qel
