#include "data/table_reader.h"

#include <charconv>  // from_chars for real fields
#include <cmath>     // HUGE_VAL for reals too large to hold
#include <limits>    // int32 saturation bounds

#include "platform/line_reader.h"
#include "platform/platform.h"

namespace qel {
namespace {

// The blanks that atoi and atof skip before a number.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What follows the leading blanks and the optional sign of a numeric field.
std::string_view AfterBlanksAndSign(std::string_view field, bool* negative) {
  size_t at = 0;
  while (at < field.size() && IsBlank(field[at])) ++at;
  *negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
    *negative = field[at] == '-';
    ++at;
  }
  return field.substr(at);
}

size_t SkipDigits(std::string_view text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// Length of the decimal number at the start of `text` (digits, optional fraction, optional
// exponent); 0 when there is none. `negativeExponent` tells which way an overflow goes.
size_t DecimalNumberLength(std::string_view text, bool* negativeExponent) {
  size_t at = SkipDigits(text, 0);
  size_t mantissaDigits = at;
  if (at < text.size() && text[at] == '.') {
    size_t fractionEnd = SkipDigits(text, at + 1);
    mantissaDigits += fractionEnd - at - 1;
    at = fractionEnd;
  }
  if (mantissaDigits == 0) return 0;
  *negativeExponent = false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t exponent = at + 1;
    bool negative = false;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
      negative = text[exponent] == '-';
      ++exponent;
    }
    size_t exponentEnd = SkipDigits(text, exponent);
    if (exponentEnd > exponent) {  // "1e" or "1e+" keeps the "e" out of the number
      *negativeExponent = negative;
      at = exponentEnd;
    }
  }
  return at;
}

// Hands every line that is no comment to `onLine`, until `atEnd` says the file is used up.
template <class AtEnd, class ReadLine>
void WalkLines(int bufferSize, AtEnd atEnd, ReadLine readLine,
               const std::function<void(std::string_view line)>& onLine) {
  std::string buffer(static_cast<size_t>(bufferSize), '\0');
  while (!atEnd()) {
    int length = readLine(buffer.data(), bufferSize);
    if (length < 0) break;
    std::string_view line(buffer.data(), static_cast<size_t>(length));
    if (!line.empty() && line.front() == '\t') continue;  // a line opening with a tab is a comment
    onLine(line);
  }
}

}  // namespace

void SplitTextViews(std::string_view text, std::string_view delimiter,
                    std::vector<std::string_view>& pieces) {
  pieces.clear();
  if (delimiter.empty() || text.size() < delimiter.size()) {
    pieces.push_back(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    size_t at = text.find(delimiter, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + delimiter.size();
    if (start >= text.size()) return;  // a delimiter at the very end closes no empty piece
  }
}

std::vector<std::string> SplitText(std::string_view text, std::string_view delimiter) {
  std::vector<std::string_view> views;
  SplitTextViews(text, delimiter, views);
  return std::vector<std::string>(views.begin(), views.end());
}

void SplitBrLines(std::string_view text, std::span<std::string> slots) {
  if (slots.empty()) return;
  std::vector<std::string_view> pieces;
  SplitTextViews(text, "<br>", pieces);
  slots[0].assign(pieces[0]);
  for (size_t i = 1; i < slots.size(); ++i) {
    slots[i].assign(i < pieces.size() ? pieces[i] : std::string_view("-"));
  }
}

int32_t ParseInt(std::string_view field) {
  bool negative = false;
  std::string_view digits = AfterBlanksAndSign(field, &negative);
  // Accumulate in 64 bits and stop growing once past the int32 range, so long digit runs
  // saturate instead of wrapping.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (size_t at = 0; at < digits.size() && IsDigit(digits[at]); ++at) {
    value = value * 10 + (digits[at] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

double ParseReal(std::string_view field) {
  bool negative = false;
  std::string_view rest = AfterBlanksAndSign(field, &negative);
  bool negativeExponent = false;
  size_t length = DecimalNumberLength(rest, &negativeExponent);
  if (length == 0) return 0.0;
  double value = 0.0;
  auto result = std::from_chars(rest.data(), rest.data() + length, value);
  if (result.ec == std::errc::result_out_of_range) value = negativeExponent ? 0.0 : HUGE_VAL;
  return negative ? -value : value;
}

bool ParseFlag(std::string_view field) { return ParseInt(field) == 1; }

bool FieldHasNumber(std::string_view field) {
  bool negative = false;
  std::string_view rest = AfterBlanksAndSign(field, &negative);
  return !rest.empty() && IsDigit(rest.front());
}

bool FieldHasReal(std::string_view field) {
  bool negative = false, negativeExponent = false;
  return DecimalNumberLength(AfterBlanksAndSign(field, &negative), &negativeExponent) > 0;
}

bool ForEachDataLine(Platform& platform, std::string_view path, int bufferSize,
                     const std::function<void(std::string_view line)>& onLine) {
  int file = platform.FileOpen(path);
  if (file <= 0) return false;
  WalkLines(
      bufferSize, [&] { return platform.FileEof(file); },
      [&](char* buffer, int size) { return platform.FileReadLine(file, buffer, size); }, onLine);
  platform.FileClose(file);
  return true;
}

void ForEachDataLineInBytes(std::string_view bytes, int bufferSize,
                            const std::function<void(std::string_view line)>& onLine) {
  LineReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  WalkLines(
      bufferSize, [&] { return reader.Eof(); },
      [&](char* buffer, int size) { return reader.ReadLine(buffer, size); }, onLine);
}

}  // namespace qel
