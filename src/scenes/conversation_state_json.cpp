// The conversation's part of the state dump: what a content author previewing an event wants to
// see after N frames.
#include "app/scene_manager.h"
#include "app/world.h"
#include "event/event_tool.h"
#include "platform/json_writer.h"
#include "platform/platform.h"
#include "scenes/sceen_message.h"

namespace qel {

// The scene manager may not hold the message scene; the key is still written, with null, so the
// dump keeps the same shape either way.
void WriteConversationState(JsonWriter& json, const World& world, const SceenManager& scenes) {
  const auto* conversation = dynamic_cast<const SceenMessage*>(scenes.Find(scene::kMessage));
  json.Key("conversation");
  if (conversation == nullptr) {
    json.Raw("null");
    return;
  }
  Platform& platform = *world.platform;
  const SceneStateBlock& block = world.blocks[scene::kMessage];
  json.BeginObject();
  json.Field("running", block.running != 0);
  json.Field("active_window", conversation->activeWindow());
  json.Field("window_shown", conversation->window(conversation->activeWindow()).shown);
  json.Key("front_line");
  // Only the head of the play queue is written, the line now playing; an empty queue gives null.
  if (world.events.playQueue.empty())
    json.Raw("null");
  else
    WriteEventLineJson(platform, world.events.playQueue.front(), json);
  json.Field("reveal", conversation->reveal());
  json.Field("page_complete", conversation->pageComplete());
  json.Field("background", conversation->background() > 0);
  json.Field("title_cards", int64_t(conversation->titleCards().size()));
  // An effect whose three phases have all run out reports 0, even though its kind is still set.
  json.Field("effect", conversation->effect().Counting() ? conversation->effect().kind : 0);
  json.Key("portraits");
  json.BeginArray();
  // Two inner arrays, side 0 then side 1, each listing the character ids of the portraits standing
  // there in stored order.
  for (int side = 0; side < 2; ++side) {
    json.BeginArray();
    for (const conversation::PortraitEntry& e : conversation->portraits(side)) json.Int(e.character);
    json.EndArray();
  }
  json.EndArray();
  json.Field("in_backlog", block.selection.InLogView());
  json.EndObject();
}

}  // namespace qel
