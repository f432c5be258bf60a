// Music and sound effects on the recording fake: the volume arithmetic, the current track, resume
// positions, loop points, file names, numbers outside the tables and missing files.
#include <gtest/gtest.h>

#include <memory>   // tables on the heap
#include <ostream>  // case names in test output

#include "data/master_tables.h"
#include "media/sound_manager.h"
#include "platform/fake_platform.h"
#include "save/system_record.h"

namespace qel {
namespace {

// Drives SoundManager against the recording platform fake with both option volumes at 100, music
// tracks 3, 4 and 5 and effect 28 in the tables, and reads back the logged calls and the fake's
// per-handle sound state. A row's handle is 0 while nothing is loaded, which the tests use to see
// loading and releasing. The current track is kept apart from the handles: stopping one track or
// failing to load it leaves it current, and only track 0 or stopping every track clears it.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    system.image.musicVolume = 100;
    system.image.effectVolume = 100;
    for (int track : {3, 4, 5}) {
      tables->bgm[track].used = true;
      tables->bgm[track].id = track;
    }
    tables->se[28].used = true;
    tables->se[28].id = 28;
    tables->se[28].volume = 100;
    sound.Setup(platform, system, *tables);
  }

  int Handle(int track) const { return tables->bgm[track].handle; }

  FakePlatform platform{"."};
  GadgetFileSystem system;
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
  SoundManager sound;
};

// ---- volumes -----------------------------------------------------------------------------------

