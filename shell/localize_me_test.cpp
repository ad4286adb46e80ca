#include "shell/localize_me.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/preferences.h"
#include "engine/platform/arabic_text.h"
#include "engine/platform/utf8.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "shell/localization_test_fixture.h"

namespace shell_testing {
namespace {

using Case = LocalizeMe::CaseChange;
using Replace = LocalizeMe::ReplaceText;

class LocalizeMeTest : public LocalizationFixture {
 protected:
  // A container loaded in `language`, with one text at line 0 whose string there is `text`.
  ScriptableText* Loaded(const std::string& language, const std::string& text) {
    Language(language);
    WriteLanguage(language, {text});
    ScriptableText* t = Text(0, "");
    engine::Preferences::SetString("CurrentLanguage", language);
    Manager();
    return t;
  }
};

TEST(LocalizeMeTransformTest, ReplaceCodesComeBeforeTheCaseChange) {
  struct Row {
    const char* what;
    std::string text;
    std::vector<Replace> replaces;
    Case change;
    std::string result;
  };
  const Row rows[] = {
      {"every occurrence", "[x] of [x]", {{"[x]", "3"}}, Case::NO_CHANGE, "3 of 3"},
      {"a later entry sees what an earlier put in", "Level [x]", {{"[x]", "1"}, {"1", "one"}}, Case::NO_CHANGE,
       "Level one"},
      {"the other order", "Level [x]", {{"1", "one"}, {"[x]", "1"}}, Case::NO_CHANGE, "Level 1"},
      {"replacements are converted too", "get [n] coins", {{"[n]", "ten"}}, Case::TO_UPPERCASE, "GET TEN COINS"},
      {"upper case beyond ASCII", "spiel über", {}, Case::TO_UPPERCASE, "SPIEL ÜBER"},
      {"lower case", "ZURÜCK Home", {}, Case::TO_LOWERCASE, "zurück home"},
      {"first word", "élan vital", {}, Case::CAPITAL_FIRST_WORD, "Élan vital"},
      {"first word of nothing", "", {}, Case::CAPITAL_FIRST_WORD, ""},
      {"every word after blanks", "two  words", {}, Case::CAPITAL_EVERY_WORD, "Two  Words"},
      {"a line feed starts no word", "two\nwords", {}, Case::CAPITAL_EVERY_WORD, "Two\nwords"},
      {"other letters are kept", "mIXED case", {}, Case::CAPITAL_EVERY_WORD, "MIXED Case"},
  };
  for (const Row& r : rows) EXPECT_EQ(LocalizeMe::Transform(r.text, r.replaces, r.change), r.result) << r.what;
}

TEST_F(LocalizeMeTest, TheRichTextFontFollowsTheScriptAndTheOutlineRule) {
  // A text authored in an outline font and one in a plain font, through every script.
  struct Row {
    const char* language;
    engine::Font* outlined;
    engine::Font* plain;
  };
  engine::Font* standard = fonts[0].get();
  engine::Font* outline = fonts[1].get();
  const Row rows[] = {
      {"English", outline, standard},       {"German", outline, standard},
      {"Arabic", fonts[2].get(), fonts[2].get()},   {"Chinese", fonts[3].get(), fonts[3].get()},
      {"Japanese", fonts[4].get(), fonts[4].get()}, {"Korean", fonts[5].get(), fonts[5].get()},
      {"Vietnamese", fonts[6].get(), fonts[6].get()}, {"Thai", fonts[7].get(), fonts[7].get()},
      {"Taiwan", fonts[8].get(), fonts[8].get()},   {"English", outline, standard},
  };
  for (const Row& r : rows) {
    if (std::none_of(languages.begin(), languages.end(), [&](const auto& l) { return l->languageID == r.language; })) {
      Language(r.language);
      WriteLanguage(r.language, {std::string("Play ") + r.language});
    }
  }
  ScriptableText* play = Text(0, "Play");
  LanguageManager* manager = Manager();
  engine::Font outlineAuthored("Title Outline SDF");
  engine::Font plainAuthored("Body SDF");
  engine::SceneObject* a = scene().CreateInactiveObject("Outlined");
  a->AddComponent<engine::RichText>()->font = &outlineAuthored;
  a->AddComponent<LocalizeMe>()->textContainer = play;
  engine::SceneObject* b = scene().CreateInactiveObject("Plain");
  b->AddComponent<engine::RichText>()->font = &plainAuthored;
  b->AddComponent<LocalizeMe>()->textContainer = play;
  a->SetActive(true);
  b->SetActive(true);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.language);
    manager->SwitchToLanguage(r.language);
    EXPECT_EQ(a->GetComponent<engine::RichText>()->font.get(), r.outlined);
    EXPECT_EQ(b->GetComponent<engine::RichText>()->font.get(), r.plain);
  }
  EXPECT_EQ(a->GetComponent<LocalizeMe>()->nameOfOriginalFont, "Title Outline SDF");
}

