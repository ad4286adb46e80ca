/*
 * Runs the second text system from language files through a controller to the labels on screen.
 * The fixture writes a small English and a small German file, and the helpers wake a controller or
 * a label on its own object. Tests that depend on a stored language set the preference before they
 * wake the controller, then check the text, scale, font, listener list and log.
 */
#include "shell/localized_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/preferences.h"
#include "engine/ui/text.h"
#include "shell/language_controller_new.h"
#include "shell/localization_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;

class LocalizedTextTest : public LocalizationFixture {
 protected:
  LocalizedTextTest() {
    // The repeated title and the differing attribute names let the tests tell a lookup by position
    // from one by name.
    WriteSecondLanguage("English", R"(<root>
  <title scale="1.0">Escape</title>
  <hint size="0.75" other="9">Tap &amp; hold</hint>
  <title scale="3">second title</title>
  <coins scale="1">[n] coins for [m] hints</coins>
</root>)");
    // German has a decimal comma in its scale and no coins element, which the tests for comma
    // scales and missing elements rely on.
    WriteSecondLanguage("German", R"(<root><title s="1,5">Flucht</title><hint x="2">Tippen</hint></root>)");
  }

  // The controller on its own object, woken now.
  LanguageControllerNew* Controller() {
    // Created inactive so that the fonts are in place before the controller wakes.
    engine::SceneObject* o = scene().CreateInactiveObject("Languages");
    auto* c = o->AddComponent<LanguageControllerNew>();
    c->fonts = {{"default", &fontDefault}, {"German", &fontGerman}, {"German", &fontOther}};
    o->SetActive(true);
    return c;
  }
  // A plain UI text of the second system, woken now.
  LocalizedText* Label(const std::string& tag, engine::Text** text = nullptr) {
    // Inactive until the tag is set, because OnEnable reads the tag at once and does nothing with
    // an empty one.
    engine::SceneObject* o = scene().CreateInactiveObject("Label " + tag);
    auto* t = o->AddComponent<engine::Text>();
    // A marker: a test that still finds this string knows that nothing was written to the label.
    t->text = "authored";
    if (text) *text = t;
    auto* l = o->AddComponent<LocalizedText>();
    l->xmlTag = tag;
    o->SetActive(true);
    return l;
  }

  engine::Font fontDefault{"Default"};
  engine::Font fontGerman{"German"};
  engine::Font fontOther{"German too"};
};

TEST_F(LocalizedTextTest, TagsAnswerTheirScaleAndTextAndTextsFollowTheLanguage) {
  Preferences::SetString("language", "English");
  LanguageControllerNew* controller = Controller();
  EXPECT_EQ(controller->ReturnScaleAttribute("hint"), "0.75");  // the first attribute, whatever its name
  EXPECT_EQ(controller->ReturnInnerText("hint"), "Tap & hold");
  EXPECT_EQ(controller->ReturnInnerText("title"), "Escape");  // the first element of that name
  EXPECT_TRUE(log.Contains("tag:hint"));

  engine::Text* title = nullptr;
  engine::Text* hint = nullptr;
  LocalizedText* titleLabel = Label("title", &title);
  Label("hint", &hint);
  EXPECT_EQ(title->text, "Escape");
  EXPECT_EQ(hint->text, "Tap & hold");
  EXPECT_FLOAT_EQ(hint->transform().localScale().x, 0.75f);
  EXPECT_EQ(title->font.get(), &fontDefault);

  // The labels are not touched here; the switch reaches them through the listener list they joined
  // when enabled.
  controller->ChangeLanguage("German");
  EXPECT_EQ(title->text, "Flucht");
  EXPECT_EQ(title->font.get(), &fontGerman);  // the first entry after entry 0 for the language
  EXPECT_FLOAT_EQ(title->transform().localScale().x, 1.5f);  // a ',' decimal is read too
  EXPECT_EQ(hint->text, "Tippen");
  EXPECT_EQ(titleLabel->originalText, "Flucht");
  EXPECT_EQ(Preferences::GetString("language"), "English");  // a switch lasts for the run

  // The language is German at this point, so the first call goes to English and the second comes
  // back.
  controller->SetOppositeLang();
  EXPECT_EQ(LanguageControllerNew::language, "English");
  controller->SetOppositeLang();
  EXPECT_EQ(LanguageControllerNew::language, "German");
}

TEST_F(LocalizedTextTest, TheScaleIsReadInTheInvariantFormat) {
  Controller();
  // The empty tag keeps the controller from setting a scale, so the values checked below come from
  // the direct calls alone.
  LocalizedText* label = Label("");
  struct Row {
    const char* text;
    float scale;
  };
  // The rows share one label and depend on their order: " 2 " sets the scale to 2, and the three
  // unreadable rows after it must leave that 2 in place, with one warning each.
  const Row rows[] = {{"1.0", 1}, {"0.5", 0.5f}, {"1,25", 1.25f}, {" 2 ", 2}, {"abc", 2}, {"", 2}, {"1.2.3", 2}};
  for (const Row& r : rows) {
    label->SetScale(r.text);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, r.scale) << r.text;
    EXPECT_FLOAT_EQ(label->transform().localScale().z, 1);
  }
  EXPECT_EQ(log.CountContaining("is not a number"), 3);
}

