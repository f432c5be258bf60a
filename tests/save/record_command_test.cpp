/*
 * Tests the record command and the JSON it prints. PlayerRecordJson and SystemRecordJson render
 * records with keys in a fixed order and list flag arrays as the indices of their nonzero entries;
 * RejectedRecordJson gives the kind and the reason for a rejection. RunRecordCommand takes
 * "verify" or "dump" and a path, writes results to out and usage to err, and returns 0 for a valid
 * record, 1 for a rejected or unreadable file and 2 for wrong arguments. The files come from
 * SaveSlot and WriteSystemRecord through a FakePlatform.
 */
#include "save/record_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo

#include <sstream>  // captured output

#include "platform/fake_platform.h"
#include "save/record_file.h"
#include "save/record_json.h"
#include "save/record_slots.h"
#include "save_test_support.h"

namespace qel {
namespace {

TEST(RecordJson, PlayerKeysInOrder) {
  auto player = test::NewPlayer();
  // Reset first, so that every field not set below has a known value.
  player->Reset();
  PlayerRecordImage& r = player->image;
  r.playFrames = 61;
  r.openingValue = 1;
  r.turnEndStep = 4;
  for (int i = 0; i < 10; ++i) r.wageTotals[i] = i * 10;
  r.stageNumber = 2;
  r.currentDestination = 5;
  r.clockPhase = 1;
  r.daysLeft = 6;
  r.dayClock = 97;
  r.reputation = 3;
  r.customersLeft = 18;
  r.thievesLeft = 2;
  r.durableStock = 40;
  r.consumableStock = 41;
  r.materialStock = 42;
  r.funds = 1000;
  r.debt = -5;
  r.historyBonus = 7;
  r.stage8PaymentTotal = 300000;
  // Flag arrays print as the indices of their nonzero entries in ascending order: 0, 54, 999.
  r.storyFlags[0] = r.storyFlags[54] = r.storyFlags[999] = 1;
  r.doneMarks[2] = 1;
  // A mark of 3 is listed just like a mark of 1; only the index is printed, not the value.
  r.doneMarks[9999] = 3;
  EXPECT_EQ(PlayerRecordJson(*player),
            "{\"kind\": \"player\", \"valid\": true, \"play_frames\": 61, \"opening_value\": 1, "
            "\"turn_end_step\": 4, \"wage_totals\": [0, 10, 20, 30, 40, 50, 60, 70, 80, 90], "
            "\"stage_number\": 2, \"current_destination\": 5, \"clock_phase\": 1, \"days_left\": 6, "
            "\"day_clock\": 97, \"reputation\": 3, \"customers_left\": 18, \"thieves_left\": 2, "
            "\"durable_stock\": 40, \"consumable_stock\": 41, \"materials\": 42, \"funds\": 1000, "
            "\"debt\": -5, \"history_bonus\": 7, \"stage8_payment_total\": 300000, "
            "\"flags\": [0, 54, 999], \"done_events\": [2, 9999]}");
}

TEST(RecordJson, QuotesBackslashesAndControlCharactersAreEscaped) {
  EXPECT_EQ(RejectedRecordJson("player", "a\"b\\c\x01\x1f"),
            "{\"kind\": \"player\", \"valid\": false, \"reason\": \"a\\\"b\\\\c\\u0001\\u001f\"}");
}

TEST(RecordJson, SystemKeysOfAFreshRecord) {
  auto system = test::NewSystem();
  system->Reset();
  system->image.readMarks[15] = 1;
  system->image.historyAchieved[999] = 1;
  system->image.skillAnnounced[82] = 1;
  // The invalid flag alone turns "valid" false; the other values are the defaults Reset gives.
  system->image.invalid = 1;
  EXPECT_EQ(SystemRecordJson(*system),
            "{\"kind\": \"system\", \"valid\": false, \"conversation_font\": 0, \"music_volume\": 20, "
            "\"effect_volume\": 20, \"jingle_volume\": 0, \"voice_volume\": 0, \"last_save_slot\": 0, "
            "\"pad_buttons\": [0, 1, 2, 3, 4, 5, 0, 0, 0, 1], \"mouths_still\": 0, \"game_speed\": 1, "
            "\"menus_do_not_pause\": 0, \"visitors_defeated\": 0, \"games_started\": 0, "
            "\"total_frames\": 0, \"full_screen\": 0, \"mute\": 0, \"load_page\": 0, "
            "\"first_start_done\": 0, \"show_level_up\": 1, \"show_items\": 1, \"show_departures\": 1, "
            "\"show_funds_shortage\": 1, \"show_unit_messages\": 1, \"auto_allocate\": 0, "
            "\"show_heroine\": 1, \"remember_skills\": 0, \"hit_sound\": 1, \"show_fps\": 1, "
            "\"staff_roll_seen\": 0, \"read_events\": [15], \"history_achieved\": [999], "
            "\"skills_announced\": [82]}");
}

class RecordCommandTest : public ::testing::Test {
 protected:
  // Both streams are cleared so that each call's output is checked on its own.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunRecordCommand(args, out, err);
  }

