#include "data/table_tool.h"

#include <algorithm>  // all_of
#include <charconv>  // shortest round-trip form of reals
#include <cmath>     // isfinite
#include <cstdio>    // snprintf for escapes
#include <functional>  // callbacks that report findings
#include <map>       // earlier line of each id
#include <memory>    // heap-held tables
#include <ostream>   // output
#include <set>       // characters already reported
#include <type_traits>  // telling the visitor mix apart from row tables
#include <utility>      // as_const

#include "data/game_ids.h"
#include "data/master_tables.h"
#include "data/random_voices.h"
#include "data/table_reader.h"
#include "data/table_rules.h"
#include "platform/image_codec.h"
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


// ---- references between tables ----------------------------------------------------------------

// Event ids run 1..9,999; the script's lines are read into this many slots.
constexpr size_t kScriptEventSlots = 10000;

// The events of event.txt that have at least one line, the speakers of its spoken lines and
// the texts it puts on screen.
struct ScriptIndex {
  std::vector<bool> hasLines = std::vector<bool>(kScriptEventSlots, false);
  std::map<int, int> speakerFirstEvent;  // speaker id -> first event that gives it a line
  std::vector<std::pair<int, std::string>> shownTexts;  // (event, name or message) as drawn
  std::vector<std::pair<int, std::string>> pictureFiles;  // (event, path) of BG and TITLEQUICK
};

// Indexes the script's bytes, line by line as the game splits them.
ScriptIndex IndexScript(std::string_view bytes) {
  ScriptIndex index;
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 2;
    if (line.empty() || line.front() == '\t') continue;
    SplitTextViews(line, "\t", fields);
    const int32_t id = ParseInt(fields[0]);
    if (id < 1 || id >= static_cast<int32_t>(index.hasLines.size())) continue;
    index.hasLines[static_cast<size_t>(id)] = true;
    const std::string_view keyword = fields.size() > 2 ? fields[2] : std::string_view();
    const bool message = keyword == "MSG" || keyword == "SYSTEM";
    if (keyword == "MSG" && fields.size() > 6) index.speakerFirstEvent.emplace(ParseInt(fields[6]), id);
    const bool picture = keyword == "BG" || keyword == "TITLEQUICK";
    if (picture && fields.size() > 3 && fields[3] != "-") index.pictureFiles.emplace_back(id, std::string(fields[3]));
    // A message shows its name and its text; DIRECT shows its text as a caption.
    if (message && fields.size() > 3) index.shownTexts.emplace_back(id, std::string(fields[3]));
    if ((message || keyword == "DIRECT") && fields.size() > 10) index.shownTexts.emplace_back(id, std::string(fields[10]));
  }
  return index;
}

// True when `id` is a used row of `rows`.
template <class Row, size_t N>
bool HasRow(const std::array<Row, N>& rows, int32_t id) {
  return id >= 0 && static_cast<size_t>(id) < N && rows[static_cast<size_t>(id)].used;
}

// Walks every id a row names and every id the game's rules name, and reports the ones that
// point at nothing. Each finding names the file of the row that holds the dangling id.
class ReferenceLinter {
 public:
  using Report = std::function<void(std::string_view file, std::string message)>;
  ReferenceLinter(const MasterTables& tables, const ScriptIndex& script, Report report)
      : t_(tables), script_(script), report_(std::move(report)) {}

  void Run() {
    CheckGameIds();
    CheckStages();
    CheckChoices();
    CheckHistoryAndTips();
    CheckPeople();
    CheckShop();
    CheckSpeakers();
  }

 private:
  bool EventHasLines(int32_t id) const {
    return id >= 1 && static_cast<size_t>(id) < script_.hasLines.size() && script_.hasLines[static_cast<size_t>(id)];
  }

