#include "shell/level_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "level/input/controller.h"
#include "level/input/input_manager.h"
#include "level/inventory/asset_bar.h"
#include "guidance/tutorial_listener.h"
#include "level/reactions/reaction_controller.h"
#include "shell/addressables_holder.h"
#include "presentation/blur_renderer.h"
#include "shell/asset_management_controller.h"
#include "shell/level_manager.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using CompletionType = ReactionObject::CompletionType;

// A download manager that records what the level order asks of it.
class OrderRecordingDownloads : public AssetManagementController {
 public:
  std::vector<std::string> calls;
  bool wall = false;
  bool DidHitTheWall() override { return wall; }
  void LevelsLoaded(bool onGameStarted) override { calls.push_back(onGameStarted ? "loaded true" : "loaded false"); }
  engine::Routine CheckLevelDownloadState(SingleLevel* level, engine::MergeMode mode) override {
    calls.push_back("check " + level->levelName + (mode == engine::MergeMode::Union ? " union" : " intersection"));
    co_await engine::WaitForFrame();
  }
  void LevelFinishedReaction() override { calls.push_back("level finished"); }
};

// The hub, the reaction broadcast, a loader without holders (a load succeeds at once and wires one
// second later) and the level order over levels L1..Ln, launched by Launch().
class LevelOrderTest : public ShellFixture {
 protected:
  LevelOrderTest() {
    Hub();
    reactions = CreateWith<ReactionController>("Reactions");
    loader = CreateWith<LevelManager>("Loader");
  }

  void Authored(std::vector<std::pair<std::string, LevelState>> authored) {
    order = CreateWith<LevelOrder>("LevelOrder");
    order->levelManager = loader;
    for (const auto& [name, state] : authored) order->defaultLevels.emplace_back(Level(name, state));
  }
  void Stored(const std::string& name, const std::string& state) {
    Preferences::SetString("LevelStateOffice01" + name, state);
  }
  void Launch() {
    Step();
    RunFor(1.1);  // the wiring
  }

  std::vector<std::string> PlayList() const {
    std::vector<std::string> out;
    for (const auto& l : order->finalLevels) out.push_back(l->levelName);
    return out;
  }
  std::string StoredState(const std::string& name) const {
    return Preferences::GetString("LevelStateOffice01" + name, "<none>");
  }
  SingleLevel* Loaded() const { return loader->singleLevel.get(); }
  void Broadcast(const std::string& id, CompletionType type = CompletionType::Normal) {
    reactions->InvokeReaction(id, type);
  }

  ReactionController* reactions = nullptr;
  LevelManager* loader = nullptr;
  LevelOrder* order = nullptr;
};

