/*
 * Tests of events and event lists, and of SendMessage, on a real scene. Small components write
 * what was called to a shared log, and the tests compare that log, or a field, with the expected
 * order. The components register their methods and fields by name because authored calls and
 * SendMessage find them only that way. The fixture's own log is checked apart from it, to tell a
 * call skipped quietly from one reported as an error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/registration.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Shared by all components and tests here; the fixture's constructor empties it, so no test sees
// entries of an earlier one.
std::vector<std::string> g_log;

class Lamp : public Component {
  ENGINE_TYPE(Lamp, Component)

 public:
  int level = 0;
  std::string label;
  void TurnOn() { g_log.push_back(name() + ".TurnOn"); }
  void SetLevel(int l) {
    level = l;
    g_log.push_back(name() + ".SetLevel(" + std::to_string(l) + ")");
  }
  // Logs once on each side of the wait, so the second entry proves that the routine was resumed
  // and not merely called.
  Routine Blink() {
    g_log.push_back(name() + ".Blink");
    co_await WaitForFrame();
    g_log.push_back(name() + ".Blinked");
  }
};

ENGINE_REGISTER_TYPE(Lamp) {
  t.Field("level", &Lamp::level);
  t.Field("label", &Lamp::label);
  t.Method("TurnOn", &Lamp::TurnOn);
  t.Method("SetLevel", &Lamp::SetLevel);
  t.Method("Blink", &Lamp::Blink);
}

// Has a TurnOn like Lamp's, so that one object can carry two components answering to the same
// name.
class Switch : public Component {
  ENGINE_TYPE(Switch, Component)

 public:
  void TurnOn() { g_log.push_back(name() + ".Switch.TurnOn"); }
};

ENGINE_REGISTER_TYPE(Switch) { t.Method("TurnOn", &Switch::TurnOn); }

// One name with a form for an object and a form for a text, and entries registered from a table.
class Pointer : public Component {
  ENGINE_TYPE(Pointer, Component)

 public:
  void PointAt(SceneObject* o) { g_log.push_back("object " + (o ? o->name() : std::string("none"))); }
  void PointAt(std::string name) { g_log.push_back("name " + name); }
};

ENGINE_REGISTER_TYPE(Pointer) {
  // The text form is registered first on purpose: an object argument must then pass over it, which
  // shows that the choice goes by kind and not by order. The casts pick one overload, since the
  // bare name would be ambiguous.
  t.Method("PointAt", static_cast<void (Pointer::*)(std::string)>(&Pointer::PointAt));
  t.Method("PointAt", static_cast<void (Pointer::*)(SceneObject*)>(&Pointer::PointAt));
  // The lambda copies the pointer to a string literal, which outlives the loop, so each action
  // keeps its own name.
  for (const char* entry : {"Left", "Right"})
    t.Action(entry, [entry](Pointer& p) { g_log.push_back(p.name() + " " + entry); });
  t.Action<int>("Times", [](Pointer&, int n) { g_log.push_back("times " + std::to_string(n)); });
}

// Listens to an event list while enabled; an authored call can hide its object.
class Hooked : public Component {
  ENGINE_TYPE(Hooked, Component)

 public:
  EventList<>* list = nullptr;
  ListenerId id = 0;
  void OnDisable() override {
    // The list is null until a test sets it, so a Hooked that is not wired up can be disabled too.
    if (list) list->RemoveListener(id);
  }
  void Hide() { gameObject().SetActive(false); }
};

ENGINE_REGISTER_TYPE(Hooked) { t.Method("Hide", &Hooked::Hide); }

class EventsTest : public testing::EngineFixture {
 protected:
  EventsTest() { g_log.clear(); }
};

TEST_F(EventsTest, SendMessageReachesEveryComponentWithTheMethod) {
  SceneObject* o = Create("Box");
  o->AddComponent<Lamp>();
  o->AddComponent<Switch>();
  // A component without the method is passed over, as is the name "Nothing" that no component has;
  // neither counts as an error.
  o->AddComponent<Component>();  // has no such method: no error
  o->SendMessage("TurnOn");
  o->SendMessage("Nothing");
  EXPECT_THAT(g_log, ElementsAre("Box.TurnOn", "Box.Switch.TurnOn"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EventsTest, SendMessageStartsRoutineMethods) {
  Create("Box")->AddComponent<Lamp>();
  scene().Find("Box")->SendMessage("Blink");
  // The frame lets the routine pass its WaitForFrame, which gives the second entry.
  Step();
  EXPECT_THAT(g_log, ElementsAre("Box.Blink", "Box.Blinked"));
}

TEST_F(EventsTest, EventListCallsPersistentCallsThenCodeListeners) {
  auto* lamp = CreateWith<Lamp>("Lamp");
  EventList<> list;
  // The constant 7 is the single argument, so SetLevel(int) matches even though the event itself
  // has none.
  list.persistentCalls.push_back({Ref<Object>(lamp), "SetLevel", true, Value(7)});
  list.persistentCalls.push_back({Ref<Object>(&lamp->gameObject()), "TurnOn", false, {}});  // found on a component
  list.AddListener([] { g_log.push_back("listener"); });
  list.Invoke();
  EXPECT_THAT(g_log, ElementsAre("Lamp.SetLevel(7)", "Lamp.TurnOn", "listener"));
}

// A code listener that an authored call removes (its component disabled by the call) still runs
// for that raise, as a button's own listener must for the click that hides the button.
TEST_F(EventsTest, EventListRunsTheCodeListenersPresentWhenTheRaiseBegan) {
  auto* hooked = CreateWith<Hooked>("Entry");
  EventList<> list;
  list.persistentCalls.push_back({Ref<Object>(hooked), "Hide", false, {}});
  hooked->list = &list;
  // Hide disables the component, whose OnDisable removes this listener in the middle of the raise.
  // The owner is only disabled, not destroyed, so the copy of the listeners taken at the start
  // still runs it.
  hooked->id = list.AddListener([] { g_log.push_back("listener"); }, hooked);
  // Each raise adds one more listener, which must wait for the next raise.
  list.AddListener([&list] { list.AddListener([] { g_log.push_back("added"); }); });
  list.Invoke();
  EXPECT_THAT(g_log, ElementsAre("listener"));
  EXPECT_FALSE(hooked->gameObject().activeSelf());
  g_log.clear();
  list.Invoke();
  // The second raise runs the listener added by the first. The hooked one is gone, and the one
  // added during this raise is not yet called.
  EXPECT_THAT(g_log, ElementsAre("added"));
}

TEST_F(EventsTest, EventListPassesItsArgumentsToDynamicCallsAndSetsFields) {
  auto* lamp = CreateWith<Lamp>("Lamp");
  EventList<int> list;
  list.persistentCalls.push_back({Ref<Object>(lamp), "SetLevel", false, {}});
  list.Invoke(3);
  EXPECT_EQ(lamp->level, 3);

  EventList<std::string> setter;
  // No method is called "label", so the single argument is written to the field of that name.
  setter.persistentCalls.push_back({Ref<Object>(lamp), "label", false, {}});
  setter.Invoke("on");
  EXPECT_EQ(lamp->label, "on");

  EventList<> bad;
  // A text is no object, so SetLevel(int) is still chosen by kind; the conversion to int then
  // fails inside the call and is logged.
  bad.persistentCalls.push_back({Ref<Object>(lamp), "SetLevel", true, Value("high")});
  bad.Invoke();
  EXPECT_EQ(log.CountContaining("expected int"), 1);
}

TEST_F(EventsTest, EventListChoosesTheFormOfAMethodThatTakesItsArgument) {
  auto* pointer = CreateWith<Pointer>("Pointer");
  SceneObject* lever = Create("Lever");
  EventList<> list;
  // PointAt is called once with an object and once with a text, and each must reach its own form.
  list.persistentCalls.push_back({Ref<Object>(pointer), "PointAt", true, Value::FromObject(lever)});
  list.persistentCalls.push_back({Ref<Object>(pointer), "PointAt", true, Value("door")});
  list.persistentCalls.push_back({Ref<Object>(pointer), "Right", false, {}});
  list.persistentCalls.push_back({Ref<Object>(pointer), "Times", true, Value(3)});
  list.Invoke();
  EXPECT_THAT(g_log, ElementsAre("object Lever", "name door", "Pointer Right", "times 3"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EventsTest, EventListSkipsDestroyedTargets) {
  auto* lamp = CreateWith<Lamp>("Lamp");
  EventList<> list;
  list.persistentCalls.push_back({Ref<Object>(lamp), "TurnOn", false, {}});
  // The call's reference now yields null, so the raise returns before any lookup and logs nothing.
  DestroyImmediate(&lamp->gameObject());
  list.Invoke();
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EventsTest, ListenerRemovedDuringRaiseDoesNotBreakIt) {
  Event<int> e;
  std::vector<std::string> seen;
  // Declared before the first listener, which captures it by reference, because the id is known
  // only once the second listener has been added.
  ListenerId second = 0;
  e.AddListener([&](int v) {
    seen.push_back("first " + std::to_string(v));
    e.RemoveListener(second);
    e.AddListener([&](int) { seen.push_back("added"); });
  });
  second = e.AddListener([&](int v) { seen.push_back("second " + std::to_string(v)); });
  e.AddListener([&](int v) { seen.push_back("third " + std::to_string(v)); });
  e.Invoke(1);  // works on the list as it was when the raise began
  e.Invoke(2);
  // In the first raise the second listener still runs after its removal. In the second raise the
  // list is first, third and one added listener; the one added during that raise does not run.
  EXPECT_THAT(seen, ElementsAre("first 1", "second 1", "third 1", "first 2", "third 2", "added"));
}

TEST_F(EventsTest, ListenerOfDestroyedOwnerIsSkippedAndErrorsDoNotStopOthers) {
  auto* owner = CreateWith<Lamp>("Owner");
  Event<> e;
  int calls = 0;
  e.AddListener([&] { ++calls; }, owner);
  e.AddListener([] { throw std::runtime_error("listener failed"); });
  e.AddListener([&] { ++calls; });
  e.Invoke();
  // The listeners before and after the throwing one both counted.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log.Contains("listener failed"));
  DestroyImmediate(&owner->gameObject());
  e.Invoke();
  // With its owner destroyed the first listener is skipped, so this raise adds one and not two.
  EXPECT_EQ(calls, 3);
}

TEST_F(EventsTest, EventListReadsFromValues) {
  auto* lamp = CreateWith<Lamp>("Lamp");
  Value::Record call{{"target", Value::FromObject(lamp)}, {"method", "SetLevel"}, {"arg", 5}};
  EventList<> list;
  // FromValue returns an error or nothing, so false means success. The bare array is one of the
  // two accepted forms.
  ASSERT_FALSE(FromValue(Value(Value::Array{Value(call)}), list));
  list.Invoke();
  EXPECT_EQ(lamp->level, 5);
  // Writing the list back gives an array with the one call that was read.
  EXPECT_EQ(ToValue(list).AsArray().size(), 1u);
}

}  // namespace
}  // namespace engine
