// A throw-away game root for platform tests, removed with the object.
#pragma once

#include <cstdlib>      // mkdtemp
#include <filesystem>   // folders
#include <fstream>      // writing fixture files
#include <string>       // paths
#include <string_view>  // contents

namespace qel::testing {

class TempRoot {
 public:
  TempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-platform-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~TempRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  std::string path() const { return root_.string(); }
  // Absolute path of a file under the root ("resource/a.png").
  std::string File(std::string_view relative) const { return (root_ / relative).string(); }
  // Writes a file under the root byte for byte, creating its folders.
  void Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qel::testing