  // An id of 0 means "none" in every column checked here.
  void Event(std::string_view file, int row, std::string_view what, int32_t id) {
    if (id != 0 && !EventHasLines(id)) Missing(file, row, what, id, "event.txt has no lines for it");
  }
  template <class Row, size_t N>
  void Ref(std::string_view file, int row, std::string_view what, const std::array<Row, N>& rows, int32_t id,
           std::string_view table) {
    if (id != 0 && !HasRow(rows, id)) Missing(file, row, what, id, std::string(table) + " has no such row");
  }
  void Missing(std::string_view file, int row, std::string_view what, int32_t id, const std::string& why) {
    std::string message = row < 0 ? "the game names " : "row " + std::to_string(row) + " names ";
    message += std::string(what) + " " + std::to_string(id) + ", but " + why;
    report_(file, message);
  }

  // Every id in the game's own list of ids must have its row.
  void CheckGameIds() {
    for (int32_t id : ids::kEvents) Event("event.txt", -1, "event", id);
    for (int32_t id : ids::kChoiceEvents) {
      if (!HasRow(t_.choices, id)) Missing("event_selecter.txt", -1, "choice event", id, "it has no choice row");
    }
    for (int32_t id : ids::kPictures) Ref("image.txt", -1, "picture", t_.images, id, "image.txt");
    for (int32_t id = ids::picture::kRankIconFirst; id <= ids::picture::kRankIconUnsuited; ++id) {
      Ref("image.txt", -1, "rank icon", t_.images, id, "image.txt");
    }
    for (const auto& [first, last] : ids::kIconRanges) {
      for (int32_t id = first; id <= last; ++id) Ref("imageicon.txt", -1, "icon", t_.icons, id, "imageicon.txt");
    }
    for (int32_t id : ids::kSoundEffects) Ref("se.txt", -1, "sound effect", t_.se, id, "se.txt");
    for (int32_t id : ids::kMusicTracks) Ref("bgm.txt", -1, "music track", t_.bgm, id, "bgm.txt");
    for (int32_t id : ids::kCharacters) Ref("character.txt", -1, "character", t_.characters, id, "character.txt");
    for (int32_t id : ids::kUnits) {
      Ref("unit.txt", -1, "unit", t_.units, id, "unit.txt");
      Ref("character.txt", -1, "unit", t_.characters, id, "character.txt");
    }
    for (int32_t id : ids::kSkills) Ref("unitskill.txt", -1, "skill", t_.skills, id, "unitskill.txt");
    for (int32_t id : ids::kTraits) Ref("unit_tokusei.txt", -1, "trait", t_.traits, id, "unit_tokusei.txt");
    for (int32_t id : ids::kOffers) Ref("shop_buy.txt", -1, "offer", t_.offers, id, "shop_buy.txt");
    for (int32_t id : ids::kTips) Ref("tips.txt", -1, "tip", t_.advice, id, "tips.txt");
  }

  void CheckStages() {
    for (const StageRow& s : t_.stages) {
      if (!s.used) continue;
      for (int32_t e : {s.firstEvent, s.secondEvent, s.thirdEvent, s.fourthEvent}) Event("stage.txt", s.id, "event", e);
    }
    for (const StageEventRow& r : t_.stageEvents) {
      if (!r.used) continue;
      Event("stage_event.txt", r.id, "event", r.event);
      Event("stage_event.txt", r.id, "required event", r.requiredEvent);
    }
  }

  void CheckChoices() {
    for (const ChoiceRow& c : t_.choices) {
      if (!c.used) continue;
      if (!EventHasLines(c.id)) Missing("event_selecter.txt", c.id, "its own event", c.id, "event.txt has no lines for it");
      for (int32_t e : c.choiceEvents) Event("event_selecter.txt", c.id, "choice event", e);
      if (std::all_of(c.choiceEvents.begin(), c.choiceEvents.end(), [](int32_t e) { return e == 0; })) {
        report_("event_selecter.txt", "row " + std::to_string(c.id) +
                                          " offers no choice: its four choice events are all 0, so its dialog "
                                          "could not be left");
      }
      if (c.followUpOn) Event("event_selecter.txt", c.id, "follow-up event", c.followUpEvent);
    }
  }

