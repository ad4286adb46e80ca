/*
 * Tests how hints are chosen, held back, paid for and shown. The early cases set up bare
 * components and set their fields directly, while the later ones play a level through HintFixture
 * and compare its trail, the ordered record of hand requests, reactions and wallet changes. Such a
 * case adds targets and hint groups, calls Begin to start the level and clear the trail, and only
 * then presses the hint or changes task state. TakeTrail empties the trail, so each expectation
 * covers just what happened since the previous take.
 */
#include "guidance/hint_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_test_fixture.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/minigame/minigame_object.h"
#include "shell/gameplay_screen.h"
#include "shell/ui_manager.h"
#include "level/tasks/task_collection.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

namespace {

using Interfaces::Tasks::SingleTask;
using Interfaces::Tasks::TaskCollection;
using Interfaces::Tasks::TaskCondition;

TaskCondition Condition(std::string reaction, bool completed = false) {
  TaskCondition c;
  c.reactionID = std::move(reaction);
  c.completed = completed;
  return c;
}

// Inside guidance_testing the name Task finds the function from level_testing instead, because the
// using-declaration in the fixture header hides this one.
SingleTask Task(std::vector<TaskCondition> conditions, std::string reaction = "", bool completed = false) {
  SingleTask t;
  t.conditions = std::move(conditions);
  t.reactionID = std::move(reaction);
  t.isCompleted = completed;
  return t;
}

// The build function fills the list of groups that the test owns, and finishNext is the answer
// expected from IsFinishLevelNext.
struct NextCase {
  const char* name;
  std::function<void(std::vector<std::unique_ptr<TaskCollection>>&)> build;
  bool finishNext;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a case fails,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

// The returned reference stays valid when more groups are added, since the vector moves only the
// owning pointers and not the groups. Cases use it to change a flag right after adding a group.
TaskCollection& Add(std::vector<std::unique_ptr<TaskCollection>>& groups, std::vector<SingleTask> tasks) {
  groups.push_back(std::make_unique<TaskCollection>());
  groups.back()->isActive = true;
  groups.back()->tasks = std::move(tasks);
  return *groups.back();
}

class FinishLevelNextTest : public engine::testing::EngineFixture, public ::testing::WithParamInterface<NextCase> {};

// The groups vector is declared before the level that points into it, so it is destroyed after it.
// The level is assigned straight to currentLevel, with no level controller involved.
TEST_P(FinishLevelNextTest, AnswersFromTheFirstOpenTask) {
  std::vector<std::unique_ptr<TaskCollection>> groups;
  GetParam().build(groups);
  SingleLevel level;
  for (auto& g : groups) level.taskCollection.emplace_back(g.get());
  auto* hints = CreateWith<HintManager>("Hints");
  hints->currentLevel = &level;
  EXPECT_EQ(hints->IsFinishLevelNext(), GetParam().finishNext);
}

// The first condition of the first open task decides, whether or not it is completed: with "Finish
// level" completed and "x" open the answer is still true. This differs from the hint button, which
// goes on to the first open condition.
INSTANTIATE_TEST_SUITE_P(
    Walks, FinishLevelNextTest,
    ::testing::Values(
        NextCase{"TheTasksOwnReaction",
                 [](auto& g) { Add(g, {Task({Condition("other")}, "Finish level")}); }, true},
        NextCase{"TheFirstConditionDecidesEvenWhenCompleted",
                 [](auto& g) { Add(g, {Task({Condition("Finish level", true), Condition("x")})}); }, true},
        NextCase{"ALaterConditionIsNeverLookedAt",
                 [](auto& g) { Add(g, {Task({Condition("x"), Condition("Finish level")})}); }, false},
        NextCase{"TasksWithoutConditionsArePassedOver",
                 [](auto& g) { Add(g, {Task({}), Task({Condition("Finish level")})}); }, true},
        NextCase{"CompletedTasksArePassedOver",
                 [](auto& g) { Add(g, {Task({Condition("x")}, "", true), Task({Condition("Finish level")})}); }, true},
        NextCase{"SkippedHiddenAndFinishedGroupsArePassedOver",
                 [](auto& g) {
                   // Each of the three flags gets a group of its own with a reaction other than
                   // "Finish level". If the walk stopped at any one of them the answer would be
                   // false, so true proves that all three were passed over.
                   Add(g, {Task({Condition("x")})}).skipHint = true;
                   Add(g, {Task({Condition("y")})}).isActive = false;
                   Add(g, {Task({Condition("z")})}).isFinished = true;
                   Add(g, {Task({Condition("Finish level")})});
                 },
                 true},
        NextCase{"NoTaskDecides", [](auto& g) { Add(g, {Task({})}); }, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

class HintWalkTest : public engine::testing::EngineFixture {};

// The query also writes to the level data: an empty zoomZone becomes "default" on the tasks it
// visits. Here task 0 is rewritten, task 1 keeps "drawer" and ends the walk, and task 2 is not
// reached and stays empty.
TEST_F(HintWalkTest, VisitedTasksWithoutAZoneReadDefault) {
  std::vector<std::unique_ptr<TaskCollection>> groups;
  TaskCollection& g = Add(groups, {Task({}, "", true), Task({Condition("x")}), Task({Condition("y")})});
  g.tasks[1].zoomZone = "drawer";
  SingleLevel level;
  level.taskCollection.emplace_back(&g);
  auto* hints = CreateWith<HintManager>("Hints");
  hints->currentLevel = &level;
  EXPECT_FALSE(hints->IsFinishLevelNext());
  EXPECT_EQ(g.tasks[0].zoomZone, "default");  // completed, still visited
  EXPECT_EQ(g.tasks[1].zoomZone, "drawer");
  EXPECT_EQ(g.tasks[2].zoomZone, "");  // after the deciding task
}

class TutorialLevelTest : public engine::testing::EngineFixture {};

// The comparison is case-sensitive and takes the whole name, so "office_t2_01" does not count
// although "Office_T2_01" does.
TEST_F(TutorialLevelTest, TutorialLevelsAreKnownByTheirExactName) {
  auto* hints = CreateWith<HintManager>("Hints");
  EXPECT_FALSE(hints->CheckIfTutorialLevel());  // no loader
  SingleLevel level;
  // The name is read through the loader's singleLevel on each call, so changing levelName on this
  // one object is enough for the loops below.
  CreateWith<LevelManager>("Loader")->singleLevel = &level;
  for (const char* name : {"Office_19_6", "Office_T2_01", "Office_T3_01", "Office_T04_01"}) {
    level.levelName = name;
    EXPECT_TRUE(hints->CheckIfTutorialLevel()) << name;
  }
  for (const char* name : {"office_t2_01", "Office_02_01", ""}) {
    level.levelName = name;
    EXPECT_FALSE(hints->CheckIfTutorialLevel()) << name;
  }
}

}  // namespace

namespace {

using Reason = HintManager::HintBlockReason;

class HintBlockTest : public engine::testing::EngineFixture {
 protected:
  HintBlockTest() {
    hints = CreateWith<HintManager>("Hints");
    hand = CreateWith<HintHandController>("Hand");
  }
  // Held and Allowed both look at the manager and the hand. If a change reached only one of the
  // two flags, both functions would return false and the expectation would fail.
  bool Held() const { return !hints->hintEnabled && !hand->hintHandEnabled; }
  bool Allowed() const { return hints->hintEnabled && hand->hintHandEnabled; }
  HintManager* hints = nullptr;
  HintHandController* hand = nullptr;
};

// Two DialogOpen holds need two removals before the hand is allowed again, while two MouseDown
// holds are cleared by a single one.
TEST_F(HintBlockTest, RepeatedReasonsAreRemovedOneOrAllByTheirKind) {
  // DialogOpen and Default go one at a time.
  hints->StopAndHoldHint(Reason::DialogOpen);
  hints->StopAndHoldHint(Reason::DialogOpen);
  EXPECT_TRUE(Held());
  hints->RemoveBlockReason(Reason::DialogOpen);
  EXPECT_TRUE(Held());
  EXPECT_EQ(hints->GetBlockReasons(), "BLOCK REASONS LIST : DialogOpen,");
  hints->RemoveBlockReason(Reason::DialogOpen);
  EXPECT_TRUE(Allowed());

  // MouseDown and TutorialDisabled go all at once.
  hints->StopAndHoldHint(Reason::MouseDown);
  hints->StopAndHoldHint(Reason::MouseDown);
  hints->RemoveBlockReason(Reason::MouseDown);
  EXPECT_TRUE(Allowed());
  // The hold message gives the size of the list after adding, so only the second hold logs 2. The
  // removal message below also says 2, which is the size before the entries are taken out.
  EXPECT_EQ(log.Count("<color=yellow>HM STOP AND HOLD HINT TUTORIAL REASON : MouseDown REASONS COUNT : 2</color>"), 1);
  EXPECT_EQ(log.Count("<color=yellow>HM REMOVE BLOCK REASON TUTORIAL : MouseDown REASONS COUNT : 2</color>"), 1);
}

// The hand stays held as long as one reason is listed, whichever it is. After DialogOpen is
// removed, Default alone still holds it.
TEST_F(HintBlockTest, AnyListedReasonHoldsTheHandBack) {
  hints->StopAndHoldHint(Reason::DialogOpen);
  hints->StopAndHoldHint(Reason::Default);
  EXPECT_EQ(hints->GetBlockReasons(), "BLOCK REASONS LIST : DialogOpen, Default,");
  hints->RemoveBlockReason(Reason::TutorialDisabled);  // not listed: nothing changes
  hints->RemoveBlockReason(Reason::DialogOpen);
  EXPECT_TRUE(Held());
  // Allowing needs no empty list; the list stays as it is.
  hints->AllowHint();
  EXPECT_TRUE(Allowed());
  // AllowHint switched the flags on without clearing the list, so Default is still listed and has
  // to be removed separately.
  EXPECT_EQ(hints->blockReasons.size(), 1u);
  hints->RemoveBlockReason(Reason::Default);
  EXPECT_EQ(hints->GetBlockReasons(), "BLOCK REASONS LIST :");
  // Removing from an empty list allows the hand.
  hints->hintEnabled = false;
  hints->RemoveBlockReason(Reason::MouseDown);
  EXPECT_TRUE(hints->IsHintEnabled());
}

}  // namespace

// ---- hint choice and cost, on a level played through the level controller ----

namespace guidance_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each case three objects the hand can point at. The wallet starts at 1 paid hint, 2 free
// hints and 1 skip, so the first group opened by a press leaves "wallet 1/1/1" and the second
// "wallet 1/0/1".
class HintChoiceTest : public HintFixture {
 public:
  HintChoiceTest() {
    Target("Drawer", {-2, 1, 0});
    Target("Lamp", {2, 1, 0});
    Target("Door", {3, -1, 0});
  }
};

// The flags are set after Begin, once the level has started with all four groups. The walk then
// passes the first three groups, the completed task and the completed "door open" condition, and
// stops at "drawer open".
TEST_F(HintChoiceTest, TheWalkShowsTheFirstOpenConditionOfTheFirstGroupItMayLookAt) {
  TaskCollection* skipped = HintGroup(0, {Task({Click("Lamp", "lamp on")})});
  TaskCollection* inactive = HintGroup(0, {Task({Click("Lamp", "lamp on")})});
  TaskCollection* finished = HintGroup(0, {Task({Click("Lamp", "lamp on")})});
  TaskCollection* played = HintGroup(0, {Task({Click("Lamp", "lamp on")}),
                                         Task({Click("Door", "door open"), Click("Drawer", "drawer open")}),
                                         Task({Click("Lamp", "lamp on")})});
  Begin();
  skipped->skipHint = true;
  inactive->isActive = false;
  finished->isFinished = true;
  played->tasks[0].isCompleted = true;  // a completed task is passed over, open conditions and all
  played->tasks[1].conditions[0].completed = true;

  manager->HintButtonClicked();
  // The order is part of the contract: the before-hint reaction comes first, then the hand, and
  // the payment last. A hint that breaks off on the way is therefore not charged.
  EXPECT_THAT(TakeTrail(), ElementsAre("before drawer open", "hand Clicked Drawer", "wallet 1/1/1"));
  EXPECT_TRUE(manager->hintButtonJustClicked);
  EXPECT_EQ(manager->activeHintGroup, 0);
  // The room is shown: the camera goes to the object.
  EXPECT_EQ(manager->moveCameraString, "Drawer");
  EXPECT_TRUE(cameraMove->movingCamera);
}

// Payment goes by hint group and not by task group. Both groups numbered 0 are covered by the
// first press, and group 1 costs a second one.
TEST_F(HintChoiceTest, OneHintOpensAGroupAndItsLaterConditionsComeFreeWhenTheTasksChange) {
  HintGroup(0, {Task({Click("Drawer", "drawer open")})});
  HintGroup(0, {Task({Click("Lamp", "lamp on")})});  // another task group of the same hint group
  HintGroup(1, {Task({Click("Door", "door open")})});
  Begin();

  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("before drawer open", "hand Clicked Drawer", "wallet 1/1/1"));
  // Done: the idle hint 1 s after the reaction shows the next condition of the open group.
  ClickOn("Drawer");
  // The two runs sit on either side of the 1 s delay: at 0.9 s only the reaction has been
  // recorded, and at 1.1 s the idle hint has appeared without a wallet entry.
  RunFor(0.9);
  EXPECT_THAT(TakeTrail(), ElementsAre("reaction drawer open"));
  RunFor(0.2);
  EXPECT_THAT(TakeTrail(), ElementsAre("before lamp on", "hand Clicked Lamp"));
  // The next group is not open: the idle hint shows nothing.
  ClickOn("Lamp");
  RunFor(1.1);
  EXPECT_THAT(TakeTrail(), ElementsAre("reaction lamp on"));
  // The Serbian message says that the current hint group is at its end and that a new hint must be
  // spent to go on. It is matched word for word, so rewording it in the manager breaks this test.
  EXPECT_EQ(log.Count("ovo znaci da je dosao do kraja trenutne hint grupe i da treba da potrosi novi hint da bi isao dalje"),
            1);
  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("before door open", "hand Clicked Door", "wallet 1/0/1"));
  manager->HintButtonClicked();  // the same group again: free
  EXPECT_THAT(TakeTrail(), ElementsAre("before door open", "hand Clicked Door"));
  EXPECT_EQ(manager->activeHintGroup, 1);
}

// Groups are taken in list order and a group counts as new when its number differs from the open
// one, even if it is lower. Going from 2 to 1 costs the second free hint.
TEST_F(HintChoiceTest, AGroupWithALowerNumberThanTheOpenOneIsANewGroup) {
  HintGroup(2, {Task({Click("Drawer", "drawer open")})});
  HintGroup(1, {Task({Click("Door", "door open")})});
  Begin();
  manager->HintButtonClicked();
  ClickOn("Drawer");
  RunFor(1.1);
  TakeTrail();
  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("before door open", "hand Clicked Door", "wallet 1/0/1"));
  EXPECT_EQ(manager->activeHintGroup, 1);
}

// The paid and free fields set the wallet before the press, and trail is the complete list of
// entries expected after it.
struct PayCase {
  const char* name;
  bool tutorialPress;
  int paid, free;
  std::vector<std::string> trail;
};
void PrintTo(const PayCase& c, std::ostream* os) { *os << c.name; }

class HintPaymentTest : public HintChoiceTest, public ::testing::WithParamInterface<PayCase> {};

// The group becomes active in every case, even with an empty wallet, so the balance decides only
// whether a wallet entry appears and never whether the hint is shown.
TEST_P(HintPaymentTest, ANewGroupOpensAndIsShownWhetherOrNotAHintIsSpent) {
  HintGroup(3, {Task({Click("Drawer", "drawer open")})});
  wallet.hintsBalance = GetParam().paid;
  wallet.freeHintsBalance = GetParam().free;
  Begin();
  if (GetParam().tutorialPress)
    manager->TutorialHintButtonClicked();
  else
    manager->HintButtonClicked();
  EXPECT_EQ(TakeTrail(), GetParam().trail);
  EXPECT_EQ(manager->activeHintGroup, 3);
  EXPECT_EQ(manager->isHintForTutorialActive, GetParam().tutorialPress);
  manager->TasksChanged();  // an automatic walk is never the tutorial's
  EXPECT_FALSE(manager->isHintForTutorialActive);
}

// With 1 paid and 2 free hints a press leaves 1/1, with 1 paid and none free it leaves 0/0, and
// with nothing left no balance change is announced. The last case repeats the first wallet with
// the tutorial's press, which leaves it untouched.
INSTANTIATE_TEST_SUITE_P(
    Presses, HintPaymentTest,
    ::testing::Values(
        PayCase{"FreeHintsGoFirst", false, 1, 2, {"before drawer open", "hand Clicked Drawer", "wallet 1/1/1"}},
        PayCase{"ThenPaidHints", false, 1, 0, {"before drawer open", "hand Clicked Drawer", "wallet 0/0/1"}},
        PayCase{"AnEmptyWalletSpendsNothing", false, 0, 0, {"before drawer open", "hand Clicked Drawer"}},
        PayCase{"TheTutorialsPressIsFree", true, 1, 2, {"before drawer open", "hand Clicked Drawer"}}),
    [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

// One group is skipped and the other finished, so the walk finds no condition. The active group
// stays at -1, and both queries answer false instead of failing.
TEST_F(HintChoiceTest, WithNothingOpenAPressDoesNothing) {
  TaskCollection* skipped = HintGroup(0, {Task({Click("Drawer", "drawer open")})});
  TaskCollection* done = HintGroup(0, {Task({Click("Lamp", "lamp on")})});
  Begin();
  skipped->skipHint = true;
  done->isFinished = true;
  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), IsEmpty());
  EXPECT_EQ(manager->activeHintGroup, -1);
  EXPECT_FALSE(cameraMove->movingCamera);
  EXPECT_FALSE(manager->IsMiniGameNext());
  EXPECT_FALSE(manager->HasUnfinishedTasksInActiveGroup());
}

// HasUnfinishedTasksInActiveGroup compares the group of the next open condition with
// activeHintGroup. No press has been made, so no group is open and it answers false until the test
// sets the number to 4.
TEST_F(HintChoiceTest, TheNextStepQueriesLookAtTheNextOpenCondition) {
  HintGroup(4, {Task({Cond(ConditionEvent::CompleteMiniGame, {"Safe"}, "")})});
  Begin();
  EXPECT_TRUE(manager->IsMiniGameNext());
  EXPECT_FALSE(manager->HasUnfinishedTasksInActiveGroup());
  manager->activeHintGroup = 4;
  EXPECT_TRUE(manager->HasUnfinishedTasksInActiveGroup());
}

// A task in another zoom zone than the open one leads the player there; inside it the standard
// hint follows, and the camera stays where it is.
TEST_F(HintChoiceTest, TheZoneGuideLeadsIntoTheTasksZoneAndTheStandardHintFollowsInsideIt) {
  Zone safe = MakeZone("Safe zone");
  Entry("Safe zone", nullptr, {3, 0, 1});
  Target("Safe dial", {0, 0, 0})->gameObject().transform().SetParent(&safe.content->transform(), true);
  HintGroup(0, {InZone("Safe zone", {Click("Safe dial", "dial turned")})});
  Begin();

  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("hand OpenZoomZone Safe zone", "wallet 1/1/1"));
  EXPECT_TRUE(zones->goToZoomZoneHint);
  EXPECT_EQ(manager->moveCameraString, "Safe zone");  // the entry the hand knows by that name
  EXPECT_TRUE(cameraMove->movingCamera);
  // Lets the camera finish its move to the zone entry. The assertion after it makes sure that the
  // later camera checks start from a camera at rest.
  RunFor(3);
  ASSERT_FALSE(cameraMove->movingCamera);

