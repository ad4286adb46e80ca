/*
 * Pins the results of each Culture operation with literal texts, edge cases included: malformed
 * bytes, an empty code, and numbers that must be refused. The expectations beyond ASCII need one
 * of the UTF-8 C locales to be installed, as those letters otherwise stay unmapped.
 */
#include "engine/platform/culture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CultureTest, CaseMappingCoversLettersBeyondAscii) {
  EXPECT_EQ(Culture::ToUpper("straße über ärger"), "STRAßE ÜBER ÄRGER");  // ß has no simple upper case
  EXPECT_EQ(Culture::ToLower("ÜBER ДОМ ΩΜΕΓΑ"), "über дом ωμεγα");
  // Arabic, digits and markup have no case.
  EXPECT_EQ(Culture::ToUpper("<b>\u0633\u0644\u0627\u0645 12</b>"), "<B>\u0633\u0644\u0627\u0645 12</B>");
  // A malformed byte survives.
  EXPECT_EQ(Culture::ToUpper(std::string("a\xff" "b")), std::string("A\xff" "B"));
}

TEST(CultureTest, EqualsIgnoreCaseComparesWholeTexts) {
  EXPECT_TRUE(Culture::EqualsIgnoreCase("arabic", "ARABIC"));
  EXPECT_TRUE(Culture::EqualsIgnoreCase("Ärger", "äRGER"));
  EXPECT_FALSE(Culture::EqualsIgnoreCase("Arabic", "Arabi"));
  // The trailing blank counts: nothing is trimmed before comparing.
  EXPECT_FALSE(Culture::EqualsIgnoreCase("Arabic ", "Arabic"));
}

TEST(CultureTest, ReplaceAllIsOrdinalAndDoesNotRescanWhatItPutIn) {
  EXPECT_EQ(Culture::ReplaceAll("Level [x] of [x]", "[x]", "7"), "Level 7 of 7");
  // Replacements happen at offsets 0, 2 and 4, giving six letters. A search that went back over
  // the inserted text would keep finding "a" and never end.
  EXPECT_EQ(Culture::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(Culture::ReplaceAll("abc", "", "z"), "abc");
  EXPECT_EQ(Culture::ReplaceAll("[X]", "[x]", "1"), "[X]");
}

TEST(CultureTest, ParseFloatReadsTheInvariantFormatOnly) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {{"1.0", 1.0f}, {" 0.75 ", 0.75f}, {"-2", -2.0f}, {"+1.5", 1.5f}, {"2e-1", 0.2f},
                        {"1,5", std::nullopt}, {"", std::nullopt}, {"1.0x", std::nullopt},
                        {"nan", std::nullopt}, {"inf", std::nullopt}};
  // An empty optional equals only another empty one, so a single comparison checks both the value
  // and the refusal.
  for (const Case& c : cases) EXPECT_EQ(Culture::ParseFloat(c.text), c.value) << c.text;
}

TEST(CultureTest, FloatTextIsTheShortestInvariantTextThatReadsBack) {
  EXPECT_EQ(Culture::FloatText(0.5f), "0.5");
  EXPECT_EQ(Culture::FloatText(2), "2");
  EXPECT_EQ(Culture::FloatText(-1.25f), "-1.25");
  EXPECT_EQ(Culture::FloatText(0.1f), "0.1");
  // One third has no exact decimal form, so this holds only if enough digits are written to get
  // the same float back.
  EXPECT_EQ(Culture::ParseFloat(Culture::FloatText(1.0f / 3)), 1.0f / 3);
}

}  // namespace
}  // namespace engine