  void CheckHistoryAndTips() {
    for (const HistoryRow& h : t_.history) {
      if (!h.used) continue;
      if (h.kind == 6) Event("history.txt", h.id, "event", h.event);
      if (h.kind == 7) Ref("history.txt", h.id, "offer", t_.offers, h.offer, "shop_buy.txt");
    }
    for (const AdviceRow& a : t_.advice) {
      if (a.used) Event("tips.txt", a.id, "event", a.event);
    }
  }

  void CheckPeople() {
    for (const UnitRow& u : t_.units) {
      if (!u.used) continue;
      for (int32_t trait : u.innateTraits) Ref("unit.txt", u.id, "trait", t_.traits, trait, "unit_tokusei.txt");
      if (u.id < static_cast<int32_t>(t_.characters.size()) && !HasRow(t_.characters, u.id)) {
        Missing("unit.txt", u.id, "its character", u.id, "character.txt has no such row");
      }
    }
    for (const UnitSkillRow& s : t_.skills) {
      if (!s.used) continue;
      Ref("unitskill.txt", s.id, "icon", t_.icons, s.icon, "imageicon.txt");
      if (!HasRow(t_.skillTargets, s.effectTarget)) {
        Missing("unitskill.txt", s.id, "effect", s.effectTarget, "unitskilltarget.txt has no such row");
      }
    }
  }

  void CheckShop() {
    for (const GoodsRow& g : t_.goods) {
      if (!g.used) continue;
      Ref("shop_goods.txt", g.id, "icon", t_.icons, g.icon, "imageicon.txt");
      Ref("shop_goods.txt", g.id, "help character", t_.characters, g.helpCharacter, "character.txt");
      for (int32_t m : g.materials) Ref("shop_goods.txt", g.id, "material", t_.materials, m, "shop_goodsmaterial.txt");
    }
    for (const MaterialRow& m : t_.materials) {
      if (!m.used) continue;
      Ref("shop_goodsmaterial.txt", m.id, "icon", t_.icons, m.icon, "imageicon.txt");
      Ref("shop_goodsmaterial.txt", m.id, "help character", t_.characters, m.helpCharacter, "character.txt");
      Ref("shop_goodsmaterial.txt", m.id, "category", t_.materialCategories, m.category, "shop_goodsmaterial_kb.txt");
      for (int32_t d : m.destinations) Ref("shop_goodsmaterial.txt", m.id, "destination", t_.destinations, d, "shop_siire.txt");
    }
    for (const MaterialCategoryRow& c : t_.materialCategories) {
      if (c.used) Ref("shop_goodsmaterial_kb.txt", c.id, "icon", t_.icons, c.icon, "imageicon.txt");
    }
    for (const DestinationRow& d : t_.destinations) {
      if (!d.used) continue;
      Ref("shop_siire.txt", d.id, "help character", t_.characters, d.helpCharacter, "character.txt");
      for (int32_t c : d.materialCategories) Ref("shop_siire.txt", d.id, "material category", t_.materialCategories, c, "shop_goodsmaterial_kb.txt");
      Ref("shop_siire.txt", d.id, "offer", t_.offers, d.requiredOffer, "shop_buy.txt");
    }
    for (const OfferRow& o : t_.offers) {
      if (!o.used) continue;
      Ref("shop_buy.txt", o.id, "help character", t_.characters, o.helpCharacter, "character.txt");
      if (o.kind == 2 || o.kind == 4) Ref("shop_buy.txt", o.id, "unit group", t_.unitGroups, o.unitGroup, "shopbuyparty.txt");
    }
    for (const UnitGroupRow& g : t_.unitGroups) {
      if (!g.used) continue;
      for (int32_t u : g.units) Ref("shopbuyparty.txt", g.id, "unit", t_.units, u, "unit.txt");
    }
  }

  // A spoken line's speaker needs a character row for its name and portrait.
  void CheckSpeakers() {
    for (const auto& [speaker, event] : script_.speakerFirstEvent) {
      if (speaker != 0 && !HasRow(t_.characters, speaker)) {
        report_("event.txt", "event " + std::to_string(event) + " gives a line to speaker " + std::to_string(speaker) +
                                 ", but character.txt has no such row");
      }
    }
  }