  // Opening the zone is enough to bring up the standard hint without another press. Group 0 was
  // paid for when the guide was shown, so no wallet entry follows.
  zones->FindZoomZoneAndOpen("Safe zone", {}, false);
  Settle();
  EXPECT_THAT(TakeTrail(), ElementsAre("before dial turned", "hand Clicked Safe dial"));
  EXPECT_EQ(manager->moveCameraString, "Safe zone");
  RunFor(3);  // the opening zone has sent the camera home
  manager->TasksChanged();
  EXPECT_THAT(TakeTrail(), ElementsAre("before dial turned", "hand Clicked Safe dial"));
  EXPECT_FALSE(cameraMove->movingCamera);  // a zone is open: the hint leaves the camera alone
}

// A zone no entry leads to: the guide points nowhere, so the hint is not paid and the camera
// stays.
TEST_F(HintChoiceTest, AZoneHintThatPointsNowhereIsNotPaid) {
  MakeZone("Attic");
  // No object called "Trunk" exists in the room, and none is needed: the hint ends at the zone
  // step, before the hand is asked for anything.
  HintGroup(0, {InZone("Attic", {Click("Trunk", "")})});
  Begin();
  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), IsEmpty());
  EXPECT_EQ(Balances(), "1/2/1");
  EXPECT_FALSE(cameraMove->movingCamera);
  EXPECT_TRUE(log.Contains("no entry leads to zoom zone \"Attic\""));
}

