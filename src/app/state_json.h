// The state dump of a replay: what a test or a content author wants to know after N frames.
#pragma once

#include <string>  // the JSON text

namespace qel {

struct World;
class SceenManager;

// {"frame", "seed", "quit", "scenes": {id: {running, visible, accepts_input, fading_in, ending}}, ...}
std::string StateJson(const World& world, const SceenManager& scenes, int frames, bool quit);

}  // namespace qel
