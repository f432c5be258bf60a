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

struct PlaytestOptions {
  uint64_t seed = 1;
  int stages = 10;        // stop once this stage is cleared
  bool full = false;      // basic: a crew of six; full: as many as it can pay, offers, investments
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

// Plays on `platform` (started here, records kept wherever the platform keeps them) and prints
// one line per business day and the verdict to `out`.
PlaytestResult RunPlaytest(Platform& platform, const PlaytestOptions& options, std::ostream& out);

// args start after "playtest"; `makePlatform` makes the headless platform for the game root.
int RunPlaytestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const std::function<std::unique_ptr<Platform>(const std::string& root)>& makePlatform);

}  // namespace qel
