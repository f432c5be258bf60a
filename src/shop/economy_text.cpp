/*
 * Fills the game's Shift-JIS templates with arguments, converts UTF-8 text through the platform,
 * and queues a character's spoken line built from that text.
 */
#include "shop/economy_text.h"

#include "app/world.h"
#include "platform/platform.h"

namespace qel {

std::string FillText(std::string_view sjisTemplate, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(sjisTemplate.size() + 16);
  auto next = args.begin();
  for (size_t i = 0; i < sjisTemplate.size(); ++i) {
    // A '%' that ends the template or precedes another byte is copied unchanged.
    const bool placeholder = sjisTemplate[i] == '%' && i + 1 < sjisTemplate.size() &&
                             (sjisTemplate[i + 1] == 'd' || sjisTemplate[i + 1] == 's');
    if (!placeholder) {
      out += sjisTemplate[i];
      continue;
    }
    // Placeholders beyond the arguments become empty, and surplus arguments are ignored; e.g.
    // "%s:%d" with {"A"} gives "A:".
    if (next != args.end()) out += *next++;
    // Skips the 'd' or 's' so it is not copied.
    ++i;
  }
  return out;
}

std::string ToText(int64_t value) { return std::to_string(value); }

std::string ToSjis(const World& world, std::string_view utf8) { return world.platform->Utf8ToSjis(utf8); }

void SayLine(World& world, int speaker, std::string_view utf8) {
  // An empty name lets the store take the speaker's name from the character table.
  world.events.QueueMessage(ToSjis(world, utf8), speaker, 1, {}, false);
}

}  // namespace qel
