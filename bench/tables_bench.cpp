// How long start-up spends reading the tables: every master table filled to its capacity plus
// a full list of spoken lines, written once into a scratch game root. The budget for all tables
// and the event script together is 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>     // byte counts
#include <cstdlib>     // mkdtemp
#include <filesystem>  // the scratch game root
#include <fstream>     // writing the generated files
#include <memory>      // heap-held tables
#include <string>      // generated lines

#include "data/master_tables.h"
#include "data/random_voices.h"
#include "platform/fake_platform.h"

namespace qel {
namespace {

// Shift-JIS texts of realistic length: あいうえお... and two description lines.
const std::string kText = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1";
const std::string kSplit = kText + kText + "<br>" + kText + kText;

// One field of the given kind.
std::string FieldOf(char kind, size_t id, size_t column) {
  switch (kind) {
    case 'i': return std::to_string((id * 7 + column * 13) % 1000);
    case 'r': return "1.25";
    case 'f': return "1";
    case 's': return kSplit;
    default: return kText;
  }
}

// A full table file: one line per id of the capacity, every column filled.
std::string FullTable(const std::string& kinds, size_t capacity) {
  std::string file = "\tgenerated full-size table\r\n";
  for (size_t id = 0; id < capacity; ++id) {
    file += std::to_string(id);
    for (size_t column = 0; column < kinds.size(); ++column) {
      file += '\t';
      file += FieldOf(kinds[column], id, column);
    }
    file += "\r\n";
  }
  return file;
}

// Every stage and day slot of the visitor mix.
std::string FullVisitorMix() {
  std::string file;
  for (int stage = 0; stage < kVisitorMixStages; ++stage)
    for (int slot = 0; slot < kVisitorMixSlots; ++slot)
      file += std::to_string(stage) + "\t" + std::to_string(slot) + "\t" + std::to_string(slot * 5) + "\r\n";
  return file;
}

// Two lines for every staff unit in every situation.
std::string FullVoices() {
  std::string file;
  for (int situation = 1; situation < kVoiceSituations; ++situation)
    for (int unit = 1; unit <= 129; ++unit)
      for (int copy = 0; copy < 2; ++copy) {
        file += std::to_string(situation) + '\t' + std::to_string(unit) + '\t' + kText + "\r\n";
      }
  return file;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the generated game root and returns its folder.
std::filesystem::path MakeFullGameRoot() {
  char pattern[] = "/tmp/qel-tables-bench-XXXXXX";
  std::filesystem::path root = ::mkdtemp(pattern);
  std::filesystem::path folder = root / "data" / "event";
  std::filesystem::create_directories(folder);
  auto scratch = std::make_unique<MasterTables>();
  ForEachMasterTable(*scratch, [&](std::string_view name, const auto& table) {
    std::string bytes = name == "stageenemyy.txt" ? FullVisitorMix() : FullTable(TableColumnKinds(name), table.size());
    WriteFile(folder / std::string(name), bytes);
  });
  WriteFile(folder / "voicerandom.txt", FullVoices());
  return root;
}

// Total size of the files under `root`.
int64_t FolderBytes(const std::filesystem::path& root) {
  int64_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) bytes += static_cast<int64_t>(entry.file_size());
  }
  return bytes;
}

void BM_LoadAllTables(benchmark::State& state) {
  const std::filesystem::path root = MakeFullGameRoot();
  FakePlatform platform(root.string());
  auto tables = std::make_unique<MasterTables>();
  auto voices = std::make_unique<RandomVoiceTable>();
  for (auto _ : state) {
    LoadMasterTables(platform, *tables);
    LoadRandomVoices(platform, *voices);
    benchmark::DoNotOptimize(tables->skills[9999].used);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FolderBytes(root));
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qel
