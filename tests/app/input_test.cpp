// Input messages: directions with repeats, buttons and the wheel.
#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo

#include <fstream>  // the pipe's writer
#include <string>   // script texts
#include <thread>   // the pipe's writer
#include <vector>   // message lists

#include "../support/temp_game_root.h"
#include "app/animation_clock.h"
#include "app/input_script.h"
#include "app/input_state.h"
#include "app/pad_pointer.h"
#include "ui/pointer_targets.h"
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
// A script is read from a regular file or a pipe, and never without end: a device, a folder, a
// missing file and anything past the limit are refused with the reason.
TEST(InputScriptLines, ScriptFilesAreRegularFilesOrPipesOfBoundedLength) {
  TempGameRoot dir;
  dir.Write("script.txt", "0 seed 4\n10 end\n");
  dir.Write("long.txt", std::string(size_t(kMaxInputScriptBytes) + 1, '#'));
  const std::string fifo = dir.path() + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The pipe's writer: a whole short script, then the end of the stream.
  std::thread writer([&] { std::ofstream(fifo) << "5 end\n"; });
  struct Case {
    std::string path;
    bool read;
    const char* expected;  // the text read, or the start of the reason
  };
  const Case cases[] = {{dir.path() + "/script.txt", true, "0 seed 4\n10 end\n"},
                        {fifo, true, "5 end\n"},
                        {"/dev/zero", false, "is not a regular file or a pipe"},
                        {dir.path(), false, "is not a regular file or a pipe"},
                        {dir.path() + "/none.txt", false, "cannot read it"},
                        {dir.path() + "/long.txt", false, "is longer than 64 MB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "left over", why;
    ASSERT_EQ(ReadInputScriptFile(c.path, &text, &why), c.read) << why;
    if (c.read) EXPECT_EQ(text, c.expected);
    else EXPECT_EQ(why.rfind(c.expected, 0), 0u) << why;
  }
  writer.join();
}

TEST(InputScriptLines, EveryKeyCodeHasANameThatReadsBack) {
  for (int code = 0; code < 256; ++code) EXPECT_EQ(KeyCodeFromName(KeyName(code)), code) << KeyName(code);
  EXPECT_EQ(KeyName(key::kEscape), "ESCAPE");
  EXPECT_EQ(KeyName(key::kQ), "Q");
  EXPECT_EQ(KeyName(key::kM), "M");
  EXPECT_EQ(KeyName(key::k0), "0");
  EXPECT_EQ(KeyName(key::k1 + 8), "9");
  EXPECT_EQ(KeyName(0x7F), "KEY_0x7F");
}

// ---- controller and key play ------------------------------------------------------------------

constexpr int kA = pad::kButton1 << 0, kB = pad::kButton1 << 1, kX = pad::kButton1 << 2, kY = pad::kButton1 << 3;
constexpr int kLB = pad::kButton1 << 4, kRB = pad::kButton1 << 5, kStart = pad::kButton1 << 7;

struct PadRig : InputRig {
  int32_t assignment[10] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 1};  // the settings' defaults
  PointerTargets targets;
  PadPointer pointer;
  PadRig() {
    pointer.assignment = assignment;
    pointer.targets = &targets;
    input.pointer = &pointer;
  }
};

struct ButtonCase {
  const char* what;
  int changedLogical;  // index of a logical button given another pad button, -1 for none
  int32_t value;
  int button;          // the pad button held
  bool left, right, skip;
  int message;         // the page or menu message raised, 0 for none
};

