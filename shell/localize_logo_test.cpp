/*
 * Tests the components that depend on the language: the logo chooser, the font-only and static
 * Arabic texts, and the preview of all strings. Objects are mostly built inactive, given their
 * components and fields, and then activated, so that OnEnable sees the finished setup. Where the
 * result is due later, the test runs Step before checking it.
 */
#include "shell/localize_logo.h"

#include <gtest/gtest.h>

#include "engine/data/preferences.h"
#include "engine/platform/arabic_text.h"
#include "engine/platform/utf8.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "shell/localization_test_fixture.h"
#include "shell/only_localize_font.h"
#include "shell/static_text_arabic_fix.h"
#include "shell/test_localization.h"

namespace shell_testing {
namespace {

using engine::Preferences;

class LanguageComponentsTest : public LocalizationFixture {
 protected:
  // Language() also adds the two to the container, and the base fixture owns them; the pointers
  // here only refer to them.
  LanguageComponentsTest() {
    english = Language("English");
    arabic = Language("Arabic");
  }
  LanguagesSO* english = nullptr;
  LanguagesSO* arabic = nullptr;
  engine::Sprite englishLogo{"logo en"}, arabicLogo{"logo ar"}, authored{"authored"};
};

TEST_F(LanguageComponentsTest, TheLogoIsTheFirstOneOfTheStoredLanguageWhenEnabled) {
  engine::SceneObject* o = scene().CreateInactiveObject("Logo");
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = &authored;
  // Both components sit on one object to show which of them wins.
  auto* image = o->AddComponent<engine::Image>();
  auto* logo = o->AddComponent<LocalizeLogo>();
  // The third entry repeats Arabic with the other sprite, so a search that ran on past the first
  // match would be caught.
  logo->logos = {{&englishLogo, english}, {&arabicLogo, arabic}, {&englishLogo, arabic}};
  Preferences::SetString("CurrentLanguage", "Arabic");
  o->SetActive(true);
  EXPECT_EQ(renderer->sprite.get(), &arabicLogo);  // the sprite renderer before the image
  EXPECT_EQ(image->sprite.get(), nullptr);
  Preferences::SetString("CurrentLanguage", "English");
  EXPECT_EQ(renderer->sprite.get(), &arabicLogo);  // chosen on enabling only
  // The object is switched off and on because only a new enabling reads the preference again.
  o->SetActive(false);
  Preferences::SetString("CurrentLanguage", "Taiwan");
  o->SetActive(true);
  EXPECT_EQ(renderer->sprite.get(), &arabicLogo);  // no logo for it: left as it was

  Preferences::DeleteKey("CurrentLanguage");  // "English" by default
  // This object has no sprite renderer, so the choice must fall through to the UI image.
  engine::SceneObject* ui = scene().CreateInactiveObject("UI logo");
  auto* uiImage = ui->AddComponent<engine::Image>();
  ui->AddComponent<LocalizeLogo>()->logos = logo->logos;
  ui->SetActive(true);
  EXPECT_EQ(uiImage->sprite.get(), &englishLogo);
}

TEST_F(LanguageComponentsTest, FontOnlyAndStaticArabicTextsLeaveTheTextOrShapeItWhateverTheLanguage) {
  Manager();
  engine::SceneObject* o = scene().CreateInactiveObject("Font only");
  auto* plain = o->AddComponent<engine::Text>();
  plain->text = "Keep me";
  engine::Font authoredFont("Authored");
  plain->font = &authoredFont;
  auto* fontOnly = o->AddComponent<OnlyLocalizeFont>();
  o->SetActive(true);
  // plainFont is the container's standardFont. The name of the replaced font is expected in
  // nameOfOriginalFont.
  EXPECT_EQ(plain->font.get(), &plainFont);
  EXPECT_EQ(plain->text, "Keep me");
  EXPECT_EQ(fontOnly->nameOfOriginalFont, "Authored");

  engine::SceneObject* s = scene().CreateInactiveObject("Static Arabic");
  auto* rich = s->AddComponent<engine::RichText>();
  // Four letters in reading order, a blank and two Western digits.
  rich->text = "\u0633\u0644\u0627\u0645 12";
  rich->rectTransform().SetSizeDelta({1000, 100});  // room for the text on one line
  s->AddComponent<StaticTextArabicFix>();
  s->SetActive(true);
  // A world text with markup: the tags stay as written, the runs between them are shaped.
  engine::SceneObject* w = scene().CreateInactiveObject("Static Arabic markup");
  auto* world = w->AddComponent<engine::RichWorldText>();
  world->text = "<b>\u0633\u0644\u0627\u0645</b> 7";
  world->rectTransform().SetSizeDelta({1000, 100});
  w->AddComponent<StaticTextArabicFix>();
  w->SetActive(true);
  Step();
  // The expected string is in display order, left to right: the number comes first with its own
  // digits still in order, then the word from its last letter to its first. Two of the four
  // letters join into one ligature, which leaves three glyphs.
  EXPECT_EQ(engine::utf8::ToUtf32(rich->text), U"\u0661\u0662 \uFEE1\uFEFC\uFEB3");
  // Each run is reordered on its own, so the bold word stays in front, while in the second run the
  // digit moves ahead of its blank.
  EXPECT_EQ(engine::utf8::ToUtf32(world->text), U"<b>\uFEE1\uFEFC\uFEB3</b>\u0667 ");
}

TEST_F(LanguageComponentsTest, ThePreviewShowsEveryStringOnceInUpperCaseInListOrder) {
  Text(0, "Play");
  // Begins with a two-byte character, which must come through the upper-casing whole.
  Text(1, "Über");
  engine::SceneObject* prefab = scene().CreateInactiveObject("Preview");
  engine::SceneObject* label = Create("Label", prefab);
  label->AddComponent<engine::Text>();
  label->AddComponent<LocalizeMe>();
  auto* preview = CreateWith<TestLocalization>("Previews");
  preview->sTextContainer = &container;
  preview->prefab_object = prefab;
  Step();
  std::vector<std::string> shown;
  for (engine::SceneObject* copy : preview->transform().children()) {
    // The prefab is inactive, so an active copy shows that the preview switched it on.
    EXPECT_TRUE(copy->activeSelf());
    // The text sits on the copy's first child, as the label does in the prefab.
    shown.push_back(copy->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"PLAY", "ÜBER"}));
}

}  // namespace
}  // namespace shell_testing
