// OpenAL Soft playback of Ogg Vorbis sounds; see audio.h for the rules every output follows.
#include "platform/audio.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>  // min / clamp
#include <chrono>     // feeder wake-up period
#include <cstring>    // memcpy in the memory reader
#include <deque>      // queued stream buffers
#include <system_error>  // a feeder thread that cannot start

namespace qel {
namespace {

// Each streamed sound cycles this many buffers. `StartStream` fills all of them, and `FeedStream`
// refills the ones the source has finished, which keeps about 1.5 s queued at 44.1 kHz.
constexpr int kStreamBuffers = 4;
// In bytes, a stereo chunk is 16384 frames × 2 channels × 2 bytes = 65,536 bytes.
constexpr int kStreamChunkFrames = 16384;  // ~0.37 s per buffer at 44.1 kHz
// This rate is passed as ALC_FREQUENCY when the loopback device is created, and `RenderLoopback`
// produces output at it.
constexpr int kLoopbackRate = 44100;

// libvorbisfile reads through these callbacks from the compressed bytes held in memory.
struct MemoryCursor {
  // This points at the `ogg` vector of the same `Sound`. That vector must stay unchanged while the
  // decoder is open.
  const std::vector<uint8_t>* bytes = nullptr;
  size_t at = 0;
};

// Works like fread and copies whole items only. With size 4 and 6 bytes left it copies 1 item (4
// bytes), returns 1 and leaves 2 bytes unread.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* cursor = static_cast<MemoryCursor*>(source);
  const size_t left = cursor->bytes->size() - cursor->at;
  const size_t n = size == 0 ? 0 : std::min(count, left / size);
  if (n == 0) return 0;  // an empty file has no bytes to copy from, not even a pointer
  std::memcpy(out, cursor->bytes->data() + cursor->at, n * size);
  cursor->at += n * size;
  return n;
}

// SEEK_SET keeps base 0. A target before the start or past the end returns -1 and leaves the
// cursor where it was; seeking exactly to the end is allowed.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* cursor = static_cast<MemoryCursor*>(source);
  const ogg_int64_t size = ogg_int64_t(cursor->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = ogg_int64_t(cursor->at);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  cursor->at = size_t(target);
  return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryCursor*>(source)->at); }

// There is no close callback because the bytes belong to the `Sound`, which frees them itself.
const ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

// `Load` rejects every channel count other than 1 and 2, so anything not mono is stereo. The
// sample format is 16-bit to match the word size that `DecodeFrames` asks `ov_read` for.
ALenum FormatFor(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Decodes up to `frames` frames from the current decoder position; returns frames decoded
// (fewer only at the end of the stream).
int64_t DecodeFrames(OggVorbis_File* file, int channels, int16_t* out, int64_t frames) {
  // Each frame holds 2 bytes per 16-bit sample for each channel.
  const int64_t frameBytes = 2 * channels;
  int64_t done = 0;
  while (done < frames) {
    int section = 0;
    // `ov_read` is asked for little-endian (0), 2-byte words (2) and signed samples (1), at most 1
    // MiB per call. It may return fewer bytes than asked, which is why this loops.
    const long got = ov_read(file, reinterpret_cast<char*>(out + done * channels),
                             int(std::min<int64_t>((frames - done) * frameBytes, 1 << 20)), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: keep going
    // A result of 0 is the end of the stream, and other negatives are errors. Either way, what was
    // decoded so far is returned.
    if (got <= 0) break;
    done += got / frameBytes;
  }
  return done;
}

}  // namespace

// Holds one loaded sound: its decoder state, its OpenAL objects and its playback bookkeeping. The
// same fields are used when there is no device.
struct AudioEngine::Sound {
  std::vector<uint8_t> ogg;  // kept only while streaming needs it
  MemoryCursor cursor;
  OggVorbis_File file{};
  bool fileOpen = false;

  int channels = 0;
  int rate = 0;
  int64_t length = 0;  // frames
  bool streamed = false;

  ALuint source = 0;
  ALuint buffer = 0;  // static sounds
  struct Queued {
    ALuint buffer;
    int64_t start;
    // Each queued buffer records the stream frame it starts at and how many frames it holds.
    // `PositionOf` uses these to map the source's offset back to a position in the file.
    int64_t count;
  };
  std::deque<Queued> queued;  // streamed sounds, in play order
  std::vector<ALuint> idle;   // streamed sounds, buffers not queued
  // The stream frame the decoder will produce next. After a loop wrap it restarts at the clamped
  // loop start.
  int64_t decodeAt = 0;
  bool decodeEnded = false;

  bool loop = false;
  bool playing = false;  // streamed and silent sounds: started and not yet stopped or finished
  int64_t loopStart = 0;
  int64_t position = 0;  // resume point while stopped
  int volume = 255;

  // The buffer is detached from the source before anything is deleted, and the decoder is cleared
  // only if it is still open.
  ~Sound() {
    if (source) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
    }
    if (buffer) alDeleteBuffers(1, &buffer);
    for (const Queued& q : queued) alDeleteBuffers(1, &q.buffer);
    for (ALuint b : idle) alDeleteBuffers(1, &b);
    if (fileOpen) ov_clear(&file);
  }
};

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() { Close(); }

