// The menus and texts of the bundled sample game (content/): every shipped language file fills
// every text of the screens, every tag of the second text set is in each of its files, a player who
// picks Arabic in the settings sees the menus in shaped right-to-left text on every later launch,
// the sound and music switches hold across launches, and the back key walks back through the menu
// screens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "engine/data/xml_document.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/arabic_text.h"
#include "engine/platform/culture.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "presentation/sound_manager.h"
#include "shell/language_controller_new.h"
#include "shell/languages_so.h"
#include "shell/localize_me.h"
#include "shell/localized_text.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"
#include "shell/shell_test_fixture.h"
#include "shell/ui_manager.h"

namespace {

using engine::Preferences;
using shell_testing::ShellFixture;
namespace fs = std::filesystem;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

class SampleMenusTest : public ShellFixture {
 protected:
  SampleMenusTest() {
    engine::Paths::SetDataFolder(data.path());
    engine::Paths::SetContentFolder(SourceFolder() / "content");
    RestartEngine();
  }
  ~SampleMenusTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
    LanguageControllerNew::listeners.clear();
    LanguageControllerNew::language.clear();
    SoundManager::soundOn = SoundManager::musicOn = true;
  }

  static ScriptableTextContainer& Texts() {
    auto* texts = engine::ContentSystem::Get().Find<ScriptableTextContainer>("texts#Texts");
    EXPECT_NE(texts, nullptr);
    return *texts;
  }
  // A launch that plays until the loading screen has closed.
  void Launch() {
    ResetStatics();
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    RunFor(3);
  }
  // An object by its path from a root ("Screens/MainMenu/Frame/Content/Title").
  engine::SceneObject& At(const std::string& path) {
    const size_t slash = path.find('/');
    for (engine::SceneObject* root : scene().roots())
      if (root->name() == path.substr(0, slash)) {
        if (slash == std::string::npos) return *root;
        if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
      }
    ADD_FAILURE() << "no object " << path;
    return *scene().roots().front();
  }
  void Click(const std::string& path) {
    engine::SceneObject& o = At(path);
    ASSERT_TRUE(o.activeInHierarchy()) << path;
    o.GetComponent<engine::Button>()->Press();
    Step();
  }
  std::string TextAt(const std::string& path) { return At(path).GetComponent<engine::Text>()->text; }
  bool Shown(const std::string& screen) { return At("Screens/" + screen).GetComponent<DialogInstance>()->dialogShown; }
  // The back key, down in one frame and up in the next.
  void Back() {
    const uint64_t next = engine::Time::frameCount() + 1;
    script->KeyDown(next, engine::KeyCode::Escape);
    script->KeyUp(next + 1, engine::KeyCode::Escape);
    RunFrames(3);
  }
  void UseScriptedInput() {
    auto source = std::make_unique<engine::ScriptedInputSource>();
    script = source.get();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
  }
  engine::ScriptedInputSource* script = nullptr;

  engine::testing::TempFolder data;
};

TEST_F(SampleMenusTest, EveryShippedLanguageFileHasALineForEveryTextItMustFill) {
  const ScriptableTextContainer& texts = Texts();
  ASSERT_FALSE(texts.scriptableTexts.empty());
  std::set<int> positions;
  for (const auto& text : texts.scriptableTexts) {
    ASSERT_TRUE(text);
    positions.insert(text->numberInXML);
  }
  // One line each, from 0 without a gap.
  ASSERT_EQ(positions.size(), texts.scriptableTexts.size());
  EXPECT_EQ(*positions.begin(), 0);
  EXPECT_EQ(*positions.rbegin(), int(positions.size()) - 1);

  std::set<std::string> languages;
  for (const auto& language : texts.languagesSos) {
    SCOPED_TRACE(language->languageID);
    languages.insert(language->languageID);
    EXPECT_EQ(language->name(), language->languageID);  // the logo matches on the name
    const auto file = engine::ContentSystem::Get().LoadTextResource("Localization/" + language->languageID);
    ASSERT_TRUE(file);
    std::string error;
    const auto lines = ScriptableTextContainer::ReadLines(*file, &error);
    ASSERT_TRUE(lines) << error;
    EXPECT_EQ(lines->size(), texts.scriptableTexts.size());
    for (const std::string& line : *lines) EXPECT_FALSE(line.empty());
  }
  EXPECT_THAT(languages, ::testing::IsSupersetOf({"English", "Arabic", "German"}));
}

