#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The string rules the game's texts follow: case mapping by the current culture (the device's
// culture is taken as the invariant one, full Unicode simple case mapping), comparison ignoring
// case under invariant rules, ordinal replacement and culture-invariant decimal numbers.
class Culture {
 public:
  static char32_t ToUpper(char32_t c);
  static char32_t ToLower(char32_t c);
  // Whole UTF-8 texts; characters without a case mapping stay as they are.
  static std::string ToUpper(std::string_view text);
  static std::string ToLower(std::string_view text);
  // Equal after lower-casing both, character by character.
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

  // Every occurrence of `code`, left to right, without rescanning what was put in. An empty
  // code changes nothing.
  static std::string ReplaceAll(std::string text, std::string_view code, std::string_view with);

  // A decimal number in the invariant format ("1.25", "-3", "2e-1"), blanks around it allowed;
  // nullopt when the text is not a whole finite number of that form.
  static std::optional<float> ParseFloat(std::string_view text);
  // The shortest text in that format that reads back as the same float ("0.5", "2", "-1.25").
  static std::string FloatText(float v);
};

}  // namespace engine