// `Close` runs first, so reopening drops every earlier sound. Silent output leaves `device_` null,
// and every method then takes its bookkeeping-only path.
bool AudioEngine::Open(Output output) {
  Close();
  if (output == Output::kSilent) return true;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (output == Output::kLoopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    // These attributes give stereo, 16-bit, 44,100 Hz, the format `RenderLoopback` fills.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT, ALC_FREQUENCY, kLoopbackRate, 0};
    if (device) context = alcCreateContext(device, attributes);
  } else {
    device = alcOpenDevice(nullptr);
    if (device) context = alcCreateContext(device, nullptr);
  }
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  loopback_ = output == Output::kLoopback;
  loopPointsSupported_ = alIsExtensionPresent("AL_SOFT_loop_points");
  // Only a real device gets the feeder thread. Loopback streams are fed inside `RenderLoopback`,
  // so they advance only when samples are rendered.
  if (!loopback_) {
    stopFeeder_ = false;
    try {
      feeder_ = std::thread([this] { FeederLoop(); });
    } catch (const std::system_error&) {
      Close();  // music could not stream without its feeder: play nothing rather than stutter
      return false;
    }
  }
  return true;
}

void AudioEngine::Close() {
  // The feeder is stopped and joined before the table is cleared. The stop flag is set under the
  // mutex, so the feeder's wait sees it once notified.
  if (feeder_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopFeeder_ = true;
    }
    wake_.notify_all();
    feeder_.join();
  }
  std::lock_guard lock(mutex_);
  // Sounds are destroyed while the context is still current, so their AL deletions run before the
  // context is destroyed.
  sounds_.clear();
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
  loopback_ = false;
}

// The loop holds the mutex except while waiting. It wakes every 20 ms, or at once when `Close`
// notifies it.
void AudioEngine::FeederLoop() {
  std::unique_lock lock(mutex_);
  while (!stopFeeder_) {
    FeedStreams();
    wake_.wait_for(lock, std::chrono::milliseconds(20));
  }
}

// Handles are 1-based. A released slot holds null, so its handle also yields null.
AudioEngine::Sound* AudioEngine::Find(int sound) {
  if (sound < 1 || size_t(sound) > sounds_.size()) return nullptr;
  return sounds_[size_t(sound) - 1].get();
}

