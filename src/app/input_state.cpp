/*
 * Takes one input snapshot per frame from the platform and turns it into the scene framework's
 * message list. Sample shifts the previous values aside (pad bits, keys, a three-frame history of
 * each mouse button and the wheel) before reading new ones. If a pad pointer is bound, Sample
 * passes the raw mouse and controller state through it. It also updates the hold counter, the
 * wheel cooldown and the direction repeats. BuildMessages must follow Sample for the same frame:
 * it reads the edges and `fires` that Sample leaves and sets `wheelWait`, which the next Sample
 * counts down.
 */
#include "app/input_state.h"

#include <algorithm>  // min
#include <cstring>    // memcpy

#include "app/animation_clock.h"
#include "app/pad_pointer.h"
#include "platform/platform.h"

namespace qel {
namespace {

constexpr int kDirectionBits[InputState::kDirCount] = {pad::kUp, pad::kDown, pad::kLeft, pad::kRight};
constexpr int kDirectionMessages[InputState::kDirCount] = {msg::kUp, msg::kDown, msg::kLeft, msg::kRight};

}  // namespace

void InputState::Reset() {
  // Assigning a fresh InputState wipes every field, so the clock and pointer bindings are saved
  // first and put back after.
  const AnimationClock* c = clock;
  PadPointer* p = pointer;
  *this = InputState{};
  clock = c;
  pointer = p;
}

bool InputState::SkipHeld() const {
  return KeyDown(key::kLControl) || KeyDown(key::kRControl) || KeyDown(key::kZ) ||
         (padFunctions & pad_function::kSkip) != 0;
}

void InputState::Sample(Platform& platform) {
  // The old bits must be saved before the new read, because the direction edges below compare
  // `pad` with `prevPad`.
  prevPad = pad;
  pad = platform.PadBits();
  platform.AnalogStick(&stickX, &stickY);
  std::memcpy(prevKeys, keys, sizeof keys);
  platform.AllKeys(keys);
  RawPointer raw;
  platform.MousePosition(&raw.x, &raw.y);
  raw.buttons = platform.MouseButtons();
  raw.wheel = platform.WheelNotches();
  // rawMouse is stored before the pointer's Step, so it keeps what the platform reported.
  rawMouse = raw;
  controller = platform.Controller();
  if (pointer) {
    pointer->Step(controller, keys, raw);
    padFunctions = pointer->functions;
    padPressed = pointer->Pressed();
  }
  mouseX = raw.x, mouseY = raw.y;
  const int buttons = raw.buttons;
  left[2] = left[1], left[1] = left[0], left[0] = (buttons & kMouseLeft) != 0;
  right[2] = right[1], right[1] = right[0], right[0] = (buttons & kMouseRight) != 0;
  prevWheelUp = wheelUp, prevWheelDown = wheelDown;
  const int notches = raw.wheel;
  wheelUp = notches > 0 ? notches : 0;
  wheelDown = notches < 0 ? -notches : 0;
  windowActive = platform.WindowActive();
  // The count grows only while the button has been down three samples running and drops to 0 on
  // release; it is capped at 999.
  if (left[0] && left[1] && left[2])
    heldCounter = std::min(heldCounter + 1, 999);
  else if (!left[0])
    heldCounter = 0;
  if (wheelWait > 0) --wheelWait;

  // Directions fire when pressed, then repeat every third frame once held past 15 frames.
  const bool onRepeatBeat = clock == nullptr || clock->c60 % 3 == 0;
  for (int d = 0; d < kDirCount; ++d) {
    const bool down = (pad & kDirectionBits[d]) != 0;
    const bool wasDown = (prevPad & kDirectionBits[d]) != 0;
    fires[d] = false;
    if (down && !wasDown) {
      fires[d] = true;
      // A count pushed negative by HoldRepeats rises by one on each fresh press too. A count held
      // from 0 passes 15 after 16 held samples and then fires on every beat (c60 % 3 == 0). After
      // HoldRepeats it needs 41 held samples.
      if (repeat[d] < 0) ++repeat[d];
    } else if (down) {
      ++repeat[d];
      if (repeat[d] > 15 && onRepeatBeat) fires[d] = true;
    } else if (repeat[d] > 0) {
      repeat[d] = 0;
    }
  }
}

void InputState::BuildMessages(std::vector<int>& out) {
  out.push_back(msg::kTick);
  for (int d = 0; d < kDirCount; ++d)
    if (fires[d]) out.push_back(kDirectionMessages[d]);
  if (left[0] && !left[1]) out.push_back(msg::kLeftButtonDown);
  if (right[0] && !right[1]) out.push_back(msg::kRightButtonDown);
  bool wheel = false;
  // Up wins when both directions were turned in one sample. With wheelWait = 3, the next three
  // Samples count it down to 0, so the earliest next wheel message comes three frames later.
  // Notches in between raise nothing.
  if (wheelWait == 0 && wheelUp > 0) {
    out.push_back(msg::kWheelUp);
    wheelWait = 3;
    wheel = true;
  } else if (wheelWait == 0 && wheelDown > 0) {
    out.push_back(msg::kWheelDown);
    wheelWait = 3;
    wheel = true;
  }
  // A wheel turn swallows the button releases of its frame.
  bool leftUp = false;
  // When both buttons are released in one frame, only the left release is reported.
  if (!wheel && !left[0] && left[1]) {
    out.push_back(msg::kLeftButtonUp);
    leftUp = true;
  }
  if (!wheel && !leftUp && !right[0] && right[1]) out.push_back(msg::kRightButtonUp);
  // Without a bound pointer, padPressed is never updated and stays 0 from construction or Reset.
  if (padPressed & pad_function::kPagePrevious) out.push_back(msg::kPagePrevious);
  if (padPressed & pad_function::kPageNext) out.push_back(msg::kPageNext);
  if (padPressed & pad_function::kSystemMenu) out.push_back(msg::kSystemMenu);
}

}  // namespace qel
