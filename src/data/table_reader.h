// The line and field rules shared by every tab-separated file under data\event\.
//
// A line ends at CR LF only and holds at most 1,023 bytes (255 in the event script and the
// random spoken lines); the platform cuts longer lines and hands the rest over as the next
// line. A line that starts with a tab is a comment. Every other line is one row: fields split
// on single tabs, the first field the row id. Texts stay Shift-JIS bytes all the way through.
#pragma once

#include <array>        // fixed text slots of split-text columns
#include <cstdint>      // int32_t columns
#include <functional>   // per-line callback
#include <span>         // slot and field lists
#include <string>       // text columns
#include <string_view>  // fields as views into the line buffer
#include <vector>       // split pieces

namespace qel {

class Platform;

// Line buffer of the master tables: a line holds at most 1,023 bytes.
inline constexpr int kTableLineBuffer = 1024;
// Line buffer of the event script and the random spoken lines: at most 255 bytes.
inline constexpr int kShortLineBuffer = 256;

// The two description lines that table texts carry, split on "<br>".
using TextPair = std::array<std::string, 2>;

// Splits `text` at every occurrence of `delimiter`, comparing bytes. A delimiter at the very
// end adds no empty last piece; an empty text (or one shorter than the delimiter) is one piece.
std::vector<std::string> SplitText(std::string_view text, std::string_view delimiter);

// SplitText without copying: the pieces are views into `text`, written over `pieces`.
void SplitTextViews(std::string_view text, std::string_view delimiter,
                    std::vector<std::string_view>& pieces);

// Splits `text` on "<br>" into the slots: the first piece always, "-" for slots without a
// piece, pieces beyond the last slot dropped.
void SplitBrLines(std::string_view text, std::span<std::string> slots);

// Integer field: blanks, an optional sign, then digits up to the first other byte; no digits
// read as 0. Values beyond 32 bits saturate.
int32_t ParseInt(std::string_view field);

// Real field: a decimal number with optional fraction and exponent, read up to the first byte
// that does not fit; anything else reads as 0.0.
double ParseReal(std::string_view field);

// Flag field: true exactly when the field reads as the integer 1.
bool ParseFlag(std::string_view field);

// True when ParseInt finds at least one digit in the field.
bool FieldHasNumber(std::string_view field);

// True when ParseReal finds a number in the field.
bool FieldHasReal(std::string_view field);

// Reads every non-comment line of a file through the platform, in file order, with a line
// buffer of `bufferSize` bytes. False when the file cannot be opened (nothing is called then).
bool ForEachDataLine(Platform& platform, std::string_view path, int bufferSize,
                     const std::function<void(std::string_view line)>& onLine);

// The same walk over a file's bytes already in memory, with the platform's line rules.
void ForEachDataLineInBytes(std::string_view bytes, int bufferSize,
                            const std::function<void(std::string_view line)>& onLine);

// Fills a row's columns from the fields of one line, in column order. A field that the line
// does not have reads as an empty field (empty text, 0, false, first slot empty and "-").
class FieldReader {
 public:
  // `fields` are the line's fields after the id.
  explicit FieldReader(std::span<const std::string_view> fields) : fields_(fields) {}

  // Each reads the next field with its column's kind.
  void Int(int32_t& value) { value = ParseInt(Next()); }        // integer column
  void Real(double& value) { value = ParseReal(Next()); }       // real column
  void Text(std::string& value) { value.assign(Next()); }       // text column, bytes as they are
  void Flag(bool& value) { value = ParseFlag(Next()); }         // flag column
  void Split(TextPair& slots) { SplitBrLines(Next(), slots); }  // split-text column

 private:
  std::string_view Next() { return next_ < fields_.size() ? fields_[next_++] : std::string_view(); }

  std::span<const std::string_view> fields_;
  size_t next_ = 0;
};

}  // namespace qel