  test::TempRoot root;
  FakePlatform platform{root.path()};
  std::ostringstream out, err;
};

TEST_F(RecordCommandTest, VerifyAcceptsAGameFileAndRejectsAChangedByte) {
  ASSERT_TRUE(SaveSlot(platform, *test::SamplePlayer(120), 1));
  const std::string path = root.SavePath("save1.dat");
  EXPECT_EQ(Run({"verify", path}), 0);
  EXPECT_EQ(out.str(), "valid player record\n");

  std::vector<uint8_t> bytes = test::ReadBytes(path);
  // Offset 81 is where the record image starts, so this flips one bit inside the image and leaves
  // the header, including the stored digest, untouched.
  bytes[81 + 5000] ^= 0x80;
  test::WriteBytes(path, bytes);
  EXPECT_EQ(Run({"verify", path}), 1);
  EXPECT_EQ(out.str(), "rejected: digest does not match the record\n");
}

TEST_F(RecordCommandTest, DumpShowsTheStoredValues) {
  auto system = test::NewSystem();
  system->Reset();
  system->image.totalFrames = 7200;
  ASSERT_TRUE(WriteSystemRecord(platform, *system));
  EXPECT_EQ(Run({"dump", root.SavePath("save0.dat")}), 0);
  // dump prints exactly the JSON SystemRecordJson gives, plus a newline.
  EXPECT_EQ(out.str(), SystemRecordJson(*system) + "\n");

  ASSERT_TRUE(SaveSlot(platform, *test::SamplePlayer(4242), 2));
  EXPECT_EQ(Run({"dump", root.SavePath("save2.dat")}), 0);
  EXPECT_NE(out.str().find("\"play_frames\": 4242"), std::string::npos) << out.str();
}

TEST_F(RecordCommandTest, RejectedFilesSayWhy) {
  const std::string path = root.SavePath("save3.dat");
  const struct {
    std::vector<uint8_t> file;
    const char* dump;
  } cases[] = {
      {test::ToBytes("QEL.02.00"),
       "{\"kind\": \"player\", \"valid\": false, \"reason\": \"file ends inside its header\"}\n"},
      {test::ToBytes("QEL.01.00 an old save"),
       "{\"kind\": \"unknown\", \"valid\": false, \"reason\": \"wrong magic \\\"QEL.01.00\\\" "
       "(neither player nor system record)\"}\n"},
      {{}, "{\"kind\": \"unknown\", \"valid\": false, \"reason\": \"file ends inside its header\"}\n"},
  };
  // The bare player magic is known but the header ends there; an older magic names no known kind;
  // an empty file is of unknown kind. verify rejects each with a line starting "rejected: ".
  for (const auto& c : cases) {
    test::WriteBytes(path, c.file);
    EXPECT_EQ(Run({"dump", path}), 1);
    EXPECT_EQ(out.str(), c.dump);
    EXPECT_EQ(Run({"verify", path}), 1);
    EXPECT_EQ(out.str().rfind("rejected: ", 0), 0u) << out.str();
  }
  // A file that does not exist is reported like any other unreadable one.
  EXPECT_EQ(Run({"verify", root.SavePath("none.dat")}), 1);
  EXPECT_EQ(out.str(), "rejected: file cannot be read\n");
}

TEST_F(RecordCommandTest, FifoIsRejectedWithoutWaiting) {
  const std::string fifo = root.path() + "/pipe.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // WithinSeconds fails the test instead of hanging if opening the FIFO blocks while waiting for a
  // writer.
  EXPECT_EQ(test::WithinSeconds(5, fifo, [&] { return Run({"verify", fifo}); }), 1);
  EXPECT_EQ(out.str(), "rejected: file cannot be read\n");
}

TEST_F(RecordCommandTest, WrongArgumentsPrintUsage) {
  // No arguments, an unknown verb and verify without a path each return 2.
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"show", "x"}), 2);
  EXPECT_EQ(Run({"verify"}), 2);
  EXPECT_NE(err.str().find("usage"), std::string::npos);
}

}  // namespace
}  // namespace qel
