/*
 * Runs the level loader through whole loads against a temporary content folder and checks what it
 * requests, creates, logs and announces, and in which order. LoadingTest builds the scene; its
 * tests create a loader, call LoadLevel and then step frames or run the clock. Order is checked in
 * two ways: a scripted content source holds requests until the test answers them, and recording
 * subclasses write trace lines into the engine log. FirstCloseTest and the two tests after it
 * cover the loading screen: where its first close leads, when the ad services start, and the
 * splash on narrow screens. Events, preferences and singletons are static, so the order of setup
 * and cleanup matters.
 */
#include "shell/level_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/economy_manager.h"
#include "engine/content/content_system.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_object_events.h"
#include "level/interactables/interaction_controller.h"
#include "level/reactions/reaction_controller.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/blur_renderer.h"
#include "services/ads_manager.h"
#include "services/user_earnings_controller.h"
#include "shell/addressables_holder.h"
#include "shell/asset_management_controller.h"
#include "shell/gameplay_screen.h"
#include "shell/level_order.h"
#include "shell/load_panel_ipad_fix.h"
#include "shell/loading_panel.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Debug;
using engine::Preferences;
using Holder = AddressablesHolder::AddressableType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Content of four levels: "Office_T" (two interactables, a zone holder whose content answers
// "Level Loaded" by showing a sign, and the world's scenery); "Office_R", one of whose two
// interactables is remote and cannot be downloaded; "Office_B", one of whose two built-in
// interactables names a file that does not exist; "Office_C", with a broken built-in file and a
// remote one that cannot be downloaded.
constexpr const char* kCatalog = R"({"remote": {"folder": "remote"}, "locations": [
  {"address": "T/Door", "labels": ["InteractableAssets", "Office_T"], "file": "t/door.json"},
  {"address": "T/Lamp", "labels": ["InteractableAssets", "Office_T"], "file": "t/lamp.json"},
  {"address": "T/Zones", "labels": ["ZoomZoneAssets", "Office_T"], "file": "t/zones.json"},
  {"address": "W/Scenery", "labels": ["Environment", "Office01"], "file": "w/scenery.json"},
  {"address": "R/Offline", "labels": ["InteractableAssets", "Office_R"], "file": "r/offline.json", "remote": true, "size": 40,
   "hash": "3a7bd3e2360a3d29eea436fcfb7e44c735d117c42d1c1835420b6b9942dd4f1b"},
  {"address": "R/Chair", "labels": ["InteractableAssets", "Office_R"], "file": "b/chair.json"},
  {"address": "B/Missing", "labels": ["InteractableAssets", "Office_B"], "file": "b/missing.json"},
  {"address": "B/Chair", "labels": ["InteractableAssets", "Office_B"], "file": "b/chair.json"},
  {"address": "C/Broken", "labels": ["InteractableAssets", "Office_C"], "file": "c/broken.json"},
  {"address": "C/Offline", "labels": ["InteractableAssets", "Office_C"], "file": "r/offline.json", "remote": true, "size": 40,
   "hash": "3a7bd3e2360a3d29eea436fcfb7e44c735d117c42d1c1835420b6b9942dd4f1b"}
]})";

// An animator with the loading screen's bool "ShowLoading".
engine::Animator* LoadingAnimator(engine::SceneObject* o, std::unique_ptr<engine::AnimatorController>& controller) {
  // The animator gets just a raw pointer, so the caller's unique_ptr has to outlive it; the
  // fixtures keep it as a member for that reason.
  controller = std::make_unique<engine::AnimatorController>();
  controller->AddParameter("ShowLoading", engine::AnimatorParameterType::Bool);
  auto* animator = o->AddComponent<engine::Animator>();
  animator->controller = controller.get();
  return animator;
}

// Writes to the engine log instead of a list of its own, so that traced calls and ordinary log
// lines can be compared in one sequence by TraceLines.
class Trace {
 public:
  static void Note(const std::string& what) { Debug::Log("trace: " + what); }
};

