// The conversation scene on the recording fake: which window a line goes to, how pages complete
// and advance (clicks, the wheel, Ctrl), the script commands, title cards and END, the backlog,
// the game-over effect, portraits, what is drawn (typing, colours, portraits, the chapter caption)
// and what closing releases.
#include <gtest/gtest.h>

#include <algorithm>  // max, find_if
#include <array>    // text lines
#include <cstdio>   // sscanf of recorded calls
#include <cstdlib>  // abs
#include <functional>  // greater
#include <iterator>  // size
#include <map>      // rows by height
#include <memory>   // world on the heap
#include <ostream>  // case names
#include <set>      // tiles drawn
#include <string>   // keywords, calls
#include <utility>  // pair
#include <vector>   // scripts

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/input_state.h"
#include "app/random.h"
#include "app/world.h"
#include "platform/fake_platform.h"
#include "platform/platform.h"
#include "scenes/sceen_message.h"
#include "ui/channel_state.h"

namespace qel::testing {
namespace {

GadgetEventDetail Say(int speaker, int sequence, std::array<std::string, 3> lines = {"hello", "-", "-"}) {
  GadgetEventDetail line;
  line.keyword = "MSG";
  line.argument = "-";
  line.speaker = speaker;
  line.face = 1;
  line.sequence = sequence;
  line.lines = std::move(lines);
  return line;
}

// One line for each (speaker, sequence), in order.
std::vector<GadgetEventDetail> Sayings(const std::vector<std::pair<int, int>>& speakerAndSequence) {
  std::vector<GadgetEventDetail> lines;
  for (auto [speaker, sequence] : speakerAndSequence) lines.push_back(Say(speaker, sequence));
  return lines;
}

GadgetEventDetail Command(std::string keyword, std::string argument = "-", int value = 0, bool on = false) {
  GadgetEventDetail line;
  line.keyword = std::move(keyword);
  line.argument = std::move(argument);
  line.value = value;
  line.switchOn = on;
  line.lines = {"-", "-", "-"};
  return line;
}

class Conversation : public ::testing::Test {
 protected:
  void SetUp() override {
    root.WriteTable("font.txt", "3\t24\t24\t12\r\n5\t20\t20\t10\r\n");
    root.WriteTable("character.txt", "7\ta\tb\tc\td\tShizuku\r\n");
    root.WriteTable("se.txt", "1\timpact\t100\r\n28\topen\t100\r\n30\tpage\t100\r\n52\tlost\t100\r\n");
    root.WriteTable("bgm.txt", "5\tday\t100\t0\t0\r\n6\tnight\t100\t0\t0\r\n");
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 1);
    world->Initialise();
    world->Prepare();
    scene.Bind(scene::kMessage, *world);
    world->blocks[scene::kMessage].alphaFactor = 1;
    platform->ClearCalls();
  }

  // The framework's part: the lines reach the play queue and the scene opens once per line.
  void Play(const std::vector<GadgetEventDetail>& lines) {
    for (const GadgetEventDetail& line : lines) {
      world->events.playQueue.push_back(line);
      scene.OnOpen();
    }
  }
  // One update call.
  void Update(int message = msg::kTick) { scene.HandleInput(message); }
  // One frame: the tick (and further messages), then the drawing, then the clock.
  void Frame(std::vector<int> messages = {msg::kTick}) {
    for (int m : messages) scene.HandleInput(m);
    scene.Draw();
    world->clock.Advance();
  }
  size_t Queued() const { return world->events.playQueue.size(); }
  // Times sound effect n was started.
  int EffectPlays(int effect) const {
    const int handle = world->tables.se[size_t(effect)].handle;
    return handle > 0 ? platform->CountCalls("PlaySound " + std::to_string(handle) + " once") : 0;
  }
  int CountExact(const std::string& call) const {
    int n = 0;
    for (const std::string& c : platform->calls) n += c == call ? 1 : 0;
    return n;
  }

  TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  SceenMessage scene;
};

// ---- windows ----------------------------------------------------------------------------------------

struct WindowCase {
  const char* name;
  std::vector<std::pair<int, int>> speakerAndSequence;  // the lines, in order
  std::vector<int> windows;                               // the window each line is shown in
  friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

class ConversationWindows : public Conversation, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ConversationWindows, LinesGoToTheirWindows) {
  const std::vector<GadgetEventDetail> lines = Sayings(GetParam().speakerAndSequence);
  Play(lines);
  world->input.keys[key::kLControl] = 1;  // each line shows at once and advances after four calls
  std::vector<int> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    Update();
    seen.push_back(scene.activeWindow());
    for (int k = 0; k < 3; ++k) Update();
  }
  EXPECT_EQ(seen, GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversationWindows,
    ::testing::Values(
        WindowCase{"SameSpeakerNewSequenceStays", {{59, 10}, {59, 11}, {59, 12}}, {1, 1, 1}},
        WindowCase{"AnotherSpeakerSwitches", {{59, 10}, {7, 11}, {59, 12}, {12, 13}}, {1, 2, 1, 2}},
        WindowCase{"NarrationHasItsOwnWindow", {{0, 10}, {59, 11}, {0, 12}, {7, 13}}, {0, 1, 0, 1}},
        WindowCase{"AfterNarrationTheNextSpeakerStartsLeft", {{59, 10}, {7, 11}, {0, 12}, {7, 13}}, {1, 2, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conversation, OnlyTheTakingWindowAndItsPartnerStayShown) {
  Play({Say(59, 1), Say(7, 2), Say(0, 3), Say(7, 4)});
  world->input.keys[key::kLControl] = 1;
  Update();
  for (int k = 0; k < 4; ++k) Update();  // the second line is taken on the fifth call
  EXPECT_TRUE(scene.window(1).shown);
  EXPECT_TRUE(scene.window(2).shown);
  for (int k = 0; k < 4; ++k) Update();  // narration
  EXPECT_TRUE(scene.window(0).shown);
  EXPECT_FALSE(scene.window(1).shown);
  EXPECT_FALSE(scene.window(2).shown);
  for (int k = 0; k < 4; ++k) Update();  // a speaker again: the narration goes
  EXPECT_FALSE(scene.window(0).shown);
  EXPECT_TRUE(scene.window(1).shown);
}

// ---- pages --------------------------------------------------------------------------------------

TEST_F(Conversation, ALineOfThreeDashesCompletesAtOnceWithBoxAndNamePlate) {
  Play({Say(7, 1, {"-", "-", "-"}), Say(7, 2)});
  world->clock.c60 = 1;  // not a typing frame: nothing has been revealed yet
  Frame();
  EXPECT_TRUE(scene.pageComplete());
  EXPECT_EQ(CountExact("SetBrightness 225 255 225"), 1) << "the speaker's name plate";
  Frame({msg::kTick, msg::kLeftButtonUp});
  EXPECT_EQ(Queued(), 1u) << "a click advances the empty page";
}

TEST_F(Conversation, NarrationNamedDashShowsNoNamePlate) {
  Play({Say(0, 1)});
  Frame();
  EXPECT_EQ(CountExact("SetBrightness 225 255 225"), 0);
}

TEST_F(Conversation, AShakingWindowJoltsOnEvenFramesByUpToThreeTimesTheLineFrame) {
  GadgetEventDetail line = Say(7, 1);
  line.shake = true;
  Play({line});
  // The box's top-left corner, frame by frame, from the stretched message-window draw.
  std::vector<std::pair<int, int>> corners;
  for (int frame = 0; frame < 24; ++frame) {
    platform->ClearCalls();
    Frame();
    for (const std::string& c : platform->calls) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (std::sscanf(c.c_str(), "DrawImageStretched %d %d %d %d", &x1, &y1, &x2, &y2) == 4 && x2 - x1 == 1060)
        corners.emplace_back(x1, y1);
    }
  }
  ASSERT_EQ(corners.size(), 24u);
  // The window glides in from the right, so x is measured against the unshaken glide: the box's
  // y is 470 unshaken, and the jolt of frame n lies within 3n - 1 of it (random(3n) - random(3n)).
  int early = 0, late = 0;
  for (int n = 0; n < 24; ++n) {
    const int dy = corners[size_t(n)].second - 470;
    const int jolt = n < 20 ? n - n % 2 : 18;  // odd frames keep the previous jolt; after 20 it stays
    EXPECT_LE(std::abs(dy), std::max(0, 3 * jolt)) << "frame " << n;
    if (n >= 2 && n < 10) early += std::abs(dy);
    if (n >= 12 && n < 20) late += std::abs(dy);
    if (n % 2 == 1 && n < 20) {
      EXPECT_EQ(corners[size_t(n)].second, corners[size_t(n - 1)].second) << "frame " << n;
    }
  }
  EXPECT_EQ(corners[0].second, 470) << "frame 0 of the line does not move";
  EXPECT_GT(late, early) << "the shake grows with the line's frame number";
}

TEST_F(Conversation, CtrlAdvancesOneLinePerFourUpdateCallsThenTheSceneCloses) {
  Play({Say(59, 1), Say(7, 2), Say(59, 3)});
  world->input.keys[key::kRControl] = 1;
  std::vector<size_t> left;
  for (int call = 0; call < 10; ++call) {
    Update();
    left.push_back(Queued());
  }
  EXPECT_EQ(left, (std::vector<size_t>{2, 2, 2, 2, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(EffectPlays(30), 3);
  EXPECT_EQ(EffectPlays(28), 1) << "the opening sound plays once";
  Update();
  EXPECT_EQ(world->blocks[scene::kMessage].ending, 1);
  EXPECT_EQ(scene.window(1).x, conversation::kWindowHiddenX);
  EXPECT_EQ(world->conversationLog.logs[0][0].kind, LogEntryKind::kText) << "shown lines go to the log";
}

// Z is the keyboard's first pad button, which skips as Ctrl does.
TEST_F(Conversation, ZAdvancesOneLinePerFourUpdateCallsAsCtrlDoes) {
  Play({Say(59, 1), Say(7, 2), Say(59, 3)});
  world->input.keys[key::kZ] = 1;
  std::vector<size_t> left;
  for (int call = 0; call < 10; ++call) {
    Update();
    left.push_back(Queued());
  }
  world->input.keys[key::kZ] = 0;
  EXPECT_EQ(left, (std::vector<size_t>{2, 2, 2, 2, 1, 1, 1, 1, 0, 0}));
}

TEST_F(Conversation, WheelDownCompletesThePageThenAdvances) {
  Play({Say(59, 1, {"a long line of text", "-", "-"}), Say(59, 2)});
  Frame();
  ASSERT_FALSE(scene.pageComplete());
  Frame({msg::kTick, msg::kWheelDown});
  EXPECT_TRUE(scene.pageComplete());
  EXPECT_EQ(Queued(), 2u);
  Frame({msg::kTick, msg::kWheelDown});
  EXPECT_EQ(Queued(), 1u);
}

TEST_F(Conversation, AClickRightAfterAnAdvanceDoesNotCompleteTheNextPage) {
  Play({Say(59, 1), Say(59, 2, {"another long line of text", "-", "-"})});
  world->input.keys[key::kLControl] = 1;
  Update();  // advances
  world->input.keys[key::kLControl] = 0;
  for (int k = 0; k < 3; ++k) Update();  // swallowed
  Update(msg::kLeftButtonUp);             // the decide lock still runs
  scene.Draw();
  EXPECT_FALSE(scene.pageComplete());
}

// ---- commands -----------------------------------------------------------------------------------

TEST_F(Conversation, FlagCommandsSetAndCompare) {
  Play({Command("SETFLG", "-", 40, true), Command("IFFLG", "-", 40, true), Command("IFFLG", "-", 41, true),
        Say(0, 1)});
  Update();
  EXPECT_EQ(world->events.GetFlag(40), 1);
  Update();
  EXPECT_EQ(world->events.GetFlag(2), 0) << "flag 40 equals the switch";
  Update();
  EXPECT_EQ(world->events.GetFlag(2), 1) << "flag 41 differs from the switch";
}

TEST_F(Conversation, RequestCommandsRaiseTheirFlags) {
  Play({Command("TITLE"), Command("STAFFROLL"), Command("COMMENT", "a note"), Say(0, 1)});
  for (int k = 0; k < 3; ++k) Update();
  EXPECT_EQ(world->story.stageTitle, 1);
  EXPECT_EQ(world->blocks[scene::kStaffRoll].openRequest, 1);
  EXPECT_EQ(Queued(), 1u);
}

TEST_F(Conversation, AlertSetsTheDescriptionAndAlertClearTurnsItOff) {
  GadgetEventDetail alert = Command("ALERT");
  alert.lines[0] = "watch out";
  Play({alert, Command("ALERTCLEAR"), Say(0, 1)});
  Update();
  EXPECT_EQ(world->description, "watch out");
  EXPECT_EQ(world->alertOn, 1);
  EXPECT_EQ(world->alertTimer, 30);
  Update();
  EXPECT_EQ(world->alertOn, 0);
}

struct MusicCase {
  const char* argument;
  friend void PrintTo(const MusicCase& c, std::ostream* os) { *os << '"' << c.argument << '"'; }
};

class ConversationMusic : public Conversation, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(ConversationMusic, BgmDashOrZeroStopsTheMusic) {
  Play({Command("BGM", "5"), Command("BGM", GetParam().argument), Say(0, 1)});
  Update();
  ASSERT_EQ(world->sound.currentTrack(), 5);
  const int handle = world->tables.bgm[5].handle;
  platform->ClearCalls();
  Update();
  EXPECT_EQ(world->sound.currentTrack(), 0);
  EXPECT_EQ(platform->CountCalls("StopSound " + std::to_string(handle)), 1);
  EXPECT_EQ(scene.playedTracks(), std::vector<int>{5});
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversationMusic, ::testing::Values(MusicCase{"-"}, MusicCase{"0"}));

TEST_F(Conversation, EndWaitsForTheTitleCardToBeClickedAwayAndFadeOut) {
  Play({Command("TITLEQUICK", "resource\\bg\\card.png"), Command("END")});
  Update();
  ASSERT_EQ(scene.titleCards().size(), 1u);
  for (int k = 0; k < 60; ++k) Update();  // the card holds
  Update(msg::kLeftButtonUp);             // and is clicked away
  for (int k = 0; k < 59; ++k) Update();
  EXPECT_EQ(scene.titleCards().size(), 1u);
  EXPECT_EQ(world->story.conversationEnded, 0) << "the card is still fading out";
  Update();
  EXPECT_TRUE(scene.titleCards().empty());
  EXPECT_EQ(world->story.conversationEnded, 1);
  EXPECT_EQ(Queued(), 1u) << "END stays at the front";
}

TEST_F(Conversation, ACardIsNotDismissedWhileItHolds) {
  Play({Command("TITLEQUICK", "resource\\bg\\card.png"), Command("END")});
  Update();
  Update(msg::kLeftButtonUp);
  for (int k = 0; k < 200; ++k) Update();
  EXPECT_EQ(scene.titleCards().size(), 1u);
  EXPECT_EQ(world->story.conversationEnded, 0);
}

// Only a click takes a held card away: holding a skip key through it, or a turn of the wheel, does not.
TEST_F(Conversation, SkippingDoesNotDismissACard) {
  Play({Command("TITLEQUICK", "resource\\bg\\card.png"), Command("END")});
  Update();
  for (int k = 0; k < 60; ++k) Update();  // the card has been held
  world->input.keys[key::kLControl] = 1;
  world->input.keys[key::kZ] = 1;
  for (int k = 0; k < 200; ++k) Update();
  Update(msg::kWheelDown);
  for (int k = 0; k < 100; ++k) Update();
  world->input.keys[key::kLControl] = 0;
  world->input.keys[key::kZ] = 0;
  ASSERT_EQ(scene.titleCards().size(), 1u);
  EXPECT_FALSE(scene.titleCards().front().done);
  EXPECT_EQ(world->story.conversationEnded, 0);
}

TEST_F(Conversation, GameOverRunsItsCourseThenEndsTheConversation) {
  Play({Command("BGM", "5"), Command("DIRECT", "23"), Say(0, 1)});
  Update();
  Update();
  EXPECT_EQ(world->sound.currentTrack(), 0) << "the music stops";
  int frames = 0;
  while (world->story.conversationEnded == 0 && frames < 1000) {
    Frame({msg::kTick, msg::kLeftButtonUp});
    ++frames;
  }
  EXPECT_EQ(frames, 30 + 180 + 30);
  EXPECT_EQ(EffectPlays(52), 1);
  EXPECT_EQ(Queued(), 1u) << "nothing else happens while the game is lost";
}

TEST_F(Conversation, FlashAndDirectOneFlashWhite) {
  Play({Command("DIRECT", "1"), Say(0, 1)});
  Frame();
  EXPECT_EQ(scene.flash().count, 59);
  EXPECT_EQ(EffectPlays(1), 1);
  EXPECT_EQ(CountExact("DrawBox 0 0 1280 720 ffffff 1"), 1);
}

// ---- portraits ----------------------------------------------------------------------------------

TEST_F(Conversation, ASpeakerWhoHandsOverHerSideFadesOutOverTenFrames) {
  Play({Say(59, 1), Say(7, 2), Say(12, 3)});
  world->input.keys[key::kLControl] = 1;
  for (int k = 0; k < 6; ++k) Frame();  // 59 left, 7 right, then 12 takes the left side
  world->input.keys[key::kLControl] = 0;
  ASSERT_EQ(scene.activeWindow(), 1);
  ASSERT_EQ(scene.portraits(0).size(), 2u);
  EXPECT_FALSE(scene.portraits(0)[0].speaking);
  EXPECT_TRUE(scene.portraits(0)[1].speaking);
  ASSERT_EQ(scene.portraits(1).size(), 1u);
  EXPECT_EQ(scene.portraits(1)[0].character, 7) << "the other side keeps its speaker";
  for (int k = 0; k < 8; ++k) Frame();
  EXPECT_EQ(scene.portraits(0).size(), 2u);
  Frame();
  ASSERT_EQ(scene.portraits(0).size(), 1u);
  EXPECT_EQ(scene.portraits(0)[0].character, 12);
  EXPECT_EQ(scene.portraits(0)[0].fadeIn, 0);
}

TEST_F(Conversation, CharaEraseEmptiesBothSides) {
  Play({Say(59, 1), Command("CHARAERASE"), Say(0, 2)});
  world->input.keys[key::kLControl] = 1;
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_TRUE(scene.portraits(0).empty());
  EXPECT_TRUE(scene.portraits(1).empty());
}

// ---- drawing ------------------------------------------------------------------------------------

// The recorded calls of one drawn frame, read back: the glyphs of a text row and the colour and
// blending each draw was made with.
struct DrawnCall {
  std::string call;
  std::string brightness;  // the last "SetBrightness r g b" before it
  int alpha;               // the last alpha blend before it (255 when none was set)
  int blend = 0;           // the last blend mode and its strength
  int blendParam = 0;
};

std::vector<DrawnCall> WithState(const std::vector<std::string>& calls) {
  std::vector<DrawnCall> out;
  std::string brightness = "255 255 255";
  int alpha = 255, blend = 0, blendParam = 0;
  for (const std::string& c : calls) {
    int mode = 0, param = 0;
    if (c.starts_with("SetBrightness ")) {
      brightness = c.substr(14);
    } else if (std::sscanf(c.c_str(), "SetBlend %d %d", &mode, &param) == 2) {
      alpha = mode == 1 ? param : 255;
      blend = mode, blendParam = param;
    } else {
      out.push_back({c, brightness, alpha, blend, blendParam});
    }
  }
  return out;
}

// The stretched draws whose top edge is at y (glyphs of a text row start 5 pixels above the pen).
std::vector<DrawnCall> DrawsAtTop(const std::vector<std::string>& calls, int y) {
  std::vector<DrawnCall> out;
  for (const DrawnCall& d : WithState(calls)) {
    int x1 = 0, y1 = 0;
    if (std::sscanf(d.call.c_str(), "DrawImageStretched %d %d", &x1, &y1) == 2 && y1 == y) out.push_back(d);
  }
  return out;
}

constexpr int kTextRowTop = 545 - 5;  // the first text line's glyphs
constexpr int kCaptionTop = 350 - 5;  // the DIRECT caption's glyphs

// Gives the fonts one glyph cell, which every character then draws with (before the first text).
void UseGlyphCell(World& world) { world.tables.glyphs[0].used = true; }

TEST_F(Conversation, TheTypewriterShowsOneMoreCharacterEveryThirdFrame) {
  UseGlyphCell(*world);
  Play({Say(0, 1, {"abcdefghijklmnop", "-", "-"})});
  Update();  // the line is taken
  // Frames 1 to 12 of the 60-frame clock, drawn only (no update calls, so no chance characters):
  // the reveal grows on frames 3, 6, 9 and 12.
  world->clock.c60 = 1;
  std::vector<int> glyphs;
  for (int frame = 1; frame <= 12; ++frame) {
    platform->ClearCalls();
    scene.Draw();
    world->clock.Advance();
    glyphs.push_back(int(DrawsAtTop(platform->calls, kTextRowTop).size()));
  }
  std::vector<int> grown;
  for (int g : glyphs) grown.push_back(g - glyphs[0]);
  EXPECT_EQ(grown, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
}

// Draws from a copy of the world's generator, made before the calls: the chance character of each
// update call is a draw from 0 to 100 that is below 5.
int ChanceCharacters(Random& twin, int calls) {
  int hits = 0;
  for (int call = 0; call < calls; ++call) hits += twin.Next(100) < 5 ? 1 : 0;
  return hits;
}

TEST_F(Conversation, NowAndThenAnUpdateCallShowsOneMoreCharacter) {
  UseGlyphCell(*world);
  const std::string row(40, 'x');
  Play({Say(0, 1, {row, row, row}), Say(0, 2)});
  Random twin = world->random;
  constexpr int kCalls = 1'010;  // about 50 chance characters
  for (int call = 0; call < kCalls; ++call) Update();
  const int hits = ChanceCharacters(twin, kCalls);
  ASSERT_GT(hits, 0);
  EXPECT_EQ(scene.reveal(), hits) << "no frame was drawn, so only chance typed";
  // Drawn on a frame that types nothing itself, the page shows exactly those characters.
  world->clock.c60 = 1;
  platform->ClearCalls();
  scene.Draw();
  int glyphs = 0;
  for (int top : {kTextRowTop, kTextRowTop + 24 + 18, kTextRowTop + 2 * (24 + 18)})
    glyphs += int(DrawsAtTop(platform->calls, top).size());
  EXPECT_EQ(glyphs, hits);
}

TEST_F(Conversation, NoChanceCharacterWhileCallsAreSwallowedOrAnEffectRuns) {
  struct Case {
    const char* name;
    std::vector<GadgetEventDetail> lines;
    int setupCalls;  // calls before the quiet ones
    bool skip;       // Ctrl held through the set-up
  };
  GadgetEventDetail glow = Command("DIRECT", "22");
  glow.lines[0] = "-";
  const Case cases[] = {
      // The first line goes on at the first call; the next three are swallowed.
      {"AfterAnAdvance", {Say(0, 1), Say(0, 2)}, 1, true},
      // The glow holds the text back for its 300 frames.
      {"DuringAnEffect", {glow, Say(0, 1)}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->events.playQueue.clear();
    Play(c.lines);
    world->input.keys[key::kLControl] = c.skip ? 1 : 0;
    for (int call = 0; call < c.setupCalls; ++call) Update();
    world->input.keys[key::kLControl] = 0;
    const int reveal = scene.reveal();
    Random before = world->random;
    for (int call = 0; call < 3; ++call) Update();
    EXPECT_EQ(scene.reveal(), reveal);
    Random after = world->random;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after.Next(1'000'000), before.Next(1'000'000)) << "no draw was made";
  }
}

TEST_F(Conversation, TextIsWhiteCreamWhenReadGreenForSystemLinesWithAGreenHighlight) {
  struct Case {
    const char* keyword;
    bool read;
    const char* colour;
  };
  const Case cases[] = {
      {"MSG", false, "255 255 255"},
      {"MSG", true, "255 255 222"},
      {"SYSTEM", false, "200 255 200"},
      {"SYSTEM", true, "200 255 200"},  // a system line keeps its green when read
  };
  UseGlyphCell(*world);
  world->system.image.mouthsStill = 1;  // every page shows at once
  for (const Case& c : cases) {
    GadgetEventDetail line = Say(0, 1, {platform->Utf8ToSjis("a【b】c"), "-", "-"});
    line.keyword = c.keyword;
    line.read = c.read;
    world->events.playQueue.clear();
    Play({line});
    Update();
    platform->ClearCalls();
    scene.Draw();
    const std::vector<DrawnCall> glyphs = DrawsAtTop(platform->calls, kTextRowTop);
    ASSERT_EQ(glyphs.size(), 3u) << c.keyword;
    EXPECT_EQ(glyphs[0].brightness, c.colour) << c.keyword << " read " << c.read;
    EXPECT_EQ(glyphs[1].brightness, "155 255 144") << "the highlighted word";
    EXPECT_EQ(glyphs[2].brightness, c.colour) << "back after the highlight";
  }
}

struct PortraitCase {
  const char* name;
  std::vector<std::pair<int, int>> speakerAndSequence;  // the lines, in order
  std::vector<std::pair<int, int>> drawn;  // (character, x before its body offset), in drawing order
  friend void PrintTo(const PortraitCase& c, std::ostream* os) { *os << c.name; }
};

class ConversationPortraits : public Conversation, public ::testing::WithParamInterface<PortraitCase> {};

TEST_P(ConversationPortraits, StandBesideWindowsOneAndTwoOnly) {
  const std::vector<GadgetEventDetail> lines = Sayings(GetParam().speakerAndSequence);
  Play(lines);
  world->input.keys[key::kLControl] = 1;  // each line is taken and goes on within four calls
  for (size_t i = 0; i < lines.size(); ++i)
    for (int k = 0; k < (i + 1 < lines.size() ? 4 : 1); ++k) Update();
  world->input.keys[key::kLControl] = 0;
  ASSERT_FALSE(scene.portraits(0).empty()) << "the speakers are still staged";
  platform->ClearCalls();
  scene.Draw();
  std::vector<std::pair<int, int>> drawn;
  for (const std::string& call : platform->calls) {
    int x = 0, y = 0, image = 0;
    if (std::sscanf(call.c_str(), "DrawImage %d %d %d", &x, &y, &image) != 3) continue;
    for (int character : {59, 7}) {
      const CharacterGraphicsEntry* e = world->characterGraphics.Entry(character);
      if (e && e->body > 0 && e->body == image) drawn.emplace_back(character, x - e->bodyOffsetX);
    }
  }
  EXPECT_EQ(drawn, GetParam().drawn);
}

// The left side stands at x -15 beside window 1, the right side at 455 beside window 2; the side
// whose window speaks is drawn last, in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversationPortraits,
    ::testing::Values(PortraitCase{"FirstSpeakerLeft", {{59, 1}}, {{59, -15}}},
                      PortraitCase{"SecondSpeakerRightInFront", {{59, 1}, {7, 2}}, {{59, -15}, {7, 455}}},
                      PortraitCase{"BackToTheLeftInFront", {{59, 1}, {7, 2}, {59, 3}}, {{7, 455}, {59, -15}}},
                      PortraitCase{"NoneBesideNarration", {{59, 1}, {7, 2}, {0, 3}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The name plate belongs to the window's picture: between the window and the name nothing else is
// drawn, and the name's pen stands 30 in and 15 down from the window's corner.
TEST_F(Conversation, TheNameIsWrittenStraightOntoTheWindow) {
  UseGlyphCell(*world);
  Play({Say(7, 1, {"-", "-", "-"})});
  for (int k = 0; k < 60; ++k) Frame();  // the window has come to rest at x 50
  platform->ClearCalls();
  scene.Draw();
  const std::vector<DrawnCall> drawn = WithState(platform->calls);
  const std::string window = std::to_string(world->tables.images[10].handle);  // the message window
  const auto box = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnCall& d) {
    return d.call == "DrawImageStretched 50 470 1110 680 " + window + " 1";
  });
  ASSERT_NE(box, drawn.end());
  const auto next = std::find_if(box + 1, drawn.end(), [](const DrawnCall& d) { return d.call.starts_with("Draw"); });
  ASSERT_NE(next, drawn.end());
  EXPECT_EQ(next->brightness, "225 255 225") << "the name's first glyph, nothing before it: " << next->call;
  EXPECT_TRUE(next->call.starts_with("DrawImageStretched 75 480 ")) << next->call;
}

TEST_F(Conversation, TheChapterCaptionFadesAloneWhileTheBlackStays) {
  // DIRECT 21: a 30-frame band, a 210-frame hold, a 30-frame fade-out. Each drawn frame counts
  // the running phase down first, so drawn frame j of the band has 30 - j left.
  UseGlyphCell(*world);
  GadgetEventDetail direct = Command("DIRECT", "21");
  direct.lines[0] = "A";
  Play({direct, Say(0, 1)});
  Update();
  ASSERT_EQ(scene.effect().kind, 21);
  const int band = world->tables.images[424].handle;
  const int background = scene.background();
  ASSERT_GT(background, 0);
  struct Sample {
    int frame;
    const char* band;       // the black band's rectangle and alpha
    int backgroundAlpha;    // -1: not drawn
    int captionAlpha;       // -1: not drawn
  };
  const Sample samples[] = {
      // Band phase, 15 of 30 left: h = 720 x 15 / 30 = 360, from 360 - 180 to 360 + 180.
      {15, "0 180 1280 540", -1, -1},
      // Hold, 15 frames in: the picture at trunc(15 / 60 x 255) = 63, the caption at
      // trunc(15 / 30 x 255) = 127.
      {45, "0 0 1280 720", 63, 127},
      // Hold, 60 frames in: both at full strength.
      {90, "0 0 1280 720", 255, 255},
      // Fade-out, 15 of 30 left: only the caption fades, to trunc(15 / 30 x 255) = 127.
      {255, "0 0 1280 720", 255, 127},
      // Its last frame: 1 of 30 left, trunc(255 / 30) = 8.
      {269, "0 0 1280 720", 255, 8},
  };
  int frame = 0;
  for (const Sample& s : samples) {
    while (frame < s.frame) {
      platform->ClearCalls();
      scene.Draw();
      ++frame;
    }
    SCOPED_TRACE(s.frame);
    const std::vector<DrawnCall> drawn = WithState(platform->calls);
    const std::string bandCall = "DrawImageStretched " + std::string(s.band) + " " + std::to_string(band) + " 0";
    const auto bandDraw = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnCall& d) { return d.call == bandCall; });
    ASSERT_NE(bandDraw, drawn.end()) << "the band " << s.band;
    EXPECT_EQ(bandDraw->alpha, 255);
    EXPECT_EQ(bandDraw->brightness, "0 0 0");
    // The picture is the conversation's background too; the effect draws it again, black.
    const std::string backgroundCall = "DrawImageStretched 0 0 1280 720 " + std::to_string(background) + " 0";
    const auto back = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnCall& d) {
      return d.call == backgroundCall && d.brightness == "0 0 0";
    });
    if (s.backgroundAlpha < 0) {
      EXPECT_EQ(back, drawn.end());
    } else {
      ASSERT_NE(back, drawn.end());
      EXPECT_EQ(back->alpha, s.backgroundAlpha);
    }
    const std::vector<DrawnCall> caption = DrawsAtTop(platform->calls, kCaptionTop);
    if (s.captionAlpha < 0) {
      EXPECT_TRUE(caption.empty());
    } else {
      ASSERT_EQ(caption.size(), 1u);
      EXPECT_EQ(caption[0].alpha, s.captionAlpha);
      EXPECT_TRUE(caption[0].call.starts_with("DrawImageStretched 415 345 ")) << "the pen at (420, 350): " << caption[0].call;
    }
  }
}

// The game-over line stands where the chapter caption does: its pen at (420, 350) at scale 1.5,
// each of its seven characters 20 x 1.5 = 30 pixels on (the wide advance of the fixture's font 5),
// whatever the length of the line.
TEST_F(Conversation, TheGameOverLineStandsWhereTheCaptionDoes) {
  UseGlyphCell(*world);
  ASSERT_EQ(world->tables.imageFonts[5].advanceWide, 20);
  Play({Command("DIRECT", "23"), Say(0, 1)});
  Update();
  ASSERT_EQ(scene.effect().kind, 23);
  for (int frame = 0; frame < 30 + 60; ++frame) scene.Draw();  // the band, then a second of the hold
  platform->ClearCalls();
  scene.Draw();
  std::vector<int> lefts;
  for (const DrawnCall& d : DrawsAtTop(platform->calls, kCaptionTop)) {
    int x1 = 0;
    ASSERT_EQ(std::sscanf(d.call.c_str(), "DrawImageStretched %d", &x1), 1);
    lefts.push_back(x1);
  }
  EXPECT_EQ(lefts, (std::vector<int>{415, 445, 475, 505, 535, 565, 595}));
}

struct GlowSample {
  int frame;           // drawn frames since the DIRECT line
  int frameCounter;    // the scene's frame counter on that frame
  int strength;        // the additive blend of every band; -1: no glow drawn
  int outerX, innerX;  // the left end of one tile of the outer and of the middle bands
};

TEST_F(Conversation, TheGlowBandsRiseHoldAndFadeWhileTheyScrollApart) {
  // DIRECT 22: a 60-frame band phase, a 180-frame hold, a 60-frame fade-out; the glow's strength is
  // the smaller of the band phase's progress and what is left of the fade-out. Drawn frame j of the
  // band has 60 - j left (each frame counts down before it draws), so frame 15 glows at
  // trunc(15 / 60 x 255) = 63; fade-out frame i (from 241) has 60 - i left.
  GadgetEventDetail direct = Command("DIRECT", "22");
  direct.lines[0] = "-";  // no caption: the bands alone
  Play({direct, Say(0, 1)});
  // The sample game's glow pictures are screen-wide strips.
  for (int picture : {425, 426}) {
    ImageRow& row = world->tables.images[size_t(picture)];
    row.width = 1280;
    if (row.handle <= 0) row.handle = 9000 + picture;
  }
  const int outer = world->tables.images[425].handle, inner = world->tables.images[426].handle;
  Update();
  ASSERT_EQ(scene.effect().kind, 22);
  // The bands travel 1,280 pixels in 600 frames of the frame counter: 150 frames are 320 pixels,
  // the outer ones to the right and the middle one to the left, so their tiles start at 320 and
  // -320 (and 1,280 further on); 450 frames are 960 pixels.
  const GlowSample samples[] = {
      {1, 0, 4, 0, 0},         // trunc(1 / 60 x 255)
      {15, 150, 63, 320, -320},
      {30, 450, 127, 960, -960},
      {60, 150, 255, 320, -320},
      {150, 75, 255, 160, -160},
      {240, 450, 255, 960, -960},  // the hold's last frame
      {270, 150, 127, 320, -320},  // 30 of the fade-out left
      {285, 150, 63, 320, -320},
      {299, 450, 4, 960, -960},    // its last frame: 1 left
      {300, 150, -1, 0, 0},        // over
  };
  // The tiles of one band that reach onto the screen, as "x1 y1 x2 y2".
  auto tilesOf = [&](const std::vector<DrawnCall>& drawn, int handle, int y1) {
    std::set<std::string> tiles;
    for (const DrawnCall& d : drawn) {
      int x1 = 0, top = 0, x2 = 0, y2 = 0, image = 0;
      if (std::sscanf(d.call.c_str(), "DrawImageStretched %d %d %d %d %d", &x1, &top, &x2, &y2, &image) != 5) continue;
      if (image != handle || top != y1 || x2 <= 0 || x1 >= 1280) continue;
      tiles.insert(std::to_string(x1) + " " + std::to_string(top) + " " + std::to_string(x2) + " " + std::to_string(y2));
    }
    return tiles;
  };
  auto screenTiles = [](int x, int y1, int height) {
    // A 1,280-pixel strip starting at x, repeated to cover the screen.
    std::set<std::string> tiles;
    const int start = ((x % 1280) + 1280) % 1280;
    for (int left : {start - 1280, start})
      if (left + 1280 > 0 && left < 1280)
        tiles.insert(std::to_string(left) + " " + std::to_string(y1) + " " + std::to_string(left + 1280) + " " +
                     std::to_string(y1 + height));
    return tiles;
  };
  int frame = 0;
  for (const GlowSample& s : samples) {
    while (frame < s.frame) {
      platform->ClearCalls();
      world->blocks[scene::kMessage].frameCounter = s.frameCounter;
      scene.Draw();
      ++frame;
    }
    SCOPED_TRACE(::testing::Message() << "frame " << s.frame);
    const std::vector<DrawnCall> drawn = WithState(platform->calls);
    if (s.strength < 0) {
      EXPECT_TRUE(tilesOf(drawn, outer, 50).empty());
      EXPECT_TRUE(tilesOf(drawn, inner, 175).empty());
      continue;
    }
    // Two 130-pixel bands of picture 425 at y 50 and 420, one 370-pixel band of 426 at y 175.
    EXPECT_EQ(tilesOf(drawn, outer, 50), screenTiles(s.outerX, 50, 130));
    EXPECT_EQ(tilesOf(drawn, outer, 420), screenTiles(s.outerX, 420, 130));
    EXPECT_EQ(tilesOf(drawn, inner, 175), screenTiles(s.innerX, 175, 370));
    for (const DrawnCall& d : drawn) {
      int image = 0;
      if (std::sscanf(d.call.c_str(), "DrawImageStretched %*d %*d %*d %*d %d", &image) != 1) continue;
      if (image != outer && image != inner) continue;
      EXPECT_EQ(d.blend, 2) << "glow adds light: " << d.call;
      EXPECT_EQ(d.blendParam, s.strength) << d.call;
    }
  }
}

// ---- backlog ------------------------------------------------------------------------------------

TEST_F(Conversation, WheelUpOpensTheBacklogWhichHoldsTheTextAndTheRightButtonClosesIt) {
  Play({Say(59, 1, {"a long line of text", "-", "-"}), Say(59, 2)});
  Frame();
  Frame({msg::kTick, msg::kWheelUp});
  EXPECT_TRUE(world->blocks[scene::kMessage].selection.InLogView());
  Frame({msg::kTick, msg::kLeftButtonUp, msg::kWheelDown});
  EXPECT_FALSE(scene.pageComplete()) << "clicks go to the backlog, not to the page";
  EXPECT_EQ(Queued(), 2u);
  EXPECT_EQ(CountExact("DrawBox 1245 30 1250 690 c8c8c8 1"), 2) << "the scroll bar";
  Frame({msg::kTick, msg::kRightButtonUp});
  EXPECT_FALSE(world->blocks[scene::kMessage].selection.InLogView());
}

TEST_F(Conversation, TheBacklogDrawsEachLineInItsSpeakersColourNewestAtTheBottom) {
  // Every line has its own glyph count, so its row can be told from the others. Walking the log from
  // the oldest entry, the colour flips between (255, 200, 200) and (200, 200, 255) whenever another
  // speaker takes over, the first speaker getting (255, 200, 200); lines without a speaker are
  // white. How a line looked in its window (read, SYSTEM) has no say in the log.
  UseGlyphCell(*world);
  GadgetEventDetail read = Say(7, 2, {"bb", "bbbbbb", "-"});
  read.read = true;
  GadgetEventDetail system = Say(0, 4, {"dddd", "-", "-"});
  system.keyword = "SYSTEM";
  Play({Say(59, 1, {"a", "-", "-"}), read, Say(0, 3, {"ccc", "-", "-"}), system,
        Say(59, 5, {platform->Utf8ToSjis("ee【f】ee"), "-", "-"}), Say(0, 6, {"zzzzzzz", "-", "-"})});
  world->input.keys[key::kLControl] = 1;
  for (int call = 0; call < 17; ++call) Update();  // five lines go on, one per four calls
  world->input.keys[key::kLControl] = 0;
  ASSERT_EQ(Queued(), 1u);
  platform->ClearCalls();
  Frame({msg::kTick, msg::kWheelUp});
  ASSERT_TRUE(world->blocks[scene::kMessage].selection.InLogView());

  // The glyphs drawn over the backlog's black cover, row by row (the glyph tops, 5 above the pen).
  const std::vector<DrawnCall> drawn = WithState(platform->calls);
  const auto cover = std::find_if(drawn.begin(), drawn.end(), [](const DrawnCall& d) {
    return d.call == "DrawBox 0 0 1280 720 000000 1";
  });
  ASSERT_NE(cover, drawn.end());
  struct Row {
    int glyphs = 0;
    std::vector<std::string> colours;  // per glyph, in drawing order
  };
  std::map<int, Row, std::greater<int>> rows;  // from the bottom of the screen up
  for (auto d = cover; d != drawn.end(); ++d) {
    int x1 = 0, y1 = 0;
    if (std::sscanf(d->call.c_str(), "DrawImageStretched %d %d", &x1, &y1) != 2) continue;
    ++rows[y1].glyphs;
    rows[y1].colours.push_back(d->brightness);
  }
  struct Want {
    int glyphs;
    std::vector<std::string> colours;
  };
  const std::string pink = "255 200 200", blue = "200 200 255", white = "255 255 255";
  const std::string green = "144 244 144";  // the highlight of the log
  const Want want[] = {
      {5, {pink, pink, green, pink, pink}},  // speaker 59 again after 7: flips back
      {4, std::vector<std::string>(4, white)},  // a SYSTEM line without a speaker
      {3, std::vector<std::string>(3, white)},  // narration
      {6, std::vector<std::string>(6, blue)},   // speaker 7's second text line, read before
      {2, std::vector<std::string>(2, blue)},   // its first
      {1, {pink}},                              // the first speaker
  };
  ASSERT_EQ(rows.size(), std::size(want));
  size_t i = 0;
  for (const auto& [y, row] : rows) {
    SCOPED_TRACE(::testing::Message() << "row at y " << y);
    EXPECT_EQ(row.glyphs, want[i].glyphs);
    EXPECT_EQ(row.colours, want[i].colours);
    ++i;
  }
  EXPECT_EQ(rows.begin()->first, 670 - 5) << "the newest line sits at the bottom";
}

// ---- closing ------------------------------------------------------------------------------------

TEST_F(Conversation, ClosingReleasesBackgroundPortraitsAndTheTracksItStartedButNotTheOnePlaying) {
  Play({Command("BG", "resource\\bg\\bg001.jpg"), Command("BGM", "5"), Command("BGM", "6"), Say(59, 1)});
  for (int k = 0; k < 3; ++k) Update();
  Frame();  // the speaker's portrait is cut to be drawn
  const int background = scene.background();
  ASSERT_GT(background, 0);
  ASSERT_TRUE(world->characterGraphics.Entry(59)->portraitLoaded);
  platform->ClearCalls();
  scene.OnClosed();
  EXPECT_EQ(CountExact("ReleaseImage " + std::to_string(background)), 1);
  EXPECT_EQ(scene.background(), -1);
  EXPECT_FALSE(world->characterGraphics.Entry(59)->portraitLoaded);
  EXPECT_EQ(world->sound.currentTrack(), 6) << "the last track plays on";
  EXPECT_TRUE(scene.playedTracks().empty());
  EXPECT_FALSE(scene.window(1).shown);
}

// ---- in the frame loop ----------------------------------------------------------------------------

TEST(ConversationInTheGame, AQueuedEventPlaysOverTheScreenBelowAndClosesWhenDone) {
  TempGameRoot root;
  root.WriteTable("font.txt", "3\t24\t24\t12\r\n");
  root.WriteTable("event.txt", "5\t0\tMSG\t-\t0\t0\t0\t0\t0\t0\thello there\t0\r\n");
  FakePlatform platform(root.path());
  auto world = std::make_unique<World>(platform, 1);
  auto onlyTheConversation = [](int id) -> std::unique_ptr<SceenBase> {
    return id == scene::kMessage ? std::make_unique<SceenMessage>() : nullptr;
  };
  Game game(platform, *world, GameOptions{.headless = true, .paced = false, .scenes = onlyTheConversation});
  ASSERT_TRUE(game.Start());
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(game.Frame());
  };
  auto click = [&] {
    platform.mouseButtons = kMouseLeft;
    run(1);
    platform.mouseButtons = 0;
    run(5);
  };
  run(40);  // the title stand-in has faded in
  ASSERT_TRUE(world->events.QueueEvent(5, false, false, true));
  run(3);
  const SceneStateBlock& conversation = world->blocks[scene::kMessage];
  EXPECT_TRUE(conversation.running);
  EXPECT_EQ(world->blocks[scene::kTitle].tookInput, 0) << "the screen below gets no input";
  click();  // shows the whole page
  EXPECT_EQ(world->events.playQueue.size(), 1u);
  click();  // goes on
  EXPECT_TRUE(world->events.playQueue.empty());
  EXPECT_FALSE(conversation.running);
  run(60);
  EXPECT_FALSE(conversation.visible) << "the closing fade is over";
  EXPECT_EQ(world->blocks[scene::kTitle].tookInput, 1);
}

}  // namespace
}  // namespace qel::testing
