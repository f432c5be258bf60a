#include "app/save_location.h"

#include <pwd.h>       // getpwuid_r: the home folder when HOME is not set
#include <sys/stat.h>  // mkdir
#include <unistd.h>    // access, getuid

#include <algorithm>     // find
#include <cerrno>        // EEXIST
#include <cstdlib>       // getenv
#include <ctime>         // names by date and time
#include <string_view>   // the user-dirs key
#include <filesystem>    // paths, copies
#include <fstream>       // the name file and the copied-from list
#include <system_error>  // error_code
#include <vector>        // the copied-from list

#include "save/player_record.h"
#include "save/record_file.h"
#include "save/record_slots.h"
#include "save/system_record.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

constexpr int kLastRecordSlot = kLastAutoSaveSlot;

// Keeps a name usable as one folder name: no "/" or control characters, no leading dot.
std::string FolderNameFrom(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.pop_back();
  const size_t start = name.find_first_not_of(" \t");
  name.erase(0, start == std::string::npos ? name.size() : start);
  if (name.size() > 100) name.resize(100);
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || u < 0x20 || u == 0x7f) c = '_';
  }
  if (!name.empty() && name.front() == '.') name.front() = '_';
  return name;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir != nullptr)
    return found->pw_dir;
  return {};
}

// The path in a form that compares equal for the same folder reached two ways.
std::string SamePathForm(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) canonical = path;
  std::string text = canonical.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// mkdir -p, each new folder with `mode`.
bool MakeFolders(const fs::path& folder, mode_t mode) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::path partial;
  for (const fs::path& part : fs::absolute(folder, ec)) {
    partial /= part;
    if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(folder, ec);
}

std::vector<std::string> CopiedFrom(const fs::path& folder) {
  std::vector<std::string> places;
  std::ifstream in(folder / kCopiedFromFile);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) places.push_back(line);
  return places;
}

// The size of the record file of `slot`: the settings in slot 0, a game in every other.
int64_t RecordFileSizeOf(int slot) {
  return slot == kSystemSlot ? RecordHeaderSize(kSystemMagic) + int64_t(sizeof(SystemRecordImage))
                             : RecordHeaderSize(kPlayerMagic) + int64_t(sizeof(PlayerRecordImage));
}

// The bytes of the old place's record of `slot`: only a regular file of a record's size is taken,
// never a link, a FIFO, a device or anything larger.
bool ReadOldRecord(const fs::path& oldPlace, int slot, std::string* bytes) {
  return ReadRecordSizedFile((oldPlace / SlotFileName(slot)).string(), RecordFileSizeOf(slot), bytes);
}

// Whether the copy-over from the old place is still to happen, and the old place's paths.
bool CopyOverPending(const SaveLocation& location, std::string* oldPlace) {
  if (location.kind != SaveFolderKind::kUserData || location.oldFolder.empty()) return false;
  *oldPlace = SamePathForm(location.oldFolder);
  if (*oldPlace == SamePathForm(location.folder)) return false;
  const std::vector<std::string> done = CopiedFrom(location.folder);
  return std::find(done.begin(), done.end(), *oldPlace) == done.end();
}

// The pictures folder named by the desktop's user-dirs.dirs ("$HOME/Pictures" style); empty when
// it names none.
std::string PicturesFromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path file = (config != nullptr && config[0] == '/' ? fs::path(config) : fs::path(home) / ".config") /
                        "user-dirs.dirs";
  std::ifstream in(file);
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

}  // namespace

UserFolders UserFoldersFromEnvironment() {
  UserFolders user;
  const std::string home = HomeFolder();
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') user.dataHome = dataHome;
  else if (!home.empty()) user.dataHome = (fs::path(home) / ".local" / "share").string();
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  if (pictures != nullptr && pictures[0] == '/') user.picturesHome = pictures;
  else if (!home.empty()) user.picturesHome = PicturesFromUserDirs(home);
  if (user.picturesHome.empty() && !home.empty()) user.picturesHome = (fs::path(home) / "Pictures").string();
  return user;
}

std::string ScreenshotFolder(const UserFolders& user) {
  return user.picturesHome.empty() ? std::string() : (fs::path(user.picturesHome) / "qel").string();
}

std::string ReportsFolder(const UserFolders& user) {
  return user.dataHome.empty() ? std::string() : (fs::path(user.dataHome) / "qel" / "reports").string();
}

std::string TimedName(const std::string& folder, const std::string& stem, std::time_t when, const std::string& ext) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const fs::path base = fs::path(folder) / (stem + "-" + stamp);
  std::error_code ec;
  fs::path name = base;
  name += ext;
  for (int n = 2; fs::exists(name, ec) && n < 1000; ++n) {
    name = base;
    name += "-" + std::to_string(n) + ext;
  }
  return name.string();
}

