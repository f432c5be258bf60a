#include "data/table_tool.h"

#include <charconv>  // shortest round-trip form of reals
#include <cmath>     // isfinite
#include <cstdio>    // snprintf for escapes
#include <map>       // earlier line of each id
#include <memory>    // heap-held tables
#include <ostream>   // output
#include <type_traits>  // telling the visitor mix apart from row tables
#include <utility>      // as_const

#include "data/master_tables.h"
#include "data/random_voices.h"
#include "data/table_reader.h"
#include "data/table_rules.h"
#include "platform/line_reader.h"
#include "platform/platform.h"
#include "platform/sjis.h"

namespace qel {
namespace {

// ---- JSON of the tables ----------------------------------------------------------------------

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A JSON number in the shortest form that reads back as the same double; null for inf and NaN.
std::string JsonReal(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Turns a row's columns into JSON values, texts converted from Shift-JIS.
class JsonColumns {
 public:
  explicit JsonColumns(Platform& platform) : platform_(platform) {}

  void Int(const int32_t& value) { Add(std::to_string(value)); }
  void Real(const double& value) { Add(JsonReal(value)); }
  void Text(const std::string& value) { Add(Utf8String(value)); }
  void Flag(const bool& value) { Add(value ? "true" : "false"); }
  void Split(const TextPair& slots) { Add("[" + Utf8String(slots[0]) + ", " + Utf8String(slots[1]) + "]"); }

  const std::string& json() const { return json_; }

 private:
  std::string Utf8String(const std::string& sjis) { return JsonString(platform_.SjisToUtf8(sjis)); }
  void Add(const std::string& value) {
    if (!json_.empty()) json_ += ", ";
    json_ += value;
  }

  Platform& platform_;
  std::string json_;
};

// The used rows of one table, one row per line.
template <class Row, size_t N>
void PrintRows(Platform& platform, const std::array<Row, N>& rows, std::ostream& out) {
  bool first = true;
  for (const Row& row : rows) {
    if (!row.used) continue;
    JsonColumns columns(platform);
    Row::Columns(row, columns);
    out << (first ? "\n    " : ",\n    ") << "{\"id\": " << row.id << ", \"columns\": [" << columns.json() << "]}";
    first = false;
  }
}

// The used cells of the visitor mix, stage by stage.
void PrintVisitorMix(const VisitorMixTable& cells, std::ostream& out) {
  bool first = true;
  for (const auto& stage : cells) {
    for (const VisitorMixCell& cell : stage) {
      if (!cell.used) continue;
      out << (first ? "\n    " : ",\n    ") << "{\"stage\": " << cell.stage << ", \"slot\": " << cell.slot
          << ", \"percent\": " << cell.percent << "}";
      first = false;
    }
  }
}

// The spoken lines, keyed by situation; situations without lines are left out.
void PrintVoices(Platform& platform, const RandomVoiceTable& voices, std::ostream& out) {
  bool firstSituation = true;
  for (size_t situation = 0; situation < voices.situations.size(); ++situation) {
    const auto& lines = voices.situations[situation];
    if (lines.empty()) continue;
    out << (firstSituation ? "\n    " : ",\n    ") << "\"" << situation << "\": [";
    bool firstLine = true;
    for (const RandomVoiceLine& line : lines) {
      out << (firstLine ? "\n      " : ",\n      ") << "{\"unit\": " << line.unit
          << ", \"text\": " << JsonString(platform.SjisToUtf8(line.text)) << "}";
      firstLine = false;
    }
    out << "\n    ]";
    firstSituation = false;
  }
}

// ---- lint ------------------------------------------------------------------------------------

// How a file's rows are laid out, for the checks of one line.
struct FileLayout {
  std::string_view name;
  int bufferSize = kTableLineBuffer;
  std::string kinds;      // column kinds after the key fields
  int keyFields = 1;      // fields that address the row: the id, or stage and slot, or situation and unit
  int idLimit = 0;        // ids run 0..idLimit-1 (tables); slots of the visitor mix run 0..slotLimit-1
  int slotLimit = 0;
  bool voices = false;    // voicerandom.txt: a list, not addressed by id
};

// Layout of the file called `fileName`; an empty name when there is no such file.
FileLayout LayoutOf(std::string_view fileName) {
  if (fileName == "voicerandom.txt") {
    return {fileName, kShortLineBuffer, "t", 2, kVoiceSituations, kLastStaffUnit + 1, true};
  }
  if (fileName == "stageenemyy.txt") {
    return {fileName, kTableLineBuffer, "i", 2, kVisitorMixStages, kVisitorMixSlots, false};
  }
  int capacity = TableCapacity(fileName);
  if (capacity == 0) return {};
  return {fileName, kTableLineBuffer, TableColumnKinds(fileName), 1, capacity, 0, false};
}

// A short, printable excerpt of a field for messages.
std::string Excerpt(std::string_view field) {
  std::string text = SjisToUtf8(field.substr(0, 40));
  return "\"" + text + (field.size() > 40 ? "...\"" : "\"");
}

// Walks the lines of one file as the game reads them, remembering the line of every id.
class FileLinter {
 public:
  FileLinter(const FileLayout& layout, std::string_view bytes) : layout_(layout), bytes_(bytes) {}

  std::vector<LintFinding> Run() {
    CheckLineEnds();
    LineReader reader(std::vector<uint8_t>(bytes_.begin(), bytes_.end()));
    std::string buffer(static_cast<size_t>(layout_.bufferSize), '\0');
    size_t position = 0;
    int lineNumber = 1;
    while (!reader.Eof()) {
      int length = reader.ReadLine(buffer.data(), layout_.bufferSize);
      if (length < 0) break;
      position += static_cast<size_t>(length);
      bool endsHere = position + 1 < bytes_.size() && bytes_[position] == '\r' && bytes_[position + 1] == '\n';
      bool cut = !endsHere && position < bytes_.size();
      CheckLine(std::string_view(buffer.data(), static_cast<size_t>(length)), lineNumber, cut);
      if (endsHere) {
        position += 2;
        ++lineNumber;
      }
    }
    return std::move(findings_);
  }

 private:
  void Error(int line, std::string message) { findings_.push_back({line, true, std::move(message)}); }
  void Warning(int line, std::string message) { findings_.push_back({line, false, std::move(message)}); }

  // Only CR LF ends a line: a lone LF glues the next line onto this one.
  void CheckLineEnds() {
    int line = 1;
    for (size_t i = 0; i < bytes_.size(); ++i) {
      if (bytes_[i] != '\n') continue;
      if (i > 0 && bytes_[i - 1] == '\r') {
        ++line;
        continue;
      }
      Error(line, "line ends with LF alone; only CR LF ends a line, so the following text runs on in this line");
      return;
    }
  }

  void CheckLine(std::string_view line, int lineNumber, bool cut) {
    if (cut) {
      Error(lineNumber, "line is cut after " + std::to_string(line.size()) + " bytes (at most " +
                            std::to_string(layout_.bufferSize - 1) +
                            " fit); the rest is read as a line of its own");
    }
    if (line.empty() || line.front() == '\t') return;  // no row: an empty line or a comment
    if (!IsValidSjis(line)) Error(lineNumber, "text is not valid Shift-JIS");
    SplitTextViews(line, "\t", fields_);
    if (!CheckKey(lineNumber)) return;
    CheckColumns(lineNumber);
  }

  std::string_view Field(size_t i) const { return i < fields_.size() ? fields_[i] : std::string_view(); }

  // Checks the fields that address the row; false when the line is dropped.
  bool CheckKey(int lineNumber) {
    if (!FieldHasNumber(Field(0))) {
      Warning(lineNumber, "first field " + Excerpt(Field(0)) + " is no number and reads as 0");
    }
    int32_t first = ParseInt(Field(0));
    if (layout_.voices) return CheckVoiceKey(lineNumber, first, ParseInt(Field(1)));
    if (layout_.keyFields == 2) return CheckCellKey(lineNumber, first, ParseInt(Field(1)));
    if (first < 0 || first >= layout_.idLimit) {
      Error(lineNumber, "id " + std::to_string(first) + " is outside 0.." + std::to_string(layout_.idLimit - 1) +
                            "; the line is dropped");
      return false;
    }
    CheckRepeat(lineNumber, first, "id " + std::to_string(first));
    return true;
  }

  bool CheckCellKey(int lineNumber, int32_t stage, int32_t slot) {
    if (stage < 0 || stage >= layout_.idLimit || slot < 0 || slot >= layout_.slotLimit) {
      Error(lineNumber, "stage " + std::to_string(stage) + " slot " + std::to_string(slot) + " is outside 0.." +
                            std::to_string(layout_.idLimit - 1) + " / 0.." + std::to_string(layout_.slotLimit - 1) +
                            "; the line is dropped");
      return false;
    }
    CheckRepeat(lineNumber, stage * layout_.slotLimit + slot,
                "stage " + std::to_string(stage) + " slot " + std::to_string(slot));
    return true;
  }

  bool CheckVoiceKey(int lineNumber, int32_t situation, int32_t unit) {
    if (situation < 1 || situation >= layout_.idLimit || unit < 1 || unit >= layout_.slotLimit) {
      Error(lineNumber, "situation " + std::to_string(situation) + " unit " + std::to_string(unit) +
                            " is outside 1.." + std::to_string(layout_.idLimit - 1) + " / 1.." +
                            std::to_string(layout_.slotLimit - 1) + "; the line is dropped");
      return false;
    }
    return true;
  }

  void CheckRepeat(int lineNumber, int key, const std::string& what) {
    auto [earlier, fresh] = firstLineOfKey_.emplace(key, lineNumber);
    if (!fresh) {
      Error(lineNumber, what + " was read before on line " + std::to_string(earlier->second) +
                            "; this line replaces that row");
    }
  }

  void CheckColumns(int lineNumber) {
    const size_t have = fields_.size() > static_cast<size_t>(layout_.keyFields)
                            ? fields_.size() - static_cast<size_t>(layout_.keyFields)
                            : 0;
    if (have < layout_.kinds.size()) {
      Warning(lineNumber, std::to_string(have) + " of " + std::to_string(layout_.kinds.size()) +
                              " columns; the missing ones read as empty text and 0");
    }
    for (size_t column = 0; column < layout_.kinds.size() && column < have; ++column) {
      CheckValue(lineNumber, column + 1, layout_.kinds[column], Field(column + static_cast<size_t>(layout_.keyFields)));
    }
  }

  // Numbers that the reader cannot see and flags that are not 0 or 1.
  void CheckValue(int lineNumber, size_t column, char kind, std::string_view field) {
    if (field.empty()) return;  // an empty field is a deliberate 0
    const std::string where = "column " + std::to_string(column) + " ";
    if ((kind == 'i' || kind == 'f') && !FieldHasNumber(field)) {
      Warning(lineNumber, where + Excerpt(field) + " is no integer and reads as 0");
    } else if (kind == 'r' && !FieldHasReal(field)) {
      Warning(lineNumber, where + Excerpt(field) + " is no number and reads as 0");
    } else if (kind == 'f' && ParseInt(field) != 0 && ParseInt(field) != 1) {
      Warning(lineNumber, where + "flag " + Excerpt(field) + " reads as false; only 1 is true");
    }
  }

  const FileLayout& layout_;
  std::string_view bytes_;
  std::vector<std::string_view> fields_;
  std::map<int, int> firstLineOfKey_;
  std::vector<LintFinding> findings_;
};

// The file names lint looks at: the master tables in load order, then the spoken lines.
std::vector<std::string> LintedFiles() {
  std::vector<std::string> names;
  ForEachMasterTableMember([&](std::string_view name, auto) { names.emplace_back(name); });
  names.emplace_back("voicerandom.txt");
  return names;
}

}  // namespace

int RunTablesCommand(Platform& platform, std::ostream& out) {
  auto tables = std::make_unique<MasterTables>();
  LoadMasterTables(platform, *tables);
  auto voices = std::make_unique<RandomVoiceTable>();
  LoadRandomVoices(platform, *voices);

  out << "{";
  bool first = true;
  ForEachMasterTable(std::as_const(*tables), [&](std::string_view name, const auto& table) {
    out << (first ? "\n  " : ",\n  ") << JsonString(name) << ": [";
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(table)>, VisitorMixTable>) {
      PrintVisitorMix(table, out);
    } else {
      PrintRows(platform, table, out);
    }
    out << "\n  ]";
    first = false;
  });
  out << ",\n  \"voicerandom.txt\": {";
  PrintVoices(platform, *voices, out);
  out << "\n  }\n}\n";
  return 0;
}

std::vector<LintFinding> LintTableFile(std::string_view fileName, std::string_view bytes) {
  FileLayout layout = LayoutOf(fileName);
  if (layout.name.empty()) return {{0, true, "no table is read from a file of this name"}};
  return FileLinter(layout, bytes).Run();
}

int RunTableLint(Platform& platform, std::ostream& out) {
  int errors = 0;
  for (const std::string& name : LintedFiles()) {
    const std::string shown = "data/event/" + name;
    std::vector<uint8_t> bytes;
    if (!platform.ReadWholeFile(DataEventPath(name), &bytes)) {
      out << shown << ":0: error: file is missing; the table stays empty\n";
      ++errors;
      continue;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const LintFinding& finding : LintTableFile(name, text)) {
      out << shown << ':' << finding.line << ": " << (finding.error ? "error: " : "warning: ") << finding.message
          << '\n';
      if (finding.error) ++errors;
    }
  }
  return errors;
}

}  // namespace qel
