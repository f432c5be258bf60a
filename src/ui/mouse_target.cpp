/*
 * Hover-tests and draws pointable screen targets. Each frame a target is tested against a pointer
 * sample, which updates its hovered flag, its hover frame count and a press counter clamped to
 * 0..kPressCountMax. The test returns true only on the frame the pointer enters. Drawing clears
 * notDrawn, and the hover test ignores targets with notDrawn set, so a target becomes pointable
 * only once it has been drawn; MarkTargetsNotDrawn sets the flag again for a batch. A hovered
 * target draws the glows queued when the pointer entered and then an additive, pulsing copy of its
 * body.
 */
#include "ui/mouse_target.h"

#include <algorithm>  // min, max, clamp, remove

#include "data/master_tables.h"
#include "media/draw_context.h"
#include "platform/platform.h"

namespace qel {
namespace {

// Pointer positions beyond these bounds leave every target untouched.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr uint32_t kFrameColour = 0x7D7D7D;     // (125, 125, 125) around a box target
constexpr uint32_t kGlowBoxColour = 0x191450;   // (25, 20, 80)
constexpr uint32_t kGlowFrameColour = 0x9B379B; // (155, 55, 155)
constexpr int kPulsePeriod = 120;

// Blend parameters are 0..255.
int BlendParam(double value) { return std::clamp(int(value), 0, 255); }

}  // namespace

// ---- hover test --------------------------------------------------------------------------------

bool PartsOfMouseTarget::HoverTest(const PointerSample& pointer, bool* anyHovered, bool countPresses) {
  // An inactive window clears hover and presses, but hoverFrames keeps its count until the next
  // test inside the window.
  if (!pointer.windowActive) {
    hovered = false;
    pressCount = 0;
    return false;
  }
  // A pointer outside the window leaves every target as it was; above the top edge it simply lies
  // in no target.
  if (pointer.x < 0 || pointer.x > kScreenWidth || pointer.y > kScreenHeight) return false;

  const bool wasHovered = hovered;
  const bool inside = visible && enabled && active && !notDrawn && Contains(pointer.x, pointer.y);
  if (inside) {
    // A glow is queued only on the frame of entering, so staying inside does not pile up glows.
    if (glowOnEnter && !wasHovered) glows_.push_back(kGlowStart);
    if (anyHovered) *anyHovered = true;
    hoverFrames += 1;
    hovered = true;
    // Held for three frames, the counter rises by one each frame; otherwise it falls by one. From
    // 0 with the button up it goes to -1, and the clamp below brings it back to 0.
    if (countPresses) pressCount += pointer.leftHeldThreeFrames ? 1 : -1;
  } else {
    hovered = false;
    hoverFrames = 0;
    if (countPresses) pressCount -= 1;
  }
  pressCount = std::clamp(pressCount, 0, kPressCountMax);
  // True only on the entering frame; staying hovered returns false.
  return hovered && !wasHovered;
}

int HoverTestTargets(PartsOfMouseTarget* targets, int count, const PointerSample& pointer, bool* anyHovered) {
  int entered = 0;
  for (int i = 0; i < count; ++i)
    if (targets[i].HoverTest(pointer, anyHovered, true)) ++entered;
  return entered;
}

void MarkTargetsNotDrawn(PartsOfMouseTarget* targets, int count) {
  for (int i = 0; i < count; ++i) targets[i].notDrawn = true;
}

// ---- drawing -----------------------------------------------------------------------------------

void PartsOfMouseTarget::Draw(DrawContext& draw) { DrawWithAlpha(draw, 1.0, 0); }

void PartsOfMouseTarget::DrawWithAlpha(DrawContext& draw, double alpha, int pulsePhase) {
  Platform* platform = draw.platform();
  if (!visible || platform == nullptr) return;
  // Drawing a target is what makes it pointable on the next frame tick.
  notDrawn = false;

  // Alpha 0.5 gives int(127.5) = 127.
  platform->SetBlend(Blend::kAlpha, BlendParam(alpha * 255));
  const int level = dimmed ? kDimmedBrightness : 255;
  platform->SetBrightness(brightnessR * level / 255, brightnessG * level / 255, brightnessB * level / 255);
  DrawBody(draw);

  if (hovered) {
    DrawGlows(draw, 1.0);
    // DrawGlows leaves the brightness at (255, 200, 100), so the dimmed brightness is set again
    // before the second body pass.
    platform->SetBrightness(brightnessR * level / 255, brightnessG * level / 255, brightnessB * level / 255);
    const double pulse = DrawContext::Pulse(pulsePhase % kPulsePeriod, kPulsePeriod);
    platform->SetBlend(Blend::kAdd, BlendParam(alpha * pulse * 200));
    DrawBody(draw);
  }
  // Blend and brightness are reset so later drawing is not tinted by this target.
  platform->SetBlend(Blend::kNone, 0);
  platform->SetBrightness(255, 255, 255);
}

void PartsOfMouseTarget::DrawBody(DrawContext& draw) const {
  Platform& platform = *draw.platform();
  // A picture takes precedence over boxes; with neither, only the label is drawn.
  if (picture > 0) {
    platform.DrawImageStretched(x1, y1, x2, y2, picture, true);
  } else if (boxes) {
    platform.DrawBox(x1, y1, x2, y2, boxColour, true);
    platform.DrawBox(x1, y1, x2, y2, kFrameColour, false);
  }
  if (label.empty()) return;
  // The label stands still: the context's appear offsets belong to whoever set them.
  const int savedX = draw.x, savedY = draw.y, savedDx = draw.dx1, savedDy = draw.dy1;
  const uint32_t savedColour = draw.colour, savedHighlight = draw.highlightColour;
  draw.x = x1 + labelDx;
  draw.y = y1 + labelDy;
  draw.dx1 = draw.dy1 = 0;
  draw.colour = textColour;
  draw.highlightColour = highlightColour;
  draw.DrawText(font, label);
  draw.x = savedX, draw.y = savedY, draw.dx1 = savedDx, draw.dy1 = savedDy;
  draw.colour = savedColour, draw.highlightColour = savedHighlight;
}

void PartsOfMouseTarget::DrawGlows(DrawContext& draw, double alpha) {
  Platform& platform = *draw.platform();
  for (int& count : glows_) {
    count = std::min(count, kGlowLongest);
    platform.SetBrightness(255, 200, 100);
    // The additive strength falls with the countdown, so a glow fades as it grows.
    platform.SetBlend(Blend::kAdd, BlendParam(count / double(kGlowLongest) * 200 * alpha));
    for (int i = 0; i < 2; ++i) {
      // With kGlowLongest - count = 8, the two copies grow by int(8 * 2 * 0.25) = 4 and int(8 * 3
      // * 0.25) = 6 pixels on each side.
      const int grow = int((kGlowLongest - count) * (i + 2) * 0.25);
      if (picture > 0) {
        platform.DrawImageStretched(x1 - grow, y1 - grow, x2 + grow, y2 + grow, picture, true);
      } else {
        platform.DrawBox(x1 - grow, y1 - grow, x2 + grow, y2 + grow, kGlowBoxColour, true);
        platform.DrawBox(x1 - grow, y1 - grow, x2 + grow, y2 + grow, kGlowFrameColour, false);
      }
    }
    count -= 1;
  }
  // Each draw lowers every countdown by one, and glows that reach 0 are dropped here.
  glows_.erase(std::remove_if(glows_.begin(), glows_.end(), [](int c) { return c <= 0; }), glows_.end());
}

void PartsOfMouseTarget::SetSizeFromPicture(const MasterTables& tables, int pictureId) {
  // An id outside the image table leaves the target unchanged.
  if (pictureId < 0 || pictureId >= int(tables.images.size())) return;
  const ImageRow& row = tables.images[size_t(pictureId)];
  // x1 and y1 stay as the top-left corner; the picture's size sets the opposite corner.
  x2 = x1 + row.width;
  y2 = y1 + row.height;
  picture = row.handle;
}

}  // namespace qel