TEST_F(LocalizeMeTest, AnArabicRichTextIsShapedAndReorderedWithEasternDigits) {
  // "سلام 12": seen, lam, alef, meem; the lam-alef pair joins into one ligature.
  ScriptableText* text = Loaded("Arabic", "\u0633\u0644\u0627\u0645 12");
  engine::RichText* rich = nullptr;
  LocalizeMe* bound = Bound(text, &rich);
  rich->rectTransform().SetSizeDelta({1000, 100});  // room for it on one line
  bound->RefreshMe();
  // Left to right on screen: the number (kept in its own order), the blank, then the word from
  // its last letter: meem isolated, lam-alef final, seen initial.
  EXPECT_EQ(engine::utf8::ToUtf32(rich->text), U"\u0661\u0662 \uFEE1\uFEFC\uFEB3");
  EXPECT_EQ(rich->font.get(), fonts[2].get());
}

TEST_F(LocalizeMeTest, AnArabicRichTextIsShapedBetweenItsTagsAndLineByLine) {
  // "<color=#00FF00>12</color> سلام سلام" (the file escapes the markup) in a box nine glyphs wide:
  // headless glyphs of size 10 are 5 pixels wide, and tags take no room.
  const std::string salam = "\u0633\u0644\u0627\u0645";
  ScriptableText* text = Loaded("Arabic", "&lt;color=#00FF00&gt;12&lt;/color&gt; " + salam + " " + salam);
  engine::SceneObject* o = scene().CreateInactiveObject("Label");
  auto* rich = o->AddComponent<engine::RichText>();
  rich->fontSize = 10;
  rich->rectTransform().SetSizeDelta({45, 200});
  o->AddComponent<LocalizeMe>()->textContainer = text;
  o->SetActive(true);
  // Two lines, top to bottom as laid out: the tags as written around the number's Eastern digits,
  // then the first word from its last letter between its blanks; then the second word.
  EXPECT_EQ(engine::utf8::ToUtf32(rich->text),
            U"<color=#00FF00>\u0661\u0662</color> \uFEE1\uFEFC\uFEB3 \n\uFEE1\uFEFC\uFEB3");
  EXPECT_EQ(rich->font.get(), fonts[2].get());
}

