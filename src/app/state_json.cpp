/*
 * Builds one JSON object describing the game after a replay: the frame count, seed and quit flag,
 * the flags of each scene the manager has, the pointer, the event play queue and pending
 * selections, the player and system records, then any keys the caller adds.
 */
#include "app/state_json.h"

#include "platform/json_writer.h"
#include "app/scene_manager.h"
#include "app/world.h"
#include "event/event_tool.h"
#include "save/record_json.h"

namespace qel {

std::string StateJson(const World& world, const SceenManager& scenes, int frames, bool quit,
                      const StateJsonKeys& moreKeys) {
  JsonWriter j;
  j.BeginObject();
  j.Field("frame", int64_t(frames));
  j.Field("seed", int64_t(world.random.seed()));
  j.Field("quit", quit);
  j.Key("scenes");
  j.BeginObject();
  // Scenes are written in the manager's bind order, keyed by their id as text; ids the manager
  // cannot find are left out.
  for (int id : SceenManager::kBindOrder) {
    if (scenes.Find(id) == nullptr) continue;
    const SceneStateBlock& b = world.blocks[id];
    j.Key(std::to_string(id));
    j.BeginObject();
    j.Field("running", b.running != 0);
    j.Field("visible", b.visible != 0);
    j.Field("accepts_input", b.acceptsInput != 0);
    j.Field("fading_in", b.fadingIn != 0);
    j.Field("ending", b.ending != 0);
    j.EndObject();
  }
  j.EndObject();
  // The pointer as the game sees it, and which device moves it.
  j.Key("pointer");
  j.BeginObject();
  j.Field("x", int64_t(world.input.mouseX));
  j.Field("y", int64_t(world.input.mouseY));
  constexpr const char* kDevices[] = {"mouse", "controller", "keys"};
  // The pointer device's value indexes this table, so it must be 0, 1 or 2 in this order.
  j.Field("device", kDevices[int(world.pointer.device)]);
  j.EndObject();
  j.Key("play_queue");
  j.Raw(EventLinesJson(*world.platform, world.events.playQueue));
  j.Key("pending_selections");
  j.BeginArray();
  for (int32_t id : world.events.pendingSelections) j.Int(id);
  j.EndArray();
  j.Key("player");
  j.Raw(PlayerRecordJson(world.player));
  j.Key("system");
  j.Raw(SystemRecordJson(world.system));
  // Caller keys go inside the top object, after "system" and before it closes.
  if (moreKeys) moreKeys(j);
  j.EndObject();
  return j.str() + "\n";
}

}  // namespace qel
