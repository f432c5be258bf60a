// Line reading over a file held in memory, with the game's rules for table and script files.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <utility>  // move
#include <vector>   // the file's bytes

namespace qel {

// True for a byte that starts a double-byte Shift-JIS character.
inline bool IsSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Splits a file into lines. Only CR LF ends a line: a lone LF or CR stays in the line as a byte.
// A line longer than the buffer is cut (one byte earlier when a double-byte character would
// straddle the cut) and its remainder comes back as the next line.
class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // True once every byte has been handed out.
  bool Eof() const { return pos_ >= bytes_.size(); }
  // Bytes handed out so far (line ends included).
  size_t position() const { return pos_; }
  // Copies the next line (without its CR LF) into buf, at most size - 1 bytes, NUL-terminated.
  // Returns the bytes stored, or -1 at the end of the file.
  int ReadLine(char* buf, int size);

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace qel
