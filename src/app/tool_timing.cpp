/*
 * Turns one run's costs into a single JSON line. The run loop calls RunCosts::FrameStarts each
 * frame, then Collect once, while the platform is still up, to copy the drawing figures, counters,
 * peak memory and yardstick blend. PrintTiming only reads a filled RunCosts. It derives intervals,
 * frame rate and spreads, and writes them to the given stream.
 */
#include "app/tool_timing.h"

#include <algorithm>  // sort, min_element
#include <cstdio>     // snprintf
#include <string>     // the list of slowest frames

#include "app/world.h"
#include "platform/sdl_platform.h"

namespace qel {
namespace {

// Converts a clock duration to fractional milliseconds, so sub-millisecond intervals keep their
// digits.
double Ms(RunCosts::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Median, 99th percentile and maximum of a list (zeros when empty).
struct Spread {
  double median = 0, p99 = 0, max = 0;
};
Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  // Picks by truncated rank, with no interpolation. With 5 values, q=0.99 gives index int(3.96)=3,
  // the second largest. With one value, median, p99 and max are all that value.
  auto at = [&](double q) { return values[size_t(q * double(values.size() - 1))]; };
  return {at(0.5), at(0.99), values.back()};
}

}  // namespace

// Replaces the previous draw lists rather than appending, so calling Collect twice does not double
// the figures.
void RunCosts::Collect(SdlPlatform& platform, const World& world) {
  framesShown = world.frame.framesShown;
  framesSkipped = world.frame.framesSkipped;
  readbacks = platform.Readbacks();
  drawMs.clear();
  drawFrames.clear();
  for (const SdlPlatform::DrawTime& t : platform.DrawTimes()) {
    drawMs.push_back(t.ms);
    drawFrames.push_back(t.frame);
  }
  peakRssKb = SdlPlatform::PeakResidentKb();  // before the yardstick's own picture
  blendMs = platform.FullScreenBlendMs();
}

void PrintTiming(std::ostream& out, const RunCosts& c) {
  // With no frame starts nothing is printed. This also keeps the front() calls below from reading
  // an empty list.
  if (c.frameStarts.empty()) return;
  std::vector<double> intervals;
  for (size_t i = 1; i < c.frameStarts.size(); ++i) intervals.push_back(Ms(c.frameStarts[i] - c.frameStarts[i - 1]));
  // Frame rate is intervals over wall time. For starts at 0, 16 and 33 ms, that is 2 intervals in
  // 33 ms, about 60.6 fps.
  const double wall = c.frameStarts.size() > 1 ? Ms(c.frameStarts.back() - c.frameStarts.front()) : 0.0;
  const double minInterval = intervals.empty() ? 0.0 : *std::min_element(intervals.begin(), intervals.end());
  const Spread interval = SpreadOf(intervals);
  // The first interval holds the first frame's own work; a hitch the player sees comes after it.
  const double longestAfterFirst =
      intervals.size() > 1 ? *std::max_element(intervals.begin() + 1, intervals.end()) : 0.0;
  const Spread draw = SpreadOf(c.drawMs);
  // The slowest drawn frames, slowest first (the earlier frame first among equal times).
  std::vector<size_t> order(c.drawMs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const size_t listed = std::min(order.size(), kSlowestFramesListed);
  std::partial_sort(order.begin(), order.begin() + ptrdiff_t(listed), order.end(), [&](size_t a, size_t b) {
    return c.drawMs[a] != c.drawMs[b] ? c.drawMs[a] > c.drawMs[b] : a < b;
  });
  std::string slowest;
  for (size_t i = 0; i < listed; ++i) {
    char item[64];
    // A draw time with no matching frame number is listed as frame -1.
    const int frame = order[i] < c.drawFrames.size() ? c.drawFrames[order[i]] : -1;
    // Each entry after the first gets a leading comma, so the pieces join into a valid JSON array.
    std::snprintf(item, sizeof item, "%s{\"frame\":%d,\"ms\":%.3f}", i ? "," : "", frame, c.drawMs[order[i]]);
    slowest += item;
  }
  char line[1024];
  std::snprintf(line, sizeof line,
                "{\"frames\":%zu,\"startup_ms\":%.2f,\"fps\":%.1f,\"interval_ms\":{\"min\":%.3f,"
                "\"median\":%.3f,\"p99\":%.3f,\"max\":%.3f,\"max_after_first\":%.3f},\"frames_drawn\":%lld,\"frames_skipped\":%lld,"
                "\"draw_ms\":{\"median\":%.3f,\"p99\":%.3f,\"max\":%.3f},\"slowest\":[%s],\"readbacks\":%llu,"
                "\"blend_ms\":%.3f,\"peak_rss_mb\":%.1f}\n",
                c.frameStarts.size(), Ms(c.frameStarts.front() - c.launched),
                wall > 0 ? 1000.0 * double(intervals.size()) / wall : 0.0, minInterval, interval.median, interval.p99,
                interval.max, longestAfterFirst, static_cast<long long>(c.framesShown), static_cast<long long>(c.framesSkipped),
                draw.median, draw.p99, draw.max, slowest.c_str(), static_cast<unsigned long long>(c.readbacks), c.blendMs,
                double(c.peakRssKb) / 1024.0);
  out << line;
}

}  // namespace qel