TEST_F(SampleMenusTest, EveryTagOfTheSecondTextSetIsInEachOfItsFilesWithAScale) {
  Launch();
  std::set<std::string> tags;
  for (const LocalizedText* text : scene().FindObjectsOfType<LocalizedText>(true)) tags.insert(text->xmlTag);
  ASSERT_FALSE(tags.empty());
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    const auto file = engine::ContentSystem::Get().LoadTextResource(std::string("Lokalization/") + language);
    ASSERT_TRUE(file);
    engine::XmlDocument doc;
    ASSERT_TRUE(doc.Load(*file));
    for (const std::string& tag : tags) {
      const engine::XmlNode element = doc.SelectSingleNode("/root/" + tag);
      ASSERT_TRUE(element) << tag;
      ASSERT_FALSE(element.attributes().empty()) << tag;
      EXPECT_TRUE(engine::Culture::ParseFloat(element.attributes().front().second)) << tag;
    }
  }
}

TEST_F(SampleMenusTest, ArabicPickedInTheSettingsShowsTheMenusShapedRightToLeftFromThenOn) {
  Preferences::SetString("FirstEntryWentToGameplay", "sss");  // a later launch: the main menu opens
  Preferences::SetString("CurrentLanguage", "English");
  Launch();
  const std::string menu = "Screens/MainMenu/Frame/Content/";
  EXPECT_EQ(TextAt(menu + "Title"), "Escape Room");
  EXPECT_EQ(At(menu + "Level").GetComponent<engine::RichText>()->text, "Level 1");

  Click(menu + "Settings");
  Click("Screens/MainSettings/Frame/Content/Language");
  Click("Screens/ChooseLanguageDialog/Frame/Content/Languages/Arabic");
  EXPECT_EQ(Preferences::GetString("CurrentLanguage"), "Arabic");
  Click("Screens/ChooseLanguageDialog/Frame/Content/Back");
  EXPECT_EQ(TextAt("Screens/MainSettings/Frame/Content/Title"), engine::ArabicText::FixRightToLeft("الإعدادات"));
  Click("Screens/MainSettings/Frame/Content/Back");

  // The menu below switched while it was open.
  const std::string title = engine::ArabicText::FixRightToLeft("غرفة الهروب");
  EXPECT_EQ(TextAt(menu + "Title"), title);
  EXPECT_NE(title, "غرفة الهروب");  // shaped into presentation forms, in visual order
  // The rich-text label: shaped with Eastern digits, then the number put in.
  EXPECT_EQ(At(menu + "Level").GetComponent<engine::RichText>()->text,
            engine::Culture::ReplaceAll(engine::ArabicText::ShapeWithEasternDigits("المستوى [x]"), "[x]", "1"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  RestartEngine();  // quit and launch again
  Launch();
  EXPECT_EQ(TextAt(menu + "Title"), title);
  EXPECT_EQ(TextAt(menu + "Play/Label"), engine::ArabicText::FixRightToLeft("العب"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The settings' sound and music switches: each flips its own switch, shows its state on its face
// and keeps it on the next launch.
TEST_F(SampleMenusTest, TheSoundAndMusicSwitchesShowTheirStateAndHoldAcrossLaunches) {
  Preferences::SetString("FirstEntryWentToGameplay", "sss");
  Launch();
  const std::string settings = "Screens/MainSettings/Frame/Content/";
  auto faces = [&](const char* row) {
    return std::make_pair(At(settings + row + "/Switch/On").activeSelf(), At(settings + row + "/Switch/Off").activeSelf());
  };
  Click("Screens/MainMenu/Frame/Content/Settings");
  ASSERT_TRUE(SoundManager::soundOn && SoundManager::musicOn);
  EXPECT_EQ(faces("Sound"), std::make_pair(true, false));
  Click(settings + "Sound/Switch");
  EXPECT_FALSE(SoundManager::soundOn);
  EXPECT_TRUE(SoundManager::musicOn);
  EXPECT_EQ(faces("Sound"), std::make_pair(false, true));
  EXPECT_EQ(faces("Music"), std::make_pair(true, false));
  Click(settings + "Music/Switch");
  Click(settings + "Music/Switch");
  Click(settings + "Music/Switch");
  EXPECT_FALSE(SoundManager::musicOn);
  EXPECT_EQ(faces("Music"), std::make_pair(false, true));

  RestartEngine();  // quit and launch again
  SoundManager::soundOn = SoundManager::musicOn = true;
  Launch();
  EXPECT_FALSE(SoundManager::soundOn);
  EXPECT_FALSE(SoundManager::musicOn);
  Click("Screens/MainMenu/Frame/Content/Settings");
  EXPECT_EQ(faces("Sound"), std::make_pair(false, true));
  Click(settings + "Sound/Switch");
  EXPECT_TRUE(SoundManager::soundOn);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SampleMenusTest, TheBackKeyWalksBackThroughTheMenuScreens) {
  Preferences::SetString("FirstEntryWentToGameplay", "sss");
  UseScriptedInput();
  Launch();
  const std::string menu = "Screens/MainMenu/Frame/Content/";
  ASSERT_TRUE(Shown("MainMenu"));
  Click(menu + "Settings");
  Click("Screens/MainSettings/Frame/Content/Credits");
  ASSERT_TRUE(Shown("CreditsInfoDialog"));
  Back();
  EXPECT_FALSE(Shown("CreditsInfoDialog"));
  EXPECT_TRUE(Shown("MainSettings"));
  Click("Screens/MainSettings/Frame/Content/Language");
  Back();
  EXPECT_FALSE(Shown("ChooseLanguageDialog"));
  EXPECT_TRUE(Shown("MainSettings"));
  Back();
  EXPECT_FALSE(Shown("MainSettings"));
  EXPECT_TRUE(Shown("MainMenu"));  // the menu itself does not answer the key
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 1);

  Click(menu + "Levels");
  ASSERT_TRUE(Shown("ChooseLevel"));
  EXPECT_EQ(At("Screens/ChooseLevel/Frame/Content/Caption").GetComponent<engine::RichText>()->text, "Level 1");
  Back();
  EXPECT_FALSE(Shown("ChooseLevel"));
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// After the last office the level order closes the gameplay screen and shows the all-levels
// dialog: the back key leaves it for the main menu as its button does, in the player's language.
TEST_F(SampleMenusTest, TheBackKeyLeavesTheAllLevelsCompletedDialogForTheMainMenu) {
  Preferences::SetString("FirstEntryWentToGameplay", "sss");
  Preferences::SetString("CurrentLanguage", "German");
  UseScriptedInput();
  Launch();
  const std::string dialog = "Screens/AllLevelsCompletedDialog/Frame/Content/";
  Click("Screens/MainMenu/Frame/Content/Play");
  ASSERT_TRUE(Shown("GamePlayMenu"));
  UIManager::Close(DialogIDs::GamePlayMenu);
  UIManager::Show(DialogIDs::AllLevelsCompletedDialog);
  Step();
  EXPECT_EQ(TextAt(dialog + "Message"), "Du bist aus jedem Raum entkommen!");
  EXPECT_EQ(TextAt(dialog + "Main menu/Label"), "Hauptmenü");
  Back();
  EXPECT_FALSE(Shown("AllLevelsCompletedDialog"));
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