TEST_F(LevelOrderTest, LaunchBuildsThePlayListFromTheSavedOrderAndStates) {
  struct Case {
    const char* what;
    std::vector<std::string> authored;
    std::optional<std::string> savedOrder;
    std::map<std::string, std::string> states;
    std::vector<std::string> playList;
    int active;
    std::optional<std::string> orderAfter;  // nullopt: no key
    std::map<std::string, std::string> statesAfter;
  };
  const Case cases[] = {
      {"fresh install", {"A", "B", "C"}, std::nullopt, {}, {"A", "B", "C"}, 0, std::nullopt, {{"A", "Active"}, {"B", "<none>"}}},
      {"saved order and states",
       {"A", "B", "C"},
       R"({"levelNames":["C","A","B"]})",
       {{"A", "Completed"}, {"B", "Active"}},
       {"A", "B", "C"},
       1,
       R"({"levelNames":["C","A","B"]})",
       {}},
      {"completed and skipped first, in saved order",
       {"A", "B", "C", "D"},
       R"({"levelNames":["D","C","B","A"]})",
       {{"D", "Skipped"}, {"B", "Completed"}, {"C", "Active"}},
       {"D", "B", "C", "A"},
       2,
       R"({"levelNames":["D","C","B","A"]})",
       {}},
      {"a new level after the final one",
       {"A", "B", "C"},
       R"({"levelNames":["A","B"]})",
       {{"A", "Completed"}, {"B", "FinalFinished"}},
       {"A", "B", "C"},
       2,
       R"({"levelNames":["A","B","C"]})",
       {{"B", "Completed"}, {"C", "Active"}}},
      {"the final level stays final",
       {"A", "B"},
       std::nullopt,
       {{"A", "Completed"}, {"B", "FinalSkipped"}},
       {"A", "B"},
       1,
       std::nullopt,
       {{"B", "FinalSkipped"}}},
      {"a saved name without a level is dropped",
       {"A", "B"},
       R"({"levelNames":["Gone","B","A"]})",
       {},
       {"B", "A"},
       0,
       R"({"levelNames":["Gone","B","A"]})",
       {{"B", "Active"}}},
      {"a name saved twice places its level once",
       {"A", "B", "C"},
       R"({"levelNames":["B","B","A"]})",
       {{"B", "Completed"}},
       {"B", "A", "C"},
       1,
       R"({"levelNames":["B","A","C"]})",
       {{"A", "Active"}}},
      {"a second active level waits with the locked ones",
       {"A", "B", "C", "D"},
       std::nullopt,
       {{"A", "Active"}, {"B", "Completed"}, {"C", "Active"}},
       {"B", "A", "C", "D"},
       1,
       std::nullopt,
       {{"C", "Active"}}},
      {"a saved order that is not JSON",
       {"A", "B"},
       "{levelNames: oops",
       {{"A", "Completed"}},
       {"A", "B"},
       1,
       "{levelNames: oops",
       {{"B", "Active"}}},
      {"a stored state that names no state",
       {"A", "B"},
       std::nullopt,
       {{"A", "Done!"}},
       {"A", "B"},
       0,
       std::nullopt,
       {{"A", "Active"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    ResetStatics();
    levels.clear();
    Hub();
    reactions = CreateWith<ReactionController>("Reactions");
    loader = CreateWith<LevelManager>("Loader");
    if (c.savedOrder) Preferences::SetString("DefaultLevelOrder", *c.savedOrder);
    for (const auto& [name, state] : c.states) Stored(name, state);
    std::vector<std::pair<std::string, LevelState>> authored;
    for (const std::string& n : c.authored) authored.emplace_back(n, LevelState::Locked);
    Authored(authored);
    Launch();
    EXPECT_THAT(PlayList(), ElementsAreArray(c.playList));
    EXPECT_EQ(order->activeLevelIndex, c.active);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Loaded()->levelName, c.playList[c.active]);
    if (c.orderAfter)
      EXPECT_EQ(Preferences::GetString("DefaultLevelOrder"), *c.orderAfter);
    else
      EXPECT_FALSE(Preferences::HasKey("DefaultLevelOrder"));
    for (const auto& [name, state] : c.statesAfter) EXPECT_EQ(StoredState(name), state) << name;
  }
}

TEST_F(LevelOrderTest, ASecondActiveLevelAndABrokenOrderAreLogged) {
  Preferences::SetString("DefaultLevelOrder", "[1, 2");
  Stored("A", "Active");
  Stored("B", "Active");
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  EXPECT_EQ(log.CountContaining("\"DefaultLevelOrder\" is the string \"[1, 2\", not a level order", engine::LogLevel::Warning), 1)
      << log.Dump();
  EXPECT_EQ(log.CountContaining("B is active besides A", engine::LogLevel::Warning), 1);
  EXPECT_EQ(order->finalLevels[1]->levelState, LevelState::Locked);
  EXPECT_EQ(StoredState("B"), "Active");  // nothing stored over it
}

TEST_F(LevelOrderTest, ASavedOrderOfAnotherTypeIsNamedAsItIsStored) {
  const struct {
    void (*store)();
    const char* named;
  } cases[] = {
      {[] { Preferences::SetInt("DefaultLevelOrder", 7); }, "\"DefaultLevelOrder\" is the int 7, not a level order"},
      {[] { Preferences::SetFloat("DefaultLevelOrder", 0.5f); }, "\"DefaultLevelOrder\" is the float 0.5, not a level order"},
      {[] { Preferences::SetString("DefaultLevelOrder", std::string(1 << 20, '[')); }, "... (1048576 bytes)\", not a level order"},
  };
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  order->SetEnabled(false);
  for (const auto& c : cases) {
    c.store();
    log.Clear();
    order->SortLevelsByOrder(false);
    EXPECT_EQ(log.CountContaining(c.named, engine::LogLevel::Warning), 1) << log.Dump().substr(0, 500);
    EXPECT_THAT(PlayList(), ElementsAre("A", "B"));
    for (const engine::LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 300u);
  }
}

TEST_F(LevelOrderTest, FinishLevelCompletesMovesTheFrontierAndOpensTheLevelDoneDialog) {
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}, {"C", LevelState::Locked}});
  Launch();
  order->ActiveLevelStarted();
  TakeDialogEvents();

  Broadcast("Finish level", CompletionType::BeforeHint);
  Broadcast("Finish level", CompletionType::Undone);
  EXPECT_FALSE(order->levelDoneCheck);

  int finished = 0;
  LevelManager::levelFinished.AddListener([&] { ++finished; });
  Broadcast("Finish level");
  EXPECT_EQ(StoredState("A"), "Completed");
  EXPECT_EQ(StoredState("B"), "Active");
  EXPECT_EQ(order->activeLevelIndex, 1);
  EXPECT_EQ(order->startedLevelIndex, 0);
  EXPECT_EQ(finished, 1);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show LevelDone"));
  EXPECT_TRUE(log.Contains("LEVEL FINISHED REACTION FINISH LEVEL NORMAL"));

  Broadcast("Finish level");
  Broadcast("Level Skipped");
  EXPECT_EQ(log.Count("LEVEL FINISHED REACTION level done check : TRUE"), 2);
  EXPECT_EQ(order->activeLevelIndex, 1);
  EXPECT_EQ(StoredState("C"), "<none>");
  EXPECT_TRUE(TakeDialogEvents().empty());

  // The common exit loads the new frontier; play goes on in the gameplay screen.
  order->LevelCompletedDialogClosed();
  EXPECT_FALSE(order->levelDoneCheck);
  EXPECT_EQ(order->startedLevelIndex, 1);
  EXPECT_EQ(Loaded()->levelName, "B");
  EXPECT_TRUE(TakeDialogEvents().empty());
}

