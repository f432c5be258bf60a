// Sound on OpenAL's loopback device, where time moves only as samples are rendered: play once,
// loop points of static and streamed sounds, positions, and the silent engine's bookkeeping.
#include <gtest/gtest.h>

#include <cstdint>  // samples
#include <cstdlib>  // abs
#include <fstream>  // reading the tone back
#include <iterator>  // istreambuf_iterator
#include <vector>   // bytes and samples

#include "platform/audio.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_tone_writer.h"
#include "../support/temp_game_root.h"

namespace qel {
namespace {

// Sample rate of every test tone, so a frame count divided by it gives seconds: kRate / 4 is a
// quarter second and kRate / 2 half a second.
constexpr int kRate = 44100;

// Writes a 440 Hz Ogg tone of `frames` frames under the root, then reads the whole file back as
// the bytes AudioEngine::Load takes; a failed write is only recorded as a test failure, and
// whatever the file holds is still returned.
std::vector<uint8_t> ToneBytes(const testing::TempGameRoot& root, const char* name, int frames, int channels) {
  const std::string file = root.File(name);
  EXPECT_TRUE(WriteOggTone(file, frames, channels, kRate, 440.0));
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoopbackSound : public ::testing::Test {
 protected:
  // Skipping instead of failing keeps the suite usable where no loopback device exists; every test
  // of this fixture then stops before touching audio_.
  void SetUp() override {
    if (!audio_.Open(AudioEngine::Output::kLoopback)) GTEST_SKIP() << "no OpenAL loopback device";
  }
  // Renders `frames` frames; returns the loudest sample.
  int Render(int frames) {
    // The loopback output is interleaved stereo, two samples per frame, whatever the channel count
    // of the sound.
    std::vector<int16_t> out(size_t(frames) * 2);
    audio_.RenderLoopback(out.data(), frames);
    int peak = 0;
    // Taking abs of an int, not of an int16_t, keeps -32768 from overflowing; the peak is at most
    // 32768.
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    return peak;
  }

  testing::TempGameRoot root_;
  AudioEngine audio_;
};

TEST_F(LoopbackSound, AShortSoundPlaysOnceAndStops) {
  const int sound = audio_.Load(ToneBytes(root_, "once.ogg", kRate / 2, 1));
  ASSERT_GT(sound, 0);
  EXPECT_EQ(audio_.SampleRate(sound), kRate);
  EXPECT_EQ(audio_.Length(sound), kRate / 2);
  // Second argument false plays the sound once; third argument true starts it from the beginning,
  // as the resume test shows by contrast.
  audio_.Play(sound, false, true);
  EXPECT_GT(Render(kRate / 4), 1000) << "the tone should be heard";
  EXPECT_TRUE(audio_.Playing(sound));
  // Positions are compared within 1024 frames, so the rendered amount and the reported position
  // need not agree to the frame.
  EXPECT_NEAR(double(audio_.Position(sound)), kRate / 4, 1024);
  // A quarter second was left, so rendering another half second runs past the end and the sound
  // must have stopped.
  Render(kRate / 2);
  EXPECT_FALSE(audio_.Playing(sound));
  EXPECT_LT(Render(1024), 10) << "silence after the end";
}

TEST_F(LoopbackSound, AStoppedSoundResumesWhereItStoppedUnlessRestarted) {
  const int sound = audio_.Load(ToneBytes(root_, "resume.ogg", kRate, 1));
  audio_.Play(sound, false, true);
  Render(kRate / 2);
  audio_.Stop(sound);
  const int64_t stoppedAt = audio_.Position(sound);
  EXPECT_NEAR(double(stoppedAt), kRate / 2, 1024);
  // With the third argument false the sound continues from where Stop left it; the next call, with
  // true, puts it back near zero.
  audio_.Play(sound, false, false);
  EXPECT_NEAR(double(audio_.Position(sound)), double(stoppedAt), 1024);
  audio_.Play(sound, false, true);
  EXPECT_LT(audio_.Position(sound), 1024);
}

TEST_F(LoopbackSound, VolumeZeroIsSilent) {
  const int sound = audio_.Load(ToneBytes(root_, "quiet.ogg", kRate / 2, 1));
  audio_.SetVolume(sound, 0);
  audio_.Play(sound, false, true);
  EXPECT_LT(Render(kRate / 8), 10);
}

// A loop restarts at its loop point, for a sound decoded whole and for a streamed one.
struct LoopCase {
  const char* name;
  int seconds;
  int channels;
};

class LoopPoints : public LoopbackSound, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopPoints, LoopRestartsAtTheLoopPoint) {
  const LoopCase& c = GetParam();
  const int64_t length = int64_t(c.seconds) * kRate;
  const int sound = audio_.Load(ToneBytes(root_, "loop.ogg", int(length), c.channels));
  ASSERT_GT(sound, 0);
  const int64_t loopStart = length / 2;
  // seconds * 500 ms is half the sound, matching loopStart = length / 2. Static case: length
  // 88200, loop point 44100, start at 77175; 22050 rendered frames reach the end after 11025 and
  // run 11025 past the loop point, near 55125.
  audio_.SetLoopStartMs(sound, c.seconds * 500);
  audio_.Play(sound, true, true);
  audio_.SetPosition(sound, length - kRate / 4);  // a quarter second before the end
  Render(kRate / 2);                              // ... and a quarter second past it
  EXPECT_TRUE(audio_.Playing(sound));
  EXPECT_NEAR(double(audio_.Position(sound)), double(loopStart + kRate / 4), 2048);
  audio_.Stop(sound);
  EXPECT_FALSE(audio_.Playing(sound));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopPoints,
                         ::testing::Values(LoopCase{"static", 2, 1}, LoopCase{"streamed", 12, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SilentSound, HandlesStayValidAndOnlyLoopsCountAsPlaying) {
  testing::TempGameRoot root;
  // Write creates the bgm folder, so WriteOggTone on the next line has a folder to write into.
  root.Write("bgm/placeholder", "");
  ASSERT_TRUE(WriteOggTone(root.File("bgm/bgm001.ogg"), kRate / 10, 1, kRate, 440.0));
  root.Write("bgm/broken.ogg", "not a sound");
  root.Write("bgm/empty.ogg", "");
  SdlPlatform platform(root.path());
  PlatformSetup setup;
  setup.headless = true;
  ASSERT_TRUE(platform.Init(setup));
  EXPECT_FALSE(platform.SoundAudible());
  // The game's backslash paths are looked up under the root given to SdlPlatform; broken, empty
  // and missing files all give -1.
  const int music = platform.LoadSound("bgm\\bgm001.ogg");
  ASSERT_GT(music, 0);
  EXPECT_EQ(platform.LoadSound("bgm\\broken.ogg"), -1);
  EXPECT_EQ(platform.LoadSound("bgm\\empty.ogg"), -1);  // no bytes: nothing to copy from
  EXPECT_EQ(platform.LoadSound("bgm\\missing.ogg"), -1);
  // Without audible sound a sound played once never reports as playing, while a looping one does
  // until stopped; the position set is the position read back.
  platform.PlaySound(music, PlayMode::kOnce, true);
  EXPECT_FALSE(platform.SoundPlaying(music));
  platform.PlaySound(music, PlayMode::kLoop, true);
  EXPECT_TRUE(platform.SoundPlaying(music));
  platform.SetPlayPosition(music, 1234);
  EXPECT_EQ(platform.GetPlayPosition(music), 1234);
  platform.StopSound(music);
  EXPECT_FALSE(platform.SoundPlaying(music));
  // A released handle is not reported as playing.
  platform.ReleaseSound(music);
  EXPECT_FALSE(platform.SoundPlaying(music));
}

}  // namespace
}  // namespace qel
