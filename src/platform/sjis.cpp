#include "platform/sjis.h"

#include <iconv.h>  // code page conversion

#include <bit>     // endian: iconv writes UTF-16LE straight into char16_t buffers
#include <cerrno>  // E2BIG, EILSEQ, EINVAL
#include <cstdint>  // bytes of the tables

namespace qel {
namespace {

// Converts with iconv; an invalid or unconvertible sequence becomes `bad` and skips `skip` input bytes.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad,
                    size_t unitSize, bool* clean) {
  if (clean) *clean = true;
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) {
    if (clean) *clean = false;
    return {};
  }
  std::string out;
  out.reserve(in.size() * 3 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char chunk[1024];
  while (srcLeft > 0) {
    char* dst = chunk;
    size_t dstLeft = sizeof chunk;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(chunk, size_t(dst - chunk));
    if (r == size_t(-1) && errno != E2BIG) {
      // Skip one bad unit (one byte of Shift-JIS, one character of UTF-8) and mark it.
      if (clean) *clean = false;
      out.append(bad);
      size_t step = unitSize;
      if (unitSize == 0) {  // UTF-8: skip the whole sequence
        const unsigned char c = static_cast<unsigned char>(*src);
        step = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      }
      if (step > srcLeft) step = srcLeft;
      src += step;
      srcLeft -= step;
    }
  }
  char* dst = chunk;
  size_t dstLeft = sizeof chunk;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(chunk, size_t(dst - chunk));
  iconv_close(cd);
  return out;
}

}  // namespace

std::u16string SjisToUtf16(std::string_view sjis) {
  const std::string bytes = Convert("UTF-16LE", "CP932", sjis, std::string_view("?\0", 2), 1, nullptr);
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
  return out;
}

std::string SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis, "?", 1, nullptr); }

std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?", 0, nullptr); }

std::string Utf8OfChar(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

bool IsValidSjis(std::string_view sjis) {
  bool clean = true;
  Convert("UTF-8", "CP932", sjis, "?", 1, &clean);
  return clean;
}

// What the code page converter makes of `n` bytes on their own: a character's unit, kNoCharacter
// when it refuses them, kFirstOfPair when one byte waits for a second, kNotTabled for anything else.
uint16_t SjisConverter::AskConverter(const char* bytes, size_t n) {
  const iconv_t cd = static_cast<iconv_t>(toUtf16_);
  if (cd == iconv_t(-1)) return kNotTabled;
  char out[8];
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(bytes);
  size_t srcLeft = n;
  char* dst = out;
  size_t dstLeft = sizeof out;
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  const int error = errno;
  if (r != size_t(-1) && srcLeft == 0 && dstLeft == sizeof out - 2)
    return uint16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
  if (r == size_t(-1) && error == EILSEQ && srcLeft == n) return kNoCharacter;
  if (r == size_t(-1) && error == EINVAL && n == 1 && srcLeft == 1) return kFirstOfPair;  // waits for its second byte
  return kNotTabled;
}

SjisConverter::SjisConverter()
    : toUtf16_(iconv_open("UTF-16LE", "CP932")), toSjis_(iconv_open("CP932", "UTF-16LE")) {
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    single_[size_t(b)] = AskConverter(&byte, 1);
  }
}

uint16_t SjisConverter::PairUnit(uint8_t lead, uint8_t trail) {
  std::unique_ptr<std::array<uint16_t, 256>>& table = pairs_[lead];
  if (!table) {
    table = std::make_unique<std::array<uint16_t, 256>>();
    for (int t = 0; t < 256; ++t) {
      const char pair[2] = {char(lead), char(t)};
      (*table)[size_t(t)] = AskConverter(pair, 2);
    }
  }
  return (*table)[trail];
}

SjisConverter::~SjisConverter() {
  if (static_cast<iconv_t>(toUtf16_) != iconv_t(-1)) iconv_close(static_cast<iconv_t>(toUtf16_));
  if (static_cast<iconv_t>(toSjis_) != iconv_t(-1)) iconv_close(static_cast<iconv_t>(toSjis_));
}

size_t SjisConverter::ToUtf16(std::string_view sjis, char16_t* out, size_t capacity) {
  size_t units = 0;
  for (size_t i = 0; i < sjis.size() && units < capacity;) {
    const uint8_t byte = uint8_t(sjis[i]);
    uint16_t unit = single_[byte];
    size_t step = 1;
    if (unit == kFirstOfPair) {
      // A first byte at the very end is cut off: no character.
      unit = i + 1 < sjis.size() ? PairUnit(byte, uint8_t(sjis[i + 1])) : kNoCharacter;
      if (unit != kNoCharacter) step = 2;
    }
    if (unit == kNotTabled) return ToUtf16ByConverter(sjis, out, capacity);
    out[units++] = unit == kNoCharacter ? u'?' : char16_t(unit);
    i += step;
  }
  return units;
}

size_t SjisConverter::ToUtf16ByConverter(std::string_view sjis, char16_t* out, size_t capacity) {
  const iconv_t cd = static_cast<iconv_t>(toUtf16_);
  if (cd == iconv_t(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // forget any state a cut-off text left
  char* src = const_cast<char*>(sjis.data());
  size_t srcLeft = sjis.size();
  char* dst = reinterpret_cast<char*>(out);
  size_t dstLeft = capacity * 2;
  while (srcLeft > 0 && dstLeft >= 2) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) || errno == E2BIG) break;
    // An invalid or cut-off sequence: one '?' for its first byte, then go on after it.
    dst[0] = '?';
    dst[1] = 0;
    dst += 2;
    dstLeft -= 2;
    ++src;
    --srcLeft;
  }
  const size_t units = (capacity * 2 - dstLeft) / 2;
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < units; ++i) out[i] = char16_t((out[i] >> 8) | (out[i] << 8));
  }
  return units;
}

void SjisConverter::AppendSjis(char16_t unit, std::string& out) {
  const iconv_t cd = static_cast<iconv_t>(toSjis_);
  char in[2] = {char(unit & 0xFF), char(unit >> 8)};
  char bytes[8];
  char* src = in;
  size_t srcLeft = sizeof in;
  char* dst = bytes;
  size_t dstLeft = sizeof bytes;
  if (cd == iconv_t(-1) || iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
    if (cd != iconv_t(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.push_back('?');
    return;
  }
  out.append(bytes, size_t(dst - bytes));
}

}  // namespace qel
