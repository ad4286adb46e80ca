// The main road over small content (shell/testdata/main_road: the scene, three levels of one
// world, their rooms and the world's walls): a first launch on an empty data folder plays level 1,
// finishing it loads level 2, and a second launch on the same data folder continues there.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/testing/temp_folder.h"
#include "level/interactables/interactable_object.h"
#include "level/interactables/interactable_object_events.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

fs::path ContentFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".") / "shell/testdata/main_road";
}

class MainRoadTest : public ShellFixture {
 protected:
  MainRoadTest() {
    engine::Paths::SetDataFolder(data.path());
    engine::Paths::SetContentFolder(ContentFolder());
    RestartEngine();  // an engine that reads its saves and content from these folders
  }
  ~MainRoadTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }

  // The game starts: the scene is loaded and plays until the loading screen has closed.
  void Launch() {
    ResetStatics();
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    RunFor(2);
    ASSERT_FALSE(Constants::loadingActive);
  }
  // The game quits: the engine goes (saving the preferences) and a fresh one takes its place.
  void Quit() { RestartEngine(); }

  static LevelOrder& Order() { return *LevelOrder::instance; }
  static std::string Loaded() { return LevelManager::instance->singleLevel->levelName; }
  std::vector<std::string> Holder(const char* name) {
    std::vector<std::string> out;
    for (engine::SceneObject* c : scene().Find("Room")->transform().Find(name)->children())
      if (!c->destroyPending()) out.push_back(c->name());
    return out;
  }
  bool Shown(const char* dialog) {
    return scene().Find(dialog)->GetComponent<DialogInstance>()->dialogShown;
  }
  void TapDoor(const std::string& door) {
    auto* bus = Interfaces::Interactable::InteractableObjectEvents::instance.get();
    bus->interactableClicked.Invoke(
        scene().Find(door)->GetComponent<Interfaces::Interactable::InteractableObject>());
  }
  std::string SavedPreferences() const {
    std::ifstream in(data.path() / engine::PreferencesStore::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  engine::testing::TempFolder data;
};

TEST_F(MainRoadTest, FinishingLevelOneLoadsLevelTwoAndTheNextLaunchContinuesThere) {
  Launch();
  EXPECT_EQ(Loaded(), "Office_01_01");
  EXPECT_EQ(Order().activeLevelIndex, 0);
  EXPECT_THAT(Holder("InteractableAssets"), ElementsAre("Room 1(Clone)"));
  EXPECT_THAT(Holder("Environment"), ElementsAre("Office walls(Clone)"));
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_01"), "Active");
  // The very first launch goes straight into the level.
  EXPECT_EQ(Preferences::GetString("FirstEntryWentToGameplay"), "aaaa");
  EXPECT_TRUE(Shown("GamePlayMenu"));
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_TRUE(Order().isActiveLevelPlaying);

  // The door is the level's last step: its task group announces "Finish level".
  TapDoor("Door 1");
  EXPECT_TRUE(Shown("LevelDone"));
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_01"), "Completed");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_02"), "Active");
  EXPECT_EQ(Order().activeLevelIndex, 1);

  // The level-done dialog closes and continues through the common exit.
  UIManager::instance->closeDialog.Invoke(DialogIDs::LevelDone);
  Order().LevelCompletedDialogClosed();
  RunFor(2);
  EXPECT_EQ(Loaded(), "Office_01_02");
  EXPECT_THAT(Holder("InteractableAssets"), ElementsAre("Room 2(Clone)"));
  EXPECT_THAT(Holder("Environment"), ElementsAre("Office walls(Clone)"));
  EXPECT_TRUE(Shown("GamePlayMenu"));
  EXPECT_FALSE(Constants::loadingActive);

  Quit();
  const std::string saved = SavedPreferences();
  EXPECT_NE(saved.find(R"("LevelStateOffice01Office_01_02":"Active")"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("FirstEntryWentToGameplay":"aaaa")"), std::string::npos) << saved;

  Launch();
  EXPECT_EQ(Order().activeLevelIndex, 1);
  EXPECT_EQ(Loaded(), "Office_01_02");
  EXPECT_EQ(Order().finalLevels[0]->levelState, LevelState::Completed);
  EXPECT_THAT(Holder("InteractableAssets"), ElementsAre("Room 2(Clone)"));
  // Later launches open the main menu over the loaded level.
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("GamePlayMenu"));
  EXPECT_FALSE(Preferences::HasKey("DefaultLevelOrder"));  // the build adds no level to the order

  // Playing on from the main menu finishes level 2 and reaches level 3.
  Order().ActiveLevelStarted();
  TapDoor("Door 2");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_03"), "Active");
  Order().LevelCompletedDialogClosed();
  RunFor(2);
  EXPECT_EQ(Loaded(), "Office_01_03");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
}  // namespace shell_testing
