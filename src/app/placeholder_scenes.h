// Scenes whose screens are not built yet. They are bound and registered like the others but
// never claim a frame, so the framework treats them as closed screens. The title stands in
// with the loading picture and claims every frame, which keeps the game running.
#pragma once

#include <memory>  // unique_ptr

#include "app/scene.h"

namespace qel {

class SceenPlaceholder : public SceenBase {
 public:
  bool HandleInput(int) override { return false; }
  void Bind(int sceneId, World& world) override { BaseBind(sceneId, world); }
  void Draw() override {}
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}
};

// The main screen's place until it is built: it draws nothing and claims every frame, so after
// a new game the program rests there instead of ending.
class SceenResting : public SceenPlaceholder {
 public:
  bool HandleInput(int) override { return true; }
};

class SceenTitleLoading : public SceenBase {
 public:
  bool HandleInput(int) override { return true; }
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override { OpenWithFade(30); }
  void OnClosed() override;

 private:
  int picture_ = -1;
};

// The scene object for an id (the title's stand-in for 4, the resting main screen for 7, a
// placeholder for the rest).
std::unique_ptr<SceenBase> MakeScene(int sceneId);

}  // namespace qel
