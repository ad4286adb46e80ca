// The bundled sample game (content/) played end to end by its touch scripts (content/scripts/):
// each office of the play list is played to "Finish level" through the input system on the real content files,
// the next office loads, and every relaunch on the same data folder continues where the last
// run stopped; each office is heard (the sounds it plays have their clips); a hint from the help
// dialog shows the hand on the next step; the downloadable office comes over the web from a server
// on 127.0.0.1 and plays from the cache.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "economy/dailyor_spin_reward_dialog.h"
#include "economy/economy_manager.h"
#include "economy/spin_the_wheel_controller.h"
#include "economy/spin_the_wheel_dialog.h"
#include "economy/user_inventory.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/curl_web_transport.h"
#include "engine/platform/web_request.h"
#include "engine/render/animator.h"
#include "engine/testing/local_http_server.h"
#include "engine/testing/temp_folder.h"
#include "shell/asset_management_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"
#include "level/interactables/keypad.h"
#include "level/interactables/keypad_slot.h"
#include "level/inventory/asset_bar.h"
#include "level/reactions/reaction_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "level/minigame/minigame_controller.h"
#include "level/camera/camera_move_controller.h"
#include "level/tasks/task_collection.h"
#include "level/zones/zoom_zone_controller.h"
#include "puzzles/swap/kv_swap_minigame.h"
#include "puzzles/timing/kv_stopwatch.h"
#include "puzzles/timing/kv_whac_mole.h"
#include "puzzles/tokens/kv_tokens_order_minigame.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"
#include "shell/single_level.h"

namespace {

using ::testing::IsSupersetOf;
using engine::Preferences;
using shell_testing::ShellFixture;
namespace fs = std::filesystem;

// The executable's scripted runs go at the headless runner's frame.
constexpr double kScriptFrame = engine::HeadlessRunner::kDefaultFrame;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

class HintPlayer;

class SampleGameTest : public ShellFixture {
  friend class HintPlayer;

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
  virtual void Play(const std::string& script) {
    std::string error;
    auto source = engine::ScriptedInputSource::Load((SourceFolder() / "content/scripts" / script).string(), &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
  }
  void Play(std::unique_ptr<engine::ScriptedInputSource> source) {
    ResetStatics();
    engine::Random::InitState(1);  // a scripted launch is seeded with 1
    const uint64_t last = source->lastFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    completedMinigames.clear();
    captions.clear();
    // The caption of every level as it is loaded: the first of the launch and each reached
    // through Continue.
    if (ReactionController* reactions = ReactionController::instance.get())
      reactions->hint.AddListener([this](std::string id, ReactionObject::CompletionType) {
        if (id == "Level Loaded") captions.emplace_back(Loaded(), TextOf("GamePlayMenu", "Level title"));
      });
    auto* bus = Interfaces::Interactable::InteractableObjectEvents::instance.get();
    ASSERT_NE(bus, nullptr);
    bus->completeMinigame.AddListener(
        [this](Interfaces::Interactable::InteractableObject* o) { completedMinigames.push_back(o->GetInteractableName()); });
    RunFrames(int(last) + 1, kScriptFrame);
  }
  // The lines of tutorial.txt that play the tutorial office on a fresh start up to its Continue,
  // for a script that goes on in the first office.
  static std::string TutorialOffice() {
    std::ifstream in(SourceFolder() / "content/scripts/tutorial.txt");
    std::string text, line;
    while (std::getline(in, line))
      if (line.find("hold 1") == std::string::npos) text += line + "\n";
    return text;
  }
  // The game quits (saving) and a fresh engine takes its place.
  void Quit() { RestartEngine(); }

  static std::string Loaded() {
    const LevelManager* loader = LevelManager::instance.get();
    return loader && loader->singleLevel ? loader->singleLevel->levelName : "";
  }
  bool Shown(const char* dialog) { return scene().Find(dialog)->GetComponent<DialogInstance>()->dialogShown; }
  int Finished() const { return log.Count("LEVEL FINISHED REACTION FINISH LEVEL NORMAL"); }
  // The clips started in this launch: each sound the office plays has its clip loaded.
  static std::vector<std::string> Heard() { return engine::AudioSystem::get().PlayedClips(); }
  // An object under a screen's content, by its path ("Cards/Card money_pack_0").
  engine::SceneObject* Under(const char* screen, const std::string& path) {
    engine::Transform* t = scene().Find(screen)->transform().Find("Frame/Content/" + path);
    return t ? &t->gameObject() : nullptr;
  }
  void Press(const char* screen, const std::string& path) {
    engine::SceneObject* o = Under(screen, path);
    ASSERT_NE(o, nullptr) << screen << "/" << path;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_TRUE(button->IsInteractable()) << screen << "/" << path;
    button->Press();
    Step(kScriptFrame);
  }
  std::string TextOf(const char* screen, const std::string& path) {
    engine::SceneObject* o = Under(screen, path);
    return o ? o->GetComponent<engine::RichText>()->GetText() : "(missing)";
  }
  static int Coins() {
    return Economy::EconomyManager::instance->GetBalance(Economy::Items::PurchasableItem::ItemType::Coins);
  }
  static int Balance(Economy::Items::PurchasableItem::ItemType type) {
    return Economy::EconomyManager::instance->GetBalance(type);
  }

  // The offices of the play list in order, each with its progress key (a launch that only reads
  // the scene).
  std::vector<std::pair<std::string, std::string>> PlayList() {
    ResetStatics();
    std::vector<std::pair<std::string, std::string>> order;
    EXPECT_TRUE(engine::ContentSystem::Get().LoadScene());
    if (LevelOrder* levels = LevelOrder::instance.get())
      for (const auto& level : levels->defaultLevels)
        order.emplace_back(level->levelName, "LevelState" + engine::EnumName(level->levelWorld) + level->levelName);
    RestartEngine();
    return order;
  }
  // The office the player plays before `level`.
  std::string Before(const std::string& level) {
    const auto order = PlayList();
    auto at = std::find_if(order.begin(), order.end(), [&](const auto& o) { return o.first == level; });
    return at == order.begin() || at == order.end() ? "" : (at - 1)->first;
  }
  // Progress that places the player on the office `active` of the play list, on a later launch
  // (the main menu opens).
  // A launch from the main menu's Play into `office`, with ten hints and ten skips and no free
  // hint in the wallet; its input source, for a hint player to act on.
  engine::ScriptedInputSource* LaunchForHintsInto(const std::string& office) {
    Progress(office);
    Preferences::SetString("LocalUserInventory",
                           R"({"coinsBalance":100,"hintsBalance":10,"skipsBalance":10,"adsAreRemoved":false,"freeHintsBalance":0})");
    ResetStatics();
    auto owned = std::make_unique<engine::ScriptedInputSource>();
    engine::ScriptedInputSource* input = owned.get();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(owned));
    EXPECT_TRUE(engine::ContentSystem::Get().LoadScene());
    const uint64_t start = engine().time().frameCount;
    input->Press(start + 240, {960, 420}).Release(start + 242);  // Play
    RunFrames(300, kScriptFrame);
    return input;
  }
  void Progress(const std::string& active) {
    const auto order = PlayList();
    auto at = std::find_if(order.begin(), order.end(), [&](const auto& o) { return o.first == active; });
    ASSERT_NE(at, order.end()) << active;
    for (auto it = order.begin(); it != order.end(); ++it)
      Preferences::SetString(it->second, it < at ? "Completed" : (it == at ? "Active" : "Locked"));
    Preferences::SetString("FirstEntryWentToGameplay", "aaaa");
  }

