#include "scenes/sceen_now_loading.h"

#include "app/world.h"
#include "platform/platform.h"

namespace qel {

void SceenNowLoading::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  // Loaded once for the whole run: registration binds again after every reset.
  if (picture_ <= 0) picture_ = world.platform->LoadImage("resource\\bg\\nowloading.png");
}

void SceenNowLoading::Draw() {
  if (picture_ > 0) world_->platform->DrawImageStretched(0, 0, 1280, 720, picture_, false);
}

}  // namespace qel