  const MasterTables& t_;
  const ScriptIndex& script_;
  Report report_;
};


// Values that the rules turn into sizes, counts, weights or places: outside their range the game
// still runs, but holds or drops them, so the author is told.
class RangeLinter {
 public:
  using Report = std::function<void(std::string_view file, std::string message)>;
  RangeLinter(const MasterTables& tables, Report report) : t_(tables), report_(std::move(report)) {}

  void Run() {
    // A trip draws among copies of materials: the weight is 13 - rank (at least one copy) times
    // the category's find rate; beyond a million copies a material takes no more.
    for (const MaterialCategoryRow& c : t_.materialCategories) {
      if (c.used) Check("shop_goodsmaterial_kb.txt", c.id, "find rate", c.findPercent, 0, kMaxFindPercent,
                        "a material's copies in a trip's draw stop at a million");
    }
    for (const MaterialRow& m : t_.materials) {
      if (m.used) Check("shop_goodsmaterial.txt", m.id, "rank", m.rank, 0, kMaxRank, "ranks follow levels, which stop at 999");
    }
    for (const GoodsRow& g : t_.goods) {
      if (g.used) Check("shop_goods.txt", g.id, "development rank", g.requiredRank, 0, kMaxRank,
                        "ranks follow levels, which stop at 999");
    }
    for (const UnitSkillRow& k : t_.skills) {
      if (!k.used) continue;
      Check("unitskill.txt", k.id, "grade", k.grade, 0, kMaxRank, "grades follow levels, which stop at 999");
      Check("unitskill.txt", k.id, "department A", k.requiredDepartmentA, 0, 9, "0 or one of the nine departments");
      Check("unitskill.txt", k.id, "department B", k.requiredDepartmentB, 0, 9, "0 or one of the nine departments");
    }
    for (const OfferRow& o : t_.offers) {
      if (o.used) Check("shop_buy.txt", o.id, "department", o.department, 0, 8, "one of the nine departments, from 0");
    }
    // Sprite and portrait cells are cut from one picture, which is at most 16384 pixels a side:
    // a negative or larger cell cuts nothing.
    for (const CharacterRow& c : t_.characters) {
      if (!c.used) continue;
      const char* file = "character.txt";
      Check(file, c.id, "dot cell width", c.dotCellWidth, 0, kPictureSide / 3, "three frames side by side");
      Check(file, c.id, "dot cell height", c.dotCellHeight, 0, kPictureSide / 4, "four directions one above another");
      Check(file, c.id, "face cell width", c.faceCellWidth, 0, (kPictureSide - 840) / 6,
            "six cells beside the 840-pixel body");
      Check(file, c.id, "face cell height", c.faceCellHeight, 0, kPictureSide / 5, "five cells one above another");
      for (auto [what, v] : {std::pair{"face x", c.faceOffsetX}, {"face y", c.faceOffsetY}, {"body x", c.bodyOffsetX},
                             {"body y", c.bodyOffsetY}}) {
        Check(file, c.id, what, v, -kPictureSide, kPictureSide, "further off, the part is never on the screen");
      }
    }
    for (const ImageFontRow& f : t_.imageFonts) {
      if (!f.used) continue;
      Check("font.txt", f.id, "size", f.size, 0, kPictureSide - 10, "a glyph cell of size + 10 lies in one picture");
      Check("font.txt", f.id, "wide advance", f.advanceWide, -kPictureSide, kPictureSide, "a pen moves at most a picture's side");
      Check("font.txt", f.id, "narrow advance", f.advanceNarrow, -kPictureSide, kPictureSide,
            "a pen moves at most a picture's side");
    }
    for (const NumberFontRow& f : t_.numberFonts) {
      if (!f.used) continue;
      Check("font_number.txt", f.id, "size", f.size, 0, kPictureSide - 10, "a digit cell of size + 10 lies in one picture");
      Check("font_number.txt", f.id, "advance", f.advance, -kPictureSide, kPictureSide, "a pen moves at most a picture's side");
    }
  }

