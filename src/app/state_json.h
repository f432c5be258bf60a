// The state dump of a replay: what a test or a content author wants to know after N frames.
#pragma once

#include <functional>  // further keys
#include <string>      // the JSON text

namespace qel {

struct World;
class SceenManager;
class JsonWriter;

// Writes further keys of the dump (subsystems above the framework add theirs this way).
using StateJsonKeys = std::function<void(JsonWriter& json)>;

// {"frame", "seed", "quit", "scenes": {id: {running, visible, accepts_input, fading_in, ending}}, ...}
std::string StateJson(const World& world, const SceenManager& scenes, int frames, bool quit,
                      const StateJsonKeys& moreKeys = {});

}  // namespace qel