int AudioEngine::Load(std::vector<uint8_t> ogg) {
  auto s = std::make_unique<Sound>();
  s->ogg = std::move(ogg);
  s->cursor.bytes = &s->ogg;
  // The decoder is opened even for silent output, so only decodable files get a handle.
  if (ov_open_callbacks(&s->cursor, &s->file, nullptr, 0, kMemoryCallbacks) != 0) return -1;
  s->fileOpen = true;
  const vorbis_info* info = ov_info(&s->file, -1);
  if (!info || info->channels < 1 || info->channels > 2) return -1;
  s->channels = info->channels;
  s->rate = int(info->rate);
  s->length = std::max<int64_t>(0, ov_pcm_total(&s->file, -1));
  // A stereo 44.1 kHz sound streams from exactly 10 s (441,000 frames × 2 = 882,000). A mono one
  // needs 20 s.
  s->streamed = s->length * s->channels >= kStreamThreshold;

  std::lock_guard lock(mutex_);
  if (device_) {
    // This clears any earlier error, so the checks below see only these calls.
    alGetError();
    alGenSources(1, &s->source);
    if (alGetError() != AL_NO_ERROR) return -1;
    if (s->streamed) {
      ALuint buffers[kStreamBuffers];
      alGenBuffers(kStreamBuffers, buffers);
      s->idle.assign(buffers, buffers + kStreamBuffers);
    } else {
      std::vector<int16_t> samples(size_t(s->length) * s->channels);
      const int64_t frames = DecodeFrames(&s->file, s->channels, samples.data(), s->length);
      // `length` becomes the frames actually decoded, which may be fewer than the total the
      // decoder reported.
      s->length = frames;
      alGenBuffers(1, &s->buffer);
      alBufferData(s->buffer, FormatFor(s->channels), samples.data(),
                   ALsizei(frames * s->channels * 2), s->rate);
      alSourcei(s->source, AL_BUFFER, ALint(s->buffer));
    }
    if (alGetError() != AL_NO_ERROR) return -1;
  }
  // Without a device the decoder is dropped even for long sounds, because silence never decodes.
  if (!device_ || !s->streamed) {
    // Nothing more to decode: drop the compressed bytes.
    ov_clear(&s->file);
    s->fileOpen = false;
    s->ogg = {};
  }
  // The first released slot is reused before the table grows, and a slot's handle is its index +
  // 1.
  for (size_t i = 0; i < sounds_.size(); ++i) {
    if (!sounds_[i]) {
      sounds_[i] = std::move(s);
      return int(i) + 1;
    }
  }
  sounds_.push_back(std::move(s));
  return int(sounds_.size());
}

void AudioEngine::Release(int sound) {
  std::lock_guard lock(mutex_);
  if (Find(sound)) sounds_[size_t(sound) - 1].reset();
}

void AudioEngine::StartStatic(Sound& s, bool loop, int64_t from) {
  alSourceStop(s.source);
  if (loopPointsSupported_) {
    // Loop points can only change while no source holds the buffer.
    alSourcei(s.source, AL_BUFFER, 0);
    // The loop start is clamped into [0, length - 1], and the loop end is the length. With length
    // 1000 and loop start 5000 the points are {999, 1000}.
    const ALint points[2] = {ALint(std::clamp<int64_t>(s.loopStart, 0, std::max<int64_t>(0, s.length - 1))),
                             ALint(s.length)};
    alBufferiv(s.buffer, AL_LOOP_POINTS_SOFT, points);
    alSourcei(s.source, AL_BUFFER, ALint(s.buffer));
  }
  // Rewinding puts the source in its initial state before the start offset is set.
  alSourceRewind(s.source);
  alSourcei(s.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcei(s.source, AL_SAMPLE_OFFSET, ALint(from));
  alSourcePlay(s.source);
}

// After the stop every queued buffer counts as queued and removable, so all are unqueued. Their
// records move back to `idle`.
void AudioEngine::StopStream(Sound& s) {
  alSourceStop(s.source);
  ALint queuedCount = 0;
  alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queuedCount);
  for (ALint i = 0; i < queuedCount; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(s.source, 1, &b);
  }
  for (const Sound::Queued& q : s.queued) s.idle.push_back(q.buffer);
  s.queued.clear();
  s.playing = false;
}

