// A throw-away game folder for media tests, removed with the object.
#pragma once

#include <cstdlib>      // mkdtemp
#include <filesystem>   // folders
#include <fstream>      // writing fixture files
#include <string>       // paths
#include <string_view>  // contents

namespace qel::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-media-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return root_.string(); }
  // Absolute path of a file under the folder ("resource/font/a.png"), its folders made.
  std::string File(std::string_view relative) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    return file.string();
  }
  // Writes data/event/<name> byte for byte (lines carry their own CR LF).
  void WriteTable(std::string_view name, std::string_view bytes) const {
    std::ofstream out(File("data/event/" + std::string(name)), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qel::testing