TEST_F(LevelOrderTest, TheLongLivedListenersHearAReactionBeforeTheLevelsReactionObjects) {
  CreateWith<TutorialListener>("Tutorial");
  auto* holder = CreateWith<AddressablesHolder>("ActionListeners");
  loader->holders.emplace_back(holder);
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  order->ActiveLevelStarted();
  // The level's content, subscribed as a load wires it. An animation entry on an object without
  // an animator says so at once, inside the broadcast.
  for (const char* id : {"Finish level", "FinishTutorial"}) {
    auto* answer = Create(std::string("Answer to ") + id, &holder->gameObject())->AddComponent<ReactionObject>();
    ReactionObject::ReactionEvent e;
    e.reactionId = id;
    e.reactionType = ReactionObject::ReactionType::Animation;
    answer->reactionEvents = {e};
  }
  reactions->FindInInteractables();
  log.Clear();
  Broadcast("FinishTutorial");
  std::vector<std::string> lines;
  for (const engine::LogLine& l : log.lines())
    if (l.text.rfind("TutorialListener", 0) == 0 || l.text.rfind("LEVEL FINISHED REACTION FINISH", 0) == 0 ||
        l.text.rfind("animator je null", 0) == 0)
      lines.push_back(l.text);
  EXPECT_THAT(lines, ElementsAre("TutorialListener: 1", "LEVEL FINISHED REACTION FINISH LEVEL NORMAL",
                                 "animator je null Answer to Finish level", "animator je null Answer to FinishTutorial"));
  EXPECT_EQ(StoredState("A"), "Completed");
}

TEST_F(LevelOrderTest, SkippingTheFrontierStoresSkippedAndMovesOn) {
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  order->ActiveLevelStarted();
  Broadcast("Level Skipped");
  EXPECT_EQ(StoredState("A"), "Skipped");
  EXPECT_EQ(StoredState("B"), "Active");
  EXPECT_EQ(LevelDoneDialog::levelDoneState, LevelDoneDialog::LevelDoneState::Skipped);
  EXPECT_FALSE(log.Contains("LEVEL FINISHED REACTION FINISH LEVEL NORMAL"));
}

