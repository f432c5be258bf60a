// The scene framework: owns the 17 scenes, updates them in priority order and draws them bottom-up.
#pragma once

#include <array>       // scene tables
#include <functional>  // scene factory
#include <memory>      // scene objects

#include "app/scene.h"

namespace qel {

struct World;

// Makes the scene object bound to an id (every id of the bind order gets one).
using SceneFactory = std::function<std::unique_ptr<SceenBase>(int sceneId)>;

class SceenManager {
 public:
  // Update order, highest priority first.
  static constexpr std::array<int, 17> kUpdateOrder = {17, 20, 16, 15, 33, 13, 1, 23, 36, 8, 22, 3, 5, 2, 10, 7, 4};
  // Draw order, bottom first.
  static constexpr std::array<int, 17> kDrawOrder = {4, 10, 7, 2, 5, 3, 8, 22, 23, 1, 13, 36, 33, 16, 15, 20, 17};
  // Binding order at registration.
  static constexpr std::array<int, 17> kBindOrder = {33, 5, 2, 7, 13, 3, 1, 4, 10, 8, 16, 15, 17, 20, 22, 23, 36};

  // Without a factory every id gets the stand-in scenes of placeholder_scenes.h.
  explicit SceenManager(World& world, SceneFactory factory = {});
  ~SceenManager();

  // Binds every scene to its id and requests the title.
  void Register();
  // One frame of the framework; sets the world's quit request when no scene claimed.
  void Frame();
  SceenBase* Find(int sceneId) const;
  // Replaces the scene bound to an id (tests and later subsystems).
  void Install(int sceneId, std::unique_ptr<SceenBase> scene);

 private:
  World& world_;
  std::array<std::unique_ptr<SceenBase>, scene::kBlockCount> scenes_;
};

}  // namespace qel