// The task is played in Box, but the only entry to Box lies inside the closed Cabinet. The hand
// and the camera are therefore both sent to Cabinet, the outer zone that can be reached from the
// room.
TEST_F(HintChoiceTest, ForAZoneInsideAnotherTheCameraGoesToTheRoomLevelZoneHoldingIt) {
  Zone cabinet = MakeZone("Cabinet");
  MakeZone("Box");
  Entry("Cabinet", nullptr, {-3, 0, 1});
  Entry("Box", cabinet.content, {0, 0, 0});  // hidden with its zone: not a target of the hand
  TaskCollection* g = HintGroup(0, {Task({Click("Drawer", "")}), InZone("Box", {Click("Battery", "")})});
  g->tasks[0].zoomZone = "";
  Begin();
  g->tasks[0].isCompleted = true;
  manager->HintButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("hand OpenZoomZone Cabinet", "wallet 1/1/1"));
  EXPECT_EQ(manager->moveCameraString, "Cabinet");
  EXPECT_EQ(g->tasks[0].zoomZone, "default");  // normalised by the walk, and kept
}

// The cameraMoves field tells a hint that ran to its end from one that broke off, since the camera
// is sent only in the case that is also paid.
struct ShortNamesCase {
  const char* name;
  TaskCondition condition;
  std::vector<std::string> trail;
  const char* error;  // the logged error, or "" for none
  bool cameraMoves;
};
void PrintTo(const ShortNamesCase& c, std::ostream* os) { *os << c.name; }