// Like the recorders below, it replaces the real work with a note and does not call the base
// class, so the wiring test sees the call and nothing that would follow from it.
class RecordingZones : public ZoomZoneController {
 public:
  void Setup() override { Trace::Note("zones setup"); }
};
// Notes whether the static level was already set, which shows that LoadingFinished assigns it
// before the hint setup.
class RecordingHints : public HintManager {
 public:
  void Setup() override {
    Trace::Note(Interfaces::SingleLevelController::staticLevel ? "hints setup with level" : "hints setup without level");
  }
};
class RecordingHand : public HintHandController {
 public:
  void Setup() override { Trace::Note("hand setup"); }
};
// Deselect records its argument too: DestroyCurrent passes false, so the expected note is "bar
// deselect" without "fading".
class RecordingBar : public AssetBar {
 public:
  void Setup() override { Trace::Note("bar setup"); }
  void Deselect(bool fadeIn) override { Trace::Note(fadeIn ? "bar deselect fading" : "bar deselect"); }
};
// Notes whether the per-level counters of the economy are still to be cleared.
bool EconomyCleared() {
  // Without an economy manager the answer is false. The wiring test sets the counter to 3
  // beforehand, so 0 means that the economy's Setup has run.
  const Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  return economy && economy->numberOfHintsOnLevel == 0;
}
// The expected note is plain "camera setup"; the longer one would mean that the economy was set up
// before the camera.
class RecordingCamera : public CameraMoveController {
 public:
  void Setup() override { Trace::Note(EconomyCleared() ? "camera setup after the economy" : "camera setup"); }
};
class RecordingBlur : public BlurRenderer {
 public:
  void HideBlur() override { Trace::Note("blur hide"); }
};
// Stands in for the download controller: the first note belongs to a failed pass, the second to
// the wiring after a good one, and the third carries the flag it was called with.
class RecordingDownloads : public AssetManagementController {
 public:
  void NoInternetOnLevelLoadShown() override { Trace::Note("check connection"); }
  void StopCheckingOnRepeat() override { Trace::Note("stop checking"); }
  void LevelsLoaded(bool onGameStarted) override { Trace::Note(onGameStarted ? "levels loaded true" : "levels loaded false"); }
};

