/*
 * Checks the limits of case folding and that float text carries no surplus digits.
 */
#include "engine/core/strings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StringsTest, EqualsIgnoreCaseFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(EqualsIgnoreCase("KeypadSlot (2)", "keypadslot (2)"));
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
  EXPECT_FALSE(EqualsIgnoreCase("KeypadSlot (2)", "KeypadSlot (3)"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
  EXPECT_FALSE(EqualsIgnoreCase("[", "{"));  // not letters: '[' + 32 is '{'
  // UTF-8 for Ä and ä: the second bytes also differ by 32, but lie outside A-Z.
  EXPECT_FALSE(EqualsIgnoreCase("\xC3\x84", "\xC3\xA4"));  // non-ASCII bytes compare exactly
}

TEST(StringsTest, FloatTextIsTheShortestTextThatReadsBack) {
  EXPECT_EQ(FloatText(0.5f), "0.5");
  EXPECT_EQ(FloatText(2), "2");
  EXPECT_EQ(FloatText(-1.25f), "-1.25");
  // The stored float is about 0.100000001, yet "0.1" reads back to it.
  EXPECT_EQ(FloatText(0.1f), "0.1");
}

}  // namespace
}  // namespace engine
