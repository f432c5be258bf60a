#include "app/scene_manager.h"

#include "app/placeholder_scenes.h"
#include "app/world.h"
#include "data/game_ids.h"

namespace qel {

SceenManager::SceenManager(World& world, SceneFactory factory) : world_(world) {
  if (!factory) factory = MakeScene;
  for (int id : kBindOrder) {
    scenes_[size_t(id)] = factory(id);
    if (!scenes_[size_t(id)]) scenes_[size_t(id)] = MakeScene(id);
  }
}

SceenManager::~SceenManager() = default;

void SceenManager::Install(int sceneId, std::unique_ptr<SceenBase> scene) {
  scenes_[size_t(sceneId)] = std::move(scene);
}

SceenBase* SceenManager::Find(int sceneId) const {
  if (sceneId < 0 || sceneId >= scene::kBlockCount) return nullptr;
  return scenes_[size_t(sceneId)].get();
}

void SceenManager::Register() {
  for (int id : kBindOrder)
    if (scenes_[size_t(id)]) scenes_[size_t(id)]->Bind(id, world_);
  world_.blocks[scene::kTitle].openRequest = 1;
  world_.LoadSceneSheet(scene::kMessage);
}

void SceenManager::Frame() {
  // 1. While the staff roll runs, the conversation windows stay hidden.
  world_.staffRollRunning = world_.blocks[scene::kStaffRoll].running;
  // 2. Pending conversation lines move to the play queue; the conversation opens once per line.
  if (SceenBase* conversation = scenes_[scene::kMessage].get()) {
    for (int moved = world_.events.MovePendingToPlayQueue(); moved > 0; --moved) conversation->OnOpen();
  }
  // 3. The opening sequence of a new game: once the new game is set up (flag 54) it starts once.
  if (world_.events.GetFlag(ids::flag::kNewGame) != 0 && world_.player.image.openingValue == 0) {
    world_.player.image.openingValue = 1;
    world_.events.SetFlag(ids::flag::kOpeningDone, 0);
  }
  // 4. Nobody has taken input yet.
  for (SceneStateBlock& b : world_.blocks) b.tookInput = 0;
  // 5. Update in priority order, each scene seeing the claim of those above.
  int claim = 0;
  for (int id : kUpdateOrder)
    if (SceenBase* s = scenes_[size_t(id)].get()) claim = s->Update(claim);
  // 6. Draw bottom-up; the scenes that took input list what can be clicked.
  world_.pointerTargets.Clear();
  for (int id : kDrawOrder)
    if (SceenBase* s = scenes_[size_t(id)].get()) s->DrawFrame();
  // 7. Nobody claimed: the program ends.
  world_.frame.quitRequest = claim == 0 ? 1 : 0;
}

}  // namespace qel