// A content folder of its own, and a scene with the hub, the level runtime's controllers, the
// holders under the room, the loader and the loading screen.
class LoadingTest : public ShellFixture {
 protected:
  LoadingTest() {
    engine::Paths::SetContentFolder(folder.path());
    folder.Write("catalog.json", kCatalog);
    folder.Write("t/door.json", R"({"templates": [{"name": "Door"}]})");
    folder.Write("t/lamp.json", R"({"templates": [{"name": "Lamp"}]})");
    // The sign starts inactive and the listener beside it toggles it on "Level Loaded". An active
    // sign after a load therefore proves that the new reaction was subscribed before the
    // announcement.
    folder.Write("t/zones.json", R"({"templates": [{"name": "Zones", "children": [
      {"id": "sign", "name": "Sign", "active": false},
      {"name": "Listener", "components": [{"type": "ReactionObject", "fields": {"reactionEvents": [
        {"reactionId": "Level Loaded", "reactionType": "Toggle", "toogleSelf": false, "objectToToggle": {"ref": "sign"}}]}}]}
    ]}]})");
    folder.Write("w/scenery.json", R"({"templates": [{"name": "Scenery"}]})");
    folder.Write("b/chair.json", R"({"templates": [{"name": "Chair"}]})");
    // The file exists but names an unknown component type, so it fails on its content, unlike
    // b/missing.json, which is not written at all.
    folder.Write("c/broken.json", R"({"templates": [{"name": "Broken", "components": [{"type": "NoSuchType"}]}]})");

    Hub();
    engine::SceneObject* runtime = Create("Level");
    reactions = runtime->AddComponent<ReactionController>();
    runtime->AddComponent<Interfaces::Interactable::InteractableObjectEvents>();
    controller = runtime->AddComponent<Interfaces::SingleLevelController>();
    room = CreateWith<Interfaces::Interactable::InteractionController>("Room");
    loaderObject = Create("Loader");
    // The order fixes the indices the tests use: 0 interactables, 1 zones, 2 scenery. Each object
    // is named after its type, which is the name HolderFill logs.
    for (Holder type : {Holder::InteractableAssets, Holder::ZoomZoneAssets, Holder::Environment}) {
      auto* h = Create(engine::EnumName(type), &room->gameObject())->AddComponent<AddressablesHolder>();
      h->type = type;
      holders.push_back(h);
    }
    level = Level("Office_T");
  }
  ~LoadingTest() override {
    // The destructor body runs before the members are destroyed, so the engine restarts while the
    // temporary folder and the animator controller still exist. The default content folder is put
    // back for the tests that follow.
    RestartEngine();
    engine::Paths::SetContentFolder("content");
  }

  // The loader over the three holders (woken now).
  LevelManager* Loader(SingleLevel* l) {
    // Adding the component wakes it, which empties the static events, so a test that listens to
    // them has to subscribe after this call. The fields can be set later because LoadLevel is what
    // reads them.
    loader = loaderObject->AddComponent<LevelManager>();
    for (AddressablesHolder* h : holders) loader->holders.emplace_back(h);
    loader->singleLevel = l;
    return loader;
  }
  LoadingPanel* Panel() {
    engine::SceneObject* o = Create("Loading");
    LoadingAnimator(o, animatorController);
    panel = o->AddComponent<LoadingPanel>();
    return panel;
  }
  // Requests to this source stay pending until the test completes or fails them. It has to be
  // installed before LoadLevel, which issues the first request at once.
  engine::ScriptedContentSource& Scripted() {
    return engine::ContentSystem::Get().InstallSource<engine::ScriptedContentSource>();
  }
  // Released instances live on until the end of the frame, so children already marked for
  // destruction are left out.
  std::vector<std::string> Children(int holder) const {
    std::vector<std::string> out;
    for (engine::SceneObject* c : holders[holder]->gameObject().transform().children())
      if (!c->destroyPending()) out.push_back(c->name());
    return out;
  }
  // Returns the traced calls without their prefix, in log order, and mixes in ordinary lines that
  // equal one of `alsoExact`. The 7 cut off is the length of "trace: ".
  std::vector<std::string> TraceLines(std::initializer_list<const char*> alsoExact = {}) const {
    std::vector<std::string> out;
    for (const engine::LogLine& l : log.lines()) {
      if (l.text.rfind("trace: ", 0) == 0) out.push_back(l.text.substr(7));
      for (const char* exact : alsoExact)
        if (l.text == exact) out.push_back(l.text);
    }
    return out;
  }

  // Owned by the fixture, as is animatorController; the raw pointers below refer to objects that
  // belong to the scene.
  engine::testing::TempFolder folder;
  ReactionController* reactions = nullptr;
  Interfaces::SingleLevelController* controller = nullptr;
  Interfaces::Interactable::InteractionController* room = nullptr;
  engine::SceneObject* loaderObject = nullptr;
  std::vector<AddressablesHolder*> holders;
  SingleLevel* level = nullptr;
  LevelManager* loader = nullptr;
  LoadingPanel* panel = nullptr;
  std::unique_ptr<engine::AnimatorController> animatorController;
};

TEST_F(LoadingTest, HoldersFillStrictlyInOrderWithTheirLabelSets) {
  auto& source = Scripted();
  Loader(level)->LoadLevel();
  std::vector<std::string> requests;
  // Seven requests are expected: three lookups and four instances. The limit of 40 frames ends the
  // loop if the loader stalls, and the list comparison then shows how far it came.
  for (int frame = 0; frame < 40 && requests.size() < 7; ++frame) {
    // The loader waits for each answer before asking for more, so there is never more than one
    // open request.
    ASSERT_LE(source.pendingCount(), 1u) << "two requests at once";
    if (source.pendingCount() == 1) {
      requests.push_back(source.pending(0).description());
      source.Complete(0);
    }
    Step();
  }
  EXPECT_THAT(requests, ElementsAre("locate InteractableAssets+Office_T (intersection)", "instantiate T/Door",
                                    "instantiate T/Lamp", "locate ZoomZoneAssets+Office_T (intersection)",
                                    "instantiate T/Zones", "locate Environment+Office01 (intersection)",
                                    "instantiate W/Scenery"));
  // Gives the loader time to take in the last answer and finish the pass.
  RunFrames(2);
  EXPECT_THAT(Children(0), ElementsAre("Door(Clone)", "Lamp(Clone)"));
  EXPECT_THAT(Children(1), ElementsAre("Zones(Clone)"));
  EXPECT_THAT(Children(2), ElementsAre("Scenery(Clone)"));
  EXPECT_EQ(loader->holdersLoaded, 3);
  EXPECT_TRUE(log.Contains("loading.. SortWaitToCreate ZoomZoneAssets"));
  EXPECT_TRUE(log.Contains("loading.. success"));
}

