/*
 * Checks how a list of scene events is timed, watched and run on the shared runner. The List
 * helper builds events whose listeners note their number and frame in `fired`, while the reaction
 * ids they announce are read through TakeHeard, so a test can compare both the order and the exact
 * frame. A test fires a list, steps the engine by frames or seconds and then reads these records.
 * The runner is made on demand when a list is fired. The touch fixture near the end lets events
 * lock and unlock real input.
 */
#include "level/events/kv_event_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/events/event_to_invoke.h"
#include "level/events/kv_event_system.h"
#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Fired = std::pair<int, uint64_t>;  // event number, frame

class SceneEventTest : public LevelFixture {
 public:
  // Assets has to exist before a test fires a list, because the runner is placed under it; without
  // an active one the runner goes to the scene root.
  SceneEventTest() {
    assets = Create("Assets");
    Step();
  }
  uint64_t frame() { return engine().time().frameCount; }

  // A list whose events record their number and frame when their event list fires.
  KvEventSystem List(std::vector<float> delays) {
    KvEventSystem list;
    for (size_t i = 0; i < delays.size(); ++i) {
      KvEvent e;
      e.delayTime = delays[i];
      e.reactionId = {"r" + std::to_string(i)};
      // The index is captured by value, so the record stays right after the event is moved into
      // the list and the list is returned.
      e.eventToInvoke.AddListener([this, i] { fired.emplace_back(int(i), frame()); });
      list.events.push_back(std::move(e));
    }
    return list;
  }

  engine::SceneObject* assets = nullptr;
  std::vector<Fired> fired;
};

TEST_F(SceneEventTest, AllAtOnceCountsEachDelayFromTheCall) {
  // The zero delays fire inside the call, so event 2 comes before event 1 although it stands later
  // in the list.
  KvEventSystem list = List({0, 1, 0});
  const uint64_t call = frame();
  list.InvokeEvents();
  EXPECT_THAT(fired, ElementsAre(Fired{0, call}, Fired{2, call}));
  EXPECT_THAT(TakeHeard(), ElementsAre("r0", "r2"));
  // A frame lasts 1/64 s here, so a wait of one second is still open after 63 frames and ends on
  // the 64th.
  RunFrames(63);
  EXPECT_EQ(fired.size(), 2u);
  Step();  // one second after the call
  EXPECT_THAT(fired, ElementsAre(Fired{0, call}, Fired{2, call}, Fired{1, call + 64}));
  EXPECT_THAT(TakeHeard(), ElementsAre("r1"));
}

TEST_F(SceneEventTest, ASequenceCountsEachDelayFromThePreviousFiring) {
  // The same delays as in the test above, but event 2 now waits for event 1: it is due at 1 s + 0
  // and so shares the frame call + 64.
  KvEventSystem list = List({0, 1, 0});
  list.isSequence = true;
  const uint64_t call = frame();
  list.InvokeEvents();
  EXPECT_THAT(fired, ElementsAre(Fired{0, call}));
  RunFrames(63);
  EXPECT_EQ(fired.size(), 1u);
  Step();
  EXPECT_THAT(fired, ElementsAre(Fired{0, call}, Fired{1, call + 64}, Fired{2, call + 64}));
  // The sequence announces the reaction ids of its events as the all-at-once run does.
  EXPECT_THAT(TakeHeard(), ElementsAre("r0", "r1", "r2"));
}

TEST_F(SceneEventTest, AListFiredTwiceRunsTwiceSideBySide) {
  // Both runs wait 32 frames and the second starts one frame later, so they fire 32 and 33 frames
  // after the first call.
  KvEventSystem list = List({0.5f});
  list.InvokeEvents();
  Step();
  list.InvokeEvents();
  RunFor(0.5);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1].second, fired[0].second + 1);
}

