// Input fed to the headless backend (keys, pad bits, mouse, wheel, message-box answers) and the
// virtual clock of unpaced headless runs.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sdl_platform.h"

namespace qel {
namespace {

class FedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformSetup setup;
    setup.headless = true;
    ASSERT_TRUE(platform_.Init(setup));
  }
  void Feed(InputEvent::Kind kind, int value = 0) {
    InputEvent e;
    e.kind = kind;
    e.key = e.button = e.wheel = e.answer = value;
    platform_.FeedInput(e);
  }

  SdlPlatform platform_{"."};
};

TEST_F(FedInput, KeysAreHeldUntilReleasedAndDriveThePadBits) {
  Feed(InputEvent::Kind::kKeyDown, key::kZ);
  Feed(InputEvent::Kind::kKeyDown, key::kUp);
  Feed(InputEvent::Kind::kKeyDown, key::kSpace);
  EXPECT_FALSE(platform_.ProcessMessages());
  EXPECT_TRUE(platform_.KeyHeld(key::kZ));
  EXPECT_EQ(platform_.PadBits(), pad::kUp | pad::kButton1 | (pad::kButton1 << 9));
  int x = 0, y = 0;
  platform_.AnalogStick(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -1000);
  uint8_t keys[256];
  platform_.AllKeys(keys);
  EXPECT_EQ(keys[key::kZ], 1);
  EXPECT_EQ(keys[key::kX], 0);
  Feed(InputEvent::Kind::kKeyUp, key::kZ);
  EXPECT_FALSE(platform_.KeyHeld(key::kZ));
}

TEST_F(FedInput, MouseMovesPressesAndTheWheelIsClearedOnRead) {
  InputEvent move;
  move.kind = InputEvent::Kind::kMove;
  move.x = 640;
  move.y = 360;
  platform_.FeedInput(move);
  Feed(InputEvent::Kind::kPress, kMouseLeft);
  Feed(InputEvent::Kind::kWheel, 1);
  Feed(InputEvent::Kind::kWheel, 1);
  int x = 0, y = 0;
  platform_.MousePosition(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);
  EXPECT_EQ(platform_.MouseButtons(), kMouseLeft);
  EXPECT_EQ(platform_.WheelNotches(), 2);
  EXPECT_EQ(platform_.WheelNotches(), 0);
  Feed(InputEvent::Kind::kRelease, kMouseLeft);
  EXPECT_EQ(platform_.MouseButtons(), 0);
  EXPECT_TRUE(platform_.WindowActive());
}

// A tap's press and release arrive between two reads: the button reads down once, then up.
TEST_F(FedInput, AButtonPressedAndReleasedBetweenReadsReadsDownOnce) {
  EXPECT_EQ(platform_.MouseButtons(), 0);
  Feed(InputEvent::Kind::kPress, kMouseRight);
  Feed(InputEvent::Kind::kRelease, kMouseRight);
  EXPECT_EQ(platform_.MouseButtons(), kMouseRight);
  EXPECT_EQ(platform_.MouseButtons(), 0);
  Feed(InputEvent::Kind::kPress, kMouseLeft);
  EXPECT_EQ(platform_.MouseButtons(), kMouseLeft);
  EXPECT_EQ(platform_.MouseButtons(), kMouseLeft) << "held, not tapped";
  Feed(InputEvent::Kind::kRelease, kMouseLeft);
  EXPECT_EQ(platform_.MouseButtons(), 0);
}

// So does a key's quick tap, Return as much as an arrow: down for one read of the keys, then up.
TEST_F(FedInput, AKeyPressedAndReleasedBetweenReadsReadsDownOnce) {
  uint8_t keys[256];
  for (int code : {key::kReturn, key::kUp, key::kZ}) {
    SCOPED_TRACE(code);
    Feed(InputEvent::Kind::kKeyDown, code);
    Feed(InputEvent::Kind::kKeyUp, code);
    platform_.AllKeys(keys);
    EXPECT_EQ(keys[code], 1);
    platform_.AllKeys(keys);
    EXPECT_EQ(keys[code], 0);
  }
  Feed(InputEvent::Kind::kKeyDown, key::kReturn);
  platform_.AllKeys(keys);
  platform_.AllKeys(keys);
  EXPECT_EQ(keys[key::kReturn], 1) << "held, not tapped";
}

TEST_F(FedInput, MessageBoxesTakeQueuedAnswersThenTheSecondButton) {
  Feed(InputEvent::Kind::kAnswer, 0);
  const std::string question = platform_.Utf8ToSjis("リセットしますか？");
  EXPECT_EQ(platform_.MessageBox(question, "Velnora(ver1.0.0)", MessageButtons::kYesNo), 0);
  EXPECT_EQ(platform_.MessageBox(question, "Velnora(ver1.0.0)", MessageButtons::kYesNo), 1);
  EXPECT_EQ(platform_.MessageBox("x", "Velnora", MessageButtons::kOk), 0);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(VirtualClock, AnUnpacedHeadlessRunMovesTimeOnlyByWaiting) {
  SdlPlatform platform(".");
  PlatformSetup setup;
  setup.headless = true;
  setup.paced = false;
  ASSERT_TRUE(platform.Init(setup));
  EXPECT_EQ(platform.Millis(), 0);
  EXPECT_EQ(platform.PaceFrame(17, 100), 0);  // the first frame starts at once
  EXPECT_EQ(platform.Millis(), 0);
  EXPECT_EQ(platform.PaceFrame(17, 100), 0);
  EXPECT_EQ(platform.Millis(), 17);
  platform.Sleep(30);  // a slow frame: 13 ms behind the deadline at 34, which stays on schedule
  EXPECT_EQ(platform.PaceFrame(17, 100), 13);
  EXPECT_EQ(platform.Millis(), 47);
  EXPECT_EQ(platform.PaceFrame(17, 100), 0);
  EXPECT_EQ(platform.Millis(), 51);
  platform.Sleep(150);  // 133 ms behind: more than the limit, a new schedule starts at 201
  EXPECT_EQ(platform.PaceFrame(17, 100), 133);
  EXPECT_EQ(platform.PaceFrame(17, 100), 0);
  EXPECT_EQ(platform.Millis(), 218);
}

}  // namespace
}  // namespace qel