  engine::testing::TempFolder data;
  // The minigames reported finished in the last launch, by id.
  std::vector<std::string> completedMinigames;
  // Each level loaded in the last launch, with the gameplay screen's caption then.
  std::vector<std::pair<std::string, std::string>> captions;
};

// A fresh start opens on the tutorial office: its bubbles show over the gameplay screen, the
// tutorial hand leads to the lever and the door, the tutorial is stored as finished and Continue
// loads the first office.
TEST_F(SampleGameTest, AFreshStartOpensOnTheTutorialOfficeWhichLeadsToTheFirstOffice) {
  Play("tutorial.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_EQ(log.Count("TutorialListener: 1"), 1);
  EXPECT_EQ(log.Count("<color=yellow>details_Office_19_6 001_tut_1_imp</color>"), 1);
  for (const char* step : {"level_01_step_02_dialog_2", "level_01_step_03_lever", "level_01_step_04_door",
                           "level_02_step_01_table"})
    EXPECT_EQ(log.Count(std::string("<color=red>TUTORIAL STEP DONE CURRENT STEP NOW : ") + step + "</color>"), 1)
        << step;
  EXPECT_TRUE(log.Contains("<color=red>TUTORIAL SHOW TUTORIAL HAND string : lever_01</color>"));
  EXPECT_TRUE(log.Contains("<color=red>TUTORIAL SHOW TUTORIAL HAND string : door_01</color>"));
  EXPECT_EQ(log.Count("ShowDialog: TutorialDialog"), 1) << log.Dump();
  EXPECT_EQ(Preferences::GetInt("firstTutorial"), 1);
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_19_6"), "Completed");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_01"), "Active");
  EXPECT_EQ(Loaded(), "Office_01_01");
  EXPECT_FALSE(Shown("TutorialDialog"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// The back key while the tutorial's bubbles show leaves them (the tutorial screen does not close
// on it): the bubbles go on, the hand still leads to the lever and the door.
TEST_F(SampleGameTest, TheBackKeyDoesNotCloseTheTutorialBubbles) {
  std::string error;
  auto source = engine::ScriptedInputSource::Parse(R"(
    320  back               # the first bubble shows
    +10  press 960 840      # the first bubble
    +2   release
    +30  back
    +30  press 960 840      # the second bubble
    +2   release
    +90  press 636 432      # the lever
    +2   release
    +90  press 1230 518     # the door
    +2   release
    +60  hold 1
  )", "tutorial with back", &error);
  ASSERT_TRUE(source) << error;
  Play(std::move(source));
  EXPECT_TRUE(log.Contains("<color=red>TUTORIAL SHOW TUTORIAL HAND string : lever_01</color>")) << log.Dump();
  EXPECT_TRUE(log.Contains("<color=red>TUTORIAL SHOW TUTORIAL HAND string : door_01</color>"));
  EXPECT_EQ(Finished(), 1);
  EXPECT_EQ(Preferences::GetInt("firstTutorial"), 1);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// What each launch's script wins (one office, or more when one Continue leads into the next), the
// log lines of their reactions and the clips they play.
struct LaunchRun {
  const char* script;
  std::vector<std::string> levels;
  std::vector<std::string> logged;
  std::vector<std::string> heard;
};
const std::vector<LaunchRun>& Launches() {
  static const std::vector<LaunchRun> launches = {
      {"level1.txt", {"Office_19_6", "Office_01_01"}, {"TutorialListener: 1", "Drawer opened"}, {"DialogOpen", "drawer_open_short", "CollectSound", "door_key_unlock", "Level_Won", "song_002"}},
      {"level2.txt", {"Office_01_02"}, {"The clock runs again"}, {"song_001", "ZoomZoneOpen", "CollectSound", "clock_correct", "Level_Won", "song_002"}},
      {"level3.txt", {"Office_01_03"}, {"The radio plays", "The safe clicks open"}, {"song_001", "song_002", "lamp_switch", "song_005", "ZoomZoneOpen", "Level_Won"}},
      {"level4.txt", {"Office_01_04"}, {"The plant blooms", "KV: Finished counter on Screws", Keypad::kCodeCorrect},
       {"song_001", "song_002", "pour_water", "screw_turn", "photo_frame", "keypad_click", "keypad_unlock", "Level_Won"}},
      {"level5.txt", {"Office_01_05"}, {"The crate lamp lights", "The frame lamp lights", "The door swings open"}, {"song_001", "song_002", "lamp_switch", "Level_Won"}},
      {"level6.txt", {"Office_01_06"}, {"The archive lights up"}, {"song_001", "song_002", "lamp_switch", "Level_Won"}},
      {"level7.txt", {"Office_01_07"}, {"The signal lamp lights", "The mixer lamp lights", "The door swings open", KvStopwatch::kAllFinishedLog},
       {"song_001", "song_002", "beep_01", "use_fire_extinguisher", "lamp_switch", "Level_Won"}},
      {"level8.txt", {"Office_01_08"}, {"The mosaic lamp lights", "The tube lamp lights", "The door swings open", KvSwapMinigame::kFinishedLog},
       {"song_001", "song_002", "beep_01", "mg_figures_swap", "lamp_switch", "Level_Won"}},
      {"level9.txt", {"Office_01_09"}, {"The counter lamp lights", "The ring lamp lights", "The door swings open", KvTokensOrderMinigame::kFinishedLog},
       {"song_001", "song_002", "lamp_switch", "Level_Won"}},
      {"level10.txt", {"Office_01_10"}, {"The tool lamp lights", "The switch lamp lights", "The record lamp lights", "The door swings open"},
       {"song_001", "song_002", "beep_01", "screw_turn", "lamp_switch", "Level_Won"}},
      {"level11.txt", {"Office_01_11"}, {"The dials lamp lights", "The valve lamp lights", "The door swings open"},
       {"song_001", "song_002", "safe_rotate", "lever_change_value", "lamp_switch", "Level_Won"}},
      {"level12.txt", {"Office_01_12"}, {"The map lamp lights", "The window lamp lights", "The door swings open"},
       {"song_001", "song_002", "keypad_click", "screw_turn", "pour_water", "beep_01", "lamp_switch", "Level_Won"}},
      {"level13.txt", {"Office_01_13"}, {"The pulley lamp lights", "The capstan lamp lights", "The door swings open"},
       {"song_001", "song_002", "keypad_click", "clock_correct", "lamp_switch", "Level_Won"}},
      {"level14.txt", {"Office_01_14"}, {"The mirror lamp lights", "The lantern lamp lights", "The door swings open"},
       {"song_001", "song_002", "keypad_click", "lamp_switch", "beep_01", "Level_Won"}},
      {"level15.txt", {"Office_01_15"}, {"The symbol lamp lights", "The wheel lamp lights", "The door swings open"}, {"song_002", "beep_01", "lamp_switch", "Level_Won"}},
      {"level16.txt", {"Office_01_16"}, {"The bell lamp lights", "The dart lamp lights", "The door swings open", KvWhacMole::kStartLog},
       {"song_001", "song_002", "beep_01", "use_fire_extinguisher", "lamp_switch", "Level_Won"}},
      {"level17.txt", {"Office_01_17"}, {"The cabinet ring lamp lights", "The wheel turntable lamp lights", "The door swings open"}, {"song_002", "beep_01", "lamp_switch", "Level_Won"}},
  };
  return launches;
}

// The whole game in one data folder: every office of the play list, in its order, played by the
// scripts, each on a launch of its own (the downloadable office from the cache the first launch
// filled). Each launch goes on from the saved progress and wallet of the last, and every minigame
// of the game is finished exactly once.
TEST_F(SampleGameTest, TheWholeGameIsPlayedOfficeByOfficeAcrossRelaunches) {
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  ASSERT_NE(LevelOrder::instance.get(), nullptr);
  std::vector<std::string> order;
  std::map<std::string, std::string> stateKey;  // the progress key of each office
  std::map<std::string, int> minigames;         // every minigame the offices wait for, by id
  for (const auto& level : LevelOrder::instance->defaultLevels) {
    order.push_back(level->levelName);
    stateKey[level->levelName] = "LevelState" + engine::EnumName(level->levelWorld) + level->levelName;
    for (const auto& group : level->taskCollection)
      for (const auto& task : group->tasks)
        for (const auto& condition : task.conditions)
          if (condition.conditionEvent == Interfaces::Tasks::ConditionEvent::CompleteMiniGame)
            minigames[condition.interactableNames.at(0)] = 0;
  }
  std::vector<std::string> scripted;
  for (const LaunchRun& launch : Launches()) scripted.insert(scripted.end(), launch.levels.begin(), launch.levels.end());
  ASSERT_EQ(scripted, order) << "the scripts do not play the play list in its order";
  Quit();

  size_t won = 0;  // offices won so far, in play-list order
  for (const LaunchRun& launch : Launches()) {
    SCOPED_TRACE(launch.script);
    log.Clear();
    Play(launch.script);
    won += launch.levels.size();
    for (const std::string& id : completedMinigames) ++minigames[id];
    EXPECT_EQ(Finished(), int(launch.levels.size())) << log.Dump();
    for (const std::string& line : launch.logged) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_THAT(Heard(), IsSupersetOf(launch.heard));
    // Each office shows its own number, the ones reached through Continue included.
    EXPECT_GE(captions.size(), launch.levels.size());
    for (const auto& [level, caption] : captions) {
      const auto at = std::find(order.begin(), order.end(), level);
      ASSERT_NE(at, order.end()) << level;
      EXPECT_EQ(caption, "Level " + std::to_string(at - order.begin() + 1)) << level;
    }
    for (size_t done = 0; done + 1 < won; ++done) EXPECT_EQ(Preferences::GetString(stateKey[order[done]]), "Completed") << order[done];
    const std::string& last = order[won - 1];
    if (won < order.size()) {
      EXPECT_EQ(Preferences::GetString(stateKey[last]), "Completed");
      // Continue on the level-done dialog loaded the next office in the same run.
      EXPECT_EQ(Preferences::GetString(stateKey[order[won]]), "Active");
      EXPECT_EQ(Loaded(), order[won]);
      EXPECT_FALSE(Shown("LevelDone"));
      EXPECT_TRUE(Shown("GamePlayMenu"));
    } else {
      EXPECT_EQ(Preferences::GetString(stateKey[last]), "FinalFinished");  // the last level
      EXPECT_TRUE(Shown("AllLevelsCompletedDialog"));
      // Its button leads back to the main menu, which goes on from there.
      Press("AllLevelsCompletedDialog", "Main menu");
      EXPECT_FALSE(Shown("AllLevelsCompletedDialog"));
      EXPECT_TRUE(Shown("MainMenu"));
      EXPECT_FALSE(Shown("GamePlayMenu"));
    }
    // The wallet: 100 to start with and 25 for each office won, kept across the launches.
    const int coins = 100 + 25 * int(won);
    EXPECT_EQ(Coins(), coins);
    EXPECT_NE(Preferences::GetString("LocalUserInventory").find("\"coinsBalance\":" + std::to_string(coins) + ","),
              std::string::npos) << Preferences::GetString("LocalUserInventory");
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();  // the mixer is set up too
    if (&launch == &Launches().front()) {
      // The first launch fetched the downloadable office into the cache.
      EXPECT_EQ(Preferences::GetString("LevelDownloadStateOffice01Office_01_06"), "Downloaded");
      EXPECT_TRUE(fs::exists(data.path() / "content-cache/levels/office_01_06/room.json"));
    }
    Quit();
  }
  for (const auto& [id, finished] : minigames) EXPECT_EQ(finished, 1) << "minigame " << id;
}

// The fourth office keeps its order: the door does not let the player out while it is locked, the
// wheels behind the painting take no taps before it lifts off, and a wrong code opens nothing.
TEST_F(SampleGameTest, TheFourthOfficeOpensOnlyInItsOrder) {
  Progress("Office_01_04");
  std::string error;
  auto source = engine::ScriptedInputSource::Parse(R"(
    240  press 960 420      # Play
    +2   release
    +60  press 906 518      # the locked door
    +2   release
    +60  press 1262 728     # where the first wheel is, still behind the painting
    +2   release
    +60  press 1187 824     # the three screws: the painting lifts off
    +2   release
    +60  press 1459 824
    +2   release
    +60  press 1310 622
    +2   release
    +120 press 1262 728     # 2 3 0: a wrong code
    +2   release
    +20  press 1262 728
    +2   release
    +20  press 1327 728
    +2   release
    +20  press 1327 728
    +2   release
    +20  press 1327 728
    +2   release
    +90  press 906 518      # the door again
    +2   release
    +60  hold 1
  )", "fourth office", &error);
  ASSERT_TRUE(source) << error;
  Play(std::move(source));
  EXPECT_EQ(Loaded(), "Office_01_04");
  EXPECT_EQ(Finished(), 0);
  EXPECT_FALSE(log.Contains(Keypad::kCodeCorrect));
  EXPECT_TRUE(log.Contains("KV: Finished counter on Screws"));
  auto* keypad = scene().FindObjectOfType<Keypad>();
  ASSERT_NE(keypad, nullptr);
  ASSERT_EQ(keypad->slots.size(), 3u);
  std::vector<int> shown;
  for (const auto& slot : keypad->slots) shown.push_back(slot->currentIndex);
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 0}));  // the taps before the lift were not counted
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_04"), "Active");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SampleGameTest, CoinsEarnedInOneLaunchAreThereInTheNext) {
  Play("level1.txt");
  ASSERT_EQ(Finished(), 2) << log.Dump();
  EXPECT_EQ(Coins(), 150);  // 100 to start with and 25 for each of the tutorial office and the first office
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":150,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})");

