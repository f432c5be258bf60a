/*
 * Tests record files: a 9-byte magic, a 4-byte digest length of 64, a 64-character SHA-256 hex
 * digest of the image, a 4-byte record length, then the image itself from offset 81.
 * ReadRecordFile and ParseRecord return a RecordStatus and set the target's invalid flag on every
 * rejection. LoadSlot resets a player record it rejects, and ReadSystemRecord replaces a rejected
 * system file with defaults written at once, moving a damaged one aside first. A write goes to a
 * ".tmp" name before taking the slot's name; failures show one message box and leave the old file
 * as it was.
 */
#include "save/record_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo
#include <cerrno>      // a stale EINTR

#include <cstring>     // memcmp, memcpy on images
#include <filesystem>  // copying, directories in the way
#include <functional>  // file mutations in the case table
#include <sstream>     // the damaged-settings line

#include "platform/fake_platform.h"
#include "save/record_slots.h"
#include "save/sha256.h"
#include "save_test_support.h"

namespace qel {
namespace {

// Header fields: 9 magic bytes, the 4-byte digest length at 9, 64 digest characters from 13, the
// 4-byte record length at 77, and the image from 81.
constexpr size_t kDigestAt = 13;
constexpr size_t kLengthAt = 77;
constexpr size_t kImageAt = 81;

// Overwrites a 4-byte header field in place, in host byte order; the digest is not recomputed, so
// only the changed field can cause a rejection.
void PutInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

class RecordFileTest : public ::testing::Test {
 protected:
  test::TempRoot root;
  FakePlatform platform{root.path()};
};

TEST_F(RecordFileTest, SystemFileHasTheHeaderThenTheImage) {
  auto system = test::NewSystem();
  system->Reset();
  system->image.totalFrames = 3600;
  ASSERT_TRUE(WriteSystemRecord(platform, *system));

  const std::vector<uint8_t> file = test::ReadBytes(root.SavePath("save0.dat"));
  // 44988 is the size of the system image, so the file is the 81-byte header plus the image and
  // nothing more.
  ASSERT_EQ(file.size(), kImageAt + 44988);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 9), "QEL.03.00");
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 9, file.begin() + 13), (std::vector<uint8_t>{64, 0, 0, 0}));
  EXPECT_EQ(std::string(file.begin() + kDigestAt, file.begin() + kLengthAt), Sha256Hex(&system->image, 44988));
  // Bytes BC AF 00 00, least significant first: 0xAFBC = 175 * 256 + 188 = 44988.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + kLengthAt, file.begin() + kImageAt),
            (std::vector<uint8_t>{0xBC, 0xAF, 0, 0}));  // 44,988
  EXPECT_EQ(std::memcmp(file.data() + kImageAt, &system->image, 44988), 0);
}

