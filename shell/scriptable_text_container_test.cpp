/*
 * Runs the container against language files written by the tests themselves and checks the
 * strings, the current language, the index and the log. A test usually writes its files, lists the
 * languages, adds texts with a line number and a starting string, and then asks for a language.
 * The cases cover the matching of lines to texts, files that give no lines or do not parse,
 * skipped reloads, the refresh of bound texts, stepping through the list and the two exports.
 */
#include "shell/scriptable_text_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "shell/localization_test_fixture.h"

namespace shell_testing {
namespace {

using ::testing::ElementsAre;

class ScriptableTextContainerTest : public LocalizationFixture {
 protected:
  // The strings come in list order, which is the order of the Text calls and not that of the line
  // numbers.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const auto& t : container.scriptableTexts) out.push_back(t->textData);
    return out;
  }
};

TEST_F(ScriptableTextContainerTest, ALanguageFillsTheTextsByLinePositionAndExtraTextsKeepTheirStrings) {
  // Line 1 is a comment: comments count as lines, the whitespace between elements does not.
  WriteLanguageXml("German", "<root>\n  <line>Spielen</line>\n  <!--Einstellungen-->\n"
                             "  <line size=\"1.0\" id=\"9\">Level &lt;b&gt;[x]&lt;/b&gt; &amp; mehr</line>\n</root>");
  Language("English");
  Language("German");
  Text(0, "Play");
  Text(2, "Level [x]");
  Text(1, "Settings");
  Text(3, "Back");    // beyond the last line
  Text(-1, "Quit");   // no line
  container.LoadTextFromXMLString("German");
  EXPECT_EQ(container.currentLanguage, "German");
  EXPECT_EQ(container.currentLangIndex, 1);
  EXPECT_THAT(Strings(), ElementsAre("Spielen", "Level <b>[x]</b> & mehr", "Einstellungen", "Back", "Quit"));
  EXPECT_TRUE(log.Contains("LoadTextFromXMLString: German"));
  EXPECT_TRUE(log.Contains("LoadTextFromXML: German"));
}

TEST_F(ScriptableTextContainerTest, AFileWhoseFirstNodeIsNotTheRootElementYieldsNoLines) {
  // Kept as the format is position-based: the exporter never writes a declaration.
  WriteLanguageXml("German", "<?xml version=\"1.0\"?>\n<root><line>Spielen</line></root>");
  WriteLanguageXml("French", "<!-- fr -->\n<root><line>Jouer</line></root>");
  Language("German");
  Language("French");
  Text(0, "Play");
  container.LoadTextFromXMLString("German");
  // The load counts as done although it gave no lines: the language becomes current, the text
  // keeps its string and no error is logged.
  EXPECT_EQ(container.currentLanguage, "German");
  container.LoadTextFromXMLString("French");
  EXPECT_EQ(container.currentLanguage, "French");
  EXPECT_THAT(Strings(), ElementsAre("Play"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ScriptableTextContainerTest, TheSameLanguageIsNotReadTwiceAndAnUnknownOneChangesNothing) {
  WriteLanguage("German", {"Spielen"});
  Language("German");
  ScriptableText* play = Text(0, "Play");
  container.LoadTextFromXMLString("German");
  // The file is changed behind the container's back: a second read would turn the string into
  // "Los".
  WriteLanguage("German", {"Los"});
  container.LoadTextFromXMLString("German");
  EXPECT_EQ(play->textData, "Spielen");
  EXPECT_EQ(log.Count("language already set"), 1);

  // The first load logged the message whose absence is checked below, so the log has to be emptied
  // here.
  log.Clear();
  container.LoadTextFromXMLString("german");  // ids are case-sensitive
  container.LoadTextFromXMLString("Klingon");
  EXPECT_EQ(play->textData, "Spielen");
  EXPECT_EQ(container.currentLanguage, "German");
  // LoadTextFromXML logs this after its index update, so its absence shows that no language was
  // matched. The colon keeps it from matching the LoadTextFromXMLString entries.
  EXPECT_FALSE(log.Contains("LoadTextFromXML: "));
}

TEST_F(ScriptableTextContainerTest, AMissingOrBrokenFileKeepsEveryStringAndIsReadAgainOnTheNextSwitch) {
  Language("German");
  Language("Arabic");
  ScriptableText* play = Text(0, "Play");
  container.LoadTextFromXMLString("German");  // no file
  // The line element is still open when the root's end tag comes, so the document is not
  // well-formed.
  WriteLanguageXml("Arabic", "<root><line>broken</root>");
  container.LoadTextFromXMLString("Arabic");
  EXPECT_EQ(play->textData, "Play");
  // Neither failure set the id, so the request for German further down is not taken for a repeat.
  EXPECT_EQ(container.currentLanguage, "");
  // One error is for the missing German file, the other for the broken Arabic one.
  EXPECT_EQ(log.ErrorCount(), 2) << log.Dump();

  WriteLanguage("German", {"Spielen"});
  container.LoadTextFromXMLString("German");
  EXPECT_EQ(play->textData, "Spielen");
}

TEST_F(ScriptableTextContainerTest, AFileNestedDeeperThanTheReaderAllowsIsRefusedNamingTheFileAndTheLine) {
  Language("Arabic");
  ScriptableText* play = Text(0, "Play");
  // A line of 100,000 elements, each inside the one before (a walk per level would overflow the
  // stack); the 513th starts on line 2.
  std::string deep = "<root><line>\n";
  for (int i = 0; i < 100000; ++i) deep += "<b>";
  for (int i = 0; i < 100000; ++i) deep += "</b>";
  WriteLanguageXml("Arabic", deep + "</line></root>");
  container.LoadTextFromXMLString("Arabic");
  EXPECT_EQ(play->textData, "Play");
  EXPECT_EQ(container.currentLanguage, "");
  // The root and line elements take two levels, so the 511th b is the 513th element. The 510 tags
  // before it, three characters each, fill columns 1 to 1530; its bracket stands at 1531 and its
  // name at 1532.
  EXPECT_EQ(log.Count("The language file \"Localization/Arabic\" is not well-formed XML: line 2, column 1532: "
                      "nested deeper than 512 levels; the texts keep their strings"),
            1)
      << log.Dump();
}

TEST_F(ScriptableTextContainerTest, LoadingRefreshesEveryEnabledBoundTextInRegistrationOrder) {
  WriteLanguage("German", {"Spielen", "Zurück"});
  Language("German");
  ScriptableText* play = Text(0, "Play");
  ScriptableText* back = Text(1, "Back");
  engine::Text* first = nullptr;
  engine::Text* second = nullptr;
  engine::Text* hidden = nullptr;
  std::vector<std::string> order;
  Bound(play, &first)->didFinishLocalizationEvent.AddListener([&] { order.push_back("first"); });
  Bound(play, &second)->didFinishLocalizationEvent.AddListener([&] { order.push_back("second"); });
  LocalizeMe* off = Bound(back, &hidden);
  off->gameObject().SetActive(false);
  // Drops what was recorded during the setup, so that only refreshes caused by the load are
  // compared.
  order.clear();

  container.LoadTextFromXMLString("German");
  EXPECT_THAT(order, ElementsAre("first", "second"));
  EXPECT_EQ(first->text, "Spielen");
  EXPECT_EQ(second->text, "Spielen");
  EXPECT_EQ(hidden->text, "Back");  // disabled: it misses the switch...
  off->gameObject().SetActive(true);
  EXPECT_EQ(hidden->text, "Zurück");  // ...and catches up when enabled
}

TEST_F(ScriptableTextContainerTest, NextAndPreviousLanguageWrapAroundTheList) {
  WriteLanguage("English", {"Play"});
  WriteLanguage("German", {"Spielen"});
  WriteLanguage("Arabic", {"\u0627\u0644\u0639\u0628"});
  Language("English");
  Language("German");
  Language("Arabic");
  ScriptableText* play = Text(0, "Play");
  // The index starts at 0 with nothing loaded, so a step back goes to the last of the three, 2.
  container.PrevLang();
  EXPECT_EQ(container.currentLangIndex, 2);
  EXPECT_EQ(container.currentLanguage, "Arabic");
  container.NextLang();
  // The step from 2 wraps to 0, English; the next one reaches 1, German.
  EXPECT_EQ(container.currentLangIndex, 0);
  container.NextLang();
  EXPECT_EQ(play->textData, "Spielen");
}

TEST_F(ScriptableTextContainerTest, ATextIsFoundByItsExactStringAndTheExportsGoToTheLog) {
  Text(0, "Play");
  ScriptableText* settings = Text(1, "Settings\nand more");
  EXPECT_EQ(container.CreateNewScriptableText("Settings\nand more"), settings);
  EXPECT_EQ(container.CreateNewScriptableText("settings\nand more"), nullptr);
  EXPECT_EQ(container.CreateNewScriptableText(""), nullptr);

  container.CreateXMLFromTexts();
  container.CreateCSVFromTexts();
  EXPECT_EQ(log.Count("<root>\n<line size=\"1.0\" id=\"0\">Play</line>\n<line size=\"1.0\" id=\"1\">Settings\nand "
                      "more</line>\n</root>"),
            1);
  // The break inside the second string has become a space. The first newline at the end closes its
  // row and the second is added when the export is logged.
  EXPECT_EQ(log.Count("Play\nSettings and more\n\n"), 1);
  // An export read back gives the same strings.
  const auto lines = ScriptableTextContainer::ReadLines(log.lines()[log.lines().size() - 2].text);
  // The lines were read from the last log entry but one: the XML export was logged first and the
  // CSV export after it.
  ASSERT_TRUE(lines);
  EXPECT_THAT(*lines, ElementsAre("Play", "Settings\nand more"));
}

}  // namespace
}  // namespace shell_testing
