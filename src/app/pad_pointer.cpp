/*
 * Turns each input sample from the mouse, a controller and the keyboard into the pointer position,
 * buttons and wheel notches the game sees. Step first decides which device owns the pointer. It
 * then gathers pad_function bits from the logical-button assignment and the keys. Next it moves
 * the pointer, either by d-pad or arrow jumps between target rects or by the left stick with
 * settling, and lets FollowScreen land it when its place vanishes. Counters, previous buttons and
 * keys, and the last rects carry over between calls, so Step must run once per sample, in order.
 */
#include "app/pad_pointer.h"

#include <algorithm>  // clamp, min
#include <cmath>      // hypot
#include <cstdlib>    // abs
#include <iterator>   // size


namespace qel {
namespace {

// Start is assignment value 7, so its bit equals what AssignedPadBit(7) gives and can be compared
// with LogicalButtonBit results.
constexpr int kStart = pad::kButton1 << 7;
// Directions in the order of PadPointer::directionFrames, with their pad bits, keys and steps.
constexpr int kDirectionBits[4] = {pad::kUp, pad::kDown, pad::kLeft, pad::kRight};
constexpr int kDirectionKeys[4] = {key::kUp, key::kDown, key::kLeft, key::kRight};
// Screen steps: y grows downward, so up is -1 and down +1.
constexpr int kStepX[4] = {0, 0, -1, 1};
constexpr int kStepY[4] = {-1, 1, 0, 0};

// The keys that play without a mouse.
constexpr int kNavigationKeys[] = {key::kUp,          key::kDown, key::kLeft,   key::kRight,   key::kReturn,
                                   key::kNumpadEnter, key::kBack, key::kPageUp, key::kPageDown};

// Any nonzero byte counts as held.
bool Held(const uint8_t keys[256], int code) { return keys[code] != 0; }

}  // namespace

int AssignedPadBit(int32_t value) {
  // For example, value 2 gives kButton1 << 2, while a negative value or one of kAssignable or more
  // gives 0, which callers treat as unassigned.
  return value >= 0 && value < pad_function::kAssignable ? pad::kButton1 << value : 0;
}

int PadPointer::LogicalButtonBit(int index) const {
  // A missing assignment or an index outside 0..kLogicalButtons-1 yields 0, so Step sees that
  // logical button as unbound.
  if (assignment == nullptr || index < 0 || index >= pad_function::kLogicalButtons) return 0;
  return AssignedPadBit(assignment[index]);
}

// Clears only counters and held-button memory; device, position, mouse tracking, prevNavKeys and
// the landing state are kept.
void PadPointer::Reset() {
  functions = prevFunctions = 0;
  prevButtons = 0;
  for (int& f : directionFrames) f = 0;
  stickFrames = 0;
  wheelFrames = 0;
}

void PadPointer::Step(const ControllerState& pad, const uint8_t keys[256], RawPointer& raw) {
  // ---- which device has the pointer ----------------------------------------------------------
  const bool mouseMoved = mouseSeen && (raw.x != lastMouseX || raw.y != lastMouseY);
  // Only buttons newly down since the last sample count, so a held mouse button does not keep
  // taking the pointer back.
  const bool mouseClicked = (raw.buttons & ~lastMouseButtons) != 0;
  lastMouseX = raw.x, lastMouseY = raw.y, lastMouseButtons = raw.buttons;
  mouseSeen = true;
  if (mouseMoved || mouseClicked) {
    device = PointerDevice::kMouse;
    mouseUsed = true;
  }
  const bool stickPushed = std::hypot(pad.leftX, pad.leftY) > kDeadZone;
  // Only newly pressed pad buttons count, or the left stick past the dead zone, or the right stick
  // past half.
  const bool padPressed = (pad.buttons & ~prevButtons) != 0 || stickPushed ||
                          std::abs(pad.rightY) > pad::kStickHalf;
  prevButtons = pad.buttons;
  const bool alt = Held(keys, key::kLAlt) || Held(keys, key::kRAlt);
  int navKeys = 0;
  for (size_t i = 0; i < std::size(kNavigationKeys); ++i)
    if (Held(keys, kNavigationKeys[i])) navKeys |= 1 << i;
  // Bit i of navKeys follows kNavigationKeys[i], and only new presses count; with Alt held nothing
  // counts, so Alt+Enter leaves the device as it was.
  const bool keysPressed = (navKeys & ~prevNavKeys) != 0 && !alt;  // Alt+Enter is the window's
  prevNavKeys = navKeys;
  // The controller wins over the keys in the same sample, and either overrides the mouse chosen
  // just above.
  if (padPressed) device = PointerDevice::kController;
  else if (keysPressed) device = PointerDevice::kKeys;
  // The pointer starts where the mouse last was (the middle of the screen before it ever moved).
  if (device == PointerDevice::kMouse && mouseUsed) x = raw.x, y = raw.y;

  // ---- the functions ------------------------------------------------------------------------------
  prevFunctions = functions;
  functions = 0;
  bool startAssigned = false;
  for (int i = 0; i < pad_function::kLogicalButtons; ++i) {
    const int bit = LogicalButtonBit(i);
    if (bit == kStart) startAssigned = true;
    // Only logical buttons 0..kBound-1 set functions, bit i for index i, so index 0 pressed gives
    // kDecide; later indices are scanned only for Start.
    if (i < pad_function::kBound && bit != 0 && (pad.buttons & bit) != 0) functions |= 1 << i;
  }
  // Start opens the system menu only when none of the ten logical buttons, including the unbound
  // ones, is given Start.
  if (!startAssigned && (pad.buttons & kStart) != 0) functions |= pad_function::kSystemMenu;
  if (!alt && (Held(keys, key::kReturn) || Held(keys, key::kNumpadEnter))) functions |= pad_function::kDecide;
  if (Held(keys, key::kBack)) functions |= pad_function::kCancel;
  if (Held(keys, key::kPageUp)) functions |= pad_function::kPagePrevious;
  if (Held(keys, key::kPageDown)) functions |= pad_function::kPageNext;

  // ---- moving the pointer -------------------------------------------------------------------------
  // With Shift the up and down arrows turn the wheel instead (below).
  const bool shift = Held(keys, key::kLShift) || Held(keys, key::kRShift);
  for (int d = 0; d < 4; ++d) {
    // With Shift, the up and down arrows are left to the wheel, while left and right still move
    // the pointer.
    const bool arrow = Held(keys, kDirectionKeys[d]) && !(shift && (kDirectionKeys[d] == key::kUp || kDirectionKeys[d] == key::kDown));
    const bool held = (pad.buttons & kDirectionBits[d]) != 0 || arrow;
    if (!held) {
      directionFrames[d] = 0;
      continue;
    }
    const int frames = directionFrames[d]++;
    // frames is the count before this sample, so the jump comes on the first held sample, then at
    // counts 18, 23, 28 and so on.
    if (frames == 0 || (frames >= kRepeatDelay && (frames - kRepeatDelay) % kRepeatEvery == 0)) Jump(d);
  }
  bool moved = false;
  // Any held direction counts as moved even on samples without a jump, which keeps FollowScreen
  // from landing.
  for (int d = 0; d < 4; ++d) moved |= directionFrames[d] > 0;
  if (stickPushed) {
    MoveByStick(pad);
    ++stickFrames;
    moved = true;
  } else if (stickFrames > 0) {
    stickFrames = 0;
    Settle();
    moved = true;
  }
  FollowScreen(moved);

  // ---- what the game sees -------------------------------------------------------------------------
  // The right stick, or Shift with the up or down arrow: a notch at once, then every few frames.
  const int wheelKeys = shift ? (Held(keys, key::kUp) ? 1 : 0) - (Held(keys, key::kDown) ? 1 : 0) : 0;
  // The right stick overrides the Shift arrows; pushing it up (negative rightY) gives a positive
  // notch, matching RawPointer's up-positive wheel.
  const int wheelDirection = std::abs(pad.rightY) > pad::kStickHalf ? (pad.rightY < 0 ? 1 : -1) : wheelKeys;
  if (wheelDirection != 0) {
    // A notch comes at wheelFrames 0, 8, 16 and so on; release resets the count, so the next push
    // notches at once.
    if (wheelFrames % kWheelEvery == 0) raw.wheel += wheelDirection;
    ++wheelFrames;
  } else {
    wheelFrames = 0;
  }
  // While the mouse owns the pointer, raw keeps the platform's position.
  if (device != PointerDevice::kMouse) {
    raw.x = int(x);
    raw.y = int(y);
  }
  // Clicks are ORed in, so buttons the platform reported are never cleared.
  if (functions & pad_function::kDecide) raw.buttons |= kMouseLeft;
  if (functions & pad_function::kCancel) raw.buttons |= kMouseRight;
}

void PadPointer::Jump(int direction) {
  const int px = int(x), py = int(y);
  // With no targets, or none in that direction (a negative index), the fallback below applies.
  const int found = targets ? TargetInDirection(targets->rects, px, py, kStepX[direction], kStepY[direction]) : -1;
  if (found >= 0) {
    x = targets->rects[size_t(found)].CentreX();
    y = targets->rects[size_t(found)].CentreY();
    return;
  }
  // Nothing that way: a pointer on a place stays there rather than leave it for empty space.
  if (OnTarget()) return;
  // For example, px 20 stepping left gives -20, which clamps to 0.
  x = std::clamp(px + kStepX[direction] * kStepWithoutTarget, 0, kScreenWidth - 1);
  y = std::clamp(py + kStepY[direction] * kStepWithoutTarget, 0, kScreenHeight - 1);
}

void PadPointer::MoveByStick(const ControllerState& pad) {
  const double length = std::hypot(pad.leftX, pad.leftY);
  // push runs from 0 at the dead-zone edge to 1 at kStickFull, and the acceleration factor from 1
  // to 2 over 40 frames.
  const double push = std::clamp((length - kDeadZone) / (pad::kStickFull - kDeadZone), 0.0, 1.0);
  const double acceleration = 1.0 + std::min(stickFrames, kAccelerationFrames) / double(kAccelerationFrames);
  // Squaring the push keeps small pushes fine: push 0.5 gives 1.5 + 12.5 * 0.25 = 4.625 px, and
  // 6.94 at stickFrames 20.
  const double speed = (kSlowest + (kFastest - kSlowest) * push * push) * acceleration;
  // The stick vector divided by its length gives the direction; length is nonzero since Step calls
  // this only past the dead zone.
  x = std::clamp(x + pad.leftX / length * speed, 0.0, double(kScreenWidth - 1));
  y = std::clamp(y + pad.leftY / length * speed, 0.0, double(kScreenHeight - 1));
}

bool PadPointer::OnTarget() const {
  if (!targets) return false;
  for (const TargetRect& r : targets->rects)
    if (r.Contains(int(x), int(y))) return true;
  return false;
}

void PadPointer::FollowScreen(bool moved) {
  if (!targets) return;
  const std::vector<TargetRect>& rects = targets->rects;
  // steady means the whole rect list equals the one seen at the last sample.
  const bool steady = rects == lastRects;
  if (!steady) lastRects = rects;
  const bool on = OnTarget();
  // Landing is armed only when the pointer was on a place last sample, is not now, and neither the
  // mouse nor any movement caused it.
  if (device == PointerDevice::kMouse || moved || on) {
    landing = false;
  } else if (onTarget) {
    landing = true;  // the place it was on has gone
    steadyFrames = 0;
  }
  if (landing) {
    // Any change to the rects restarts the count, so landing waits for six unchanged samples.
    steadyFrames = steady ? steadyFrames + 1 : 0;
    // With an empty list the landing stays armed until places appear.
    if (steadyFrames >= kLandingSteadyFrames && !rects.empty()) {
      x = rects.front().CentreX();
      y = rects.front().CentreY();
      landing = false;
    }
  }
  // Recomputed after a possible landing, so the next sample compares against where the pointer
  // really is.
  onTarget = OnTarget();
}

void PadPointer::Settle() {
  if (!targets) return;
  const int px = int(x), py = int(y);
  // Only a target within kSettleReach is taken; if the pointer is already inside it, it stays
  // where the stick left it.
  const int found = NearestTarget(targets->rects, px, py, kSettleReach);
  if (found < 0 || targets->rects[size_t(found)].Contains(px, py)) return;
  x = targets->rects[size_t(found)].CentreX();
  y = targets->rects[size_t(found)].CentreY();
}

}  // namespace qel
