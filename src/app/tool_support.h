// Small helpers the qel-tool commands share: number arguments and a scratch record folder.
#pragma once

#include <charconv>      // from_chars
#include <cstdlib>       // mkdtemp
#include <filesystem>    // the scratch folder
#include <string>        // arguments and paths
#include <system_error>  // errc, error_code

namespace qel {

// Parses a whole argument as a number; false on anything else (trailing characters included).
template <class Number>
bool ParseNumber(const std::string& s, Number* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A scratch record folder, so that a run neither depends on what earlier runs wrote nor changes the
// player's records: empty, or with a copy of a game folder's saves. Removed with the object; its
// path is empty when it could not be made.
class ScratchRecords {
 public:
  // `prefix` names the folder under the temporary folder; a non-empty `copySavesOf` is a game root
  // whose "save" folder is copied in.
  explicit ScratchRecords(const char* prefix, const std::string& copySavesOf = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    if (copySavesOf.empty()) return;
    std::error_code ec;
    const std::filesystem::path saves = std::filesystem::path(copySavesOf) / "save";
    if (std::filesystem::is_directory(saves, ec))
      std::filesystem::copy(saves, std::filesystem::path(folder_) / "save", std::filesystem::copy_options::recursive, ec);
  }
  ~ScratchRecords() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  ScratchRecords(const ScratchRecords&) = delete;
  ScratchRecords& operator=(const ScratchRecords&) = delete;

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace qel
