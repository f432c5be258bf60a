// The message-log menu (scene 23): three conversation windows of its own, parked off screen.
// Nothing opens it; binding it (at every registration, so after every reset too) parks the windows
// and forgets the conversation's background picture.
#pragma once

#include <array>  // the windows

#include "app/scene.h"

namespace qel {

class SceenMenuLog : public SceenBase {
 public:
  static constexpr int kParkedX = 1440;

  struct Window {
    int x = kParkedX;
    bool shown = false;
  };

  bool HandleInput(int message) override { return true; }
  void Bind(int sceneId, World& world) override;
  void Draw() override {}
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}

  const std::array<Window, 3>& windows() const { return windows_; }

 private:
  std::array<Window, 3> windows_{};
};

}  // namespace qel