  Quit();
  log.Clear();
  Play("level2.txt");
  ASSERT_EQ(Finished(), 1) << log.Dump();
  // The services start-up read the stored wallet once.
  EXPECT_EQ(log.CountContaining(R"(0 LOAD FROM JSON : {"coinsBalance":150,)"), 1);
  EXPECT_EQ(Coins(), 175);
  EXPECT_NE(Preferences::GetString("LocalUserInventory").find(R"("coinsBalance":175)"), std::string::npos);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// A stored wallet with a field the game cannot read keeps every other field (the unread one its
// authored value), its text is kept aside before the first change, and a full purse stays full
// when the office pays its reward.
TEST_F(SampleGameTest, AStoredWalletIsKeptFieldByFieldAndAFullPurseDoesNotWrap) {
  Progress("Office_01_02");
  const std::string stored =
      R"({"coinsBalance":2147483647,"hintsBalance":7,"skipsBalance":3,"adsAreRemoved":false,"freeHintsBalance":"x"})";
  Preferences::SetString("LocalUserInventory", stored);
  Play("level2.txt");
  ASSERT_EQ(Finished(), 1) << log.Dump();
  EXPECT_EQ(Coins(), 2147483647);
  EXPECT_EQ(Balance(Economy::Items::PurchasableItem::ItemType::Hints), 7);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":2147483647,"hintsBalance":7,"skipsBalance":3,"adsAreRemoved":false,"freeHintsBalance":2})");
  EXPECT_TRUE(log.Contains(R"(UserInventory: "freeHintsBalance" reads "x", which it cannot hold; it keeps its value)"));
  const std::string keptUnder = "its text is kept under \"";
  std::string key;
  for (const engine::LogLine& line : log.lines())
    if (const size_t at = line.text.find(keptUnder); at != std::string::npos)
      key = line.text.substr(at + keptUnder.size(), line.text.size() - at - keptUnder.size() - 1);
  EXPECT_EQ(key.rfind("LocalUserInventory.unread ", 0), 0u) << key;
  EXPECT_EQ(Preferences::GetString(key), stored);
  EXPECT_EQ(log.ErrorCount(), 2) << log.Dump();  // the field, and where its text is kept
}

