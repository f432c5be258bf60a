#include "app/state_json.h"

#include "platform/json_writer.h"
#include "app/scene_manager.h"
#include "app/world.h"
#include "event/event_tool.h"
#include "save/record_json.h"

namespace qel {

std::string StateJson(const World& world, const SceenManager& scenes, int frames, bool quit) {
  JsonWriter j;
  j.BeginObject();
  j.Key("frame");
  j.Int(frames);
  j.Key("seed");
  j.Int(int64_t(world.random.seed()));
  j.Key("quit");
  j.Bool(quit);
  j.Key("scenes");
  j.BeginObject();
  for (int id : SceenManager::kBindOrder) {
    if (scenes.Find(id) == nullptr) continue;
    const SceneStateBlock& b = world.blocks[id];
    j.Key(std::to_string(id));
    j.BeginObject();
    j.Key("running");
    j.Bool(b.running);
    j.Key("visible");
    j.Bool(b.visible);
    j.Key("accepts_input");
    j.Bool(b.acceptsInput);
    j.Key("fading_in");
    j.Bool(b.fadingIn);
    j.Key("ending");
    j.Bool(b.ending);
    j.EndObject();
  }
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
  j.EndObject();
  return j.str() + "\n";
}

}  // namespace qel
