// Renders one music track of the sample game from its score with a General MIDI sound font and
// writes it as a seamless Ogg Vorbis loop.
//
// usage: make_music FLUIDSYNTH SOUNDFONT SCORE BGM_TABLE TRACK OUT.ogg
//
// The score (game/music/bgmNNN.txt) is written by hand: voices with their instruments, sections
// of bars with chords and lines, an intro played once and the form that loops. This program turns
// it into a MIDI file that holds the intro and the form twice over, lets FluidSynth render that,
// and cuts one period of the loop out of the steady second half of the render:
//
//   file  = render[0, P + L)      where L is the form's length and P the loop point of bgm.txt
//
// Past the intro and the first seconds of the form the render repeats with period L, the tails of
// the last notes of the form ringing into its start included, so the file's end runs on into its
// loop point as the render itself ran on. The last 46 ms blend into the render just before P, so
// even the renderer's reverb, which never quite repeats, leaves no step. The track is then
// levelled to one loudness and its peaks held under the ceiling, and written stereo at 44,100 Hz.
//
// Same score, same sound font, same renderer: same bytes.

#include <sys/wait.h>  // waiting for the renderer
#include <unistd.h>    // fork, execv

#include <algorithm>   // sort, min, max
#include <cctype>      // note letters
#include <cmath>       // pow, log10, llround
#include <cstdint>     // MIDI bytes
#include <cstdio>      // messages
#include <cstdlib>     // strtol
#include <cstring>     // chunk ids
#include <filesystem>  // scratch files
#include <fstream>     // score in, MIDI out
#include <map>         // voices and sections by name
#include <numeric>     // gcd
#include <sstream>     // splitting lines
#include <string>      // score text
#include <vector>      // notes, samples

#include "music_measures.h"
#include "platform/sdl_tone_writer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kTicksPerQuarter = 480;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kSixteenth = kTicksPerQuarter / 4;
constexpr double kTargetLufs = -16.0;
constexpr double kCeiling = 0.79;          // -2 dBFS, so that the encoder's ripple stays under -1 dBFS
constexpr size_t kSeamBlend = 2048;        // frames blended before the end of the loop
constexpr double kSettleSeconds = 2.5;     // tails of the intro die away this long into the form

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "make_music: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// ---- score ---------------------------------------------------------------------------------------

// An instrument of the score: a General MIDI program on a channel of its own, or a key of the
// percussion channel.
struct Voice {
  int channel = 0;
  int program = 0;      // -1 for the percussion channel
  int volume = 100;     // channel volume; for percussion a velocity scale
  int pan = 64;
  int reverb = 40;
  int key = 60;         // the key a grid line strikes
  int scoop = 0;        // cents below its pitch that a long note starts and slides up from
};

// One chord of a bar: its root (pitch class), its intervals and where it starts and ends in the bar.
struct Chord {
  int root = 0;
  std::vector<int> intervals;
  long from = 0, to = 0;  // ticks from the bar's start
};

// A section: its length, the chords of each bar and the text of each voice's line.
struct Section {
  int bars = 0;
  std::vector<std::vector<Chord>> chords;
  std::map<std::string, std::string> lines;  // voice -> line text
  std::map<std::string, int> percents;       // voice -> velocity percent
  std::map<std::string, int> transposes;     // voice -> semitones a borrowed line moves
};

struct Score {
  double bpm = 100;
  int beats = 4;
  std::map<std::string, Voice> voices;
  std::vector<std::string> voiceOrder;
  std::map<std::string, Section> sections;
  std::vector<std::string> intro, form;

  long BarTicks() const { return long(beats) * kTicksPerQuarter; }
  long SectionTicks(const std::string& name) const { return sections.at(name).bars * BarTicks(); }
  // The tempo, moved by a fraction of a percent so that the form lasts a whole number of 640 ms:
  // 28,224 frames, a whole number both of the renderer's 64-frame blocks and of its milliseconds,
  // which it times the MIDI events by. Each time round the form, every event then falls at the
  // same place in its block, and the second time round sounds as the first did (all but the
  // reverb, whose delays wander slowly and which the blend at the loop's end smooths over).
  long MicrosPerQuarter() const {
    long quarters = 0;
    for (const std::string& name : form) quarters += SectionTicks(name) / kTicksPerQuarter;
    const long grain = 640000 / std::gcd(quarters, 640000L);
    return std::max(grain, std::lround(60e6 / bpm / double(grain)) * grain);
  }
};

