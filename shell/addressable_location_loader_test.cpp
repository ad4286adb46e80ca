/*
 * Checks loading by label against a small catalog written to a temporary folder, from locating the
 * content to the created objects. The fixture points the content folder at its files before it
 * restarts the engine, and a loader component made afterwards runs the routines. The tests advance
 * frames or time by hand and look at the lists between the steps. One test follows a full load,
 * the other a missing file and an unreadable catalog.
 */
#include "shell/addressable_location_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/testing/temp_folder.h"
#include "shell/create_addressables_loader.h"
#include "shell/level_manager.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using ::testing::ElementsAre;

// Three locations carry the label "Props": two templates and a data asset; "Gone" names a file
// that does not exist.
class LabelLoadingTest : public ShellFixture {
 protected:
  // The content folder and its files are set up before RestartEngine, so that the restarted engine
  // works with this catalog.
  LabelLoadingTest() {
    engine::Paths::SetContentFolder(folder.path());
    folder.Write("catalog.json", R"({"locations": [
      {"address": "Props/Lamp", "labels": ["Props"], "file": "props.json", "entry": "Lamp"},
      {"address": "Props/Chair", "labels": ["Props", "Office_01"], "file": "props.json", "entry": "Chair"},
      {"address": "Props/Notes", "labels": ["Props"], "file": "notes.json"},
      {"address": "Other/Desk", "labels": ["Other"], "file": "props.json", "entry": "Desk"},
      {"address": "Gone/Box", "labels": ["Gone"], "file": "missing.json"}]})");
    folder.Write("props.json", R"({"templates": [{"name": "Lamp"}, {"name": "Chair"}, {"name": "Desk"}]})");
    folder.Write("notes.json", R"({"assets": [{"type": "TaskCollection", "name": "Notes"}]})");
    RestartEngine();
    loader = CreateWith<LevelManager>("Loader");
  }
  // The temporary folder still exists here, as members are destroyed only after this body has run.
  ~LabelLoadingTest() override {
    RestartEngine();
    engine::Paths::SetContentFolder("content");
  }

  // An empty reference is listed as "(empty)", so a comparison checks positions as well as names.
  std::vector<std::string> Created() const {
    std::vector<std::string> out;
    for (const auto& o : loader->Assets) out.push_back(o ? o->name() : "(empty)");
    return out;
  }

  engine::testing::TempFolder folder;
  LevelManager* loader = nullptr;
};

TEST_F(LabelLoadingTest, OneLabelFillsTheLoadersListsInCatalogOrder) {
  engine::RoutineHandle load = loader->StartRoutine(loader->InitAndWaitUntilLoaded("Props"));
  // Two frames are enough to find the locations, but no object has been made yet.
  RunFrames(2);
  std::vector<std::string> keys;
  for (const auto& l : loader->AssetLocations) keys.push_back(l.primaryKey());
  EXPECT_THAT(keys, ElementsAre("Props/Lamp", "Props/Chair", "Props/Notes"));
  for (const std::string& key : keys) EXPECT_EQ(log.Count(key), 1) << key;
  EXPECT_TRUE(loader->Assets.empty());  // 0.1 s later

  RunFor(0.5);
  EXPECT_FALSE(load.running());
  // A data asset is no scene object: an empty entry.
  EXPECT_THAT(Created(), ElementsAre("Lamp(Clone)", "Chair(Clone)", "(empty)"));
  EXPECT_EQ(loader->Assets[0]->transform().parent(), nullptr);  // no parent
}

TEST_F(LabelLoadingTest, AFailedInstanceLeavesAnEmptyEntryAndAFailedLocateEndsTheTask) {
  std::vector<engine::ContentLocation> locations;
  std::vector<engine::Ref<engine::SceneObject>> created;
  engine::RoutineHandle get = loader->StartRoutine(AddressableLocationLoader::GetAll("Gone", &locations));
  RunFrames(3);
  // The locate succeeds although the file is missing; the failure shows only when the object is
  // made.
  ASSERT_EQ(locations.size(), 1u);
  engine::RoutineHandle make =
      loader->StartRoutine(CreateAddressablesLoader::ByLoadedAddress<engine::SceneObject>(&locations, &created));
  RunFrames(3);
  EXPECT_FALSE(make.running());
  ASSERT_EQ(created.size(), 1u);
  EXPECT_FALSE(created[0]);

  // A catalog that cannot be read: the locate fails and the task ends with its error.
  folder.Write("catalog.json", "not a catalog");
  // The catalog was replaced on disk, so the engine is restarted and a new loader made.
  RestartEngine();
  loader = CreateWith<LevelManager>("Loader");
  engine::RoutineHandle broken = loader->StartRoutine(loader->InitAndWaitUntilLoaded("Props"));
  RunFor(0.5);
  EXPECT_FALSE(broken.running());
  EXPECT_TRUE(loader->AssetLocations.empty());
  EXPECT_TRUE(loader->Assets.empty());
  EXPECT_TRUE(log.Contains("the locations of \"Props\" were not found"));
}

}  // namespace
}  // namespace shell_testing
