// Conversion between Shift-JIS (code page 932), the game's text encoding, and Unicode.
#pragma once

#include <cstddef>      // size_t
#include <string>       // results
#include <string_view>  // arguments

namespace qel {

// Bytes that are no valid character become '?'.
std::u16string SjisToUtf16(std::string_view sjis);
std::string SjisToUtf8(std::string_view sjis);
// Characters with no Shift-JIS form become '?'.
std::string Utf8ToSjis(std::string_view utf8);
// The UTF-8 bytes of one character of the Basic Multilingual Plane.
std::string Utf8OfChar(char32_t code);
// True when every byte sequence of the text is a valid Shift-JIS character.
bool IsValidSjis(std::string_view sjis);

// A reusable Shift-JIS <-> UTF-16 converter for text drawn every frame: it opens its code page
// converters once and writes into buffers the caller owns, so converting a line allocates nothing.
class SjisConverter {
 public:
  SjisConverter();
  ~SjisConverter();
  SjisConverter(const SjisConverter&) = delete;
  SjisConverter& operator=(const SjisConverter&) = delete;

  // Converts `sjis` into out[0, capacity) and returns the code units written. A text never needs
  // more units than it has bytes. Bytes that are no valid character become '?'.
  size_t ToUtf16(std::string_view sjis, char16_t* out, size_t capacity);
  // Appends the Shift-JIS bytes of one UTF-16 code unit to `out` ('?' when it has no Shift-JIS form).
  void AppendSjis(char16_t unit, std::string& out);

 private:
  void* toUtf16_;  // iconv descriptors, kept opaque so that only this file's source sees iconv
  void* toSjis_;
};

}  // namespace qel
