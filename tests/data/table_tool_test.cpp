// qel-tool's view of the tables: the JSON dump and the lint.
#include <gtest/gtest.h>

#include <sstream>  // captured output
#include <string>   // expected texts
#include <vector>   // findings

#include "data/table_tool.h"
#include "../support/temp_game_root.h"
#include "platform/fake_platform.h"

namespace qel {
namespace {

// ---- tables ------------------------------------------------------------------------------------

class TablesCommand : public ::testing::Test {
 protected:
  // Runs the dump over the temp root and returns its text. The command is expected to exit with 0
  // even though most table files are absent.
  std::string Run() {
    FakePlatform platform(root.path());
    std::ostringstream out;
    EXPECT_EQ(RunTablesCommand(platform, out), 0);
    return out.str();
  }

  testing::TempGameRoot root;
};

// Stage rows are written as 2, then 1, but print in id order. Texts are turned from Shift-JIS into
// UTF-8 with the quote and backslash escaped, and absent columns print as 0 or "".
TEST_F(TablesCommand, PrintsRowsByKindInUtf8) {
  root.WriteTable("stage.txt", "2\tB\r\n1\t\x95\x5c\"\\\tsub\t3\r\n");
  root.WriteTable("shop_goodsmaterial_kb.txt", "4\tWood\t12.5\t7\r\n");
  root.WriteTable("event_selecter.txt", "9\t1\t2\t3\t4\ta\tb\tc\td\te<br>f\t\t\t\t0\t2\tQ\r\n");
  root.WriteTable("history.txt", "5\t1\tN\tx<br>y\r\n");
  const std::string json = Run();
  EXPECT_NE(json.find("\"stage.txt\": [\n"
                      "    {\"id\": 1, \"columns\": [\"表\\\"\\\\\", \"sub\", 3, 0, 0, 0, 0, 0, 0]},\n"
                      "    {\"id\": 2, \"columns\": [\"B\", \"\", 0, 0, 0, 0, 0, 0, 0]}\n"
                      "  ]"),
            std::string::npos)
      << json;
  // A real column prints as a JSON number that keeps its fraction.
  EXPECT_NE(json.find("{\"id\": 4, \"columns\": [\"Wood\", 12.5, 7]}"), std::string::npos);
  // Choice descriptions print whole with their <br>, and the flag column holding 2 prints as
  // false.
  EXPECT_NE(json.find("{\"id\": 9, \"columns\": [1, 2, 3, 4, \"a\", \"b\", \"c\", \"d\", \"e<br>f\", \"\", \"\", "
                      "\"\", 0, false, \"Q\"]}"),
            std::string::npos);
  // A split text prints as a two-element array, and a table with no rows prints as an empty array.
  EXPECT_NE(json.find("{\"id\": 5, \"columns\": [1, \"N\", [\"x\", \"y\"], 0, 0, 0, 0, 0, 0]}"), std::string::npos);
  EXPECT_NE(json.find("\"unit.txt\": [\n  ]"), std::string::npos);
}

// Visitor cells print sorted by stage, not in file order. Spoken lines print as an object keyed by
// situation, each holding its lines in file order with the unit and the UTF-8 text.
TEST_F(TablesCommand, PrintsVisitorMixCellsAndSpokenLines) {
  root.WriteTable("stageenemyy.txt", "2\t3\t40\r\n1\t0\t10\r\n");
  root.WriteTable("voicerandom.txt", "3\t5\t\x82\xa0\r\n3\t6\tB\r\n12\t5\tC\r\n");
  const std::string json = Run();
  EXPECT_NE(json.find("\"stageenemyy.txt\": [\n"
                      "    {\"stage\": 1, \"slot\": 0, \"percent\": 10},\n"
                      "    {\"stage\": 2, \"slot\": 3, \"percent\": 40}\n"
                      "  ]"),
            std::string::npos)
      << json;
  // The voicerandom.txt block closes the whole document, so it has to be printed last.
  EXPECT_NE(json.find("\"voicerandom.txt\": {\n"
                      "    \"3\": [\n"
                      "      {\"unit\": 5, \"text\": \"あ\"},\n"
                      "      {\"unit\": 6, \"text\": \"B\"}\n"
                      "    ],\n"
                      "    \"12\": [\n"
                      "      {\"unit\": 5, \"text\": \"C\"}\n"
                      "    ]\n"
                      "  }\n"
                      "}\n"),
            std::string::npos)
      << json;
}

// Each file's key must come after the previous file's key, which also shows that every table is
// printed even when its file is missing.
TEST_F(TablesCommand, ListsEveryFileInLoadOrder) {
  const std::string json = Run();
  const char* files[] = {"stage.txt", "shopbuyparty.txt", "stageenemyy.txt", "unit.txt",
                         "event_selecter.txt", "stage_event.txt", "voicerandom.txt"};
  size_t last = 0;
  for (const char* file : files) {
    size_t at = json.find("\"" + std::string(file) + "\": ");
    ASSERT_NE(at, std::string::npos) << file;
    EXPECT_GT(at, last) << file;
    last = at;
  }
}

// ---- lint --------------------------------------------------------------------------------------

struct LintCase {
  const char* name;
  const char* file;
  std::string bytes;
  std::vector<LintFinding> expected;  // line, error, a piece of the message
};

class TableLint : public ::testing::TestWithParam<LintCase> {};

// Findings must match in count, then one by one, in order, on line, on error-or-warning and on a
// message fragment. When the counts differ, every finding is printed.
TEST_P(TableLint, ReportsWhatTheReaderDoesWithTheLines) {
  const LintCase& c = GetParam();
  std::vector<LintFinding> found = LintTableFile(c.file, c.bytes);
  ASSERT_EQ(found.size(), c.expected.size()) << [&] {
    std::string all;
    for (const LintFinding& f : found) all += std::to_string(f.line) + ": " + f.message + "\n";
    return all;
  }();
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].line, c.expected[i].line) << i;
    EXPECT_EQ(found[i].error, c.expected[i].error) << i;
    EXPECT_NE(found[i].message.find(c.expected[i].message), std::string::npos) << found[i].message;
  }
}