// Works on its own copy of the condition, so the result can be used directly inside the case
// table.
TaskCondition NoPointer(TaskCondition c) {
  c.showPointerHint = false;
  return c;
}

class ShortNamesTest : public HintChoiceTest, public ::testing::WithParamInterface<ShortNamesCase> {};

// Authored data with too few names ends the hint where it cannot go on: the group is opened,
// nothing is spent, and nothing is thrown.
TEST_P(ShortNamesTest, AConditionWithTooFewNamesEndsTheHintWithoutPaying) {
  HintGroup(0, {Task({GetParam().condition})});
  Begin();
  EXPECT_NO_THROW(manager->HintButtonClicked());
  EXPECT_EQ(TakeTrail(), GetParam().trail);
  EXPECT_EQ(manager->activeHintGroup, 0);
  // Looks at the first character: an empty string selects the branch that expects no logged error
  // at all.
  if (*GetParam().error)
    EXPECT_EQ(log.CountContaining(GetParam().error, engine::LogLevel::Error), 1);
  else
    EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(cameraMove->movingCamera, GetParam().cameraMoves);
}

// A drop needs two names only when the hand has to show it. With the pointer, "Key" alone logs an
// error after the hand request and nothing is paid; without the pointer the second name is not
// needed, so the hint completes, costs one free hint and moves the camera.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ShortNamesTest,
    ::testing::Values(
        ShortNamesCase{"NoNameAtAll", Cond(ConditionEvent::Clicked, {}, "tap"), {}, "names no interactable", false},
        ShortNamesCase{"ADropWithoutItsTarget",
                       Cond(ConditionEvent::DroppedOn, {"Key"}, "drop"),
                       {"before drop", "hand DroppedOn Key"},
                       "needs 2 interactable names",
                       false},
        ShortNamesCase{"ADropWithoutItsTargetAndWithoutThePointer",
                       NoPointer(Cond(ConditionEvent::DroppedOn, {"Key"}, "drop")),
                       {"before drop", "wallet 1/1/1"},
                       "",
                       true}),
    [](const ::testing::TestParamInfo<ShortNamesCase>& info) { return std::string(info.param.name); });