TEST_F(SampleGameTest, TheShopsAreReachableFromTheGameAndTheMenu) {
  Play("level1.txt");
  ASSERT_TRUE(Shown("GamePlayMenu"));
  RunFor(3, kScriptFrame);  // the second office finishes loading
  EXPECT_EQ(TextOf("GamePlayMenu", "Coins/Label"), "150");
  EXPECT_EQ(TextOf("GamePlayMenu", "Hints/Label"), "1");

  Press("GamePlayMenu", "Coins");
  ASSERT_TRUE(Shown("CoinsShopDialog"));
  EXPECT_FALSE(Shown("GamePlayMenu"));
  engine::Transform& cards = Under("CoinsShopDialog", "Cards")->transform();
  ASSERT_EQ(cards.childCount(), 3);
  EXPECT_EQ(cards.GetChild(0)->gameObject().name(), "Card money_pack_video");
  EXPECT_EQ(cards.GetChild(1)->gameObject().name(), "Card money_pack_1");
  EXPECT_EQ(cards.GetChild(2)->gameObject().name(), "Card money_pack_0");
  EXPECT_EQ(TextOf("CoinsShopDialog", "Cards/Card money_pack_1/Reward"), "300");
  EXPECT_TRUE(Under("CoinsShopDialog", "Cards/Card money_pack_1/Best value")->activeSelf());
  // No ad network: the video card offers no video. No store: the coin packs say so, and a tap on
  // one grants nothing.
  EXPECT_TRUE(Under("CoinsShopDialog", "Cards/Card money_pack_video/Video/No video")->activeSelf());
  EXPECT_FALSE(Under("CoinsShopDialog", "Cards/Card money_pack_video/Video/Watch")->activeSelf());
  for (const char* pack : {"money_pack_0", "money_pack_1"}) {
    EXPECT_EQ(TextOf("CoinsShopDialog", std::string("Cards/Card ") + pack + "/Price"), "Store not available");
    Press("CoinsShopDialog", std::string("Cards/Card ") + pack);
    EXPECT_TRUE(log.Contains(std::string("EconomyManager: no store is part of this build; ") + pack + " is not sold"));
  }
  EXPECT_EQ(Coins(), 150);

  // Three hints cost 250: too much for 150 coins, so the hint shop sends the player to the coins.
  Press("CoinsShopDialog", "Hint shop");
  ASSERT_TRUE(Shown("HintsShopDialog"));
  Press("HintsShopDialog", "Cards/Card hint_pack_1");
  EXPECT_TRUE(Shown("CoinsShopDialog"));
  EXPECT_FALSE(Shown("HintsShopDialog"));
  EXPECT_EQ(Coins(), 150);
  EXPECT_EQ(Balance(Economy::Items::PurchasableItem::ItemType::Hints), 1);
  // With coins won in the offices the hints are bought.
  Economy::EconomyManager::instance->inventory->AddCoins(300);
  RunFrames(60, kScriptFrame);
  Press("CoinsShopDialog", "Hint shop");
  Press("HintsShopDialog", "Cards/Card hint_pack_1");
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(Economy::EconomyManager::instance->GetBalance(Economy::Items::PurchasableItem::ItemType::Hints), 4);
  Press("HintsShopDialog", "Close");
  EXPECT_TRUE(Shown("GamePlayMenu"));
  EXPECT_FALSE(Shown("HintsShopDialog"));

  // The next launch opens the main menu: its shop button opens the coin shop, and closing
  // returns to the menu.
  Quit();
  log.Clear();
  Play("level2.txt");
  Quit();
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  RunFor(3, kScriptFrame);
  ASSERT_TRUE(Shown("MainMenu")) << log.Dump();
  Press("MainMenu", "Shop");
  EXPECT_TRUE(Shown("CoinsShopDialog"));
  RunFrames(5, kScriptFrame);
  EXPECT_EQ(TextOf("CoinsShopDialog", "Balance"), "225");  // 200 and the second office's 25
  Press("CoinsShopDialog", "Close");
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// With an item selected in the bar a tap on the empty room takes the item out onto the room;
// let go on nothing, it goes back to the bar. A normal step: no error, nothing left in the room.
TEST_F(SampleGameTest, ATapOnTheEmptyRoomWithAnItemSelectedPutsItBack) {
  std::string error;
  auto source = engine::ScriptedInputSource::Parse(TutorialOffice() + R"(
    +240 press 420 259      # the drawer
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
  EXPECT_EQ(Finished(), 1);  // the tutorial office only
}

TEST_F(SampleGameTest, TheMainMenuOffersAFreeSpinOnTheFirstLaunchAndTheWheelGrantsWhereItRests) {
  using ItemType = Economy::Items::PurchasableItem::ItemType;
  Play("level1.txt");  // the first launch goes straight into the tutorial office, then the first office
  ASSERT_EQ(Finished(), 2) << log.Dump();
  RunFor(3, kScriptFrame);  // the second office finishes loading
  Press("GamePlayMenu", "Settings");
  Press("SettingsDialog", "Home");
  ASSERT_TRUE(Shown("MainMenu"));
  engine::SceneObject* spin = Under("MainMenu", "Spin the wheel");
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(spin->transform().Find("Badge")->gameObject().activeSelf());  // a free spin waits
  EXPECT_FALSE(spin->transform().Find("Time")->gameObject().activeSelf());

  // The free spin is used at the press; the wheel starts by itself, the stop control stops it,
  // and the bundle under the pin is granted as it comes to rest.
  const int coins = Coins(), hints = Balance(ItemType::Hints), skips = Balance(ItemType::Skips);
  Press("MainMenu", "Spin the wheel");
  EXPECT_TRUE(Preferences::HasKey("timeOfLastFreeSpin"));
  ASSERT_TRUE(Shown("SpinTheWheelDialog"));
  EXPECT_FALSE(Shown("MainMenu"));
  RunFor(2.5, kScriptFrame);
  SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get();
  ASSERT_TRUE(wheel && wheel->wheelIsSpinning);
  EXPECT_EQ(wheel->GetCurrentSpeed(), wheel->maxSpeed);
  Press("SpinTheWheelDialog", "Controls/Stop/Stop");
  for (int frames = 0; frames < 900 && wheel->wheelIsSpinning; ++frames) Step(kScriptFrame);
  ASSERT_FALSE(wheel->wheelIsSpinning);
  ASSERT_TRUE(Shown("SpinCollectRewardDialog"));
  const Economy::Rewards::RewardableItem* won = wheel->rewardableItems[size_t(wheel->GetRewardField())].get();
  ASSERT_NE(won, nullptr);
  const auto& reward = won->rewards.front();
  using Kind = Economy::Rewards::RewardableItem::OneReward::ItemType;
  EXPECT_EQ(Coins(), coins + (reward.itemType == Kind::Coins ? reward.amount : 0));
  EXPECT_EQ(Balance(ItemType::Hints), hints + (reward.itemType == Kind::Hints ? reward.amount : 0));
  EXPECT_EQ(Balance(ItemType::Skips), skips + (reward.itemType == Kind::Skips ? reward.amount : 0));
  EXPECT_EQ(TextOf("SpinCollectRewardDialog", "Amount"), std::to_string(reward.amount));
  EXPECT_THAT(Heard(), IsSupersetOf({"Wheel_Of_Fortune_Single_Click_V2", "Wheel_Of_Fortune_End"}));

  // Collecting leads back to the menu, where the button counts down to the next free spin.
  Press("SpinCollectRewardDialog", "Collect");
  EXPECT_FALSE(Shown("SpinTheWheelDialog"));
  ASSERT_TRUE(Shown("MainMenu"));
  RunFor(1.5, kScriptFrame);
  EXPECT_FALSE(spin->transform().Find("Badge")->gameObject().activeSelf());
  EXPECT_EQ(TextOf("MainMenu", "Spin the wheel/Time").substr(0, 6), "11:59:");
  EXPECT_FALSE(spin->GetComponent<engine::Button>()->IsInteractable());
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  // The next launch finds the wheel still locked.
  Quit();
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  RunFor(4, kScriptFrame);
  ASSERT_TRUE(Shown("MainMenu"));
  EXPECT_EQ(SpinTheWheelController::instance->wheelState, SpinTheWheelController::WheelState::TimeLocked);
  EXPECT_TRUE(Under("MainMenu", "Spin the wheel/Time")->activeSelf());
}

// The exit button and the back key in the half second before the free spin starts are ignored:
// the wheel still starts, and its reward is granted where it rests.
TEST_F(SampleGameTest, LeavingTheWheelBeforeTheFreeSpinStartsIsIgnored) {
  Progress("Office_01_02");
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  RunFor(4, kScriptFrame);
  ASSERT_TRUE(Shown("MainMenu"));
  const int coins = Coins(), hints = Balance(Economy::Items::PurchasableItem::ItemType::Hints);
  Press("MainMenu", "Spin the wheel");
  ASSERT_TRUE(Shown("SpinTheWheelDialog"));
  Press("SpinTheWheelDialog", "Corner/Exit");
  auto back = std::make_unique<engine::ScriptedInputSource>();
  back->Back(engine().time().frameCount + 1);
  engine().GetSystem<engine::InputSystem>().SetSource(std::move(back));
  RunFrames(2, kScriptFrame);
  EXPECT_TRUE(Shown("SpinTheWheelDialog"));
  EXPECT_FALSE(Shown("MainMenu"));
  SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get();
  ASSERT_NE(wheel, nullptr);
  RunFor(1, kScriptFrame);
  EXPECT_TRUE(wheel->wheelIsSpinning);
  Press("SpinTheWheelDialog", "Corner/Exit");  // now it stops the wheel
  for (int frames = 0; frames < 900 && wheel->wheelIsSpinning; ++frames) Step(kScriptFrame);
  ASSERT_TRUE(Shown("SpinCollectRewardDialog"));
  const auto& reward = wheel->rewardableItems[size_t(wheel->GetRewardField())]->rewards.front();
  using Kind = Economy::Rewards::RewardableItem::OneReward::ItemType;
  EXPECT_EQ(Coins() + Balance(Economy::Items::PurchasableItem::ItemType::Hints),
            coins + hints + (reward.itemType == Kind::Skips ? 0 : reward.amount));
  EXPECT_FALSE(Preferences::HasKey(SpinTheWheelDialog::kPendingRewardKey));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The free spin is kept from the moment the wheel opens: a game that ends while the wheel turns
// grants the drawn sector's reward at the next launch, once.
TEST_F(SampleGameTest, ASpinCutShortByTheEndOfTheGameIsGrantedAtTheNextLaunch) {
  Progress("Office_01_02");
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  RunFor(4, kScriptFrame);
  Press("MainMenu", "Spin the wheel");
  RunFor(2, kScriptFrame);
  SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get();
  ASSERT_TRUE(wheel && wheel->wheelIsSpinning);
  const int sector = Preferences::GetInt(SpinTheWheelDialog::kPendingSectorKey, -1);
  ASSERT_GE(sector, 0);
  const auto rewards = wheel->rewardableItems[size_t(sector)]->rewards;
  ASSERT_EQ(rewards.size(), 1u);
  const std::string walletBefore = Preferences::GetString("LocalUserInventory");
  Quit();  // the wheel still turns

  log.Clear();
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  RunFrames(2, kScriptFrame);
  EXPECT_TRUE(log.Contains("SpinTheWheelDialog: the spin of sector " + std::to_string(sector) +
                           " had not come to rest when the game ended; its reward is granted now"));
  using ItemType = Economy::Items::PurchasableItem::ItemType;
  using Kind = Economy::Rewards::RewardableItem::OneReward::ItemType;
  const auto& r = rewards.front();
  const ItemType type = r.itemType == Kind::Coins ? ItemType::Coins : r.itemType == Kind::Hints ? ItemType::Hints : ItemType::Skips;
  Economy::Inventory::UserInventory before;
  before.LoadFromJson(walletBefore);
  const int was = type == ItemType::Coins ? before.coinsBalance : type == ItemType::Hints ? before.hintsBalance : before.skipsBalance;
  EXPECT_EQ(Balance(type), was + r.amount);
  EXPECT_FALSE(Preferences::HasKey(SpinTheWheelDialog::kPendingRewardKey));
  RunFor(4, kScriptFrame);
  EXPECT_EQ(SpinTheWheelController::instance->wheelState, SpinTheWheelController::WheelState::TimeLocked);

  // Once: the launch after that grants nothing more.
  Quit();
  log.Clear();
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  RunFrames(2, kScriptFrame);
  EXPECT_EQ(Balance(type), was + r.amount);
  EXPECT_FALSE(log.Contains("had not come to rest"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// ---- the downloadable office over the web ----

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample game on a copy of its content whose catalog names a web address for the remote
// content: a server on 127.0.0.1 serves the content's remote folder, and requests go through
// libcurl.
class SampleDownloadTest : public SampleGameTest {
 protected:
  static constexpr const char* kRoom = "levels/office_01_06/room.json";
  static constexpr const char* kState = "LevelDownloadStateOffice01Office_01_06";

  SampleDownloadTest() {
    fs::copy(SourceFolder() / "content", content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string catalog = ReadFile(content.path() / "catalog.json");
    const std::string folder = R"("remote": {"folder": "remote"})";
    const size_t at = catalog.find(folder);
    EXPECT_NE(at, std::string::npos) << "the sample catalog names no remote folder";
    if (at != std::string::npos) catalog.replace(at, folder.size(), R"("remote": {"url": ")" + server.Url("/") + R"("})");
    content.Write("catalog.json", catalog);
    engine::Paths::SetContentFolder(content.path());
    server.ServeFolder(SourceFolder() / "content/remote");
    server.Serve("/probe", {200, "ok"});
    RestartEngine();
  }

  // Real requests: the transport of every launch is libcurl, with the time-outs of `timeOuts`.
  void UseLibcurl() {
    auto transport = std::make_unique<engine::CurlWebTransport>();
    transport->timeOuts = timeOuts;
    engine().GetSystem<engine::WebSystem>().SetTransport(std::move(transport));
  }
  void Launch() {
    ResetStatics();
    UseLibcurl();
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    AssetManagementController* downloads = AssetManagementController::instance.get();
    ASSERT_NE(downloads, nullptr);
    downloads->testAdrress = server.Url("/probe");
  }
  using SampleGameTest::Play;
  void Play(const std::string& script) override {
    UseLibcurl();
    SampleGameTest::Play(script);
  }
  // Steps frames, letting real time pass for the server, until `done` or 20 s.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step(kScriptFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> out;
    const fs::path cache = data.path() / engine::ContentSystem::kCacheFolder;
    std::error_code ec;
    if (fs::exists(cache, ec))
      for (const auto& e : fs::recursive_directory_iterator(cache))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), cache).generic_string());
    return out;
  }

  engine::testing::TempFolder content;
  engine::testing::LocalHttpServer server;
  engine::CurlWebTransport::TimeOuts timeOuts;
};

TEST_F(SampleDownloadTest, TheArchiveIsDownloadedThroughLibcurlCheckedAndPlayedFromTheCache) {
  // The catalog describes the served file exactly (edit both together).
  const std::string served = ReadFile(SourceFolder() / "content/remote" / kRoom);
  ASSERT_FALSE(served.empty());

  // On the office before it the launch check finds the archive not on the device and, over the
  // local network, fetches it in the background.
  const std::string before = Before("Office_01_06");
  Progress(before);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Preferences::GetString(kState) == "Downloaded"; })) << log.Dump();
  EXPECT_EQ(Loaded(), before);
  EXPECT_THAT(server.requested(), ::testing::Contains("/probe"));
  EXPECT_THAT(server.requested(), ::testing::Contains(std::string("/") + kRoom));
  EXPECT_TRUE(log.Contains("AssetManagement Connected via WiFi/Wired"));
  EXPECT_TRUE(log.Contains("downloadSuccess"));
  EXPECT_EQ(ReadFile(data.path() / "content-cache" / kRoom), served);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  // The next launch plays it with the server gone: from the cache.
  Quit();
  server.Stop();
  log.Clear();
  Progress("Office_01_06");
  Play("level6.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_TRUE(log.Contains("The archive lights up"));
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_06"), "Completed");
  EXPECT_EQ(Loaded(), "Office_01_07");  // Continue went on into the office after it
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SampleDownloadTest, ATamperedFileAndACutConnectionAreRefusedAndLeaveNothingBehind) {
  std::string served = ReadFile(SourceFolder() / "content/remote" / kRoom);
  std::string tampered = served;
  tampered[tampered.find("archive")] = 'A';  // the same size, another hash
  struct Case {
    const char* name;
    engine::testing::LocalHttpServer::Response response;
    const char* why;
  };
  // Far longer than the catalog says, announced or not: the transfer stops once past the size.
  engine::testing::LocalHttpServer::Response endless{200, served + std::string(64 << 20, ' ')};
  endless.announceLength = false;
  // The catalog lists the served file's own size.
  const std::string tooLong = "the answer is longer than " + std::to_string(served.size()) + " bytes";
  const std::vector<Case> cases = {
      {"tampered", {200, tampered, -1}, "its hash does not match the catalog"},
      {"cut", {200, served, long(served.size() / 2)}, "download of Office_01_06/InteractableAssets failed: "},
      {"too long", {200, served + std::string(64 << 20, ' ')}, tooLong.c_str()},
      {"endless", endless, tooLong.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quit();
    std::error_code ec;
    fs::remove_all(data.path() / engine::ContentSystem::kCacheFolder, ec);
    log.Clear();
    server.Serve(std::string("/") + kRoom, c.response);
    Progress(Before("Office_01_06"));
    Launch();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("downloadFailed"); })) << log.Dump();
    EXPECT_TRUE(log.Contains("download of Office_01_06/InteractableAssets failed")) << log.Dump();
    EXPECT_TRUE(log.Contains(c.why)) << log.Dump();
    EXPECT_EQ(Preferences::GetString(kState), "NotDownloaded");
    RunFrames(30, kScriptFrame);
    EXPECT_THAT(CacheFiles(), ::testing::IsEmpty());
    const AssetManagementController* downloads = AssetManagementController::instance.get();
    ASSERT_NE(downloads, nullptr);
    ASSERT_EQ(downloads->onlineLevels.size(), 1u);
    EXPECT_EQ(downloads->onlineLevels[0]->levelName, "Office_01_06");
    EXPECT_FALSE(downloads->isCurrentlyDownloading);
  }
  // Of the 128 MB offered, no more crossed than the sockets buffer before the abort.
  EXPECT_LT(server.bodyBytesSent(), size_t(16) << 20);
}