bool MakeFolder(const std::string& folder) { return MakeFolders(folder, 0755); }

const char* SaveFolderKindText(SaveFolderKind kind) {
  switch (kind) {
    case SaveFolderKind::kChosen: return "--save-dir";
    case SaveFolderKind::kPortable: return "portable";
    case SaveFolderKind::kUserData: return "user data folder";
    case SaveFolderKind::kNowhere: return "none: no home folder, and a build's game folder keeps no saves";
  }
  return "";
}

std::string GameSaveName(const std::string& gameRoot) {
  std::ifstream in(fs::path(gameRoot) / kGameNameFile);
  std::string name;
  if (in && std::getline(in, name)) name = FolderNameFrom(name);
  if (name.empty()) name = FolderNameFrom(fs::path(SamePathForm(gameRoot)).filename().string());
  return name.empty() ? "game" : name;
}

SaveLocation FindSaveLocation(const std::string& gameRoot, const std::string& chosenFolder,
                              const UserFolders& user) {
  std::error_code ec;
  if (!chosenFolder.empty()) return {fs::absolute(chosenFolder, ec).lexically_normal().string(), SaveFolderKind::kChosen, ""};
  const fs::path own = fs::absolute(fs::path(gameRoot) / "save", ec).lexically_normal();
  const bool builtTree = fs::exists(fs::path(gameRoot) / kBuildTreeMarker, ec);
  const bool ownFolder = fs::is_directory(own, ec);
  if (!builtTree && ownFolder && ::access(own.c_str(), W_OK | X_OK) == 0) return {own.string(), SaveFolderKind::kPortable, ""};
  // With no home folder there is nowhere else to keep them; a build tree still never keeps them.
  if (user.dataHome.empty()) {
    if (builtTree) return {kNoSaveFolder, SaveFolderKind::kNowhere, ""};
    return {own.string(), SaveFolderKind::kPortable, ""};
  }
  const fs::path folder = fs::path(user.dataHome) / "qel" / GameSaveName(gameRoot);
  return {folder.lexically_normal().string(), SaveFolderKind::kUserData, ownFolder ? own.string() : ""};
}

int SavesToCopy(const SaveLocation& location) {
  std::string oldPlace;
  if (!CopyOverPending(location, &oldPlace)) return 0;
  int count = 0;
  std::error_code ec;
  for (int slot = kSystemSlot; slot <= kLastRecordSlot; ++slot) {
    std::string bytes;
    if (ReadOldRecord(oldPlace, slot, &bytes) && !fs::exists(fs::symlink_status(fs::path(location.folder) / SlotFileName(slot), ec)))
      ++count;
  }
  return count;
}

int PrepareSaveFolder(const SaveLocation& location, std::ostream& out) {
  const fs::path folder(location.folder);
  // The player's data folder is private to the player; a folder given by hand gets the usual rights.
  if (!MakeFolders(folder, location.kind == SaveFolderKind::kUserData ? 0700 : 0755)) return 0;
  std::string oldPlace;
  if (!CopyOverPending(location, &oldPlace)) return 0;

  std::error_code ec;
  int found = 0, copied = 0;
  bool failed = false;
  for (int slot = kSystemSlot; slot <= kLastRecordSlot; ++slot) {
    const std::string name = SlotFileName(slot);
    const fs::path to = folder / name;
    std::string bytes;
    if (!ReadOldRecord(oldPlace, slot, &bytes)) continue;
    ++found;
    if (fs::exists(fs::symlink_status(to, ec))) continue;  // never overwritten, not even a link
    // Written beside the target first, as a new file (whatever was under that name is removed, a
    // link never followed), so that a target only ever appears whole.
    const fs::path part = folder / (name + ".copy");
    ec.clear();
    if (!WriteNewFile(part.string(), bytes)) {
      failed = true;
    } else if (!fs::exists(fs::symlink_status(to, ec))) {
      fs::rename(part, to, ec);
      if (ec) failed = true;
      else ++copied;
    }
    fs::remove(part, ec);
  }
  if (found == 0) return 0;  // nothing there yet: look again at the next start
  if (!failed) {
    std::ofstream list(folder / kCopiedFromFile, std::ios::app);
    list << oldPlace << '\n';
  }
  if (copied > 0)
    out << "qel: copied " << copied << (copied == 1 ? " save file" : " save files") << " from " << oldPlace << " to "
        << location.folder << " (the old folder is left as it was)\n";
  if (failed) out << "qel: could not copy every save file from " << oldPlace << "; trying again at the next start\n";
  return copied;
}

}  // namespace qel
