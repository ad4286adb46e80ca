#include "engine/platform/arabic_text.h"

#include <gtest/gtest.h>

#include "engine/platform/utf8.h"

namespace engine {
namespace {

std::u32string U(std::string_view s) { return utf8::ToUtf32(s); }

TEST(ArabicTextTest, ReordersAMixedArabicAndLatinLine) {
  // "سلام ABC": seen, lam-alef (a ligature), meem, then the Latin word.
  const std::string logical = "\u0633\u0644\u0627\u0645 ABC";
  const std::u32string visual = U(ArabicText::ShapeWithoutDiacritics(logical));
  // Left to right on screen: the Latin word, the blank, then the Arabic word from its last
  // letter (meem, isolated) through the lam-alef ligature (final) to seen (initial).
  EXPECT_EQ(visual, U"ABC \uFEE1\uFEFC\uFEB3");
}

TEST(ArabicTextTest, TheThreeVariantsDifferInDiacriticsAndDigits) {
  // "بَيت 12": beh with a fatha, yeh, teh, a blank and a number.
  const std::string text = "\u0628\u064E\u064A\u062A 12";
  const std::u32string eastern = U(ArabicText::ShapeWithEasternDigits(text));
  const std::u32string kept = U(ArabicText::FixRightToLeft(text));
  const std::u32string dropped = U(ArabicText::ShapeWithoutDiacritics(text));
  // Numbers keep their left-to-right order at the visual start.
  EXPECT_EQ(eastern.substr(0, 3), U"\u0661\u0662 ");
  EXPECT_EQ(dropped.substr(0, 3), U"12 ");
  EXPECT_EQ(kept.substr(0, 3), U"12 ");
  EXPECT_EQ(eastern.find(U'\u064E'), std::u32string::npos);
  EXPECT_EQ(dropped.find(U'\u064E'), std::u32string::npos);
  EXPECT_NE(kept.find(U'\u064E'), std::u32string::npos);
  // Teh final, yeh medial, beh initial.
  EXPECT_EQ(dropped, U"12 \uFE96\uFEF4\uFE91");
}

TEST(ArabicTextTest, LinesAreReorderedEachOnItsOwnAndLatinTextStays) {
  EXPECT_EQ(ArabicText::ShapeWithoutDiacritics("Hello world"), "Hello world");
  EXPECT_EQ(U(ArabicText::ShapeWithoutDiacritics("\u0644\u0627\nAB")), U"\uFEFB\nAB");
  EXPECT_EQ(ArabicText::ShapeWithoutDiacritics(""), "");
}

}  // namespace
}  // namespace engine
