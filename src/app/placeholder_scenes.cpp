#include "app/placeholder_scenes.h"

#include "app/world.h"
#include "platform/platform.h"

namespace qel {

void SceenTitleLoading::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  // The picture loads on the first Bind and again after any failed load (at most 0).
  if (picture_ <= 0) picture_ = world.platform->LoadImage("resource\\bg\\loading.png");
}

void SceenTitleLoading::Draw() {
  if (picture_ > 0) world_->platform->DrawImage(190, 60, picture_, false);
}

void SceenTitleLoading::OnClosed() {}

std::unique_ptr<SceenBase> MakeScene(int sceneId) {
  if (sceneId == scene::kTitle) return std::make_unique<SceenTitleLoading>();
  if (sceneId == scene::kMain) return std::make_unique<SceenResting>();
  return std::make_unique<SceenPlaceholder>();
}

}  // namespace qel
