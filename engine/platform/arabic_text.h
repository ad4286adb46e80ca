#pragma once

#include <string>
#include <string_view>

namespace engine {

// Arabic shaping and right-to-left reordering for renderers that draw left to right: letters
// take their contextual presentation forms (lam-alef ligatures included), and each line is
// reordered into visual order with a right-to-left base direction (Latin words and numbers keep
// their own order inside). Line feeds stay where they are; each line is reordered on its own.
class ArabicText {
 public:
  struct Options {
    bool keepDiacritics = false;
    bool easternDigits = false;
  };

  // Diacritics dropped, digits as Eastern Arabic digits.
  static constexpr Options kEasternDigits{false, true};

  static std::string Shape(std::string_view text, Options options);

  // Contextual forms in visual order, diacritics dropped, digits as Eastern Arabic digits.
  static std::string ShapeWithEasternDigits(std::string_view text) { return Shape(text, kEasternDigits); }
  // The right-to-left fix keeping diacritics and Western digits.
  static std::string FixRightToLeft(std::string_view text) { return Shape(text, {true, false}); }
  // Diacritics dropped, Western digits.
  static std::string ShapeWithoutDiacritics(std::string_view text) { return Shape(text, {false, false}); }

  static bool IsDiacritic(char32_t c);
};

}  // namespace engine
