#include "level/minigame/minigame_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/economy_manager.h"
#include "engine/content/content_document.h"
#include "guidance/hint_hand_controller.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/kv_minigame_blue.h"
#include "level/minigame/kv_minigame_red.h"
#include "level/level_test_fixture.h"
#include "level/minigame/mini_game_finisher.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/minigame/skip_mini_game_fix.h"
#include "shell/gameplay_screen.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> g_controllerCalls;

class RecordingScreen : public GameplayScreen {
 public:
  void MiniGameOpen() override { g_controllerCalls.push_back("open"); }
  void MiniGameClose() override { g_controllerCalls.push_back("close"); }
};

class RecordingHand : public HintHandController {
 public:
  void ShowPointerClickOnPosition(engine::SceneObject* target, bool loop, bool ui, bool tutorial) override {
    HintHandController::ShowPointerClickOnPosition(target, loop, ui, tutorial);
    g_controllerCalls.push_back("tap " + (target ? target->name() : std::string("none")) + (loop ? " loop" : "") +
                      (ui ? " ui" : " world") + (tutorial ? " tutorial" : ""));
  }
  void StopHint() override {
    HintHandController::StopHint();
    g_controllerCalls.push_back("stop");
  }
};

// A minigame with a completion list, won by code.
class ProbeMinigame : public MiniGameInputController {
 public:
  KvEventSystem onComplete;
  void Pressed(engine::Vector3, engine::RaycastHit2D hit) override {
    g_controllerCalls.push_back(gameObject().name() + ".Pressed " + (hit ? hit.gameObject->name() : "none"));
  }
  void Holding(engine::Vector3) override { g_controllerCalls.push_back(gameObject().name() + ".Holding"); }
  void Released(engine::Vector3, bool isClick, engine::RaycastHit2D) override {
    g_controllerCalls.push_back(gameObject().name() + ".Released click=" + std::to_string(isClick));
  }
  void FinishMinigame(bool includeEvents) { MinigameController::FinishMinigame(includeEvents, &onComplete); }
};

std::vector<std::string> Take() { return std::exchange(g_controllerCalls, {}); }

class MinigameTest : public LevelFixture {
 public:
  MinigameTest() {
    g_controllerCalls.clear();
    GameplayScreen::skipOnEnable = false;
    Create("Assets");
    host = CreateWith<MinigameController>("Minigames");
    AddController();
    reactions->hint.AddListener([](std::string id, CompletionType) { g_controllerCalls.push_back("reaction " + id); });
  }
  // A minigame's object: its collection named `name`, its marker and its puzzle.
  MinigameObject* Marker(const std::string& name, bool isInScene = false, bool active = true) {
    engine::SceneObject* o = scene().CreateInactiveObject(name);
    o->AddComponent<InteractableCollection>()->interactableName = name;
    auto* marker = o->AddComponent<MinigameObject>();
    marker->isInScene = isInScene;
    o->AddComponent<ProbeMinigame>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    if (active) o->SetActive(true);
    return marker;
  }
  MinigameController* host = nullptr;
};

TEST_F(MinigameTest, SetEndFinishReportsTheMinigameToTheTaskEngine) {
  Group("g", {Task({Cond(ConditionEvent::CompleteMiniGame, {"Safe"}, "safe solved")})});
  CreateWith<RecordingScreen>("Gameplay");
  MinigameObject* safe = Marker("Safe");
  MinigameObject* lamp = Marker("Lamp");
  Step();
  host->SetMinigame(lamp);
  Take();
  host->SetEndFinish(safe);
  EXPECT_EQ(host->currentMinigame.get(), safe);
  EXPECT_FALSE(safe->isActive);
  EXPECT_TRUE(lamp->isActive);
  EXPECT_FALSE(host->IsMiniGameActive());
  EXPECT_TRUE(host->IsMiniGameOpened());
  EXPECT_THAT(Take(), ElementsAre("close", "reaction safe solved", "reaction g"));
  EXPECT_TRUE(log.Contains("Minigame condition completed"));
}

TEST_F(MinigameTest, ASkipReportsTheSkipAndLeavesTheMinigameActive) {
  Group("g", {Task({Cond(ConditionEvent::MiniGameSkipped, {"Safe"}, "safe skipped")})});
  MinigameObject* safe = Marker("Safe");
  Step();
  host->SetMinigame(safe);
  host->Skip();
  EXPECT_TRUE(host->IsMiniGameActive());
  EXPECT_TRUE(safe->isActive);
  EXPECT_THAT(TakeHeard(), ElementsAre("safe skipped", "g"));
}

