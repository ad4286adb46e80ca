#pragma once

#include <string_view>

namespace engine {

// Ordinal comparison that ignores the case of the ASCII letters (other bytes compare exactly).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
