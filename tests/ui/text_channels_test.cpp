// The text channels: hints and navigation cards, the message log, the conversation log and its
// log view, and their part of the state dump.
#include <gtest/gtest.h>

#include <memory>  // scenes
#include <string>  // texts

#include "app/input_state.h"
#include "app/scene_manager.h"
#include "data/game_ids.h"
#include "event/event_store.h"
#include "platform/json_writer.h"
#include "ui/text_channels.h"
#include "ui_fixture.h"

namespace qel::testing {
namespace {

class TextChannels : public UiFixture {
 protected:
  // Each call runs one frame of the navigation update, which also draws.
  void UpdateNavigation(int frames) {
    for (int i = 0; i < frames; ++i) UpdateAndDrawNavigation(*world);
  }
  void UpdateLog(int frames) {
    for (int i = 0; i < frames; ++i) UpdateAndDrawMessageLog(*world);
  }
  // Unused lines are "-". A line made only of "-" marks is recorded as a bare separator.
  static GadgetEventDetail Line(int speaker, std::string a, std::string b = "-", std::string c = "-") {
    GadgetEventDetail d;
    d.keyword = "MSG";
    d.speaker = speaker;
    d.lines = {std::move(a), std::move(b), std::move(c)};
    return d;
  }
  // Index 0 of log 0 is the newest entry.
  const ConversationLogEntry& Log0(int i) const { return world->conversationLog.logs[0][size_t(i)]; }
};

// ---- hints and navigation cards ------------------------------------------------------------------

TEST_F(TextChannels, HintAskedTwiceShowsOnce) {
  // The hint is marked on its first showing, so asking again adds no second card.
  ShowHint(*world, 4);
  ShowHint(*world, 4);
  ASSERT_EQ(world->navigation.entries.size(), 1u);
  const NavigationEntry& e = world->navigation.entries.front();
  EXPECT_EQ(e.kind, 4);
  EXPECT_EQ(e.line1, Sjis("料理部門のレベル上限に達し、"));
  EXPECT_EQ(e.line2, Sjis("成長できないユニットがいます。"));
}

TEST_F(TextChannels, IdsWithoutAHintShowNothing) {
  // These ids have no hint text, so no card is queued.
  for (int id : {0, 22, 30, 40, -1}) ShowHint(*world, id);
  EXPECT_FALSE(world->navigation.HasEntry());
}

TEST_F(TextChannels, HintsBelowTwentyReArmAfterEighteenThousandFrames) {
  struct Case {
    int hint;
    bool showsAgain;
  };
  const Case cases[] = {{1, true}, {19, true}, {20, false}, {21, false}, {31, false}};
  // The countdown starts on this frame. After the 17,000 and 1,001 frames below it has run 18,001
  // more, enough for ids 1 and 19 to show again. Ids 20 and above stay marked.
  UpdateNavigation(1);  // arms the countdown
  for (const Case& c : cases) ShowHint(*world, c.hint);
  UpdateNavigation(17000);  // every card has come and gone
  ASSERT_FALSE(world->navigation.HasEntry());
  for (const Case& c : cases) ShowHint(*world, c.hint);
  EXPECT_FALSE(world->navigation.HasEntry()) << "still marked before the countdown runs out";
  UpdateNavigation(1001);
  for (const Case& c : cases) {
    // Clearing the queue each case makes HasEntry reflect only this hint.
    world->navigation.Clear();
    ShowHint(*world, c.hint);
    EXPECT_EQ(world->navigation.HasEntry(), c.showsAgain) << "hint " << c.hint;
  }
}

TEST_F(TextChannels, HintMarksOutliveAReset) {
  // The mark on 31 survives world->Clear, so the card that Clear removed cannot be shown again.
  ShowHint(*world, 31);
  world->Clear();
  EXPECT_FALSE(world->navigation.HasEntry());
  ShowHint(*world, 31);
  EXPECT_FALSE(world->navigation.HasEntry());
}

TEST_F(TextChannels, FiveNavigationMessagesShowOneAfterAnotherForTwoHundredTenFramesEach) {
  for (int i = 0; i < 5; ++i) PushNavigation(*world, "m" + std::to_string(i), 1);
  // Which card is in front after each frame, as runs of (text, frames).
  std::vector<std::pair<std::string, int>> runs;
  // Each card stays in front for 210 frames, made of 180 showing and 30 leaving. Five cards take
  // 1,050 frames, leaving 50 empty ones out of 1,100.
  for (int frame = 0; frame < 1100; ++frame) {
    UpdateNavigation(1);
    // An empty string stands for no card, so the empty run at the end is counted too.
    const std::string front = world->navigation.HasEntry() ? world->navigation.entries.front().line1 : "";
    if (runs.empty() || runs.back().first != front) runs.emplace_back(front, 0);
    ++runs.back().second;
  }
  const std::vector<std::pair<std::string, int>> want = {{"m0", 210}, {"m1", 210}, {"m2", 210}, {"m3", 210},
                                                          {"m4", 210}, {"", 50}};
  EXPECT_EQ(runs, want);
}

TEST_F(TextChannels, OneLineTextHasADashForItsSecondLine) {
  // The second argument is the card kind. "<br>" separates lines, and a text with no break gets
  // "-" as its second line.
  PushNavigation(*world, "one", 2);
  PushNavigation(*world, "one<br>two<br>three", 3);
  EXPECT_EQ(world->navigation.entries[0].line2, "-");
  EXPECT_EQ(world->navigation.entries[1].line2, "two");
}

// The card comes to rest with its corner at (864, 30); showing, its edges start 486 pixels further
// right and close in over the 180 frames; leaving, they start at 1,280 and move 386 further out.
TEST_F(TextChannels, CardArrivesFromTheRightSettlesAndLeavesToTheRight) {
  // The card picture is 386 by 145, so the resting box ends at 864 + 386 = 1250 and 30 + 145 =
  // 175.
  const int card2 = GivePicture(ids::picture::kNavigationCard2, 386, 145, kNavigationSheet);
  PushNavigation(*world, "news", 2);
  const std::string image = " " + std::to_string(card2) + " 1";
  platform->ClearCalls();
  UpdateNavigation(1);  // the first frame: 864 + 486
  EXPECT_EQ(Calls("DrawImageStretched"), std::vector<std::string>{"DrawImageStretched 1350 30 1736 175" + image});
  // 1 + 178 + 1 frames make the 180 showing frames. The 29 + 1 that follow make the 30 leaving
  // frames.
  UpdateNavigation(178);
  platform->ClearCalls();
  UpdateNavigation(1);  // the last showing frame: at rest
  EXPECT_EQ(Calls("DrawImageStretched"), std::vector<std::string>{"DrawImageStretched 864 30 1250 175" + image});
  UpdateNavigation(29);
  platform->ClearCalls();
  UpdateNavigation(1);  // the last leaving frame: almost out at the right edge
  EXPECT_EQ(Calls("DrawImageStretched"), std::vector<std::string>{"DrawImageStretched 1280 30 1666 175" + image});
  // The draw offsets are reset after the card is drawn, so later drawing is not shifted.
  EXPECT_EQ(world->draw.dx1, 0) << "the card's offsets are not left behind";
}

// ---- message log -------------------------------------------------------------------------------

TEST_F(TextChannels, TwelfthLogLineWaitsUntilOneOfTheFirstElevenHasGone) {
  for (int i = 0; i < 12; ++i) AppendLogMessage(*world, "line" + std::to_string(i), 6);
  EXPECT_EQ(world->messageLog.entries[11].y, 100 + 23 * 11);
  // Line k shows from frame 20k + 1; the first line lives 300 frames and goes on frame 321.
  UpdateLog(320);
  ASSERT_EQ(world->messageLog.entries.size(), 12u);
  EXPECT_EQ(world->messageLog.entries[10].delay, 0);
  EXPECT_EQ(world->messageLog.entries[11].delay, 20);
  UpdateLog(1);
  ASSERT_EQ(world->messageLog.entries.size(), 11u);
  EXPECT_EQ(world->messageLog.entries.front().text, "line1");
  EXPECT_EQ(world->messageLog.entries.back().delay, 19);
}

TEST_F(TextChannels, LogLineSlidesInFadesInAndMovesUpWhenOlderLinesLeave) {
  const int strip = GivePicture(ids::picture::kLogStrip, 64, 23, kMessageLogSheet);
  AppendLogMessage(*world, "first", 6);
  AppendLogMessage(*world, "abcd", 3);
  UpdateLog(40);  // the second line's delay runs out behind the first
  platform->ClearCalls();
  UpdateLog(1);
  const MessageLogEntry& second = world->messageLog.entries[1];
  // The line starts at -500, which is 550 short of its resting x of 50. A tenth plus one pixel is
  // 56, which brings it to -444.
  EXPECT_EQ(second.x, -444);  // 550 away: a tenth plus one pixel
  EXPECT_EQ(second.y, 123);
  EXPECT_EQ(second.row, 1);
  const auto strips = Calls("DrawImageStretched");
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[1], "DrawImageStretched -449 123 -403 146 " + std::to_string(strip) + " 1");
  // Life 299: the strip at (60,000 - 200 x 299) / 30, the text at (76,500 - 255 x 299) / 30.
  const auto blends = Calls("SetBlend 1");
  ASSERT_GE(blends.size(), 4u);
  EXPECT_EQ(blends[2], "SetBlend 1 6");
  EXPECT_EQ(blends[3], "SetBlend 1 8");
  // By frame 336 the first line has gone. The second line has reached x 50 and moved up to row 0
  // at y 100.
  UpdateLog(295);  // the first line is gone, the second has arrived and moves up to row 0
  EXPECT_EQ(world->messageLog.entries.size(), 1u);
  EXPECT_EQ(world->messageLog.entries[0].x, 50);
  EXPECT_EQ(world->messageLog.entries[0].y, 100);
}

TEST_F(TextChannels, MessageCategoriesFollowTheirOptions) {
  struct Case {
    int category;
    uint8_t SystemRecordImage::*option;
  };
  // Each category is tied to one option through a member pointer. Categories 0 and 7 have none and
  // always pass.
  const Case cases[] = {{1, &SystemRecordImage::showItems},         {2, &SystemRecordImage::showDepartures},
                        {3, &SystemRecordImage::showFundsShortage}, {4, &SystemRecordImage::showHeroine},
                        {5, &SystemRecordImage::showUnitMessages},  {6, &SystemRecordImage::showLevelUp}};
  for (const Case& c : cases) {
    world->messageLog.Clear();
    // With the option at 0 the message is dropped rather than queued.
    world->system.image.*c.option = 0;
    PushLogMessage(*world, "x", 0, c.category, 1);
    EXPECT_TRUE(world->messageLog.entries.empty()) << "category " << c.category << " off";
    world->system.image.*c.option = 1;
    PushLogMessage(*world, "x", 0, c.category, 1);
    EXPECT_EQ(world->messageLog.entries.size(), 1u) << "category " << c.category << " on";
  }
  world->messageLog.Clear();
  PushLogMessage(*world, "x", 0, 0, 1);
  PushLogMessage(*world, "x", 0, 7, 1);
  EXPECT_EQ(world->messageLog.entries.size(), 2u) << "other categories are always shown";
}

TEST_F(TextChannels, LogMessageNamesTheUnitByItsNameStage) {
  CharacterRow& row = world->tables.characters[12];
  row.used = true;
  row.callNames = {"A", "B", "C", "D"};
  world->player.image.units[12].nameStage = 2;
  // Unit 12 is at name stage 2, so %s takes callNames[2], "C", and "%%" becomes "%".
  PushLogMessage(*world, Sjis("【%s】が来た 100%%"), 12, 0, 3);
  PushLogMessage(*world, "%s!", 13, 0, 3);  // no call name: an empty one
  ASSERT_EQ(world->messageLog.entries.size(), 2u);
  EXPECT_EQ(world->messageLog.entries[0].text, Sjis("【C】が来た 100%"));
  EXPECT_EQ(world->messageLog.entries[0].kind, 3);
  EXPECT_EQ(world->messageLog.entries[1].text, "!");
}

TEST_F(TextChannels, SpeechQuotesARandomLineAndDropsAnEmptyOne) {
  CharacterRow& row = world->tables.characters[7];
  row.used = true;
  row.callNames = {"N", "", "", ""};
  world->randomVoices.situations[3].push_back({7, Sjis("いらっしゃい")});
  PushSpeech(*world, 1, 3, 7);
  // Situation 4 has no lines for unit 7, so nothing is added.
  PushSpeech(*world, 1, 4, 7);  // no line for this situation
  ASSERT_EQ(world->messageLog.entries.size(), 1u);
  EXPECT_EQ(world->messageLog.entries[0].text, Sjis("【N】「いらっしゃい」"));
  // Speech follows the unit-message option and is dropped once it is off.
  world->system.image.showUnitMessages = 0;
  PushSpeech(*world, 1, 3, 7);
  EXPECT_EQ(world->messageLog.entries.size(), 1u);
}

// ---- conversation log ----------------------------------------------------------------------------

TEST_F(TextChannels, LineOfThreeDashesAddsOnlyASeparator) {
  PushConversationLine(*world, Line(3, "-"));
  EXPECT_EQ(Log0(0).kind, LogEntryKind::kSeparator);
  EXPECT_EQ(Log0(0).text, "-");
  EXPECT_EQ(Log0(1).kind, LogEntryKind::kEmpty);
}

TEST_F(TextChannels, ConversationLineGoesInNewestFirstBehindItsSeparator) {
  PushConversationLine(*world, Line(3, "old"));
  // The newest line goes first with its lines reversed and the "-" middle line left out. Each
  // pushed line ends with a separator, and the log ends with an empty entry.
  PushConversationLine(*world, Line(4, "one", "-", "three"));
  const std::pair<LogEntryKind, std::string> want[] = {{LogEntryKind::kText, "three"},
                                                        {LogEntryKind::kText, "one"},
                                                        {LogEntryKind::kSeparator, "-"},
                                                        {LogEntryKind::kText, "old"},
                                                        {LogEntryKind::kSeparator, "-"},
                                                        {LogEntryKind::kEmpty, ""}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Log0(i).kind, want[i].first) << i;
    EXPECT_EQ(Log0(i).text, want[i].second) << i;
  }
  EXPECT_EQ(Log0(0).speaker, 4);
  GadgetEventDetail command = Line(5, "x");
  command.keyword = "BGM";
  PushConversationLine(*world, command);
  EXPECT_EQ(Log0(0).text, "three") << "only MSG and SYSTEM lines are recorded";
}