TEST_F(SampleDownloadTest, AStalledDownloadEndsOnTheDialogsFailedFace) {
  // The server sends the archive's header and then nothing: without time-outs the dialog would
  // wait for ever.
  server.Serve(std::string("/") + kRoom, {200, ReadFile(SourceFolder() / "content/remote" / kRoom), 0, true});
  timeOuts.lowSpeedSeconds = 1;
  // The wall stands where at most one office past the player's is on the device: the offices
  // after the one that follows the archive are marked won.
  const auto order = PlayList();
  const auto archive = std::find_if(order.begin(), order.end(), [](const auto& o) { return o.first == "Office_01_06"; });
  ASSERT_LT(archive + 1, order.end());
  Progress(Before("Office_01_06"));
  for (auto it = archive + 2; it < order.end(); ++it) Preferences::SetString(it->second, "Completed");
  Launch();
  // The launch check lists the archive; the office before it is the last one on the device left
  // to play, so Play meets the wall.
  ASSERT_TRUE(RunUntil([&] {
    return Shown("MainMenu") && !AssetManagementController::instance->onlineLevels.empty();
  })) << log.Dump();
  Press("MainMenu", "Play");
  ASSERT_TRUE(RunUntil([&] { return Shown("AdditionalContentWifiDialog"); })) << log.Dump();
  Press("AdditionalContentWifiDialog", "Question/Download");
  EXPECT_TRUE(Under("AdditionalContentWifiDialog", "Downloading")->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return Under("AdditionalContentWifiDialog", "Failed")->activeSelf(); })) << log.Dump();
  EXPECT_TRUE(log.Contains("DownloadDialog DownloadFailed")) << log.Dump();
  EXPECT_TRUE(log.Contains("Operation too slow")) << log.Dump();
  EXPECT_FALSE(Under("AdditionalContentWifiDialog", "Downloading")->activeSelf());
  // Its Back button leads out.
  Press("AdditionalContentWifiDialog", "Failed/Back");
  EXPECT_FALSE(Shown("AdditionalContentWifiDialog"));
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_EQ(Preferences::GetString(kState), "NotDownloaded");
}

