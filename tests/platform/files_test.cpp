// Data files: archives written and read back through GameFiles and the SDL backend, and the
// line rules of FileReadLine.
#include <gtest/gtest.h>

#include <filesystem>  // removing the packed folder
#include <string>      // file contents
#include <vector>      // bytes and lines

#include "platform/archive.h"
#include "platform/game_files.h"
#include "platform/sdl_platform.h"
#include "../support/temp_game_root.h"

namespace qel {
namespace {

constexpr const char* kKey = QEL_ARCHIVE_KEY;
const std::string kStage = "1\t10\r\n2\t20\r\n";

// Packs <root>/data into <root>/data.dat and removes the loose folder.
void PackDataFolder(const testing::TempGameRoot& root, std::string_view key) {
  // ASSERT_TRUE inside a void helper only returns from the helper, so a failed pack still lets the
  // calling test run on and fail at its own checks.
  ASSERT_TRUE(WriteArchive(root.File("data"), root.File("data.dat"), key));
  // With the loose folder gone, every later read under data must be answered from data.dat.
  std::filesystem::remove_all(root.File("data"));
}

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Archive, FilesAbsentOnDiskAreReadFromTheFolderArchive) {
  testing::TempGameRoot root;
  root.Write("data/event/stage.txt", kStage);
  root.Write("data/event/empty.txt", "");
  // The explicit length keeps the leading NUL byte, which a plain C-string constructor would treat
  // as the end.
  root.Write("data/face.bin", std::string("\0\x01\xFF", 3));
  PackDataFolder(root, kKey);

  GameFiles files(root.path(), kKey);
  std::vector<uint8_t> bytes;
  // Callers use backslash paths; the archive was written from a folder with forward slashes, so
  // the lookup has to map between them.
  ASSERT_TRUE(files.ReadWhole("data\\event\\stage.txt", &bytes));
  EXPECT_EQ(AsText(bytes), kStage);
  EXPECT_EQ(files.Size("data\\event\\stage.txt"), (long long)kStage.size());
  EXPECT_EQ(files.Size("data\\EVENT\\Stage.TXT"), (long long)kStage.size()) << "entry names ignore case";
  EXPECT_EQ(files.Size("data\\event\\empty.txt"), 0);
  ASSERT_TRUE(files.ReadWhole("data\\face.bin", &bytes));
  EXPECT_EQ(AsText(bytes), std::string("\0\x01\xFF", 3));
  EXPECT_EQ(files.Size("data\\event\\missing.txt"), -1);
  // The entry exists under data, so a lookup under a different top folder must not fall through to
  // data.dat.
  EXPECT_EQ(files.Size("resource\\event\\stage.txt"), -1) << "only the first folder's archive is asked";
}

TEST(Archive, ContentsAreObscuredAndAWrongKeyFindsNothing) {
  testing::TempGameRoot root;
  root.Write("data/event/stage.txt", kStage);
  PackDataFolder(root, kKey);
  std::vector<uint8_t> raw;
  // Built without a key, GameFiles hands back data.dat as an ordinary loose file, giving its raw
  // stored bytes.
  ASSERT_TRUE(GameFiles(root.path()).ReadWhole("data.dat", &raw));
  EXPECT_EQ(AsText(raw).find("stage.txt"), std::string::npos);
  EXPECT_EQ(AsText(raw).find("1\t10"), std::string::npos);
  // A wrong key does not raise an error; the entry is simply not found, and Size reports -1.
  EXPECT_EQ(GameFiles(root.path(), "another key").Size("data\\event\\stage.txt"), -1);
}

TEST(Archive, ALooseFileWinsOverThePackedOne) {
  testing::TempGameRoot root;
  root.Write("data/event/stage.txt", kStage);
  PackDataFolder(root, kKey);
  // Writing after packing recreates the loose folder beside data.dat, with different contents.
  root.Write("data/event/stage.txt", "loose\r\n");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(GameFiles(root.path(), kKey).ReadWhole("data\\event\\stage.txt", &bytes));
  EXPECT_EQ(AsText(bytes), "loose\r\n");
}

TEST(Archive, TheBackendReadsLinesFromArchivesWithoutInit) {
  testing::TempGameRoot root;
  root.Write("data/event/stage.txt", kStage);
  PackDataFolder(root, kKey);
  // Init is never called, so file reads must work on a freshly constructed backend.
  SdlPlatform platform(root.path());
  EXPECT_EQ(platform.FileSize("data\\event\\stage.txt"), (long long)kStage.size());
  const int file = platform.FileOpen("data\\event\\stage.txt");
  ASSERT_GT(file, 0);
  char line[64];
  std::vector<std::string> lines;
  while (!platform.FileEof(file)) {
    // 64 bytes holds each line of kStage, so no line is cut here.
    ASSERT_GE(platform.FileReadLine(file, line, sizeof line), 0);
    lines.emplace_back(line);
  }
  platform.FileClose(file);
  EXPECT_EQ(lines, (std::vector<std::string>{"1\t10", "2\t20"}));
}

// ---- line rules ----------------------------------------------------------------------------

struct LineCase {
  const char* name;
  std::string content;
  int bufferSize;
  std::vector<std::string> lines;
};

// With bufferSize 4, each read returns at most 3 bytes, so "abcdefg" comes back as "abc", "def",
// "g" and the CRLF is dropped.
const LineCase kLineCases[] = {
    {"crlf_ends_lines", "ab\r\ncd\r\n", 16, {"ab", "cd"}},
    {"last_line_without_end", "ab\r\ncd", 16, {"ab", "cd"}},
    {"lf_alone_stays_in_the_line", "ab\ncd\n", 16, {"ab\ncd\n"}},
    {"cr_alone_stays_in_the_line", "ab\rcd\r\n", 16, {"ab\rcd"}},
    {"long_line_is_cut_at_size_minus_one", "abcdefg\r\n", 4, {"abc", "def", "g"}},
    // 0x82 0xA0 is one double-byte character; it must not be split by the cut after 3 bytes.
    {"cut_never_splits_a_double_byte_character", "ab\x82\xA0z\r\n", 4, {"ab", "\x82\xA0z"}},
    {"empty_lines_count", "\r\n\r\nx\r\n", 8, {"", "", "x"}},
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, FileReadLineSplitsAsTheGameExpects) {
  const LineCase& c = GetParam();
  testing::TempGameRoot root;
  root.Write("data/t.txt", c.content);
  SdlPlatform platform(root.path());
  const int file = platform.FileOpen("data\\t.txt");
  ASSERT_GT(file, 0);
  std::vector<std::string> lines;
  // The buffer is exactly bufferSize long, so a write past the stated size would land outside the
  // vector.
  std::vector<char> buffer(size_t(c.bufferSize));
  // The cap of 10 reads stops the loop if FileEof never turns true.
  while (!platform.FileEof(file) && lines.size() < 10) {
    const int n = platform.FileReadLine(file, buffer.data(), c.bufferSize);
    ASSERT_GE(n, 0);
    // The returned count, not a terminator, sets the length, so each string is the exact bytes
    // reported.
    lines.emplace_back(buffer.data(), size_t(n));
  }
  // Once the end is reached, any further read reports -1 rather than an empty line.
  EXPECT_EQ(platform.FileReadLine(file, buffer.data(), c.bufferSize), -1);
  platform.FileClose(file);
  EXPECT_EQ(lines, c.lines);
}

// Each case's name becomes its test name, so a failure points straight at its row in kLineCases.
INSTANTIATE_TEST_SUITE_P(Cases, LineRules, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel
