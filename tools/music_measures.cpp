#include "music_measures.h"

#include <algorithm>  // max, sort
#include <cmath>      // tan, pow, log10, sqrt

namespace qel::music {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One biquad section, direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K weighting at any rate: a shelf of about +4 dB above 1.5 kHz, which
// stands for the head, and a high pass near 38 Hz.
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  Biquad f;
  f.b0 = (vh + vb * k / q + k * k) / a0;
  f.b1 = 2.0 * (k * k - vh) / a0;
  f.b2 = (vh - vb * k / q + k * k) / a0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  Biquad f;
  f.b0 = 1.0;
  f.b1 = -2.0;
  f.b2 = 1.0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

double LufsOf(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -1000.0; }

}  // namespace

double IntegratedLoudness(const std::vector<float>& samples, int channels, int rate) {
  if (channels <= 0 || rate <= 0) return -70.0;
  const size_t frames = samples.size() / size_t(channels);
  // Weighted squares summed over the channels, then block sums by quarter blocks (100 ms).
  const size_t quarter = size_t(rate) / 10;
  std::vector<double> quarters(frames / quarter, 0.0);
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = Shelf(rate), highPass = HighPass(rate);
    for (size_t i = 0; i < quarters.size() * quarter; ++i) {
      const double y = highPass.Run(shelf.Run(samples[i * size_t(channels) + size_t(c)]));
      quarters[i / quarter] += y * y;
    }
  }
  std::vector<double> blocks;  // mean squares of the 400 ms blocks
  for (size_t q = 0; q + 4 <= quarters.size(); ++q) {
    blocks.push_back((quarters[q] + quarters[q + 1] + quarters[q + 2] + quarters[q + 3]) / double(4 * quarter));
  }
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    int count = 0;
    for (double b : blocks) {
      if (LufsOf(b) > gateLufs) {
        sum += b;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -70.0;
  return LufsOf(gatedMean(LufsOf(absolute) - 10.0));
}

double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (float s : samples) peak = std::max(peak, double(std::fabs(s)));
  return peak;
}

double RmsDb(const std::vector<float>& samples, int channels, size_t first, size_t frames) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = first * size_t(channels); i < (first + frames) * size_t(channels) && i < samples.size(); ++i) {
    sum += double(samples[i]) * samples[i];
    ++count;
  }
  return count && sum > 0 ? 10.0 * std::log10(sum / double(count)) : -200.0;
}

}  // namespace qel::music