TEST_F(LoadingTest, AFailedLocateShowsTheNoInternetDialogEmptiesTheHoldersAndRetriesAfterFiveSeconds) {
  auto* downloads = CreateWith<RecordingDownloads>("Downloads");
  (void)downloads;
  Panel();
  auto& source = Scripted();
  Loader(level)->LoadLevel();
  // Interactables arrive, then the zone holder's locate fails; the world scenery still loads.
  for (int frame = 0; frame < 40 && !log.Contains("loading.. failed show dialog"); ++frame) {
    if (source.pendingCount() == 1) {
      // Matches the zone holder's lookup by its label; no instance request follows, since a failed
      // lookup yields no locations.
      if (source.pending(0).description().find("ZoomZoneAssets") != std::string::npos)
        source.Fail(0, "offline");
      else
        source.Complete(0);
    }
    // No further step once the failure is logged, so that the checks see the same moment and the
    // five seconds are measured from here.
    if (!log.Contains("loading.. failed show dialog")) Step();
  }
  ASSERT_TRUE(log.Contains("loading.. locations failed"));
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show NoInternetLevelDialog"));
  EXPECT_TRUE(loader->didShowNoInternet);
  EXPECT_FALSE(loader->allLoaded);
  EXPECT_THAT(TraceLines(), ElementsAre("check connection"));
  // The partial content is gone at once.
  EXPECT_EQ(holders[0]->gameObject().transform().childCount(), 0);
  EXPECT_EQ(holders[2]->gameObject().transform().childCount(), 0);
  EXPECT_TRUE(Constants::loadingActive);

  // The retry delay is 5 s: nothing may be asked after 4.9 s, and after 5.1 s the first lookup has
  // to be open again.
  RunFor(4.9);
  EXPECT_EQ(source.pendingCount(), 0u);
  RunFor(0.2);
  ASSERT_EQ(source.pendingCount(), 1u);
  EXPECT_EQ(source.pending(0).description(), "locate InteractableAssets+Office_T (intersection)");

  // The connection is back: the next pass succeeds and the wiring closes the dialog.
  source.autoComplete = true;
  // autoComplete answers the requests still to come, while this call answers the one already
  // waiting. The 1.5 s after it cover the pass and the one second before the wiring.
  source.CompleteAll();
  RunFor(1.5);
  EXPECT_THAT(Children(0), ElementsAre("Door(Clone)", "Lamp(Clone)"));
  EXPECT_THAT(TakeDialogEvents(), ::testing::Contains("close NoInternetLevelDialog"));
  EXPECT_FALSE(loader->didShowNoInternet);
  EXPECT_FALSE(Constants::loadingActive);
}

TEST_F(LoadingTest, AFailedInstanceDoesNotStopTheOthersButThePassIsRetriedInFull) {
  auto& source = Scripted();
  SingleLevel* offline = Level("Office_R");
  Loader(offline)->LoadLevel();
  std::vector<std::string> requests;
  bool chairMade = false;
  for (int frame = 0; frame < 40 && !log.Contains("loading.. failed show dialog"); ++frame) {
    if (source.pendingCount() == 1) {
      requests.push_back(source.pending(0).description());
      // Completing lets the request run its course; R/Offline still fails, as its remote file is
      // not there to fetch.
      source.Complete(0);
    }
    // Sampled in each frame because the failed pass empties the holders as it ends; after the loop
    // the chair can no longer be seen.
    chairMade = chairMade || !Children(0).empty();
    Step();
  }
  // The requests after R/Offline show that a failed instance stops neither its own holder nor the
  // later ones. The zone lookup finds nothing for this level, so no instance request follows it.
  EXPECT_THAT(requests, ElementsAre("locate InteractableAssets+Office_R (intersection)", "instantiate R/Offline",
                                    "instantiate R/Chair", "locate ZoomZoneAssets+Office_R (intersection)",
                                    "locate Environment+Office01 (intersection)", "instantiate W/Scenery"));
  EXPECT_TRUE(chairMade);
  EXPECT_TRUE(log.Contains("loading.. handle failed R/Offline (r/offline.json)"));
  EXPECT_THAT(Children(0), ::testing::IsEmpty());
  EXPECT_THAT(Children(2), ::testing::IsEmpty());
  // Just past the 5 s delay: the retry starts again with the first holder and does not ask for the
  // failed file alone.
  RunFor(5.1);
  ASSERT_EQ(source.pendingCount(), 1u);
  EXPECT_EQ(source.pending(0).description(), "locate InteractableAssets+Office_R (intersection)");
}

