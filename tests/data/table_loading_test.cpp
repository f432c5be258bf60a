// Reading the master tables: line rules, ids and capacities, every table's columns.
#include <gtest/gtest.h>

#include <memory>       // heap-held tables
#include <string>       // fixture lines
#include <type_traits>  // telling the visitor mix apart from row tables

#include "data/master_tables.h"
#include "../support/temp_game_root.h"
#include "platform/fake_platform.h"

namespace qel {
namespace {

using testing::TempGameRoot;

// Each test gets a fresh temporary game root and one MasterTables held by pointer. Load reads into
// that same object every time, so a test can write files, load, rewrite them and load again to see
// what a reload does with rows that were there before.
class TableLoading : public ::testing::Test {
 protected:
  // Loads every table from the fixture files written so far.
  MasterTables& Load() {
    // The platform is built on each call over the root's path, so it sees every file written up to
    // this point, including files rewritten after an earlier Load.
    FakePlatform platform(root.path());
    LoadMasterTables(platform, *tables);
    return *tables;
  }

  TempGameRoot root;
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
};

// ---- columns of every table -------------------------------------------------------------------

struct KindsCase {
  const char* file;
  // One letter per column after the id. An unknown file gives the empty string, as the last case
  // shows.
  const char* kinds;  // i integer, r real, t text, f flag, s split text
};

class ColumnKinds : public ::testing::TestWithParam<KindsCase> {};

TEST_P(ColumnKinds, MatchTheFileLayout) {
  EXPECT_EQ(TableColumnKinds(GetParam().file), GetParam().kinds) << GetParam().file;
}

// The unit.txt string is split to show its groups of 5, 4, 7, 9, 5, 4 and 1 letters, 35 columns in
// all, which is the count UnitColumnsLandInTheirFields writes. The event_selecter.txt groups are
// four event ids, eight texts (four labels, then four descriptions), then the follow-up event, the
// flag and the question.
INSTANTIATE_TEST_SUITE_P(
    EveryTable, ColumnKinds,
    ::testing::Values(
        KindsCase{"stage.txt", "ttiiiiiii"}, KindsCase{"shopbuyparty.txt", "tiiiiiiiiiii"},
        KindsCase{"stageenemyy.txt", "iii"}, KindsCase{"shop_siire.txt", "itisiiiii"},
        KindsCase{"shop_goodsmaterial_kb.txt", "tri"}, KindsCase{"shop_goodsmaterial.txt", "tiisiiiiiiiiiii"},
        KindsCase{"shop_goods.txt", "iitiiisiiii"}, KindsCase{"shop_buy.txt", "iitiiiisi"},
        KindsCase{"unit.txt", "iirit" "iiii" "rrrrrrr" "iiiiiiiii" "iiiii" "iiii" "i"},
        KindsCase{"unitskill.txt", "ttiiiiiisiiiii"}, KindsCase{"unitskilltarget.txt", "t"},
        KindsCase{"unit_tokusei.txt", "tis" "rrrrrrrr" "iiiiiiiii"}, KindsCase{"tips.txt", "itii"},
        KindsCase{"history.txt", "itsiiiiii"}, KindsCase{"font_cache.txt", "ii"}, KindsCase{"font.txt", "iii"},
        KindsCase{"font_number.txt", "iii"}, KindsCase{"bgm.txt", "tiii"}, KindsCase{"me.txt", "ti"},
        KindsCase{"se.txt", "ti"}, KindsCase{"voice_me.txt", "ti"}, KindsCase{"voice_se.txt", "ti"},
        KindsCase{"character.txt", "ttttttttt" "iiiiiiiiiiiiii"},
        KindsCase{"event_selecter.txt", "iiii" "tttttttt" "ift"}, KindsCase{"image.txt", "iiiiii"},
        KindsCase{"imageicon.txt", "iiiiii"}, KindsCase{"image_tatie_face.txt", "tiiiiif"},
        KindsCase{"stage_event.txt", "iiii"}, KindsCase{"nosuch.txt", ""}));

// Checks that column k of a row holds what a line of "id<TAB>1<TAB>2..." puts there.
struct ColumnNumberChecker {
  std::string file;
  int column = 0;
  // Each callback bumps the counter before checking, so a row's Columns must visit its fields in
  // file order, and column k is expected to hold the number k.
  void Int(const int32_t& v) { EXPECT_EQ(v, ++column) << file << " column " << column; }
  void Real(const double& v) { EXPECT_EQ(v, ++column) << file << " column " << column; }
  void Text(const std::string& v) { EXPECT_EQ(v, std::to_string(++column)) << file << " column " << column; }
  // Only column 1 would hold "1". Every flag column in the kinds table sits later (7 and 14), so
  // each flag is expected to be false here.
  void Flag(const bool& v) { EXPECT_EQ(v, ++column == 1) << file << " column " << column; }
  // A text with no <br> reads as the number with "-" as its second part, as
  // SplitTextColumnsTakeTwoLines also shows.
  void Split(const TextPair& v) {
    std::string number = std::to_string(++column);
    EXPECT_EQ(v, (TextPair{number, "-"})) << file << " column " << column;
  }
};

// Writes one row per table with id 5 and fields 1..n, loads them all, then walks every row's
// columns through the checker.
TEST_F(TableLoading, EveryTableReadsEachFieldIntoItsColumn) {
  ForEachMasterTable(*tables, [&](std::string_view name, auto&) {
    // The visitor mix file is keyed by its leading fields, not by an id. Its line becomes
    // "2\t1\t2\t3", which reads as stage 2, slot 1, percent 2, and that is what the grid check
    // below expects.
    std::string line = name == "stageenemyy.txt" ? "2" : "5";
    for (size_t k = 1; k <= TableColumnKinds(name).size(); ++k) line += "\t" + std::to_string(k);
    root.WriteTable(name, line + "\r\n");
  });
  Load();
  ForEachMasterTable(*tables, [&](std::string_view name, auto& table) {
    // The visitor mix is a stage-by-slot grid of cells rather than a row table, so it has no id
    // and no Columns to check.
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(table)>, VisitorMixTable>) {
      EXPECT_TRUE(table[2][1].used);
      EXPECT_EQ(table[2][1].percent, 2);
    } else {
      auto& row = table[5];
      EXPECT_TRUE(row.used) << name;
      EXPECT_EQ(row.id, 5) << name;
      ColumnNumberChecker checker{std::string(name)};
      // Columns is a static visitor over the row's fields. Comparing the final count with the
      // kinds length catches a field that is skipped or visited twice.
      std::remove_reference_t<decltype(row)>::Columns(row, checker);
      EXPECT_EQ(checker.column, static_cast<int>(TableColumnKinds(name).size()));
    }
  });
}

// Columns 1..5 are kind, list group, wage rate (a real), an integer and a text. Then come
// attributes in 6..9, growth reals in 10..16, department aptitudes in 17..25, percents from
// strength at 26 to rate C at 30, innate traits in 31..34 and earliest appearance in 35.
TEST_F(TableLoading, UnitColumnsLandInTheirFields) {
  std::string line = "140";
  for (int k = 1; k <= 35; ++k) line += "\t" + std::to_string(k);
  root.WriteTable("unit.txt", line + "\r\n");
  const UnitRow& unit = Load().units[140];
  EXPECT_EQ(unit.kind, 1);
  EXPECT_EQ(unit.listGroup, 2);
  EXPECT_EQ(unit.wageRate, 3.0);
  EXPECT_EQ(unit.column5, "5");
  EXPECT_EQ(unit.attributes, (std::array<int32_t, 4>{6, 7, 8, 9}));
  EXPECT_EQ(unit.departmentAptitudes[0], 17);
  EXPECT_EQ(unit.departmentAptitudes[8], 25);
  EXPECT_EQ(unit.strengthPercent, 26);
  EXPECT_EQ(unit.rateCPercent, 30);
  EXPECT_EQ(unit.innateTraits, (std::array<int32_t, 4>{31, 32, 33, 34}));
  EXPECT_EQ(unit.earliestAppearance, 35);
  // Growth columns 10..16 feed ability slots 体力 武力 蒐集 知性 感性 社交 器用.
  const double bySlot[kAbilityCount] = {10, 16, 11, 13, 12, 14, 15};
  // The coefficient follows the slot-to-column map, not file order: slot 1 reads column 16 and
  // slot 2 reads column 11.
  for (int slot = 0; slot < kAbilityCount; ++slot) EXPECT_EQ(UnitGrowthCoefficient(unit, slot), bySlot[slot]);
}

// character.txt gets 23 columns holding their own numbers: texts end at column 9 with the
// impression, and integers run from column 10 to column 23.
TEST_F(TableLoading, CharacterAndChoiceColumnsLandInTheirFields) {
  std::string character = "12";
  for (int k = 1; k <= 23; ++k) character += "\t" + std::to_string(k);
  root.WriteTable("character.txt", character + "\r\n");
  // After id 300 come four event ids, four labels, four descriptions, follow-up event 305, flag 1
  // and the question.
  root.WriteTable("event_selecter.txt", "300\t301\t0\t0\t0\tYes\t\t\t\tGo<br>now\t\t\t\t305\t1\tWhich?\r\n");
  MasterTables& t = Load();
  EXPECT_EQ(t.characters[12].callNames[3], "4");
  EXPECT_EQ(t.characters[12].conversationName, "5");
  EXPECT_EQ(t.characters[12].impression, "9");
  EXPECT_EQ(t.characters[12].dotCellWidth, 10);
  EXPECT_EQ(t.characters[12].hitExtentY, 17);
  EXPECT_EQ(t.characters[12].bodyOffsetY, 23);
  const ChoiceRow& choice = t.choices[300];
  EXPECT_EQ(choice.choiceEvents, (std::array<int32_t, 4>{301, 0, 0, 0}));
  EXPECT_EQ(choice.choiceLabels[0], "Yes");
  EXPECT_EQ(choice.choiceDescriptions[0], "Go<br>now");  // kept whole; split when shown
  EXPECT_EQ(choice.followUpEvent, 305);
  EXPECT_TRUE(choice.followUpOn);
  EXPECT_EQ(choice.question, "Which?");
}

// ---- line and id rules ------------------------------------------------------------------------

TEST_F(TableLoading, TabOnlyFileGivesAnEmptyTable) {
  // A line that starts with a tab is a comment whatever follows it, so none of these three lines
  // makes a row.
  root.WriteTable("stage.txt", "\t1\tTitle\r\n\t\r\n\t2\r\n");
  for (const StageRow& row : Load().stages) EXPECT_FALSE(row.used);
}

TEST_F(TableLoading, EmptyFieldsAndTrailingTab) {
  // An empty field reads as 0, whether it sits between two tabs or after a trailing tab.
  root.WriteTable("stage_event.txt", "7\t\t3\r\n8\t3\t\r\n");
  MasterTables& t = Load();
  EXPECT_EQ(t.stageEvents[7].stage, 0);
  EXPECT_EQ(t.stageEvents[7].day, 3);
  EXPECT_EQ(t.stageEvents[8].stage, 3);
  EXPECT_EQ(t.stageEvents[8].day, 0);
}

struct BoundaryCase {
  const char* file;
  int id;
  bool stored;
};

class CapacityBoundary : public TableLoading, public ::testing::WithParamInterface<BoundaryCase> {};

// Writes one line with the case's id. anyUsed scans the whole named table, so an id outside the
// capacity must land in no row at all, not even a clamped one.
TEST_P(CapacityBoundary, KeepsIdsBelowTheCapacityOnly) {
  const BoundaryCase& c = GetParam();
  root.WriteTable(c.file, std::to_string(c.id) + "\t1\r\n");
  bool anyUsed = false;
  ForEachMasterTable(Load(), [&](std::string_view name, auto& table) {
    if constexpr (!std::is_same_v<std::remove_reference_t<decltype(table)>, VisitorMixTable>) {
      if (name != c.file) return;
      for (const auto& row : table) anyUsed = anyUsed || row.used;
      if (c.stored) {
        EXPECT_TRUE(table[static_cast<size_t>(c.id)].used);
      }
    }
  });
  EXPECT_EQ(anyUsed, c.stored);
}

// These cases imply the capacities: stage.txt keeps ids 0..24, unitskill.txt 0..9999 and
// voice_me.txt 0..6. A negative id is dropped too.
INSTANTIATE_TEST_SUITE_P(Table, CapacityBoundary,
                         ::testing::Values(BoundaryCase{"stage.txt", 24, true}, BoundaryCase{"stage.txt", 25, false},
                                           BoundaryCase{"stage.txt", -1, false}, BoundaryCase{"stage.txt", 0, true},
                                           BoundaryCase{"unitskill.txt", 9999, true},
                                           BoundaryCase{"unitskill.txt", 10000, false},
                                           BoundaryCase{"voice_me.txt", 6, true},
                                           BoundaryCase{"voice_me.txt", 7, false}));

// The grid holds stages 0..24 and slots 0..14. Of the six lines only (3, 14) and (24, 0) fit, so
// exactly two cells are used, and each cell also records its own stage and slot.
TEST_F(TableLoading, VisitorMixDropsCellsOutsideTheGrid) {
  root.WriteTable("stageenemyy.txt", "3\t14\t60\r\n3\t15\t1\r\n25\t0\t1\r\n-1\t0\t1\r\n0\t-1\t1\r\n24\t0\t7\r\n");
  MasterTables& t = Load();
  int used = 0;
  for (const auto& stage : t.visitorMix)
    for (const VisitorMixCell& cell : stage) used += cell.used;
  EXPECT_EQ(used, 2);
  EXPECT_EQ(t.visitorMix[3][14].percent, 60);
  EXPECT_EQ(t.visitorMix[3][14].stage, 3);
  EXPECT_EQ(t.visitorMix[3][14].slot, 14);
  EXPECT_EQ(t.visitorMix[24][0].percent, 7);
}

// The second line has only a title, so the row is rebuilt from defaults rather than merged with
// the first line.
TEST_F(TableLoading, RepeatedIdIsWhollyReplacedByTheLaterLine) {
  root.WriteTable("stage.txt", "3\tFirst\tSub\t5\t6\r\n3\tSecond\r\n");
  const StageRow& row = Load().stages[3];
  EXPECT_EQ(row.title, "Second");
  EXPECT_EQ(row.subtitle, "");  // nothing of the first line survives
  EXPECT_EQ(row.dayCount, 0);
  EXPECT_EQ(row.firstEvent, 0);
}

// Empty lines are skipped instead of reading as id 0.
TEST_F(TableLoading, EmptyLineIsNoRow) {
  root.WriteTable("stage.txt", "\r\n1\tA\r\n\r\n");
  MasterTables& t = Load();
  EXPECT_FALSE(t.stages[0].used);
  EXPECT_TRUE(t.stages[1].used);
}

// "x" has no digits, so the line goes to row 0 and is kept, unlike an empty line.
TEST_F(TableLoading, IdWithoutDigitsReadsAsZero) {
  root.WriteTable("stage.txt", "x\tA\r\n");
  EXPECT_EQ(Load().stages[0].title, "A");
}

struct LongLineCase {
  const char* name;
  std::string head;       // what the first part of the line holds after "1\t"
  size_t firstTitleSize;  // the title of row 1 after the cut
  int restRow;            // the row the remainder lands in
};

class LongLine : public TableLoading, public ::testing::WithParamInterface<LongLineCase> {};

// A 1,500-byte line is read as two lines: 1,023 bytes, or 1,022 when the cut would split a
// double-byte character; the remainder is read as a row of its own.
TEST_P(LongLine, IsCutAndItsRestReadAsTheNextLine) {
  const LongLineCase& c = GetParam();
  std::string line = "1\t" + c.head;
  // Pads with 'z' so the line is 1,500 bytes before its CR LF, whatever the head's length.
  line += std::string(1500 - line.size(), 'z');
  root.WriteTable("stage.txt", line + "\r\n");
  MasterTables& t = Load();
  EXPECT_EQ(t.stages[1].title.size(), c.firstTitleSize);
  // The remainder's own first field decides its row, so the row checked here depends on where the
  // cut fell.
  EXPECT_TRUE(t.stages[static_cast<size_t>(c.restRow)].used);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongLine,
    ::testing::Values(
        // 1,021 title bytes fill the 1,023-byte line; the rest starts with "3\t".
        LongLineCase{"plain", std::string(1021, 'a') + "3\tRest", 1021, 3},
        // A double-byte character at bytes 1,022..1,023 moves the cut one byte earlier; the rest
        // starts with that character, whose id reads as 0.
        LongLineCase{"straddling", std::string(1020, 'a') + "\x82\xa0" "\tRest", 1020, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only CR LF ends a line. This file has none, so it is read as one line whose fields keep the LFs,
// and row 2 never forms.
TEST_F(TableLoading, LfOnlyLinesRunTogether) {
  root.WriteTable("stage.txt", "1\tA\n2\tB\n");
  MasterTables& t = Load();
  EXPECT_EQ(t.stages[1].title, "A\n2");
  EXPECT_EQ(t.stages[1].subtitle, "B\n");
  EXPECT_FALSE(t.stages[2].used);
}

// Column 14 is the flag. "1" and "01" read true, while "2" and "-1" read false, so the field is
// read as an integer and compared with 1.
TEST_F(TableLoading, FlagIsTrueOnlyForOne) {
  root.WriteTable("event_selecter.txt",
             "1\t\t\t\t\t\t\t\t\t\t\t\t\t0\t1\r\n2\t\t\t\t\t\t\t\t\t\t\t\t\t0\t2\r\n"
             "3\t\t\t\t\t\t\t\t\t\t\t\t\t0\t-1\r\n4\t\t\t\t\t\t\t\t\t\t\t\t\t0\t01\r\n");
  MasterTables& t = Load();
  EXPECT_TRUE(t.choices[1].followUpOn);
  EXPECT_FALSE(t.choices[2].followUpOn);
  EXPECT_FALSE(t.choices[3].followUpOn);
  EXPECT_TRUE(t.choices[4].followUpOn);
}

TEST_F(TableLoading, SplitTextColumnsTakeTwoLines) {
  // Any part after the second <br>-separated part is dropped: "a<br>b<br>c" keeps only "a" and
  // "b".
  root.WriteTable("history.txt", "1\t0\tName\tOne line\r\n2\t0\tName\ta<br>b<br>c\r\n");
  MasterTables& t = Load();
  EXPECT_EQ(t.history[1].description, (TextPair{"One line", "-"}));
  EXPECT_EQ(t.history[2].description, (TextPair{"a", "b"}));
}

// The loader does not convert texts, so the bytes come back exactly as written, <br> included.
TEST_F(TableLoading, TextsStayShiftJisBytes) {
  const std::string title = "\x95\x5c\x82\xa0<br>\x81\x77";  // 表あ<br>『
  root.WriteTable("stage.txt", "1\t" + title + "\r\n");
  EXPECT_EQ(Load().stages[1].title, title);
}

TEST_F(TableLoading, MissingFileLeavesItsTableEmptyAndGoesOn) {
  // Only stage_event.txt exists. The missing stage.txt leaves its table empty, and loading still
  // goes on to the later file, whose fourth column, 5, lands in requiredEvent.
  root.WriteTable("stage_event.txt", "1\t2\t3\t4\t5\r\n");
  MasterTables& t = Load();
  for (const StageRow& row : t.stages) EXPECT_FALSE(row.used);
  EXPECT_EQ(t.stageEvents[1].requiredEvent, 5);
}

// The second load reads into the same object, so row 5, title included, must be cleared rather
// than kept from the first file.
TEST_F(TableLoading, ReloadingForgetsRowsThatAreGone) {
  root.WriteTable("stage.txt", "5\tA\r\n");
  Load();
  root.WriteTable("stage.txt", "6\tB\r\n");
  MasterTables& t = Load();
  EXPECT_FALSE(t.stages[5].used);
  EXPECT_EQ(t.stages[5].title, "");
  EXPECT_TRUE(t.stages[6].used);
}

TEST_F(TableLoading, BytesAndPlatformReadTheSame) {
  // The bytes mix a comment line, a <br>, an LF-only break and a 1,100-byte line that gets cut, so
  // both readers must agree on every line rule.
  const std::string bytes = "1\tA\r\n\tcomment\r\n2\tB<br>C\t3\n4\r\n" + std::string(1100, 'q') + "\r\n";
  root.WriteTable("stage.txt", bytes);
  MasterTables& fromFile = Load();
  auto fromBytes = std::make_unique<MasterTables>();
  // Reading from bytes returns true for a known table name and false for an unknown one.
  EXPECT_TRUE(LoadMasterTableFromBytes("stage.txt", bytes, *fromBytes));
  EXPECT_FALSE(LoadMasterTableFromBytes("nosuch.txt", bytes, *fromBytes));
  for (size_t id = 0; id < fromFile.stages.size(); ++id) {
    EXPECT_EQ(fromFile.stages[id].used, fromBytes->stages[id].used) << id;
    EXPECT_EQ(fromFile.stages[id].title, fromBytes->stages[id].title) << id;
    EXPECT_EQ(fromFile.stages[id].dayCount, fromBytes->stages[id].dayCount) << id;
  }
}

// LoadMasterTable reads a single table by file name. It returns false both for a missing file and
// for a name that is no table.
TEST_F(TableLoading, LoadsOneTableByName) {
  root.WriteTable("se.txt", "48\tchoice\t80\r\n");
  FakePlatform platform(root.path());
  EXPECT_TRUE(LoadMasterTable(platform, "se.txt", *tables));
  EXPECT_EQ(tables->se[48].volume, 80);
  EXPECT_FALSE(LoadMasterTable(platform, "bgm.txt", *tables));  // missing
  EXPECT_FALSE(LoadMasterTable(platform, "nosuch.txt", *tables));
}

TEST_F(TableLoading, PictureHandlesAreNeverTakenFromTheFile) {
  // The handle column is written as 0; a file that holds a number there must not hand the game
  // an image it did not load (it would draw it, and later release it).
  root.WriteTable("image.txt", "3\t0\t0\t10\t12\t1\t7\r\n4\t0\t0\t10\t12\t1\t0\r\n");
  root.WriteTable("imageicon.txt", "5\t0\t0\t8\t8\t2\t9\r\n");
  MasterTables& t = Load();
  // Column 6 goes only to fileHandle; handle stays 0 for images and icons alike.
  EXPECT_EQ(t.images[3].handle, 0);
  EXPECT_EQ(t.images[3].fileHandle, 7) << "kept for the lint";
  EXPECT_EQ(t.images[3].height, 12);
  EXPECT_EQ(t.images[4].fileHandle, 0);
  EXPECT_EQ(t.icons[5].handle, 0);
  EXPECT_EQ(t.icons[5].fileHandle, 9);
  EXPECT_EQ(t.icons[5].sheet, 2);
}

}  // namespace
}  // namespace qel
