#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Everything a canvas layout reads, written out word by word, so that two passes can tell
// whether anything that feeds the layout differs. Values compare by their bits: -0 and 0 or two
// NaNs of different payloads count as different, which only ever costs a layout.
class LayoutInputs {
 public:
  void Clear() { words_.clear(); }
  void Add(uint32_t v) { words_.push_back(v); }
  void Add(int v) { Add(uint32_t(v)); }
  void Add(bool v) { Add(uint32_t(v)); }
  void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(const void* p);
  void Add(std::string_view s);
  // A run of values at once.
  template <size_t N>
  void Add(const std::array<float, N>& values) {
    const size_t at = words_.size();
    words_.resize(at + N);
    std::memcpy(words_.data() + at, values.data(), sizeof(values));
  }
  template <class E>
    requires std::is_enum_v<E>
  void Add(E e) {
    Add(uint32_t(e));
  }

  bool operator==(const LayoutInputs& other) const { return words_ == other.words_; }
  void swap(LayoutInputs& other) noexcept { words_.swap(other.words_); }

 private:
  std::vector<uint32_t> words_;
};

}  // namespace engine
