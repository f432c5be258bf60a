// Writes short Ogg Vorbis sine tones: sound fixtures for tests and benchmarks, made on the fly
// so that no sound file has to be shipped.
#pragma once

#include <string>  // output path

namespace qel {

// Writes `frames` frames of a sine tone at `hz` (amplitude 0.5) with 1 or 2 channels at
// `rate` Hz. False when the file cannot be written.
bool WriteOggTone(const std::string& path, int frames, int channels, int rate, double hz);

}  // namespace qel