// The trail hand records a request before acting on it, which is why "hand Shaken Box" appears
// although the call throws. The group has been opened by then, but payment and camera move come
// later and do not happen.
TEST_F(HintChoiceTest, AShakeHintIsRefusedAndTheRestOfTheHintDoesNotRun) {
  HintGroup(0, {Task({Cond(ConditionEvent::Shaken, {"Box"}, "shake")})});
  Begin();
  EXPECT_THROW(manager->HintButtonClicked(), std::out_of_range);
  EXPECT_THAT(TakeTrail(), ElementsAre("before shake", "hand Shaken Box"));
  EXPECT_EQ(manager->activeHintGroup, 0);
  EXPECT_FALSE(cameraMove->movingCamera);
  EXPECT_FALSE(hintHand->isHintActive());
}

// A minigame that reports being told of a skip.
class TrailMinigame : public MiniGameInputController {
 public:
  std::vector<std::string>* trail = nullptr;
  // Records the object's name first and the id it was given second. Both are "Safe" in the test
  // below, hence "told Safe of Safe".
  void MiniGameSkipped(std::string id) override { trail->push_back("told " + gameObject().name() + " of " + id); }
};

// Covers the minigame skip without and with a current minigame, then the level skip with an empty
// and a refilled wallet.
TEST_F(HintChoiceTest, TheSkipsSpendASkipWhenThereIsOneAndAnnounceThemselvesInOrder) {
  // The object is created inactive and switched on only after its components, its trail pointer
  // and its interactables are in place.
  engine::SceneObject* safeObject = scene().CreateInactiveObject("Safe");
  safeObject->AddComponent<InteractableCollection>()->interactableName = "Safe";
  auto* safe = safeObject->AddComponent<MinigameObject>();
  safeObject->AddComponent<TrailMinigame>()->trail = &trail;
  safeObject->GetComponent<InteractableCollection>()->GetInteractables();
  safeObject->SetActive(true);
  HintGroup(0, {Task({Cond(ConditionEvent::MiniGameSkipped, {"Safe"}, "safe skipped")}), Task({Click("Door", "")})});
  auto* screen = CreateWith<GameplayScreen>("Gameplay");
  screen->blackPanelSkipMini = Create("Black panel");
  Begin();

  // Without a current minigame only the black panel goes.
  manager->SkipMiniGameClicked();
  EXPECT_FALSE(screen->blackPanelSkipMini->activeSelf());
  EXPECT_THAT(TakeTrail(), IsEmpty());

  host->SetMinigame(safe);
  manager->SkipMiniGameClicked();
  // The balance changes first, then come the general reaction and the reaction of the matching
  // condition, and the minigame itself is told last.
  EXPECT_THAT(TakeTrail(), ElementsAre("wallet 1/2/0", "reaction MiniGame Skipped", "reaction safe skipped",
                                       "told Safe of Safe"));
  EXPECT_EQ(economy->GetNumberOfMinigameSkipsOnLevel(), 0);  // spent as a level skip
  EXPECT_EQ(economy->GetNumberOfSkipsOnLevel(), 1);
  // The wallet is empty now: the level skip goes ahead all the same.
  manager->SkipButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("reaction Level Skipped"));
  wallet.AddSkips(1);
  // Throws away anything that adding the skip put into the trail, so the next check sees only the
  // effects of the button.
  TakeTrail();
  manager->SkipButtonClicked();
  EXPECT_THAT(TakeTrail(), ElementsAre("wallet 1/2/0", "reaction Level Skipped"));
}

