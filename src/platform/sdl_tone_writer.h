// Writes and reads Ogg Vorbis files: the sine tones that tests and benchmarks make on the fly, the
// sample game's synthesised sounds and rendered music, and the samples the content tests measure.
#pragma once

#include <cstddef>  // size_t
#include <string>   // output path
#include <vector>   // decoded samples

namespace qel {

// Writes `frames` frames of a sine tone at `hz` (amplitude 0.5) with 1 or 2 channels at
// `rate` Hz. False when the file cannot be written.
bool WriteOggTone(const std::string& path, int frames, int channels, int rate, double hz);

// Encodes `frames` mono samples (clamped to -1..1) at `rate` Hz with VBR `quality` (-0.1..1.0)
// as one logical stream numbered `serial`: the same samples give the same bytes. False when the
// file cannot be written.
bool WriteOggMono(const std::string& path, const float* samples, size_t frames, int rate, float quality, int serial);

// As WriteOggMono for `frames` interleaved stereo frames (left, right).
bool WriteOggStereo(const std::string& path, const float* samples, size_t frames, int rate, float quality, int serial);

// The samples of an Ogg Vorbis file, interleaved, with its channel count and rate. False (and
// nothing filled in) when the file cannot be read or decoded.
struct DecodedOgg {
  std::vector<float> samples;
  int channels = 0;
  int rate = 0;
};
bool ReadOggFile(const std::string& path, DecodedOgg* out);

}  // namespace qel
