#include "data/master_tables.h"

#include <functional>   // line sources
#include <memory>       // a scratch row for column kinds
#include <span>         // the fields after the id
#include <tuple>        // tuple_size of a table
#include <type_traits>  // telling the visitor mix apart from row tables
#include <vector>       // split fields

#include "platform/platform.h"

namespace qel {
namespace {

// Feeds every line of one file to a callback; hides whether it comes from the platform or memory.
using LineSource = std::function<void(const std::function<void(std::string_view)>&)>;

// Reads one line into the row its id names. Out-of-range ids are dropped; a repeated id
// rewrites the whole row, so nothing of the earlier line survives.
template <class Row, size_t N>
void ReadRowLine(std::string_view line, std::array<Row, N>& rows,
                 std::vector<std::string_view>& fields) {
  if (line.empty()) return;  // no id at all: not a row
  SplitTextViews(line, "\t", fields);
  int32_t id = ParseInt(fields[0]);
  if (id < 0 || id >= static_cast<int32_t>(N)) return;
  Row& row = rows[static_cast<size_t>(id)];
  row = Row{};
  row.used = true;
  row.id = id;
  FieldReader reader(std::span<const std::string_view>(fields).subspan(1));
  Row::Columns(row, reader);
}

// Reads one line of stage, day slot and percent into its cell of the visitor mix.
void ReadVisitorMixLine(std::string_view line, VisitorMixTable& cells,
                        std::vector<std::string_view>& fields) {
  if (line.empty()) return;
  SplitTextViews(line, "\t", fields);
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  int32_t stage = ParseInt(field(0));
  int32_t slot = ParseInt(field(1));
  if (stage < 0 || stage >= kVisitorMixStages || slot < 0 || slot >= kVisitorMixSlots) return;
  VisitorMixCell& cell = cells[static_cast<size_t>(stage)][static_cast<size_t>(slot)];
  cell = VisitorMixCell{true, stage, slot, ParseInt(field(2))};
}

// Empties a table row by row, so that no table-sized temporary lands on the stack.
template <class Table>
void ResetTable(Table& table) {
  for (auto& entry : table) {
    if constexpr (std::is_same_v<Table, VisitorMixTable>) {
      for (auto& cell : entry) cell = VisitorMixCell{};
    } else {
      entry = std::remove_reference_t<decltype(entry)>{};
    }
  }
}

// Resets a table and fills it from its lines.
template <class Table>
void FillTable(Table& table, const LineSource& forEachLine) {
  ResetTable(table);
  std::vector<std::string_view> fields;
  forEachLine([&](std::string_view line) {
    if constexpr (std::is_same_v<Table, VisitorMixTable>) {
      ReadVisitorMixLine(line, table, fields);
    } else {
      ReadRowLine(line, table, fields);
    }
  });
}

// Fills the table called `fileName` from `forEachLine`; false when no table has that name.
bool FillNamedTable(MasterTables& tables, std::string_view fileName, const LineSource& forEachLine) {
  bool found = false;
  ForEachMasterTable(tables, [&](std::string_view name, auto& table) {
    if (found || name != fileName) return;
    found = true;
    FillTable(table, forEachLine);
  });
  return found;
}

// The type of the member a pointer to member points at.
template <class Member>
struct MemberType;
template <class Class, class T>
struct MemberType<T Class::*> {
  using type = T;
};

// Records the kind of every column a row type visits.
struct KindRecorder {
  std::string letters;
  void Int(const int32_t&) { letters += 'i'; }
  void Real(const double&) { letters += 'r'; }
  void Text(const std::string&) { letters += 't'; }
  void Flag(const bool&) { letters += 'f'; }
  void Split(const TextPair&) { letters += 's'; }
};

}  // namespace

std::string TableColumnKinds(std::string_view fileName) {
  std::string kinds;
  ForEachMasterTableMember([&](std::string_view name, auto member) {
    using Table = typename MemberType<decltype(member)>::type;
    if (name != fileName) return;
    if constexpr (std::is_same_v<Table, VisitorMixTable>) {
      kinds = "iii";
    } else {
      using Row = typename Table::value_type;
      auto row = std::make_unique<Row>();  // a font row is too big for the stack
      KindRecorder recorder;
      Row::Columns(*row, recorder);
      kinds = recorder.letters;
    }
  });
  return kinds;
}

int TableCapacity(std::string_view fileName) {
  int capacity = 0;
  ForEachMasterTableMember([&](std::string_view name, auto member) {
    if (name == fileName) capacity = static_cast<int>(std::tuple_size_v<typename MemberType<decltype(member)>::type>);
  });
  return capacity;
}

double UnitGrowthCoefficient(const UnitRow& unit, int abilitySlot) {
  for (size_t column = 0; column < kGrowthColumnAbility.size(); ++column) {
    if (kGrowthColumnAbility[column] == abilitySlot) return unit.growthCoefficients[column];
  }
  return 0.0;
}

std::string DataEventPath(std::string_view fileName) {
  std::string path = "data\\event\\";
  path.append(fileName);
  return path;
}

void LoadMasterTables(Platform& platform, MasterTables& tables) {
  ForEachMasterTable(tables, [&](std::string_view name, auto& table) {
    std::string path = DataEventPath(name);
    FillTable(table, [&](const std::function<void(std::string_view)>& onLine) {
      ForEachDataLine(platform, path, kTableLineBuffer, onLine);
    });
  });
}

bool LoadMasterTable(Platform& platform, std::string_view fileName, MasterTables& tables) {
  bool opened = false;
  std::string path = DataEventPath(fileName);
  bool known = FillNamedTable(tables, fileName, [&](const std::function<void(std::string_view)>& onLine) {
    opened = ForEachDataLine(platform, path, kTableLineBuffer, onLine);
  });
  return known && opened;
}

bool LoadMasterTableFromBytes(std::string_view fileName, std::string_view bytes,
                              MasterTables& tables) {
  return FillNamedTable(tables, fileName, [&](const std::function<void(std::string_view)>& onLine) {
    ForEachDataLineInBytes(bytes, kTableLineBuffer, onLine);
  });
}

}  // namespace qel
