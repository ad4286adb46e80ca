#include "engine/ui/layout_inputs.h"

namespace engine {

void LayoutInputs::Add(const void* p) {
  const auto bits = uint64_t(reinterpret_cast<uintptr_t>(p));
  Add(uint32_t(bits));
  Add(uint32_t(bits >> 32));
}

void LayoutInputs::Add(std::string_view s) {
  Add(uint32_t(s.size()));
  const size_t n = (s.size() + 3) / 4;
  uint32_t* at = Grow(n);
  if (n > 0) {
    at[n - 1] = 0;  // the padding of the last word
    std::memcpy(at, s.data(), s.size());
  }
}

}  // namespace engine
