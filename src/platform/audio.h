// Music and sound effects: Ogg Vorbis decoded with libvorbisfile, played through OpenAL Soft.
//
// Short sounds are decoded once into a static buffer; long ones (music) stream from their
// compressed bytes through a few small buffers that a feeder thread keeps filled, so a 4-minute
// track costs its file size in memory, not 40 MB of samples.
//
// Output kinds:
//  - kDevice: the default output device. When it cannot be opened the engine falls back to
//    silence (below).
//  - kLoopback: OpenAL Soft's loopback device; nothing reaches a speaker and time only moves
//    when RenderLoopback is called. Tests use it to run playback deterministically.
//  - kSilent: no OpenAL at all. Every call is a no-op that keeps the same handle rules as a
//    real device: Load returns a valid handle for a decodable file and -1 otherwise. A looped
//    sound counts as playing from Play until Stop; a sound played once has finished at once.
//    Play positions are what was last set (0 after a restart).
//
// Handles are 1-based ints; -1 means failure; calls with an unknown handle do nothing.
#pragma once

#include <cstdint>             // sample positions
#include <memory>              // sound records
#include <mutex>               // the feeder thread shares the sound table
#include <thread>              // the feeder thread
#include <condition_variable>  // waking and stopping the feeder
#include <vector>              // compressed bytes, handle table

namespace qel {

class AudioEngine {
 public:
  enum class Output { kDevice, kLoopback, kSilent };

  AudioEngine();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Opens the output; false (and silent from then on) when OpenAL cannot be set up.
  bool Open(Output output);
  // Releases every sound and the output. Safe to call twice.
  void Close();
  // True when sounds really play (device or loopback).
  bool Audible() const { return device_ != nullptr; }

  // Takes the bytes of an Ogg Vorbis file; -1 when they cannot be decoded.
  int Load(std::vector<uint8_t> ogg);
  // Stops and forgets a sound.
  void Release(int sound);
  // Plays once or looped. With `restart` the sound starts at its beginning; without it a
  // playing sound goes on untouched and a stopped one resumes at its play position.
  void Play(int sound, bool loop, bool restart);
  // Stops a sound; its play position is kept for a later resume.
  void Stop(int sound);
  // Whether the sound is playing.
  bool Playing(int sound);
  // Volume 0..255, linear gain volume / 255.
  void SetVolume(int sound, int volume);
  // Where a loop restarts, in samples; 0 is the beginning. Takes effect at the next loop.
  void SetLoopStart(int sound, int64_t sample);
  // Loop start in milliseconds, converted with the sound's sample rate.
  void SetLoopStartMs(int sound, int ms);
  // Current play position in samples (frames of all channels).
  int64_t Position(int sound);
  // Moves the play position; a playing sound jumps there at once.
  void SetPosition(int sound, int64_t sample);
  // Sample rate of a loaded sound; 0 for a bad handle.
  int SampleRate(int sound);
  // Total length in samples; 0 for a bad handle.
  int64_t Length(int sound);

  // Loopback output only: mixes `frames` stereo 16-bit frames at 44,100 Hz into `out`
  // (2 * frames values), feeding streams as needed.
  void RenderLoopback(int16_t* out, int frames);

  // Sounds at least this long (in samples of all channels) stream instead of being decoded whole.
  static constexpr int64_t kStreamThreshold = 44100 * 2 * 10;

 private:
  struct Sound;
  Sound* Find(int sound);
  void FeedStreams();
  void FeederLoop();
  int64_t PositionOf(Sound& s);
  void StartStatic(Sound& s, bool loop, int64_t from);
  void StartStream(Sound& s, int64_t from);
  void StopStream(Sound& s);
  void FeedStream(Sound& s);
  bool FillStreamBuffer(Sound& s, unsigned buffer);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  bool loopback_ = false;
  bool loopPointsSupported_ = false;  // AL_SOFT_loop_points

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopFeeder_ = false;
  std::thread feeder_;
  std::vector<std::unique_ptr<Sound>> sounds_;  // handle - 1 -> sound
};

}  // namespace qel