// The help button opens the help dialog; a hint points the hand at the next step of the office,
// spends one hint, and the next step of the same hint group comes free.
TEST_F(SampleGameTest, AHintFromTheHelpDialogShowsTheHandOnTheNextStepAndTheNextOneIsFree) {
  Play("hint.txt");
  EXPECT_TRUE(log.Contains("ShowDialog: HelpDialog"));
  EXPECT_FALSE(Shown("HelpDialog"));  // the hint entry closed it
  EXPECT_TRUE(Under("GamePlayMenu", "Help")->activeSelf());
  EXPECT_TRUE(log.Contains("ShowStandardHintForCondition: Clicked int0: Drawer"));
  const std::string spent =
      R"({"coinsBalance":125,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":1})";
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), spent);

  // The drawer is open: a second after its reaction's longest entry (its sound) the hand shows the
  // key, for free.
  for (int frame = 0; frame < 180 && !log.Contains("ShowStandardHintForCondition: Collected int0: Key"); ++frame)
    Step(kScriptFrame);
  EXPECT_TRUE(log.Contains("ShowStandardHintForCondition: Collected int0: Key")) << log.Dump();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), spent);
  HintHandController* hand = HintHandController::instance.get();
  ASSERT_NE(hand, nullptr);
  RunFor(0.8, kScriptFrame);  // the tap follows 0.7 s after the hint
  EXPECT_EQ(hand->GetComponent<engine::Animator>()->GetInteger("animIndex"), 0);
  engine::Vector3 key;
  for (auto* c : scene().FindObjectsOfType<Interfaces::Interactable::InteractableCollection>())
    if (c->interactableName == "Key") key = c->transform().position();
  engine::testing::ExpectNear(hand->transform().position(), key);
  EXPECT_TRUE(scene().Find("Hint hand")->transform().Find("Pivot")->gameObject().activeSelf());  // drawn

  // The same group once more: free.
  HintManager::instance->HintButtonClicked();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), spent);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// In a close-up puzzle the help dialog offers only its skip: "Skip this puzzle" skips the puzzle
