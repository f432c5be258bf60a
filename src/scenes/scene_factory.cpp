#include "scenes/scene_factory.h"

#include "app/placeholder_scenes.h"

namespace qel {

std::unique_ptr<SceenBase> MakeGameScene(int sceneId) {
  switch (sceneId) {
    // One case per scene of this folder.
    default:
      return MakeScene(sceneId);
  }
}

}  // namespace qel
