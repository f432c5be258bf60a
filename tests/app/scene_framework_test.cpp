// The scene framework: requests, fades, claims, input routing and the quit rule.
#include <gtest/gtest.h>

#include <algorithm>  // count
#include <memory>     // scenes
#include <vector>     // seen messages

#include "app/input_state.h"
#include "app/scene_manager.h"
#include "app_fixture.h"
#include "ui/mouse_target.h"

namespace qel::testing {
namespace {

// A scene that records what it is given and claims when told to.
class ProbeScene : public SceenBase {
 public:
  explicit ProbeScene(int fade) : fade_(fade) {}
  // Each message is recorded, and the return value says whether this scene keeps it: the
  // two-request test relies on a claiming scene keeping the message from the one below it.
  bool HandleInput(int m) override {
    seen.push_back(m);
    return claims;
  }
  void Bind(int id, World& w) override { BaseBind(id, w); }
  void Draw() override { ++draws; }
  // Starts the opening fade with the length given to the constructor; the first test traces a
  // 10-frame fade through the input rules.
  void OnOpen() override { OpenWithFade(fade_); }
  // Counted so that tests can tell a full close (one call after the closing fade) from a reopen
  // during the fade (no call).
  void OnClosed() override { ++closedCalls; }

  bool claims = false;
  std::vector<int> seen;
  int draws = 0;
  int closedCalls = 0;

