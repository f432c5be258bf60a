// The program's frame loop: start-up, one frame at a time, shutdown.
//
// Inputs: the platform's input state, the clock and the window messages. State it changes: the
// world (through the scene framework), the system record (every 3,600 frames and at exit).
// Outputs: one frame per call of Frame, about 60 times a second, shown unless the loop is a whole
// frame behind its schedule (then up to three frames in a row are run without being shown, so
// that game time keeps real time when drawing is slow).
#pragma once

#include <cstdint>     // int32_t
#include <functional>  // per-frame hooks
#include <memory>      // scene manager
#include <string>      // texts

#include "app/scene_manager.h"
#include "app/world.h"

namespace qel {

class Platform;

struct GameOptions {
  bool headless = false;
  bool paced = true;  // headless: keep real time (false: a virtual clock, as fast as possible)
  SceneFactory scenes;  // the game's scenes; empty: the stand-ins
};

class Game {
 public:
  Game(Platform& platform, World& world, GameOptions options);
  ~Game();

  // Platform set-up, the loading picture, the world and the scenes. False when the platform
  // cannot start (the program then ends with -1).
  bool Start();
  // One frame; false when the loop must end.
  bool Frame();
  // Writes the system record and closes the platform.
  void Shutdown();
  // Start, frames until the end, Shutdown; the program's exit code: -1 when the platform cannot
  // start, else 0 (also when the window is closed during start-up).
  int Run();

  // Called at the start of every frame.
  std::function<void(int frame)> beforeFrame;
  // Called before input is sampled for a frame (replays feed their scripted input here).
  std::function<void(int frame)> beforeSample;
  // Called right after the input for a frame was sampled (a session recording reads it here).
  std::function<void(int frame)> afterSample;
  // Called right before the frame is shown (replays take screenshots here).
  std::function<void(int frame)> beforeFlip;
  // The player's own keys of the windowed game (unset, they do nothing): F10 keeps the session for
  // a bug report; F11 (or a controller's Back button) takes a screenshot, called with the frame's
  // picture complete, before it is shown.
  std::function<void(int frame)> onKeepSessionKey;
  std::function<void(int frame)> onScreenshotKey;

  // Frames run since Start (the frame being run is numbered from 0).
  int frameNumber() const { return frameNumber_; }
  SceenManager& scenes() { return *scenes_; }

 private:
  void Reset();
  void SampleInput();
  void HandleKeys();
  void MeasureFrameRate(bool shown);
  void DrawFrameRate();
  // The pointer of controller and key play, over everything but the frame rate.
  void DrawPointer();
  void Pace();

  Platform& platform_;
  World& world_;
  GameOptions options_;
  std::unique_ptr<SceenManager> scenes_;
  std::string resetQuestion_;  // Shift-JIS
  std::string caption_;
  int frameNumber_ = 0;
  bool started_ = false;
  bool screenshotWanted_ = false;
  bool backHeld_ = false;  // the controller's Back button, as last seen
  bool cursorHidden_ = false;  // the system cursor is hidden while the game draws its pointer
};

}  // namespace qel