TEST_F(LoadingTest, ABrokenBuiltInFileIsReportedOncePerLoadAndIsNoNetworkFault) {
  // Alone it does not stop the load: the level goes on without it and no dialog shows.
  Panel();
  Loader(Level("Office_B"))->LoadLevel();
  // Long enough for the one second before the wiring, yet far below the 5 s of a retry, so success
  // here means that the first pass was accepted.
  RunFor(1.5);
  EXPECT_TRUE(log.Contains("loading.. success"));
  EXPECT_THAT(Children(0), ElementsAre("Chair(Clone)"));
  EXPECT_THAT(TakeDialogEvents(), ::testing::Not(::testing::Contains("show NoInternetLevelDialog")));
  EXPECT_EQ(log.CountContaining("instantiate B/Missing", engine::LogLevel::Error), 1);
  EXPECT_FALSE(Constants::loadingActive);
  // A new load attempt reports it again, once.
  log.Clear();
  // LoadLevel forgets the recorded broken files, so the same file is tried and reported anew.
  loader->LoadLevel();
  RunFor(1.5);
  EXPECT_EQ(log.CountContaining("instantiate B/Missing", engine::LogLevel::Error), 1);

  // Beside a remote file that cannot be had, the retries for that one do not report it again.
  log.Clear();
  TakeDialogEvents();
  loader->singleLevel = Level("Office_C");
  loader->LoadLevel();
  // Passes start at about 0, 5, 10 and 15 s, and the next would come at 20 s. The remote file
  // therefore fails four times, while the broken built-in file is asked for in the first pass and
  // skipped in the other three.
  RunFor(16);
  EXPECT_EQ(log.Count("loading.. failed show dialog"), 4);  // the first pass and three retries
  EXPECT_EQ(log.CountContaining("instantiate C/Broken", engine::LogLevel::Error), 1) << log.Dump();
  EXPECT_EQ(log.CountContaining("instantiate C/Offline", engine::LogLevel::Error), 4);
}