 private:
  int fade_;
};

class SceneFramework : public GameFixture {
 protected:
  // The reference is taken before ownership moves into the scene manager, so it stays usable while
  // the manager keeps the scene; Bind runs after Install.
  ProbeScene& Install(int id, int fade) {
    auto probe = std::make_unique<ProbeScene>(fade);
    ProbeScene& ref = *probe;
    game->scenes().Install(id, std::move(probe));
    ref.Bind(id, *world);
    return ref;
  }
  // Tests write open and close requests into this block and read the framework's flags back from
  // it.
  SceneStateBlock& Block(int id) { return world->blocks[id]; }
};

TEST_F(SceneFramework, FadingInSceneGetsNoInputUntilSeventyPercentAndBlocksUntilTheFadeEnds) {
  ASSERT_TRUE(RunFrames(40));  // the title has finished its own fade
  ProbeScene& probe = Install(scene::kOptions, 10);
  Block(scene::kOptions).openRequest = 1;
  std::vector<bool> probeHadInput, titleHadInput;
  // Each frame notes whether the probe got a new message and whether the title took input, giving
  // two 12-entry lists.
  for (int f = 0; f < 12; ++f) {
    const size_t before = probe.seen.size();
    ASSERT_TRUE(RunFrames(1));
    probeHadInput.push_back(probe.seen.size() > before);
    titleHadInput.push_back(Block(scene::kTitle).tookInput != 0);
  }
  // Counter after frame f is 9 - f: fading in ends once 3 > counter (frame 7); input from frame 8.
  const std::vector<bool> wantProbe = {false, false, false, false, false, false, false, false, true, true, true, true};
  // The title gets input back only from frame 9, one frame after the probe, because the probe does
  // not claim what it receives.
  const std::vector<bool> wantTitle = {false, false, false, false, false, false, false, false, false, true, true, true};
  EXPECT_EQ(probeHadInput, wantProbe);
  EXPECT_EQ(titleHadInput, wantTitle);
}

TEST_F(SceneFramework, TwoOpenRequestsInOneFrameOpenBothAndTheHigherGetsInput) {
  ProbeScene& dialog = Install(scene::kSelecter, 1);  // priority above options
  ProbeScene& options = Install(scene::kOptions, 1);
  dialog.claims = true;
  options.claims = true;
  // Both requests are set before the same frame runs, so both scenes open together.
  Block(scene::kSelecter).openRequest = 1;
  Block(scene::kOptions).openRequest = 1;
  ASSERT_TRUE(RunFrames(5));
  EXPECT_TRUE(Block(scene::kSelecter).running);
  EXPECT_TRUE(Block(scene::kOptions).running);
  EXPECT_FALSE(dialog.seen.empty());
  EXPECT_TRUE(options.seen.empty());
}

TEST_F(SceneFramework, ClosingEverySceneEndsTheLoopAfterThatFrame) {
  ASSERT_TRUE(RunFrames(40));
  Block(scene::kTitle).closeRequest = 1;
  // A closing scene never claims by itself: the loop ends in the frame the request is consumed.
  EXPECT_FALSE(game->Frame());
  EXPECT_TRUE(world->frame.quitRequest);
}

TEST_F(SceneFramework, ReopenedDuringItsClosingFadeIsBackAtOnceWithItsCaptureImage) {
  ProbeScene& probe = Install(scene::kOptions, 1);
  Block(scene::kOptions).openRequest = 1;
  ASSERT_TRUE(RunFrames(3));
  Block(scene::kOptions).closeRequest = 1;
  ASSERT_TRUE(RunFrames(5));
  // After five frames of the closing fade the scene holds a capture of the screen; its image id is
  // kept to show that reopening reuses it.
  ASSERT_TRUE(probe.captured());
  const int capture = probe.captureImage();
  Block(scene::kOptions).openRequest = 1;
  ASSERT_TRUE(RunFrames(1));
  EXPECT_FALSE(Block(scene::kOptions).ending);
  EXPECT_TRUE(Block(scene::kOptions).visible);
  // A reopened scene is at full alpha at once instead of fading in again.
  EXPECT_EQ(Block(scene::kOptions).alphaFactor, 1.0);
  EXPECT_EQ(probe.captureImage(), capture);
  EXPECT_EQ(probe.closedCalls, 0);
}

TEST_F(SceneFramework, ClosedSceneReleasesItsCaptureAndIsNoLongerDrawn) {
  ProbeScene& probe = Install(scene::kOptions, 1);
  Block(scene::kOptions).openRequest = 1;
  ASSERT_TRUE(RunFrames(3));
  Block(scene::kOptions).closeRequest = 1;
  // Sixty frames outlast the closing fade, so OnClosed has run and drawing has stopped; the draw
  // count must then stay the same.
  ASSERT_TRUE(RunFrames(60));
  EXPECT_EQ(probe.closedCalls, 1);
  EXPECT_FALSE(Block(scene::kOptions).visible);
  const int draws = probe.draws;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_EQ(probe.draws, draws);
}

TEST_F(SceneFramework, AskYesNoOpensTheConfirmDialogAndPollsUntilItCloses) {
  ProbeScene& probe = Install(scene::kOptions, 1);
  Block(scene::kOptions).openRequest = 1;
  ASSERT_TRUE(RunFrames(3));
  // AskYesNo returns -1 while the answer is pending. Its first call requests the confirm scene and
  // takes input from the asking scene; once the confirm scene is marked closed, the call returns
  // the dialog answer, gives input back and clears the closed mark.
  EXPECT_EQ(probe.AskYesNo("?"), -1);
  EXPECT_TRUE(Block(scene::kConfirm).openRequest);
  EXPECT_FALSE(Block(scene::kOptions).acceptsInput);
  EXPECT_EQ(probe.AskYesNo("?"), -1);
  world->dialog.answer = 1;
  Block(scene::kConfirm).closed = 1;
  EXPECT_EQ(probe.AskYesNo("?"), 1);
  EXPECT_TRUE(Block(scene::kOptions).acceptsInput);
  EXPECT_FALSE(Block(scene::kConfirm).closed);
}

// ---- mouse targets and selection lists ----------------------------------------------------------

// A scene with one button that it draws while told to, and that notes whether the button was
// hovered when a left click arrived.
class ButtonScene : public SceenBase {
 public:
  // Every message is claimed; only a left-button press is recorded, with the hover state it found.
  bool HandleInput(int m) override {
    if (m == msg::kLeftButtonDown) clicks.push_back(button.hovered);
    return true;
  }
  void Bind(int id, World& w) override { BaseBind(id, w); }
  void Draw() override {
    // A frame drawn without the button leaves it not pointable, so a press sampled in that frame
    // does not find it hovered.
    if (!drawButton) return;
    button.Show();
    // The pointer position (200, 120) used by the tests lies inside this rectangle.
    button.SetRect(100, 100, 300, 140);
    DrawTargets(&button, 1);
  }
  void OnOpen() override {
    OpenWithFade(1);
    // The group is registered on every open; closing drops it, as the close-and-reopen test relies
    // on.
    AddMouseTargetGroup(&button, 1);
  }
  void OnClosed() override {}

