// The built sample game's sounds: every effect and track that se.txt, bgm.txt or the game's rules
// name is a file that decodes and effects are short. Tracks are stereo at 44,100 Hz and loop for
// at least 90 seconds from a loop point past their start; each runs on into its loop point
// without a step in the waveform or the level, and all sit at one loudness under -1 dBFS.
#include <gtest/gtest.h>

#include <algorithm>  // max, min, replace
#include <cmath>    // sin, fabs, log10
#include <cstdint>  // sample counts
#include <map>      // loudness by track
#include <memory>   // tables on the heap
#include <set>      // ids to check, each once
#include <string>   // file names in messages
#include <utility>  // moving file bytes into the engine
#include <vector>   // file bytes

#include "data/game_ids.h"
#include "data/master_tables.h"
#include "media/media_files.h"
#include "music_measures.h"
#include "platform/audio.h"
#include "platform/fake_platform.h"
#include "platform/sdl_tone_writer.h"

namespace qel {
namespace {

class BuiltSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadMasterTables(platform, *tables);
    // The loopback device decodes short sounds whole, so a broken stream shows in its length;
    // without OpenAL the headers and the stream's end are still read.
    if (!audio.Open(AudioEngine::Output::kLoopback)) audio.Open(AudioEngine::Output::kSilent);
  }

  // Loads a file of the game; -1 when it is missing or does not decode.
  int Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!platform.ReadWholeFile(path, &bytes)) return -1;
    return audio.Load(std::move(bytes));
  }

  // Seconds of sound behind a handle.
  double Seconds(int sound) { return double(audio.Length(sound)) / audio.SampleRate(sound); }

  FakePlatform platform{QEL_GAME_DIR};
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
  AudioEngine audio;
};

TEST_F(BuiltSounds, EveryEffectDecodesAndIsShort) {
  std::set<int> effects(ids::kSoundEffects.begin(), ids::kSoundEffects.end());
  for (const SeRow& row : tables->se) {
    if (row.used) effects.insert(row.id);
  }
  ASSERT_GT(effects.size(), ids::kSoundEffects.size()) << "se.txt has no rows of its own";
  for (int id : effects) {
    const int sound = Load(SePath(id));
    ASSERT_GT(sound, 0) << SePath(id) << " is missing or does not decode";
    EXPECT_GT(Seconds(sound), 0.02) << SePath(id);
    EXPECT_LT(Seconds(sound), 4.0) << SePath(id);
  }
}

// Every track the tables and the rules name, with its loop point in frames.
struct BuiltTrack {
  int id = 0;
  DecodedOgg sound;
  int64_t loopStart = 0;
};

std::vector<BuiltTrack> ReadTracks(const MasterTables& tables) {
  std::set<int> ids(ids::kMusicTracks.begin(), ids::kMusicTracks.end());
  for (const BgmRow& row : tables.bgm) {
    if (row.used) ids.insert(row.id);
  }
  std::vector<BuiltTrack> tracks;
  for (int id : ids) {
    BuiltTrack track;
    track.id = id;
    std::string path = BgmPath(id);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!ReadOggFile(std::string(QEL_GAME_DIR) + "/" + path, &track.sound)) {
      ADD_FAILURE() << BgmPath(id) << " is missing or does not decode";
      continue;
    }
    const BgmRow& row = tables.bgm[size_t(id)];
    track.loopStart = row.loopInMilliseconds != 0 ? int64_t(row.loopPoint) * track.sound.rate / 1000 : row.loopPoint;
    tracks.push_back(std::move(track));
  }
  return tracks;
}

int64_t Frames(const DecodedOgg& sound) { return int64_t(sound.samples.size()) / std::max(1, sound.channels); }

TEST_F(BuiltSounds, EveryTrackIsAStereoLoopOfAtLeastNinetySecondsPastItsStart) {
  for (const BuiltTrack& track : ReadTracks(*tables)) {
    const int sound = Load(BgmPath(track.id));
    ASSERT_GT(sound, 0) << BgmPath(track.id) << " does not load";
    EXPECT_EQ(track.sound.channels, 2) << BgmPath(track.id);
    EXPECT_EQ(track.sound.rate, 44100) << BgmPath(track.id);
    EXPECT_EQ(audio.Length(sound), Frames(track.sound)) << BgmPath(track.id);
    // The loop point lies past the start (the form's first notes ring on from its last) and
    // leaves at least 90 seconds to loop.
    EXPECT_GT(track.loopStart, 0) << BgmPath(track.id);
    EXPECT_GE(double(Frames(track.sound) - track.loopStart) / 44100.0, 90.0) << BgmPath(track.id);
  }
}

