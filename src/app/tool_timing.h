// The --timing line of qel-tool's run and playtest: what a run cost, frame by frame.
#pragma once

#include <chrono>   // frame start times
#include <cstdint>  // counters
#include <ostream>  // the JSON line
#include <vector>   // per-frame figures

namespace qel {

class SdlPlatform;
struct World;

// How many of the slowest drawn frames the line lists.
constexpr size_t kSlowestFramesListed = 5;

struct RunCosts {
  using Clock = std::chrono::steady_clock;
  Clock::time_point launched = Clock::now();
  std::vector<Clock::time_point> frameStarts;
  std::vector<double> drawMs;  // per shown frame whose pixels were made
  std::vector<int> drawFrames;  // the frame number of each of drawMs
  int64_t framesShown = 0, framesSkipped = 0;
  uint64_t readbacks = 0;
  double blendMs = 0;  // one full-screen alpha blend on this machine, drawn the same way
  long peakRssKb = 0;  // the most memory the process held in RAM at once, up to Collect

  // Called at the start of every frame.
  void FrameStarts() { frameStarts.push_back(Clock::now()); }
  // Takes the drawing figures from the platform and the frame counters from the world, and
  // measures the yardstick blend (which draws on the platform: call it before shutting down).
  void Collect(SdlPlatform& platform, const World& world);
};

// One JSON line: frames, start-up time, frame rate, the spread of frame intervals and the longest
// one after the first frame, frames drawn and skipped, the spread of drawing costs, the slowest
// drawn frames, read-backs, the yardstick blend and the peak memory.
void PrintTiming(std::ostream& out, const RunCosts& costs);

}  // namespace qel