TEST_F(LevelOrderTest, TheLastLevelBecomesFinalAndTheCommonExitShowsAllLevelsCompleted) {
  Stored("A", "Completed");
  Stored("B", "Active");
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  order->ActiveLevelStarted();
  Broadcast("Finish level");
  EXPECT_EQ(StoredState("B"), "FinalFinished");
  EXPECT_EQ(order->activeLevelIndex, 1);
  EXPECT_TRUE(log.Contains("all levels finished what now?"));
  TakeDialogEvents();
  order->LevelCompletedDialogClosed();
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close GamePlayMenu", "show AllLevelsCompletedDialog"));

  // Played again as the frontier it is a repeat (no points, no first-time reward) and stays
  // FinalFinished.
  const int score = Preferences::GetInt("previousScore");
  for (int replay = 0; replay < 2; ++replay) {
    order->SpawnLevelByIndex(1, true);
    EXPECT_TRUE(order->isActiveLevelPlaying);
    RunFor(1.1);
    Broadcast("Finish level");
    EXPECT_EQ(LevelDoneDialog::levelDoneState, LevelDoneDialog::LevelDoneState::NthTime);
    EXPECT_EQ(StoredState("B"), "FinalFinished");
    EXPECT_EQ(Preferences::GetInt("previousScore"), score);
    order->LevelCompletedDialogClosed();
  }
}

TEST_F(LevelOrderTest, AReplayUnlocksOnlyALockedNextLevelAndReturnsToTheLevelSelect) {
  Stored("A", "Completed");
  Stored("B", "Completed");
  Stored("C", "Active");
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}, {"C", LevelState::Locked}, {"D", LevelState::Locked}});
  Launch();
  order->SpawnLevelByIndex(0, false);
  EXPECT_FALSE(order->isActiveLevelPlaying);
  EXPECT_EQ(Loaded()->levelName, "A");
  EXPECT_EQ(Loaded()->levelIndex, 0);
  RunFor(1.1);
  Broadcast("Finish level");
  EXPECT_EQ(LevelDoneDialog::levelDoneState, LevelDoneDialog::LevelDoneState::NthTime);
  EXPECT_EQ(StoredState("B"), "Completed");
  EXPECT_EQ(order->activeLevelIndex, 2);
  TakeDialogEvents();
  order->LevelCompletedDialogClosed();
  EXPECT_EQ(Loaded()->levelName, "C");
  EXPECT_EQ(order->startedLevelIndex, 2);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close GamePlayMenu", "show ChooseLevel"));

  // A replay just before a locked level unlocks it.
  order->finalLevels[1]->levelState = LevelState::Locked;
  order->SpawnLevelByIndex(0, true);
  RunFor(1.1);
  Broadcast("Finish level");
  EXPECT_EQ(StoredState("B"), "Active");
  EXPECT_EQ(order->activeLevelIndex, 2);
}

TEST_F(LevelOrderTest, WallTable) {
  struct Case {
    std::vector<std::pair<LevelState, DownloadState>> entries;
    bool wall;
    const char* line;
  };
  const auto L = LevelState::Locked;
  const auto C = LevelState::Completed;
  const auto In = DownloadState::InBuild;
  const auto Dl = DownloadState::Downloaded;
  const auto No = DownloadState::NotDownloaded;
  const Case cases[] = {
      {{{C, In}, {C, No}}, false, "numberOfLockedLevels == 0 FALSE"},
      {{{C, In}, {L, In}, {L, No}}, true, "TRUE TRUE TRUE numberOfAvailableLevels : 1 numberOfLockedLevels : 2"},
      {{{C, In}, {L, In}}, false, "FALSE FALSE FALSE"},
      {{{C, In}, {L, No}}, true, "TRUE TRUE TRUE numberOfAvailableLevels : 0 numberOfLockedLevels : 1"},
      {{{L, In}, {L, Dl}, {L, No}}, false, "numberOfAvailableLevels > 1 FALSE"},
      {{{L, No}, {L, No}}, true, "TRUE TRUE TRUE numberOfAvailableLevels : 0 numberOfLockedLevels : 2"},
  };
  Authored({});
  order->SetEnabled(false);
  for (const Case& c : cases) {
    order->finalLevels.clear();
    for (const auto& [state, download] : c.entries) {
      SingleLevel* level = Level("W" + std::to_string(levels.size()), state);
      level->downloadState = download;
      order->finalLevels.emplace_back(level);
    }
    log.Clear();
    EXPECT_EQ(order->IsWallHit(), c.wall) << c.line;
    EXPECT_TRUE(log.Contains(std::string("LEVEL ORDER IS WALL HIT ") + c.line)) << log.Dump();
  }
}

