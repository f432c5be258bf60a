// Synthesises the sample game's sound effects from code and writes them as Ogg Vorbis (the music
// is rendered from scores by make_music).
//
// usage: make_sounds SE_TABLE OUT_GAME_ROOT
// Reads the ids of the UTF-8 se.txt and writes OUT_GAME_ROOT/resource/se/seNNN.ogg for every
// effect row. A row with no recipe here stops the build.
//
// Everything is 22,050 Hz mono: the sounds are small chip-style voices (pulse, triangle, saw,
// sine and sample-and-hold noise) that lose nothing at that rate, and the files stay small.
// Same sources, same bytes: the noise comes from fixed seeds and every stream has a fixed serial.

#include <algorithm>   // clamp, max, min
#include <cmath>       // sin, pow, exp, fmod
#include <cstdint>     // seeds, serials
#include <cstdio>      // messages
#include <cstdlib>     // strtol, abs
#include <filesystem>  // output folders
#include <fstream>     // tables in, files out
#include <map>         // table rows by id
#include <string>      // paths, table lines
#include <vector>      // samples, tones

#include "platform/sdl_tone_writer.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.28318530717958647692;

// ---- deterministic noise ---------------------------------------------------------------------

// A xorshift generator: the same seed gives the same hiss and the same random textures.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  double Signed() { return double(Next() >> 8) / double(1u << 23) - 1.0; }
  // Uniform in [0, 1).
  double Unit() { return double(Next() >> 8) / double(1u << 24); }
  // Uniform integer in [0, n).
  int Below(int n) { return int(Next() % uint32_t(n)); }

 private:
  uint32_t state_;
};

// ---- voices ----------------------------------------------------------------------------------

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

// One sounding voice: a wave with a pitch glide, an envelope and optional vibrato and filter.
// Noise is sample-and-hold: a new random level `hz` times a second, so its pitch glides too.
struct Tone {
  double at = 0;          // start, seconds
  double length = 0.1;    // seconds, release included
  Wave wave = Wave::kSquare;
  double hz = 440;
  double toHz = 0;        // 0: steady pitch; else an exponential glide to this pitch
  double gain = 1;
  double attack = 0.002;  // seconds
  double release = 0.02;  // seconds at the end
  double decay = 0;       // exponential fall per second; 0 holds the level
  double duty = 0.5;      // pulse width of the square
  double vibratoHz = 0;
  double vibratoDepth = 0;  // fraction of the pitch
  double lowpass = 0;       // one-pole cut-off in Hz; 0 for none
  uint32_t seed = 1;        // noise seed

  // Copies with one setting changed, so that a recipe reads as one expression.
  Tone Glide(double to) const { Tone t = *this; t.toHz = to; return t; }
  Tone Decay(double perSecond) const { Tone t = *this; t.decay = perSecond; return t; }
  Tone Duty(double d) const { Tone t = *this; t.duty = d; return t; }
  Tone Vibrato(double rate, double depth) const {
    Tone t = *this;
    t.vibratoHz = rate;
    t.vibratoDepth = depth;
    return t;
  }
  Tone Lowpass(double cutoff) const { Tone t = *this; t.lowpass = cutoff; return t; }
  Tone Attack(double s) const { Tone t = *this; t.attack = s; return t; }
  Tone Release(double s) const { Tone t = *this; t.release = s; return t; }
  Tone Seed(uint32_t s) const { Tone t = *this; t.seed = s; return t; }
  Tone At(double s) const { Tone t = *this; t.at = s; return t; }
  Tone Pitch(double h) const { Tone t = *this; t.hz = h; return t; }
  Tone Gain(double g) const { Tone t = *this; t.gain = g; return t; }
  Tone Length(double s) const { Tone t = *this; t.length = s; return t; }
};

// A tone starting at `at` for `length` seconds.
Tone Voice(double at, double length, Wave wave, double hz, double gain = 1.0) {
  Tone t;
  t.at = at;
  t.length = length;
  t.wave = wave;
  t.hz = hz;
  t.gain = gain;
  return t;
}