// The player's press unmasks the hand, except during an unfinished tutorial, which hears of the
// press first; it pays on tutorial levels too.
class RecordingTutorial : public KvTutorialControl {
 public:
  int presses = 0;
  // Only counts the presses and does not call the base class, so no real tutorial step runs during
  // the test.
  void ClickedHintButton() override { ++presses; }
};

TEST_F(HintChoiceTest, ThePressUnmasksTheHandOutsideAnUnfinishedTutorial) {
  HintGroup(0, {Task({Click("Drawer", "drawer open")})});
  engine::SceneObject* maskObject = Create("Mask");
  auto* mask = maskObject->AddComponent<engine::SpriteMask>();
  hintHand->spriteMask = maskObject;
  hintHand->hand = Create("Hand sprite")->AddComponent<engine::SpriteRenderer>();
  hintHand->tap = Create("Tap sprite")->AddComponent<engine::SpriteRenderer>();
  // True only while the mask is enabled and both sprites are drawn inside it, so undoing any one
  // of the three already reads as unmasked.
  auto masked = [&] {
    return mask->enabled() && hintHand->hand->maskInteraction == engine::SpriteMaskInteraction::VisibleInsideMask &&
           hintHand->tap->maskInteraction == engine::SpriteMaskInteraction::VisibleInsideMask;
  };
  auto maskAgain = [&] {
    mask->SetEnabled(true);
    hintHand->hand->maskInteraction = hintHand->tap->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
  };
  maskAgain();
  level->levelName = "Office_T04_01";
  loader->singleLevel = level.get();
  auto* tutorial = CreateWith<RecordingTutorial>("Tutorial");
  CreateWith<KvTutorialDialog>("Tutorial dialog");
  Begin();

  manager->HintButtonClicked();
  EXPECT_EQ(tutorial->presses, 1);
  EXPECT_TRUE(masked());
  EXPECT_THAT(TakeTrail(), ElementsAre("before drawer open", "hand Clicked Drawer", "wallet 1/1/1"));

  // Setting all five keys to 1 marks the tutorials as finished. The level name stays the same, so
  // the change in masking comes from these keys alone.
  for (const char* key : {"firstTutorial", "secondTutorial", "thirdTutorial", "fourthTutorial", "fifthTutorial"})
    engine::Preferences::SetInt(key, 1);
  manager->HintButtonClicked();
  EXPECT_EQ(tutorial->presses, 2);
  EXPECT_FALSE(masked());

  // The tutorial's own press unmasks only outside a tutorial level or after the tutorials.
  maskAgain();
  // One unfinished tutorial is enough to keep the mask on a tutorial level. "Office_T04_02" is not
  // among the exact tutorial names, so there the same press unmasks although the key is still 0.
  engine::Preferences::SetInt("fourthTutorial", 0);
  manager->TutorialHintButtonClicked();
  EXPECT_TRUE(masked());
  level->levelName = "Office_T04_02";
  manager->TutorialHintButtonClicked();
  EXPECT_FALSE(masked());
  // The tutorial's own press is not reported back to the tutorial, so the count remains at the two
  // presses made by the player.
  EXPECT_EQ(tutorial->presses, 2);
}

}  // namespace
}  // namespace guidance_testing