TEST_F(LevelOrderTest, LastDownloadedLevelAndAllCompleted) {
  Authored({});
  order->SetEnabled(false);
  for (int i = 0; i < 7; ++i) order->finalLevels.emplace_back(Level("D" + std::to_string(i), LevelState::Completed));
  EXPECT_EQ(order->GetIndexLastDownloadedLevel(), 6);
  order->finalLevels[5]->downloadState = DownloadState::NotDownloaded;
  order->finalLevels[6]->downloadState = DownloadState::NotDownloaded;
  EXPECT_EQ(order->GetIndexLastDownloadedLevel(), 5);

  order->defaultLevels = order->finalLevels;
  EXPECT_TRUE(order->AreAllLevelsCompleted());
  for (LevelState s : {LevelState::Skipped, LevelState::FinalFinished, LevelState::FinalSkipped}) {
    order->defaultLevels[3]->levelState = s;
    EXPECT_FALSE(order->AreAllLevelsCompleted()) << engine::EnumName(s);
  }
}

TEST_F(LevelOrderTest, TheDownloadCheckRunsOnceAfterTheFirstLoadAndAgainWhenTheFrontierStarts) {
  auto* downloads = CreateWith<OrderRecordingDownloads>("Downloads");
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  RunFrames(10);
  EXPECT_THAT(downloads->calls, ElementsAre("check A union", "check B union", "loaded true"));
  downloads->calls.clear();

  // A second load does not start it again.
  order->SpawnLevelByIndex(0, true);
  RunFor(1.2);
  EXPECT_TRUE(downloads->calls.empty());

  // The frontier starting restarts it; a restart stops the running one.
  order->ActiveLevelStarted();
  order->ActiveLevelStarted();
  RunFrames(10);
  EXPECT_THAT(downloads->calls, ElementsAre("check A union", "check A union", "check B union", "loaded true"));
}

TEST_F(LevelOrderTest, AtTheWallTheFrontierDoesNotStart) {
  auto* downloads = CreateWith<OrderRecordingDownloads>("Downloads");
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  order->startedLevelIndex = 1;
  RunFrames(10);
  downloads->calls.clear();
  downloads->wall = true;
  order->ActiveLevelStarted();
  EXPECT_THAT(downloads->calls, ElementsAre("check A union", "loaded false"));
  EXPECT_FALSE(order->isActiveLevelPlaying);
  EXPECT_EQ(order->startedLevelIndex, 1);
}

TEST_F(LevelOrderTest, StartingTheFrontierReloadsItWhenAnotherLevelIsLoaded) {
  Stored("A", "Completed");
  Stored("B", "Active");
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}});
  Launch();
  loader->singleLevel = order->finalLevels[0];  // as after a replay left unfinished
  order->finalLevels[0]->levelIndex = 0;
  order->ActiveLevelStarted();
  EXPECT_EQ(Loaded()->levelName, "B");
  EXPECT_EQ(Loaded()->levelIndex, 1);
  EXPECT_EQ(order->startedLevelIndex, 1);
  EXPECT_TRUE(order->isActiveLevelPlaying);
}

// Records the level order's calls out while a level is left or restarted.
class OrderRecordingBar : public AssetBar {
 public:
  std::vector<std::string>* calls = nullptr;
  void Deselect(bool fadeIn) override { calls->push_back(fadeIn ? "deselect fading" : "deselect"); }
};
class OrderRecordingBlur : public BlurRenderer {
 public:
  std::vector<std::string>* calls = nullptr;
  void ShowBlurAndDisableNextHideBlur() override { calls->push_back("blur over next hide"); }
};
class RecordingReader : public Controller {
 public:
  std::vector<std::string>* calls = nullptr;
  void ForceRelease() override { calls->push_back("release touch"); }
};

