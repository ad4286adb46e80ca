/*
 * Drives a KvCounter through a running level and checks the order in which its events and the
 * level's reactions come out. Each test builds the counter inactive, fills in its lists, then
 * calls Wake, which applies the start value and makes its marker the current minigame. Event
 * labels and reaction ids go into one shared record, g_calls, and Take empties it, so each
 * expectation covers only what happened since the last Take.
 */
#include "level/minigame/kv_counter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_test_fixture.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/reactions/reaction_object.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Global so that listeners need to capture only their label; the fixture clears it, because it
// outlives each test.
std::vector<std::string> g_calls;

// An event that records `label` when it fires, announcing `reactions` first.
EventToInvoke Ev(const std::string& label, float delay = 0, std::vector<std::string> reactions = {}) {
  EventToInvoke e;
  e.delayTime = delay;
  e.reactionId = std::move(reactions);
  // The label is captured by value, since the listener outlives the string passed to Ev.
  e.eventToTrigger.AddListener([label] { g_calls.push_back(label); });
  return e;
}

// A counter minigame on the object of its marker "Counter", in a level whose script waits for
// that minigame; the input hub is there for the counter's input locks.
class CounterTest : public TouchFixture {
 public:
  CounterTest() {
    g_calls.clear();
    Create("Assets");
    host = CreateWith<MinigameController>("Minigames");
    // Completing "Counter" announces "counted down" for the condition and then "g" for the whole
    // group, so a finished minigame shows up as these two reactions in that order.
    Group("g", {Task({Cond(ConditionEvent::CompleteMiniGame, {"Counter"}, "counted down")})});
    AddController();
    // A second listener beside the base fixture's `heard`: it puts reactions into the same record
    // as the event labels, so their relative order can be checked.
    reactions->hint.AddListener([](std::string id, CompletionType) { g_calls.push_back("reaction " + id); });
    // Lets the level controller start, so that the script is already waiting when a test wakes its
    // counter.
    RunFrames(2);
  }
  // Built inactive so that the test sets the counter up before it wakes.
  KvCounter* Counter(int start, bool canGoOwer = false) {
    engine::SceneObject* o = scene().CreateInactiveObject("Counter");
    // The collection's name is what the level's condition matches; the object's name, also
    // "Counter", is what the finished log prints.
    o->AddComponent<InteractableCollection>()->interactableName = "Counter";
    marker = o->AddComponent<MinigameObject>();
    KvCounter* c = o->AddComponent<KvCounter>();
    c->counter.startingCounterValue = start;
    c->counter.canGoOwer = canGoOwer;
    // Must follow the adding of the marker, as the collection gathers the interactables present at
    // the time of the call.
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return c;
  }
  void Wake(KvCounter* c) {
    // Activation runs Awake, which sets the count; the Step below runs Start, which fires the
    // trigger for the start value. Lists must therefore be filled before Wake.
    c->gameObject().SetActive(true);
    host->SetMinigame(marker);
    Step();
  }
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }

  MinigameController* host = nullptr;
  MinigameObject* marker = nullptr;
};

TEST_F(CounterTest, ACounterOfThreeCountsDownCompletesAndFinishesThroughTheHost) {
  KvCounter* c = Counter(3);
  c->counter.OnCounterDecrese = {Ev("down")};
  c->counter.OnCounterComplete = {Ev("complete")};
  c->counter.blockClickOnCounterComplete = 0.5f;
  Wake(c);
  EXPECT_EQ(c->counter.currentCounterValue, 3);
  c->DecreseCounter();
  c->DecreseCounter();
  EXPECT_THAT(Take(), ElementsAre("down", "down"));
  // isBlockerActive() reads true while input is open and false while it is locked.
  EXPECT_TRUE(input->isBlockerActive());
  c->DecreseCounter();
  // The third step takes 1 to 0: the step list, the completion list, then the host's finish, which
  // the level answers with its two reactions.
  EXPECT_THAT(Take(), ElementsAre("down", "complete", "reaction counted down", "reaction g"));
  EXPECT_EQ(log.Count("KV: Finished counter on Counter"), 1);
  EXPECT_FALSE(marker->isActive);
  EXPECT_FALSE(input->isBlockerActive());  // locked for the block time
  RunFor(0.5);
  EXPECT_TRUE(input->isBlockerActive());

  c->DecreseCounter();  // at 0 without canGoOwer: nothing
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(c->counter.currentCounterValue, 0);
  EXPECT_EQ(log.Count("KV: Finished counter on Counter"), 1);
}

TEST_F(CounterTest, IncreasesStopAtTheStartUnlessTheCounterMayGoOver) {
  for (bool over : {false, true}) {
    KvCounter* c = Counter(2, over);
    c->counter.OnCounterIncrese = {Ev("up")};
    Wake(c);
    c->DecreseCounter();
    // From 1, three increases give 2, 2, 2 with the cap and 2, 3, 4 without it, so "up" is
    // recorded once or three times.
    for (int i = 0; i < 3; ++i) c->IncreseCounter();
    EXPECT_EQ(c->counter.currentCounterValue, over ? 4 : 2) << over;
    EXPECT_EQ(Take().size(), over ? 3u : 1u) << over;
    EXPECT_TRUE(marker->isActive) << "rising never completes";
    // Removes this round's counter before the next round builds another one named "Counter".
    engine::DestroyImmediate(&c->gameObject());
  }
}

