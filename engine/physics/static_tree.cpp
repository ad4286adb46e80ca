#include "engine/physics/static_tree.h"

#include <algorithm>

namespace engine::physics {

namespace {

// The curve four levels at a time. Going down a level turns the rest of the curve: its cell
// coordinates are swapped, or swapped and mirrored, by the quadrant taken. The turn so far is two
// bits (swapped, mirrored); for each turn and four bits of x and of y, an entry holds the eight
// bits of distance they add and the turn after them.
struct HilbertSteps {
  uint16_t entry[4][256] = {};

  constexpr HilbertSteps() {
    for (uint32_t turn = 0; turn < 4; ++turn)
      for (uint32_t bits = 0; bits < 256; ++bits) {
        uint32_t swapped = turn & 1, mirrored = turn >> 1, digits = 0;
        for (int level = 3; level >= 0; --level) {
          uint32_t bx = (bits >> (4 + level)) & 1, by = (bits >> level) & 1;
          if (swapped) {
            const uint32_t t = bx;
            bx = by;
            by = t;
          }
          const uint32_t rx = bx ^ mirrored, ry = by ^ mirrored;
          digits = (digits << 2) | ((3 * rx) ^ ry);
          if (ry == 0) {
            mirrored ^= rx;
            swapped ^= 1;
          }
        }
        entry[turn][bits] = uint16_t(digits << 2 | mirrored << 1 | swapped);
      }
  }
};

constexpr HilbertSteps kHilbertSteps;

}  // namespace

uint64_t HilbertIndex(uint32_t x, uint32_t y) {
  uint64_t d = 0;
  uint32_t turn = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const uint32_t e = kHilbertSteps.entry[turn][((x >> shift) & 15) << 4 | ((y >> shift) & 15)];
    d = d << 8 | e >> 2;
    turn = e & 3;
  }
  return d;
}

void SortKeyedPlaces(LargeVector<uint64_t>& entries, LargeVector<uint64_t>& scratch) {
  const size_t n = entries.size();
  if (n < 256) {
    std::sort(entries.begin(), entries.end());
    return;
  }
  // By the key's digits from the lowest (11, 11 and 10 bits), each pass keeping the order of the
  // last among equal digits: the places come in ascending, so equal keys stay in place order. A
  // digit all entries share takes no pass.
  constexpr int kShifts[] = {32, 43, 54};
  constexpr uint32_t kBuckets = 2048;
  std::vector<uint32_t> counts(3 * kBuckets, 0);
  for (const uint64_t e : entries)
    for (int d = 0; d < 3; ++d) ++counts[size_t(d) * kBuckets + ((e >> kShifts[d]) & (kBuckets - 1))];
  scratch.resize(n);
  for (int d = 0; d < 3; ++d) {
    uint32_t* count = counts.data() + size_t(d) * kBuckets;
    const uint64_t first = (entries[0] >> kShifts[d]) & (kBuckets - 1);
    if (count[first] == n) continue;
    uint32_t sum = 0;
    for (uint32_t b = 0; b < kBuckets; ++b) {
      const uint32_t c = count[b];
      count[b] = sum;
      sum += c;
    }
    for (const uint64_t e : entries) scratch[count[(e >> kShifts[d]) & (kBuckets - 1)]++] = e;
    entries.swap(scratch);
  }
}

}  // namespace engine::physics
