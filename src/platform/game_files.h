// The game's data files: paths written with backslashes, read under the game root, loose files
// first and then the packed archives.
#pragma once

#include <cstdint>      // uint8_t
#include <map>          // open archives by folder
#include <memory>       // open files and archives
#include <string>       // paths
#include <string_view>  // path arguments
#include <vector>       // file bytes, handle table

#include "platform/archive.h"
#include "platform/line_reader.h"

namespace qel {

// Reads data files for both backends. A path like "data\\event\\stage.txt" names the file
// <root>/data/event/stage.txt. When that file is absent, it is looked up in the archive named
// after the path's first folder: entry "event/stage.txt" of <root>/data.dat (opened with the
// archive key; a wrong key or a foreign file counts as no archive). Handles are 1-based; -1
// means failure.
class GameFiles {
 public:
  explicit GameFiles(std::string root, std::string archiveKey = {})
      : root_(std::move(root)), archiveKey_(std::move(archiveKey)) {}

  const std::string& Root() const { return root_; }
  // The path on disk that a game path names.
  std::string DiskPath(std::string_view gamePath) const;
  // The whole file, loose or packed; false when absent.
  bool ReadWhole(std::string_view gamePath, std::vector<uint8_t>* out) const;
  // Size in bytes, loose or packed; -1 when absent.
  long long Size(std::string_view gamePath) const;

  // Opens a file for line reading; -1 when absent.
  int Open(std::string_view gamePath);
  // True at the end of the file (and for a bad handle).
  bool Eof(int handle) const;
  // Reads one line by the rules of LineReader; -1 at the end.
  int ReadLine(int handle, char* buf, int size);
  // Closes a file; a bad handle is ignored.
  void Close(int handle);

 private:
  LineReader* Find(int handle) const;
  // The archive that would hold `gamePath` and the entry name inside it; nullptr when the
  // path has no folder or the archive is absent.
  ArchiveReader* ArchiveFor(std::string_view gamePath, std::string_view* entry) const;

  std::string root_;
  std::string archiveKey_;
  std::vector<std::unique_ptr<LineReader>> open_;
  // Opened on first use and kept open; reading moves their file positions.
  mutable std::map<std::string, std::unique_ptr<ArchiveReader>, std::less<>> archives_;
};

}  // namespace qel
