/*
 * Plays task scripts against the level controller by raising events on the interaction bus and
 * comparing the reactions the fixture hears with an expected list. A test first builds its groups,
 * then adds the controller and steps one frame, and only then raises player actions, because
 * groups with nothing left to do can already finish on that first frame. Script behaviour is
 * covered by a table of cases. Resets, scans, drops and collecting have their own tests, with
 * recording subclasses standing in for the camera and the asset bar. The last part runs the clock
 * to check when the finish hand presses the hint, when it stops and what keeps it from running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/inventory/asset_bar.h"
#include "level/drag/dont_move_droppable.h"
#include "level/drag/draggable_on_drop_object.h"
#include "level/level_test_fixture.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "shell/level_manager.h"
#include "shell/ui_manager.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One player action, raised on the interaction bus.
struct Action {
  enum Kind { Click, Select, Shake, CompleteMinigame } kind;
  // Looked up among the bar items for Select and among the room objects for the other kinds.
  std::string name;
};

// One row of the script table. The build function runs before the controller exists, so the
// expected list must also hold what the first frame announces before any action is performed.
struct ScriptCase {
  const char* name;
  std::function<void(LevelFixture&)> build;
  std::vector<Action> actions;
  // Every reaction announced, from the controller's first frame on, in order.
  std::vector<std::string> expected;
};

// GoogleTest finds this overload through the namespace of ScriptCase and prints the case name with
// a failure, rather than the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Runs one ScriptCase. Room objects and bar items live in separate maps, so a script may use the
// same name for both without mixing them up.
class TaskScriptTest : public LevelFixture, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  // No frame is stepped between or after the actions, so every reaction a script expects must be
  // announced while Invoke is still running.
  void Perform(const Action& a) {
    switch (a.kind) {
      case Action::Click: bus->interactableClicked.Invoke(Room(a.name)); break;
      case Action::Select: bus->inventorySelect.Invoke(Bar(a.name)); break;
      case Action::Shake: bus->objectShaken.Invoke(Room(a.name)); break;
      case Action::CompleteMinigame: bus->completeMinigame.Invoke(Room(a.name)); break;
    }
  }
  // Creates the object on first use and returns the same one afterwards, so a script that clicks
  // "A" three times clicks one object rather than three that share a name.
  InteractableObject* Room(const std::string& name) {
    auto it = room_.find(name);
    return it != room_.end() ? it->second : room_[name] = Interactable(name);
  }
  InventoryObjectCollection* Bar(const std::string& name) {
    auto it = bar_.find(name);
    return it != bar_.end() ? it->second : bar_[name] = Item(name);
  }

 private:
  // GoogleTest builds a new fixture for each test, so both caches start empty in every case. They
  // hold plain pointers and delete nothing.
  std::map<std::string, InteractableObject*> room_;
  std::map<std::string, InventoryObjectCollection*> bar_;
};

TEST_P(TaskScriptTest, AnnouncesReactionsInOrder) {
  const ScriptCase& c = GetParam();
  c.build(*this);
  AddController();
  // The first frame has to pass before the actions, as it lets the controller start and evaluate
  // the script once. The rows without actions rely on this step alone.
  Step();
  for (const Action& a : c.actions) Perform(a);
  EXPECT_THAT(heard, ElementsAreArray(c.expected));
}

// Matching follows the authored order. In the amount row all three clicks on A go to the first
// condition, so "second" is never announced. In the undo row, clicks on A alternate between
// completing and undoing: after B has closed the group, the next click announces only "a:Undone",
// and the one after it brings "a", "t" and "g" again without another click on B, because B stayed
// completed.
const ScriptCase kScripts[] = {
    {"AndTaskNeedsEveryCondition",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "a"), Click("B", "b")}, "t")}); },
     {{Action::Click, "A"}, {Action::Click, "B"}},
     {"a", "b", "t", "g"}},
    {"OrTaskNeedsOneConditionAndThenMatchesNoMore",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "a"), Click("B", "b")}, "t", false)}); },
     {{Action::Click, "A"}, {Action::Click, "B"}},
     {"a", "t", "g"}},
    {"TaskWithoutConditionsCompletesWhenAndNeverWhenOr",
     [](LevelFixture& f) {
       // With no conditions, "all are met" holds at once, so this task and its group finish on the
       // first frame. The OR task below needs at least one met condition and has none, so its
       // group stays open.
       f.Group("and", {Task({}, "t-and")});
       f.Group("or", {Task({}, "t-or", false)});
     },
     {},
     {"t-and", "and"}},
    {"AmountThreeNeedsThreeActionsAndConsumesTheFirstTwoSilently",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "a", 3), Click("A", "second")})}); },
     {{Action::Click, "A"}, {Action::Click, "A"}, {Action::Click, "A"}},
     {"a"}},
    {"UndoThroughCanBeUnfinishedReopensTaskAndGroup",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "a", 1, true), Click("B", "b")}, "t")}); },
     {{Action::Click, "A"}, {Action::Click, "A"}, {Action::Click, "A"}, {Action::Click, "B"},
      {Action::Click, "A"}, {Action::Click, "A"}},
     {"a", "a:Undone", "a", "b", "t", "g", "a:Undone", "a", "t", "g"}},
    {"OrDependenciesWithAnEmptyListNeverActivate",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "a")})})->taskDependencyIsAnd = false; },
     {{Action::Click, "A"}},
     {}},
    {"AndDependencyWaitsForTheGroupItDependsOn",
     [](LevelFixture& f) {
       // The dependent group is created first, so creation order alone cannot explain the result.
       // The first click on B is lost because g1 is still open, the click on A finishes g1, and
       // only the second click on B counts.
       TaskCollection* second = f.Group("g2", {Task({Click("B", "b")})});
       TaskCollection* first = f.Group("g1", {Task({Click("A", "a")})});
       second->dependentTasks.emplace_back(first);
     },
     {{Action::Click, "B"}, {Action::Click, "A"}, {Action::Click, "B"}},
     {"a", "g1", "b", "g2"}},
    {"TasklessGroupFinishesWhenItsDependenciesAreMet",
     [](LevelFixture& f) {
       // Having neither tasks nor dependencies, this group finishes on the first frame, which is
       // why "free" comes before "a". The group "after" is just as empty but waits for g1. The
       // second click on A adds nothing.
       f.Group("free", {});
       TaskCollection* first = f.Group("g1", {Task({Click("A", "a")})});
       f.Group("after", {})->dependentTasks.emplace_back(first);
     },
     {{Action::Click, "A"}, {Action::Click, "A"}},
     {"free", "a", "g1", "after"}},
    {"AutoFinishAnnouncesTheClosingGroupForEveryGroupItNewlyCloses",
     [](LevelFixture& f) {
       // The second condition, C, is added to the same task and never clicked, so this group's
       // task is still open when g1 closes the group.
       TaskCollection* closed = f.Group("g2", {Task({Click("B", "b")})});
       closed->tasks[0].conditions.push_back(Click("C", "c"));
       TaskCollection* closing = f.Group("g1", {Task({Click("A", "a")})});
       closing->autoFinishTasks.push_back({closed, false});
     },
     // The closed group's evaluation reopens it (its tasks are open), so each refresh closes
     // it again and announces the closing group's reaction once more.
     {{Action::Click, "B"}, {Action::Click, "A"}},
     {"b", "a", "g1", "g1", "g1"}},
    {"AutoFinishWithStayActiveOnlyTakesTheGroupOutOfHinting",
     [](LevelFixture& f) {
       TaskCollection* kept = f.Group("g2", {Task({Click("B", "b")})});
       TaskCollection* closing = f.Group("g1", {Task({Click("A", "a")})});
       // With true as the second value the group is left open to the player: the later click on B
       // still completes it and announces "b" and "g2".
       closing->autoFinishTasks.push_back({kept, true});
     },
     {{Action::Click, "A"}, {Action::Click, "B"}},
     {"a", "g1", "b", "g2"}},
    {"NonFlowConditionsCompleteWithoutHoldingTheGroup",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "a")})})->nonFlowConditions.push_back(Click("N", "n")); },
     {{Action::Click, "N"}, {Action::Click, "N"}, {Action::Click, "A"}},
     {"n", "a", "g"}},
    {"SelectionSequenceAThenB",
     [](LevelFixture& f) {
       // Two selections produce six reactions. Selecting A raises a selection and then a click.
       // Selecting B first deselects A and clicks it again, then selects and clicks B. The first
       // click on A takes the earlier of the two matching tasks, which leaves "click A again" for
       // the second.
       f.Group("g", {Task({Cond(ConditionEvent::Selected, {"A"}, "select A")}), Task({Click("A", "click A")}),
                     Task({Cond(ConditionEvent::Deselected, {"A"}, "deselect A")}), Task({Click("A", "click A again")}),
                     Task({Cond(ConditionEvent::Selected, {"B"}, "select B")}), Task({Click("B", "click B")})});
     },
     {{Action::Select, "A"}, {Action::Select, "B"}},
     {"select A", "click A", "deselect A", "click A again", "select B", "click B", "g"}},
    {"TappingTheSelectedItemAgainDeselectsAndClicksIt",
     [](LevelFixture& f) {
       // Here the four steps share one task, so the second click on A must skip the completed
       // "click A" and take the last condition. The task has no reaction of its own, so "g"
       // follows directly.
       f.Group("g", {Task({Cond(ConditionEvent::Selected, {"A"}, "select A"), Click("A", "click A"),
                           Cond(ConditionEvent::Deselected, {"A"}, "deselect A"), Click("A", "click A again")})});
     },
     {{Action::Select, "A"}, {Action::Select, "A"}},
     {"select A", "click A", "deselect A", "click A again", "g"}},
    {"ShakeCompletesItsStepAtOnce",
     [](LevelFixture& f) { f.Group("g", {Task({Cond(ConditionEvent::Shaken, {"Jar"}, "shaken")}, "t")}); },
     {{Action::Shake, "Jar"}},
     {"shaken", "t", "g"}},
    {"TheEarlierTaskTakesAClickBothWouldMatch",
     [](LevelFixture& f) { f.Group("g", {Task({Click("A", "first")}), Task({Click("A", "second")})}); },
     {{Action::Click, "A"}},
     {"first"}},
    {"CompletedMinigame",
     [](LevelFixture& f) { f.Group("g", {Task({Cond(ConditionEvent::CompleteMiniGame, {"Safe"}, "solved")})}); },
     {{Action::CompleteMinigame, "Safe"}},
     {"solved", "g"}},
};

// The row's name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, TaskScriptTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace level_testing

namespace level_testing {
namespace {

// For tests that need to hold on to a group, an object or the controller itself, which a table row
// cannot express.
class LevelControllerTest : public LevelFixture {};

// The amount is counted down in the authored condition itself: one click takes it from 2 to 1.
// Setup must therefore put the 2 back, or the replay would complete "a" after a single click.
TEST_F(LevelControllerTest, ResetRestoresAuthoredAmountsAndNonFlowConditions) {
  TaskCollection* g = Group("g", {Task({Click("A", "a", 2)})});
  g->nonFlowConditions.push_back(Click("N", "n"));
  AddController();
  Step();
  InteractableObject* a = Interactable("A");
  InteractableObject* n = Interactable("N");
  bus->interactableClicked.Invoke(a);
  bus->interactableClicked.Invoke(n);
  EXPECT_EQ(g->tasks[0].conditions[0].amount, 1);
  EXPECT_TRUE(g->nonFlowConditions[0].completed);

  // A replay in the same run plays as authored.
  controller->Setup();
  EXPECT_EQ(g->tasks[0].conditions[0].amount, 2);
  EXPECT_FALSE(g->nonFlowConditions[0].completed);
  // Drops what was heard up to here, including the "n" of the first play, so that the last check
  // sees the replay alone. There the first click on A is silent again, which puts "n" ahead of
  // "a".
  TakeHeard();
  bus->interactableClicked.Invoke(a);
  bus->interactableClicked.Invoke(n);
  bus->interactableClicked.Invoke(a);
  EXPECT_THAT(TakeHeard(), ElementsAre("n", "a", "g"));
}

// The flag is static and outlives a scan. Coin is asked first to set it, so that the following
// question about Key proves a flow match clears it again. A null object is answered with false.
TEST_F(LevelControllerTest, NonFlowFlagFollowsTheLastScan) {
  TaskCollection* g = Group("g", {Task({Cond(ConditionEvent::Collected, {"Key"}, "")})});
  g->nonFlowConditions.push_back(Cond(ConditionEvent::Collected, {"Coin"}, ""));
  AddController();
  Step();
  EXPECT_TRUE(controller->IsCollectibleValid(Interactable("Coin")));
  EXPECT_TRUE(SingleLevelController::isCurrentConditionNonFlow);
  EXPECT_TRUE(controller->IsCollectibleValid(Interactable("Key")));
  EXPECT_FALSE(SingleLevelController::isCurrentConditionNonFlow);
  EXPECT_FALSE(controller->IsCollectibleValid(Interactable("Stone")));
  EXPECT_FALSE(controller->IsCollectibleValid(nullptr));
}

// B stays open, so the task is not finished. A is already completed, but it may be undone and a
// click would still have an effect on it, so the scan answers true while leaving it completed and
// announcing nothing.
TEST_F(LevelControllerTest, TestScanSeesUndoableCompletedConditionsButChangesNothing) {
  TaskCollection* g = Group("g", {Task({Click("A", "a", 1, true), Click("B", "b")})});
  AddController();
  Step();
  bus->interactableClicked.Invoke(Interactable("A"));
  ASSERT_TRUE(g->tasks[0].conditions[0].completed);
  TakeHeard();
  EXPECT_TRUE(controller->CheckCondition(ConditionEvent::Clicked, "A"));
  EXPECT_TRUE(g->tasks[0].conditions[0].completed);
  EXPECT_THAT(heard, IsEmpty());
}

// The condition names the moved object first and the target second. Hiding does not depend on a
// match, whereas the good-drop event and the reactions do.
TEST_F(LevelControllerTest, DropHidesTheMovedObjectAndReportsAGoodDrop) {
  Group("g", {Task({Cond(ConditionEvent::DroppedOn, {"Key", "Lock"}, "opened")})});
  AddController();
  Step();
  InteractableObject* key = Interactable("Key");
  InteractableObject* stone = Interactable("Stone");
  InteractableObject* lock = Interactable("Lock");
  std::vector<std::string> good;
  // The flag is read inside the listener because it is shared by all scans and a later one may
  // change it. The expected text shows it already describes this drop when the event is raised.
  bus->dropIsGood.AddListener([&](InteractableObject* m, InteractableObject* t) {
    good.push_back(m->GetInteractableName() + ">" + t->GetInteractableName() + " nonflow=" +
                   std::to_string(SingleLevelController::isCurrentConditionNonFlow));
  });

  // A drop nobody wants still hides a plain draggable: moved by (100, 100, 0), deactivated.
  stone->transform().SetPosition({1, 2, 3});
  bus->interactableDroppedOn.Invoke(stone, lock);
  EXPECT_EQ(stone->transform().position(), engine::Vector3(101, 102, 3));
  EXPECT_FALSE(stone->gameObject().activeSelf());
  EXPECT_THAT(good, IsEmpty());

  // This component only suppresses the offset: the key stays at the origin, where it was created,
  // but is still deactivated.
  key->gameObject().AddComponent<DontMoveDroppable>();
  bus->interactableDroppedOn.Invoke(key, lock);
  EXPECT_EQ(key->transform().position(), engine::Vector3(0, 0, 0));
  EXPECT_FALSE(key->gameObject().activeSelf());
  EXPECT_THAT(good, ElementsAre("Key>Lock nonflow=0"));
  EXPECT_THAT(heard, ElementsAre("opened", "g"));
}

// No groups are built, so neither drop can match a condition and the outcome depends on the
// component alone. The first object keeps the default of disableOnDrop, the second sets it.
TEST_F(LevelControllerTest, OnDropDraggableStaysUnlessItDisablesOnDrop) {
  AddController();
  Step();
  InteractableObject* keep = Interactable("Keep");
  keep->gameObject().AddComponent<Interfaces::Interactable::DraggableOnDropObject>();
  InteractableObject* hide = Interactable("Hide");
  hide->gameObject().AddComponent<Interfaces::Interactable::DraggableOnDropObject>()->disableOnDrop = true;
  InteractableObject* spot = Interactable("Spot");
  bus->interactableDroppedOn.Invoke(keep, spot);
  bus->interactableDroppedOn.Invoke(hide, spot);
  EXPECT_TRUE(keep->gameObject().activeSelf());
  EXPECT_FALSE(hide->gameObject().activeSelf());
}

// Counts reset requests in place of moving a camera.
class RecordingCamera : public CameraMoveController {
 public:
  int resets = 0;
  void ResetCameraPostionAndZoomWithEvent() override { ++resets; }
};

// Notes the names in the order they arrive and replaces the real move to the bar.
class TaskRecordingBar : public AssetBar {
 public:
  std::vector<std::string> moved;
  void MoveToAssetbar(InteractableObject* obj) override { moved.push_back(obj->GetInteractableName()); }
};

// Stone matches no condition, so it must cause neither a move nor a camera reset. That is why two
// collect events leave a single entry and a count of one.
TEST_F(LevelControllerTest, ConsumedCollectFliesToTheBarAndResetsTheCamera) {
  Group("g", {Task({Cond(ConditionEvent::Collected, {"Key"}, "got key")})});
  auto* camera = CreateWith<RecordingCamera>("Camera");
  auto* bar = CreateWith<TaskRecordingBar>("Bar");
  AddController();
  Step();
  bus->interactableCollected.Invoke(Interactable("Stone"));
  bus->interactableCollected.Invoke(Interactable("Key"));
  EXPECT_THAT(bar->moved, ElementsAre("Key"));
  EXPECT_EQ(camera->resets, 1);
}

// The first event lacks its second object and is ignored. The second has the right pair but is the
// other kind of staying event, so it does not match StayInTime. Only the third satisfies both.
TEST_F(LevelControllerTest, StayingEventsNeedBothObjects) {
  Group("g", {Task({Cond(ConditionEvent::StayInTime, {"Cup", "Plate"}, "stayed")})});
  AddController();
  Step();
  InteractableObject* cup = Interactable("Cup");
  bus->interactableStayingInTime.Invoke(cup, nullptr);
  bus->interactableStayingOnMove.Invoke(cup, Interactable("Plate"));
  EXPECT_THAT(heard, IsEmpty());
  bus->interactableStayingInTime.Invoke(cup, Interactable("Plate"));
  EXPECT_THAT(heard, ElementsAre("stayed", "g"));
}

}  // namespace
}  // namespace level_testing

namespace level_testing {
namespace {

// Records the engine time of each press instead of showing a hint, so the tests can check the
// rhythm of the finish hand.
class CountingHints : public HintManager {
 public:
  std::vector<double> pressed;
  void HintButtonClicked() override { pressed.push_back(engine::Engine::get().time().time); }
};

// Does the same for the moments at which the hand is told to stop.
class CountingHand : public HintHandController {
 public:
  std::vector<double> stopped;
  void StopHint() override { stopped.push_back(engine::Engine::get().time().time); }
};

// Sets up a level in which the finish hand may run: the gameplay menu is the only open dialog and
// the loader knows the level. A test then takes away one of the conditions at a time.
class FinishHandTest : public LevelFixture {
 protected:
  FinishHandTest() {
    hints = CreateWith<CountingHints>("Hints");
    hand = CreateWith<CountingHand>("Hand");
    dialogs = CreateWith<UIManager>("Dialogs");
    dialogs->OpenedDialog(DialogIDs::GamePlayMenu);
    loader = CreateWith<LevelManager>("Loader");
    loader->singleLevel = level.get();
    // The level-ending step is next once "Door" has been clicked.
    Group("g", {Task({Click("Door", "door")}), Task({Click("Exit", "Finish level")})});
    AddController();
  }
  // Starts the level; returns the time of the refresh that armed the hand.
  double ClickDoor() {
    // The click is raised after the first frame and no frame follows it, so the returned time is
    // exactly the moment of the click. Expected times are counted from there.
    Step();
    hints->Setup();
    bus->interactableClicked.Invoke(Interactable("Door"));
    return now();
  }
  // Turns engine times into seconds since t0. The matchers compare the doubles exactly, so the
  // differences have to come out as whole seconds.
  std::vector<double> Since(const std::vector<double>& times, double t0) {
    std::vector<double> out;
    for (double t : times) out.push_back(t - t0);
    return out;
  }

  CountingHints* hints;
  CountingHand* hand;
  UIManager* dialogs;
  LevelManager* loader;
};

// Each round waits 8 seconds, presses the hint and stops the hand 2 seconds later, which gives
// presses at 8, 18 and 28 and stops at 10, 20 and 30.
TEST_F(FinishHandTest, PressesTheHintEveryTenSecondsAfterEightWhileOnlyGameplayIsOpen) {
  const double t0 = ClickDoor();
  EXPECT_TRUE(controller->finishHandActive);
  EXPECT_TRUE(log.Contains("FINISH HAND : OVDE UPALI RUKU"));
  // Ends between the third press at 28 and its stop at 30, so only two stops are recorded so far.
  RunFor(29);
  EXPECT_THAT(Since(hints->pressed, t0), ElementsAre(8, 18, 28));
  EXPECT_THAT(Since(hand->stopped, t0), ElementsAre(10, 20));

  // Another dialog ends the loop at the next check (38 s), and the hand is stopped.
  dialogs->OpenedDialog(DialogIDs::SettingsDialog);
  // Runs from 29 to 39 seconds. The round already under way still ends with its stop at 30, then
  // the check at 38 finds the second dialog, so there is a stop but no fourth press.
  RunFor(10);
  EXPECT_EQ(hints->pressed.size(), 3u);
  EXPECT_FALSE(controller->finishHandActive);
  EXPECT_THAT(Since(hand->stopped, t0), ElementsAre(10, 20, 30, 38));
}

// An active minigame does not prevent arming. It is noticed at the check after 8 seconds, so
// running 9 seconds is enough to see the hand give up without a press.
TEST_F(FinishHandTest, AnActiveMinigameOrALoadingScreenStopsIt) {
  auto* host = CreateWith<MinigameController>("Host");
  auto* marker = Interactable("Safe")->gameObject().AddComponent<MinigameObject>();
  host->currentMinigame = marker;
  ClickDoor();
  RunFor(9);
  EXPECT_THAT(hints->pressed, IsEmpty());
  EXPECT_FALSE(controller->finishHandActive);
  EXPECT_TRUE(log.Contains("FINISH HAND : MINI IGRA AKTIVNA PREKINI RUKU"));

  // The next refresh that still finds the level-ending step next starts it again.
  marker->isActive = false;
  // The minigame has just been switched off, leaving the loading screen as the only obstacle. The
  // refresh still arms the hand, and again the check 8 seconds later ends it.
  Constants::loadingActive = true;
  controller->RefreshTaskCollection();
  EXPECT_TRUE(controller->finishHandActive);
  RunFor(9);
  EXPECT_THAT(hints->pressed, IsEmpty());
  EXPECT_FALSE(controller->finishHandActive);
}

TEST_F(FinishHandTest, NeverRunsOnATutorialLevelAndResetsWhenTheStepIsNoLongerNext) {
  // Both level names used here contain "_T", but only this one counts as a tutorial, so the check
  // must look at more than those two characters.
  level->levelName = "Office_T2_01";
  ClickDoor();
  EXPECT_FALSE(controller->finishHandActive);

  level->levelName = "Office_Test";
  // The click on Door was consumed under the tutorial name, so the level-ending step is already
  // next and a refresh is enough to arm the hand.
  controller->RefreshTaskCollection();
  ASSERT_TRUE(controller->finishHandActive);
  bus->interactableClicked.Invoke(Interactable("Exit"));
  EXPECT_FALSE(controller->finishHandActive);
  EXPECT_TRUE(log.Contains("FINISH HAND : RESETUJ RUKU"));
  // Long enough to pass the presses that would be due at 8 and 18 seconds, which shows that the
  // reset also ended the waiting routine and did not merely clear the flag.
  RunFor(20);
  EXPECT_THAT(hints->pressed, IsEmpty());
}

}  // namespace
}  // namespace level_testing
