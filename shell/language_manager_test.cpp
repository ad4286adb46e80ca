/*
 * Checks how the language is chosen at launch, how a second manager gives way, how the cycle wraps
 * and what an unknown id does. The tests read the result from three places: the stored preference,
 * the log and one localized text whose content names its language.
 */
#include "shell/language_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/data/preferences.h"
#include "shell/game_details.h"
#include "shell/localization_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;
using engine::SystemLanguage;

class LanguageManagerTest : public LocalizationFixture {
 protected:
  // Each language gets a single text that contains its own id, so the content of `play` shows
  // which language was loaded last.
  LanguageManagerTest() {
    for (const char* id : {"English", "German", "Arabic", "Dutch", "Taiwan", "Slovak", "French"}) {
      Language(id);
      WriteLanguage(id, {std::string("Play in ") + id});
    }
    play = Text(0, "Play");
  }
  ScriptableText* play = nullptr;
};

TEST_F(LanguageManagerTest, TheFirstLaunchTakesTheDeviceLanguageAndLaterLaunchesTheStoredOne) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    SystemLanguage device;
    bool useSystemLanguage;
    SystemLanguage predefined;
    const char* chosen;
  };
  // Ukrainian has no mapping and ends as English. The unknown device also gives English and not
  // the predefined German, because the flag is on; only the "predefined" row turns it off.
  const Case cases[] = {
      {"Ukrainian device", std::nullopt, SystemLanguage::Ukrainian, true, SystemLanguage::English, "English"},
      {"traditional Chinese", std::nullopt, SystemLanguage::ChineseTraditional, true, SystemLanguage::English, "Taiwan"},
      {"simplified Chinese", std::nullopt, SystemLanguage::ChineseSimplified, true, SystemLanguage::English, "Chinese"},
      {"Dutch device", std::nullopt, SystemLanguage::Dutch, true, SystemLanguage::English, "Dutch"},
      {"unknown device", std::nullopt, SystemLanguage::Unknown, true, SystemLanguage::German, "English"},
      {"predefined", std::nullopt, SystemLanguage::Dutch, false, SystemLanguage::Arabic, "Arabic"},
      {"stored", std::string("German"), SystemLanguage::Dutch, true, SystemLanguage::English, "German"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row stands for a fresh launch, so the id stored by the row before must go, or it would
    // win over the device language.
    Preferences::DeleteAll();
    container.OnDisable();  // the asset unloaded between launches
    if (c.stored) Preferences::SetString("CurrentLanguage", *c.stored);
    engine::Device::SetLanguage(c.device);
    GameDetails details;
    details.useSystemLanguageOnFirstEntry = c.useSystemLanguage;
    details.predefinedLanguage = c.predefined;
    // The object starts inactive so that the container and the details are in place before
    // activation runs Awake.
    engine::SceneObject* o = scene().CreateInactiveObject("LanguageManager");
    auto* manager = o->AddComponent<LanguageManager>();
    manager->sTextContainer = &container;
    manager->gameDetails = &details;
    o->SetActive(true);
    // The id is stored and logged before the texts load, so these two checks hold for "Chinese" as
    // well, which the fixture gives no text.
    EXPECT_EQ(Preferences::GetString("CurrentLanguage"), c.chosen);
    EXPECT_TRUE(log.Contains(std::string("<color=white>SWITCH LANGUAGE TO : ") + c.chosen + "</color>"));
    // Destroyed at once, so that OnDestroy clears `instance`; otherwise the next row's manager
    // would take itself for a duplicate and choose nothing.
    engine::DestroyImmediate(o);
  }
}

TEST_F(LanguageManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
  LanguageManager* first = Manager();
  LanguageManager* second = Manager();
  EXPECT_EQ(LanguageManager::instance.get(), first);
  // The duplicate's removal is only asked for in Awake, so a step runs before the managers are
  // counted.
  Step();
  EXPECT_EQ(scene().FindObjectsOfType<LanguageManager>().size(), 1u);
  (void)second;
}

TEST_F(LanguageManagerTest, NextLanguageWrapsAtBothEndsOfTheCycle) {
  Preferences::SetString("CurrentLanguage", "English");
  LanguageManager* manager = Manager();
  // The cursor starts at 0, so -1 falls below the cycle and lands on the last index, 27.
  manager->NextLanguage(-1);
  EXPECT_EQ(manager->tempIndex, 27);
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "Slovak");
  EXPECT_EQ(play->textData, "Play in Slovak");
  manager->NextLanguage(1);
  EXPECT_EQ(manager->tempIndex, 0);
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "English");
  manager->NextLanguage(2);
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "French");
  // From index 2, 26 more gives 28, the cycle's length, which is one past the end and so returns
  // to 0.
  manager->NextLanguage(26);
  EXPECT_EQ(manager->tempIndex, 0);
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "English");
}

TEST_F(LanguageManagerTest, AnIdWithoutALanguageIsStoredButChangesNoText) {
  Preferences::SetString("CurrentLanguage", "German");
  LanguageManager* manager = Manager();
  EXPECT_EQ(play->textData, "Play in German");
  // Cleared so that the checks below see only what the switch logs, not the load at launch.
  log.Clear();
  manager->SwitchToLanguage("Klingon");
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "Klingon");
  EXPECT_EQ(play->textData, "Play in German");
  EXPECT_TRUE(log.Contains("LoadTextFromXMLString: Klingon"));
  // The message found above does not match this text, since "String" follows "XML" there; the two
  // checks tell the two loading steps apart.
  EXPECT_FALSE(log.Contains("LoadTextFromXML: "));
}

}  // namespace
}  // namespace shell_testing
