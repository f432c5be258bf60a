/*
 * Binding resets the three windows to their parked, hidden defaults.
 */
#include "scenes/sceen_menu_log.h"

#include "app/world.h"

namespace qel {

void SceenMenuLog::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  for (Window& w : windows_) w = Window{};
}

}  // namespace qel