// Where the track ends it runs on into its loop point: the 50 ms before the end and the 50 ms
// from the loop point differ by at most 2 dB RMS, and the step from the last frame to the loop
// point's frame is no larger than 1.5 times the largest step between neighbouring frames in those
// 50 ms (the encoder's own small error differs on the two sides of the seam; a loop point 5,000
// frames off steps further on most tracks and jumps in level on half of them).
TEST_F(BuiltSounds, EveryTrackRunsOnIntoItsLoopPointWithoutASeam) {
  for (const BuiltTrack& track : ReadTracks(*tables)) {
    const std::vector<float>& s = track.sound.samples;
    const int64_t frames = Frames(track.sound);
    const int64_t window = 44100 / 20;
    ASSERT_GE(track.loopStart, window) << BgmPath(track.id);
    ASSERT_LE(track.loopStart + window, frames) << BgmPath(track.id);
    const double before = music::RmsDb(s, 2, size_t(frames - window), size_t(window));
    const double after = music::RmsDb(s, 2, size_t(track.loopStart), size_t(window));
    EXPECT_LE(std::fabs(before - after), 2.0) << BgmPath(track.id) << ": " << before << " dB before the end, "
                                              << after << " dB after the loop point";
    for (int c = 0; c < 2; ++c) {
      auto at = [&](int64_t frame) { return double(s[size_t(frame * 2 + c)]); };
      double largest = 0;
      for (int64_t i = frames - window; i + 1 < frames; ++i) largest = std::max(largest, std::fabs(at(i + 1) - at(i)));
      for (int64_t i = track.loopStart; i + 1 < track.loopStart + window; ++i) {
        largest = std::max(largest, std::fabs(at(i + 1) - at(i)));
      }
      const double seam = std::fabs(at(track.loopStart) - at(frames - 1));
      EXPECT_LE(seam, 1.5 * largest) << BgmPath(track.id) << ", channel " << c << ": a step at the seam";
    }
  }
}

// All tracks sit within 2 LU of each other, and no peak reaches -1 dBFS.
TEST_F(BuiltSounds, TracksShareOneLoudnessUnderMinusOneDecibel) {
  std::map<int, double> loudness;
  for (const BuiltTrack& track : ReadTracks(*tables)) {
    loudness[track.id] = music::IntegratedLoudness(track.sound.samples, 2, track.sound.rate);
    EXPECT_LT(20.0 * std::log10(music::Peak(track.sound.samples)), -1.0) << BgmPath(track.id);
  }
  ASSERT_FALSE(loudness.empty());
  auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_LE(loudest->second - quietest->second, 2.0)
      << BgmPath(loudest->first) << " is " << loudest->second << " LUFS, " << BgmPath(quietest->first) << " "
      << quietest->second << " LUFS";
}

// The loudness measure itself. A 1 kHz sine of amplitude 0.5 in both channels: each channel's mean
// square is 0.125, the K weighting lifts 1 kHz by 0.691 dB (factor 1.1725) and the measure takes
// 0.691 dB off again, so -0.691 + 10 log10(2 x 0.125 x 1.1725) = -6.02 LUFS. Five seconds of
// silence after it: the 60 blocks that hold no tone fall under the -70 LUFS gate; the 47 blocks
// wholly in the tone and the 3 that hold 3/4, 2/4 and 1/4 of it (-7.3, -9.0 and -12.0 LUFS, all
// above the relative gate near -16) pass, so the figure is -6.02 + 10 log10(48.5 / 50) = -6.15.
// A plain mean over the whole would read -9.03.
TEST(MusicMeasures, IntegratedLoudnessOfASineAndOfSilenceAfterIt) {
  const int rate = 44100;
  std::vector<float> tone(size_t(rate) * 5 * 2);
  for (size_t i = 0; i < tone.size() / 2; ++i) {
    tone[2 * i] = tone[2 * i + 1] = float(0.5 * std::sin(2.0 * 3.14159265358979323846 * 1000.0 * double(i) / rate));
  }
  EXPECT_NEAR(music::IntegratedLoudness(tone, 2, rate), -6.02, 0.05);
  std::vector<float> withSilence = tone;
  withSilence.resize(tone.size() * 2, 0.0f);
  EXPECT_NEAR(music::IntegratedLoudness(withSilence, 2, rate), -6.15, 0.02);
  EXPECT_EQ(music::IntegratedLoudness(std::vector<float>(size_t(rate) * 2, 0.0f), 2, rate), -70.0);
}

// RMS of a constant 0.5 is 20 log10(0.5) = -6.02 dB; the window reads only its own frames.
TEST(MusicMeasures, RmsOfAWindow) {
  std::vector<float> samples(400, 0.0f);
  for (size_t i = 200; i < 400; ++i) samples[i] = 0.5f;  // frames 100 to 199 of a stereo pair
  EXPECT_NEAR(music::RmsDb(samples, 2, 100, 100), -6.02, 0.01);
  EXPECT_LT(music::RmsDb(samples, 2, 0, 100), -150.0);
}

}  // namespace
}  // namespace qel