int PitchClass(const std::string& text, size_t& at, const std::string& where) {
  static const int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (at >= text.size() || text[at] < 'A' || text[at] > 'G') Fail(where, "a chord starts with A to G: " + text);
  int pc = kNatural[text[at++] - 'A'];
  if (at < text.size() && text[at] == '#') ++pc, ++at;
  else if (at < text.size() && text[at] == 'b') --pc, ++at;
  return (pc + 12) % 12;
}

Chord ParseChord(const std::string& text, const std::string& where) {
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus", {0, 5, 7}},      {"sus2", {0, 2, 7}},   {"5", {0, 7}},
      {"q", {0, 5, 10}},       {"dim", {0, 3, 6}},      {"6", {0, 4, 7, 9}},   {"add9", {0, 4, 7, 14}},
      {"m9", {0, 3, 7, 14}},   {"7sus", {0, 5, 7, 10}}};
  Chord chord;
  size_t at = 0;
  chord.root = PitchClass(text, at, where);
  const auto quality = kQualities.find(text.substr(at));
  if (quality == kQualities.end()) Fail(where, "unknown chord " + text);
  chord.intervals = quality->second;
  return chord;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Reads the score; any line it cannot follow stops the build with the file and line.
Score ReadScore(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(path, "cannot read");
  Score score;
  Section* section = nullptr;
  int nextChannel = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string& key = words[0];
    if (key == "tempo" && words.size() == 2) {
      score.bpm = std::stod(words[1]);
    } else if (key == "beats" && words.size() == 2) {
      score.beats = std::stoi(words[1]);
    } else if (key == "voice" && words.size() >= 6) {
      // voice NAME PROGRAM|drum VOLUME PAN REVERB [KEY]
      Voice v;
      const bool drum = words[2] == "drum";
      v.program = drum ? -1 : std::stoi(words[2]);
      v.volume = std::stoi(words[3]);
      v.pan = std::stoi(words[4]);
      v.reverb = std::stoi(words[5]);
      if (words.size() > 6) v.key = std::stoi(words[6]);
      if (drum) {
        v.channel = 9;
      } else {
        if (nextChannel == 9) ++nextChannel;
        if (nextChannel > 15) Fail(where, "more than 15 pitched voices");
        v.channel = nextChannel++;
      }
      score.voices[words[1]] = v;
      score.voiceOrder.push_back(words[1]);
    } else if (key == "scoop" && words.size() == 3) {
      // scoop VOICE CENTS: the voice's long notes start flat and slide up, as a flute player's do
      if (!score.voices.count(words[1])) Fail(where, "no voice " + words[1]);
      score.voices[words[1]].scoop = std::stoi(words[2]);
    } else if (key == "intro") {
      score.intro.assign(words.begin() + 1, words.end());
    } else if (key == "form") {
      score.form.assign(words.begin() + 1, words.end());
    } else if (key == "section" && (words.size() == 3 || (words.size() == 4 && words[2] == "from"))) {
      if (words.size() == 4) {
        if (!score.sections.count(words[3])) Fail(where, "no section " + words[3] + " before this one");
        score.sections[words[1]] = score.sections[words[3]];
      } else {
        score.sections[words[1]] = Section{};
        score.sections[words[1]].bars = std::stoi(words[2]);
      }
      section = &score.sections[words[1]];
    } else if (key == "chords" && section) {
      section->chords.clear();
      std::vector<Chord> previous;
      std::string bar;
      std::istringstream bars(line.substr(line.find("chords") + 6));
      while (std::getline(bars, bar, '|')) {
        std::vector<std::string> names = Words(bar);
        if (names.empty()) continue;
        std::vector<Chord> chords;
        if (names.size() == 1 && names[0] == "%") {
          chords = previous;
        } else {
          const long length = score.BarTicks() / long(names.size());
          for (size_t i = 0; i < names.size(); ++i) {
            Chord c = ParseChord(names[i], where);
            c.from = long(i) * length;
            c.to = c.from + length;
            chords.push_back(c);
          }
        }
        section->chords.push_back(chords);
        previous = chords;
      }
      if (int(section->chords.size()) != section->bars) {
        Fail(where, "the section has " + std::to_string(section->bars) + " bars but " +
                        std::to_string(section->chords.size()) + " bars of chords");
      }
    } else if (key.back() == ':' && section) {
      // VOICE: line   or   VOICE%PERCENT: line
      std::string name = key.substr(0, key.size() - 1);
      int percent = 100;
      if (const size_t sign = name.find('%'); sign != std::string::npos) {
        percent = std::stoi(name.substr(sign + 1));
        name.resize(sign);
      }
      if (!score.voices.count(name)) Fail(where, "no voice " + name);
      std::string text = line.substr(line.find(':') + 1);
      if (Words(text) == std::vector<std::string>{"-"}) {
        section->lines.erase(name);
        continue;
      }
      int transpose = 0;
      if (const std::vector<std::string> words = Words(text); !words.empty() && words[0][0] == '=') {
        // another voice's line as it stands so far, moved by a number of semitones
        const std::string other = words[0].substr(1);
        if (!section->lines.count(other)) Fail(where, "no line of " + other + " to follow");
        transpose = section->transposes[other] + (words.size() > 1 ? std::stoi(words[1]) : 0);
        text = section->lines[other];
      }
      section->lines[name] = text;
      section->percents[name] = percent;
      section->transposes[name] = transpose;
    } else {
      Fail(where, "cannot read: " + line);
    }
  }
  if (score.form.empty()) Fail(path, "no form");
  for (const auto& list : {score.intro, score.form}) {
    for (const std::string& name : list) {
      if (!score.sections.count(name)) Fail(path, "the form names no section " + name);
      if (score.sections[name].chords.empty()) Fail(path, "section " + name + " has no chords");
    }
  }
  return score;
}

