// The random spoken lines: which lines are kept, and PickLine.
#include <gtest/gtest.h>

#include <string>  // fixture lines

#include "data/random_voices.h"
#include "../support/temp_game_root.h"
#include "platform/fake_platform.h"

namespace qel {
namespace {

// Each test gets a fresh temp root and an empty table; Load writes voicerandom.txt into that root,
// loads it through a platform made on the root's path, and returns the member table, so the tests
// can check either the return value or `table` itself.
class RandomVoices : public ::testing::Test {
 protected:
  const RandomVoiceTable& Load(const std::string& bytes) {
    root.WriteTable("voicerandom.txt", bytes);
    FakePlatform platform(root.path());
    LoadRandomVoices(platform, table);
    return table;
  }

  testing::TempGameRoot root;
  RandomVoiceTable table;
};

// Situations 1 and 14 are kept, but 0 and 15 are dropped. Unit 129 is kept, while units 130 and 0
// are dropped. A line that starts with a tab has an empty situation field and is dropped. Two
// lines for situation 1 and unit 5 are both kept, in file order.
TEST_F(RandomVoices, KeepsSituationsOneToFourteenAndStaffUnits) {
  Load("1\t5\tHello\r\n"
       "14\t129\tLast\r\n"
       "15\t5\tDropped situation\r\n"
       "0\t5\tDropped situation\r\n"
       "3\t130\tDropped unit\r\n"
       "3\t0\tDropped unit\r\n"
       "\t3\t5\tComment\r\n"
       "1\t5\tAgain\r\n");
  ASSERT_EQ(table.situations[1].size(), 2u);
  EXPECT_EQ(table.situations[1][0].text, "Hello");
  EXPECT_EQ(table.situations[1][1].text, "Again");
  ASSERT_EQ(table.situations[14].size(), 1u);
  EXPECT_EQ(table.situations[14][0].unit, 129);
  EXPECT_TRUE(table.situations[3].empty());
  EXPECT_TRUE(table.situations[0].empty());
}

// The prefix "1\t5\t" is 4 bytes, so with 251 'a's the line reaches 255 bytes. The text keeps
// exactly those 251 bytes, and the bytes past the cut are read as a line of their own.
TEST_F(RandomVoices, LinesHoldAtMost255Bytes) {
  // The remainder after the cut starts with "2\t7", so it is a line of situation 2.
  std::string line = "1\t5\t" + std::string(251, 'a') + "2\t7\tRest";
  Load(line + "\r\n");
  ASSERT_EQ(table.situations[1].size(), 1u);
  EXPECT_EQ(table.situations[1][0].text.size(), 251u);
  ASSERT_EQ(table.situations[2].size(), 1u);
  EXPECT_EQ(table.situations[2][0].text, "Rest");
}

TEST_F(RandomVoices, MissingFileLeavesNoLines) {
  // The stale entry shows that loading empties the table even when there is no file to read.
  table.situations[1].push_back({5, "stale"});
  FakePlatform platform(root.path());
  LoadRandomVoices(platform, table);
  EXPECT_TRUE(table.situations[1].empty());
}

TEST_F(RandomVoices, PickLineWithNoLineIsEmpty) {
  Load("1\t5\tHello\r\n");
  int draws = 0;
  // The draw counter stays at 0 because no line matches: situation 1 has no unit 6, situation 2
  // has no lines, and situation 99 is out of range. PickLine returns "" without drawing.
  auto random = [&](int) { return ++draws, 0; };
  EXPECT_EQ(PickLine(table, 1, 6, random), "");
  EXPECT_EQ(PickLine(table, 2, 5, random), "");
  EXPECT_EQ(PickLine(table, 99, 5, random), "");
  EXPECT_EQ(draws, 0);
}

TEST_F(RandomVoices, PickLineWithOneLineAlwaysReturnsIt) {
  Load("1\t5\tHello\r\n1\t6\tOther\r\n");
  for (int result : {0, 1}) {
    EXPECT_EQ(PickLine(table, 1, 5, [&](int n) {
                // Only one line of situation 1 belongs to unit 5, so the draw bound is 1, and
                // draws of 0 or 1 both give "Hello".
                EXPECT_EQ(n, 1);  // draws 0..count
                return result;
              }),
              "Hello");
  }
}

TEST_F(RandomVoices, PickLineDrawsAmongTheUnitsLinesInFileOrder) {
  // Unit 6's "X" is skipped, so draws 0, 1 and 2 index A, B and C among unit 5's lines only.
  Load("4\t5\tA\r\n4\t6\tX\r\n4\t5\tB\r\n4\t5\tC\r\n");
  auto pick = [&](int result) { return PickLine(table, 4, 5, [=](int) { return result; }); };
  EXPECT_EQ(pick(0), "A");
  EXPECT_EQ(pick(1), "B");
  EXPECT_EQ(pick(2), "C");
  EXPECT_EQ(pick(3), "C");  // the draw's top value is clamped to the last line
}

// A bare LF does not end a line. Only CR LF does, so the middle line swallows "3" into its text
// and its remaining fields are dropped.
TEST_F(RandomVoices, BytesReadLikeTheFile) {
  const std::string bytes = "1\t5\tHello\r\n2\t6\tThere\n3\t7\tJoined\r\n";
  Load(bytes);
  RandomVoiceTable fromBytes;
  LoadRandomVoicesFromBytes(bytes, fromBytes);
  for (size_t s = 0; s < table.situations.size(); ++s) {
    ASSERT_EQ(table.situations[s].size(), fromBytes.situations[s].size()) << s;
    for (size_t i = 0; i < table.situations[s].size(); ++i)
      EXPECT_EQ(table.situations[s][i].text, fromBytes.situations[s][i].text);
  }
  EXPECT_EQ(fromBytes.situations[2][0].text, "There\n3");
}

}  // namespace
}  // namespace qel
