// Small helpers shared by the record tests: a throw-away game root and raw file access.
#pragma once

#include <fcntl.h>  // opening a FIFO for writing
#include <unistd.h>  // close

#include <chrono>      // time limits
#include <cstdint>     // byte buffers
#include <future>      // a read that may block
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

// Runs `read` (which opens `fifo`) and fails the test when it has not returned within the time;
// the FIFO then gets a writer, so that a read stuck in open() returns and the test ends.
template <typename Read>
auto WithinSeconds(int seconds, const std::string& fifo, Read read) {
  auto result = std::async(std::launch::async, read);
  if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "reading " << fifo << " did not return within " << seconds << " s";
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return result.get();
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