// ---- from lines to notes --------------------------------------------------------------------------

struct Note {
  long at = 0, length = 0;
  int channel = 0, key = 60, velocity = 90;
  int scoop = 0;  // cents below the pitch the note starts at, sliding up
};

// Spreads the velocities a little by where the note falls, as a player leans on the beats.
int Velocity(int base, long tickInBar, int percent, long salt) {
  int v = base;
  if (tickInBar == 0) v += 8;
  else if (tickInBar % kTicksPerQuarter == 0) v += 3;
  else if (tickInBar % kEighth != 0) v -= 4;
  const unsigned hash = unsigned(tickInBar * 2654435761u + unsigned(salt) * 40503u);
  v += int((hash >> 13) % 7) - 3;
  return std::clamp(v * percent / 100, 1, 127);
}

// Places the notes of one line written in letters: C D E F G A B are the octave from middle C,
// c..b the one above, ' and , move an octave, ^ _ = sharpen, flatten, restore; z rests. A number
// after a note counts eighths, /N divides. [CEG] sounds a chord, ! leans on a note, ~ gives it
// a quick grace note from a tone above.
void PlaceMelody(const std::string& text, const Score& score, const Voice& voice, long start, long length,
                 int transpose, int percent, const std::string& where, std::vector<Note>& notes) {
  static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};
  long at = 0, barStart = 0;
  int bar = 1;
  size_t i = 0;
  auto number = [&](int fallback) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) n = n * 10 + (text[i++] - '0');
    return n;
  };
  auto pitch = [&]() {
    int accidental = 0;
    while (i < text.size() && (text[i] == '^' || text[i] == '_' || text[i] == '=')) {
      accidental += text[i] == '^' ? 1 : text[i] == '_' ? -1 : 0;
      ++i;
    }
    if (i >= text.size()) Fail(where, "a line ends inside a note");
    const char c = text[i++];
    if (c == 'z') return -1;
    const char upper = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper < 'A' || upper > 'G') Fail(where, std::string("not a note: ") + c);
    int key = 60 + kLetter[upper - 'A'] + (c != upper ? 12 : 0) + accidental;
    while (i < text.size() && (text[i] == '\'' || text[i] == ',')) key += text[i++] == '\'' ? 12 : -12;
    return key + transpose;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c == '|') {
      if (at - barStart != score.BarTicks()) {
        Fail(where, "bar " + std::to_string(bar) + " lasts " + std::to_string(at - barStart) + " ticks, not " +
                        std::to_string(score.BarTicks()));
      }
      barStart = at;
      ++bar;
      ++i;
      continue;
    }
    bool accent = false, grace = false;
    while (i < text.size() && (text[i] == '!' || text[i] == '~')) (text[i++] == '!' ? accent : grace) = true;
    std::vector<int> keys;
    if (i < text.size() && text[i] == '[') {
      ++i;
      while (i < text.size() && text[i] != ']') keys.push_back(pitch());
      ++i;
    } else {
      keys.push_back(pitch());
    }
    long duration = long(kEighth) * number(1);
    if (i < text.size() && text[i] == '/') {
      ++i;
      duration /= number(2);
    }
    if (duration <= 0) Fail(where, "a note of no length");
    for (int key : keys) {
      if (key < 0) continue;
      const int velocity = Velocity(96, at % score.BarTicks(), percent, at + key) + (accent ? 16 : 0);
      long from = at;
      if (grace && duration > kSixteenth) {
        notes.push_back({start + at, 50, voice.channel, key + 2, std::min(127, velocity - 10)});
        from += 50;
      }
      const int scoop = keys.size() == 1 && !grace && duration >= kTicksPerQuarter ? voice.scoop : 0;
      notes.push_back({start + from, at + duration - from - 6, voice.channel, key, std::min(127, velocity), scoop});
    }
    at += duration;
  }
  if (at != length) {
    Fail(where, "the line lasts " + std::to_string(at) + " ticks, the section " + std::to_string(length));
  }
}

