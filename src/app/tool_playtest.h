// `qel-tool playtest`: the game played from the title's new game by an automatic player, one
// line per business day and a verdict, for checking the sample game's balance.
#pragma once

#include <cstdint>     // the seed
#include <functional>  // the per-frame hook and the platform maker
#include <map>         // screenshots by frame
#include <memory>      // the platform the command makes
#include <ostream>     // the day lines
#include <string>      // arguments
#include <vector>      // arguments

namespace qel {

class Platform;
struct World;

// What the automatic player does with the story's offers and choices: as it plans (the full
// strategy buys what it can spare, the plain one nothing), every offer it can afford and every
// yes, or no offer and every no.
enum class StoryPlay { kPlanned, kAll, kNone };

struct PlaytestOptions {
  uint64_t seed = 1;
  int stages = 10;        // stop once this stage is cleared
  bool full = false;      // basic: a crew of six; full: as many as it can pay, offers, investments
  StoryPlay story = StoryPlay::kPlanned;
  int framesMax = 2'000'000;
  bool renderAll = false;  // make the pixels of every frame, as a window would
  bool window = false;     // play in a real window, paced like the game
  std::function<void()> beforeFrame{};                 // e.g. timing
  std::function<void()> afterStart{};                  // the platform is up
  std::function<void(const World&)> beforeShutdown{};  // the last frame has run
  std::function<void()> afterFrame;  // e.g. a recording platform forgets its calls
  std::multimap<int, std::string> shots;  // frame -> PNG file: the screen as shown at that frame
};

struct PlaytestResult {
  int stageReached = 0;   // the stage being played when the run ended
  int stagesCleared = 0;
  int daysPlayed = 0;
  bool gameOver = false;
  int frames = 0;
};

// The automatic player's answer to the empire's tribute: 2 (the large sum) or 1 (the small one)
// when `spendable`, the money it has that is not owed, still covers `reserve` (the next day's
// wages and rent) after paying it, else 0 (refused).
int TributeAnswer(int64_t spendable, int64_t reserve);

// True for an offer that the story announces rather than the shop's own growth: friends,
// acquisitions and the remodels only the story names (rank 99); never a loan.
bool IsStoryOffer(int kind, int rank);

// The answer (0-based) the automatic player gives to the choice asked after event `row` when it
// says yes to every story offer (`story` kAll) or no to each (kNone); `asked` is how often that
// choice came before in the run (the merchant's ways of payment are taken in turn, from the
// first with kAll and from the third with kNone). -1: no fixed answer.
int StoryChoiceAnswer(StoryPlay story, int32_t row, int asked);

// The summary line of the story events that played: "story events: " and their ids in order,
// from `done` (whether event id was played) over the ids with lines, advice topics left out.
std::string StoryEventsLine(const std::vector<int32_t>& eventsWithLines, const std::function<bool(int)>& done);

// Plays on `platform` (started here, records kept wherever the platform keeps them) and prints
// one line per business day and the verdict to `out`.
PlaytestResult RunPlaytest(Platform& platform, const PlaytestOptions& options, std::ostream& out);

// args start after "playtest"; `makePlatform` makes the headless platform for the game root.
int RunPlaytestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const std::function<std::unique_ptr<Platform>(const std::string& root)>& makePlatform);

}  // namespace qel