// and closes the dialog (the entry hides itself on the way, which must not cut its click short),
// so the next close-up opens at the next tap.
TEST_F(SampleGameTest, SkippingAPuzzleFromTheHelpDialogClosesTheDialog) {
  Progress("Office_01_05");
  std::string error;
  auto source = engine::ScriptedInputSource::Parse(R"(
    240  press 960 420      # Play
    +2   release
    +60  press 366 259      # the crate: its sokoban close-up
    +2   release
    +60  press 690 70       # the help button
    +2   release
    +30  hold 1
  )", "skip", &error);
  ASSERT_TRUE(source) << error;
  Play(std::move(source));
  ASSERT_TRUE(Shown("HelpDialog")) << log.Dump();
  EXPECT_TRUE(Under("HelpDialog", "Skip minigame")->activeSelf());
  EXPECT_FALSE(Under("HelpDialog", "Hint")->activeSelf());
  const int skips = Balance(Economy::Items::PurchasableItem::ItemType::Skips);
  Press("HelpDialog", "Skip minigame");
  EXPECT_FALSE(Shown("HelpDialog"));
  EXPECT_TRUE(log.Contains("ShowDialog: HelpDialog"));
  EXPECT_EQ(Balance(Economy::Items::PurchasableItem::ItemType::Skips), skips - 1);
  RunFor(1, kScriptFrame);
  EXPECT_TRUE(log.Contains("The crate lamp lights")) << log.Dump();
  EXPECT_EQ(ZoomZoneController::instance->GetOpenedZoomZoneId(), "default");

  // The next close-up opens at a tap.
  auto next = engine::ScriptedInputSource::Parse(R"(
    1    press 420 734      # the grid board
    +2   release
    +60  hold 1
  )", "next", &error);
  ASSERT_TRUE(next) << error;
  engine().GetSystem<engine::InputSystem>().SetSource(std::move(next));
  RunFrames(70, kScriptFrame);
  EXPECT_NE(ZoomZoneController::instance->GetOpenedZoomZoneId(), "default");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// ---- the offices played by hints alone ----

// Plays the running office as a player who only follows the hints: press Help and take the hint
// (in a close-up puzzle, its skip), then do what the hand shows, where it shows it: a tap where
// it taps, a drag from where its finger goes down to where it moves (held there while it holds),
// and again whenever it shows the next step.
class HintPlayer {
 public:
  HintPlayer(SampleGameTest& game, engine::ScriptedInputSource& input) : game_(game), input_(input) {}

  // One frame of the player's watch; `frame` is the frame about to run.
  void Watch(uint64_t frame) {
    frame_ = frame;
    HintHandController* hand = HintHandController::instance.get();
    if (!hand || frame_ < busyUntil_) return;
    const ZoomZoneController* zones = ZoomZoneController::instance.get();
    const MinigameController* host = MinigameController::instance.get();
    if (zones && zones->isSomethingOpened() && host && host->currentMinigame) {
      // A close-up puzzle: its hint is the help dialog's skip.
      if (frame_ >= idleSince_ + kSettle) AskForHelp();
      return;
    }
    WatchHand(Animator(&hand->gameObject()), hand->gameObject(), /*world*/ true);
    if (hand->assetBarHand) WatchHand(Animator(hand->assetBarHand.get()), *hand->assetBarHand, false);
    if (hand->uiHand) WatchHand(Animator(hand->uiHand.get()), *hand->uiHand, false);
    if (drag_ && !drag_->down && frame_ >= idleSince_) {
      // The gesture is over: the player does it.
      if (!CameraStill()) return;
      Drag(*drag_);
      drag_.reset();
      return;
    }
    if (tap_ && CameraStill()) {
      Tap(*tap_);
      tap_.reset();
      return;
    }
    if (!drag_ && frame_ >= idleSince_ + kIdle) AskForHelp();
  }

  std::vector<std::string> done;  // what the player did, for a failure's trace

 private:
  static constexpr uint64_t kSettle = 60;  // a second
  static constexpr uint64_t kIdle = 300;   // five seconds without a hand

  struct Stroke {
    engine::Vector2 from, to;  // on the screen
    bool down = true;          // the hand's finger is still down
    bool hold = false;
  };

  static engine::Animator* Animator(engine::SceneObject* o) { return o ? o->GetComponent<engine::Animator>() : nullptr; }
  static bool CameraStill() {
    const CameraMoveController* camera = CameraMoveController::instance.get();
    return !camera || !camera->movingCamera;
  }
  // Where a hand is on the screen: a hand on a screen canvas stands at its pixel, one in the
  // world where the camera shows it.
  static engine::Vector2 Screen(const engine::SceneObject& handObject, engine::Vector3 at) {
    const engine::Canvas* canvas = handObject.GetComponentInParent<engine::Canvas>();
    if (canvas && canvas->renderMode == engine::CanvasRenderMode::ScreenSpaceOverlay) return {at.x, at.y};
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(at);
    return {p.x, p.y};
  }

  void WatchHand(engine::Animator* animator, engine::SceneObject& handObject, bool world) {
    if (!animator) return;
    Seen& last = seen_[&handObject];
    const int gesture = animator->GetInteger("animIndex");
    const engine::Vector3 at = handObject.transform().position();
    // A tap shown at another place is a new one, whether or not the hand was hidden between.
    const bool moved = gesture == 0 && (at - last.at).sqrMagnitude() > 1e-6f;
    if (gesture == last.gesture && !moved) {
      if (world && drag_ && drag_->down && HintHandController::instance->moveToTarget)
        drag_->to = Screen(handObject, HintHandController::instance->endPoint);
      return;
    }
    last = {gesture, at};
    idleSince_ = frame_;
    if (gesture == 0) tap_ = Screen(handObject, at);
    // The finger goes down on the item, moves to the target (and may hold there), is lifted.
    if (world && gesture == 1) drag_ = Stroke{Screen(handObject, at), {}};
    if (world && gesture == 3 && drag_) drag_->hold = true;
    if (world && gesture == -1 && drag_) drag_->down = false;
  }

  void Tap(engine::Vector2 at) {
    input_.Press(frame_ + 1, at).Release(frame_ + 3);
    done.push_back("tap " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    Busy(30);
  }

  void Drag(const Stroke& stroke) {
    const engine::Vector2 from = stroke.from, to = stroke.to;
    input_.Press(frame_ + 1, from);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
      input_.Move(frame_ + 1 + 3 * uint64_t(i), from + (to - from) * (float(i) / kSteps));
    const uint64_t held = stroke.hold ? 240 : 6;  // held over the target until it is done
    input_.Release(frame_ + 1 + 3 * kSteps + held);
    done.push_back(std::string(stroke.hold ? "hold " : "drag ") + std::to_string(int(from.x)) + "," +
                   std::to_string(int(from.y)) + " to " + std::to_string(int(to.x)) + "," + std::to_string(int(to.y)));
    Busy(3 * kSteps + held + 30);
  }

  // Help, then the hint (or, in a close-up puzzle, its skip).
  void AskForHelp() {
    game_.Press("GamePlayMenu", "Help");
    const bool puzzle = game_.Under("HelpDialog", "Skip minigame")->activeSelf();
    game_.Press("HelpDialog", puzzle ? "Skip minigame" : "Hint");
    done.push_back(puzzle ? "help: skip" : "help: hint");
    Busy(30);
  }

  void Busy(uint64_t frames) {
    busyUntil_ = frame_ + frames;
    idleSince_ = busyUntil_;
  }

  SampleGameTest& game_;
  engine::ScriptedInputSource& input_;
  uint64_t frame_ = 0, busyUntil_ = 0, idleSince_ = 0;
  struct Seen {
    int gesture = -1;
    engine::Vector3 at;
  };
  std::map<engine::SceneObject*, Seen> seen_;
  std::optional<engine::Vector2> tap_;
  std::optional<Stroke> drag_;
};

// Offices two to six of the sample game, one after another in one launch, played by hints alone:
// each is won, and each costs exactly one hint (the steps after the first come free).
TEST_F(SampleGameTest, OfficesTwoToSixAreWonByHintsAloneForOneHintEach) {
  engine::ScriptedInputSource* source = nullptr;
  ASSERT_NO_FATAL_FAILURE(source = LaunchForHintsInto("Office_01_02"));
  ASSERT_EQ(Loaded(), "Office_01_02") << log.Dump();
  engine::ScriptedInputSource& input = *source;

  using ItemType = Economy::Items::PurchasableItem::ItemType;
  const std::vector<std::string> offices = {"Office_01_02", "Office_01_03", "Office_01_04", "Office_01_05",
                                            "Office_01_06"};
  for (const std::string& office : offices) {
    SCOPED_TRACE(office);
    ASSERT_EQ(Loaded(), office);
    const int hints = Balance(ItemType::Hints);
    const int finished = Finished();
    HintPlayer player(*this, input);
    for (int frames = 0; frames < 60 * 240 && Finished() == finished; ++frames) {
      player.Watch(engine().time().frameCount + 1);
      Step(kScriptFrame);
    }
    std::string trail;
    for (const std::string& d : player.done) trail += d + "; ";
    ASSERT_EQ(Finished(), finished + 1) << trail << log.Dump();
    EXPECT_EQ(Balance(ItemType::Hints), hints - 1) << trail;
    RunFrames(120, kScriptFrame);
    ASSERT_TRUE(Shown("LevelDone"));
    Press("LevelDone", "Continue");
    RunFrames(240, kScriptFrame);
  }
  // On into the timing office, whose puzzles hints do not play.
  EXPECT_EQ(Loaded(), "Office_01_07");
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_06"), "Completed");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The games room by hints alone: in each close-up the hint is the skip of the puzzle shown, the
// second of a chain too, so the office is won with one skip a puzzle and no error.
TEST_F(SampleGameTest, TheGamesRoomIsWonByHintsAloneWithOneSkipAPuzzle) {
  engine::ScriptedInputSource* source = nullptr;
  ASSERT_NO_FATAL_FAILURE(source = LaunchForHintsInto("Office_01_09"));
  ASSERT_EQ(Loaded(), "Office_01_09") << log.Dump();
  engine::ScriptedInputSource& input = *source;
  using ItemType = Economy::Items::PurchasableItem::ItemType;
  const int skips = Balance(ItemType::Skips);
  HintPlayer player(*this, input);
  for (int frames = 0; frames < 60 * 240 && Finished() == 0; ++frames) {
    player.Watch(engine().time().frameCount + 1);
    Step(kScriptFrame);
  }
  std::string trail;
  for (const std::string& d : player.done) trail += d + "; ";
  ASSERT_EQ(Finished(), 1) << trail << log.Dump();
  EXPECT_EQ(Balance(ItemType::Skips), skips - 9) << trail;
  for (const char* lamp : {"The counter lamp lights", "The flight lamp lights", "The bead lamp lights", "The rail lamp lights",
                           "The marble lamp lights", "The maze lamp lights", "The domino lamp lights"})
    EXPECT_EQ(log.Count(lamp), 1) << lamp << " " << trail;
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// Every condition of the sample offices names what a hint of its kind acts on (the moved item and
// the target for the drag kinds): a hint never ends early on the bundled content.
TEST_F(SampleGameTest, EveryConditionOfTheSampleOfficesNamesWhatItsHintNeeds) {
  ResetStatics();
  ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
  ASSERT_NE(LevelOrder::instance.get(), nullptr);
  std::vector<std::string> short_;
  int conditions = 0;
  for (const auto& level : LevelOrder::instance->defaultLevels)
    for (const auto& group : level->taskCollection)
      for (const auto& task : group->tasks)
        for (const auto& condition : task.conditions) {
          ++conditions;
          if (condition.interactableNames.size() < HintHandController::NamesNeeded(condition.conditionEvent))
            short_.push_back(level->levelName + ": " + task.taskName);
        }
  EXPECT_GT(conditions, 0);
  EXPECT_THAT(short_, ::testing::IsEmpty());
}

}  // namespace

