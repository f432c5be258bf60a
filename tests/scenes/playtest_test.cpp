// The automatic player on the sample game: a new game from the title, played through its first
// stage the way a person would, must end that stage without the lender closing the shop.
#include <gtest/gtest.h>

#include <memory>   // the command's platform
#include <sstream>  // the day lines
#include <string>   // lines
#include <vector>   // arguments

#include "../support/temp_game_root.h"
#include "app/tool_playtest.h"
#include "platform/fake_platform.h"

namespace qel::testing {
namespace {

struct PlayedStage {
  PlaytestResult result;
  std::string lines;
};

PlayedStage PlayFirstStage(uint64_t seed) {
  TempGameRoot records;
  FakePlatform platform(QEL_GAME_DIR);
  platform.SetRecordRoot(records.path());
  const PlaytestOptions o{.seed = seed, .stages = 1, .full = false, .framesMax = 60'000,
                          .afterFrame = [&] { platform.ClearCalls(); }, .shots = {}};
  std::ostringstream out;
  PlayedStage played;
  played.result = RunPlaytest(platform, o, out);
  played.lines = out.str();
  return played;
}

// The funds of the last day line.
int LastFunds(const std::string& text) {
  const size_t at = text.rfind(" funds ");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 7));
}

int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

TEST(Playtest, TheBasicPlayerClearsTheFirstStageWithoutAGameOver) {
  const PlayedStage played = PlayFirstStage(3);
  const PlaytestResult& r = played.result;
  EXPECT_FALSE(r.gameOver) << played.lines;
  EXPECT_EQ(r.stagesCleared, 1) << played.lines;
  EXPECT_LT(r.frames, 60'000) << "the stage did not end";
  // One line per business day of the stage, then the verdict.
  EXPECT_GE(r.daysPlayed, 3);
  EXPECT_EQ(CountLines(played.lines, "stage 1 day "), r.daysPlayed) << played.lines;
  EXPECT_EQ(CountLines(played.lines, "verdict: stage 1 reached, 1 cleared, game over no"), 1) << played.lines;
  // With a margin: the stage ends with at least twice the thousand points a new game starts with.
  EXPECT_GE(LastFunds(played.lines), 2'000) << played.lines;
  // Staff worked the floor: no day went by without a visitor handled or a sale.
  EXPECT_EQ(played.lines.find("sales 0 handled 0"), std::string::npos) << played.lines;
}

// The tribute is paid from money that is not owed, and only while the next day's reserve stays.
TEST(Playtest, TheTributeIsPaidOnlyBeyondTheReserve) {
  struct Case {
    int64_t spendable, reserve;
    int answer;
  };
  const Case cases[] = {
      {15'000, 5'000, 0},           // a shop that cannot pay refuses
      {104'999, 5'000, 0},          // one point short of the small sum and the reserve
      {105'000, 5'000, 1},          // the small sum, the reserve left
      {5'004'999, 5'000, 1},        // one point short of the large sum and the reserve
      {5'005'000, 5'000, 2},        // the large sum
      {-200'000, 0, 0},             // more owed than held
  };
  for (const Case& c : cases) EXPECT_EQ(TributeAnswer(c.spendable, c.reserve), c.answer) << c.spendable;
}

// Story offers are the ones the story announces: friends, acquisitions and the remodels of rank
// 99; the shop's own remodels and the lender's loan are not.
TEST(Playtest, StoryOffersAreFriendsAcquisitionsAndTheStorysRemodels) {
  EXPECT_TRUE(IsStoryOffer(2, 0));    // a friend
  EXPECT_TRUE(IsStoryOffer(4, 0));    // an acquisition
  EXPECT_TRUE(IsStoryOffer(1, 99));   // a remodel only the story names
  EXPECT_FALSE(IsStoryOffer(1, 3));   // a remodel of the shop's growth
  EXPECT_FALSE(IsStoryOffer(1, 98));
  EXPECT_FALSE(IsStoryOffer(3, 0));   // the loan
  EXPECT_FALSE(IsStoryOffer(3, 99));
}

// Saying yes to everything takes the windfall and the merchant's food; saying no refuses both
// and every tribute; the merchant's ways of payment come in turn.
TEST(Playtest, StoryChoicesAnswerYesOrNo) {
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 162, 0), 0);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kNone, 162, 0), 1);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 286, 3), 0);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kNone, 286, 3), 1);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kNone, 290, 0), 0);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kNone, 292, 0), 0);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 291, 0), -1);  // paid as the funds allow
  // The merchant's payment: from the first way with yes, the third with no, one further each time.
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 180, 0), 0);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 180, 1), 1);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 180, 5), 1);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kNone, 180, 0), 2);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kNone, 180, 2), 0);
  // The lessons' question and the planned play have no fixed answer.
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kAll, 15, 0), -1);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kPlanned, 162, 0), -1);
  EXPECT_EQ(StoryChoiceAnswer(StoryPlay::kPlanned, 290, 0), -1);
}

// The summary names the played events in order and leaves the advice topics (600 to 699) out.
TEST(Playtest, TheStoryLineListsThePlayedEventsWithoutAdvice) {
  const std::vector<int32_t> withLines = {1, 2, 162, 599, 600, 650, 699, 700, 711, 804};
  const auto played = [](int id) { return id != 2 && id != 711; };
  EXPECT_EQ(StoryEventsLine(withLines, played), "story events: 1 162 599 700 804");
  EXPECT_EQ(StoryEventsLine(withLines, [](int) { return false; }), "story events:");
}

// Bad arguments are refused before any platform is made.
TEST(Playtest, BadArgumentsEndWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--strategy", "clever"}, {"--stages", "0"}, {"--seed", "x"}, {"--frames-max", "-5"}, {"--fast"}, {"--root"},
      {"--story", "some"}, {"--story"}};
  for (const auto& args : cases) {
    std::ostringstream out, err;
    bool made = false;
    const int status = RunPlaytestCommand(args, out, err, [&](const std::string&) {
      made = true;
      return std::unique_ptr<Platform>();
    });
    EXPECT_EQ(status, 2) << args[0];
    EXPECT_FALSE(made) << args[0];
    EXPECT_NE(err.str().find("qel-tool playtest"), std::string::npos) << args[0];
  }
}

}  // namespace
}  // namespace qel::testing
