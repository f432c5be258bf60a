// The event store: reading the script, queuing events and messages, flags and marks.
#include <gtest/gtest.h>

#include <filesystem>  // temporary game root
#include <fstream>     // fixture files
#include <memory>      // records and tables on the heap
#include <string>      // fixture text

#include <unistd.h>  // getpid

#include "app/random.h"
#include "data/master_tables.h"
#include "event/event_store.h"
#include "platform/fake_platform.h"
#include "platform/sjis.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace qel {
namespace {

// A script line from UTF-8 columns, in the file's own form (Shift-JIS, CR LF).
std::string Line(const std::string& utf8) { return Utf8ToSjis(utf8) + "\r\n"; }

// Each test gets its own game root, named from the process id and the test name, so runs do not
// share files. Bind ties the store to the platform, both records, the tables and the generator
// before anything is loaded.
class EventStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("qel-event-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "data" / "event");
    platform = std::make_unique<FakePlatform>(root.string());
    store.Bind(*platform, *player, *system, *tables, random);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The script is written in binary so its CR LF ends and Shift-JIS bytes reach the reader
  // unchanged. Each call replaces event.txt and reloads it.
  void Load(const std::string& script) {
    std::ofstream(root / "data" / "event" / "event.txt", std::ios::binary) << script;
    store.LoadEvents();
  }

  std::filesystem::path root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<GadgetFilePlayer> player = std::make_unique<GadgetFilePlayer>();
  std::unique_ptr<GadgetFileSystem> system = std::make_unique<GadgetFileSystem>();
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
  Random random{3};
  EventStore store;
};

// Event 12's two lines are separated by an event-13 line and a comment, yet they come back
// together in file order. The lines with ids 0 and 10000 are read but dropped.
TEST_F(EventStoreTest, LinesOfOneEventSpreadOverTheFileStayInFileOrder) {
  Load(Line("12\t0\tMSG\tねいな\t0\t0\t1\t2\t0\t0\tいち\t0") + Line("\tcomment line") +
       Line("13\t0\tSE\t\t5\t0\t0\t0\t0\t0\t\t0") + Line("12\t0\tMSG\tねいな\t0\t0\t1\t2\t0\t0\tに\t0") +
       Line("0\t0\tMSG\tdropped\t0\t0\t0\t0\t0\t0\tx\t0") + Line("10000\t0\tMSG\tdropped\t0\t0\t0\t0\t0\t0\tx\t0"));
  ASSERT_EQ(store.Event(12).size(), 2u);
  EXPECT_EQ(SjisToUtf8(store.Event(12)[0].lines[0]), "いち");
  EXPECT_EQ(SjisToUtf8(store.Event(12)[1].lines[0]), "に");
  // Sequence counts every line split into fields, the dropped ones too, but not comments.
  EXPECT_EQ(store.Event(12)[0].sequence, 0);
  EXPECT_EQ(store.Event(13)[0].sequence, 1);
  EXPECT_EQ(store.Event(12)[1].sequence, 2);
  EXPECT_TRUE(store.Event(0).empty());
  EXPECT_TRUE(store.Event(10000).empty());
}

// After the keyword, the columns are argument, value, switch, speaker, face, size, shake, text and
// extra. Each case checks how the switch, size and shake fields read.
TEST_F(EventStoreTest, ColumnsReadByTheirRules) {
  struct Case {
    std::string columns;  // after "5\t0\t"
    bool switchOn, large, shake;
    std::string lines[3];
  };
  const Case cases[] = {
      {"MSG\ta\t7\t2\t3\t4\t2\t1\tA<br>B<br>C<br>D\t9", true, false, true, {"A", "B", "C"}},
      {"MSG\ta\t7\t0\t3\t4\t1\t2\tA\t9", false, true, false, {"A", "-", "-"}},
      {"MSG\ta\t7\t-1\t3\t4\t1\t1\t\t9", true, true, true, {"", "-", "-"}},
  };
  // The switch is on for any nonzero value shown, 2 and -1 alike, while for size and shake 1 reads
  // true and 2 reads false. The text keeps up to three <br> parts, fills absent parts with "-" and
  // drops a fourth; an empty text gives "" and then "-".
  for (const Case& c : cases) {
    Load(Line("5\t0\t" + c.columns));
    ASSERT_EQ(store.Event(5).size(), 1u) << c.columns;
    const GadgetEventDetail& d = store.Event(5)[0];
    EXPECT_EQ(d.value, 7);
    EXPECT_EQ(d.switchOn, c.switchOn) << c.columns;
    EXPECT_EQ(d.large, c.large) << c.columns;
    EXPECT_EQ(d.shake, c.shake) << c.columns;
    EXPECT_EQ(d.speaker, 3);
    EXPECT_EQ(d.face, 4);
    EXPECT_EQ(d.extra, 9);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.lines[i], c.lines[i]) << c.columns;
  }
}

TEST_F(EventStoreTest, ALineLongerThan255BytesIsReadAsTwoLines) {
  const std::string text(300, 'x');
  Load(Line("7\t0\tMSG\ta\t0\t0\t0\t0\t0\t0\t" + text + "\t0"));
  // The remainder starts with 'x', reads as id 0 and is dropped: event 7 keeps the cut line.
  ASSERT_EQ(store.Event(7).size(), 1u);
  // The prefix before the text is 22 bytes, so 233 text bytes survive the 255-byte cut.
  EXPECT_EQ(store.Event(7)[0].lines[0].size(), 255u - std::string("7\t0\tMSG\ta\t0\t0\t0\t0\t0\t0\t").size());
}

