#include "platform/line_reader.h"

namespace qel {

int LineReader::ReadLine(char* buf, int size) {
  if (size <= 0) return -1;
  if (Eof()) {
    buf[0] = '\0';
    return -1;
  }
  const size_t limit = size_t(size - 1);
  const size_t n = bytes_.size();
  auto endsLineAt = [&](size_t i) { return i + 1 < n && bytes_[i] == '\r' && bytes_[i + 1] == '\n'; };
  size_t out = 0;
  while (pos_ < n) {
    if (endsLineAt(pos_)) {
      pos_ += 2;
      buf[out] = '\0';
      return int(out);
    }
    const uint8_t b = bytes_[pos_];
    const bool pair = IsSjisLeadByte(b) && pos_ + 1 < n && !endsLineAt(pos_ + 1);
    const size_t width = pair ? 2 : 1;
    if (out + width > limit) break;  // cut: the rest is the next line
    for (size_t k = 0; k < width; ++k) buf[out++] = char(bytes_[pos_++]);
  }
  // A line cut exactly before its own CR LF is a whole line.
  if (endsLineAt(pos_)) pos_ += 2;
  buf[out] = '\0';
  return int(out);
}

}  // namespace qel
