// A throw-away game folder for tests, removed with everything in it when the object goes.
#pragma once

#include <cstdlib>      // mkdtemp
#include <filesystem>   // folders
#include <fstream>      // writing fixture files
#include <string>       // paths
#include <string_view>  // file names and contents

namespace qel::testing {

class TempGameRoot {
 public:
  // A fresh folder under `base` (the system's temporary folder by default).
  explicit TempGameRoot(const std::string& base = std::filesystem::temp_directory_path().string()) {
    std::string pattern = base + "/qel-test-XXXXXX";
    root_ = ::mkdtemp(pattern.data());
  }
  ~TempGameRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempGameRoot(const TempGameRoot&) = delete;
  TempGameRoot& operator=(const TempGameRoot&) = delete;

  std::string path() const { return root_.string(); }
  std::string str() const { return root_.string(); }
  // Absolute path of a file under the folder ("resource/font/a.png"), its folders made.
  std::string File(std::string_view relative) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    return file.string();
  }
  // Writes a file under the folder byte for byte (lines carry their own CR LF).
  void Write(std::string_view relative, std::string_view bytes) const {
    std::ofstream out(File(relative), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Writes data/event/<name>, where the tables and the event script live.
  void WriteTable(std::string_view name, std::string_view bytes) const {
    std::string relative = "data/event/";
    relative += name;
    Write(relative, bytes);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qel::testing