struct VolumeCase {
  const char* name;
  int musicPercent;
  int effectPercent;
  bool muted;
  int trackPercent;  // column 2 of the track
  int music;         // platform music volume
  int track;         // the current track's volume
  int effect;        // effect 28 (row volume 100) at factor 1.0
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class Volumes : public Sound, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(Volumes, FollowTheOptionArithmetic) {
  const VolumeCase& c = GetParam();
  system.image.musicVolume = c.musicPercent;
  system.image.effectVolume = c.effectPercent;
  system.image.mute = c.muted ? 1 : 0;
  // The track's volume column; 0 and 1 both leave the track at the master volume.
  tables->bgm[3].volume = c.trackPercent;
  sound.PlayBgm(3, true);
  sound.PlaySe(28);
  EXPECT_EQ(platform.masterVolume, c.music);
  EXPECT_EQ(platform.sounds[Handle(3)].volume, c.track);
  EXPECT_EQ(platform.sounds[tables->se[28].handle].volume, c.effect);
}

// At 100 % the master volume is 127 and effect 28 is 178; a track column of 50 halves the track to
// 63, an effect option of 50 gives 88, 1 % gives 1, and muting zeroes all three.
INSTANTIATE_TEST_SUITE_P(
    Options, Volumes,
    ::testing::Values(VolumeCase{"music_1_percent", 1, 1, false, 0, 1, 1, 1},
                      VolumeCase{"music_0_percent", 0, 0, false, 0, 0, 0, 0},
                      VolumeCase{"muted", 100, 100, true, 50, 0, 0, 0},
                      VolumeCase{"track_at_50", 100, 100, false, 50, 127, 63, 178},
                      VolumeCase{"track_column_1_is_plain", 100, 100, false, 1, 127, 127, 178},
                      VolumeCase{"effect_half", 100, 50, false, 0, 127, 127, 88}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformVolume, RoundsSmallPercentsUpToOneAndMuteToZero) {
  EXPECT_EQ(PlatformVolume(1, false), 2);  // trunc(2.55)
  EXPECT_EQ(PlatformVolume(0, false), 0);
  EXPECT_EQ(PlatformVolume(100, false), 255);
  EXPECT_EQ(PlatformVolume(100, true), 0);
}

TEST_F(Sound, EffectVolumeScalesByRowVolumeAndFactorAndIsAtLeastOne) {
  tables->se[28].volume = 50;
  EXPECT_EQ(sound.EffectVolume(28, 1.0), 89);   // trunc(0.5 x 178)
  EXPECT_EQ(sound.EffectVolume(28, 0.5), 44);   // trunc(0.5 x trunc(178 x 0.5))
  tables->se[28].volume = 0;
  // A row volume of 0 still plays at the floor of 1.
  EXPECT_EQ(sound.EffectVolume(28, 1.0), 1);
}

TEST_F(Sound, MuteAppliedLaterSilencesTheCurrentTrack) {
  sound.PlayBgm(3, true);
  system.image.mute = 1;
  // A later mute takes effect only when ApplyVolumes runs, which also reaches the playing track.
  sound.ApplyVolumes();
  EXPECT_EQ(platform.masterVolume, 0);
  EXPECT_EQ(platform.sounds[Handle(3)].volume, 0);
}

// ---- music --------------------------------------------------------------------------------------

TEST_F(Sound, PlayBgmLoadsLoopsAndDoesNotRestartTheCurrentTrack) {
  sound.PlayBgm(3, true);
  // Asking for the current track again neither reloads nor restarts it.
  sound.PlayBgm(3, true);
  EXPECT_EQ(platform.CountCalls("LoadSound bgm\\bgm003.ogg"), 1);
  EXPECT_EQ(platform.CountCalls("PlaySound"), 1);
  EXPECT_EQ(platform.CountCalls("PlaySound " + std::to_string(Handle(3)) + " loop restart"), 1);
  EXPECT_EQ(sound.currentTrack(), 3);
}

TEST_F(Sound, StoppedTrackResumesWhereItLeftOff) {
  sound.PlayBgm(3, true);
  const int first = Handle(3);
  // Sets the fake's position to stand for playback progress.
  platform.sounds[first].position = 5000;
  sound.PlayBgm(4, true);
  EXPECT_EQ(Handle(3), 0) << "the stopped track's handle is released";
  EXPECT_EQ(platform.CountCalls("ReleaseSound " + std::to_string(first)), 1);
  EXPECT_EQ(tables->bgm[3].resumePosition, 5000);

  // false resumes: the saved 5000 is set on the new handle and play starts without restart.
  sound.PlayBgm(3, false);
  const int second = Handle(3);
  EXPECT_EQ(platform.CountCalls("SetPlayPosition " + std::to_string(second) + " 5000"), 1);
  EXPECT_EQ(platform.CountCalls("PlaySound " + std::to_string(second) + " loop"), 1);
  EXPECT_EQ(platform.sounds[second].position, 5000);
  EXPECT_TRUE(platform.sounds[second].playing);
}

struct LoopCase {
  int loopPoint;
  int inMilliseconds;
  int ms;
  int samples;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << "loop " << c.loopPoint << (c.inMilliseconds ? " ms" : " samples");
}

class LoopPoints : public Sound, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopPoints, AreSetByColumnsThreeAndFour) {
  tables->bgm[5].loopPoint = GetParam().loopPoint;
  tables->bgm[5].loopInMilliseconds = GetParam().inMilliseconds;
  sound.PlayBgm(5, true);
  EXPECT_EQ(platform.sounds[Handle(5)].loopMs, GetParam().ms);
  EXPECT_EQ(platform.sounds[Handle(5)].loopSamples, GetParam().samples);
  // A loop point of 0 means no loop call; column four picks milliseconds over samples.
  EXPECT_EQ(platform.CountCalls("SetLoopPoint"), GetParam().loopPoint != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Columns, LoopPoints,
                         ::testing::Values(LoopCase{0, 0, 0, 0}, LoopCase{44100, 0, 0, 44100},
                                           LoopCase{1500, 1, 1500, 0}));

TEST_F(Sound, TrackZeroAndStopAllForgetTheCurrentTrack) {
  sound.PlayBgm(3, true);
  // Track 0 stops and releases the playing track and clears the current one.
  sound.PlayBgm(0, true);
  EXPECT_EQ(sound.currentTrack(), 0);
  EXPECT_EQ(Handle(3), 0);
  sound.PlayBgm(4, true);
  // -1 stops every track.
  sound.StopBgm(-1);
  EXPECT_EQ(sound.currentTrack(), 0);
  EXPECT_EQ(platform.CountCalls("StopSound"), 4);  // each play stops its sound first, each stop once
}

TEST_F(Sound, StoppingOneTrackKeepsItCurrent) {
  sound.PlayBgm(3, true);
  sound.StopBgm(3);
  EXPECT_EQ(Handle(3), 0);
  // Stopping track 3 releases its handle, yet it stays the current track.
  EXPECT_EQ(sound.currentTrack(), 3);
}

TEST_F(Sound, ReleaseAllDropsEffectsAndRestartsTheCurrentTrack) {
  sound.PlaySe(28);
  sound.PlayBgm(3, false);
  platform.ClearCalls();
  sound.ReleaseAll();
  EXPECT_EQ(tables->se[28].handle, 0);
  EXPECT_EQ(sound.currentTrack(), 3);
  // The effect handle is dropped and the current track plays again from the start.
  EXPECT_EQ(platform.CountCalls("PlaySound " + std::to_string(Handle(3)) + " loop restart"), 1);
}

// ---- effects -------------------------------------------------------------------------------------

TEST_F(Sound, PlaySeLoadsOnceAndPlaysFromTheStart) {
  sound.PlaySe(28);
  sound.PlaySe(28);
  EXPECT_EQ(platform.CountCalls("LoadSound resource\\se\\se028.ogg"), 1);
  // Each play restarts from the beginning on the one loaded handle.
  EXPECT_EQ(platform.CountCalls("PlaySound " + std::to_string(tables->se[28].handle) + " once restart"), 2);
}

TEST_F(Sound, NumbersOutsideTheTablesAreIgnored) {
  platform.ClearCalls();
  sound.PlayBgm(100, true);
  sound.PlayBgm(-2, true);
  sound.StopBgm(100);
  sound.PlaySe(70);
  sound.PlaySe(-1);
  // Track 100, track -2, effect 70 and effect -1 are all out of range, so nothing reaches the
  // platform.
  EXPECT_TRUE(platform.calls.empty());
  EXPECT_EQ(sound.currentTrack(), 0);
}

TEST_F(Sound, MissingFilesPlayNothing) {
  platform.failSoundLoads = true;
  sound.PlayBgm(3, true);
  sound.PlaySe(28);
  EXPECT_EQ(platform.CountCalls("PlaySound"), 0);
  // The failed track still becomes current even though nothing played.
  EXPECT_EQ(sound.currentTrack(), 3);
  platform.failSoundLoads = false;
  sound.PlayBgm(4, true);
  sound.PlayBgm(3, true);
  // The failed load kept no handle, so switching back loads the file again, counting two attempts
  // in all.
  EXPECT_EQ(platform.CountCalls("LoadSound bgm\\bgm003.ogg"), 2) << "a missing track is looked for again";
}

}  // namespace
}  // namespace qel