TEST_F(LoadingTest, OnSuccessTheWiringRunsInItsFixedOrderOneSecondLater) {
  // With this marker present the first close of the loading screen leads to the main menu, which
  // the expected log lines below include.
  Preferences::SetString("FirstEntryWentToGameplay", "aaaa");
  CreateWith<RecordingDownloads>("Downloads");
  CreateWith<RecordingZones>("Zones");
  CreateWith<RecordingHints>("Hints");
  CreateWith<RecordingHand>("Hand");
  CreateWith<RecordingBar>("Bar");
  CreateWith<RecordingCamera>("Camera");
  CreateWith<RecordingBlur>("Blur");
  auto* economy = CreateWith<Economy::EconomyManager>("Economy");
  auto* order = CreateWith<LevelOrder>("Order");
  order->SetEnabled(false);
  Panel();
  Interfaces::Tasks::TaskCollection group;
  // Serves as a mark: SetAllNotCompleted is expected to clear it, and the listener below reads it
  // at the moment "Level Loaded" is announced.
  group.skipHint = true;
  level->taskCollection = {&group};
  reactions->hint.AddListener([&](const std::string& id, ReactionObject::CompletionType) {
    if (id == "Level Loaded") Trace::Note(group.skipHint ? "heard Level Loaded, script not cleared" : "heard Level Loaded");
  });
  Step();
  Loader(level);  // wakes, emptying the loader's events
  LevelManager::levelStarted.AddListener(
      [] { Trace::Note(EconomyCleared() ? "level started" : "level started before the economy"); });
  // A value other than 0 lets EconomyCleared tell the time before the economy's setup from the
  // time after it.
  economy->numberOfHintsOnLevel = 3;
  loader->LoadLevel();
  for (int frame = 0; frame < 30 && !log.Contains("loading.. success"); ++frame) Step();
  ASSERT_TRUE(log.Contains("loading.. success"));
  const double arrived = engine::Time::realtimeSinceStartupAsDouble();
  EXPECT_TRUE(TraceLines().empty());
  // 0.95 s after the pass nothing may have been wired; another 0.1 s passes the one second mark.
  RunFor(0.95);
  EXPECT_TRUE(TraceLines().empty());
  RunFor(0.1);
  EXPECT_NEAR(level->levelStartedTime, arrived + 1, 0.05);
  // The log lines mixed in place the end of the wiring as well: the blur goes after levelStarted,
  // and the loading screen closes before the level order reports the loaded level.
  EXPECT_THAT(TraceLines({"ILateShowTutorial: level started", "ADS_INT ON START LoadingPanel: isFirstLoad TRUE",
                          "<color=magenta>DialogShown: MainMenu</color>"}),
              ElementsAre("stop checking", "zones setup", "hints setup with level", "hand setup", "heard Level Loaded",
                          "bar setup", "camera setup", "level started", "ILateShowTutorial: level started", "blur hide",
                          "ADS_INT ON START LoadingPanel: isFirstLoad TRUE",
                          "<color=magenta>DialogShown: MainMenu</color>", "levels loaded true"));
  // The reactions of the new content were subscribed before "Level Loaded" was announced.
  RunFrames(2);
  EXPECT_TRUE(holders[1]->gameObject().transform().Find("Zones(Clone)/Sign")->gameObject().activeSelf());
  EXPECT_EQ(controller->level.get(), level);
  EXPECT_EQ(Interfaces::SingleLevelController::staticLevel.get(), level);
}

TEST_F(LoadingTest, WithNoHoldersThePassSucceedsAtOnce) {
  auto* l = loaderObject->AddComponent<LevelManager>();
  l->singleLevel = level;
  auto* info = CreateWith<engine::Text>("Info");
  l->levelInfoText = info;
  l->LoadLevel();
  // No holder means no wait: the pass runs to its end inside LoadLevel, so the line is there
  // without a single frame. The wiring still keeps its one second, as the text checks at 0.99 s
  // and 1.04 s show.
  EXPECT_TRUE(log.Contains("loading.. success"));
  RunFor(0.99);
  EXPECT_TRUE(info->text.empty());
  RunFor(0.05);
  EXPECT_EQ(info->text, "LVL Office_T");
}

TEST_F(LoadingTest, TheGameplayButtonsWaitForTheLoadAndTheBlurStaysOverTheLevelSelect) {
  auto* screen = CreateWith<GameplayScreen>("Gameplay");
  engine::SceneObject* help = Create("Help");
  auto* helpButton = help->AddComponent<engine::Button>();
  auto* exit = CreateWith<engine::Button>("Exit");
  screen->helpButton = help;
  screen->exitZoomZoneButton = exit;
  CreateWith<RecordingBlur>("Blur");
  Step();
  // Makes the level select the last opened dialog, the case in which LoadingFinished leaves the
  // blur alone.
  ui->showDialog.Invoke(DialogIDs::ChooseLevel);
  Loader(level)->LoadLevel();
  // Starting a load turns the help button off but leaves the exit button as it was. The test then
  // turns the exit button off itself, to show that the end of the load turns both on.
  EXPECT_FALSE(helpButton->interactable);
  EXPECT_TRUE(exit->interactable);
  exit->interactable = false;
  RunFor(1.5);
  EXPECT_TRUE(helpButton->interactable);
  EXPECT_TRUE(exit->interactable);
  EXPECT_THAT(TraceLines(), ::testing::IsEmpty());  // no blur hide under the level select
}

