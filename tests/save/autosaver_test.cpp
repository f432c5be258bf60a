/*
 * Tests the autosaver, whose Tick saves only while the clock phase is 1, counts a countdown down
 * between saves and shifts autosave slots 11 to 20 so that the newest is in 11. Each autosave also
 * writes the system record save0.dat and prints one line per rename of the rotation to the given
 * stream. The fixture runs on a FakePlatform rooted in a temporary folder; AutoSave forces a save
 * by zeroing the countdown, and PlayFramesInSlot reads a slot back to tell which save it holds.
 */
#include "save/autosaver.h"

#include <gtest/gtest.h>

#include <filesystem>  // which slot files exist
#include <sstream>     // captured standard output

#include "platform/fake_platform.h"
#include "save/record_slots.h"
#include "save_test_support.h"

namespace qel {
namespace {

// Counts non-overlapping occurrences of `line`, each search resuming just past the previous match.
int CountLines(const std::string& text, const std::string& line) {
  int count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
  return count;
}

class AutoSaverTest : public ::testing::Test {
 protected:
  // One autosave of a record whose play frames say which save it was.
  void AutoSave(int32_t playFrames) {
    // Play frames mark which save this was; phase 1 is the only one that saves, and countdown 0
    // makes this Tick save.
    player->image.playFrames = playFrames;
    player->image.clockPhase = 1;
    saver.countdown = 0;
    ASSERT_TRUE(saver.Tick(platform, *player, *system, out));
  }
  int32_t PlayFramesInSlot(int slot) {
    auto loaded = test::NewPlayer();
    // -1 stands for a slot that did not load, distinct from every marker AutoSave writes.
    return LoadSlot(platform, *loaded, slot) ? loaded->image.playFrames : -1;
  }

  test::TempRoot root;
  FakePlatform platform{root.path()};
  std::unique_ptr<GadgetFilePlayer> player = test::SamplePlayer(0);
  std::unique_ptr<GadgetFileSystem> system = test::NewSystem();
  InterfaceAutoSaver saver;
  std::ostringstream out;
};

TEST_F(AutoSaverTest, SavesOnlyInThePreparationPhase) {
  saver.Bind();
  player->image.clockPhase = 2;
  // Outside phase 1, Tick neither saves nor changes the countdown.
  EXPECT_FALSE(saver.Tick(platform, *player, *system, out));
  EXPECT_EQ(saver.countdown, 0);
  EXPECT_FALSE(std::filesystem::exists(root.SavePath("save11.dat")));

  player->image.clockPhase = 1;
  EXPECT_TRUE(saver.Tick(platform, *player, *system, out));
  // A save restarts the countdown at 10800 and writes the system record beside autosave slot 11.
  EXPECT_EQ(saver.countdown, 10800);
  EXPECT_TRUE(std::filesystem::exists(root.SavePath("save11.dat")));
  EXPECT_TRUE(std::filesystem::exists(root.SavePath("save0.dat")));
}

TEST_F(AutoSaverTest, CountdownIsClampedThenCountsDown) {
  player->image.clockPhase = 1;
  const struct {
    int32_t before;
    int32_t after;
  } cases[] = {{10800, 10799}, {50000, 10799}, {1, 0}};
  for (const auto& c : cases) {
    saver.countdown = c.before;
    EXPECT_FALSE(saver.Tick(platform, *player, *system, out)) << c.before;
    EXPECT_EQ(saver.countdown, c.after) << c.before;
  }
}

TEST_F(AutoSaverTest, TenAutosavesFillTheSlotsNewestFirst) {
  for (int n = 1; n <= 10; ++n) AutoSave(100 * n);
  for (int slot = 11; slot <= 20; ++slot) {
    // After the saves 100 to 1000, slot 11 holds 1000 and slot 20 holds 100: 100 * (21 - slot).
    EXPECT_EQ(PlayFramesInSlot(slot), 100 * (21 - slot)) << "slot " << slot;
  }
}

TEST_F(AutoSaverTest, EleventhAutosavePushesTheOldestOut) {
  for (int n = 1; n <= 11; ++n) AutoSave(100 * n);
  EXPECT_EQ(PlayFramesInSlot(11), 1100);
  // The eleventh save moves 200 to 1000 down a slot and drops 100, which no slot holds any more.
  EXPECT_EQ(PlayFramesInSlot(20), 200);
  for (int slot = 11; slot <= 20; ++slot) EXPECT_NE(PlayFramesInSlot(slot), 100) << "slot " << slot;
}

// A new autosave that cannot be written moves no older one: after ten failures in a row all ten
// autosaves are still there, in their slots.
TEST_F(AutoSaverTest, FailedWriteKeepsEveryAutosave) {
  for (int n = 1; n <= 10; ++n) AutoSave(100 * n);
  // A non-empty directory at save11.dat.tmp keeps the new autosave's temporary file from being
  // written.
  std::filesystem::create_directories(root.SavePath("save11.dat.tmp/in-the-way"));
  out.str("");
  player->image.clockPhase = 1;
  for (int attempt = 0; attempt < 10; ++attempt) {
    saver.countdown = 0;
    EXPECT_FALSE(saver.Tick(platform, *player, *system, out)) << attempt;
    // A failure still restarts the countdown and shows one message box per attempt; no rename line
    // is printed and every slot keeps its save, so nothing was shifted.
    EXPECT_EQ(saver.countdown, 10800) << attempt;
  }
  EXPECT_EQ(platform.messageBoxes.size(), 10u);
  EXPECT_EQ(out.str(), "");
  for (int slot = 11; slot <= 20; ++slot) {
    EXPECT_EQ(PlayFramesInSlot(slot), 100 * (21 - slot)) << "slot " << slot;
  }
}

// Nine rotation lines per autosave; a missing source file counts as a failed rename.
TEST_F(AutoSaverTest, PrintsOneLinePerRotationStep) {
  AutoSave(100);
  // The first autosave finds no older files, so all nine renames, 11 to 12 up to 19 to 20, fail.
  EXPECT_EQ(CountLines(out.str(), "ファイル名を変更できませんでした。\n"), 9);
  EXPECT_EQ(CountLines(out.str(), "ファイル名を変更しました。\n"), 0);
  out.str("");
  AutoSave(200);
  // At the second autosave only slot 11 exists, so one rename succeeds and the other eight fail.
  EXPECT_EQ(CountLines(out.str(), "ファイル名を変更しました。\n"), 1);  // 11 -> 12
  EXPECT_EQ(CountLines(out.str(), "ファイル名を変更できませんでした。\n"), 8);
}

}  // namespace
}  // namespace qel
