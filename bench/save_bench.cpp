// How long the record files take: the digest of a player record, a crash-safe write (with its
// fsyncs) and a checked read.
#include <benchmark/benchmark.h>

#include <cstdlib>     // mkdtemp
#include <filesystem>  // removing the scratch folder
#include <memory>      // heap records
#include <string>      // paths

#include "save/player_record.h"
#include "save/record_file.h"
#include "save/sha256.h"

namespace qel {
namespace {

constexpr int32_t kLength = int32_t(sizeof(PlayerRecordImage));

std::string ScratchFolder() {
  char pattern[] = "/tmp/qel-save-bench-XXXXXX";
  return ::mkdtemp(pattern);
}

void BM_Sha256PlayerRecord(benchmark::State& state) {
  auto player = std::make_unique<GadgetFilePlayer>();
  for (auto _ : state) benchmark::DoNotOptimize(Sha256Hex(&player->image, kLength));
  state.SetBytesProcessed(int64_t(state.iterations()) * kLength);
}
BENCHMARK(BM_Sha256PlayerRecord);

void BM_WritePlayerRecord(benchmark::State& state) {
  const std::string folder = ScratchFolder();
  auto player = std::make_unique<GadgetFilePlayer>();
  for (auto _ : state) {
    ++player->image.playFrames;
    benchmark::DoNotOptimize(WriteRecordFile(folder + "/save1.dat", &player->image, kLength, kPlayerMagic));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WritePlayerRecord)->Unit(benchmark::kMillisecond);

void BM_ReadPlayerRecord(benchmark::State& state) {
  const std::string folder = ScratchFolder();
  auto player = std::make_unique<GadgetFilePlayer>();
  WriteRecordFile(folder + "/save1.dat", &player->image, kLength, kPlayerMagic);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadRecordFile(folder + "/save1.dat", &player->image, kLength, kPlayerMagic));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadPlayerRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel
