#include "engine/ui/layout_inputs.h"

namespace engine {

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