// Strikes the voice's key on a grid of sixteenths: x loud, o soft, - a ghost, . nothing. The grid
// repeats until the section ends.
void PlaceGrid(const std::string& text, const Score& score, const Voice& voice, long start, long length,
               int percent, std::vector<Note>& notes) {
  std::string grid;
  for (char c : text) {
    if (c == 'x' || c == 'o' || c == '-' || c == '.') grid += c;
  }
  const double scale = voice.program < 0 ? voice.volume / 127.0 : 1.0;
  for (long step = 0; step * kSixteenth < length; ++step) {
    const char c = grid[size_t(step) % grid.size()];
    if (c == '.') continue;
    const long at = step * kSixteenth;
    const int base = c == 'x' ? 112 : c == 'o' ? 84 : 58;
    const int velocity = std::clamp(int(Velocity(base, at % score.BarTicks(), percent, step) * scale), 1, 127);
    notes.push_back({start + at, kSixteenth * 2, voice.channel, voice.key, velocity});
  }
}

bool IsGrid(const std::string& text) {
  bool any = false;
  for (char c : text) {
    if (c == 'x' || c == 'o' || c == '-') any = true;
    else if (c != '.' && c != ' ' && c != '|' && c != '\t') return false;
  }
  return any;
}

// Accompaniment made from the chords: @bass STYLE, @arp STYLE, @pad, @stab, @waltz or @comp, each with an
// optional octave (4 is the octave from middle C).
void PlaceAccompaniment(const std::vector<std::string>& words, const Score& score, const Section& section,
                        const Voice& voice, long start, int percent, const std::string& where,
                        std::vector<Note>& notes) {
  const std::string kind = words[0];
  const std::string style = words.size() > 1 ? words[1] : "";
  int octave = kind == "@bass" ? 2 : 4;
  for (const std::string& w : words) {
    if (w.size() == 1 && std::isdigit(static_cast<unsigned char>(w[0]))) octave = w[0] - '0';
  }
  auto add = [&](long at, long length, int key, int base) {
    notes.push_back({start + at, length, voice.channel, key,
                     Velocity(base, at % score.BarTicks(), percent, at + key)});
  };
  for (int bar = 0; bar < section.bars; ++bar) {
    const long barAt = bar * score.BarTicks();
    for (const Chord& chord : section.chords[size_t(bar)]) {
      const int root = 12 * (octave + 1) + chord.root;
      std::vector<int> tones;  // two octaves of the chord, rising
      for (int octaves : {0, 12}) {
        for (int interval : chord.intervals) tones.push_back(root + interval + octaves);
      }
      std::sort(tones.begin(), tones.end());
      const int fifth = std::find(chord.intervals.begin(), chord.intervals.end(), 7) != chord.intervals.end()
                            ? 7
                            : chord.intervals.back();
      const long from = barAt + chord.from, span = chord.to - chord.from;
      if (kind == "@bass") {
        if (style == "pedal") {
          add(from, span - 20, root, 92);
        } else if (style == "roots") {
          if (span >= 4 * kTicksPerQuarter) {
            add(from, span / 2 - 20, root, 96);
            add(from + span / 2, span / 2 - 20, root + fifth - 12, 86);
          } else {
            add(from, span - 20, root, 96);
          }
        } else if (style == "walk") {
          const int walk[4] = {0, chord.intervals[1], fifth, 12};
          for (long t = 0, k = 0; t < span; t += kTicksPerQuarter, ++k) {
            add(from + t, kTicksPerQuarter - 30, root + walk[k % 4], 90);
          }
        } else if (style == "drive") {
          for (long t = 0, k = 0; t < span; t += kEighth, ++k) {
            add(from + t, kEighth - 30, root + (k % 4 == 3 ? 12 : 0), 88);
          }
        } else if (style == "sync") {
          // dotted quarter, eighth, then the fifth and the octave on the third and fourth beats
          const long beat = kTicksPerQuarter;
          add(from, beat * 3 / 2 - 20, root, 98);
          if (span > beat * 3 / 2) add(from + beat * 3 / 2, beat / 2 - 20, root, 80);
          if (span > beat * 2) add(from + beat * 2, beat - 20, root + fifth, 90);
          if (span > beat * 3) add(from + beat * 3, beat - 20, root + 12, 84);
        } else {
          Fail(where, "unknown bass style " + style);
        }
      } else if (kind == "@arp") {
        std::vector<int> order;
        long step = kEighth;
        if (style == "up") order = {0, 1, 2, 3, 4, 3, 2, 1};
        else if (style == "koto") order = {0, 2, 3, 4, 3, 2, 3, 1};
        else if (style == "broken") order = {0, 2, 3, 2}, step = kTicksPerQuarter;
        else if (style == "ripple") order = {0, 1, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2, 1}, step = kSixteenth;
        else Fail(where, "unknown arpeggio style " + style);
        for (long t = 0, k = 0; t < span; t += step, ++k) {
          const size_t index = size_t(order[size_t(k) % order.size()]) % tones.size();
          add(from + t, step * 2, tones[index], k == 0 ? 92 : 80);
        }
      } else if (kind == "@pad") {
        for (size_t k = 0; k < chord.intervals.size(); ++k) add(from, span - 10, root + chord.intervals[k], 76);
      } else if (kind == "@stab") {
        for (long t = kEighth; t < span; t += kTicksPerQuarter) {
          for (int interval : chord.intervals) add(from + t, kSixteenth, root + interval, 78);
        }
      } else if (kind == "@waltz") {
        for (long t = kTicksPerQuarter; t < span; t += kTicksPerQuarter) {
          for (int interval : chord.intervals) add(from + t, kTicksPerQuarter - 40, root + interval, 72);
        }
      } else if (kind == "@comp") {
        for (long t = 0; t < span; t += 2 * kTicksPerQuarter) {
          for (int interval : chord.intervals) add(from + t, kTicksPerQuarter, root + interval, 80);
        }
      } else {
        Fail(where, "unknown accompaniment " + kind);
      }
    }
  }
}