TEST(PadPlay, LogicalButtonsBindTheControllerToClicksSkippingPagesAndTheSystemMenu) {
  const ButtonCase cases[] = {
      {"A clicks", -1, 0, kA, true, false, false, 0},
      {"B right-clicks", -1, 0, kB, false, true, false, 0},
      {"X skips", -1, 0, kX, false, false, true, 0},
      {"Y opens the system menu", -1, 0, kY, false, false, false, msg::kSystemMenu},
      {"LB turns back", -1, 0, kLB, false, false, false, msg::kPagePrevious},
      {"RB turns on", -1, 0, kRB, false, false, false, msg::kPageNext},
      {"Start opens the system menu", -1, 0, kStart, false, false, false, msg::kSystemMenu},
      {"Start given to the left click clicks, and opens no menu", 0, 7, kStart, true, false, false, 0},
      {"A given away no longer clicks", 0, 3, kA, false, false, false, 0},
      {"the skip button moved to LB", 2, 4, kLB, false, false, true, msg::kPagePrevious},
      {"an assignment out of range binds nothing", 1, 8, pad::kButton1 << 8, false, false, false, 0},
      {"logical button 37 binds nothing", 6, 5, kRB, false, false, false, msg::kPageNext},
  };
  for (const ButtonCase& c : cases) {
    PadRig rig;
    if (c.changedLogical >= 0) rig.assignment[c.changedLogical] = c.value;
    rig.Frame();
    rig.platform.controller.buttons = c.button;
    const std::vector<int> m = rig.Frame();
    EXPECT_EQ(rig.input.left[0], c.left) << c.what;
    EXPECT_EQ(rig.input.right[0], c.right) << c.what;
    EXPECT_EQ(rig.input.SkipHeld(), c.skip) << c.what;
    for (int code : {msg::kPagePrevious, msg::kPageNext, msg::kSystemMenu})
      EXPECT_EQ(Has(m, code), code == c.message) << c.what << ", message " << code;
    // Held on, the page and menu messages are not raised again.
    const std::vector<int> held = rig.Frame();
    EXPECT_FALSE(Has(held, msg::kPagePrevious) || Has(held, msg::kPageNext) || Has(held, msg::kSystemMenu)) << c.what;
  }
}

struct KeyCase {
  const char* what;
  int key, otherKey;
  bool left, right;
  int message;
};

TEST(PadPlay, KeysAloneClickAndTurnPages) {
  const KeyCase cases[] = {
      {"Return clicks", key::kReturn, 0, true, false, 0},
      {"Alt+Return is the window's", key::kReturn, key::kLAlt, false, false, 0},
      {"Backspace right-clicks", key::kBack, 0, false, true, 0},
      {"Page Up turns back", key::kPageUp, 0, false, false, msg::kPagePrevious},
      {"Page Down turns on", key::kPageDown, 0, false, false, msg::kPageNext},
  };
  for (const KeyCase& c : cases) {
    PadRig rig;
    rig.Frame();
    rig.platform.keys[c.key] = 1;
    if (c.otherKey) rig.platform.keys[c.otherKey] = 1;
    const std::vector<int> m = rig.Frame();
    EXPECT_EQ(rig.input.left[0], c.left) << c.what;
    EXPECT_EQ(rig.input.right[0], c.right) << c.what;
    for (int code : {msg::kPagePrevious, msg::kPageNext}) EXPECT_EQ(Has(m, code), code == c.message) << c.what;
  }
}

TEST(PadPlay, TheDpadAndTheArrowsJumpBetweenTargetsAndTheMouseTakesThePointerBack) {
  PadRig rig;
  rig.targets.rects = {{100, 100, 199, 139}, {300, 100, 399, 139}, {500, 100, 599, 139}};
  rig.platform.mouseX = 120, rig.platform.mouseY = 120;
  rig.Frame();
  rig.platform.mouseX = 150;  // the mouse moves: the pointer starts from there
  rig.Frame();
  EXPECT_FALSE(rig.pointer.Drawn());
  rig.platform.controller.buttons = pad::kRight;
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 349);
  EXPECT_EQ(rig.input.mouseY, 119);
  EXPECT_TRUE(rig.pointer.Drawn());
  // Held, it waits 18 frames before it jumps again; with nothing further ahead it stays on its target.
  for (int i = 0; i < 17; ++i) rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 349);
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 549);
  for (int i = 0; i < 10; ++i) rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 549);
  rig.platform.controller.buttons = 0;
  rig.Frame();
  // The left arrow jumps back to the second target.
  rig.platform.keys[key::kLeft] = 1;
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 349);
  EXPECT_EQ(rig.pointer.device, PointerDevice::kKeys);
  rig.platform.keys[key::kLeft] = 0;
  rig.Frame();
  // Let go and pressed again, an arrow jumps at once (right, back to the third target).
  rig.platform.keys[key::kRight] = 1;
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 549);
  rig.platform.keys[key::kRight] = 0;
  // The mouse moves: it has the pointer again, where it is.
  rig.platform.mouseX = 700;
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 700);
  EXPECT_FALSE(rig.pointer.Drawn());
}

