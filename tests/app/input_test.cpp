// Input messages: directions with repeats, buttons and the wheel.
#include <gtest/gtest.h>

#include <vector>  // message lists

#include "app/animation_clock.h"
#include "app/input_script.h"
#include "app/input_state.h"
#include "platform/fake_platform.h"

namespace qel::testing {
namespace {

struct InputRig {
  FakePlatform platform;
  AnimationClock clock;
  InputState input;
  InputRig() { input.clock = &clock; }
  // Samples one frame and returns its messages.
  std::vector<int> Frame() {
    input.Sample(platform);
    std::vector<int> out;
    input.BuildMessages(out);
    clock.Advance();
    return out;
  }
};

bool Has(const std::vector<int>& v, int m) { return std::find(v.begin(), v.end(), m) != v.end(); }

TEST(InputMessages, WheelRaisesAtMostOneMessageEveryThreeFramesAndSwallowsReleases) {
  InputRig rig;
  rig.platform.mouseButtons = kMouseLeft;
  rig.Frame();
  std::vector<std::vector<int>> frames;
  for (int f = 0; f < 6; ++f) {
    rig.platform.wheel = 1;
    if (f == 0) rig.platform.mouseButtons = 0;  // released in the wheel's frame
    frames.push_back(rig.Frame());
  }
  EXPECT_TRUE(Has(frames[0], msg::kWheelUp));
  EXPECT_FALSE(Has(frames[0], msg::kLeftButtonUp));
  EXPECT_FALSE(Has(frames[1], msg::kWheelUp));
  EXPECT_FALSE(Has(frames[2], msg::kWheelUp));
  EXPECT_TRUE(Has(frames[3], msg::kWheelUp));
  for (const auto& f : frames) EXPECT_EQ(f.front(), msg::kTick);
}

TEST(InputMessages, ButtonEdgesAndReleaseOrder) {
  InputRig rig;
  rig.platform.mouseButtons = kMouseLeft | kMouseRight;
  const auto down = rig.Frame();
  EXPECT_TRUE(Has(down, msg::kLeftButtonDown));
  EXPECT_TRUE(Has(down, msg::kRightButtonDown));
  rig.platform.mouseButtons = 0;
  const auto up = rig.Frame();
  // Both released in one frame: the left release wins.
  EXPECT_TRUE(Has(up, msg::kLeftButtonUp));
  EXPECT_FALSE(Has(up, msg::kRightButtonUp));
}

TEST(InputMessages, HeldDirectionFiresOnPressThenRepeatsEveryThirdFrameAfterFifteen) {
  InputRig rig;
  rig.platform.padBits = pad::kDown;
  std::vector<int> firedAt;
  for (int f = 0; f < 30; ++f)
    if (Has(rig.Frame(), msg::kDown)) firedAt.push_back(f);
  ASSERT_FALSE(firedAt.empty());
  EXPECT_EQ(firedAt[0], 0);
  EXPECT_GT(firedAt[1], 15);
  for (size_t i = 2; i < firedAt.size(); ++i) EXPECT_EQ(firedAt[i] - firedAt[i - 1], 3);
}

TEST(InputMessages, ListChangeMakesAHeldDirectionWaitFortyOneFrames) {
  InputRig rig;
  rig.platform.padBits = pad::kUp;
  rig.Frame();  // fires on press
  rig.input.HoldRepeats();
  int waited = 0;
  while (!Has(rig.Frame(), msg::kUp)) ASSERT_LT(++waited, 100);
  EXPECT_GE(waited + 1, 41);
  EXPECT_LE(waited + 1, 43);  // the repeat also waits for the every-third-frame beat
}

// ---- scripted input ----------------------------------------------------------------------------

struct ScriptCase {
  const char* text;
  bool parses;
  int releaseFrame;  // where the click's release lands; -1 for none
};

TEST(InputScriptLines, ClickReleasesThreeFramesLaterAndTheLastFramesAreRefused) {
  const ScriptCase cases[] = {
      {"10 click left 5 6", true, 13},
      {"2147483644 click right 0 0", true, 2147483647},
      {"2147483645 click left 0 0", false, -1},
      {"2147483647 click left 0 0", false, -1},
      {"2147483647 move 1 2", true, -1},
      {"2147483648 move 1 2", false, -1},
      {"-1 move 1 2", false, -1},
  };
  for (const ScriptCase& c : cases) {
    InputScript script;
    std::string why;
    EXPECT_EQ(script.Parse(c.text, &why), c.parses) << c.text << ": " << why;
    if (!c.parses) {
      EXPECT_NE(why.find("line 1: "), std::string::npos) << c.text;
      continue;
    }
    if (c.releaseFrame < 0) continue;
    const std::vector<InputEvent>& released = script.EventsAt(c.releaseFrame);
    ASSERT_EQ(released.size(), 1u) << c.text;
    EXPECT_EQ(released[0].kind, InputEvent::Kind::kRelease) << c.text;
  }
}

// What a recorded session adds: its seed, its last frame, the window's focus, and keys without a
// name of their own.
TEST(InputScriptLines, RecordedSessionLines) {
  InputScript script;
  std::string why;
  ASSERT_TRUE(script.Parse("# heading\n0 seed 18446744073709551615\n5 focus lost\n6 focus back\n"
                           "7 keydown KEY_0x38\n7 keyup KEY_0x9c\n99 end\n",
                           &why))
      << why;
  ASSERT_TRUE(script.seed().has_value());
  EXPECT_EQ(*script.seed(), 18446744073709551615ull);
  EXPECT_EQ(script.endFrame(), 99);
  ASSERT_EQ(script.EventsAt(5).size(), 1u);
  EXPECT_EQ(script.EventsAt(5)[0].kind, InputEvent::Kind::kFocus);
  EXPECT_FALSE(script.EventsAt(5)[0].focused);
  EXPECT_TRUE(script.EventsAt(6)[0].focused);
  ASSERT_EQ(script.EventsAt(7).size(), 2u);
  EXPECT_EQ(script.EventsAt(7)[0].key, key::kLAlt);
  EXPECT_EQ(script.EventsAt(7)[1].key, key::kNumpadEnter);
  InputScript none;
  ASSERT_TRUE(none.Parse("3 move 1 1\n", &why));
  EXPECT_FALSE(none.seed().has_value());
  EXPECT_EQ(none.endFrame(), -1);

  const char* refused[] = {"1 seed 5",          "0 seed -1", "0 seed 18446744073709551616", "0 seed",
                           "0 seed 5x",         "4 end now", "4 focus away",              "4 keydown KEY_0x",
                           "4 keydown KEY_0x1G", "4 keydown KEY_0x123"};
  for (const char* text : refused) EXPECT_FALSE(InputScript().Parse(text, &why)) << text;
}

// Every key code has a script name that reads back as the same code.
TEST(InputScriptLines, EveryKeyCodeHasANameThatReadsBack) {
  for (int code = 0; code < 256; ++code) EXPECT_EQ(KeyCodeFromName(KeyName(code)), code) << KeyName(code);
  EXPECT_EQ(KeyName(key::kEscape), "ESCAPE");
  EXPECT_EQ(KeyName(key::kQ), "Q");
  EXPECT_EQ(KeyName(key::kM), "M");
  EXPECT_EQ(KeyName(key::k0), "0");
  EXPECT_EQ(KeyName(key::k1 + 8), "9");
  EXPECT_EQ(KeyName(0x7F), "KEY_0x7F");
}

}  // namespace
}  // namespace qel::testing
