// The pieces the conversation scene keeps between frames: its three message windows, the
// portraits standing at either side, title cards, and the full-screen effects of DIRECT lines.
#pragma once

#include <cstdint>  // int32_t fields

#include "event/event_store.h"

namespace qel::conversation {

inline constexpr int kWindowCount = 3;
inline constexpr int kNarrationWindow = 0;  // lines without a speaker
inline constexpr int kLeftWindow = 1;       // speakers alternate between windows 1 and 2
inline constexpr int kRightWindow = 2;
inline constexpr int kWindowHiddenX = 1440;  // off the right edge of the screen

// One message window: the line it shows and where it stands.
struct MessageWindow {
  GadgetEventDetail line;
  bool shown = false;
  int32_t x = kWindowHiddenX;
};

// A portrait on one side. A speaking portrait fades in while rising into place; one whose
// speaker has handed over the window fades out where it stands and is then dropped.
inline constexpr int kPortraitFadeFrames = 10;

struct PortraitEntry {
  int32_t character = 0;
  int32_t face = 0;
  int32_t fadeIn = kPortraitFadeFrames;   // frames left of the entrance
  int32_t fadeOut = kPortraitFadeFrames;  // frames left of the exit
  bool speaking = false;
};

// A full-screen title card (TITLEQUICK): fades in, holds until clicked away, fades out.
struct TitleCard {
  int32_t image = -1;
  int32_t fadeIn = 60;
  int32_t hold = 60;
  int32_t fadeOut = 60;
  int32_t total = 60;
  bool done = false;  // clicked away; fading out
};

// The effects of DIRECT lines that take the screen for a while.
inline constexpr int kChapterEffect = 21;   // a caption over black
inline constexpr int kGlowEffect = 22;      // glowing bands with a caption
inline constexpr int kGameOverEffect = 23;  // the game is lost

// The effect of a DIRECT line: a band phase, a hold and a fade-out, one after the other.
struct DirectEffect {
  int32_t kind = 0;  // kChapterEffect, kGlowEffect or kGameOverEffect; 0 none
  int32_t bandLength = 0, holdLength = 0, fadeOutLength = 0;
  int32_t band = 0, hold = 0, fadeOut = 0;  // frames left of each phase

  bool Counting() const { return kind != 0 && (band > 0 || hold > 0 || fadeOut > 0); }
  // Starts an effect with its three phase lengths.
  void Start(int effectKind, int bandFrames, int holdFrames, int fadeOutFrames) {
    kind = effectKind;
    band = bandLength = bandFrames;
    hold = holdLength = holdFrames;
    fadeOut = fadeOutLength = fadeOutFrames;
  }
  // Frames the hold phase has run.
  int HoldElapsed() const { return holdLength - hold; }
  // 0..1: how far the band phase has come (1 once it is over).
  double BandProgress() const { return bandLength > 0 ? double(bandLength - band) / bandLength : 1.0; }
  // 1..0: what is left of the fade-out (1 until it starts).
  double FadeOutLeft() const { return fadeOutLength > 0 ? double(fadeOut) / fadeOutLength : 0.0; }
};

// The white flash of FLASH and DIRECT 1.
struct Flash {
  int32_t length = 0;
  int32_t count = 0;
};

}  // namespace qel::conversation