// One run of three events, with what happens to the watched object while the last two still wait.
struct WatchCase {
  const char* name;
  bool isSequence;
  bool invokeWhileObjectIsActive;
  enum { Deactivate, Destroy, Nothing } action;
  std::vector<int> fired;  // of events with delays 0, 1, 1.5
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class WatchTest : public SceneEventTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchTest, TheWatchedObjectDropsWaitingEventsAsTheRunSays) {
  const WatchCase& c = GetParam();
  // Event 2 is due 1.5 s after the call in both modes: 1 + 0.5 in a sequence, 1.5 counted from the
  // call otherwise.
  KvEventSystem list = List({0, 1, c.isSequence ? 0.5f : 1.5f});
  list.isSequence = c.isSequence;
  list.invokeWhileObjectIsActive = c.invokeWhileObjectIsActive;
  engine::SceneObject* watched = Create("Watched");
  list.obj = watched;
  list.InvokeEvents();
  // At 0.5 s event 0 has fired and events 1 and 2 wait. The 2 s after the action reach 2.5 s, past
  // the last due time.
  RunFor(0.5);
  if (c.action == WatchCase::Deactivate) watched->SetActive(false);
  if (c.action == WatchCase::Destroy) scene().DestroyImmediate(watched);
  RunFor(2);
  std::vector<int> numbers;
  for (const Fired& f : fired) numbers.push_back(f.first);
  EXPECT_EQ(numbers, c.fired);
}

