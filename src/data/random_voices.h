// The random spoken lines of data\event\voicerandom.txt: per situation, the lines each staff
// unit may say. Unlike the master tables the file is a list, not indexed by id.
#pragma once

#include <array>        // one list per situation
#include <cstdint>      // int32_t unit ids
#include <string>       // Shift-JIS texts
#include <string_view>  // file bytes
#include <vector>       // the lines of a situation

#include "data/random_fn.h"

namespace qel {

class Platform;

// Situations 1..14 carry lines; slot 0 stays empty.
inline constexpr int kVoiceSituations = 15;

// One spoken line of a unit.
struct RandomVoiceLine {
  int32_t unit = 0;  // unit id 1..129
  std::string text;  // Shift-JIS
};

// Every accepted line, in file order, grouped by situation.
struct RandomVoiceTable {
  std::array<std::vector<RandomVoiceLine>, kVoiceSituations> situations;
};

// Reads data\event\voicerandom.txt (255-byte lines). Lines whose situation is not 1..14 or
// whose unit is not 1..129 are dropped. A missing file leaves the table empty.
void LoadRandomVoices(Platform& platform, RandomVoiceTable& table);

// The same from the file's bytes (fuzzing and tools).
void LoadRandomVoicesFromBytes(std::string_view bytes, RandomVoiceTable& table);

// A random line of `unit` for `situation`, or an empty text when it has none.
std::string PickLine(const RandomVoiceTable& table, int situation, int unit, const RandomFn& random);

}  // namespace qel