// Off every target, a push with nothing ahead steps 40 pixels, and no further than the screen.
TEST(PadPlay, OffTheTargetsAJumpWithNothingAheadStepsFortyPixelsWithinTheScreen) {
  PadRig rig;
  rig.targets.rects = {{100, 100, 199, 139}};
  rig.platform.keys[key::kRight] = 1;  // nothing to the right of the middle (640, 360)
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 680);
  EXPECT_EQ(rig.input.mouseY, 360);
  rig.platform.keys[key::kRight] = 0;
  rig.Frame();
  rig.pointer.x = 1260;
  rig.platform.keys[key::kRight] = 1;
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 1279);
}

// When the target under the pointer goes away (a dialog closes), the pointer lands on the first
// target of the next screen once its targets have stood still for six samples; a pointer resting
// off the targets, or one the player moves, stays where it is.
TEST(PadPlay, WhenItsTargetGoesThePointerLandsOnTheNextScreensFirstTarget) {
  const TargetRect dialogButton{500, 300, 599, 339};
  const TargetRect face1{100, 600, 179, 679}, face2{200, 600, 279, 679};
  PadRig rig;
  rig.targets.rects = {dialogButton};
  rig.platform.keys[key::kRight] = 1;  // from the middle (640, 360) ... nothing right: steps off
  rig.Frame();
  rig.platform.keys[key::kRight] = 0;
  rig.pointer.x = 549, rig.pointer.y = 319;  // on the dialog's button
  rig.Frame();
  // The dialog closes: a frame with nothing, the panel sliding in, then standing still.
  rig.targets.rects = {};
  rig.Frame();
  for (int y : {640, 620, 600}) {
    rig.targets.rects = {{100, y, 179, y + 79}, {200, y, 279, y + 79}};
    rig.Frame();
    EXPECT_EQ(rig.input.mouseX, 549) << "the panel is still moving";
  }
  for (int i = 1; i < PadPointer::kLandingSteadyFrames; ++i) rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 549) << "one sample short of standing still long enough";
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, face1.CentreX());
  EXPECT_EQ(rig.input.mouseY, face1.CentreY());
  // Right to the second face: it stays there while the screen stands still.
  rig.platform.keys[key::kRight] = 1;
  rig.Frame();
  rig.platform.keys[key::kRight] = 0;
  for (int i = 0; i < 20; ++i) rig.Frame();
  EXPECT_EQ(rig.input.mouseX, face2.CentreX());

  // Resting off the targets, the pointer does not land when the screen changes.
  PadRig resting;
  resting.targets.rects = {face1};
  resting.platform.keys[key::kRight] = 1;  // nothing right of the middle: a step to (680, 360)
  resting.Frame();
  resting.platform.keys[key::kRight] = 0;
  resting.Frame();
  resting.targets.rects = {dialogButton};
  for (int i = 0; i < 20; ++i) resting.Frame();
  EXPECT_EQ(resting.input.mouseX, 680);

  // The mouse never lands: it points where the player puts it.
  PadRig mouse;
  mouse.targets.rects = {dialogButton};
  mouse.platform.mouseX = 549, mouse.platform.mouseY = 319;
  mouse.Frame();
  mouse.platform.mouseX = 550;
  mouse.Frame();
  mouse.targets.rects = {face1};
  for (int i = 0; i < 20; ++i) mouse.Frame();
  EXPECT_EQ(mouse.input.mouseX, 550);
}