class LeavingLevelTest : public LevelOrderTest {
 protected:
  LeavingLevelTest() {
    CreateWith<OrderRecordingBar>("Bar")->calls = &calls;
    CreateWith<OrderRecordingBlur>("Blur")->calls = &calls;
    auto* input = CreateWith<InputManager>("Input");
    Stored("A", "Completed");
    Stored("B", "Completed");
    Stored("C", "Active");
    Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}, {"C", LevelState::Locked}});
    Launch();
    // In place of the touch reader the hub makes when it starts.
    auto* reader = CreateWith<RecordingReader>("Reader");
    reader->calls = &calls;
    input->controller = reader;
    calls.clear();
  }
  int Loads() const { return log.CountContaining("<color=red>LOAD LEVEL"); }

  std::vector<std::string> calls;
};

TEST_F(LeavingLevelTest, PlayLoadsTheFrontierOnceAfterALaunchOrALeftReplay) {
  // After a launch the frontier (index 2) is loaded behind the menu: Play only starts it.
  log.Clear();
  order->ActiveLevelStarted();
  EXPECT_EQ(Loads(), 0);
  EXPECT_EQ(order->startedLevelIndex, 2);

  // A replay left unfinished loads the frontier back; Play then starts it without a reload.
  order->SpawnLevelByIndex(0, false);
  RunFor(1.1);
  log.Clear();
  order->ExitNotFinishedLevel();
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(Loaded()->levelName, "C");
  RunFor(1.1);
  order->ActiveLevelStarted();
  EXPECT_EQ(Loads(), 1) << log.Dump();
  EXPECT_EQ(Loaded()->levelName, "C");
  EXPECT_TRUE(order->isActiveLevelPlaying);
}

TEST_F(LeavingLevelTest, ExitingAnUnfinishedLevel) {
  // The frontier stays loaded behind the main menu.
  order->ActiveLevelStarted();
  log.Clear();
  order->ExitNotFinishedLevel();
  EXPECT_THAT(calls, ElementsAre("release touch"));
  EXPECT_EQ(Loads(), 0);
  EXPECT_EQ(Loaded()->levelName, "C");

  // A replay: the frontier is loaded under the blur; what was started is left as it is.
  order->SpawnLevelByIndex(1, true);
  RunFor(1.1);
  calls.clear();
  log.Clear();
  order->ExitNotFinishedLevel();
  EXPECT_THAT(calls, ElementsAre("release touch", "blur over next hide", "deselect"));
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(Loaded()->levelName, "C");
  EXPECT_EQ(order->startedLevelIndex, 1);
  EXPECT_FALSE(order->isActiveLevelPlaying);
  EXPECT_EQ(StoredState("B"), "Completed");
}

TEST_F(LeavingLevelTest, RestartingReloadsTheStartedLevelEvenTheFrontier) {
  for (int started : {2, 0}) {
    SCOPED_TRACE(started);
    if (started == 2)
      order->ActiveLevelStarted();
    else
      order->SpawnLevelByIndex(0, false);
    RunFor(1.1);
    calls.clear();
    log.Clear();
    order->RestartLevel();
    // The touch is let go and the bar emptied before the old content goes.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "release touch");
    EXPECT_EQ(calls[1], "deselect");
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(Loaded(), order->finalLevels[started].get());
    EXPECT_EQ(Loaded()->levelIndex, started);
    EXPECT_EQ(order->startedLevelIndex, started);
    EXPECT_EQ(order->isActiveLevelPlaying, started == 2);
  }
  EXPECT_EQ(order->activeLevelIndex, 2);
  EXPECT_EQ(StoredState("C"), "Active");
}

TEST_F(LevelOrderTest, DevelopmentNeighboursWrapAround) {
  Authored({{"A", LevelState::Locked}, {"B", LevelState::Locked}, {"C", LevelState::Locked}});
  order->SetEnabled(false);
  SingleLevel* a = order->defaultLevels[0].get();
  SingleLevel* c = order->defaultLevels[2].get();
  EXPECT_EQ(order->GetNextDefaultSingleLevel(c), a);
  EXPECT_EQ(order->GetPreviousDefaultSingleLevel(a), c);
  EXPECT_EQ(order->GetNextDefaultSingleLevel(Level("Other")), nullptr);
  order->UnlockAllLevelsUntil(1);
  EXPECT_EQ(a->levelState, LevelState::Completed);
  EXPECT_EQ(order->defaultLevels[1]->levelState, LevelState::Active);
  EXPECT_FALSE(Preferences::HasKey("LevelStateOffice01A"));
}

}  // namespace
}  // namespace shell_testing