// Every note of the sections named, one after the other from `start`; returns where they end.
long PlaceSections(const Score& score, const std::vector<std::string>& names, long start, const std::string& path,
                   std::vector<Note>& notes) {
  for (const std::string& name : names) {
    const Section& section = score.sections.at(name);
    const long length = score.SectionTicks(name);
    for (const auto& [voiceName, text] : section.lines) {
      const std::string where = path + ": section " + name + ", voice " + voiceName;
      const Voice& voice = score.voices.at(voiceName);
      const int percent = section.percents.at(voiceName);
      std::vector<std::string> words = Words(text);
      if (words.empty()) continue;
      if (words[0][0] == '@') {
        PlaceAccompaniment(words, score, section, voice, start, percent, where, notes);
      } else if (IsGrid(text)) {
        PlaceGrid(text, score, voice, start, length, percent, notes);
      } else {
        PlaceMelody(text, score, voice, start, length, section.transposes.at(voiceName), percent, where, notes);
      }
    }
    start += length;
  }
  return start;
}

// ---- MIDI file ---------------------------------------------------------------------------------

void PutVariable(std::vector<uint8_t>& out, unsigned long value) {
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = uint8_t(value & 0x7F);
  while (value >>= 7) bytes[n++] = uint8_t(0x80 | (value & 0x7F));
  while (n) out.push_back(bytes[--n]);
}