namespace guidance_testing {
namespace {

// When the level's last step is next, the level runtime presses the hint itself every 8 s while
// only the gameplay screen is open: the hand shows the step, the first press pays for its group.
TEST_F(HintChoiceTest, TheFinishHandPressesTheHintEveryEightSecondsAndPaysLikeThePlayer) {
  auto* dialogs = CreateWith<UIManager>("UIManager");
  dialogs->activeDialogs = {DialogIDs::GamePlayMenu};
  HintGroup(0, {Task({Click("Door", "Finish level")})});
  Begin();
  // The checks fall at 7.9 s, 8.1 s, 9.1 s and 10.2 s, on either side of the press at 8 s and the
  // hiding 2 s later. The last 8 s hold one more press, which is free because group 0 is already
  // open.
  RunFor(7.9);
  EXPECT_THAT(TakeTrail(), IsEmpty());
  RunFor(0.2);
  EXPECT_THAT(TakeTrail(), ElementsAre("before Finish level", "hand Clicked Door", "wallet 1/1/1"));
  RunFor(1);
  EXPECT_TRUE(hintHand->isHintActive());
  RunFor(1.1);  // hidden 2 s after the press
  EXPECT_FALSE(hintHand->isHintActive());
  RunFor(8);
  EXPECT_THAT(TakeTrail(), ElementsAre("before Finish level", "hand Clicked Door"));
}

}  // namespace
}  // namespace guidance_testing
