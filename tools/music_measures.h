// Measures of rendered music shared by the music generator (which levels the tracks with them)
// and the content tests (which check the built files with them).
#pragma once

#include <cstddef>  // sample positions
#include <vector>   // interleaved stereo samples

namespace qel::music {

// Integrated loudness in LUFS of interleaved samples with `channels` channels at `rate` Hz:
// K-weighted mean square over 400 ms blocks that overlap by three quarters, gated first at
// -70 LUFS and then 10 LU below the mean of the blocks that passed. -70 for silence.
double IntegratedLoudness(const std::vector<float>& samples, int channels, int rate);

// The largest absolute sample value.
double Peak(const std::vector<float>& samples);

// RMS level in dB (full scale 1.0) of `frames` frames from frame `first`, all channels together.
double RmsDb(const std::vector<float>& samples, int channels, size_t first, size_t frames);

}  // namespace qel::music
