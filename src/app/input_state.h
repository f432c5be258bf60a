// The input snapshot of one frame and the input messages that scenes receive.
#pragma once

#include <cstdint>  // uint8_t
#include <vector>   // message lists

#include "app/pad_pointer.h"

namespace qel {

class Platform;
struct AnimationClock;
struct PadPointer;

// Input messages raised by the scene framework.
namespace msg {
inline constexpr int kTick = 0;
inline constexpr int kUp = 1;
inline constexpr int kDown = 2;
inline constexpr int kLeftButtonUp = 3;
inline constexpr int kRightButtonUp = 8;
inline constexpr int kLeft = 9;
inline constexpr int kRight = 10;
inline constexpr int kRightButtonDown = 23;
inline constexpr int kLeftButtonDown = 24;
inline constexpr int kWheelUp = 25;
inline constexpr int kWheelDown = 26;
// Raised by a controller's or the keyboard's page and menu functions (see pad_pointer.h).
inline constexpr int kPagePrevious = 40;
inline constexpr int kPageNext = 41;
inline constexpr int kSystemMenu = 42;
}  // namespace msg

// Sampled once per frame, at the end of the frame, for the next one.
struct InputState {
  enum Direction { kDirUp, kDirDown, kDirLeft, kDirRight, kDirCount };

  int pad = 0, prevPad = 0;
  int stickX = 0, stickY = 0;
  uint8_t keys[256] = {}, prevKeys[256] = {};
  int mouseX = 0, mouseY = 0;
  bool left[3] = {}, right[3] = {};  // this frame, the previous one, the one before
  int wheelUp = 0, wheelDown = 0, prevWheelUp = 0, prevWheelDown = 0;
  int heldCounter = 0;  // frames the left button has stayed down (three frames running), at most 999
  int wheelWait = 0;    // frames until the wheel may raise a message again
  int repeat[kDirCount] = {};  // per-direction repeat counts
  bool fires[kDirCount] = {};  // the direction raises its message this frame
  bool windowActive = true;
  int padFunctions = 0;  // pad_function bits held (controller buttons and their keys)
  int padPressed = 0;    // pad_function bits that went down this sample
  // What the machine reported, before the pad pointer had its say (a session recording keeps these).
  RawPointer rawMouse;
  ControllerState controller;
  const AnimationClock* clock = nullptr;
  PadPointer* pointer = nullptr;  // turns controller and key play into pointing; none in bare tests

  // Forgets everything but the bindings.
  void Reset();
  // Reads the platform's state for the next frame.
  void Sample(Platform& platform);
  // Appends this frame's messages (tick first) for a scene that accepts input.
  void BuildMessages(std::vector<int>& out);
  // A list changed under a held direction: every direction waits before it repeats.
  void HoldRepeats() {
    for (int& r : repeat) r = -25;
  }
  bool KeyDown(int code) const { return code >= 0 && code < 256 && keys[code] != 0; }
  bool KeyPressed(int code) const { return KeyDown(code) && prevKeys[code] == 0; }
  // A conversation is being skipped through: Ctrl, Z (the keyboard's first pad button) or the
  // controller's skip button held.
  bool SkipHeld() const;
};

}  // namespace qel
