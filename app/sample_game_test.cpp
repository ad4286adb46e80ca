// The bundled sample game (content/) played end to end by its touch scripts (content/scripts/):
// each office is played to "Finish level" through the input system on the real content files,
// the next office loads, and every relaunch on the same data folder continues where the last
// run stopped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_runner.h"
#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/testing/temp_folder.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/interactable_collection.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace {

using engine::Preferences;
using shell_testing::ShellFixture;
namespace fs = std::filesystem;

// The executable's scripted runs go at the headless runner's frame.
constexpr double kScriptFrame = engine::HeadlessRunner::kDefaultFrame;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

class SampleGameTest : public ShellFixture {
 protected:
  SampleGameTest() {
    engine::Paths::SetDataFolder(data.path());
    engine::Paths::SetContentFolder(SourceFolder() / "content");
    RestartEngine();
  }
  ~SampleGameTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }

  // A launch of the game playing `script` as `escape-room --script` does: the scene loads in
  // the first frame and the script's frames count from there.
  void Play(const std::string& script) {
    std::string error;
    auto source = engine::ScriptedInputSource::Load((SourceFolder() / "content/scripts" / script).string(), &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
  }
  void Play(std::unique_ptr<engine::ScriptedInputSource> source) {
    ResetStatics();
    const uint64_t last = source->lastFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    RunFrames(int(last) + 1, kScriptFrame);
  }
  // The game quits (saving) and a fresh engine takes its place.
  void Quit() { RestartEngine(); }

  static std::string Loaded() {
    const LevelManager* loader = LevelManager::instance.get();
    return loader && loader->singleLevel ? loader->singleLevel->levelName : "";
  }
  bool Shown(const char* dialog) { return scene().Find(dialog)->GetComponent<DialogInstance>()->dialogShown; }
  int Finished() const { return log.Count("LEVEL FINISHED REACTION FINISH LEVEL NORMAL"); }

  engine::testing::TempFolder data;
};

TEST_F(SampleGameTest, EachOfficeIsPlayedToItsEndByItsScriptAndEveryRelaunchContinues) {
  Play("level1.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_01"), "Completed");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_02"), "Active");
  // Continue on the level-done dialog loaded the second office in the same run.
  EXPECT_EQ(Loaded(), "Office_01_02");
  EXPECT_FALSE(Shown("LevelDone"));
  EXPECT_TRUE(Shown("GamePlayMenu"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();  // the mixer is set up too

  // The next launch opens the main menu over the second office; the script plays on from there.
  Quit();
  log.Clear();
  Play("level2.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_TRUE(log.Contains("The clock runs again"));
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_01"), "Completed");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_02"), "Completed");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_03"), "Active");
  EXPECT_EQ(Loaded(), "Office_01_03");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();

  Quit();
  log.Clear();
  Play("level3.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  for (const char* reaction : {"The radio plays", "The safe clicks open"}) EXPECT_TRUE(log.Contains(reaction)) << reaction;
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_03"), "FinalFinished");  // the last level
  EXPECT_TRUE(Shown("AllLevelsCompletedDialog"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// With an item selected in the bar a tap on the empty room takes the item out onto the room;
// let go on nothing, it goes back to the bar. A normal step: no error, nothing left in the room.
TEST_F(SampleGameTest, ATapOnTheEmptyRoomWithAnItemSelectedPutsItBack) {
  std::string error;
  auto source = engine::ScriptedInputSource::Parse(R"(
    240  press 420 259      # the drawer
    +2   release
    +60  press 420 367      # the key
    +2   release
    +90  press 1522 815     # both halves of the note
    +2   release
    +90  press 1262 151
    +2   release
    +150 press 1820 662     # select the note: it is read
    +2   release
    +60  press 960 900      # the empty floor
    +20  release
    +60  press 1820 822     # select the key
    +2   release
    +60  press 960 900      # the empty floor again
    +20  release
    +60  hold 1
  )", "taps", &error);
  ASSERT_TRUE(source) << error;
  Play(std::move(source));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  for (const char* item : {"Note", "Key"}) {
    SCOPED_TRACE(item);
    auto* bar = AssetBar::instance.get();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetAssetInAssetbar(item)) << "still in the bar";
    auto* inRoom = bar->GetAssetInInteractables(item);
    ASSERT_TRUE(inRoom);
    EXPECT_FALSE(inRoom->gameObject().activeSelf()) << "not left in the room";
  }
  EXPECT_EQ(Finished(), 0);
}

}  // namespace