TEST_F(CounterTest, ValueTriggersRunOnTheirValueFromTheFirstFrameOn) {
  KvCounter* c = Counter(2, true);
  CounterValueTrigger atTwo{2, 0, {Ev("at 2")}};
  // Locks input for one second. Its second event waits half a second and announces "one left"
  // before its label is recorded.
  CounterValueTrigger atOne{1, 1, {Ev("at 1"), Ev("at 1 later", 0.5f, {"one left"})}};
  CounterValueTrigger atOneAgain{1, 0, {Ev("second entry for 1")}};
  CounterValueTrigger atZero{0, 0, {Ev("at 0")}};
  c->counter.OnSpecificValue = {atTwo, atOne, atOneAgain, atZero};
  // Keeps the minigame running at zero, so the steps after completion can be tested in the same
  // play.
  c->onCounterFinishMG = false;
  Wake(c);
  EXPECT_THAT(Take(), ElementsAre("at 2"));  // before the first frame, for the start value

  c->DecreseCounter();
  EXPECT_THAT(Take(), ElementsAre("at 1"));  // the first entry for a value only
  EXPECT_FALSE(input->isBlockerActive());
  RunFor(0.5);
  EXPECT_THAT(Take(), ElementsAre("reaction one left", "at 1 later"));
  // This step goes from 1 to 0 and completes; the next finds 0 and only repeats the trigger, which
  // is why the finished log stays at one.
  c->DecreseCounter();
  c->DecreseCounter();  // at 0 with canGoOwer: the trigger for 0 again, no second completion
  EXPECT_THAT(Take(), ElementsAre("at 0", "at 0"));
  EXPECT_EQ(log.Count("KV: Finished counter on Counter"), 1);
  EXPECT_TRUE(marker->isActive);  // without onCounterFinishMG the minigame is not finished

  c->ResetCounter();  // nothing fires
  EXPECT_EQ(c->counter.currentCounterValue, 2);
  c->SetCounterToSpecificValue(1);
  EXPECT_THAT(Take(), ElementsAre("at 1"));
  c->SetCounterToSpecificValue(-3);  // no entry: nothing
  c->DecreseCounter();               // below 0: only the trigger, no change
  EXPECT_EQ(c->counter.currentCounterValue, -3);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CounterTest, ACounterThatCannotInteractIgnoresSteps) {
  KvCounter* c = Counter(1);
  c->counter.OnCounterDecrese = {Ev("down")};
  Wake(c);
  c->SetCanInteract(false);
  // Both steps return at the canInteract check, before the count or any list is touched.
  c->DecreseCounter();
  c->IncreseCounter();
  EXPECT_EQ(c->counter.currentCounterValue, 1);
  c->SetCanInteract(true);
  c->DecreseCounter();
  EXPECT_EQ(c->counter.currentCounterValue, 0);
}

TEST_F(CounterTest, ASkipOfAnyMinigameFinishesACounterThatAsksForIt) {
  KvCounter* c = Counter(3);
  Wake(c);
  // The id names another minigame on purpose: KvCounter does not compare it, so invokeSkip alone
  // decides. It is false here, and the latch stays open for the second skip.
  input->MiniGameSkipped("Another");
  EXPECT_TRUE(marker->isActive);
  c->invokeSkip = true;
  input->MiniGameSkipped("Another");
  EXPECT_FALSE(marker->isActive);
  EXPECT_THAT(Take(), ElementsAre("reaction counted down", "reaction g"));
}

TEST_F(CounterTest, FinishMinigameFinishesOnlyAnActiveCurrentMinigame) {
  KvCounter* c = Counter(3);
  c->counter.OnCounterComplete = {Ev("complete")};
  Wake(c);
  host->SetMinigame(nullptr);
  // With no current minigame the call returns before it claims the latch, so the same counter can
  // still finish once its marker is set again.
  c->FinishMinigame(true);
  EXPECT_THAT(Take(), IsEmpty());
  host->SetMinigame(marker);
  c->FinishMinigame(true);
  EXPECT_THAT(Take(), ElementsAre("complete", "reaction counted down", "reaction g"));
  c->FinishMinigame(true);  // no longer active
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CounterTest, ReactionEntriesCountTheCounterDown) {
  // Sets up the reaction path: the loader knows the holder, and the reaction object "Clock" sits
  // beneath it.
  auto* loader = CreateWith<LevelManager>("Loader");
  auto* holder = CreateWith<AddressablesHolder>("ActionListeners");
  loader->holders.emplace_back(holder);
  loader->singleLevel = level.get();
  KvCounter* c = Counter(2);
  Wake(c);
  ReactionObject::ReactionEvent tick;
  tick.reactionType = ReactionObject::ReactionType::Event;
  tick.reactionId = "tick";
  // The call is bound by name, so the string must match the one KvCounter registers.
  tick.multiEvent.persistentCalls.push_back({c, "DecreseCounter", false, {}});
  Create("Clock", &holder->gameObject())->AddComponent<ReactionObject>()->reactionEvents = {tick};
  // Runs after "Clock" exists, so that the controller can find its "tick" entry.
  reactions->FindInInteractables();
  reactions->InvokeReaction("tick", CompletionType::Normal);
  Step();
  EXPECT_EQ(c->counter.currentCounterValue, 1);
  reactions->InvokeReaction("tick", CompletionType::Normal);
  Step();
  EXPECT_FALSE(marker->isActive);
  // Contains, not ElementsAre: only the condition's reaction matters here, whatever else was
  // recorded.
  EXPECT_THAT(Take(), ::testing::Contains("reaction counted down"));
}

}  // namespace
}  // namespace level_testing