// The last argument forces the queue. A first queue puts both lines in pending, unread, marks the
// event done and read, and writes save0.dat at once. Without force, a done event is then refused;
// a forced repeat queues both lines again, this time marked as read.
TEST_F(EventStoreTest, QueueEventHonoursDoneMarksUnlessForced) {
  Load(Line("20\t0\tMSG\ta\t0\t0\t1\t1\t0\t0\tx\t0") + Line("20\t0\tEND\t\t0\t0\t0\t0\t0\t0\t\t0"));
  // An event with no lines, an id past the store and a negative id all return false, the last one
  // even when forced.
  EXPECT_FALSE(store.QueueEvent(21, true, true, false));  // no lines
  EXPECT_FALSE(store.QueueEvent(10000, true, true, false));
  EXPECT_FALSE(store.QueueEvent(-1, true, true, true));
  ASSERT_TRUE(store.QueueEvent(20, true, true, false));
  EXPECT_EQ(store.pending.size(), 2u);
  EXPECT_FALSE(store.pending[0].read);  // first time: not read before
  EXPECT_TRUE(store.IsEventDone(20));
  EXPECT_TRUE(store.IsEventRead(20));
  EXPECT_TRUE(std::filesystem::exists(root / "save" / "save0.dat"));  // saved at once

  EXPECT_FALSE(store.QueueEvent(20, true, true, false));
  EXPECT_EQ(store.pending.size(), 2u);
  ASSERT_TRUE(store.QueueEvent(20, true, true, true));
  EXPECT_EQ(store.pending.size(), 4u);
  EXPECT_TRUE(store.pending[2].read);
}

// The swap is applied when a line is queued, so the first copy keeps speaker 94 and only the copy
// queued after flag 151 is set shows speaker 7.
TEST_F(EventStoreTest, SpeakerSwapAppliesToLinesQueuedAfterTheFlag) {
  Load(Line("30\t0\tMSG\ta\t0\t0\t94\t1\t0\t0\tx\t0"));
  ASSERT_TRUE(store.QueueEvent(30, false, false, false));
  store.SetFlag(151, 1);
  ASSERT_TRUE(store.QueueEvent(30, false, false, false));
  ASSERT_EQ(store.pending.size(), 2u);
  EXPECT_EQ(store.pending[0].speaker, 94);
  EXPECT_EQ(store.pending[1].speaker, 7);
}

// Messages, flag sets and event lines share one pending list in call order. Because the choice row
// for event 40 is used, queuing event 40 also puts 40 into pendingSelections.
TEST_F(EventStoreTest, MessagesFlagsAndSelectionsMadeByTheGame) {
  Load(Line("40\t0\tMSG\ta\t0\t0\t0\t0\t0\t0\tx\t0"));
  tables->characters[3].used = true;
  tables->characters[3].conversationName = "NAME3";
  tables->choices[40].used = true;
  store.QueueMessage("one<br>two", 3, 2, "", true);
  store.QueueMessage("sys", -1, 0, "", false);
  store.QueueSetFlag(77, 1);
  ASSERT_TRUE(store.QueueEvent(40, false, false, false));
  ASSERT_EQ(store.pending.size(), 4u);
  EXPECT_EQ(store.pending[0].keyword, "MSG");
  // The speaker's conversation name from the character table becomes the argument.
  EXPECT_EQ(store.pending[0].argument, "NAME3");
  EXPECT_EQ(store.pending[0].lines[1], "two");
  EXPECT_EQ(store.pending[0].lines[2], "-");
  EXPECT_LE(store.pending[0].sequence, 1000);
  EXPECT_EQ(store.pending[1].keyword, "SYSTEM");
  // A speaker of -1 makes a SYSTEM message with speaker 0.
  EXPECT_EQ(store.pending[1].speaker, 0);
  EXPECT_EQ(store.pending[2].keyword, "SETFLG");
  EXPECT_EQ(store.pending[2].value, 77);
  EXPECT_TRUE(store.pending[2].switchOn);
  EXPECT_EQ(store.pendingSelections, std::vector<int32_t>{40});

  // The move returns how many entries it took. ClearPlayQueue later empties pending and the
  // selections as well.
  EXPECT_EQ(store.MovePendingToPlayQueue(), 4);
  store.QueueSetFlag(1, 0);
  EXPECT_EQ(store.MovePendingToPlayQueue(), 0);  // the queue is still playing
  store.ClearPlayQueue();
  EXPECT_TRUE(store.pending.empty());
  EXPECT_TRUE(store.pendingSelections.empty());
}

// Reloading without the file forgets the events read earlier, so even a forced queue finds no
// lines.
TEST_F(EventStoreTest, MissingScriptLeavesEveryEventEmpty) {
  Load(Line("50\t0\tMSG\ta\t0\t0\t0\t0\t0\t0\tx\t0"));
  std::filesystem::remove(root / "data" / "event" / "event.txt");
  store.LoadEvents();
  EXPECT_FALSE(store.QueueEvent(50, false, false, true));
}

// Flags cover 0..999. A set outside that range is ignored, and a get outside it reads 0.
TEST_F(EventStoreTest, FlagsOutsideTheRangeAreIgnored) {
  store.SetFlag(999, 1);
  store.SetFlag(1000, 1);
  store.SetFlag(-1, 1);
  EXPECT_EQ(store.GetFlag(999), 1);
  EXPECT_EQ(store.GetFlag(1000), 0);
  EXPECT_EQ(store.GetFlag(-1), 0);
}

}  // namespace
}  // namespace qel