// Equal-tempered pitch of a MIDI note (69 = A 440).
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Smooths the jump of a square or saw so high notes do not alias into a whine.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Level of the envelope `t` seconds into the tone.
double Envelope(const Tone& tone, double t) {
  double level = tone.attack > 0 && t < tone.attack ? t / tone.attack : 1.0;
  const double left = tone.length - t;
  if (tone.release > 0 && left < tone.release) level *= std::max(0.0, left / tone.release);
  if (tone.decay > 0) level *= std::exp(-tone.decay * t);
  return level;
}

// Adds one tone into `mix`, growing it when the tone runs past its end.
void RenderTone(const Tone& tone, std::vector<float>& mix) {
  const long first = std::lround(tone.at * kRate);
  const long count = std::lround(tone.length * kRate);
  if (first < 0 || count <= 0) return;
  if (mix.size() < size_t(first + count)) mix.resize(size_t(first + count), 0.0f);
  Dice dice(tone.seed * 2654435761u + 7u);
  double phase = 0;
  double held = dice.Signed();
  double filtered = 0;
  const double glide = tone.toHz > 0 ? std::log(tone.toHz / tone.hz) : 0.0;
  const double filterCoefficient = tone.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * tone.lowpass / kRate) : 1.0;
  for (long i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    double hz = tone.hz * std::exp(glide * double(i) / double(count));
    if (tone.vibratoDepth > 0) hz *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    const double step = std::min(hz / kRate, 0.5);
    double v = 0;
    switch (tone.wave) {
      case Wave::kSine: v = std::sin(kTwoPi * phase); break;
      case Wave::kTriangle:
        // Stepped in 16 levels, as a chip's triangle channel is.
        v = std::round((4.0 * std::fabs(phase - 0.5) - 1.0) * 7.5) / 7.5;
        break;
      case Wave::kSquare: {
        v = phase < tone.duty ? 1.0 : -1.0;
        v += PolyBlep(phase, step);
        v -= PolyBlep(std::fmod(phase - tone.duty + 1.0, 1.0), step);
        break;
      }
      case Wave::kSaw: v = 2.0 * phase - 1.0 - PolyBlep(phase, step); break;
      case Wave::kNoise: v = held; break;
    }
    phase += hz / kRate;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      held = dice.Signed();
    }
    filtered += filterCoefficient * (v - filtered);
    mix[size_t(first + i)] += float(filtered * tone.gain * Envelope(tone, t));
  }
}

// Scales the samples so the loudest one reaches `peak`, or less when the sound as a whole would
// then be louder than `rms`: a held square wave at full swing drowns out everything around it.
void Normalise(std::vector<float>& samples, double peak, double rms = 0.25) {
  double loudest = 0;
  double energy = 0;
  for (float s : samples) {
    loudest = std::max(loudest, double(std::fabs(s)));
    energy += double(s) * s;
  }
  if (loudest <= 0) return;
  const double scale = std::min(peak / loudest, rms / std::sqrt(energy / double(samples.size())));
  for (float& s : samples) s = float(s * scale);
}

// ---- Ogg Vorbis output -------------------------------------------------------------------------

// Encodes mono samples at `quality` (-0.1 .. 1.0) into `path`; false when it cannot be written.
bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& samples, float quality, int serial) {
  return qel::WriteOggMono(path.string(), samples.data(), samples.size(), kRate, quality, serial);
}

// ---- sound effects -----------------------------------------------------------------------------

// An effect: its voices and how loud its loudest moment is (soft for the pointer's ticks that
// sound dozens of times a minute, full for blows and jingles).
struct Effect {
  double peak = 0.8;
  std::vector<Tone> tones;
};

using Tones = std::vector<Tone>;

// `proto` played on each of `notes` (MIDI), `step` seconds apart from `at`.
Tones Run(double at, double step, std::initializer_list<double> notes, const Tone& proto) {
  Tones tones;
  int i = 0;
  for (double note : notes) tones.push_back(proto.At(at + step * i++).Pitch(Midi(note)));
  return tones;
}

