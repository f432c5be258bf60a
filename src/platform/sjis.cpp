#include "platform/sjis.h"

#include <iconv.h>  // code page conversion

#include <cerrno>  // E2BIG, EILSEQ, EINVAL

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

bool IsValidSjis(std::string_view sjis) {
  bool clean = true;
  Convert("UTF-8", "CP932", sjis, "?", 1, &clean);
  return clean;
}

}  // namespace qel