// If decoding hits the end of a looped sound, the decoder seeks to the loop start and tries again.
// It returns false when nothing could be decoded, and the caller then leaves the buffer idle.
bool AudioEngine::FillStreamBuffer(Sound& s, unsigned buffer) {
  std::vector<int16_t> samples(size_t(kStreamChunkFrames) * s.channels);
  int64_t frames = 0;
  while (frames == 0 && !s.decodeEnded) {
    frames = DecodeFrames(&s.file, s.channels, samples.data(), kStreamChunkFrames);
    if (frames > 0) break;
    // End of the data: a looped sound goes back to its loop start, anything else ends.
    if (!s.loop || s.length == 0) {
      s.decodeEnded = true;
      break;
    }
    s.decodeAt = std::clamp<int64_t>(s.loopStart, 0, s.length - 1);
    if (ov_pcm_seek(&s.file, s.decodeAt) != 0) s.decodeEnded = true;
  }
  if (frames == 0) return false;
  alBufferData(buffer, FormatFor(s.channels), samples.data(), ALsizei(frames * s.channels * 2), s.rate);
  alSourceQueueBuffers(s.source, 1, &buffer);
  // The record keeps `decodeAt` before it advances, so it is the first frame this buffer holds.
  s.queued.push_back({buffer, s.decodeAt, frames});
  s.decodeAt += frames;
  return true;
}

void AudioEngine::StartStream(Sound& s, int64_t from) {
  StopStream(s);
  s.decodeAt = std::clamp<int64_t>(from, 0, s.length);
  // If the seek fails, the stream is marked ended and nothing gets queued.
  s.decodeEnded = ov_pcm_seek(&s.file, s.decodeAt) != 0;
  // Streams loop by seeking the decoder back, never through AL_LOOPING.
  alSourcei(s.source, AL_LOOPING, AL_FALSE);
  while (!s.idle.empty() && FillStreamBuffer(s, s.idle.back())) s.idle.pop_back();
  s.playing = true;
  alSourcePlay(s.source);
}

void AudioEngine::FeedStream(Sound& s) {
  ALint processed = 0;
  alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
  // Buffers finish in queue order, so each buffer unqueued is the front of `queued`.
  for (ALint i = 0; i < processed && !s.queued.empty(); ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(s.source, 1, &b);
    s.idle.push_back(s.queued.front().buffer);
    s.queued.pop_front();
  }
  while (!s.idle.empty() && FillStreamBuffer(s, s.idle.back())) s.idle.pop_back();
  ALint state = 0;
  alGetSourcei(s.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return;
  if (s.queued.empty()) {
    // Played to the end: the next resume starts at the beginning.
    s.playing = false;
    s.position = 0;
    return;
  }
  // The source stops on its own when it runs out of buffers.
  alSourcePlay(s.source);  // the feeder fell behind; carry on with what is queued
}

// The caller must hold `mutex_`.
void AudioEngine::FeedStreams() {
  if (!device_) return;
  for (auto& s : sounds_) {
    if (s && s->streamed && s->playing) FeedStream(*s);
  }
}

void AudioEngine::Play(int sound, bool loop, bool restart) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  if (!s) return;
  if (!device_) {
    // Silence keeps only the bookkeeping.
    if (restart) s->position = 0;
    s->loop = loop;
    // In silence a once-played sound has already finished, so only a looped one counts as playing.
    s->playing = loop;
    return;
  }
  if (!s->streamed) {
    ALint state = 0;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (!restart && state == AL_PLAYING) return;
    s->loop = loop;
    // A sound stopped at or past its end starts again from 0. The saved position is used up here.
    const int64_t from = restart || s->position >= s->length ? 0 : s->position;
    s->position = 0;
    StartStatic(*s, loop, from);
    return;
  }
  if (!restart && s->playing) return;
  s->loop = loop;
  const int64_t from = restart || s->position >= s->length ? 0 : s->position;
  s->position = 0;
  StartStream(*s, from);
}