// Concatenates lists of voices.
Tones Join(std::initializer_list<Tones> parts) {
  Tones all;
  for (const Tones& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A bell: a few inharmonic partials that fade at different speeds.
Tones Bell(double at, double hz, double length, double gain) {
  using enum Wave;
  return {Voice(at, length, kSine, hz, gain).Decay(3.0 / length),
          Voice(at, length * 0.8, kSine, hz * 2.76, gain * 0.5).Decay(5.0 / length),
          Voice(at, length * 0.5, kSine, hz * 5.40, gain * 0.3).Decay(8.0 / length),
          Voice(at, length * 0.3, kSine, hz * 8.93, gain * 0.15).Decay(12.0 / length)};
}

// A short noise burst: claps, clacks, drips and steps.
Tone Burst(double at, double length, double hz, double gain, uint32_t seed) {
  return Voice(at, length, Wave::kNoise, hz, gain).Decay(4.0 / length).Seed(seed);
}

// Voices scattered at random over `span` seconds: rain, applause, gears, shards.
Tones Scatter(uint32_t seed, int count, double span, double length, double lowHz, double highHz, double gain) {
  Dice dice(seed);
  Tones tones;
  for (int i = 0; i < count; ++i) {
    const double at = dice.Unit() * span;
    const double hz = lowHz + dice.Unit() * (highHz - lowHz);
    tones.push_back(Burst(at, length * (0.6 + 0.8 * dice.Unit()), hz, gain * (0.5 + 0.5 * dice.Unit()), seed + i));
  }
  return tones;
}

// Everyday sounds of the shop and the street (1-31).
Effect WorldEffect(int id) {
  using enum Wave;
  switch (id) {
    case 1:  // impact: a cracking burst over a deep thump
      return {0.95, {Voice(0, 0.35, kNoise, 9000, 0.8).Glide(400).Decay(9),
                     Voice(0, 0.32, kSine, 150, 1.0).Glide(40).Decay(8)}};
    case 2:  // a blow that lands on the floor
      return {0.9, {Voice(0, 0.16, kSquare, 240, 0.6).Glide(60).Decay(14).Duty(0.25),
                    Voice(0, 0.12, kNoise, 3000, 0.7).Glide(500).Decay(20)}};
    case 3:  // serving or catching a visitor: a quick bright tap, heard many times a minute
      return {0.7, {Voice(0, 0.07, kSquare, Midi(81), 0.5).Glide(Midi(88)).Duty(0.25).Decay(30),
                    Burst(0, 0.03, 12000, 0.4, 3)}};
    case 4:  // a visitor sent off: a falling run and a puff
      return {0.85, Join({Run(0, 0.05, {84, 79, 76, 72}, Voice(0, 0.07, kTriangle, 0, 0.8).Decay(10)),
                          {Voice(0.18, 0.25, kNoise, 5000, 0.35).Glide(800).Decay(10)}})};
    case 5:  // footsteps
      return {0.7, {Voice(0, 0.08, kNoise, 900, 0.9).Decay(40).Lowpass(1200),
                    Voice(0.22, 0.08, kNoise, 800, 0.8).Decay(40).Lowpass(1000).Seed(2)}};
    case 6:  // a sliding door: a rattle along the rail and a knock at the end
      return {0.8, {Voice(0, 0.32, kSaw, 95, 0.35).Glide(120).Vibrato(23, 0.06).Lowpass(1400),
                    Voice(0, 0.32, kNoise, 1800, 0.2).Lowpass(2000),
                    Voice(0.32, 0.12, kNoise, 700, 0.9).Decay(30).Lowpass(900),
                    Voice(0.32, 0.1, kSine, 110, 0.7).Decay(30)}};
    case 7:  // a small bell, rung twice
      return {0.75, Join({Bell(0, 2100, 0.9, 0.6), Bell(0.14, 2350, 0.8, 0.5)})};
    case 8:  // wind: filtered noise swelling and falling away
      return {0.6, {Voice(0, 1.6, kNoise, 6000, 1.0).Attack(0.6).Release(0.9).Lowpass(700),
                    Voice(0.2, 1.2, kSine, 520, 0.06).Glide(380).Vibrato(0.8, 0.04).Attack(0.4).Release(0.6)}};
    case 9:  // a coin: the classic two-note pick-up
      return {0.8, {Voice(0, 0.06, kSquare, Midi(83), 0.6).Duty(0.5),
                    Voice(0.06, 0.3, kSquare, Midi(88), 0.6).Duty(0.5).Decay(9)}};
    case 10: {  // a lot of money: coins pouring down with a bright chord on top
      Tones tones = Run(0, 0.045, {83, 88, 86, 91, 88, 95}, Voice(0, 0.09, kSquare, 0, 0.45).Decay(14));
      const Tones bell = Bell(0.28, Midi(96), 0.7, 0.5);
      tones.insert(tones.end(), bell.begin(), bell.end());
      return {0.85, tones};
    }
    case 11:  // a page turning: a short bright swish
      return {0.55, {Voice(0, 0.14, kNoise, 10000, 0.9).Glide(4000).Attack(0.04).Release(0.08).Lowpass(5000)}};
    case 12:  // an experience orb: a glassy upward sparkle
      return {0.75, Run(0, 0.04, {84, 88, 91, 96}, Voice(0, 0.2, kSine, 0, 0.6).Decay(12).Vibrato(30, 0.01))};
    case 13:  // cooking: a sizzle with a few pops
      return {0.6, Join({{Voice(0, 1.0, kNoise, 11000, 0.5).Attack(0.05).Release(0.3).Lowpass(6000)},
                         Scatter(13, 12, 0.9, 0.02, 2000, 8000, 0.6)})};
    case 14:  // a hammer on wood, twice
      return {0.9, {Voice(0, 0.18, kSquare, 620, 0.4).Decay(25).Duty(0.3),
                    Voice(0, 0.08, kNoise, 4000, 0.6).Decay(40),
                    Voice(0.2, 0.18, kSquare, 640, 0.4).Decay(25).Duty(0.3),
                    Voice(0.2, 0.08, kNoise, 4000, 0.6).Decay(40).Seed(2)}};
    case 15:  // cleaning: two brush strokes
      return {0.55, {Voice(0, 0.22, kNoise, 7000, 0.8).Attack(0.08).Release(0.1).Lowpass(3000),
                     Voice(0.26, 0.22, kNoise, 6000, 0.8).Attack(0.08).Release(0.1).Lowpass(2600).Seed(2)}};
    case 16:  // a list moves forward: a rising blip
      return {0.55, {Voice(0, 0.07, kSquare, Midi(76), 0.6).Glide(Midi(83)).Duty(0.25).Decay(20)}};
    case 17:  // a list moves back: a falling blip
      return {0.55, {Voice(0, 0.07, kSquare, Midi(83), 0.6).Glide(Midi(76)).Duty(0.25).Decay(20)}};
    case 18:  // wooden clappers: two dry clacks
      return {0.9, {Voice(0, 0.06, kSine, 2300, 0.8).Decay(70), Burst(0, 0.02, 9000, 0.5, 18),
                    Voice(0.2, 0.06, kSine, 2250, 0.8).Decay(70), Burst(0.2, 0.02, 9000, 0.5, 19)}};
    case 19:  // a big drum
      return {0.95, {Voice(0, 0.55, kSine, 120, 1.0).Glide(62).Decay(7),
                     Voice(0, 0.08, kNoise, 1500, 0.5).Decay(35).Lowpass(1500)}};
    case 20:  // a bamboo flute phrase
      return {0.7, Run(0, 0.22, {81, 84, 86, 84},
                       Voice(0, 0.3, kSine, 0, 0.7).Vibrato(5.5, 0.012).Attack(0.05).Release(0.1))};
    case 21:  // thunder: a crack and a long low rumble
      return {0.95, {Voice(0, 0.2, kNoise, 11000, 0.7).Decay(14),
                     Voice(0.05, 2.2, kNoise, 400, 1.0).Glide(120).Attack(0.15).Decay(1.4).Lowpass(300)}};
    case 22: {  // rain: a hiss and drops
      Tones tones = Scatter(22, 60, 1.9, 0.02, 3000, 7000, 0.4);
      tones.push_back(Voice(0, 2.0, kNoise, 9000, 0.35).Attack(0.3).Release(0.5).Lowpass(2500));
      return {0.55, tones};
    }
    case 23:  // a small bird: three quick chirps, a pause, two more
      return {0.6, {Voice(0, 0.06, kSine, 2200, 0.7).Glide(3600), Voice(0.09, 0.06, kSine, 2300, 0.7).Glide(3700),
                    Voice(0.18, 0.06, kSine, 2400, 0.7).Glide(3900), Voice(0.45, 0.1, kSine, 3400, 0.6).Glide(2500),
                    Voice(0.58, 0.07, kSine, 2600, 0.6).Glide(3800)}};
    case 24:  // a dog: two barks
      return {0.85, {Voice(0, 0.13, kSaw, 520, 0.7).Glide(300).Lowpass(1800).Attack(0.01),
                     Voice(0, 0.1, kNoise, 1500, 0.3).Lowpass(1800),
                     Voice(0.22, 0.13, kSaw, 560, 0.7).Glide(310).Lowpass(1800).Attack(0.01),
                     Voice(0.22, 0.1, kNoise, 1500, 0.3).Lowpass(1800).Seed(2)}};
    case 25:  // a cat's mew
      return {0.7, {Voice(0, 0.22, kTriangle, 600, 0.6).Glide(900).Attack(0.05).Vibrato(7, 0.02),
                    Voice(0.22, 0.3, kTriangle, 900, 0.6).Glide(480).Release(0.15).Vibrato(7, 0.02)}};
    case 26:  // a doll's joints creaking
      return {0.7, Join({{Voice(0, 0.6, kSaw, 70, 0.5).Glide(95).Vibrato(31, 0.15).Lowpass(2500).Attack(0.05)},
                         Scatter(26, 9, 0.55, 0.015, 2500, 5000, 0.5)})};
    case 27:  // a unit set down on the floor: a pop and a soft landing
      return {0.75, {Voice(0, 0.08, kSquare, Midi(67), 0.5).Glide(Midi(79)).Duty(0.25).Decay(12),
                     Voice(0.07, 0.1, kSine, 180, 0.8).Glide(70).Decay(25)}};
    case 28:  // a window opens: a quick rising arpeggio
      return {0.7, Run(0, 0.035, {72, 76, 79, 84}, Voice(0, 0.12, kSquare, 0, 0.5).Duty(0.125).Decay(14))};
    case 29:  // cancel, close: two falling notes
      return {0.65, Run(0, 0.06, {79, 72}, Voice(0, 0.1, kSquare, 0, 0.5).Duty(0.25).Decay(14))};
    case 30:  // the next line of a conversation: a soft tick
      return {0.45, {Voice(0, 0.05, kSine, Midi(86), 0.8).Decay(60),
                     Voice(0, 0.03, kTriangle, Midi(74), 0.3).Decay(60)}};
    case 31:  // a sigh: a breath that falls away
      return {0.55, {Voice(0, 0.9, kNoise, 3000, 1.0).Glide(900).Attack(0.15).Release(0.5).Lowpass(1300),
                     Voice(0, 0.8, kTriangle, 260, 0.1).Glide(170).Attack(0.2).Release(0.5)}};
    default: return {};
  }
}

// The game's own signals and jingles (32-60).
Effect SignalEffect(int id) {
  using enum Wave;
  const Tone lead = Voice(0, 0.2, kSquare, 0, 0.45).Duty(0.25).Release(0.04);
  const Tone bass = Voice(0, 0.2, kTriangle, 0, 0.6).Release(0.04);
  switch (id) {
    case 32:  // a fanfare: a brass call over a held chord
      return {0.9, Join({Run(0, 0.12, {67, 67, 67}, lead.Length(0.09)),
                         {lead.At(0.36).Length(0.8).Pitch(Midi(72)).Vibrato(6, 0.008).Decay(1)},
                         Run(0.36, 0, {60}, bass.Length(0.8)),
                         Run(0.36, 0.0, {64}, Voice(0, 0.8, kSquare, 0, 0.25).Duty(0.5).Decay(1)),
                         Run(1.2, 0.12, {74, 76}, lead.Length(0.1)),
                         {lead.At(1.44).Length(0.9).Pitch(Midi(79)).Vibrato(6, 0.008).Decay(1.5)},
                         Run(1.44, 0.0, {55}, bass.Length(0.9)),
                         Run(1.44, 0.0, {71}, Voice(0, 0.9, kSquare, 0, 0.25).Duty(0.5).Decay(1.5))})};
    case 33:  // the cursor moves forward: a short high tick
      return {0.45, {Voice(0, 0.035, kSquare, 1400, 0.6).Duty(0.5).Decay(50)}};
    case 34:  // the cursor moves back: a lower tick
      return {0.45, {Voice(0, 0.035, kSquare, 1100, 0.6).Duty(0.5).Decay(50)}};
    case 35:  // a light confirm
      return {0.6, Run(0, 0.04, {84, 91}, Voice(0, 0.08, kSquare, 0, 0.5).Duty(0.25).Decay(18))};
    case 36:  // a payment: the drawer's clack and the register's ring
      return {0.85, Join({{Burst(0, 0.04, 6000, 0.8, 36), Burst(0.06, 0.05, 3000, 0.7, 37)},
                          Bell(0.1, Midi(93), 0.6, 0.5), Bell(0.18, Midi(98), 0.7, 0.5)})};
    case 37:  // a whistle, blown twice
      return {0.8, {Voice(0, 0.25, kSquare, 1750, 0.5).Vibrato(28, 0.02).Attack(0.01),
                    Voice(0.32, 0.45, kSquare, 1750, 0.5).Vibrato(28, 0.02).Attack(0.01)}};
    case 38: {  // gears turning: a ratchet
      Tones tones;
      for (int i = 0; i < 10; ++i) tones.push_back(Burst(i * 0.06, 0.025, i % 2 ? 5000 : 3500, 0.7, 38 + i));
      tones.push_back(Voice(0, 0.6, kSaw, 90, 0.15).Lowpass(600));
      return {0.7, tones};
    }
    case 39:  // a temple bell: low and long
      return {0.9, Join({Bell(0, 196, 3.0, 0.9), {Voice(0, 3.0, kSine, 98, 0.4).Decay(1.2).Vibrato(2.5, 0.003)}})};
    case 40:  // an alarm: two tones alternating
      return {0.8, Run(0, 0.14, {81, 76, 81, 76, 81, 76}, Voice(0, 0.13, kSquare, 0, 0.5).Duty(0.5))};
    case 41:  // an explosion
      return {0.95, {Voice(0, 1.3, kNoise, 6000, 1.0).Glide(150).Decay(3).Lowpass(2500),
                     Voice(0, 0.7, kSine, 110, 1.0).Glide(30).Decay(5)}};
    case 42:  // something breaks: a crash and falling shards
      return {0.85, Join({{Voice(0, 0.2, kNoise, 11000, 0.9).Decay(15)},
                          Scatter(42, 14, 0.5, 0.05, 3000, 9000, 0.6),
                          Run(0.05, 0.07, {100, 97, 103, 98}, Voice(0, 0.12, kSine, 0, 0.25).Decay(25))})};
    case 43:  // a fall: a slide down and a bump
      return {0.85, {Voice(0, 0.3, kSquare, 900, 0.4).Glide(150).Duty(0.25),
                     Voice(0.3, 0.2, kSine, 140, 1.0).Glide(50).Decay(18),
                     Voice(0.3, 0.12, kNoise, 1200, 0.6).Decay(30).Lowpass(1500)}};
    case 44:  // confirm: a bright two-note chime
      return {0.75, Join({Run(0, 0.05, {79, 84}, Voice(0, 0.2, kSquare, 0, 0.45).Duty(0.25).Decay(10)),
                          Run(0.05, 0, {91}, Voice(0, 0.25, kSine, 0, 0.3).Decay(10))})};
    case 45:  // surprise: a sharp rise
      return {0.8, {Voice(0, 0.12, kSquare, 400, 0.5).Glide(1600).Duty(0.25),
                    Voice(0.12, 0.18, kSquare, 1600, 0.4).Duty(0.25).Vibrato(18, 0.03).Decay(8)}};
    case 46:  // starting over, saving: a sweep up into a chord
      return {0.75, Join({{Voice(0, 0.25, kTriangle, 200, 0.6).Glide(900)},
                          Run(0.25, 0.05, {72, 76, 79, 84}, Voice(0, 0.3, kSquare, 0, 0.35).Duty(0.125).Decay(6))})};
    case 47: {  // laughter: "ha ha ha", falling
      Tones tones;
      for (int i = 0; i < 5; ++i) {
        const double at = i * 0.13;
        const double hz = 330 - i * 18;
        tones.push_back(Voice(at, 0.09, kSaw, hz, 0.6).Glide(hz * 0.9).Lowpass(1800).Attack(0.01));
        tones.push_back(Voice(at, 0.07, kNoise, 2500, 0.25).Lowpass(2500).Seed(47 + i));
      }
      return {0.75, tones};
    }
    case 48:  // a question: two notes going up, like a voice asking
      return {0.65, Run(0, 0.09, {76, 83}, Voice(0, 0.16, kSquare, 0, 0.5).Duty(0.5).Decay(9).Vibrato(7, 0.005))};
    case 49: {  // applause
      Tones tones = Scatter(49, 80, 1.8, 0.03, 1500, 4500, 0.7);
      for (Tone& t : tones) t = t.Lowpass(4000);
      return {0.7, tones};
    }
    case 50:  // level up: a fast rising arpeggio with a sparkle on top
      return {0.85, Join({Run(0, 0.05, {72, 76, 79, 84, 88, 91}, lead.Length(0.08).Duty(0.5)),
                          {lead.At(0.3).Length(0.5).Pitch(Midi(96)).Duty(0.5).Vibrato(9, 0.01).Decay(3)},
                          Run(0.3, 0.06, {103, 108, 103, 108}, Voice(0, 0.08, kSine, 0, 0.2).Decay(20))})};
    case 51:  // the stage is cleared: a bright jingle
      return {0.9, Join({Run(0, 0.14, {72, 76, 79, 76, 79, 84}, lead.Length(0.12)),
                         {lead.At(0.84).Length(1.2).Pitch(Midi(88)).Vibrato(6, 0.01).Decay(1.2)},
                         Run(0, 0.28, {48, 55, 52}, bass.Length(0.26)),
                         Run(0.84, 0, {48}, bass.Length(1.2)),
                         Run(0.84, 0, {79}, Voice(0, 1.2, kSquare, 0, 0.2).Duty(0.125).Decay(1.2)),
                         Run(0.84, 0, {84}, Voice(0, 1.2, kSquare, 0, 0.2).Duty(0.125).Decay(1.2))})};
    case 52:  // game over: a slow falling phrase in minor
      return {0.85, Join({Run(0, 0.35, {76, 75, 74}, lead.Length(0.32).Duty(0.5).Vibrato(5, 0.01)),
                          {lead.At(1.05).Length(1.8).Pitch(Midi(73)).Duty(0.5).Vibrato(4, 0.015).Decay(1.0)},
                          Run(0, 0.35, {45, 44, 43}, bass.Length(0.32)),
                          Run(1.05, 0, {42}, bass.Length(1.8).Decay(1.0)),
                          Run(1.05, 0, {66}, Voice(0, 1.8, kSquare, 0, 0.18).Duty(0.125).Decay(1.0))})};
    case 53: {  // a barrage of coins: rapid shots
      Tones tones;
      for (int i = 0; i < 12; ++i) {
        tones.push_back(Voice(i * 0.055, 0.06, kSquare, 1800 - i * 40, 0.4).Glide(500).Duty(0.25));
        tones.push_back(Burst(i * 0.055, 0.03, 8000, 0.35, 53 + i));
      }
      return {0.8, tones};
    }
    case 54:  // an eye's glint: a shimmering high tone
      return {0.6, {Voice(0, 0.7, kSine, Midi(100), 0.5).Vibrato(14, 0.01).Attack(0.08).Release(0.4),
                    Voice(0, 0.6, kSine, Midi(107), 0.25).Vibrato(11, 0.01).Attack(0.15).Release(0.3)}};
    case 55:  // vanishing: a warbling fall into noise
      return {0.75, {Voice(0, 0.6, kSquare, 1200, 0.4).Glide(120).Vibrato(16, 0.06).Duty(0.125),
                     Voice(0.1, 0.5, kNoise, 8000, 0.3).Glide(1000).Release(0.3)}};
    case 56:  // held in place: a low buzz and a freezing chime
      return {0.75, Join({{Voice(0, 0.35, kSquare, 110, 0.4).Duty(0.125).Vibrato(20, 0.04)},
                          Run(0.05, 0.05, {96, 91, 96}, Voice(0, 0.15, kSine, 0, 0.35).Decay(14))})};
    case 57:  // spinning: a pitch that swings up and down
      return {0.7, {Voice(0, 0.6, kTriangle, 500, 0.7).Vibrato(9, 0.3).Glide(900)}};
    case 58:  // the pointer enters a target: the softest tick
      return {0.35, {Voice(0, 0.03, kSine, 1800, 0.8).Decay(90)}};
    case 59:  // the pointer enters an important target: a brighter double tick
      return {0.5, {Voice(0, 0.03, kSquare, 1600, 0.5).Duty(0.125).Decay(80),
                    Voice(0.035, 0.04, kSquare, 2100, 0.5).Duty(0.125).Decay(70)}};
    case 60:  // a chapter caption glows: a shimmering chord swelling in
      return {0.75, Join({Run(0, 0, {72}, Voice(0, 2.0, kTriangle, 0, 0.4).Attack(0.6).Release(1.0)),
                          Run(0, 0, {79}, Voice(0, 2.0, kSquare, 0, 0.12).Duty(0.125).Attack(0.7).Release(1.0)),
                          Run(0.1, 0.11, {84, 88, 91, 96, 100, 103, 108},
                              Voice(0, 0.5, kSine, 0, 0.2).Decay(5).Vibrato(8, 0.01))})};
    default: return {};
  }
}

// The recipe of effect `id`; no voices when there is none.
Effect EffectRecipe(int id) {
  Effect effect = WorldEffect(id);
  return effect.tones.empty() ? SignalEffect(id) : effect;
}

// ---- tables ----------------------------------------------------------------------------------

// A numbered row of se.txt: its id and its columns after the title.
struct TableRow {
  int id = 0;
  std::vector<long> numbers;
};

// Rows by id of a tab-separated table; lines that do not start with a number are headers.
bool ReadTable(const std::string& path, std::map<int, TableRow>& rows) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] < '0' || line[0] > '9') continue;
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
      fields.push_back(line.substr(from, tab - from));
    }
    fields.push_back(line.substr(from));
    TableRow row;
    row.id = std::stoi(fields[0]);
    for (size_t i = 2; i < fields.size(); ++i) row.numbers.push_back(std::strtol(fields[i].c_str(), nullptr, 10));
    rows[row.id] = row;
  }
  return true;
}

// Writes every effect of the table; false after the first that has no recipe or cannot be written.
bool WriteEffects(const std::map<int, TableRow>& rows, const std::filesystem::path& folder) {
  for (const auto& [id, row] : rows) {
    Effect effect = EffectRecipe(id);
    if (effect.tones.empty()) {
      std::fprintf(stderr, "make_sounds: se.txt row %d has no sound recipe\n", id);
      return false;
    }
    std::vector<float> samples;
    for (const Tone& tone : effect.tones) RenderTone(tone, samples);
    Normalise(samples, effect.peak);
    char name[32];
    std::snprintf(name, sizeof name, "se%03d.ogg", id);
    if (!WriteOgg(folder / name, samples, 0.3f, 1000 + id)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", (folder / name).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sounds SE_TABLE OUT_GAME_ROOT\n");
    return 2;
  }
  std::map<int, TableRow> effects;
  if (!ReadTable(argv[1], effects)) {
    std::fprintf(stderr, "make_sounds: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::filesystem::path root = argv[2];
  std::error_code error;
  std::filesystem::create_directories(root / "resource" / "se", error);
  if (!WriteEffects(effects, root / "resource" / "se")) return 1;
  return 0;
}