TEST_F(MinigameTest, WithoutACurrentMinigameFinishAndSkipOnlyLog) {
  int reported = 0;
  bus->completeMinigame.AddListener([&](InteractableObject*) { ++reported; });
  bus->skipMinigame.AddListener([&](InteractableObject*) { ++reported; });
  host->Finish();
  host->Skip();
  EXPECT_EQ(log.CountContaining("You must have an active mini game", engine::LogLevel::Error), 2);
  EXPECT_EQ(reported, 0);
  EXPECT_FALSE(host->IsMiniGameOpened());
  EXPECT_FALSE(host->IsInScene());
}

TEST_F(MinigameTest, FinishWithoutTheGameplayScreenOrTheBusStillEndsTheMinigame) {
  MinigameObject* safe = Marker("Safe");
  host->SetMinigame(safe);
  scene().DestroyImmediate(bus);
  bus = nullptr;
  host->Finish();
  EXPECT_FALSE(safe->isActive);
  EXPECT_EQ(log.CountContaining("No interaction bus", engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(MinigameTest, FinishMinigameFollowsTheActiveTestAndTheEventsFlag) {
  CreateWith<RecordingScreen>("Gameplay");
  MinigameObject* safe = Marker("Safe");
  auto* game = safe->GetComponent<ProbeMinigame>();
  game->onComplete.events.resize(1);
  game->onComplete.events[0].eventToInvoke.AddListener([] { g_controllerCalls.push_back("completion events"); });
  bus->completeMinigame.AddListener([](InteractableObject*) { g_controllerCalls.push_back("complete"); });
  Take();

  game->FinishMinigame(true);  // no current minigame
  EXPECT_THAT(Take(), IsEmpty());
  host->SetMinigame(safe);
  game->FinishMinigame(false);
  EXPECT_THAT(Take(), ElementsAre("close", "complete"));
  game->FinishMinigame(true);  // finished already
  EXPECT_THAT(Take(), IsEmpty());
  safe->EnableMiniGame();
  Take();
  game->FinishMinigame(true);
  EXPECT_THAT(Take(), ElementsAre("completion events", "close", "complete"));
}

TEST_F(MinigameTest, ThePlaceholdersFinishTheCurrentMinigameAndReportThemselves) {
  Group("g", {Task({Cond(ConditionEvent::CompleteMiniGame, {"Blue"}, "blue done")})});
  engine::SceneObject* o = scene().CreateInactiveObject("Blue");
  engine::SceneObject* child = Create("Board", o);
  o->AddComponent<InteractableCollection>()->interactableName = "Blue";
  auto* blue = o->AddComponent<KvMinigameBlue>();
  o->SetActive(true);
  EXPECT_TRUE(child->activeSelf());
  auto* red = CreateWith<KvMinigameRed>("Red");
  MinigameObject* safe = Marker("Safe");
  Step();

  blue->ActivateThisMG(safe);
  EXPECT_EQ(host->currentMinigame.get(), safe);
  blue->FinishMinigame(true);
  EXPECT_EQ(log.Count("<color=white>Nije bio moguc poziv Finish eventa.</color>"), 1);
  EXPECT_FALSE(safe->isActive);
  safe->EnableMiniGame();
  red->FinishMinigame(true);
  EXPECT_EQ(log.Count("<color=yellow>Nije bio moguc poziv Finish eventa.</color>"), 1);

  blue->CompleteBlue();
  EXPECT_THAT(TakeHeard(), ElementsAre("blue done", "g"));
  blue->SetEnabled(false);
  EXPECT_FALSE(child->activeSelf());
}

// ---- the marker's hooks ----

TEST_F(MinigameTest, AZoneMinigameEntersMinigameModeWhenEnabledAndLeavesItWhenDisabled) {
  CreateWith<RecordingScreen>("Gameplay");
  MinigameObject* safe = Marker("Safe");
  EXPECT_THAT(Take(), ElementsAre("open"));
  EXPECT_TRUE(log.Contains("MG nije u sceni i aktivan je: Safe"));
  safe->gameObject().SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("close"));

  MinigameObject* room = Marker("Shelf", true);
  EXPECT_THAT(Take(), ElementsAre("open"));
  EXPECT_TRUE(log.Contains("MG je u sceni i aktivan je: Shelf"));
  room->gameObject().SetActive(false);  // an in-room minigame stays in minigame mode
  MinigameObject* finished = Marker("Done", false, false);
  finished->isActive = false;
  finished->gameObject().SetActive(true);  // a finished minigame opens nothing
  finished->gameObject().SetActive(false);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(MinigameTest, AnInRoomMinigameEnabledBeforeTheScreenEntersMinigameModeAtTheEndOfTheFrame) {
  Marker("Shelf", true);
  Marker("Safe", false);  // in a zone: not retried
  EXPECT_THAT(Take(), IsEmpty());
  CreateWith<RecordingScreen>("Gameplay");  // exists before the frame ends
  Step();
  EXPECT_THAT(Take(), ElementsAre("open"));
  EXPECT_FALSE(GameplayScreen::skipOnEnable);
}

TEST_F(MinigameTest, AnInRoomMinigameRetriesOnlyOnce) {
  Marker("Shelf", true);
  Step();
  CreateWith<RecordingScreen>("Gameplay");
  Step();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(MinigameTest, EnablingAZoneMinigameWithoutTheScreenIsRememberedForTheScreen) {
  MinigameObject* safe = Marker("Safe");
  safe->DisableMiniGame();
  EXPECT_FALSE(safe->isActive);
  safe->EnableMiniGame();
  EXPECT_TRUE(GameplayScreen::skipOnEnable);
  EXPECT_TRUE(log.Contains("MG nije u sceni i aktivan je i upavo je enableovan: Safe"));
  engine::SceneObject* screen = scene().CreateInactiveObject("Gameplay");
  screen->AddComponent<RecordingScreen>();
  screen->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("open"));
  EXPECT_FALSE(GameplayScreen::skipOnEnable);
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_THAT(Take(), IsEmpty());

  MinigameObject* shelf = Marker("Shelf", true, true);
  Take();
  shelf->EnableMiniGame();  // in the room: nothing more
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(MinigameTest, MarkersRegisterThemselvesAsTheirFieldsSay) {
  struct Case {
    bool registerOnEnable, registerOnEnableIfActive, active, becomesCurrent;
  };
  const Case cases[] = {{false, false, true, false}, {true, false, false, true}, {false, true, true, true},
                        {false, true, false, false}};
  for (const Case& c : cases) {
    host->SetMinigame(nullptr);
    MinigameObject* m = Marker("Safe", false, false);
    m->registerOnEnable = c.registerOnEnable;
    m->registerOnEnableIfActive = c.registerOnEnableIfActive;
    m->isActive = c.active;
    m->gameObject().SetActive(true);
    EXPECT_EQ(host->currentMinigame.get() == m, c.becomesCurrent)
        << c.registerOnEnable << c.registerOnEnableIfActive << c.active;
  }
  MinigameObject* a = Marker("A");
  MinigameObject* b = Marker("B", true);
  a->SetCurrentMG(b);
  EXPECT_TRUE(host->IsInScene());
  b->SetAsCurrentMG(a);
  EXPECT_EQ(host->currentMinigame.get(), a);
  EXPECT_FALSE(host->IsInScene());
}

TEST_F(MinigameTest, TheSkipButtonSwitchOpensNowOrAtTheEndOfTheFrame) {
  MinigameObject* safe = Marker("Safe");
  safe->ActivateSkipButton(true);
  EXPECT_TRUE(log.Contains("Aktivira se skip mg dugme Safe"));
  CreateWith<RecordingScreen>("Gameplay");
  EXPECT_THAT(Take(), IsEmpty());
  Step();
  EXPECT_THAT(Take(), ElementsAre("open"));
  safe->ActivateSkipButton(true);
  safe->ActivateSkipButton(false);
  EXPECT_THAT(Take(), ElementsAre("open", "close"));
}

// ---- the step hint ----

class StepHintTest : public MinigameTest {
 public:
  StepHintTest() {
    CreateWith<RecordingHand>("Hand");
    marker = Marker("Safe");
    marker->keypadHint = true;
    for (const char* name : {"Step 1", "Step 2", "Step 3"}) {
      MinigameObject::KeypadSlot slot;
      slot.position = Create(name);
      marker->keypadSlots.push_back(slot);
    }
    marker->keypadSlots[0].done = true;
    Take();
  }
  MinigameObject* marker = nullptr;
};

TEST_F(StepHintTest, TheHandTapsTheNextOpenStepAndStopsAfterTheLast) {
  marker->ShowHint();
  EXPECT_TRUE(marker->hintPlaying);
  EXPECT_THAT(Take(), ElementsAre("stop", "tap Step 2 loop world"));
  marker->SetStepDone(1, true);
  EXPECT_THAT(Take(), ElementsAre("stop", "tap Step 3 loop world"));
  marker->SetStepDone(2, true);
  EXPECT_THAT(Take(), ElementsAre("stop"));
  EXPECT_FALSE(marker->hintPlaying);
  marker->SetStepDone(2, false);  // no hint running: only stored
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(marker->keypadSlots[2].done);
}

TEST_F(StepHintTest, WithoutTheStepHintNothingShows) {
  marker->keypadHint = false;
  marker->ShowHint();
  EXPECT_FALSE(marker->hintPlaying);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(StepHintTest, AStepOutsideTheSlotsIsIgnoredWithAnError) {
  marker->ShowHint();
  Take();
  marker->SetStepDone(3, true);
  marker->SetStepDone(-1, true);
  EXPECT_EQ(log.CountContaining("is not among the 3 keypad slots of Safe", engine::LogLevel::Error), 2);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(marker->hintPlaying);
}

// ---- small scene components ----

TEST_F(MinigameTest, TheFinisherKeepsTheLastActiveMarkerOfItsName) {
  Marker("Safe");
  MinigameObject* last = Marker("Safe");
  Marker("Safe", false, false);  // inactive: not looked at
  Marker("Lamp");
  auto* finisher = CreateWith<MiniGameFinisher>("Finisher");
  finisher->minigameName = "Safe";
  auto* none = CreateWith<MiniGameFinisher>("Nothing");
  none->minigameName = "Door";
  Step();
  EXPECT_EQ(finisher->minigame.get(), last);
  EXPECT_FALSE(none->minigame);
}

TEST_F(MinigameTest, TheSkipFixGivesWayToTheRealButtonWhileThereAreSkips) {
  Economy::Inventory::UserInventory wallet;
  CreateWith<Economy::EconomyManager>("Economy")->inventory = &wallet;
  engine::SceneObject* real = Create("Skip");
  real->SetActive(false);
  auto fix = [&] {
    engine::SceneObject* o = scene().CreateInactiveObject("Placeholder");
    o->AddComponent<SkipMiniGameFix>()->SkipMiniGameBtn = real;
    o->SetActive(true);
    return o;
  };
  wallet.skipsBalance = 0;
  engine::SceneObject* kept = fix();
  EXPECT_TRUE(kept->activeSelf());
  EXPECT_FALSE(real->activeSelf());
  wallet.skipsBalance = 1;
  engine::SceneObject* swapped = fix();
  EXPECT_FALSE(swapped->activeSelf());
  EXPECT_TRUE(real->activeSelf());
}

// ---- touches ----

class MinigameTouchTest : public TouchFixture {};

TEST_F(MinigameTouchTest, RegisteredMinigamesHearEveryTouchInTheOrderTheyWereEnabled) {
  g_controllerCalls.clear();
  RunFrames(2);
  RoomObject("Lever", 0, 0);
  auto* first = CreateWith<ProbeMinigame>("First");
  CreateWith<ProbeMinigame>("Second");
  auto* off = CreateWith<ProbeMinigame>("Off");
  off->SetEnabled(false);
  first->SetEnabled(false);
  first->SetEnabled(true);  // now registered after Second
  Press(Px(0, 0));
  Move(Px(0.1f, 0));
  Release();
  EXPECT_THAT(g_controllerCalls, ElementsAre("Second.Pressed Lever", "First.Pressed Lever", "Second.Holding", "First.Holding",
                                   "Second.Released click=1", "First.Released click=1"));
  g_controllerCalls.clear();
  input->DisableInputs();
  Press(Px(0, 0));
  Release();
  EXPECT_THAT(g_controllerCalls, IsEmpty());
}

// ---- authored ----

constexpr const char* kMinigameScene = R"({
  "objects": [
    {"name": "Minigames", "components": [{"type": "MinigameController"}]},
    {"name": "Safe", "components": [
       {"type": "InteractableCollection", "fields": {"interactableName": "Safe"}},
       {"type": "MinigameObject", "id": "safe", "fields": {
          "keypadHint": true, "registerOnEnable": true,
          "keypadSlots": [{"position": {"ref": "wheel"}}, {"position": {"ref": "wheel"}, "done": true}]}}],
     "children": [{"id": "wheel", "name": "Wheel"}]},
    {"name": "Finisher", "components": [{"type": "MiniGameFinisher", "fields": {"minigameName": "Safe"}}]},
    {"name": "Blue", "components": [{"type": "KvMinigameBlue"}]}
  ]
})";

class MinigameContentTest : public engine::testing::EngineFixture {};

TEST_F(MinigameContentTest, AnAuthoredMarkerRegistersItselfAndIsFound) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto built = engine::ContentDocument::Build(kMinigameScene, "minigames.json", targets, error);
  ASSERT_TRUE(built) << error;
  engine::ContentDocument::Wake({}, built->roots);
  Step();
  auto* safe = scene().Find("Safe")->GetComponent<MinigameObject>();
  ASSERT_NE(safe, nullptr);
  EXPECT_EQ(MinigameController::instance->currentMinigame.get(), safe);
  ASSERT_EQ(safe->keypadSlots.size(), 2u);
  EXPECT_EQ(safe->keypadSlots[0].position.get(), scene().Find("Wheel"));
  EXPECT_TRUE(safe->keypadSlots[1].done);
  EXPECT_EQ(scene().Find("Finisher")->GetComponent<MiniGameFinisher>()->minigame.get(), safe);
}

}  // namespace
}  // namespace level_testing
