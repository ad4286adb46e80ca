/*
 * Draws numbers from one process-wide state: InitState fills it, NextUInt steps it, the Range
 * overloads and value() scale the result, and without InitState each run repeats the same
 * sequence.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {

namespace {

struct RandomState {
  uint32_t s[4] = {123456789u, 362436069u, 521288629u, 88675123u};
};

RandomState& State() {
  static RandomState st;
  return st;
}

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(uint64_t seed) {
  RandomState& st = State();
  uint64_t x = seed;
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  st.s[0] = uint32_t(a);
  st.s[1] = uint32_t(a >> 32);
  st.s[2] = uint32_t(b);
  st.s[3] = uint32_t(b >> 32);
  // An all-zero state would yield zero forever, since the step only shifts and xors.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

uint64_t Random::ClockSeed() {
  const auto wall = std::chrono::system_clock::now().time_since_epoch();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch();
  uint64_t x = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count());
  return SplitMix(x) ^ uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(steady).count());
}

uint32_t Random::NextUInt() {
  uint32_t* s = State().s;
  uint32_t t = s[3];
  const uint32_t u = s[0];
  s[3] = s[2];
  s[2] = s[1];
  s[1] = u;
  t ^= t << 11;
  t ^= t >> 8;
  s[0] = t ^ u ^ (u >> 19);
  return s[0];
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns before NextUInt, so an empty range leaves the sequence unmoved.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the difference of two ints can overflow int. For Range(5, 8) the span is 3,
  // and a draw of 10 gives 5 + 1 = 6.
  const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
  return int(int64_t(minInclusive) + int64_t(NextUInt() % span));
}

// Divides by the largest draw, so that draw gives exactly 1.
float Random::value() { return float(double(NextUInt()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
