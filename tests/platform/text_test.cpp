// Shift-JIS conversion of the game's own texts and the key mapping from SDL scancodes.
#include <gtest/gtest.h>

#include <string>  // texts

#include "platform/platform.h"
#include "platform/sdl_keymap.h"
#include "platform/sdl_platform.h"
#include "platform/sjis.h"

namespace qel {
namespace {

// "リセットしますか？" as the game stores it.
const std::string kResetQuestionSjis =
    "\x83\x8A\x83\x5A\x83\x62\x83\x67\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";

// The conversions need no Init: the platform is only constructed here.
TEST(ShiftJis, ConvertsTheGamesTextsBothWaysWithoutInit) {
  SdlPlatform platform(".");
  EXPECT_EQ(platform.Utf8ToSjis("リセットしますか？"), kResetQuestionSjis);
  EXPECT_EQ(platform.SjisToUtf8(kResetQuestionSjis), "リセットしますか？");
  EXPECT_EQ(platform.SjisToUtf16(kResetQuestionSjis), u"リセットしますか？");
  EXPECT_EQ(platform.SjisToUtf8("data\\event\\stage.txt"), "data\\event\\stage.txt") << "ASCII passes unchanged";
  // 0xB1 stands alone as a half-width katakana, so it converts without a second byte.
  EXPECT_EQ(platform.SjisToUtf16("\xB1"), u"ｱ") << "half-width katakana is one byte";
}

TEST(ShiftJis, BadBytesAndUnmappableCharactersBecomeQuestionMarks) {
  SdlPlatform platform(".");
  // 0xA0 gives one '?', and the byte after it is read normally; a lead byte with nothing after it
  // also gives one '?'.
  EXPECT_EQ(platform.SjisToUtf8("a\xA0" "b"), "a?b");
  EXPECT_EQ(platform.SjisToUtf8("a\x83"), "a?") << "a lead byte cut off at the end";
  EXPECT_EQ(platform.Utf8ToSjis("1€2"), "1?2");
}

// Text drawn every frame is converted through tables made from the code page converter; they must
// give what the converter gives for every byte, every pair, a text cut short and a full buffer.
TEST(ShiftJis, TheConverterForDrawnTextMatchesTheCodePageEverywhere) {
  // ToUtf16 is the table path used for drawn text, ToUtf16ByConverter the reference; each writes
  // at most `capacity` units and returns how many it wrote.
  SjisConverter converter;
  std::u16string byTable(8, u'\0'), byConverter(8, u'\0');
  // Two outputs are the same only if both wrote the same number of units and those units match;
  // slots past the count are ignored.
  const auto same = [&](const std::string& text, size_t capacity) {
    const size_t a = converter.ToUtf16(text, byTable.data(), capacity);
    const size_t b = converter.ToUtf16ByConverter(text, byConverter.data(), capacity);
    return a == b && byTable.compare(0, a, byConverter, 0, b) == 0;
  };
  int differing = 0;
  for (int lead = 0; lead < 256; ++lead) {
    // Each byte is tried alone (a lead cut off at the end) and before 'a'; the inner loop tries
    // every pair followed by 'z', covering all 65,536 pairs. differing counts failing cases, not
    // failing bytes.
    if (!same(std::string(1, char(lead)) + "a", 8) || !same(std::string(1, char(lead)), 8)) ++differing;
    for (int trail = 0; trail < 256; ++trail) {
      if (!same({char(lead), char(trail), 'z'}, 8)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // Capacity 4 cuts the question short after four units, and both paths must stop at the same
  // place.
  EXPECT_TRUE(same(kResetQuestionSjis, 4)) << "stops when the buffer is full";
  // 0x83 followed by a space is no valid pair: it gives '?' and the space is read again, then 0xA0
  // gives another '?', five units in all.
  const size_t units = converter.ToUtf16("a\x83 b\xA0", byTable.data(), 8);
  EXPECT_EQ(byTable.substr(0, units), u"a? b?") << "a bad pair gives '?' and its second byte is read again";
}

// SDL scancodes are USB HID keyboard usage numbers.
struct KeyCase {
  int scancode;
  int code;
};

TEST(KeyMap, KeysTheGameUsesMapToTheirCodes) {
  const KeyCase cases[] = {
      {41, key::kEscape}, {63, key::kF6},     {69, key::kF12},   {224, key::kLControl}, {228, key::kRControl},
      {82, key::kUp},     {81, key::kDown},   {80, key::kLeft},  {79, key::kRight},     {29, key::kZ},
      {27, key::kX},      {6, key::kC},       {4, key::kA},      {22, key::kS},         {7, key::kD},
      {20, key::kQ},      {26, key::kW},      {44, key::kSpace}, {40, key::kReturn},    {30, key::k1},
      {39, key::k0},      {88, key::kNumpadEnter}, {225, key::kLShift}, {229, key::kRShift}, {226, key::kLAlt},
      {230, key::kRAlt},  {74, key::kHome},   {75, key::kPageUp}, {78, key::kPageDown}, {76, key::kDelete},
      {58, key::kF1},     {68, key::kF11},    {43, key::kTab},   {42, key::kBack},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.code) << "scancode " << c.scancode;
}

TEST(KeyMap, LettersGetDistinctCodesAndUnknownKeysNone) {
  bool seen[256] = {};
  // Scancodes 4 through 29 are A to Z; each must map to a nonzero code that no other letter
  // received.
  for (int scancode = 4; scancode <= 29; ++scancode) {  // A..Z
    const int code = KeyCodeFromScancode(scancode);
    ASSERT_GT(code, 0);
    EXPECT_FALSE(seen[code]) << "scancode " << scancode;
    seen[code] = true;
  }
  // Zero, negative and out-of-range scancodes all map to 0, the code for no key.
  EXPECT_EQ(KeyCodeFromScancode(0), 0);
  EXPECT_EQ(KeyCodeFromScancode(-1), 0);
  EXPECT_EQ(KeyCodeFromScancode(100000), 0);
}

}  // namespace
}  // namespace qel