 private:
  static constexpr double kMaxFindPercent = 1'000'000;
  static constexpr int32_t kMaxRank = 50;
  static constexpr int32_t kPictureSide = kMaxImageSide;

  void Check(std::string_view file, int row, std::string_view what, double value, double min, double max,
             std::string_view why) {
    if (value >= min && value <= max) return;
    report_(file, "row " + std::to_string(row) + ": " + std::string(what) + " " + Shown(value) + " is outside " +
                      Shown(min) + ".." + Shown(max) + " (" + std::string(why) + ")");
  }
  static std::string Shown(double v) { return v == std::trunc(v) && std::abs(v) < 1e15 ? std::to_string(int64_t(v)) : JsonReal(v); }

  const MasterTables& t_;
  Report report_;
};

// Every text a table row holds, handed to a callback (the visitor of a row's Columns).
class TextColumns {
 public:
  explicit TextColumns(std::function<void(const std::string&)> each) : each_(std::move(each)) {}
  void Int(const int32_t&) {}
  void Real(const double&) {}
  void Flag(const bool&) {}
  void Text(const std::string& text) { each_(text); }
  void Split(const TextPair& slots) {
    for (const std::string& text : slots) each_(text);
  }

 private:
  std::function<void(const std::string&)> each_;
};

// Reports the characters that texts use but the glyph list lacks: they draw as the blank of
// glyph cell 0. Each character is reported once per file.
class GlyphCoverage {
 public:
  using Report = std::function<void(std::string_view file, std::string message)>;
  GlyphCoverage(const MasterTables& tables, Report report) : report_(std::move(report)) {
    for (const GlyphRow& g : tables.glyphs) {
      if (g.used) known_.insert(static_cast<char16_t>(g.highByte * 256 + g.lowByte));
    }
  }

  // Checks one Shift-JIS text of `file`; `where` names its row or event.
  void Check(std::string_view file, const std::string& where, const std::string& sjis) {
    for (char16_t unit : SjisToUtf16(sjis)) {
      if (unit < 0x20 || known_.count(unit) || !reported_.emplace(std::string(file), unit).second) continue;
      report_(file, where + " uses \"" + Utf8OfChar(unit) + "\", which font_cache.txt lacks; it draws as a blank");
    }
  }

 private:

  std::set<char16_t> known_;
  std::set<std::pair<std::string, char16_t>> reported_;
  Report report_;
};

// Checks the glyphs of every text column, every shown script text and every spoken line.
void CheckGlyphs(const MasterTables& tables, const ScriptIndex& script, const RandomVoiceTable& voices,
                 GlyphCoverage::Report report) {
  GlyphCoverage coverage(tables, std::move(report));
  ForEachMasterTable(tables, [&](std::string_view file, const auto& table) {
    if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(table)>, VisitorMixTable>) {
      for (const auto& row : table) {
        if (!row.used) continue;
        TextColumns texts([&](const std::string& text) { coverage.Check(file, "row " + std::to_string(row.id), text); });
        std::remove_cvref_t<decltype(row)>::Columns(row, texts);
      }
    }
  });
  for (const auto& [event, text] : script.shownTexts) coverage.Check("event.txt", "event " + std::to_string(event), text);
  for (const auto& lines : voices.situations) {
    for (const RandomVoiceLine& line : lines) {
      coverage.Check("voicerandom.txt", "a line of unit " + std::to_string(line.unit), line.text);
    }
  }
}


// printf-style path of a numbered file ("bgm\\bgm%03d.ogg").
std::string NumberedPath(const char* format, int number) {
  char path[64];
  std::snprintf(path, sizeof path, format, number);
  return path;
}