// Inactive and gone are different cases: an inactive object stops a sequence, and an all-at-once
// run only with the option, while a destroyed object stops neither.
const WatchCase kWatchCases[] = {
    {"AllAtOnceWithoutTheOptionIgnoresIt", false, false, WatchCase::Deactivate, {0, 1, 2}},
    {"AllAtOnceWithTheOptionDropsTheWaiting", false, true, WatchCase::Deactivate, {0}},
    {"AllAtOnceWithTheOptionGoesOnWhenTheObjectIsGone", false, true, WatchCase::Destroy, {0, 1, 2}},
    {"SequenceStopsWhateverTheOptionSays", true, false, WatchCase::Deactivate, {0}},
    {"SequenceWithTheOptionStops", true, true, WatchCase::Deactivate, {0}},
    {"SequenceGoesOnWhenTheObjectIsGone", true, false, WatchCase::Destroy, {0, 1, 2}},
    {"SequenceWithAnActiveObjectRunsToTheEnd", true, false, WatchCase::Nothing, {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Watch, WatchTest, ::testing::ValuesIn(kWatchCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

TEST_F(SceneEventTest, TheSingleRunStartsOnlyAValidIndexAndKeepsTheWatchRule) {
  KvEventSystem list = List({0, 0, 1, 0, 0});
  list.isSequence = true;  // ignored by the single run
  // Valid indexes are 0 to 4, so 5 is the first one past the end. The second that follows is long
  // enough for the longest delay in the list.
  list.InvokeEvents(5);
  list.InvokeEvents(-1);
  RunFor(1);
  EXPECT_THAT(fired, IsEmpty());
  list.InvokeEvents(3);
  EXPECT_THAT(fired, ElementsAre(Fired{3, frame()}));
  EXPECT_THAT(TakeHeard(), ElementsAre("r3"));

  fired.clear();
  engine::SceneObject* watched = Create("Watched");
  list.obj = watched;
  // With the option on, the single run watches too: event 2 waits 1 s, the object goes inactive
  // one frame in, and the event is dropped.
  list.invokeWhileObjectIsActive = true;
  list.InvokeEvents(2);
  Step();
  watched->SetActive(false);
  RunFor(2);
  EXPECT_THAT(fired, IsEmpty());
}

TEST_F(SceneEventTest, TheRunnerIsMadeOnceUnderAssets) {
  EXPECT_FALSE(KvEventController::instance);
  // The list is a temporary that is gone when the statement ends; the runner made for it stays and
  // serves the next list.
  List({1}).InvokeEvents();
  KvEventController* runner = KvEventController::instance.get();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->gameObject().name(), "Event_Controller");
  EXPECT_EQ(runner->transform().parent(), &assets->transform());
  List({0}).InvokeEvents();
  EXPECT_EQ(KvEventController::Instance(), runner);
  EXPECT_EQ(log.CountContaining("Event_Controller", engine::LogLevel::Warning), 0);
}

TEST_F(SceneEventTest, WithoutAnActiveAssetsObjectTheRunnerGoesToTheSceneRootWithAWarning) {
  // An inactive Assets object counts as none, so the runner has no parent, but it still fires
  // events on time.
  assets->SetActive(false);
  KvEventSystem list = List({0.25f});
  list.InvokeEvents();
  KvEventController* runner = KvEventController::instance.get();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->transform().parent(), nullptr);
  EXPECT_EQ(log.CountContaining("\"Event_Controller\" is made at the scene root", engine::LogLevel::Warning), 1);
  RunFor(0.25);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(SceneEventTest, DestroyingTheRunnerDropsTheWaitingEventsAndTheNextCallMakesAFreshOne) {
  List({0.5f}).InvokeEvents();
  KvEventController* first = KvEventController::instance.get();
  Step();
  scene().Destroy(&first->gameObject());
  // Going at the end of this frame: a list fired now goes to a fresh runner.
  KvEventSystem later;
  later.events.resize(1);
  later.events[0].delayTime = 0.25f;
  // Records 9, which is no index of the first list, so this event cannot be mistaken for event 0
  // of the first runner.
  later.events[0].eventToInvoke.AddListener([this] { fired.emplace_back(9, frame()); });
  later.InvokeEvents();
  KvEventController* second = KvEventController::instance.get();
  EXPECT_NE(second, first);
  RunFor(1);
  // A single child shows that the first runner's object has left and only the second remains.
  EXPECT_EQ(assets->transform().childCount(), 1);
  std::vector<int> numbers;
  for (const Fired& f : fired) numbers.push_back(f.first);
  EXPECT_THAT(numbers, ElementsAre(9));  // the first runner's event never fired

  // Immediate destruction empties `instance` at once, with no frame in between, and the next list
  // makes a runner again.
  scene().DestroyImmediate(&second->gameObject());
  EXPECT_FALSE(KvEventController::instance);
  List({0}).InvokeEvents();
  ASSERT_TRUE(KvEventController::instance);
  EXPECT_EQ(KvEventController::instance->gameObject().name(), "Event_Controller");
}

TEST_F(SceneEventTest, ABareArrayStartsEveryEventWithNoWatchedObject) {
  KvEventSystem list = List({0, 0.5f});
  // Only the events are handed over, so the list's mode and watched object play no part and each
  // delay counts from the call.
  KvEventController::Instance()->InvokeEvents(list.events);
  EXPECT_EQ(fired.size(), 1u);
  RunFor(0.5);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(SceneEventTest, AnEventToInvokeAnnouncesItsReactionsBeforeItsEventList) {
  EventToInvoke e;
  e.reactionId = {"a", "b"};
  // Writes into the same record as the announced reactions, which makes their relative order
  // visible.
  e.eventToTrigger.AddListener([this] { heard.push_back("list"); });
  e.Fire();
  EXPECT_THAT(TakeHeard(), ElementsAre("a", "b", "list"));
}

class SceneEventInputTest : public TouchFixture {};

TEST_F(SceneEventInputTest, ALockFiresOnTheRunnerAfterTheFiringComponentWentInactive) {
  Create("Assets");
  // Two frames let the input hub and then its touch reader start, so the lock acts on a reader
  // that exists.
  RunFrames(2);
  engine::SceneObject* owner = Create("Puzzle");
  KvEventSystem list;
  KvEvent lock;
  lock.delayTime = 0.5f;
  lock.inputState = KvEvent::InputState::Inactive;
  KvEvent unlock;
  unlock.delayTime = 1;
  unlock.inputState = KvEvent::InputState::Active;
  list.events = {lock, unlock};
  list.obj = owner;  // watched only by a sequence or with the option
  list.InvokeEvents();
  owner->SetActive(false);
  RunFor(0.5);
  // isBlockerActive is true while input is enabled, so false means that the lock is on.
  EXPECT_FALSE(input->isBlockerActive());  // locked
  RunFor(0.5);
  EXPECT_TRUE(input->isBlockerActive());  // unlocked
}

}  // namespace
}  // namespace level_testing
