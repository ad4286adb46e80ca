#pragma once

#include <cstdint>

namespace engine {

// The engine's one seedable generator (xorshift128 seeded through splitmix64).
// Every draw takes exactly one 32-bit step, so the draw order of a caller is its sequence.
class Random {
 public:
  static void InitState(uint64_t seed);
  // A seed from the clocks, new at every call: for a launch that should not repeat the last.
  static uint64_t ClockSeed();
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static uint32_t NextUInt();
};

}  // namespace engine