TEST_F(RecordFileTest, PlayerRecordRoundTrip) {
  auto saved = test::SamplePlayer(4321);
  ASSERT_TRUE(SaveSlot(platform, *saved, 3));
  // 165768 is the size of the player image.
  EXPECT_EQ(test::ReadBytes(root.SavePath("save3.dat")).size(), kImageAt + 165768);

  auto loaded = test::NewPlayer();
  // An interrupted call earlier may leave errno at EINTR; reads that succeed must not be retried.
  errno = EINTR;
  // The load must succeed although errno is EINTR on entry, so a leftover errno must not count as
  // a failed read.
  ASSERT_TRUE(LoadSlot(platform, *loaded, 3));
  EXPECT_EQ(std::memcmp(&loaded->image, &saved->image, sizeof saved->image), 0);
  // A successful load shows no message box.
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(RecordFileTest, SystemRecordRoundTrip) {
  auto saved = test::NewSystem();
  saved->Reset();
  saved->image.mute = 1;
  saved->image.readMarks[321] = 1;
  saved->image.rememberedSkills[5][2] = 44;
  ASSERT_TRUE(WriteSystemRecord(platform, *saved));

  auto loaded = test::NewSystem();
  ReadSystemRecord(platform, *loaded);
  EXPECT_EQ(std::memcmp(&loaded->image, &saved->image, sizeof saved->image), 0);
}

TEST_F(RecordFileTest, SaveCopiedToAnotherSlotLoadsThere) {
  ASSERT_TRUE(SaveSlot(platform, *test::SamplePlayer(900), 2));
  // Nothing in the file ties it to a slot number, so a copy loads under any slot.
  std::filesystem::copy_file(root.SavePath("save2.dat"), root.SavePath("save7.dat"));
  auto loaded = test::NewPlayer();
  ASSERT_TRUE(LoadSlot(platform, *loaded, 7));
  EXPECT_EQ(loaded->image.playFrames, 900);
}

// A record whose invalid flag is set in memory (say after a failed load) still writes a file
// that reads back as valid.
TEST_F(RecordFileTest, WrittenFilesAlwaysCarryAClearInvalidFlag) {
  auto player = test::SamplePlayer(500);
  // The flag is set only in memory; SaveSlot writes it cleared.
  player->image.invalid = 1;
  ASSERT_TRUE(SaveSlot(platform, *player, 1));
  auto loaded = test::NewPlayer();
  ASSERT_TRUE(LoadSlot(platform, *loaded, 1));
  EXPECT_EQ(loaded->image.invalid, 0);
}

// ---- rejected files ------------------------------------------------------------------------

struct BadFile {
  const char* name;
  // Each spoil changes a fresh, valid player file in one way; expected is the status that change
  // must produce.
  std::function<void(std::vector<uint8_t>&)> spoil;  // applied to a valid player file
  RecordStatus expected;
};

// Encodes a player image with any length and magic, so tests can build files with an older magic
// or a wrong length field.
std::vector<uint8_t> EncodedPlayerFile(const GadgetFilePlayer& player, int32_t length, std::string_view magic) {
  return test::ToBytes(EncodeRecordFile(&player.image, length, magic));
}

// Cases cover a changed image byte, a changed digest character, the system magic, files cut inside
// the header and inside the image, each length field out of range in both directions, and a set
// invalid flag under a matching digest.
const BadFile kBadPlayerFiles[] = {
    {"one byte of the image changed", [](auto& f) { f[kImageAt + 1400] ^= 0x01; }, RecordStatus::kWrongDigest},
    {"one digest character changed", [](auto& f) { f[kDigestAt] = f[kDigestAt] == 'a' ? 'b' : 'a'; },
     RecordStatus::kWrongDigest},
    {"system magic", [](auto& f) { f[6] = '3'; }, RecordStatus::kWrongMagic},
    {"empty file", [](auto& f) { f.clear(); }, RecordStatus::kShortHeader},
    {"shorter than its header", [](auto& f) { f.resize(40); }, RecordStatus::kShortHeader},
    {"ends inside the image", [](auto& f) { f.resize(kImageAt + 1000); }, RecordStatus::kShortRecord},
    {"digest length 65", [](auto& f) { PutInt32(f, 9, 65); }, RecordStatus::kBadDigestLength},
    {"digest length negative", [](auto& f) { PutInt32(f, 9, -1); }, RecordStatus::kBadDigestLength},
    {"record length above the record", [](auto& f) { PutInt32(f, kLengthAt, 165769); },
     RecordStatus::kBadRecordLength},
    {"record length negative", [](auto& f) { PutInt32(f, kLengthAt, INT32_MIN); }, RecordStatus::kBadRecordLength},
    {"record length below the record", [](auto& f) { PutInt32(f, kLengthAt, 165664); },
     RecordStatus::kBadRecordLength},
    {"invalid flag set under a fitting digest",
     [](auto& f) {
       // Offset 4 of the player image is its invalid flag; the digest is recomputed over the
       // changed image, so the flag alone causes the rejection.
       f[kImageAt + 4] = 1;
       const std::string digest = Sha256Hex(f.data() + kImageAt, 165768);
       std::memcpy(f.data() + kDigestAt, digest.data(), 64);
     },
     RecordStatus::kFlaggedInvalid},
};

TEST_F(RecordFileTest, BadPlayerFilesAreRejectedForTheirReason) {
  auto player = test::SamplePlayer(777);
  for (const BadFile& bad : kBadPlayerFiles) {
    // Each case starts from an unspoiled file, so no case carries damage into the next.
    std::vector<uint8_t> file = EncodedPlayerFile(*player, 165768, kPlayerMagic);
    bad.spoil(file);
    test::WriteBytes(root.SavePath("save5.dat"), file);
    auto loaded = test::NewPlayer();
    EXPECT_EQ(ReadRecordFile(root.SavePath("save5.dat"), &loaded->image, 165768, kPlayerMagic), bad.expected)
        << bad.name;
    // Every rejection leaves the invalid flag set in the target image.
    EXPECT_EQ(loaded->image.invalid, 1) << bad.name;
  }
}

// Loading a rejected slot resets the record, so the slot shows as empty (play frames 0).
TEST_F(RecordFileTest, RejectedSlotLoadsAsAResetRecord) {
  auto player = test::SamplePlayer(777);
  for (const BadFile& bad : kBadPlayerFiles) {
    std::vector<uint8_t> file = EncodedPlayerFile(*player, 165768, kPlayerMagic);
    bad.spoil(file);
    test::WriteBytes(root.SavePath("save5.dat"), file);
    // Starting from a sample record makes the reset visible: play frames, funds and flag 54 must
    // all read zero afterwards.
    auto loaded = test::SamplePlayer(1);
    EXPECT_FALSE(LoadSlot(platform, *loaded, 5)) << bad.name;
    EXPECT_EQ(loaded->image.playFrames, 0) << bad.name;
    EXPECT_EQ(loaded->image.funds, 0) << bad.name;
    EXPECT_EQ(loaded->image.storyFlags[54], 0) << bad.name;
  }
}

TEST_F(RecordFileTest, MissingSlotLoadsAsAResetRecord) {
  auto loaded = test::SamplePlayer(1);
  EXPECT_FALSE(LoadSlot(platform, *loaded, 9));
  EXPECT_EQ(loaded->image.playFrames, 0);
  // An absent file reports kMissing, a status of its own apart from the rejections above.
  EXPECT_EQ(ReadRecordFile(root.SavePath("save9.dat"), &loaded->image, 165768, kPlayerMagic),
            RecordStatus::kMissing);
}

TEST_F(RecordFileTest, ReleaseZeroNineFilesAreRejected) {
  auto old = test::SamplePlayer(3000);
  // A file with the older magic and a length of 165664, 104 bytes less than the current player
  // image.
  test::WriteBytes(root.SavePath("save4.dat"), EncodedPlayerFile(*old, 165664, "QEL.01.00"));
  auto loaded = test::NewPlayer();
  // Both magic and length are wrong here, and the magic is what is reported.
  EXPECT_EQ(ReadRecordFile(root.SavePath("save4.dat"), &loaded->image, 165768, kPlayerMagic),
            RecordStatus::kWrongMagic);
  EXPECT_FALSE(LoadSlot(platform, *loaded, 4));
  EXPECT_EQ(loaded->image.playFrames, 0);
}

// A file whose header is wrong is not read over the record: a system file in a player slot leaves
// the record as it was, apart from the invalid flag.
TEST_F(RecordFileTest, RejectedHeaderLeavesTheRecordAlone) {
  auto system = test::NewSystem();
  system->Reset();
  // Nonzero marks would show if the system image were copied over the player one.
  std::memset(system->image.readMarks, 0x77, sizeof system->image.readMarks);
  test::WriteBytes(root.SavePath("save5.dat"), test::ToBytes(EncodeRecordFile(&system->image, 44988, kSystemMagic)));
  auto player = test::SamplePlayer(321);
  auto before = test::SamplePlayer(321);
  EXPECT_EQ(ReadRecordFile(root.SavePath("save5.dat"), &player->image, 165768, kPlayerMagic),
            RecordStatus::kWrongMagic);
  EXPECT_EQ(player->image.invalid, 1);
  // With the flag cleared by hand, the rest of the image must equal a fresh copy of the same
  // sample.
  player->image.invalid = 0;
  EXPECT_EQ(std::memcmp(&player->image, &before->image, sizeof before->image), 0);
}

// The system record's caller rule: defaults, written at once.
struct BadSystemFile {
  const char* name;
  // A negative length marks the case whose file is cut to 20 bytes, inside the header.
  int32_t length;
  std::string_view magic;
};

TEST_F(RecordFileTest, RejectedSystemFileIsReplacedByTheDefaults) {
  const BadSystemFile cases[] = {
      {"player magic", 44988, kPlayerMagic},
      {"release 0.9.0", 44988, "QEL.01.00"},
      {"shorter than its header", -1, kSystemMagic},
  };
  for (const BadSystemFile& bad : cases) {
    auto written = test::NewSystem();
    written->Reset();
    written->image.musicVolume = 77;
    std::vector<uint8_t> file = test::ToBytes(
        EncodeRecordFile(&written->image, bad.length < 0 ? 44988 : bad.length, bad.magic));
    if (bad.length < 0) file.resize(20);
    test::WriteBytes(root.SavePath("save0.dat"), file);

    auto system = test::NewSystem();
    ReadSystemRecord(platform, *system);
    // The defaults give 20 for music volume and 1 for showFps, not the 77 written into the
    // rejected file.
    EXPECT_EQ(system->image.musicVolume, 20) << bad.name;
    EXPECT_EQ(system->image.showFps, 1) << bad.name;
    auto reread = test::NewSystem();
    // The defaults must already be on disk as a valid system file.
    EXPECT_EQ(ReadRecordFile(root.SavePath("save0.dat"), &reread->image, 44988, kSystemMagic),
              RecordStatus::kValid)
        << bad.name << ": defaults not written";
  }
}

// A damaged settings file is moved aside, never overwritten, and a line says where it went; the
// defaults take its name.
TEST_F(RecordFileTest, DamagedSystemFileIsKeptBesideTheDefaults) {
  auto written = test::NewSystem();
  written->Reset();
  written->image.readMarks[321] = 1;
  ASSERT_TRUE(WriteSystemRecord(platform, *written));
  std::vector<uint8_t> damaged = test::ReadBytes(root.SavePath("save0.dat"));
  // One flipped bit in the image breaks the digest.
  damaged[kImageAt + 200] ^= 0x04;  // one bit
  std::vector<std::vector<uint8_t>> keptBytes;

  for (int n = 1; n <= 2; ++n) {
    // A different byte each round makes each kept copy distinct, so the check below can tell the
    // first from the second.
    damaged[kImageAt + 500] = uint8_t(n);  // each round's file differs
    test::WriteBytes(root.SavePath("save0.dat"), damaged);
    keptBytes.push_back(damaged);
    std::ostringstream out;
    auto system = test::NewSystem();
    ReadSystemRecord(platform, *system, out);

    // Kept copies are numbered, 1 then 2, so the second round does not overwrite the first round's
    // copy.
    const std::string kept = root.SavePath("save0.dat.damaged-" + std::to_string(n));
    EXPECT_EQ(system->image.musicVolume, 20) << n;
    EXPECT_EQ(system->image.readMarks[321], 0) << n;
    // The printed line gives both the reason and the path of the kept copy.
    EXPECT_NE(out.str().find("digest does not match the record"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(kept), std::string::npos) << out.str();
    auto reread = test::NewSystem();
    EXPECT_EQ(ReadRecordFile(root.SavePath("save0.dat"), &reread->image, 44988, kSystemMagic), RecordStatus::kValid);
  }
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(test::ReadBytes(root.SavePath("save0.dat.damaged-" + std::to_string(n))), keptBytes[size_t(n - 1)]) << n;
  }
  // Damage is reported on the stream only, never by a message box.
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(RecordFileTest, MissingSystemFileSaysNothing) {
  std::ostringstream out;
  auto system = test::NewSystem();
  ReadSystemRecord(platform, *system, out);
  // An absent file is not damage: no line is printed, and the defaults are still written.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(system->image.musicVolume, 20);
  EXPECT_TRUE(std::filesystem::exists(root.SavePath("save0.dat")));
}

// Only regular files are read: a FIFO, a directory or a device under a slot's name is unreadable,
// at once. (A FIFO opened for reading would otherwise wait for a writer that never comes.)
TEST_F(RecordFileTest, OnlyRegularFilesAreRead) {
  // The save folder must exist before the FIFO, directory and link can be placed in it.
  std::filesystem::create_directories(root.path() + "/save");
  ASSERT_EQ(::mkfifo(root.SavePath("save5.dat").c_str(), 0644), 0);
  std::filesystem::create_directories(root.SavePath("save6.dat"));
  // A link to a device that would give endless zeros to a reader.
  std::filesystem::create_symlink("/dev/zero", root.SavePath("save7.dat"));
  for (const char* name : {"save5.dat", "save6.dat", "save7.dat"}) {
    const std::string path = root.SavePath(name);
    // WithinSeconds turns a blocking open into a failure instead of a hang.
    EXPECT_EQ(test::WithinSeconds(5, path, [&] {
                auto loaded = test::NewPlayer();
                return ReadRecordFile(path, &loaded->image, 165768, kPlayerMagic);
              }),
              RecordStatus::kUnreadable)
        << name;
  }
  auto loaded = test::SamplePlayer(1);
  // LoadSlot on the FIFO must return promptly, report failure and reset the record.
  EXPECT_FALSE(test::WithinSeconds(5, root.SavePath("save5.dat"), [&] { return LoadSlot(platform, *loaded, 5); }));
  EXPECT_EQ(loaded->image.playFrames, 0);
}

// A record length that fits the file but not the caller's buffer must not be read into it.
TEST(RecordParse, NeverWritesPastTheRecord) {
  uint8_t image[40] = {};
  // A valid 40-byte record whose header claims 40 bytes, while the target below offers only 32.
  const std::string file = EncodeRecordFile(image, 40, kPlayerMagic);
  struct Guarded {
    uint8_t record[32];
    uint8_t guard[16];
  } target{};
  // The guard bytes after the 32-byte buffer must keep their 0x5A pattern, showing nothing was
  // copied past it.
  std::memset(target.guard, 0x5A, sizeof target.guard);
  EXPECT_EQ(ParseRecord(test::ToBytes(file), target.record, 32, kPlayerMagic), RecordStatus::kBadRecordLength);
  for (const uint8_t b : target.guard) ASSERT_EQ(b, 0x5A);
}

// ---- failed writes -------------------------------------------------------------------------

struct Obstacle {
  const char* name;
  // Each obstacle changes the save tree so that the next write of slot 6 fails.
  std::function<void(const test::TempRoot&)> place;
};

TEST_F(RecordFileTest, FailedWriteShowsTheMessageAndKeepsTheOldFile) {
  const Obstacle obstacles[] = {
      {"temporary name taken by a directory",
       [](const test::TempRoot& r) { std::filesystem::create_directories(r.SavePath("save6.dat.tmp/x")); }},
      {"save directory unreadable as a directory",
       [](const test::TempRoot& r) {
         // The save folder, with the old save6.dat, moves to "kept", and a regular file takes its
         // name, so nothing can be created under save.
         std::filesystem::rename(r.path() + "/save", r.path() + "/kept");
         test::WriteBytes(r.path() + "/save", {1, 2, 3});
       }},
  };
  for (const Obstacle& obstacle : obstacles) {
    // Each round starts from a clean tree with no recorded message boxes.
    std::filesystem::remove_all(root.path() + "/save");
    std::filesystem::remove_all(root.path() + "/kept");
    platform.messageBoxes.clear();
    ASSERT_TRUE(SaveSlot(platform, *test::SamplePlayer(100), 6));
    const std::vector<uint8_t> before = test::ReadBytes(root.SavePath("save6.dat"));
    obstacle.place(root);

    EXPECT_FALSE(SaveSlot(platform, *test::SamplePlayer(200), 6)) << obstacle.name;
    ASSERT_EQ(platform.messageBoxes.size(), 1u) << obstacle.name;
    EXPECT_EQ(platform.messageBoxes[0].text, "データの書き込みに失敗しました。");
    EXPECT_EQ(platform.messageBoxes[0].caption, "Velnora");
    EXPECT_EQ(platform.messageBoxes[0].buttons, MessageButtons::kOk);
    // Once the folder is moved, the old file lives at kept/save6.dat.
    const std::string kept = std::filesystem::exists(root.path() + "/kept") ? root.path() + "/kept/save6.dat"
                                                                            : root.SavePath("save6.dat");
    EXPECT_EQ(test::ReadBytes(kept), before) << obstacle.name << ": old file changed";
  }
}

// Whatever sits under the temporary name (a stale file, a link to another file, a dangling link)
// is replaced by a new file; a link is never followed.
TEST_F(RecordFileTest, TemporaryNameIsNeverFollowed) {
  const std::string victim = root.path() + "/victim.txt";
  const std::vector<uint8_t> victimBytes = test::ToBytes("not a record");
  // Each leftover sits at save3.dat.tmp before the write; the victim file outside the save folder
  // must stay as it was.
  const Obstacle leftovers[] = {
      {"stale file", [](const test::TempRoot& r) { test::WriteBytes(r.SavePath("save3.dat.tmp"), {9, 9, 9}); }},
      {"link to a file",
       [&](const test::TempRoot& r) { std::filesystem::create_symlink(victim, r.SavePath("save3.dat.tmp")); }},
      {"dangling link",
       [](const test::TempRoot& r) {
         std::filesystem::create_symlink(r.path() + "/nowhere.dat", r.SavePath("save3.dat.tmp"));
       }},
  };
  for (const Obstacle& leftover : leftovers) {
    std::filesystem::remove_all(root.path() + "/save");
    std::filesystem::create_directories(root.path() + "/save");
    test::WriteBytes(victim, victimBytes);
    leftover.place(root);

    EXPECT_TRUE(SaveSlot(platform, *test::SamplePlayer(300), 3)) << leftover.name;
    EXPECT_EQ(test::ReadBytes(victim), victimBytes) << leftover.name;
    // Writing through the dangling link would have created nowhere.dat.
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/nowhere.dat")) << leftover.name;
    EXPECT_FALSE(std::filesystem::is_symlink(root.SavePath("save3.dat"))) << leftover.name;
    // symlink_status looks at the name itself, so a leftover link, even a dangling one, would
    // still count as existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root.SavePath("save3.dat.tmp"))))
        << leftover.name;
    auto loaded = test::NewPlayer();
    ASSERT_TRUE(LoadSlot(platform, *loaded, 3)) << leftover.name;
    EXPECT_EQ(loaded->image.playFrames, 300) << leftover.name;
  }
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(RecordFileTest, FailedRenameLeavesNoTemporaryFile) {
  // A non-empty directory at the final name makes the rename onto it fail once the temporary file
  // has been written.
  std::filesystem::create_directories(root.SavePath("save8.dat/occupied"));
  EXPECT_FALSE(SaveSlot(platform, *test::SamplePlayer(100), 8));
  EXPECT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(root.SavePath("save8.dat.tmp")));
}

TEST_F(RecordFileTest, EachWriteOutcomeIsReportedAsWhatHappened) {
  const struct {
    WriteOutcome outcome;
    std::string_view text;
  } cases[] = {
      {WriteOutcome::kWritten, ""},
      {WriteOutcome::kNotFlushed, "データを書き込みましたが、ディスクへの反映を確認できませんでした。"},
      {WriteOutcome::kFailed, "データの書き込みに失敗しました。"},
  };
  // A complete write has no text; a write that reached the file but could not be confirmed on disk
  // has a message of its own.
  for (const auto& c : cases) EXPECT_EQ(WriteOutcomeText(c.outcome), c.text) << int(c.outcome);

  // A plain write is complete and says nothing; one in the way of a directory changes nothing.
  auto system = test::NewSystem();
  std::filesystem::create_directories(root.path() + "/save");
  // sizeof gives the system image size, 44988, and a save folder that exists lets the write
  // complete.
  EXPECT_EQ(WriteRecordFileOutcome(root.SavePath("save0.dat"), &system->image, int32_t(sizeof system->image),
                                   kSystemMagic),
            WriteOutcome::kWritten);
  // A directory at the final name makes the write report kFailed.
  std::filesystem::create_directories(root.SavePath("save9.dat/occupied"));
  EXPECT_EQ(WriteRecordFileOutcome(root.SavePath("save9.dat"), &system->image, int32_t(sizeof system->image),
                                   kSystemMagic),
            WriteOutcome::kFailed);
}

}  // namespace
}  // namespace qel
