/*
 * Turns backslash game paths into paths under the root and reads each file loose from disk when
 * present, else from an archive named after the path's first folder, which stays cached in
 * `archives_` once opened. Open reads the whole file that way and gives the bytes to a LineReader
 * held in the `open_` slot table. Eof, ReadLine and Close all go through Find, which rejects
 * handles that are out of range or already closed.
 */
#include "platform/game_files.h"

#include <filesystem>  // only regular files are read
#include <fstream>   // reading loose files

namespace qel {

std::string GameFiles::DiskPath(std::string_view gamePath) const {
  std::string path = root_;
  // A separator is added only when the root lacks one, so root "game" and "data\\a.txt" give
  // "game/data/a.txt"; an empty root gives a relative path.
  if (!path.empty() && path.back() != '/') path += '/';
  for (char c : gamePath) path += (c == '\\') ? '/' : c;
  return path;
}

ArchiveReader* GameFiles::ArchiveFor(std::string_view gamePath, std::string_view* entry) const {
  const size_t cut = gamePath.find_first_of("\\/");
  // A path with no separator, or one that starts with a separator, has no folder to name an
  // archive after.
  if (cut == std::string_view::npos || cut == 0) return nullptr;
  const std::string_view folder = gamePath.substr(0, cut);
  *entry = gamePath.substr(cut + 1);
  auto it = archives_.find(folder);
  if (it == archives_.end()) {
    auto reader = std::make_unique<ArchiveReader>();
    // An absent archive is not remembered: it may be packed while the game runs (tools, tests).
    if (!reader->Open(DiskPath(folder) + ".dat", archiveKey_)) return nullptr;
    it = archives_.emplace(std::string(folder), std::move(reader)).first;
  }
  return it->second.get();
}

bool GameFiles::ReadWhole(std::string_view gamePath, std::vector<uint8_t>* out) const {
  const std::string disk = DiskPath(gamePath);
  std::error_code ec;
  std::ifstream in;
  // The regular-file check keeps a directory of that name from being opened; if it fails, `in`
  // stays closed and the archive is tried.
  if (std::filesystem::is_regular_file(disk, ec)) in.open(disk, std::ios::binary);
  if (in.is_open()) {
    // One sized read: tables are read whole at start-up.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, which leaves `out` empty rather than resizing to a huge count.
    out->resize(size > 0 ? size_t(size) : 0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(out->data()), size)) return false;
    return true;
  }
  std::string_view entry;
  ArchiveReader* archive = ArchiveFor(gamePath, &entry);
  return archive != nullptr && archive->ReadEntry(entry, out);
}

long long GameFiles::Size(std::string_view gamePath) const {
  std::ifstream in(DiskPath(gamePath), std::ios::binary | std::ios::ate);
  // Opening with ios::ate starts the stream at the end, so tellg is the byte count.
  if (in) return static_cast<long long>(in.tellg());
  std::string_view entry;
  const ArchiveReader* archive = ArchiveFor(gamePath, &entry);
  return archive ? archive->EntrySize(entry) : -1;
}

int GameFiles::Open(std::string_view gamePath) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(gamePath, &bytes)) return -1;
  for (size_t i = 0; i < open_.size(); ++i) {
    if (!open_[i]) {
      open_[i] = std::make_unique<LineReader>(std::move(bytes));
      // Slot i is handle i + 1, and the first empty slot is reused: after closing handle 2 of
      // three, the next Open returns 2.
      return int(i) + 1;
    }
  }
  open_.push_back(std::make_unique<LineReader>(std::move(bytes)));
  return int(open_.size());
}

LineReader* GameFiles::Find(int handle) const {
  // Handle 0, negative handles and handles past the table give nullptr, as does a closed slot.
  if (handle < 1 || size_t(handle) > open_.size()) return nullptr;
  return open_[size_t(handle) - 1].get();
}

bool GameFiles::Eof(int handle) const {
  const LineReader* r = Find(handle);
  return r == nullptr || r->Eof();
}

int GameFiles::ReadLine(int handle, char* buf, int size) {
  LineReader* r = Find(handle);
  if (r == nullptr) {
    // The buffer is emptied so a caller that ignores the -1 still sees an empty string.
    if (size > 0) buf[0] = '\0';
    return -1;
  }
  return r->ReadLine(buf, size);
}

void GameFiles::Close(int handle) {
  // Only the slot's reader is freed, not the slot, so the other handles keep their numbers.
  if (Find(handle) != nullptr) open_[size_t(handle) - 1].reset();
}

}  // namespace qel