// A single-track MIDI file: the tempo, each voice's program and mixer settings, then the notes.
std::vector<uint8_t> MidiFile(const Score& score, const std::vector<Note>& notes) {
  struct Event {
    long at;
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> bytes;
  };
  std::vector<Event> events;
  const long tempo = score.MicrosPerQuarter();
  events.push_back({0, 0, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}});
  for (const std::string& name : score.voiceOrder) {
    const Voice& v = score.voices.at(name);
    const uint8_t ch = uint8_t(v.channel);
    if (v.program >= 0) {
      events.push_back({0, 0, {uint8_t(0xC0 | ch), uint8_t(v.program)}});
      events.push_back({0, 0, {uint8_t(0xB0 | ch), 7, uint8_t(v.volume)}});
    }
    events.push_back({0, 0, {uint8_t(0xB0 | ch), 10, uint8_t(v.pan)}});
    events.push_back({0, 0, {uint8_t(0xB0 | ch), 91, uint8_t(v.reverb)}});
    events.push_back({0, 0, {uint8_t(0xB0 | ch), 93, 0}});
  }
  for (const Note& n : notes) {
    // Everything starts one beat late, so that the first notes find the programs set.
    const long at = n.at + kTicksPerQuarter;
    if (n.scoop > 0) {
      // The bend starts below the pitch and comes back to it in four steps (the renderer bends
      // two semitones, 200 cents, either way).
      for (int step = 0; step <= 4; ++step) {
        const int value = 8192 - n.scoop * 8192 / 200 * (4 - step) / 4;
        events.push_back({at + step * 20, 1, {uint8_t(0xE0 | n.channel), uint8_t(value & 0x7F), uint8_t(value >> 7)}});
      }
    }
    events.push_back({at, 2, {uint8_t(0x90 | n.channel), uint8_t(n.key), uint8_t(n.velocity)}});
    events.push_back({at + std::max(10L, n.length), 1, {uint8_t(0x80 | n.channel), uint8_t(n.key), 0}});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
  std::vector<uint8_t> track;
  long now = 0;
  for (const Event& e : events) {
    PutVariable(track, unsigned(e.at - now));
    now = e.at;
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  PutVariable(track, kTicksPerQuarter * 8);  // room for the last tails
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                               kTicksPerQuarter >> 8, kTicksPerQuarter & 0xFF, 'M', 'T', 'r', 'k'};
  for (int shift : {24, 16, 8, 0}) file.push_back(uint8_t(track.size() >> shift));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// ---- rendering ---------------------------------------------------------------------------------

// Runs the renderer on the MIDI file; false when it cannot be run or fails.
bool Render(const std::string& fluidsynth, const std::string& soundFont, const std::string& midi,
            const std::string& wav) {
  std::vector<std::string> args = {fluidsynth, "-n", "-i", "-q", "-C", "0", "-R", "1", "-g", "0.4",
                                   "-r", std::to_string(kRate), "-o", "audio.file.format=float",
                                   "-o", "synth.reverb.room-size=0.55", "-o", "synth.reverb.level=0.8",
                                   "-o", "synth.cpu-cores=1", "-F", wav, soundFont, midi};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The interleaved stereo samples of a WAV file of 32-bit floats or 16-bit integers.
std::vector<float> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t at) { return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) Fail(path, "not a WAV file");
  int format = 0, channels = 0, bits = 0;
  std::vector<float> samples;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const size_t size = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      format = int(u16(body));
      channels = int(u16(body + 2));
      bits = int(u16(body + 14));
      if (format == 0xFFFE) format = int(u16(body + 24));
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end = std::min(bytes.size(), body + size);
      if (format == 3 && bits == 32) {
        samples.resize((end - body) / 4);
        std::memcpy(samples.data(), &bytes[body], samples.size() * 4);
      } else if (format == 1 && bits == 16) {
        for (size_t i = body; i + 1 < end; i += 2) samples.push_back(float(int16_t(u16(i))) / 32768.0f);
      } else {
        Fail(path, "neither 32-bit float nor 16-bit samples");
      }
    }
    at = body + size + (size & 1);
  }
  if (channels != 2) Fail(path, "not stereo");
  return samples;
}

