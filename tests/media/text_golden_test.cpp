// `qel-tool text` through the headless SDL backend: a line with a highlighted name and a ruby group,
// drawn with a fixture font made here, compared with its golden picture within a small tolerance.
//
// To renew the golden picture after a deliberate change, run the test with QEL_UPDATE_GOLDEN=1 and
// look at tests/media/golden/text-ruby-highlight.png before keeping it.
#include <gtest/gtest.h>

#include <cstdint>     // pixels
#include <cstdlib>     // getenv, abs
#include <filesystem>  // copying the golden picture
#include <fstream>     // reading pictures
#include <iterator>    // istreambuf_iterator
#include <sstream>     // captured output
#include <string>      // paths
#include <vector>      // pixels

#include "media/text_tool.h"
#include "platform/image_codec.h"
#include "../support/temp_game_root.h"

namespace qel::testing {
namespace {

constexpr int kCell = 32;
constexpr uint32_t kGlyphWhite = 0xFFFFFFFFu;
// The fixture glyph list: 店 長 の み せ A after '?' in cell 0.
constexpr char16_t kCodes[] = {u'?', u'店', u'長', u'の', u'み', u'せ', u'A'};

// Glyph k of the fixture font: an outline of the glyph area around k written in binary as three
// squares, filled for a 1 and hollow for a 0, so that every character looks different and a
// misplaced cell shows.
uint32_t FixtureGlyphPixel(int k, int x, int y) {
  const bool inside = x >= 6 && x <= 25 && y >= 6 && y <= 25;
  const bool outline = inside && (x == 6 || x == 25 || y == 6 || y == 25);
  const int square = (x - 8) / 6;  // squares 0..2 at x = 8, 14, 20, five pixels wide
  const int sx = (x - 8) % 6, sy = y - 13;
  bool bit = false;
  if (x >= 8 && square < 3 && sx < 5 && sy >= 0 && sy < 5) {
    const bool filled = (k >> (2 - square)) & 1;
    bit = filled || sx == 0 || sx == 4 || sy == 0 || sy == 4;
  }
  return outline || bit ? kGlyphWhite : 0;
}

// Writes font 1 (cells of 32, advances 30 and 15) into the game folder.
void WriteFixtureFont(const TempGameRoot& root) {
  root.WriteTable("font.txt", "1\t22\t30\t15\r\n");
  std::string glyphs;
  for (int k = 0; k < int(std::size(kCodes)); ++k)
    glyphs += std::to_string(k) + "\t" + std::to_string(kCodes[k] & 0xFF) + "\t" + std::to_string(kCodes[k] >> 8) +
              "\r\n";
  root.WriteTable("font_cache.txt", glyphs);
  const int w = kCell * int(std::size(kCodes));
  std::vector<uint32_t> sheet(size_t(w) * kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < w; ++x) sheet[size_t(y) * w + x] = FixtureGlyphPixel(x / kCell, x % kCell, y);
  ASSERT_TRUE(EncodePng(root.File("resource/font/image_font01_0.png"), w, kCell, sheet.data(), true));
}

bool ReadPicture(const std::string& path, DecodedImage* out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes, out);
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {24, 16, 8, 0})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
  return true;
}

class TextGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixtureFont(root);
    out = root.File("out/line.png");
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root.path()});
    return RunTextCommand(args, printed, errors);
  }

  uint32_t At(int x, int y) const { return picture.pixels[size_t(y) * picture.width + x]; }
  // Opaque pixels in [x1, x2) x [y1, y2).
  int OpaqueIn(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += (At(x, y) >> 24) == 255;
    return n;
  }

  TempGameRoot root;
  std::string out;
  std::ostringstream printed, errors;
  DecodedImage picture;
};

TEST_F(TextGolden, RubyAndHighlightLineMatchesItsGoldenPicture) {
  ASSERT_EQ(Run({"--font", "1", "【店長】の｜店《みせ》A", "--out", out}), 0) << errors.str();
  ASSERT_TRUE(ReadPicture(out, &picture));
  ASSERT_EQ(picture.width, kTextToolWidth);
  ASSERT_EQ(picture.height, kTextToolHeight);

  // What the picture must show whatever the golden says: the pen starts at (16, 89), so 店 has its
  // outline's top edge at y = 84 + 6 in the highlight colour, の in white at x = 71 + 6 onwards,
  // the ruby over 店 scaled down above the line, and nothing elsewhere.
  EXPECT_EQ(At(20, 90), 0xFF9BFF90u);
  EXPECT_EQ(At(80, 90), 0xFFFFFFFFu);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(5, 100), 0u);
  EXPECT_GT(OpaqueIn(101, 77, 118, 91), 20) << "the ruby み, 17 x 14 pixels over the base";
  EXPECT_EQ(OpaqueIn(0, 0, kTextToolWidth, 77), 0) << "nothing above the ruby";
  EXPECT_EQ(errors.str(), "");

  const std::string golden = std::string(QEL_MEDIA_GOLDEN_DIR) + "/text-ruby-highlight.png";
  if (std::getenv("QEL_UPDATE_GOLDEN")) {
    std::filesystem::copy_file(out, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden picture written to " << golden << "; look at it before keeping it";
  }
  DecodedImage expected;
  ASSERT_TRUE(ReadPicture(golden, &expected)) << "no golden picture at " << golden;
  ASSERT_EQ(expected.width, picture.width);
  ASSERT_EQ(expected.height, picture.height);
  int differing = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t a = At(x, y), b = expected.pixels[size_t(y) * expected.width + x];
      if (Near(a, b, 2)) continue;
      if (++differing <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << a << " != " << b;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(TextGolden, BudgetIsReportedAndMissingCharactersNamed) {
  ASSERT_EQ(Run({"--font", "1", "--budget", "2", "店長の猫", "--out", out}), 0);
  EXPECT_EQ(printed.str(), "budget 0\n");
  EXPECT_NE(errors.str().find("U+732B"), std::string::npos) << errors.str();
  ASSERT_TRUE(ReadPicture(out, &picture));
  EXPECT_EQ(At(20, 90), 0xFFFFFFFFu);
  EXPECT_EQ(At(80, 90), 0u) << "the third character is beyond the budget";
}

TEST_F(TextGolden, BadArgumentsAreRefused) {
  EXPECT_EQ(Run({"--font", "1", "text"}), 2);
  EXPECT_EQ(Run({"--font", "x", "text", "--out", out}), 2);
  EXPECT_EQ(Run({"--font", "1", "--scale", "0", "text", "--out", out}), 2);
  EXPECT_EQ(Run({"--font", "1", "one", "two", "--out", out}), 2);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace qel::testing
