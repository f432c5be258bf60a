// The scene object for each scene id: the game's own scenes where they exist, stand-ins elsewhere.
#pragma once

#include <memory>  // unique_ptr

#include "app/scene.h"

namespace qel {

std::unique_ptr<SceenBase> MakeGameScene(int sceneId);

}  // namespace qel