  PartsOfMouseTarget button;
  bool drawButton = true;
  std::vector<bool> clicks;
};

class SceneTargets : public SceneFramework {
 protected:
  void SetUp() override {
    SceneFramework::SetUp();
    auto scene = std::make_unique<ButtonScene>();
    buttons = scene.get();
    game->scenes().Install(scene::kOptions, std::move(scene));
    buttons->Bind(scene::kOptions, *world);
    Block(scene::kOptions).openRequest = 1;
    // Three frames let the one-frame opening fade finish before any test starts.
    ASSERT_TRUE(RunFrames(3));
  }
  void Click() {
    // The button is held for two frames and released for one, so the press reaches the scene
    // before the release.
    platform->mouseButtons = kMouseLeft;
    ASSERT_TRUE(RunFrames(2));
    platform->mouseButtons = 0;
    ASSERT_TRUE(RunFrames(1));
  }
  int HoverSounds() const {
    // The count is zero when table entry 58 has no positive handle.
    const int handle = world->tables.se[58].handle;
    return handle > 0 ? platform->CountCalls("PlaySound " + std::to_string(handle) + " once") : 0;
  }
  ButtonScene* buttons = nullptr;
};

TEST_F(SceneTargets, TargetHiddenForOneFrameCannotBeClickedOnTheNext) {
  platform->mouseX = 200, platform->mouseY = 120;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_TRUE(buttons->button.hovered);
  buttons->drawButton = false;
  platform->mouseButtons = kMouseLeft;
  ASSERT_TRUE(RunFrames(1));  // not drawn in this frame; the press is sampled at its end
  buttons->drawButton = true;
  ASSERT_TRUE(RunFrames(1));  // the click arrives, but the hidden button was not pointable
  platform->mouseButtons = 0;
  ASSERT_TRUE(RunFrames(1));
  // The first press found the button unhovered because the button was hidden in the frame the
  // press was sampled.
  EXPECT_EQ(buttons->clicks, std::vector<bool>{false});
  Click();
  EXPECT_EQ(buttons->clicks, (std::vector<bool>{false, true}));
}

TEST_F(SceneTargets, PointerOutsideTheScreenKeepsTheHover) {
  platform->mouseX = 200, platform->mouseY = 120;
  ASSERT_TRUE(RunFrames(3));
  // Moving to x 1300 leaves the screen sideways and keeps the hover, while y -5 clears it.
  platform->mouseX = 1300;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_TRUE(buttons->button.hovered);
  platform->mouseX = 200, platform->mouseY = -5;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_FALSE(buttons->button.hovered);
}

TEST_F(SceneTargets, EnteringPlaysTheHoverSoundOnce) {
  platform->mouseX = 200, platform->mouseY = 120;
  ASSERT_TRUE(RunFrames(10));
  // Staying inside for ten frames plays the sound once; leaving and coming back plays it again.
  EXPECT_EQ(HoverSounds(), 1);
  platform->mouseX = 10;
  ASSERT_TRUE(RunFrames(3));
  platform->mouseX = 200;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_EQ(HoverSounds(), 2);
}

TEST_F(SceneTargets, ClosingForgetsTheTargetGroups) {
  Block(scene::kOptions).closeRequest = 1;
  ASSERT_TRUE(RunFrames(60));
  buttons->button.hovered = false;
  platform->mouseX = 200, platform->mouseY = 120;
  Block(scene::kOptions).openRequest = 1;  // reopened without registering: OnOpen registers again
  buttons->drawButton = true;
  ASSERT_TRUE(RunFrames(3));
  EXPECT_TRUE(buttons->button.hovered);
}

TEST_F(SceneTargets, OpeningResetsTheSelectionAndFramesWithInputRunItsTimers) {
  SelectionLists& sel = Block(scene::kOptions).selection;
  sel.currentList = 3;
  // The current list and its cursor are set away from zero so the reset on reopening can be seen.
  sel.Current().cursor = 4;
  Block(scene::kOptions).closeRequest = 1;
  ASSERT_TRUE(RunFrames(60));
  Block(scene::kOptions).openRequest = 1;
  ASSERT_TRUE(RunFrames(1));  // the opening frame takes no input
  EXPECT_EQ(sel.currentList, 0);
  EXPECT_EQ(sel.At(0, 3).cursor, 0);
  EXPECT_EQ(sel.At(0, 3).Highlight(0), 20) << "the list that was current when it opened";
  const double first = sel.Current().Highlight(0);
  ASSERT_TRUE(RunFrames(5));
  // The highlight timer of the current list drops by one in each of the five frames that take
  // input.
  EXPECT_EQ(sel.Current().Highlight(0), first - 5);
  EXPECT_EQ(sel.At(0, 3).Highlight(0), 20) << "only the current list's timers run";
}

}  // namespace
}  // namespace qel::testing
