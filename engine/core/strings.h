#pragma once

#include <string>
#include <string_view>

namespace engine {

// Ordinal comparison that ignores the case of the ASCII letters (other bytes compare exactly).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The shortest text that reads back as the same float ("0.5", "2", "-1.25").
std::string FloatText(float v);

}  // namespace engine
