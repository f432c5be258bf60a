// Packed data archives: one file per top folder of the game ("data.dat" holds "data\...").
//
// File layout (all integers little-endian):
//
//   offset  size  field
//   0       4     magic "QELA"
//   4       4     version, 1
//   8       4     entry count N
//   12      4     directory size D in bytes
//   16      D     directory (obscured): the check word "QELD", then N entries of
//                   u16 name length L, L bytes of name, u64 content offset, u64 content size
//   16 + D  ...   contents (obscured), in directory order
//
// Names are paths relative to the packed folder with forward slashes ("event/stage.txt"), in the
// bytes the file system gave them (Shift-JIS names stay Shift-JIS). Lookups ignore ASCII case
// and accept backslashes, as the game's own paths are written with them.
//
// Obscuring: every byte from offset 16 on is XORed with a key stream that depends only on the
// key and the byte's absolute offset p:
//   k(p) = key[p mod len(key)] XOR byte (p mod 8) of Mix64(Fnv1a64(key) + p / 8)
// where Mix64 is the SplitMix64 finaliser and byte 0 is the least significant one (an empty key
// uses only the second term). It keeps casual eyes off the data; it is not security. The check
// word tells a wrong key from a damaged file: with the wrong key it does not read "QELD".
#pragma once

#include <cstdint>        // offsets and sizes
#include <fstream>        // the open archive file
#include <string>         // names and paths
#include <string_view>    // keys and names
#include <unordered_map>  // directory by lower-case name
#include <vector>         // contents

namespace qel {

inline constexpr char kArchiveMagic[4] = {'Q', 'E', 'L', 'A'};
inline constexpr char kArchiveCheckWord[4] = {'Q', 'E', 'L', 'D'};
inline constexpr uint32_t kArchiveVersion = 1;
inline constexpr int kArchiveHeaderSize = 16;

// XORs `size` bytes that sit at absolute archive offset `offset` with the key stream (both ways).
void ObscureArchiveBytes(uint8_t* data, size_t size, uint64_t offset, std::string_view key);

// Reads entries of one archive. The file stays open while the reader lives.
class ArchiveReader {
 public:
  // Opens and checks an archive; false when absent, foreign, of another version or damaged.
  bool Open(const std::string& file, std::string_view key);
  // Whether Open succeeded.
  bool IsOpen() const { return file_.is_open(); }
  // Size of an entry in bytes, -1 when absent.
  long long EntrySize(std::string_view name) const;
  // The whole content of an entry; false when absent or unreadable.
  bool ReadEntry(std::string_view name, std::vector<uint8_t>* out);
  // Every entry name in directory order.
  std::vector<std::string> EntryNames() const;

 private:
  struct Entry {
    std::string name;
    uint64_t offset = 0;
    uint64_t size = 0;
  };
  const Entry* Find(std::string_view name) const;
  bool ReadDirectory(uint32_t count, uint32_t bytes);

  std::ifstream file_;
  std::string key_;
  uint64_t fileSize_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> byName_;  // folded name -> index in entries_
};

// Lookup form of an entry name: ASCII lower case, forward slashes.
std::string FoldArchiveName(std::string_view name);

// Packs every regular file under `dir` (recursively, names sorted) into `outFile`. False on failure.
bool WriteArchive(const std::string& dir, const std::string& outFile, std::string_view key);

}  // namespace qel
