// The world's seeded random generator: the same seed and input give the same game.
#pragma once

#include <cstdint>  // uint64_t

namespace qel {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) {
    seed_ = seed;
    state_ = seed;
  }
  uint64_t seed() const { return seed_; }
  // A uniformly drawn integer from 0 to n inclusive; 0 when n <= 0.
  int Next(int n) {
    if (n <= 0) return 0;
    const uint64_t range = uint64_t(n) + 1;
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t r;
    do r = NextRaw();
    while (r >= limit);
    return int(r % range);
  }

 private:
  // SplitMix64: small, fast, and the same on every machine.
  uint64_t NextRaw() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint64_t seed_ = 1;
  uint64_t state_ = 1;
};

}  // namespace qel
