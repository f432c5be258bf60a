// The pointer for play with a game controller or with the keyboard alone.
//
// The game is played by pointing and clicking. A controller's left stick moves the pointer freely,
// faster the longer it is held, and lets it settle on the nearest thing that can be clicked when
// it lets go; the d-pad and the arrow keys jump from one clickable place to the next in the pushed
// direction (the places the scenes listed this frame, see ui/pointer_targets.h), and stay where
// they are when nothing lies that way. When the place under the pointer goes away (a dialog or a
// page closes), the pointer moves to the first place the next screen lists. The buttons and
// keys become mouse buttons, wheel notches and a few functions of their own:
//
//   function        controller (logical button, its default)   keys
//   left click      31, A                                      Return
//   right click     32, B                                      Backspace
//   skip talk       33, X (held)                               Ctrl (held)
//   system menu     34, Y; Start when no logical button has it
//   previous page   35, LB                                     Page Up
//   next page       36, RB                                     Page Down
//   wheel           right stick up / down
//
// Logical buttons 37 to 40 are kept in the settings but do nothing. Whichever device was used last
// owns the pointer: a mouse that moves or clicks takes it back at once.
#pragma once

#include <cstdint>  // key states, settings
#include <vector>   // the places seen last

#include "ui/pointer_targets.h"

#include "platform/platform.h"

namespace qel {

// What the controller's and the keys' functions are doing this frame, as bits.
namespace pad_function {
inline constexpr int kDecide = 1 << 0;
inline constexpr int kCancel = 1 << 1;
inline constexpr int kSkip = 1 << 2;
inline constexpr int kSystemMenu = 1 << 3;
inline constexpr int kPagePrevious = 1 << 4;
inline constexpr int kPageNext = 1 << 5;
// Logical buttons 31, 32, ... bind these functions, in order.
inline constexpr int kBound = 6;
inline constexpr int kLogicalButtons = 10;
// The pad buttons a logical button can be given: 0 .. 7 (A B X Y LB RB Back Start).
inline constexpr int kAssignable = 8;
}  // namespace pad_function

enum class PointerDevice : uint8_t { kMouse, kController, kKeys };

// The raw pointer of one input sample, before and after the pad pointer has had its say.
struct RawPointer {
  int x = 0, y = 0;
  int buttons = 0;  // kMouseLeft | kMouseRight
  int wheel = 0;    // notches, up positive
};

struct PadPointer {
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 720;
  static constexpr int kDeadZone = 200;          // of 1000: a stick at rest
  static constexpr double kSlowest = 1.5;        // pixels per frame just past the dead zone
  static constexpr double kFastest = 14.0;       // pixels per frame pushed all the way, at first
  static constexpr int kAccelerationFrames = 40; // then twice as fast after this many frames
  static constexpr int kSettleReach = 40;        // a stick let go settles on a target this close
  static constexpr int kStepWithoutTarget = 40;  // a jump with nothing ahead moves this far
  static constexpr int kRepeatDelay = 18;        // a held direction jumps again after this many frames
  static constexpr int kRepeatEvery = 5;         // and then every this many
  static constexpr int kWheelEvery = 8;          // the right stick turns the wheel every this many frames
  static constexpr int kLandingSteadyFrames = 6; // a screen's places stand still this long before landing

  // The game's settings: the assignment of logical buttons 31 to 40 (bound at start-up).
  const int32_t* assignment = nullptr;
  // The places listed this frame (bound at start-up).
  const PointerTargets* targets = nullptr;

  PointerDevice device = PointerDevice::kMouse;
  double x = kScreenWidth / 2, y = kScreenHeight / 2;
  int functions = 0, prevFunctions = 0;  // pad_function bits held this sample and the last
  int lastMouseX = 0, lastMouseY = 0, lastMouseButtons = 0;
  bool mouseSeen = false;
  bool mouseUsed = false;  // the mouse has moved or clicked since the start
  int prevNavKeys = 0;     // the playing keys held at the last sample, as bits
  int prevButtons = 0;  // the controller's buttons of the last sample
  int directionFrames[4] = {};  // frames each direction (up, down, left, right) has been held
  int stickFrames = 0;          // frames the left stick has been pushed
  int wheelFrames = 0;          // frames the right stick has been pushed
  // When the place the pointer was on goes away (a dialog or a page closes), the pointer lands on
  // the first place the next screen lists once that screen stands still.
  bool onTarget = false;
  bool landing = false;
  int steadyFrames = 0;
  std::vector<TargetRect> lastRects;  // the places of the last sample

  // Forgets the pointer's motion but keeps the bindings and where it is.
  void Reset();
  // Takes one sample: `raw` holds the mouse as the platform reports it and leaves as the game
  // should see it. `keys` is this sample's key state.
  void Step(const ControllerState& pad, const uint8_t keys[256], RawPointer& raw);
  // The pad functions that went down this sample.
  int Pressed() const { return functions & ~prevFunctions; }
  // The game draws its own pointer while a controller or the keys move it.
  bool Drawn() const { return device != PointerDevice::kMouse; }
  // The pad bit that logical button `index` (0 for button 31) is given, 0 when none.
  int LogicalButtonBit(int index) const;

 private:
  void Jump(int direction);
  void MoveByStick(const ControllerState& pad);
  void Settle();
  bool OnTarget() const;
  void FollowScreen(bool moved);
};

// The pad bit of assignment value `value` (0 .. 7), 0 for any other value.
int AssignedPadBit(int32_t value);

}  // namespace qel
