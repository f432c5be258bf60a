// The shared animation clock: every time in the game is counted in frames.
#pragma once

#include <cstdint>  // int32_t

namespace qel {

struct AnimationClock {
  int32_t c60 = 0;    // wraps at 60
  int32_t c600 = 0;   // wraps at 600
  int32_t c6000 = 0;  // wraps at 6000
  int32_t countdowns[7] = {};  // each falls by 1 per frame while above 0

  void Reset() { *this = AnimationClock{}; }
  // One frame passes.
  void Advance() {
    c60 = (c60 + 1) % 60;
    c600 = (c600 + 1) % 600;
    c6000 = (c6000 + 1) % 6000;
    for (int32_t& c : countdowns)
      if (c > 0) --c;
  }
};

}  // namespace qel