TEST_F(TextChannels, SpeakersAlternateColoursFromTheOldestAndNarrationIsWhite) {
  // The speakers are pushed oldest first as 5, 0, 5, 9, 5. Read from the oldest, the three 5s in a
  // row are pink, 9 turns blue and the last 5 is pink again. Narration (speaker 0) is white.
  for (int speaker : {5, 0, 5, 9, 5}) PushConversationLine(*world, Line(speaker, "t"));
  // Newest first: text, separator per line.
  const uint32_t want[] = {0xFFC8C8, 0xC8C8FF, 0xFFC8C8, 0xFFFFFF, 0xFFC8C8};
  for (int line = 0; line < 5; ++line) {
    EXPECT_EQ(Log0(2 * line).colour, want[line]) << "line " << line << " from the newest";
    EXPECT_EQ(Log0(2 * line + 1).colour, 0xFFFFFFu) << "separators are white";
  }
}

TEST_F(TextChannels, LogEntryColoursByKind) {
  struct Case {
    int kind;
    uint32_t colour, second;
  };
  const Case cases[] = {{0, 0xFFFFFF, 0}, {1, 0x64FF64, 0xFFFFFF}, {2, 0xFF6464, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    // Each push into log 2 goes to index 0 and moves older entries back one. After four pushes,
    // the kind-0 entry is at index 3.
    PushLogEntry(*world, 2, c.kind, "t", "u");
    const ConversationLogEntry& e = world->conversationLog.logs[2][0];
    EXPECT_EQ(e.kind, LogEntryKind::kText);
    EXPECT_EQ(e.colour, c.colour) << "kind " << c.kind;
    EXPECT_EQ(e.secondColour, c.second) << "kind " << c.kind;
    EXPECT_EQ(e.secondText, "u");
  }
  EXPECT_EQ(world->conversationLog.logs[2][3].colour, 0xFFFFFFu) << "older entries moved back";
  EXPECT_EQ(world->conversationLog.logs[0][0].kind, LogEntryKind::kEmpty);
}

// ---- log view ----------------------------------------------------------------------------------

class LogView : public TextChannels {
 protected:
  SceneStateBlock& block() { return world->blocks[scene::kMessage]; }
  // Only the claim from the last message sent is returned.
  bool Send(int message, int times = 1) {
    bool claim = false;
    for (int i = 0; i < times; ++i) claim = LogViewInput(*world, block(), message);
    return claim;
  }
  void FillLog(int entries) {
    // The entries are kind 0 and go to log 0, which is the one the log view reads.
    for (int i = 0; i < entries; ++i) PushLogEntry(*world, 0, 0, "t");
  }
};

TEST_F(LogView, ScrollingStopsTwentyTwoLinesShortOfTheOldest) {
  struct Case {
    int entries;
    int deepest;
  };
  // Opening the view sets last to entries - 1. The deepest cursor is entries - 23, so 40 entries
  // give 17, and 23 or fewer give 0.
  for (const Case& c : {Case{40, 17}, Case{23, 0}, Case{10, 0}}) {
    world->conversationLog.Clear();
    block().selection.ResetOnOpen();
    FillLog(c.entries);
    EXPECT_TRUE(Send(msg::kWheelUp));
    EXPECT_EQ(block().selection.Current().last, c.entries - 1);
    Send(msg::kWheelUp, 50);
    EXPECT_EQ(block().selection.Current().cursor, c.deepest) << c.entries << " entries";
    Send(msg::kWheelDown, 50);
    EXPECT_EQ(block().selection.Current().cursor, 0);
  }
}

TEST_F(LogView, OpensOnWheelUpAndClosesOnTheRightButton) {
  FillLog(30);
  EXPECT_FALSE(Send(msg::kWheelDown)) << "only wheel up opens the view";
  EXPECT_FALSE(block().selection.InLogView());
  EXPECT_TRUE(Send(msg::kWheelUp));
  EXPECT_TRUE(block().selection.InLogView());
  // Opening sets the overlay timer to 13, and each tick takes 2 off.
  EXPECT_EQ(world->conversationLog.overlayTimer, 13);
  EXPECT_EQ(SePlays(ids::se::kListNext), 1);
  EXPECT_TRUE(Send(msg::kTick));
  EXPECT_EQ(world->conversationLog.overlayTimer, 11);
  // The right button's release closes the view without claiming the message. It plays both the
  // cancel and the list-back sounds.
  EXPECT_FALSE(Send(msg::kRightButtonUp));
  EXPECT_FALSE(block().selection.InLogView());
  EXPECT_EQ(SePlays(ids::se::kCancel), 1);
  EXPECT_EQ(SePlays(ids::se::kListBack), 1);
}

// A scene that hands every message to the log view first, as the conversation does.
class BacklogScene : public SceenBase {
 public:
  // Every message goes to the log view first, so the frame loop's wheel and button input reach it.
  bool HandleInput(int m) override { return LogViewInput(*world_, *block_, m); }
  void Bind(int id, World& w) override { BaseBind(id, w); }
  void Draw() override {}
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}
};

