// The loading curtain (scene 17) and the message-log menu (scene 23). Both are bound at every
// registration like every scene, but nothing in the game opens them: the curtain keeps its picture
// ready, and binding the log menu puts the conversation windows away.
#pragma once

#include "app/scene.h"

namespace qel {

class SceenNowLoading : public SceenBase {
 public:
  bool HandleInput(int message) override { return true; }
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}

  int picture() const { return picture_; }

 private:
  int picture_ = -1;
};

}  // namespace qel
