// A throw-away game root for table fixtures: files are written under <root>/data/event/.
#pragma once

#include <cstdlib>      // mkdtemp
#include <filesystem>   // folders
#include <fstream>      // writing fixture files
#include <string>       // paths and bytes
#include <string_view>  // file names

namespace qel::testing {

class GameRoot {
 public:
  GameRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-data-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "data" / "event");
  }
  ~GameRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  std::string path() const { return root_.string(); }

  // Writes data/event/<name> byte for byte (lines must carry their own CR LF).
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(root_ / "data" / "event" / std::string(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qel::testing