// For a playing stream, the source's offset counts from the oldest queued buffer. With buffers
// {start 1000, 16384 frames} then {start 17384}, offset 20000 gives 17384 + 3616 = 21000. After a
// loop wrap the second record starts at the loop start, so the walk maps correctly.
int64_t AudioEngine::PositionOf(Sound& s) {
  if (!device_) return s.position;
  if (!s.streamed) {
    ALint state = 0;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return s.position;
    ALint offset = 0;
    alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
    return offset;
  }
  if (!s.playing) return s.position;
  ALint offset = 0;
  alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
  int64_t left = offset;
  for (const Sound::Queued& q : s.queued) {
    if (left < q.count) return q.start + left;
    left -= q.count;
  }
  return s.decodeAt;
}

void AudioEngine::Stop(int sound) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  if (!s) return;
  if (!device_) {
    s->playing = false;
    return;
  }
  if (s->streamed) {
    // The position is taken before `StopStream`, because that call empties the queue `PositionOf`
    // walks.
    if (s->playing) s->position = PositionOf(*s);
    StopStream(*s);
    return;
  }
  ALint state = 0;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  // A static sound that already stopped by itself keeps the position it had.
  if (state == AL_PLAYING || state == AL_PAUSED) s->position = PositionOf(*s);
  alSourceStop(s->source);
}

bool AudioEngine::Playing(int sound) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  if (!s) return false;
  if (!device_ || s->streamed) return s->playing;
  ALint state = 0;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioEngine::SetVolume(int sound, int volume) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  if (!s) return;
  s->volume = std::clamp(volume, 0, 255);
  // The volume is stored even without a device. For example, 128 becomes a gain of about 0.502.
  if (device_) alSourcef(s->source, AL_GAIN, float(s->volume) / 255.0f);
}

void AudioEngine::SetLoopStart(int sound, int64_t sample) {
  std::lock_guard lock(mutex_);
  if (Sound* s = Find(sound)) s->loopStart = std::max<int64_t>(0, sample);
}

void AudioEngine::SetLoopStartMs(int sound, int ms) {
  std::lock_guard lock(mutex_);
  // The multiplication is done in 64 bits. For example, 1500 ms at 44,100 Hz gives 66,150 samples.
  if (Sound* s = Find(sound)) s->loopStart = std::max<int64_t>(0, int64_t(ms) * s->rate / 1000);
}

int64_t AudioEngine::Position(int sound) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  return s ? PositionOf(*s) : 0;
}

void AudioEngine::SetPosition(int sound, int64_t sample) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  if (!s) return;
  // The target is clamped to [0, length]. A playing stream restarts from it and a playing static
  // sound jumps to it; otherwise it is stored for the next resume.
  sample = std::clamp<int64_t>(sample, 0, s->length);
  if (device_ && s->streamed && s->playing) {
    StartStream(*s, sample);
    return;
  }
  if (device_ && !s->streamed) {
    ALint state = 0;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) {
      alSourcei(s->source, AL_SAMPLE_OFFSET, ALint(sample));
      return;
    }
  }
  s->position = sample;
}

int AudioEngine::SampleRate(int sound) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  return s ? s->rate : 0;
}

int64_t AudioEngine::Length(int sound) {
  std::lock_guard lock(mutex_);
  Sound* s = Find(sound);
  return s ? s->length : 0;
}

void AudioEngine::RenderLoopback(int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  if (!loopback_) {
    // Without loopback the output is 2 × frames zeros.
    std::fill(out, out + 2 * frames, int16_t(0));
    return;
  }
  // Feed between small slices so that streams never run dry inside one call.
  constexpr int kSlice = 1024;
  // For example, 2500 frames render as slices of 1024, 1024 and 452, with a feed before each
  // slice.
  for (int done = 0; done < frames; done += kSlice) {
    FeedStreams();
    const int n = std::min(kSlice, frames - done);
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(device_), out + 2 * done, n);
  }
}

}  // namespace qel
