// Small helpers the qel-tool commands share: number arguments and a scratch record folder.
#pragma once

#include <cerrno>        // why mkdtemp failed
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
// player's records: empty, or with a copy of a save folder in its "save". Removed with the object. When it
// could not be made (or the saves not copied), its path is empty and error() says why: the caller
// must stop then, since an empty record root means the game's own folder.
class ScratchRecords {
 public:
  // `prefix` names the folder under the temporary folder; a non-empty `copySavesOf` is a save
  // folder whose files are copied in.
  explicit ScratchRecords(const char* prefix, const std::string& copySavesOf = {}) {
    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) {
      error_ = "no temporary folder (TMPDIR): " + ec.message();
      return;
    }
    std::string pattern = (temporary / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a scratch folder in " + temporary.string() + ": " + std::generic_category().message(errno);
      return;
    }
    const std::filesystem::path saves(copySavesOf);
    if (!copySavesOf.empty() && std::filesystem::is_directory(saves, ec)) {
      std::filesystem::copy(saves, std::filesystem::path(pattern) / "save", std::filesystem::copy_options::recursive,
                            ec);
      if (ec) {
        error_ = "cannot copy " + saves.string() + " to " + pattern + ": " + ec.message();
        std::filesystem::remove_all(pattern, ec);
        return;
      }
    }
    folder_ = pattern;
  }
  ~ScratchRecords() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  ScratchRecords(const ScratchRecords&) = delete;
  ScratchRecords& operator=(const ScratchRecords&) = delete;

  const std::string& folder() const { return folder_; }
  bool ok() const { return !folder_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string folder_;
  std::string error_;
};

}  // namespace qel