TEST_F(LoadingTest, DestroyingTheCurrentLevelReleasesItsContentAtTheEndOfTheFrame) {
  CreateWith<RecordingBar>("Bar");
  Loader(level)->LoadLevel();
  RunFor(1.5);
  ASSERT_THAT(Children(0), ElementsAre("Door(Clone)", "Lamp(Clone)"));
  // A Ref turns false once its object is destroyed, so it can be tested safely where a raw pointer
  // could not.
  engine::Ref<engine::SceneObject> door = &holders[0]->gameObject().transform().GetChild(0)->gameObject();
  // Not created by the content system, so ReleaseInstance does not take it and EmptyHolders has to
  // destroy it itself.
  engine::SceneObject* stray = Create("Stray", &holders[2]->gameObject());
  engine::Ref<engine::SceneObject> strayRef = stray;
  // Drops the notes of the load, so that the trace below holds just what DestroyCurrent causes.
  log.Clear();
  loader->DestroyCurrent();
  EXPECT_TRUE(door);  // still there until the end of the frame
  EXPECT_THAT(TraceLines(), ElementsAre("bar deselect"));
  Step();
  EXPECT_FALSE(door);
  EXPECT_FALSE(strayRef);
  EXPECT_EQ(holders[1]->gameObject().transform().childCount(), 0);
}

// The loading screen over a launch: the level order with one level, the loader without holders.
class FirstCloseTest : public ShellFixture {
 protected:
  // Builds the scene and runs one frame, in which the level order starts the load. With
  // loadFromScene the loader is given its level beforehand; otherwise the order takes it from
  // defaultLevels.
  void Launch(bool loadFromScene) {
    Hub();
    CreateWith<ReactionController>("Reactions");
    input = CreateWith<InputManager>("Input");
    engine::SceneObject* o = Create("Loading");
    animator = LoadingAnimator(o, animatorController);
    panel = o->AddComponent<LoadingPanel>();
    loader = CreateWith<LevelManager>("Loader");
    order = CreateWith<LevelOrder>("Order");
    order->levelManager = loader;
    order->loadFromScene = loadFromScene;
    SingleLevel* l = Level("L1");
    order->defaultLevels.emplace_back(l);
    if (loadFromScene) loader->singleLevel = l;
    Step();
  }
  std::unique_ptr<engine::AnimatorController> animatorController;
  InputManager* input = nullptr;
  engine::Animator* animator = nullptr;
  LoadingPanel* panel = nullptr;
  LevelManager* loader = nullptr;
  LevelOrder* order = nullptr;
};

TEST_F(FirstCloseTest, TheVeryFirstCloseGoesStraightToTheLevelLaterOnesToTheMainMenu) {
  // One launch: the preference key present beforehand (null for none), whether the level comes
  // from the scene, the dialog expected at the first close, and whether the level then counts as
  // being played.
  struct Case {
    const char* marker;
    bool loadFromScene;
    const char* shown;
    bool started;
  };
  // Either marker sends the first close to the main menu, but a level loaded from the scene goes
  // to gameplay even with "firstPlay" present.
  const Case cases[] = {
      {nullptr, false, "show GamePlayMenu", true},
      {"FirstEntryWentToGameplay", false, "show MainMenu", false},
      {"firstPlay", false, "show MainMenu", false},
      {"firstPlay", true, "show GamePlayMenu", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker ? c.marker : "no marker");
    // Each case has to look like a fresh start, so engine and statics are reset before the marker
    // is written and the scene is built.
    RestartEngine();
    ResetStatics();
    if (c.marker) Preferences::SetString(c.marker, "sss");
    Launch(c.loadFromScene);
    EXPECT_TRUE(Constants::loadingActive);
    EXPECT_TRUE(animator->GetBool("ShowLoading"));
    EXPECT_FALSE(input->isBlockerActive());
    // Discards what the launch itself raised, leaving the events of the close. The loader has no
    // holders, so the close follows about one second later, within the 1.1 s.
    TakeDialogEvents();
    RunFor(1.1);
    EXPECT_THAT(TakeDialogEvents(), ElementsAre(c.shown));
    EXPECT_EQ(order->isActiveLevelPlaying, c.started);
    EXPECT_FALSE(Constants::loadingActive);
    EXPECT_FALSE(animator->GetBool("ShowLoading"));
    EXPECT_TRUE(input->isBlockerActive());
    // Without a marker the close has to write this key itself; with one, the first half of the
    // condition is not required.
    EXPECT_TRUE(Preferences::HasKey("FirstEntryWentToGameplay") || c.marker);
    if (!c.marker) {
      EXPECT_EQ(Preferences::GetString("FirstEntryWentToGameplay"), "aaaa");
    }
    EXPECT_FALSE(panel->isFirstLoad);

    // Later closes only hide the screen.
    loader->LoadLevel();
    RunFor(1.1);
    EXPECT_TRUE(TakeDialogEvents().empty());
    EXPECT_TRUE(log.Contains("ADS_INT ON START LoadingPanel: isFirstLoad false"));
  }
}