TEST(PadPlay, TheStickSpeedsUpWhileHeldAndSettlesOnANearTargetWhenLetGo) {
  PadRig rig;
  rig.targets.rects = {{700, 340, 739, 379}};
  rig.Frame();  // the pointer starts in the middle, (640, 360)
  rig.platform.controller.leftX = 1000;
  // Pushed all the way: 14 pixels, then 14 x (1 + 1/40), then 14 x (1 + 2/40): 43.05 in all.
  for (int i = 0; i < 3; ++i) rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 683);
  EXPECT_EQ(rig.input.mouseY, 360);
  // Just past the dead zone (300 of 1000: an eighth of the way on), it crawls: 1.5 + 12.5 / 64 pixels,
  // times the acceleration 1 + 3/40.
  rig.platform.controller.leftX = 300;
  rig.Frame();
  EXPECT_NEAR(rig.pointer.x, 683.05 + (1.5 + 12.5 / 64) * 1.075, 1e-9);
  // Let go 16 pixels left of the target: it lands on the target's centre.
  rig.platform.controller.leftX = 0;
  rig.Frame();
  EXPECT_EQ(rig.input.mouseX, 719);
  EXPECT_EQ(rig.input.mouseY, 359);
}

// The right stick, and Shift with the up or down arrow for a keyboard alone, turn the wheel: a
// notch at once, then one every eighth frame; with Shift the arrows leave the pointer where it is.
TEST(PadPlay, TheRightStickAndShiftWithAnArrowTurnTheWheelAtOnceThenEveryEighthFrame) {
  struct Case {
    const char* what;
    int rightY;
    int arrow;  // with Shift; 0 for none
    int message;
  };
  const Case cases[] = {{"stick up", -900, 0, msg::kWheelUp},
                        {"stick down", 900, 0, msg::kWheelDown},
                        {"Shift+Up", 0, key::kUp, msg::kWheelUp},
                        {"Shift+Down", 0, key::kDown, msg::kWheelDown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadRig rig;
    rig.targets.rects.push_back({600, 300, 700, 340});  // above and below the pointer's start
    rig.targets.rects.push_back({600, 380, 700, 420});
    rig.platform.mouseX = 650, rig.platform.mouseY = 360;  // the pointer starts between them
    rig.Frame();
    const int y = rig.input.mouseY;
    rig.platform.controller.rightY = c.rightY;
    if (c.arrow) rig.platform.keys[key::kLShift] = rig.platform.keys[c.arrow] = 1;
    int turns = 0;
    for (int i = 0; i < 17; ++i) turns += Has(rig.Frame(), c.message) ? 1 : 0;
    EXPECT_EQ(turns, 3);  // frames 0, 8 and 16
    EXPECT_EQ(rig.input.mouseY, y) << "the pointer stays";
  }
}

TEST(InputScriptLines, PadButtonsAndSticks) {
  InputScript script;
  std::string why;
  ASSERT_TRUE(script.Parse("5 pad A down\n6 pad UP up\n7 stick 300 -1000\n8 stick right 0 900\n", &why)) << why;
  ASSERT_EQ(script.EventsAt(5).size(), 1u);
  EXPECT_EQ(script.EventsAt(5)[0].kind, InputEvent::Kind::kPadDown);
  EXPECT_EQ(script.EventsAt(5)[0].button, kA);
  EXPECT_EQ(script.EventsAt(6)[0].kind, InputEvent::Kind::kPadUp);
  EXPECT_EQ(script.EventsAt(6)[0].button, pad::kUp);
  const InputEvent& left = script.EventsAt(7)[0];
  EXPECT_EQ(left.kind, InputEvent::Kind::kStick);
  EXPECT_EQ(left.stick, 0);
  EXPECT_EQ(left.x, 300);
  EXPECT_EQ(left.y, -1000);
  EXPECT_EQ(script.EventsAt(8)[0].stick, 1);
  EXPECT_EQ(script.EventsAt(8)[0].y, 900);
  for (const char* bad : {"1 pad Z down", "1 pad A", "1 pad A pressed", "1 stick 1001 0", "1 stick up 0 0",
                          "1 stick 5"}) {
    InputScript s;
    EXPECT_FALSE(s.Parse(bad, &why)) << bad;
  }
}

}  // namespace
}  // namespace qel::testing