// Holds the peaks under the ceiling with a gain that looks ahead: the gain at each frame is the
// average over the last few milliseconds of gains each low enough for the frames just ahead of
// it, so it has come down smoothly by the time a peak arrives and rises again slowly after.
void Limit(std::vector<float>& stereo, double ceiling) {
  const size_t frames = stereo.size() / 2;
  const size_t ahead = 220;  // 5 ms
  std::vector<double> need(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double peak = std::max(std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1]));
    need[i] = peak > ceiling ? ceiling / peak : 1.0;
  }
  // The least need over the next `ahead` frames, then a slow release back up.
  std::vector<double> held(frames, 1.0);
  size_t head = 0;
  std::vector<size_t> queue;  // frames ahead with rising needs
  double release = 1.0;
  for (size_t i = frames; i-- > 0;) {
    while (queue.size() > head && need[queue.back()] >= need[i]) queue.pop_back();
    queue.push_back(i);
    while (queue[head] > i + ahead) ++head;
    held[i] = need[queue[head]];
  }
  const double recover = 1.0 / (0.15 * kRate);  // back to full gain in 150 ms
  std::vector<double> gain(frames);
  for (size_t i = 0; i < frames; ++i) {
    release = std::min(held[i], release + recover);
    gain[i] = release;
  }
  double sum = 0;
  std::vector<double> smooth(frames);
  for (size_t i = 0; i < frames; ++i) {
    sum += gain[i];
    if (i >= ahead) sum -= gain[i - ahead];
    smooth[i] = sum / double(std::min(i + 1, ahead));
  }
  for (size_t i = 0; i < frames; ++i) {
    stereo[2 * i] = float(stereo[2 * i] * smooth[i]);
    stereo[2 * i + 1] = float(stereo[2 * i + 1] * smooth[i]);
  }
}

// ---- the loop point ----------------------------------------------------------------------------

// Where bgm.txt says track `id` loops, in frames; -1 when the table has no such row.
long TableLoopPoint(const std::string& path, int id) {
  std::ifstream in(path);
  if (!in) Fail(path, "cannot read");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    if (fields.size() < 5 || fields[0].empty() || !std::isdigit(static_cast<unsigned char>(fields[0][0]))) continue;
    if (std::stoi(fields[0]) != id) continue;
    const long point = std::strtol(fields[3].c_str(), nullptr, 10);
    return std::strtol(fields[4].c_str(), nullptr, 10) != 0 ? point * kRate / 1000 : point;
  }
  return -1;
}

