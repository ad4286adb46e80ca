#include "engine/ui/layout_inputs.h"


namespace engine {

void LayoutInputs::Add(const void* p) {
  const auto bits = uint64_t(reinterpret_cast<uintptr_t>(p));
  Add(uint32_t(bits));
  Add(uint32_t(bits >> 32));
}

void LayoutInputs::Add(std::string_view s) {
  Add(uint32_t(s.size()));
  const size_t at = words_.size();
  words_.resize(at + (s.size() + 3) / 4, 0);
  if (!s.empty()) std::memcpy(words_.data() + at, s.data(), s.size());
}

}  // namespace engine