// Goes through the conditions one by one: no earnings controller, a first period, a later period
// without an ad manager, and finally an ad manager that appears while the screen is waiting for
// it.
TEST_F(ShellFixture, TheOutsideServicesStartOnceFromTheLoadingScreenOnLaterPeriods) {
  engine::SceneObject* o = Create("Loading");
  auto* panel = o->AddComponent<LoadingPanel>();
  panel->ShowLoading();  // no play-period counter: nothing
  CreateWith<UserEarningsController>("Earnings");
  panel->ShowLoading();  // one period: nothing
  EXPECT_FALSE(panel->adsInit);
  Preferences::SetInt("SessionsCount", 2);
  panel->ShowLoading();  // no ad manager yet: waits for it
  // A second call during the wait must not lead to a second start; the count of 1 at the end
  // covers this.
  panel->ShowLoading();
  RunFor(0.3);
  EXPECT_FALSE(panel->adsInit);
  // Replaces the real start-up with a counter, so no ad service is contacted.
  struct CountingAds : AdsManager {
    int initialized = 0;
    void InitializeAll() override { ++initialized; }
  };
  auto* ads = CreateWith<CountingAds>("Ads");
  RunFor(0.2);
  EXPECT_TRUE(panel->adsInit);
  // Once adsInit is set, showing the screen again must not start the services again.
  panel->ShowLoading();
  EXPECT_EQ(ads->initialized, 1);
  EXPECT_EQ(log.Count("ADS_INT ON START MOBILE ADS INITIALIZE ALL"), 1);
}

TEST_F(ShellFixture, TheLoadingScreenSplashOnNarrowScreens) {
  auto* camera = Create("Main Camera");
  camera->SetTag(engine::Camera::kMainCameraTag);
  camera->AddComponent<engine::Camera>();
  engine::SceneObject* splash = Create("Splash");
  auto* logo = Create("Logo")->AddComponent<engine::RectTransform>();
  struct Case {
    int width, height;
    bool splash;
    float logoY;
  };
  // The width to height ratios are 1.33, 1.5 and 1.6. The first two show the splash and put the
  // logo at 160, the third hides the splash and puts it at 188.7, so the change lies between 1.5
  // and 1.6.
  for (const Case& c : {Case{2048, 1536, true, 160}, Case{1620, 1080, true, 160}, Case{1728, 1080, false, 188.7f}}) {
    engine::Screen::SetSize(c.width, c.height);
    engine::SceneObject* o = Create("Fix");
    // Kept inactive while the fields are filled in, so that the component finds them set when
    // SetActive(true) wakes it.
    o->SetActive(false);
    auto* fix = o->AddComponent<LoadPaneliPadFix>();
    fix->iPadSplash = splash;
    fix->iPadLogo = logo;
    o->SetActive(true);
    EXPECT_EQ(splash->activeSelf(), c.splash) << c.width;
    EXPECT_FLOAT_EQ(logo->anchoredPosition().y, c.logoY) << c.width;
    EXPECT_EQ(logo->anchoredPosition().x, 0);
  }
  // The screen size is static, so it is set back for the tests that follow.
  engine::Screen::SetSize(1920, 1080);
}

}  // namespace
}  // namespace shell_testing