TEST_F(LogView, WheelAndRightButtonWorkThroughTheFrame) {
  auto scene = std::make_unique<BacklogScene>();
  scene->Bind(scene::kOptions, *world);
  game->scenes().Install(scene::kOptions, std::move(scene));
  world->blocks[scene::kOptions].openRequest = 1;
  ASSERT_TRUE(RunFrames(3));
  FillLog(5);
  platform->wheel = 1;
  ASSERT_TRUE(RunFrames(2));
  EXPECT_TRUE(world->blocks[scene::kOptions].selection.InLogView());
  // The view closes on the button's release, so the button is held for two frames and then let go.
  platform->mouseButtons = kMouseRight;
  ASSERT_TRUE(RunFrames(2));
  platform->mouseButtons = 0;
  ASSERT_TRUE(RunFrames(2));
  EXPECT_FALSE(world->blocks[scene::kOptions].selection.InLogView());
}

// ---- alert and state dump ------------------------------------------------------------------------

TEST_F(TextChannels, AlertSetsTheDescriptionTextAndClearLeavesIt) {
  SetAlert(*world, "warn");
  EXPECT_EQ(world->description, "warn");
  EXPECT_EQ(world->alertOn, 1);
  EXPECT_EQ(world->alertTimer, 30);
  // Clearing turns the alert off but leaves the description text in place.
  ClearAlert(*world);
  EXPECT_EQ(world->alertOn, 0);
  EXPECT_EQ(world->description, "warn");
}

TEST_F(TextChannels, StateDumpListsTheChannelsInUtf8) {
  PushNavigation(*world, Sjis("上<br>下"), 4);
  AppendLogMessage(*world, Sjis("ログ"), 2);
  PushConversationLine(*world, Line(7, Sjis("台詞")));
  JsonWriter json;
  json.BeginObject();
  WriteUiState(json, *world);
  json.EndObject();
  // Shift-JIS text is written as UTF-8 and the "<br>" split is kept. The conversation log is
  // listed newest first, with text as kind 2 and the separator as kind 1; the trailing empty entry
  // is left out.
  EXPECT_EQ(json.str(),
            R"({"navigation":[{"line1":"上","line2":"下","kind":4,"show_frames":180,"leave_frames":30}],)"
            R"("message_log":[{"text":"ログ","kind":2,"delay":20,"life":300}],)"
            R"("conversation_log":[{"kind":2,"text":"台詞","speaker":7},{"kind":1,"text":"-","speaker":0}]})");
}

}  // namespace
}  // namespace qel::testing
