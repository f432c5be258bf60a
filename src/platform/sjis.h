// Conversion between Shift-JIS (code page 932), the game's text encoding, and Unicode.
#pragma once

#include <array>        // the character tables
#include <cstddef>      // size_t
#include <cstdint>      // table entries
#include <memory>       // one table per lead byte, made when first met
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
  // The same with the code page converter alone, one call per text (what the tables are made from).
  size_t ToUtf16ByConverter(std::string_view sjis, char16_t* out, size_t capacity);
  // Appends the Shift-JIS bytes of one UTF-16 code unit to `out` ('?' when it has no Shift-JIS form).
  void AppendSjis(char16_t unit, std::string& out);

 private:
  // A character's unit as the code page converter gives it, looked up rather than converted: the
  // same text is drawn every frame. Each byte is a character, the first byte of a pair, or no
  // character; each pair after a first byte is a character or none. Entries are made by asking the
  // converter once, the pairs of a first byte when it is first met.
  static constexpr uint16_t kNoCharacter = 0xFFFF;  // '?' stands for the first byte, then go on after it
  static constexpr uint16_t kFirstOfPair = 0xFFFE;  // single bytes only
  static constexpr uint16_t kNotTabled = 0xFFFD;    // the converter did something else: ask it
  uint16_t AskConverter(const char* bytes, size_t n);
  uint16_t PairUnit(uint8_t lead, uint8_t trail);
  void* toUtf16_;  // iconv descriptors, kept opaque so that only this file's source sees iconv
  void* toSjis_;
  std::array<uint16_t, 256> single_{};
  std::array<std::unique_ptr<std::array<uint16_t, 256>>, 256> pairs_;
};

}  // namespace qel
