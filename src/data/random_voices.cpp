#include "data/random_voices.h"

#include <functional>  // line callbacks

#include "data/table_reader.h"
#include "data/table_rules.h"

namespace qel {
namespace {

inline constexpr char kVoiceFile[] = "data\\event\\voicerandom.txt";

// Appends one line of situation, unit and text to its situation's list, or drops it.
void ReadVoiceLine(std::string_view line, RandomVoiceTable& table,
                   std::vector<std::string_view>& fields) {
  SplitTextViews(line, "\t", fields);
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  int32_t situation = ParseInt(field(0));
  int32_t unit = ParseInt(field(1));
  if (situation < 1 || situation >= kVoiceSituations) return;
  if (unit < kFirstStaffUnit || unit > kLastStaffUnit) return;
  table.situations[static_cast<size_t>(situation)].push_back({unit, std::string(field(2))});
}

// Empties the table and fills it from the lines `forEachLine` hands out.
template <class ForEachLine>
void FillVoices(RandomVoiceTable& table, ForEachLine forEachLine) {
  for (auto& list : table.situations) list.clear();
  std::vector<std::string_view> fields;
  forEachLine([&](std::string_view line) { ReadVoiceLine(line, table, fields); });
}

}  // namespace

void LoadRandomVoices(Platform& platform, RandomVoiceTable& table) {
  FillVoices(table, [&](const std::function<void(std::string_view)>& onLine) {
    ForEachDataLine(platform, kVoiceFile, kShortLineBuffer, onLine);
  });
}

void LoadRandomVoicesFromBytes(std::string_view bytes, RandomVoiceTable& table) {
  FillVoices(table, [&](const std::function<void(std::string_view)>& onLine) {
    ForEachDataLineInBytes(bytes, kShortLineBuffer, onLine);
  });
}

std::string PickLine(const RandomVoiceTable& table, int situation, int unit, const RandomFn& random) {
  if (situation < 0 || situation >= kVoiceSituations) return {};
  std::vector<const std::string*> matches;
  for (const RandomVoiceLine& line : table.situations[static_cast<size_t>(situation)]) {
    if (line.unit == unit) matches.push_back(&line.text);
  }
  if (matches.empty()) return {};
  // The draw runs 0..count inclusive, so the last line is a little more likely than the others.
  int count = static_cast<int>(matches.size());
  int pick = random(count);
  if (pick > count - 1) pick = count - 1;
  if (pick < 0) pick = 0;
  return *matches[static_cast<size_t>(pick)];
}

}  // namespace qel