// The files the rows and the script name: music and sound of every row, every picture sheet a
// row points into, the font sheets, the script's backgrounds and the chapter backdrop.
std::map<std::string, std::string> NamedFiles(const MasterTables& t, const ScriptIndex& script) {
  std::map<std::string, std::string> files;  // path -> who names it (first one)
  auto name = [&](std::string path, std::string who) { files.emplace(std::move(path), std::move(who)); };
  for (const BgmRow& r : t.bgm) {
    if (r.used) name(NumberedPath("bgm\\bgm%03d.ogg", r.id), "bgm.txt row " + std::to_string(r.id));
  }
  for (const SeRow& r : t.se) {
    if (r.used) name(NumberedPath("resource\\se\\se%03d.ogg", r.id), "se.txt row " + std::to_string(r.id));
  }
  for (const ImageRow& r : t.images) {
    if (r.used) name(NumberedPath("resource\\cg\\imagearchive_%02d.png", r.sheet), "image.txt row " + std::to_string(r.id));
  }
  for (const IconRow& r : t.icons) {
    if (r.used) name(NumberedPath("resource\\icon\\iconlist_%02d.png", r.sheet), "imageicon.txt row " + std::to_string(r.id));
  }
  for (const ImageFontRow& r : t.imageFonts) {
    if (r.used) name(NumberedPath("resource\\font\\image_font%02d_0.png", r.id), "font.txt row " + std::to_string(r.id));
  }
  for (const NumberFontRow& r : t.numberFonts) {
    if (r.used) name(NumberedPath("resource\\font\\image_number_%02d.png", r.id), "font_number.txt row " + std::to_string(r.id));
  }
  for (const auto& [event, path] : script.pictureFiles) name(path, "event " + std::to_string(event));
  name("resource\\bg\\bg000.jpg", "the chapter captions");
  return files;
}

// Loads the tables and the script as the game does and lints the references between them.
int RunReferenceLint(Platform& platform, std::ostream& out) {
  auto tables = std::make_unique<MasterTables>();
  LoadMasterTables(platform, *tables);
  std::vector<uint8_t> script;
  platform.ReadWholeFile(DataEventPath("event.txt"), &script);
  const ScriptIndex index =
      IndexScript(std::string_view(reinterpret_cast<const char*>(script.data()), script.size()));
  int errors = 0;
  auto report = [&](std::string_view file, std::string message) {
    out << "data/event/" << file << ":0: error: " << message << '\n';
    ++errors;
  };
  ReferenceLinter(*tables, index, report).Run();
  auto voices = std::make_unique<RandomVoiceTable>();
  LoadRandomVoices(platform, *voices);
  CheckGlyphs(*tables, index, *voices, report);
  // Whether the files the rows name exist is the media lint's business (media/media_lint.h).
  return errors;
}

}  // namespace

std::vector<NamedFile> FilesNamedByTables(Platform& platform, const MasterTables& tables) {
  std::vector<uint8_t> script;
  platform.ReadWholeFile(DataEventPath("event.txt"), &script);
  const ScriptIndex index =
      IndexScript(std::string_view(reinterpret_cast<const char*>(script.data()), script.size()));
  std::vector<NamedFile> files;
  for (auto& [path, who] : NamedFiles(tables, index)) files.push_back({path, who});
  return files;
}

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
  int missing = 0;
  for (const std::string& name : LintedFiles()) {
    const std::string shown = "data/event/" + name;
    std::vector<uint8_t> bytes;
    if (!platform.ReadWholeFile(DataEventPath(name), &bytes)) {
      out << shown << ":0: error: file is missing; the table stays empty\n";
      ++errors;
      ++missing;
      continue;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const LintFinding& finding : LintTableFile(name, text)) {
      out << shown << ':' << finding.line << ": " << (finding.error ? "error: " : "warning: ") << finding.message
          << '\n';
      if (finding.error) ++errors;
    }
  }
  // References are followed once every file is there: into a missing table they would only
  // repeat the missing-file error once per id.
  if (missing == 0) errors += RunReferenceLint(platform, out);
  // Values out of the rules' range are a row's own business: told whatever else is missing.
  auto tables = std::make_unique<MasterTables>();
  LoadMasterTables(platform, *tables);
  RangeLinter(*tables, [&](std::string_view file, std::string message) {
    out << "data/event/" << file << ":0: error: " << message << '\n';
    ++errors;
  }).Run();
  return errors;
}

}  // namespace qel