// At 1,102 bytes, this line is longer than the 1,023-byte cut.
const std::string kLongLine = "1\t" + std::string(1100, 'a');

INSTANTIATE_TEST_SUITE_P(
    Table, TableLint,
    ::testing::Values(
        LintCase{"Clean", "stage.txt", "\tcomment\r\n1\tA\tB\t3\t0\t0\t0\t0\t50\t200\r\n\r\n", {}},
        LintCase{"IdOutOfRange", "stage.txt", "1\tA\tB\t3\t0\t0\t0\t0\t50\t200\r\n25\r\n-1\r\n",
                 {{2, true, "id 25 is outside 0..24"}, {3, true, "id -1 is outside"}}},
        LintCase{"RepeatedId", "tips.txt", "4\t1\tA\t0\t1\r\n4\t1\tB\t0\t1\r\n",
                 {{2, true, "read before on line 1"}}},
        LintCase{"TooFewFields", "tips.txt", "4\t1\tA\r\n", {{1, false, "2 of 4 columns"}}},
        LintCase{"CutLine", "unitskilltarget.txt", kLongLine + "\r\n2\tB\r\n",
                 {{1, true, "cut after 1023 bytes"}, {1, false, "first field \"aaaa"}, {1, false, "0 of 1"}}},
        LintCase{"LfOnly", "unitskilltarget.txt", "1\tA\r\n2\tB\n3\tC\r\n",
                 {{2, true, "LF alone"}}},
        LintCase{"NotShiftJis", "unitskilltarget.txt", "1\t\x82\r\n2\t\x82\xa0\r\n",
                 {{1, true, "not valid Shift-JIS"}}},
        LintCase{"NumbersAndFlags", "event_selecter.txt",
                 "1\tx\t0\t0\t0\t\t\t\t\t\t\t\t\t0\t2\tQ\r\n",
                 {{1, false, "column 1 \"x\" is no integer"}, {1, false, "column 14 flag \"2\""}}},
        LintCase{"RealColumn", "shop_goodsmaterial_kb.txt", "1\tA\t.5\t1\r\n2\tB\tabc\t1\r\n",
                 {{2, false, "column 2 \"abc\" is no number"}}},
        LintCase{"VisitorMix", "stageenemyy.txt", "1\t14\t5\r\n1\t15\t5\r\n1\t14\t6\r\n",
                 {{2, true, "slot 15 is outside"}, {3, true, "stage 1 slot 14 was read before on line 1"}}},
        LintCase{"Voices", "voicerandom.txt", "1\t5\tHi\r\n15\t5\tNo\r\n1\t130\tNo\r\n1\t5\tHi again\r\n",
                 {{2, true, "situation 15 unit 5 is outside"}, {3, true, "unit 130"}}},
        LintCase{"VoiceLinesAre255Bytes", "voicerandom.txt", "1\t5\t" + std::string(300, 'a') + "\r\n",
                 {{1, true, "cut after 255 bytes"}, {1, false, "first field"}, {1, true, "situation 0"}}},
        LintCase{"UnknownFile", "nosuch.txt", "", {{0, true, "no table"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each finding is printed as the file's path under data/event, its line (0 for findings about the
// whole file), error or warning, and the message.
TEST(TableLintCommand, CountsErrorsAndNamesEachFileAndLine) {
  testing::TempGameRoot root;
  root.WriteTable("stage.txt", "25\r\n");
  root.WriteTable("tips.txt", "4\t1\tA\r\n");
  FakePlatform platform(root.path());
  std::ostringstream out;
  // 27 missing files (of 29) and the dropped stage line; the short tips line is a warning.
  EXPECT_EQ(RunTableLint(platform, out), 28);
  const std::string text = out.str();
  EXPECT_NE(text.find("data/event/stage.txt:1: error: id 25 is outside 0..24; the line is dropped\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("data/event/tips.txt:1: warning: 2 of 4 columns"), std::string::npos);
  EXPECT_NE(text.find("data/event/unit.txt:0: error: file is missing"), std::string::npos);
  EXPECT_NE(text.find("data/event/voicerandom.txt:0: error: file is missing"), std::string::npos);
}

}  // namespace
}  // namespace qel
