#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Everything a canvas layout reads, written out word by word, so that two passes can tell
// whether anything that feeds the layout differs. Values compare by their bits: -0 and 0 or two
// NaNs of different payloads count as different, which only ever costs a layout.
class LayoutInputs {
 public:
  void Clear() { size_ = 0; }
  void Add(uint32_t v) { *Grow(1) = v; }
  void Add(int v) { Add(uint32_t(v)); }
  void Add(bool v) { Add(uint32_t(v)); }
  void Add(float v) { Add(Bits(v)); }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(const void* p) { Add(Bits(p)); }
  void Add(std::string_view s);
  template <class E>
    requires std::is_enum_v<E>
  void Add(E e) {
    Add(uint32_t(e));
  }
  // A run of words at once.
  template <size_t N>
  void Add(const std::array<uint32_t, N>& words) {
    std::memcpy(Grow(N), words.data(), sizeof(words));
  }
  static uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
  static std::array<uint32_t, 2> Bits(const void* p) {
    const auto bits = uint64_t(reinterpret_cast<uintptr_t>(p));
    return {uint32_t(bits), uint32_t(bits >> 32)};
  }

  bool operator==(const LayoutInputs& other) const {
    return size_ == other.size_ && (size_ == 0 || std::memcmp(words_.data(), other.words_.data(), size_ * 4) == 0);
  }
  void swap(LayoutInputs& other) noexcept {
    words_.swap(other.words_);
    std::swap(size_, other.size_);
  }

 private:
  // Room for n more words, kept from one pass to the next.
  uint32_t* Grow(size_t n) {
    if (size_ + n > words_.size()) words_.resize(std::max(words_.size() * 2, size_ + n + 64));
    uint32_t* at = words_.data() + size_;
    size_ += n;
    return at;
  }

  std::vector<uint32_t> words_;
  size_t size_ = 0;
};

}  // namespace engine
