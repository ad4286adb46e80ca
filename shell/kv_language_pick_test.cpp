/*
 * Tests both roles of the picker against a real button hierarchy, stored preferences and a
 * language manager. The fixture builds one parent with a button per picker position and a separate
 * panel without a button. The tests then drive them by activating objects and pressing buttons,
 * and read the outcome from image alphas, the preferences, a translated text and the log.
 */
#include "shell/kv_language_pick.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/localization_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;

// The picker: a panel and the 26 language buttons under a parent, in the picker's order.
class KvLanguagePickTest : public LocalizationFixture {
 protected:
  KvLanguagePickTest() {
    // Only these three languages get data to switch to; the other buttons just carry an id from
    // the cycle as their name.
    for (const char* id : {"English", "German", "Arabic"}) {
      Language(id);
      WriteLanguage(id, {std::string("Play in ") + id});
    }
    play = Text(0, "Play");
    Preferences::SetString("CurrentLanguage", "English");
    Manager();
    buttons = Create("Buttons");
    for (int i = 0; i < KvLanguagePick::kPickerLength; ++i) {
      // Created inactive so that the Button and languagesParent are in place before
      // SetActive(true) lets OnEnable run; OnEnable picks its role by looking for the Button.
      engine::SceneObject* b = scene().CreateInactiveObject(LanguageManager::kLanguageCycle[i], buttons);
      b->AddComponent<engine::Image>()->color = {0.2f, 0.4f, 0.6f, 1};
      b->AddComponent<engine::Button>();
      b->AddComponent<KvLanguagePick>()->languagesParent = buttons;
      b->SetActive(true);
    }
    // The panel stays inactive so that a test can store a language first, because the highlight is
    // worked out only on enabling.
    panel = scene().CreateInactiveObject("Panel");
    panel->AddComponent<KvLanguagePick>()->languagesParent = buttons;
  }
  std::vector<float> Alphas() const {
    std::vector<float> out;
    for (engine::SceneObject* b : buttons->transform().children()) out.push_back(b->GetComponent<engine::Image>()->color.a);
    return out;
  }
  engine::SceneObject* Button(int i) const { return &buttons->transform().GetChild(i)->gameObject(); }
  void Click(int i) const { Button(i)->GetComponent<engine::Button>()->Press(); }

  ScriptableText* play = nullptr;
  engine::SceneObject* buttons = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(KvLanguagePickTest, ThePanelHighlightsTheStoredLanguageAndIgnoresIdsWithoutAButton) {
  std::vector<float> expected(26, 0.5f);
  // Arabic is at position 9 of the language cycle, so that one entry is at full alpha and the
  // other 25 are dimmed.
  expected[9] = 1;
  Preferences::SetString("CurrentLanguage", "Arabic");
  panel->SetActive(true);
  EXPECT_EQ(Alphas(), expected);
  // The colour keeps its red, green and blue.
  EXPECT_FLOAT_EQ(Button(9)->GetComponent<engine::Image>()->color.b, 0.6f);

  // None of these ids has a button, so the highlight left by Arabic must survive each round. The
  // panel is switched off and on because a changed preference alone does not update it.
  for (const char* id : {"Taiwan", "Slovak", "Klingon"}) {
    panel->SetActive(false);
    Preferences::SetString("CurrentLanguage", id);
    panel->SetActive(true);
    EXPECT_EQ(Alphas(), expected) << id;
  }
}

TEST_F(KvLanguagePickTest, AButtonSwitchesToTheLanguageOfItsPositionOncePerClick) {
  Click(1);
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "German");
  EXPECT_EQ(play->textData, "Play in German");
  EXPECT_TRUE(log.Contains("INDEX JE: 1 "));
  std::vector<float> expected(26, 0.5f);
  expected[1] = 1;
  EXPECT_EQ(Alphas(), expected);

  // German is already current, so the second click reaches the manager once and is logged as a
  // repeat.
  Click(1);
  EXPECT_EQ(log.Count("language already set"), 1);

  // Off and on again, the button still switches once per click.
  Button(9)->SetActive(false);
  // Enabling adds the click listener again after disabling removed it.
  Button(9)->SetActive(true);
  // Clearing the log makes the count below cover just the next click. Position 9 differs from the
  // current German, so that click is a real switch.
  log.Clear();
  Click(9);
  EXPECT_EQ(log.Count("<color=white>SWITCH LANGUAGE TO : Arabic</color>"), 1);
  EXPECT_EQ(play->textData, "Play in Arabic");
}

}  // namespace
}  // namespace shell_testing