// How unevenly the level runs where a loop from frame `at` of `loopFrames` joins: the most, in
// dB, by which the 50 ms from `at` differ from the 50 ms before `at` and from the 50 ms before
// the loop's end (which the file's end blends between).
double SeamStep(const std::vector<float>& stereo, size_t at, size_t loopFrames) {
  const size_t window = kRate / 20;
  const double after = qel::music::RmsDb(stereo, 2, at, window);
  return std::max(std::fabs(qel::music::RmsDb(stereo, 2, at - window, window) - after),
                  std::fabs(qel::music::RmsDb(stereo, 2, at + loopFrames - window, window) - after));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: make_music FLUIDSYNTH SOUNDFONT SCORE BGM_TABLE TRACK OUT.ogg\n");
    return 2;
  }
  const std::string fluidsynth = argv[1], soundFont = argv[2], scorePath = argv[3], table = argv[4];
  const int track = std::atoi(argv[5]);
  const std::filesystem::path out = argv[6];
  const Score score = ReadScore(scorePath);

  // The intro, then the form twice: the second time round is the steady loop.
  std::vector<Note> notes;
  const long introEnd = PlaceSections(score, score.intro, 0, scorePath, notes);
  const long formEnd = PlaceSections(score, score.form, introEnd, scorePath, notes);
  PlaceSections(score, score.form, formEnd, scorePath, notes);
  const std::vector<uint8_t> midi = MidiFile(score, notes);

  std::error_code error;
  std::filesystem::create_directories(out.parent_path(), error);
  const std::string scratch = out.string() + ".render";
  {
    std::ofstream file(scratch + ".mid", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(midi.data()), std::streamsize(midi.size()));
    if (!file) Fail(scratch + ".mid", "cannot write");
  }
  if (!Render(fluidsynth, soundFont, scratch + ".mid", scratch + ".wav")) Fail(fluidsynth, "rendering failed");
  std::vector<float> render = ReadWav(scratch + ".wav");
  std::filesystem::remove(scratch + ".mid", error);
  std::filesystem::remove(scratch + ".wav", error);

  // Frames of the form and of the intro (the MIDI file starts a beat late).
  const double secondsPerTick = score.MicrosPerQuarter() / 1e6 / kTicksPerQuarter;
  const long lead = std::lround(kTicksPerQuarter * secondsPerTick * kRate);
  const long introFrames = std::lround(introEnd * secondsPerTick * kRate);
  const long loopFrames = std::lround((formEnd - introEnd) * secondsPerTick * kRate);
  const long loopPoint = TableLoopPoint(table, track);
  const std::string where = scorePath + " (bgm.txt row " + std::to_string(track) + ")";
  if (loopPoint < 0) Fail(where, "bgm.txt has no such row");

  // The loop point of the table must lie past the intro and the settling of its tails; the best
  // points nearby, where the level runs on most evenly, are offered when it does not.
  const long settled = introFrames + long(kSettleSeconds * kRate);
  const long frames = long(render.size() / 2) - lead;
  if (loopPoint < settled || loopPoint + loopFrames > frames) {
    long best = settled;
    double bestStep = 1e9;
    for (long at = settled; at < settled + 6 * kRate && at + loopFrames <= frames; at += 64) {
      const double step = SeamStep(render, size_t(at + lead), size_t(loopFrames));
      if (step < bestStep) best = at, bestStep = step;
    }
    Fail(where, "the loop point " + std::to_string(loopPoint) + " must lie between frames " +
                    std::to_string(settled) + " and " + std::to_string(frames - loopFrames) +
                    "; the level runs on most evenly at " + std::to_string(best));
  }

  // Level the steady loop to the target loudness, holding the peaks under the ceiling.
  std::vector<float> whole(render.begin() + 2 * lead, render.begin() + 2 * (lead + loopPoint + loopFrames));
  std::vector<float> steady;
  double gain = 1.0;
  for (int pass = 0; pass < 4; ++pass) {
    steady = whole;
    for (float& s : steady) s = float(s * gain);
    Limit(steady, kCeiling);
    const std::vector<float> loop(steady.begin() + 2 * loopPoint, steady.end());
    gain *= std::pow(10.0, (kTargetLufs - qel::music::IntegratedLoudness(loop, 2, kRate)) / 20.0);
  }
  // The last frames blend into the ones before the loop point, which run on into it.
  for (size_t k = 0; k < kSeamBlend; ++k) {
    const double w = 0.5 - 0.5 * std::cos(3.14159265358979323846 * double(k + 1) / double(kSeamBlend + 1));
    const size_t end = size_t(loopPoint + loopFrames) - kSeamBlend + k, before = size_t(loopPoint) - kSeamBlend + k;
    for (size_t c = 0; c < 2; ++c) {
      steady[2 * end + c] = float((1.0 - w) * steady[2 * end + c] + w * steady[2 * before + c]);
    }
  }
  if (!qel::WriteOggStereo(out.string(), steady.data(), steady.size() / 2, kRate, 0.4f, 3000 + track)) {
    Fail(out.string(), "cannot write");
  }
  const std::vector<float> loop(steady.begin() + 2 * loopPoint, steady.end());
  std::printf("bgm%03d: intro %.1f s, loop %.1f s from frame %ld, %.1f LUFS, peak %.1f dBFS, seam step %.2f dB\n",
              track, double(introFrames) / kRate, double(loopFrames) / kRate, loopPoint,
              qel::music::IntegratedLoudness(loop, 2, kRate), 20 * std::log10(qel::music::Peak(steady)),
              SeamStep(render, size_t(loopPoint + lead), size_t(loopFrames)));
  return 0;
}
