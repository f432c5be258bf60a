// The built sample game's sounds: every effect and track that se.txt, bgm.txt or the game's rules
// name is a file that decodes, effects are short, and tracks are loops of 20 to 40 seconds
// (a few seconds more with an intro) whose loop point lies inside them.
#include <gtest/gtest.h>

#include <cstdint>  // sample counts
#include <memory>   // tables on the heap
#include <set>      // ids to check, each once
#include <string>   // file names in messages
#include <utility>  // moving file bytes into the engine
#include <vector>   // file bytes

#include "data/game_ids.h"
#include "data/master_tables.h"
#include "media/media_files.h"
#include "platform/audio.h"
#include "platform/fake_platform.h"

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

TEST_F(BuiltSounds, EveryTrackDecodesAsALoopOfTwentyToFortySeconds) {
  std::set<int> tracks(ids::kMusicTracks.begin(), ids::kMusicTracks.end());
  for (const BgmRow& row : tables->bgm) {
    if (row.used) tracks.insert(row.id);
  }
  for (int id : tracks) {
    const int sound = Load(BgmPath(id));
    ASSERT_GT(sound, 0) << BgmPath(id) << " is missing or does not decode";
    const BgmRow& row = tables->bgm[size_t(id)];
    const int64_t loopStart = row.loopInMilliseconds != 0
                                  ? int64_t(row.loopPoint) * audio.SampleRate(sound) / 1000
                                  : row.loopPoint;
    const double loopSeconds = double(audio.Length(sound) - loopStart) / audio.SampleRate(sound);
    EXPECT_GE(loopSeconds, 20.0) << BgmPath(id);
    EXPECT_LE(loopSeconds, 40.0) << BgmPath(id);
    EXPECT_GE(loopStart, 0) << BgmPath(id);
  }
}

}  // namespace
}  // namespace qel
