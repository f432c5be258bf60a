// Small helpers shared by the record tests: a throw-away game root and raw file access.
#pragma once

#include <cstdint>     // byte buffers
#include <fstream>     // raw file reads and writes
#include <iterator>    // istreambuf_iterator
#include <memory>      // heap records
#include <string>      // paths
#include <vector>      // file bytes

#include "../support/temp_game_root.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace qel::test {

// A throw-away game root with the record folder's paths.
class TempRoot : public testing::TempGameRoot {
 public:
  using TempGameRoot::TempGameRoot;
  std::string SavePath(const std::string& name) const { return path() + "/save/" + name; }
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Records are too big for the stack.
inline std::unique_ptr<GadgetFilePlayer> NewPlayer() { return std::make_unique<GadgetFilePlayer>(); }
inline std::unique_ptr<GadgetFileSystem> NewSystem() { return std::make_unique<GadgetFileSystem>(); }

// A player record with a few recognisable values.
inline std::unique_ptr<GadgetFilePlayer> SamplePlayer(int32_t playFrames) {
  auto player = NewPlayer();
  player->Reset();
  player->image.playFrames = playFrames;
  player->image.stageNumber = 3;
  player->image.funds = 12345;
  player->image.storyFlags[54] = 1;
  player->image.doneMarks[9999] = 1;
  player->image.destinations[4].purchaseLevel = 77;
  return player;
}

}  // namespace qel::test