TEST_F(LocalizeMeTest, APlainArabicTextOnThreeLaidOutLinesGetsTwoLineEndsBeforeTheRightToLeftFix) {
  // Three six-letter words in a box ten glyphs wide (headless glyphs are half the size wide).
  const std::string word = "\u0645\u0631\u062D\u0628\u0627\u0643";
  const std::string logical = word + " " + word + " " + word;
  ScriptableText* text = Loaded("Arabic", logical);
  engine::SceneObject* o = scene().CreateInactiveObject("Label");
  auto* plain = o->AddComponent<engine::Text>();
  plain->fontSize = 10;
  plain->rectTransform().SetSizeDelta({50, 200});
  auto* localize = o->AddComponent<LocalizeMe>();
  localize->textContainer = text;
  int finished = 0;
  localize->didFinishLocalizationEvent.AddListener([&] { ++finished; });
  o->SetActive(true);
  EXPECT_EQ(std::count(plain->text.begin(), plain->text.end(), '\n'), 2);
  EXPECT_EQ(plain->text, engine::ArabicText::FixRightToLeft(word + " \n" + word + " \n" + word));
  EXPECT_EQ(plain->font.get(), &plainFont);
  EXPECT_EQ(finished, 2);  // once by the fix, once by the refresh

  // A line that already ends in a line feed gets none more.
  text->LocalizeAsset(word + "\n" + word);
  EXPECT_EQ(std::count(plain->text.begin(), plain->text.end(), '\n'), 1);
}

TEST_F(LocalizeMeTest, OutsideArabicPlainAndWorldTextsTakeTheStandardFontAndTheTextAsIs) {
  ScriptableText* text = Loaded("German", "Spielen 12");
  engine::Material material;
  container.standardFontMaterial = &material;
  engine::Text* plain = nullptr;
  Bound(text, &plain);
  engine::SceneObject* world = scene().CreateInactiveObject("World label");
  auto* mesh = world->AddComponent<engine::TextMesh>();
  auto* renderer = world->AddComponent<engine::MeshRenderer>();
  world->AddComponent<LocalizeMe>()->textContainer = text;
  world->SetActive(true);
  EXPECT_EQ(plain->text, "Spielen 12");
  EXPECT_EQ(plain->font.get(), &plainFont);
  EXPECT_EQ(mesh->text, "Spielen 12");
  EXPECT_EQ(mesh->font.get(), &plainFont);
  EXPECT_EQ(renderer->sharedMaterial.get(), &material);
}

TEST_F(LocalizeMeTest, AnUnboundTextStaysOutAndReplaceValuesRefreshAtOnce) {
  engine::Text* plain = nullptr;
  LocalizeMe* unbound = Bound<engine::Text>(nullptr, &plain);
  EXPECT_EQ(log.Count("localize me: "), 1);
  EXPECT_FALSE(unbound->didSetNameOfFont);

  ScriptableText* coins = Text(0, "Get [n] coins, [m] hints");
  LocalizeMe* bound = Bound(coins, &plain);
  bound->replaceTexts = {{"[n]", "?"}, {"[m]", "?"}};
  bound->SetReplaceText(0, 250);
  bound->SetReplaceText(1, std::string("two"));
  EXPECT_EQ(plain->text, "Get 250 coins, two hints");
  bound->SetReplaceText(5, 1);  // no such entry
  EXPECT_EQ(log.ErrorCount(), 1);
  // A registered twice text is refreshed twice; a removal takes one occurrence.
  coins->RegisterNewListener(bound);
  int finished = 0;
  bound->didFinishLocalizationEvent.AddListener([&] { ++finished; });
  coins->Refresh();
  EXPECT_EQ(finished, 2);
  coins->DeleteListener(bound);
  coins->Refresh();
  EXPECT_EQ(finished, 3);
}

TEST_F(LocalizeMeTest, TheAuthoringAidsBindAndCompareByText) {
  Text(0, "Play");
  ScriptableText* back = Text(1, "Back");
  engine::Text* plain = nullptr;
  LocalizeMe* l = Bound<engine::Text>(nullptr, &plain);
  plain->text = "Back";
  l->Localize();
  EXPECT_EQ(l->textContainer.get(), back);
  plain->text = "BACK";
  EXPECT_TRUE(l->AreTextsTheSame());
  plain->text = "Menu";
  l->UpdateSO();
  EXPECT_EQ(back->textData, "Menu");
  plain->text = "Nothing like it";
  l->Localize();
  EXPECT_FALSE(l->textContainer);
  EXPECT_EQ(log.Count("cannot create new SText"), 1);
}

}  // namespace
}  // namespace shell_testing