TEST_F(LocalizedTextTest, TheDeviceLanguageAtFirstLaunchAndAStoredIdThatIsNoLanguageFallsBackToEnglish) {
  // A Dutch device: the main system would choose "Dutch", the second system has no Dutch.
  engine::Device::SetLanguage(engine::SystemLanguage::Dutch);
  EXPECT_EQ(LanguageManager::GetLanguageFromDevice(engine::SystemLanguage::Dutch), "Dutch");
  engine::Text* title = nullptr;
  Label("title", &title);  // registered while no controller exists: keeps its text
  EXPECT_EQ(title->text, "authored");
  LanguageControllerNew* first = Controller();
  // With nothing stored, the language chosen at first launch is written to the preference.
  EXPECT_EQ(Preferences::GetString("language"), "English");
  EXPECT_EQ(title->text, "Escape");
  // The first controller has to go before the loop, where each pass wakes its own and destroys it
  // again.
  engine::DestroyImmediate(&first->gameObject());

  // Two ids with path parts that lead to the name of an existing language, one unknown name and
  // one with a blank inside.
  for (const char* stored : {"../Localization/English", "German/../English", "Klingon", "Eng lish"}) {
    SCOPED_TRACE(stored);
    Preferences::SetString("language", stored);
    LanguageControllerNew* c = Controller();
    EXPECT_EQ(LanguageControllerNew::language, "English");
    EXPECT_EQ(c->ReturnInnerText("title"), "Escape");
    EXPECT_TRUE(log.Contains("using \"English\""));
    // Unlike the first launch, the fallback leaves the stored id unchanged.
    EXPECT_EQ(Preferences::GetString("language"), stored);
    engine::DestroyImmediate(&c->gameObject());
    // Cleared so that the next pass cannot match the message of this one.
    log.Clear();
  }
}

TEST_F(LocalizedTextTest, ReplaceValuesAndCaseApplyToTheLastStringReceived) {
  Preferences::SetString("language", "English");
  Controller();
  engine::Text* text = nullptr;
  LocalizedText* coins = Label("coins", &text);
  coins->replaceTexts = {{"[n]", "?"}, {"[m]", "?"}};
  // Two entries take the first two values; the third has no entry and is dropped.
  coins->SetReplaceText(std::vector<std::string>{"500", "3", "ignored"});
  EXPECT_EQ(text->text, "500 coins for 3 hints");
  coins->SetReplaceText(1, 7);
  // Assigning the field redraws nothing; the case change shows with the next SetReplaceText call.
  coins->changeCase = LocalizedText::CaseChange::TO_UPPERCASE;
  // One value reaches entry 0 only, so the 7 set before stays in entry 1.
  coins->SetReplaceText(std::vector<int>{20});
  EXPECT_EQ(text->text, "20 COINS FOR 7 HINTS");
  EXPECT_EQ(coins->finalText, "20 COINS FOR 7 HINTS");
  // The codes survive three rounds of replacement because each starts from this raw string.
  EXPECT_EQ(coins->originalText, "[n] coins for [m] hints");

  // The new string has no codes, so the replace entries leave it alone, while the upper case set
  // earlier still applies.
  coins->ChangeTag("hint");
  EXPECT_EQ(text->text, "TAP & HOLD");
}

TEST_F(LocalizedTextTest, ATextWithoutATagOrWithoutAnElementKeepsItsAuthoredText) {
  Preferences::SetString("language", "German");
  LanguageControllerNew* controller = Controller();
  engine::Text* untagged = nullptr;
  engine::Text* missing = nullptr;
  Label("", &untagged);
  Label("coins", &missing);  // no German element
  EXPECT_EQ(untagged->text, "authored");
  // Both labels are registered although neither received a text.
  EXPECT_EQ(LanguageControllerNew::listeners.size(), 2u);
  // Switching to the language already in use still notifies the listeners, which brings the second
  // warning.
  controller->ChangeLanguage("German");
  EXPECT_EQ(untagged->text, "authored");
  EXPECT_EQ(missing->text, "authored");
  EXPECT_EQ(log.CountContaining("no text \"coins\" in \"German\""), 2);  // at its enabling and at the switch
  untagged->gameObject().SetActive(false);
  EXPECT_EQ(LanguageControllerNew::listeners.size(), 1u);
}

TEST_F(LocalizedTextTest, AFileNestedDeeperThanTheReaderAllowsLeavesTheTextsAsTheyWere) {
  Preferences::SetString("language", "English");
  LanguageControllerNew* controller = Controller();
  engine::Text* title = nullptr;
  Label("title", &title);
  // Left open here; the matching end tags follow the nested elements, so depth is the only thing
  // wrong with the markup.
  std::string deep = "<root><title scale=\"1\">";
  for (int i = 0; i < 100000; ++i) deep += "<b>";
  for (int i = 0; i < 100000; ++i) deep += "</b>";
  WriteSecondLanguage("Arabic", deep + "</title></root>");
  controller->ChangeLanguage("Arabic");
  EXPECT_EQ(title->text, "Escape");
  // The column follows from the depth limit. The root tag takes 6 characters and the title tag 17,
  // filling levels 1 and 2; 510 b tags of 3 characters fill levels 3 to 512 and end at column
  // 1553. The next b tag opens at column 1554, and its name stands at 1555.
  EXPECT_EQ(log.Count("LanguageControllerNew: the texts of \"Arabic\" (Lokalization/Arabic) are not well-formed XML: "
                      "line 1, column 1555: nested deeper than 512 levels"),
            1)
      << log.Dump();
}

}  // namespace
}  // namespace shell_testing
