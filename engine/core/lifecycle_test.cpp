#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> g_calls;

// Records every lifecycle hook as "<object>.<Hook>".
class Recorder : public Component {
  ENGINE_TYPE(Recorder, Component)

 public:
  std::string tagText;
  std::function<void(Recorder&)> onUpdate, onAwake, onEnable, onDisable, onDestroy;

  std::string Who() const { return tagText.empty() ? name() : tagText; }
  void Awake() override {
    g_calls.push_back(Who() + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    g_calls.push_back(Who() + ".OnEnable");
    if (onEnable) onEnable(*this);
  }
  void Start() override { g_calls.push_back(Who() + ".Start"); }
  void Update() override {
    g_calls.push_back(Who() + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { g_calls.push_back(Who() + ".LateUpdate"); }
  void OnDisable() override {
    g_calls.push_back(Who() + ".OnDisable");
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    g_calls.push_back(Who() + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
};

ENGINE_REGISTER_TYPE(Recorder) {}

// A component with no per-frame hooks: it must never be dispatched to.
class Passive : public Component {};

// References to copy: to an object and to a component of its kind.
class Links : public Component {
  ENGINE_TYPE(Links, Component)

 public:
  Ref<SceneObject> object;
  Ref<Links> peer;
};

ENGINE_REGISTER_TYPE(Links) {
  t.Field("object", &Links::object);
  t.Field("peer", &Links::peer);
}

// Runs a routine when asked, with a hook on the end of its frame (its locals' destructors run
// then); overrides no lifecycle hook.
class Spinner : public Component {
 public:
  std::function<void()> onFrameGone;
  Routine Loop() {
    struct Local {
      Spinner* owner;
      ~Local() {
        if (owner->onFrameGone) owner->onFrameGone();
      }
    } local{this};
    while (true) co_await WaitForFrame();
  }
};

// A Spinner with a hook that may be set on OnDisable (its only lifecycle hook).
class DisableWatcher : public Spinner {
 public:
  std::function<void()> onDisable;
  void OnDisable() override {
    if (onDisable) onDisable();
  }
};

// Runs its routine from its OnEnable when asked; a hook may be set on OnDestroy too.
class Looper : public DisableWatcher {
 public:
  bool loopOnEnable = false;
  std::function<void()> onDestroy;
  void OnEnable() override {
    if (loopOnEnable) StartRoutine(Loop());
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

class LifecycleTest : public testing::EngineFixture {
 protected:
  LifecycleTest() { g_calls.clear(); }
  std::vector<std::string> Take() {
    auto out = g_calls;
    g_calls.clear();
    return out;
  }
  // Handles to every object and component of the tree.
  static std::vector<Ref<Object>> HandlesOf(SceneObject* root) {
    std::vector<Ref<Object>> out;
    root->VisitTree(true, [&](const SceneObject& o) {
      out.emplace_back(const_cast<SceneObject*>(&o));
      for (Component* c : o.components()) out.emplace_back(c);
      return true;
    });
    return out;
  }
};

TEST_F(LifecycleTest, CreateActivateDeactivateReactivateDestroy) {
  SceneObject* a = Create("A");
  a->AddComponent<Recorder>();
  SceneObject* b = Create("B", a);
  b->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent on an active object; Start waits for the frame.
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));

  a->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "B.OnDisable"));
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  Step();
  EXPECT_TRUE(Take().empty());

  a->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("A.OnEnable", "B.OnEnable"));  // no second Awake or Start
  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));

  Destroy(a);
  EXPECT_TRUE(Take().empty());  // queued until the end of the frame
  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable",
                                  "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentsOnInactiveObjectsWakeWhenFirstActivated) {
  SceneObject* root = Create("Root");
  root->SetActive(false);
  SceneObject* child = Create("Child", root);
  child->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(Take().empty());
  root->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("Child.Awake", "Child.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartUntilEnabled) {
  SceneObject* root = Create("Root");
  root->SetActive(false);
  auto* r = root->AddComponent<Recorder>();
  r->SetEnabled(false);
  root->SetActive(true);
  Step();
  EXPECT_THAT(Take(), ElementsAre("Root.Awake"));
  r->SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("Root.OnEnable"));
  Step();
  EXPECT_THAT(Take(), ElementsAre("Root.Start", "Root.Update", "Root.LateUpdate"));
}

// Components each overriding one hook, or none (Passive), or inheriting a Start.
class StartOnly : public Component {
 public:
  void Start() override { g_calls.push_back(name() + ".Start"); }
};
class StartHeir : public StartOnly {};
class UpdateOnly : public Component {
 public:
  void Update() override { g_calls.push_back(name() + ".Update"); }
};
class LateUpdateOnly : public Component {
 public:
  void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
};
class FixedUpdateOnly : public Component {
 public:
  void FixedUpdate() override { g_calls.push_back(name() + ".FixedUpdate"); }
};

// Whatever hooks a class overrides, its per-frame hooks begin after the Start pass of the first
// frame it is live in: a fixed step of that frame, before the pass, does not reach it.
TEST_F(LifecycleTest, EachHookSubsetRunsFromTheStartPassOn) {
  const std::vector<Component*> made = {CreateWith<FixedUpdateOnly>("Fixed"), CreateWith<StartOnly>("Start"),
                                         CreateWith<Passive>("Passive"),       CreateWith<LateUpdateOnly>("Late"),
                                         CreateWith<StartHeir>("Heir"),        CreateWith<UpdateOnly>("Update")};
  const double fixed = engine().time().fixedDeltaTime;
  Step(fixed);
  EXPECT_THAT(Take(), ElementsAre("Start.Start", "Heir.Start", "Update.Update", "Late.LateUpdate"));
  for (Component* c : made) EXPECT_TRUE(c->started()) << c->name();
  Step(fixed);
  EXPECT_THAT(Take(), ElementsAre("Fixed.FixedUpdate", "Update.Update", "Late.LateUpdate"));

  // Enabled later: the same from the frame it comes back in.
  for (Component* c : made) c->SetEnabled(false);
  SceneObject* late = Create("Later");
  late->SetActive(false);
  auto* fixedLater = late->AddComponent<FixedUpdateOnly>();
  auto* startLater = late->AddComponent<StartOnly>();
  late->SetActive(true);
  EXPECT_FALSE(fixedLater->started());
  EXPECT_FALSE(startLater->started());
  Step(fixed);
  EXPECT_THAT(Take(), ElementsAre("Later.Start"));
  Step(fixed);
  EXPECT_THAT(Take(), ElementsAre("Later.FixedUpdate"));
}

// Runs an action from its Start.
class StartAction : public Component {
 public:
  std::function<void()> onStart;
  void Start() override {
    if (onStart) onStart();
  }
};

// A Start disables a component started before it in the same pass: it leaves the per-frame list
// it was about to join, which then takes nobody in, and the components listed already keep
// their hooks.
TEST_F(LifecycleTest, StartDisablingAComponentStartedJustBefore) {
  CreateWith<UpdateOnly>("Listed");
  Step();
  EXPECT_THAT(Take(), ElementsAre("Listed.Update"));
  auto* joining = CreateWith<UpdateOnly>("Joining");
  CreateWith<StartAction>("Disabler")->onStart = [&] { joining->SetEnabled(false); };
  Step();
  EXPECT_THAT(Take(), ElementsAre("Listed.Update"));
  joining->SetEnabled(true);
  Step();
  EXPECT_THAT(Take(), ElementsAre("Listed.Update", "Joining.Update"));
  joining->SetEnabled(false);
  Step();
  EXPECT_THAT(Take(), ElementsAre("Listed.Update"));
}

// A started component's place among the Update additions lies where a waiting component keeps
// its place among the Starts: a started one that goes, alone or with its object, leaves the
// Starts waiting at that place alone.
TEST_F(LifecycleTest, AStartedComponentThatGoesLeavesWaitingStartsAlone) {
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
    RestartEngine();
    auto* listed = CreateWith<Recorder>("Listed");
    Step();  // its Start, then the Update additions (first place) are taken in
    auto* waiting = CreateWith<Recorder>("Waiting");  // first place among the Starts
    Take();
    scene().DestroyImmediate(wholeObject ? static_cast<Object*>(&listed->gameObject()) : listed);
    EXPECT_THAT(Take(), ElementsAre("Listed.OnDisable", "Listed.OnDestroy"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("Waiting.Start", "Waiting.Update", "Waiting.LateUpdate"));
    EXPECT_TRUE(waiting->started());
  }
}

// Starts and Updates run in component order however the components came to wait for them.
class StartsAndUpdates : public Component {
 public:
  std::function<void()> onStart;
  void Start() override {
    g_calls.push_back(name() + ".Start");
    if (onStart) onStart();
  }
  void Update() override { g_calls.push_back(name() + ".Update"); }
};

TEST_F(LifecycleTest, StartsAndUpdatesRunInComponentOrder) {
  struct Case {
    const char* what;
    std::string enable;       // of A, B and C (made in that order, disabled), in this order
    char destroy;             // then destroyed at once (0: none)
    std::string enabledByC;   // enabled by C's Start
    std::vector<std::string> first;  // the first frame after
  };
  const std::vector<Case> cases = {
      {"in creation order", "ABC", 0, "", {"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}},
      {"reversed", "CBA", 0, "", {"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}},
      {"reversed, the middle one destroyed before its Start", "CBA", 'B', "",
       {"A.Start", "C.Start", "A.Update", "C.Update"}},
      {"a Start enables older ones, out of order: they start after the others", "C", 0, "BA",
       {"C.Start", "A.Start", "B.Start", "A.Update", "B.Update", "C.Update"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RestartEngine();
    StartsAndUpdates* made[3];
    for (int i = 0; i < 3; ++i) {
      made[i] = CreateWith<StartsAndUpdates>(std::string(1, char('A' + i)));
      made[i]->SetEnabled(false);
    }
    Step();  // disabled: none starts, none waits any longer
    EXPECT_TRUE(Take().empty());
    made[2]->onStart = [&made, &k] {
      for (char x : k.enabledByC) made[x - 'A']->SetEnabled(true);
    };
    for (char x : k.enable) made[x - 'A']->SetEnabled(true);
    if (k.destroy) DestroyImmediate(made[k.destroy - 'A']);
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(k.first));
  }

  // Started ones coming back out of order join the Update list in order too.
  StartsAndUpdates* a = scene().Find("A")->GetComponent<StartsAndUpdates>();
  StartsAndUpdates* b = scene().Find("B")->GetComponent<StartsAndUpdates>();
  StartsAndUpdates* c = scene().Find("C")->GetComponent<StartsAndUpdates>();
  for (auto* x : {a, b, c}) x->SetEnabled(false);
  Step();
  EXPECT_TRUE(Take().empty());
  c->SetEnabled(true);
  a->SetEnabled(true);
  b->SetEnabled(true);
  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "C.Update"));
}

// Started components leave the Update list and come back in any order, some in the same frame:
// each frame updates the enabled ones once each, in component order, and a later change finds
// each one where the list put it.
TEST_F(LifecycleTest, UpdatesStayInComponentOrderAsComponentsLeaveAndComeBack) {
  struct Round {
    const char* what;
    std::string changes;  // before the frame: "-X" disables X, "+X" enables it
    std::string updated;  // in that frame
  };
  const std::vector<Round> rounds = {
      {"two leave", "-B-D", "ACE"},
      {"they come back, the later first: merged in", "+D+B", "ABCDE"},
      {"one of the merged list leaves", "-C", "ABDE"},
      {"one leaves after a gap closed", "-D", "ABE"},
      {"the later comes back first again", "+D+C", "ABCDE"},
      {"the first and the last leave and come back in one frame", "-E-A+E+A", "ABCDE"},
      {"three leave: the rest keep their places", "-A-C-E", "BD"},
      {"the first two leave, the others come back", "-B-D+E+C+A", "ACE"},
      {"all come back", "+D+B", "ABCDE"},
  };
  StartsAndUpdates* made[5];
  for (int i = 0; i < 5; ++i) made[i] = CreateWith<StartsAndUpdates>(std::string(1, char('A' + i)));
  Step();
  Take();
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    for (size_t k = 0; k + 1 < r.changes.size(); k += 2) made[r.changes[k + 1] - 'A']->SetEnabled(r.changes[k] == '+');
    Step();
    std::vector<std::string> expected;
    for (char x : r.updated) expected.push_back(std::string(1, x) + ".Update");
    EXPECT_THAT(Take(), ElementsAreArray(expected));
  }
}

// What a Start does to itself or to the components around it: the Starts and Updates of the
// others, and its own, go on in component order, each once.
TEST_F(LifecycleTest, StartsThatChangeComponentsLeaveTheOthersInOrder) {
  struct Case {
    const char* what;
    std::function<void(StartsAndUpdates& self, StartsAndUpdates& next)> bStarts;  // B's Start
    std::vector<std::string> first, second;  // the first two frames
    int errors;
  };
  const std::vector<Case> cases = {
      {"throws", [](StartsAndUpdates&, StartsAndUpdates&) { throw std::out_of_range("no room"); },
       {"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"},
       {"A.Update", "B.Update", "C.Update"}, 1},
      {"disables itself", [](StartsAndUpdates& self, StartsAndUpdates&) { self.SetEnabled(false); },
       {"A.Start", "B.Start", "C.Start", "A.Update", "C.Update"}, {"A.Update", "C.Update"}, 0},
      {"switches itself off and on",
       [](StartsAndUpdates& self, StartsAndUpdates&) {
         self.SetEnabled(false);
         self.SetEnabled(true);
       },
       {"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"},
       {"A.Update", "B.Update", "C.Update"}, 0},
      {"destroys itself", [](StartsAndUpdates& self, StartsAndUpdates&) { DestroyImmediate(&self); },
       {"A.Start", "B.Start", "C.Start", "A.Update", "C.Update"}, {"A.Update", "C.Update"}, 0},
      {"destroys the next one before its Start",
       [](StartsAndUpdates&, StartsAndUpdates& next) { DestroyImmediate(&next.gameObject()); },
       {"A.Start", "B.Start", "A.Update", "B.Update"}, {"A.Update", "B.Update"}, 0},
      {"adds a component to its object: it starts after the others, in the same pass",
       [](StartsAndUpdates& self, StartsAndUpdates&) { self.gameObject().AddComponent<StartsAndUpdates>(); },
       {"A.Start", "B.Start", "C.Start", "B.Start", "A.Update", "B.Update", "C.Update", "B.Update"},
       {"A.Update", "B.Update", "C.Update", "B.Update"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RestartEngine();
    const int errorsBefore = log.ErrorCount();
    auto* a = CreateWith<StartsAndUpdates>("A");
    auto* b = CreateWith<StartsAndUpdates>("B");
    auto* c = CreateWith<StartsAndUpdates>("C");
    (void)a;
    b->onStart = [b, c, &k] { k.bStarts(*b, *c); };
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(k.first));
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(k.second));
    EXPECT_EQ(log.ErrorCount() - errorsBefore, k.errors);
    if (k.errors) EXPECT_TRUE(log.Contains("on 'B' (Start): out of range: no room")) << log.Dump();
  }
}

// A log sink that fails on the next error line.
class FailingSink : public LogSink {
 public:
  bool armed = true;
  void Write(LogLevel level, std::string_view) override {
    if (level == LogLevel::Error && std::exchange(armed, false)) throw std::runtime_error("the log failed");
  }
};

// An error that escapes the Start pass (the log fails while B's Start's exception is logged)
// ends the frame there. The next frame starts the rest once each, in component order, and does
// not go back to those started before: not even to one freed meanwhile, whose block a new
// component took.
TEST_F(LifecycleTest, AnErrorEscapingTheStartPassLeavesTheRestWaiting) {
  auto* a = CreateWith<StartsAndUpdates>("A");
  auto* b = CreateWith<StartsAndUpdates>("B");
  CreateWith<StartsAndUpdates>("C");
  b->onStart = [] { throw std::out_of_range("no room"); };
  Take();
  FailingSink sink;
  Debug::AddSink(&sink);
  EXPECT_THROW(Step(), std::runtime_error);
  Debug::RemoveSink(&sink);
  EXPECT_THAT(Take(), ElementsAre("A.Start", "B.Start"));
  DestroyImmediate(&a->gameObject());
  CreateWith<StartsAndUpdates>("D");
  Step();
  std::vector<std::string> starts = Take();
  std::erase_if(starts, [](const std::string& call) { return !call.ends_with(".Start"); });
  EXPECT_THAT(starts, ElementsAre("C.Start", "D.Start"));
}

TEST_F(LifecycleTest, AddedAndDestroyedDuringUpdatePass) {
  auto* first = CreateWith<Recorder>("First");
  auto* second = CreateWith<Recorder>("Second");
  auto* third = CreateWith<Recorder>("Third");
  Step();
  Take();

  // First adds a component to a new object and destroys Third at once during the pass.
  first->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    Create("Late")->AddComponent<Recorder>();
    DestroyImmediate(&third->gameObject());
  };
  (void)second;
  Step();
  EXPECT_THAT(Take(), ElementsAre("First.Update", "Late.Awake", "Late.OnEnable", "Third.OnDisable", "Third.OnDestroy",
                                  "Second.Update", "First.LateUpdate", "Second.LateUpdate"));
  // What was added during frame N first updates in frame N+1.
  Step();
  EXPECT_THAT(Take(), ElementsAre("Late.Start", "First.Update", "Second.Update", "Late.Update", "First.LateUpdate",
                                  "Second.LateUpdate", "Late.LateUpdate"));
}

// A component that destroys its own object at once in a wake hook (a second singleton does) while
// a parent's activation wakes the subtree: the other objects still wake, nothing touches the freed
// one (its second component never woke, so it gets no OnDestroy).
TEST_F(LifecycleTest, ObjectDestroyedByItsOwnWakeHookDuringActivation) {
  for (const bool inAwake : {true, false}) {
    SCOPED_TRACE(inAwake ? "Awake" : "OnEnable");
    SceneObject* root = Create("Root");
    root->SetActive(false);
    SceneObject* doomed = Create("Doomed", root);
    auto* r = doomed->AddComponent<Recorder>();
    doomed->AddComponent<Recorder>()->tagText = "Doomed2";
    (inAwake ? r->onAwake : r->onEnable) = [](Recorder& self) { DestroyImmediate(&self.gameObject()); };
    Create("After", root)->AddComponent<Recorder>();
    Take();
    root->SetActive(true);
    const std::vector<std::string> expected =
        inAwake ? std::vector<std::string>{"Doomed.Awake", "Doomed.OnDestroy", "After.Awake", "After.OnEnable"}
                : std::vector<std::string>{"Doomed.Awake", "Doomed.OnEnable", "Doomed.OnDisable", "Doomed.OnDestroy",
                                           "After.Awake", "After.OnEnable"};
    EXPECT_THAT(Take(), ElementsAreArray(expected));
    EXPECT_EQ(root->transform().childCount(), 1);
    Step();
    DestroyImmediate(root);
    Take();
  }
}

// Destroying a tree while its own hooks change it: each object's components are the ones it has
// when its turn comes, what a hook destroyed at once gets no second call, and every handle into
// the tree, also to what a hook added on the way, is null afterwards.
TEST_F(LifecycleTest, TreeDestroyedWhileItsHooksChangeIt) {
  struct Tree {
    SceneObject *root, *a, *b, *c;
    Recorder *rA, *rB, *rB2;
    Ref<Component> added;
  };
  struct Case {
    const char* what;
    std::function<void(Tree&)> arrange;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](Tree&) {},
       {"Root.OnDisable", "A.OnDisable", "B.OnDisable", "B2.OnDisable", "C.OnDisable", "Root.OnDestroy",
        "A.OnDestroy", "B.OnDestroy", "B2.OnDestroy", "C.OnDestroy"}},
      {"a disable adds to a later object and destroys a later component",
       [](Tree& t) {
         t.rA->onDisable = [&t](Recorder&) {
           t.added = t.c->AddComponent<Recorder>();  // asleep: the object is already inactive
           DestroyImmediate(t.rB2);
         };
       },
       {"Root.OnDisable", "A.OnDisable", "B2.OnDisable", "B2.OnDestroy", "B.OnDisable", "C.OnDisable",
        "Root.OnDestroy", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}},
      {"a disable destroys a later object",
       [](Tree& t) { t.rB->onDisable = [&t](Recorder&) { DestroyImmediate(t.c); }; },
       {"Root.OnDisable", "A.OnDisable", "B.OnDisable", "C.OnDestroy", "B2.OnDisable", "Root.OnDestroy",
        "A.OnDestroy", "B.OnDestroy", "B2.OnDestroy"}},
      {"a destroy hook adds to a later object and destroys an earlier one",
       [](Tree& t) {
         t.rB->onDestroy = [&t](Recorder&) {
           t.added = t.c->AddComponent<Recorder>();
           DestroyImmediate(t.a);
         };
       },
       {"Root.OnDisable", "A.OnDisable", "B.OnDisable", "B2.OnDisable", "C.OnDisable", "Root.OnDestroy",
        "A.OnDestroy", "B.OnDestroy", "B2.OnDestroy", "C.OnDestroy"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tree t{};
    t.root = Create("Root");
    t.root->AddComponent<Recorder>();
    t.a = Create("A", t.root);
    t.rA = t.a->AddComponent<Recorder>();
    t.b = Create("B", t.root);
    t.rB = t.b->AddComponent<Recorder>();
    t.rB2 = t.b->AddComponent<Recorder>();
    t.rB2->tagText = "B2";
    t.c = Create("C", t.root);
    t.c->AddComponent<Recorder>();
    std::vector<Ref<Object>> handles;
    for (SceneObject* o : {t.root, t.a, t.b, t.c}) {
      handles.emplace_back(o);
      for (Component* comp : o->components()) handles.emplace_back(comp);
    }
    k.arrange(t);
    Step();
    Take();
    DestroyImmediate(t.root);
    EXPECT_THAT(Take(), ElementsAreArray(k.calls));
    for (const Ref<Object>& h : handles) EXPECT_FALSE(h);
    EXPECT_FALSE(t.added);
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

// Inherits its OnDestroy.
class Heir : public Recorder {};

// A teardown skips the OnDestroy pass over objects none of whose components has one: each way a
// component with one comes into a tree of components without it still gets exactly its call.
TEST_F(LifecycleTest, TeardownCallsEveryOnDestroyAmongComponentsWithout) {
  struct Case {
    const char* what;
    std::function<void(SceneObject* root, SceneObject* b)> arrange;
  };
  bool woke = false;
  const std::vector<Case> cases = {
      {"added by class", [](SceneObject*, SceneObject* b) { b->AddComponent<Recorder>(); }},
      {"added by registered type", [](SceneObject*, SceneObject* b) { b->AddComponent(TypeOf<Recorder>()); }},
      {"of a subclass", [](SceneObject*, SceneObject* b) { b->AddComponent<Heir>(); }},
      {"copied into the tree",
       [this](SceneObject* root, SceneObject* b) {
         SceneObject* original = Create("B");
         original->AddComponent<Links>();
         original->AddComponent<Recorder>();
         scene().Instantiate(*original, b)->SetName("B");
         DestroyImmediate(original);
       }},
      {"added as the tree goes, by a hook that wakes it again",
       [&woke](SceneObject* root, SceneObject* b) {
         root->transform().GetChild(0)->gameObject().GetComponent<Looper>()->onDisable = [&woke, root, b] {
           if (std::exchange(woke, true)) return;
           b->AddComponent<Recorder>();
           root->SetActive(true);
         };
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    woke = false;
    SceneObject* root = Create("Root");
    root->AddComponent<Passive>();
    CreateWith<Looper>("A", root);
    SceneObject* b = Create("B", root);
    b->AddComponent<Passive>();
    Create("C", root)->AddComponent<Passive>();
    k.arrange(root, b);
    Step();
    Take();
    const std::vector<Ref<Object>> handles = HandlesOf(root);
    DestroyImmediate(root);
    const std::vector<std::string> calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.OnDestroy"), 1);
    EXPECT_EQ(calls.back(), "B.OnDestroy");
    for (const Ref<Object>& h : handles) EXPECT_FALSE(h);
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

// A subtree going inactive stops the routines of every component in it, enabled or not, also a
// routine that a hook's waking of the tree started on a component whose turn had passed.
TEST_F(LifecycleTest, DeactivationStopsEveryRoutineBelow) {
  for (const bool wakeOnTheWay : {false, true}) {
    SCOPED_TRACE(wakeOnTheWay ? "a disable hook wakes the tree again" : "plain");
    SceneObject* root = Create("Root");
    std::vector<Looper*> loopers;
    for (const char* name : {"A", "B", "C"}) loopers.push_back(CreateWith<Looper>(name, root));
    std::vector<RoutineHandle> handles;
    for (Looper* l : loopers) handles.push_back(l->StartRoutine(l->Loop()));
    loopers[1]->SetEnabled(false);  // a disabled component's routines run on, until its object sleeps
    Step();
    if (wakeOnTheWay) {
      loopers[0]->StopAllRoutines();
      loopers[0]->loopOnEnable = true;
      loopers[2]->onDisable = [root] { root->SetActive(true); };
    }
    root->SetActive(false);
    for (size_t k = 0; k < handles.size(); ++k) EXPECT_FALSE(handles[k].running()) << k;
    EXPECT_EQ(engine().scheduler().routineCount(), 0u);
    DestroyImmediate(root);
  }
}

// A routine still running as its tree's components are forgotten (a destroy hook woke the tree
// again, which started it): its frame goes while every component of the tree is still there.
TEST_F(LifecycleTest, RoutineFrameEndingInATeardownFindsTheTreeStillThere) {
  SceneObject* root = Create("Root");
  Looper* a = CreateWith<Looper>("A", root);
  Looper* b = CreateWith<Looper>("B", root);
  Step();
  b->loopOnEnable = true;
  a->onDestroy = [root] {
    root->SetActive(false);
    root->SetActive(true);
  };
  Ref<Looper> earlier(a);
  std::vector<bool> earlierThere;
  b->onFrameGone = [&] { earlierThere.push_back(bool(earlier)); };
  DestroyImmediate(root);
  EXPECT_THAT(earlierThere, ElementsAre(true));
  EXPECT_FALSE(earlier);
  EXPECT_EQ(engine().scheduler().routineCount(), 0u);
}

// Counts its starts and updates; overrides no hook that a teardown calls.
class Ticker : public Component {
 public:
  static inline int starts = 0, updates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

// A teardown in which no OnDisable would do anything and no routine runs leaves its components
// as the separate passes would: an OnDisable that does something, or a routine's end, still finds
// the components before it there, and nothing of the tree runs afterwards (not even a Start that
// was waiting).
TEST_F(LifecycleTest, TeardownWithNothingToDisableLeavesNothingRunning) {
  struct Case {
    const char* what;
    // Puts a component on the last object that calls `look` as the tree goes, if any.
    std::function<void(SceneObject* last, std::function<void()> look)> arrange;
    std::vector<bool> looks;
  };
  const std::vector<Case> cases = {
      {"nothing to run", [](SceneObject*, std::function<void()>) {}, {}},
      {"a later OnDisable does something",
       [](SceneObject* last, std::function<void()> look) { last->AddComponent<DisableWatcher>()->onDisable = look; },
       {true}},
      {"a later component runs a routine",
       [](SceneObject* last, std::function<void()> look) {
         Spinner* s = last->AddComponent<Spinner>();
         s->onFrameGone = look;
         s->StartRoutine(s->Loop());
       },
       {true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* root = Create("Root");
    root->AddComponent<Ticker>();
    Ref<Ticker> first(CreateWith<Ticker>("A", root));
    SceneObject* b = Create("B", root);
    SceneObject* last = Create("C", root);
    std::vector<bool> looks;
    k.arrange(last, [&] { looks.push_back(bool(first)); });
    Step();
    b->AddComponent<Ticker>();  // its Start waits for the next frame
    const std::vector<Ref<Object>> handles = HandlesOf(root);
    const int starts = Ticker::starts, updates = Ticker::updates;
    DestroyImmediate(root);
    EXPECT_EQ(looks, k.looks);
    Step();
    EXPECT_EQ(Ticker::starts, starts);
    EXPECT_EQ(Ticker::updates, updates);
    for (const Ref<Object>& h : handles) EXPECT_FALSE(h);
    EXPECT_EQ(scene().objectCount(), 0u);
    EXPECT_EQ(engine().scheduler().routineCount(), 0u);
  }
}

// A tree that is inactive, or part of which was inactive already, goes without its disable
// hooks; a routine on one of its components, or an OnDestroy of one that woke before, still runs
// with every component of the tree there, wherever in the tree that component lies, and the
// whole tree goes with nothing left running.
TEST_F(LifecycleTest, TeardownOfATreeInactiveBeforeRunsItsRoutineEndsAndDestroysWithTheTreeThere) {
  enum class Puts { Nothing, Routine, WokenOnDestroy, RoutineWithoutOnDestroy };
  struct Case {
    const char* what;
    bool rootActive;  // else the whole tree is inactive (never woken, unless it woke and slept)
    Puts puts;
    bool onFirst;  // what it puts goes on the first object below the root, else on the last
    std::vector<std::string> looks;
  };
  const std::vector<Case> cases = {
      {"never woken, nothing to run", false, Puts::Nothing, false, {}},
      {"never woken, a routine on the last", false, Puts::Routine, false, {"frame first last"}},
      {"never woken, a routine on the first", false, Puts::Routine, true, {"frame first last"}},
      {"woken and asleep, an OnDestroy on the last", false, Puts::WokenOnDestroy, false, {"destroy first last"}},
      {"woken and asleep, an OnDestroy on the first", false, Puts::WokenOnDestroy, true, {"destroy first last"}},
      {"active root, a routine under an inactive child", true, Puts::Routine, false, {"frame first last"}},
      {"active root, no OnDestroy, a routine under an inactive child", true, Puts::RoutineWithoutOnDestroy, false,
       {"frame first last"}},
      {"never woken, no OnDestroy, a routine on the first", false, Puts::RoutineWithoutOnDestroy, true,
       {"frame first last"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* root = k.puts == Puts::WokenOnDestroy || k.rootActive ? Create("Root")
                                                                        : scene().CreateInactiveObject("Root");
    root->AddComponent<Passive>();
    Ref<Passive> first(Create("A", root)->AddComponent<Passive>());
    SceneObject* mid = Create("B", root);
    mid->AddComponent<Passive>();
    SceneObject* lastObject = Create("C", root);
    Ref<Passive> last(lastObject->AddComponent<Passive>());
    SceneObject* holder = k.onFirst ? &first->gameObject() : lastObject;
    std::vector<std::string> looks;
    auto look = [&](const char* when) {
      looks.push_back(std::string(when) + (first ? " first" : "") + (last ? " last" : ""));
    };
    Spinner* spinner = nullptr;
    if (k.puts == Puts::RoutineWithoutOnDestroy) {
      spinner = holder->AddComponent<Spinner>();
    } else {
      Looper* looper = holder->AddComponent<Looper>();
      if (k.puts == Puts::WokenOnDestroy) {
        looper->onDestroy = [&] { look("destroy"); };
        Step();
        root->SetActive(false);
      }
      if (k.puts == Puts::Routine) spinner = looper;
    }
    if (spinner) {
      spinner->onFrameGone = [&] { look("frame"); };
      if (k.rootActive) holder->SetActive(false);
      engine().scheduler().Start(spinner, spinner->Loop());  // the engine's own start takes no note of the state
      ASSERT_EQ(engine().scheduler().routineCount(), 1u);
    }
    Step();
    const std::vector<Ref<Object>> handles = HandlesOf(root);
    DestroyImmediate(root);
    EXPECT_EQ(looks, k.looks);
    for (const Ref<Object>& h : handles) EXPECT_FALSE(h);
    EXPECT_EQ(scene().objectCount(), 0u);
    EXPECT_EQ(engine().scheduler().routineCount(), 0u);
  }
}

// Counts, as it is destroyed, how many of the watched handles still name something.
class DeathWitness : public Component {
 public:
  static inline std::vector<Ref<Object>> watched;
  static inline std::vector<size_t> aliveSeen;
  ~DeathWitness() override {
    aliveSeen.push_back(size_t(std::count_if(watched.begin(), watched.end(), [](const Ref<Object>& h) { return bool(h); })));
  }
};

// Whatever path a teardown takes (nothing to run, an OnDisable or OnDestroy that does something, a
// routine to stop, a hook that changes the tree, or a hold that keeps the memory meanwhile),
// every destructor finds the whole tree already dead, and the memory goes only then.
TEST_F(LifecycleTest, TeardownDestructorsFindTheWholeTreeDead) {
  struct Case {
    const char* what;
    std::function<void(SceneObject* root, SceneObject* last)> arrange;
    bool underAnotherHold;  // destroyed while a module holds the scene's memory
  };
  const std::vector<Case> cases = {
      {"nothing to run", [](SceneObject*, SceneObject*) {}, false},
      {"an OnDisable does something",
       [](SceneObject*, SceneObject* last) { last->AddComponent<DisableWatcher>()->onDisable = [] {}; }, false},
      {"a routine to stop",
       [](SceneObject*, SceneObject* last) {
         Spinner* s = last->AddComponent<Spinner>();
         s->StartRoutine(s->Loop());
       },
       false},
      {"an OnDestroy", [](SceneObject*, SceneObject* last) { last->AddComponent<Looper>(); }, false},
      {"a hook destroys a component",
       [](SceneObject* root, SceneObject* last) {
         Ref<Passive> gone(root->AddComponent<Passive>());
         last->AddComponent<DisableWatcher>()->onDisable = [gone] { DestroyImmediate(gone.get()); };
       },
       false},
      {"nothing to run, under another hold", [](SceneObject*, SceneObject*) {}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DeathWitness::watched.clear();
    DeathWitness::aliveSeen.clear();
    SceneObject* root = Create("Root");
    root->AddComponent<DeathWitness>();
    SceneObject* mid = Create("Mid", root);
    mid->AddComponent<DeathWitness>();
    Create("Leaf", mid)->AddComponent<DeathWitness>();
    SceneObject* last = Create("Last", root);
    last->AddComponent<DeathWitness>();
    k.arrange(root, last);
    Step();
    DeathWitness::watched = HandlesOf(root);
    if (k.underAnotherHold) {
      Scene::MemoryHold hold(scene());
      DestroyImmediate(root);
      EXPECT_TRUE(DeathWitness::aliveSeen.empty());  // the memory waits for the hold
    } else {
      DestroyImmediate(root);
    }
    EXPECT_EQ(DeathWitness::aliveSeen, std::vector<size_t>(4, 0));
    for (const Ref<Object>& h : DeathWitness::watched) EXPECT_FALSE(h);
    EXPECT_EQ(scene().objectCount(), 0u);
  }
  DeathWitness::watched.clear();
}

// Idle at its disable turn unless told otherwise; its OnDisable records which of `look` it finds
// alive.
class Idler : public Component {
 public:
  using DisableIdleOwner = Idler;
  Idler() { SetDisableIdle(true); }
  void SetIdle(bool idle) { SetDisableIdle(idle); }
  std::vector<Ref<SceneObject>> look;
  std::vector<bool>* seen = nullptr;
  void OnDisable() override {
    for (const Ref<SceneObject>& o : look) seen->push_back(bool(o));
  }
};

// Makes its target busy from its own OnHierarchyDeactivating, after the target was seen idle (as
// a hook that calls a component's OnEnable itself would).
class Waker : public Component {
 public:
  Idler* target = nullptr;
  void OnHierarchyDeactivating() override {
    if (target) target->SetIdle(false);
  }
};

// A teardown that found nothing to disable still calls an OnDisable that became busy after its
// turn, and that call finds the objects of the tree alive, as it would with separate passes.
TEST_F(LifecycleTest, TeardownCallsAnOnDisableMadeBusyLaterWithTheTreeAlive) {
  for (const bool wake : {false, true}) {
    SCOPED_TRACE(wake ? "made busy" : "left idle");
    SceneObject* root = Create("Root");
    SceneObject* first = Create("First", root);
    Idler* idler = CreateWith<Idler>("Idle", root);
    SceneObject* after = Create("After", root);
    after->AddComponent<Waker>()->target = wake ? idler : nullptr;
    Step();
    std::vector<bool> seen;
    idler->seen = &seen;
    idler->look = {root, first, &idler->gameObject(), after};
    DestroyImmediate(root);
    EXPECT_EQ(seen, wake ? std::vector<bool>(4, true) : std::vector<bool>{});
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

// Hears the pass before the OnDisable hooks of a deactivation, and nothing else.
class DeactivationProbe : public Component {
 public:
  std::string label;
  void OnHierarchyDeactivating() override { g_calls.push_back(label + ".Deactivating"); }
};

// A component that hears the pass before the OnDisable hooks, or has an OnDisable, is reached by
// a deactivation and a teardown at whatever place of its object's list it lies: past the first
// few, and moved down by components before it that went. The others are passed over.
TEST_F(LifecycleTest, DeactivationReachesItsHooksAtEveryPlaceOfTheList) {
  struct Case {
    const char* what;
    std::string layout;        // the components of "A" in order: p passive, d probe, r Recorder
    std::vector<int> removed;  // places (in the list as it is then) of components destroyed first
  };
  const std::vector<Case> cases = {
      {"first", "dpp", {}},
      {"last of a few", "ppd", {}},
      {"after one that went", "ppd", {0}},
      {"after several that went, in any order", "pdpppd", {3, 0, 1}},
      {"far on", "ppppppppppd", {}},
      {"far on, then moved back to a place of its own", "ppppppppppd", {0, 0, 0, 0}},
      {"moved from past the last bit to it", "ppppppppd", {2}},
      {"beside OnDisable hooks, one of them gone", "rprdpr", {2}},
  };
  for (const bool teardown : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (teardown ? ", torn down" : ", deactivated"));
      SceneObject* root = Create("Root");
      SceneObject* before = Create("Z", root);  // its components come first in the tree's list
      before->AddComponent<Passive>();
      before->AddComponent<Passive>();
      SceneObject* a = Create("A", root);
      struct Listed {
        char kind;
        std::string label;
        Component* c;
      };
      std::vector<Listed> list;
      for (size_t i = 0; i < k.layout.size(); ++i) {
        Listed l{k.layout[i], k.layout[i] + std::to_string(i), nullptr};
        if (l.kind == 'd') {
          auto* d = a->AddComponent<DeactivationProbe>();
          d->label = l.label;
          l.c = d;
        } else if (l.kind == 'r') {
          auto* r = a->AddComponent<Recorder>();
          r->tagText = l.label;
          l.c = r;
        } else {
          l.c = a->AddComponent<Passive>();
        }
        list.push_back(l);
      }
      for (const int place : k.removed) {
        DestroyImmediate(list[size_t(place)].c);
        list.erase(list.begin() + place);
      }
      Step();
      Take();
      std::vector<std::string> expected;
      for (const Listed& l : list)
        if (l.kind == 'd') expected.push_back(l.label + ".Deactivating");
      for (const std::string hook : {".OnDisable", ".OnDestroy"})
        for (const Listed& l : list)
          if (l.kind == 'r' && (teardown || hook == ".OnDisable")) expected.push_back(l.label + hook);
      if (teardown)
        DestroyImmediate(root);
      else
        root->SetActive(false);
      EXPECT_THAT(Take(), ElementsAreArray(expected));
      if (!teardown) DestroyImmediate(root);
      EXPECT_EQ(scene().objectCount(), 0u);
    }
  }
}

// What a teardown's hooks put under the tree (made there, or moved there from outside) goes with
// it, and so does what they move out of it: nothing is left in the scene under a freed parent, and
// no list of the scene names a freed object.
TEST_F(LifecycleTest, WhatTeardownHooksPutUnderTheTreeGoesWithIt) {
  struct Case {
    const char* what;
    // Sets the hooks of the tree's Recorder; `outside` is an awake object apart from the tree.
    std::function<void(Recorder& inTree, SceneObject* root, SceneObject* inner, SceneObject* outside)> arrange;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"made under the root by an OnDisable",
       [](Recorder& r, SceneObject* root, SceneObject*, SceneObject*) {
         r.onDisable = [root](Recorder&) { root->scene().CreateObject("Late", root)->AddComponent<Recorder>(); };
       },
       {"Inner.OnDisable", "Inner.OnDestroy"}},
      {"made under an inner object by an OnDestroy",
       [](Recorder& r, SceneObject*, SceneObject* inner, SceneObject*) {
         r.onDestroy = [inner](Recorder&) { inner->scene().CreateObject("Late", inner)->AddComponent<Recorder>(); };
       },
       {"Inner.OnDisable", "Inner.OnDestroy"}},
      {"moved under the root by an OnDisable",
       [](Recorder& r, SceneObject* root, SceneObject*, SceneObject* outside) {
         r.onDisable = [root, outside](Recorder&) { outside->transform().SetParent(&root->transform()); };
       },
       {"Inner.OnDisable", "Outside.OnDisable", "Inner.OnDestroy", "Outside.OnDestroy"}},
      {"moved out under another object by an OnDisable",
       [](Recorder& r, SceneObject*, SceneObject* inner, SceneObject* outside) {
         r.onDisable = [inner, outside](Recorder&) { inner->transform().SetParent(&outside->transform()); };
       },
       {"Inner.OnDisable", "Inner.OnEnable", "Inner.OnDestroy"}},
      {"made a root by an OnDestroy",
       [](Recorder& r, SceneObject*, SceneObject* inner, SceneObject*) {
         r.onDestroy = [inner](Recorder&) { inner->transform().SetParent(nullptr); };
       },
       {"Inner.OnDisable", "Inner.OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* root = Create("Root");
    SceneObject* inner = Create("Inner", root);
    auto* recorder = inner->AddComponent<Recorder>();
    SceneObject* outside = Create("Outside");
    outside->AddComponent<Recorder>();
    Step();
    c.arrange(*recorder, root, inner, outside);
    Take();
    Ref<SceneObject> outsideRef(outside);
    DestroyImmediate(root);
    EXPECT_EQ(Take(), c.calls);
    EXPECT_EQ(scene().Find("Late"), nullptr);
    EXPECT_EQ(scene().objectCount(), outsideRef ? 1u : 0u);
    EXPECT_THAT(scene().roots(), ElementsAreArray(outsideRef ? std::vector<SceneObject*>{outside} : std::vector<SceneObject*>{}));
    if (outsideRef) EXPECT_EQ(outside->transform().childCount(), 0);
    Step();
    if (outsideRef) DestroyImmediate(outside);
    Take();
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

TEST_F(LifecycleTest, QueuedDestroyKeepsObjectValidUntilEndOfFrame) {
  SceneObject* a = Create("A");
  a->AddComponent<Recorder>();
  Ref<SceneObject> ref(a);
  Ref<Recorder> comp(a->GetComponent<Recorder>());
  Step();
  Destroy(a);
  EXPECT_TRUE(ref);
  EXPECT_EQ(scene().Find("A"), a);
  EXPECT_TRUE(a->destroyPending());
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(scene().Find("A"), nullptr);
  EXPECT_THROW(comp->name(), MissingReferenceError);
}

// Whatever the hooks of one destruction in the end-of-frame queue do to the entries further on
// (destroy one or a component of one at once, give one a component, queue more), the rest go in
// the queue's order, each as it is at its turn, and every handle of them reads null after.
TEST_F(LifecycleTest, QueuedDestroysGoInOrderWhateverAHookDoesToTheEntriesAhead) {
  struct Case {
    const char* what;
    std::function<void(std::vector<SceneObject*>& roots)> arrange;
    // "Rk" stands for "Rk.OnDisable Rk.OnDestroy"; other entries are calls as logged.
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"nothing in the way", [](std::vector<SceneObject*>&) {}, "R0 R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13"},
      {"a hook destroys an object further on at once",
       [](std::vector<SceneObject*>& r) {
         r[1]->GetComponent<Recorder>()->onDestroy = [o = r[6]](Recorder&) { DestroyImmediate(o); };
       },
       "R0 R1 R6 R2 R3 R4 R5 R7 R8 R9 R10 R11 R12 R13"},
      {"a hook destroys the next ones at once",
       [](std::vector<SceneObject*>& r) {
         r[1]->GetComponent<Recorder>()->onDisable = [&r](Recorder&) {
           for (int k = 2; k < 12; ++k) DestroyImmediate(r[size_t(k)]);
         };
       },
       "R0 R1.OnDisable R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R1.OnDestroy R12 R13"},
      {"a hook destroys a component of an object further on",
       [](std::vector<SceneObject*>& r) {
         Recorder* second = r[4]->AddComponent<Recorder>();
         second->tagText = "R4b";
         r[1]->GetComponent<Recorder>()->onDisable = [second](Recorder&) { DestroyImmediate(second); };
       },
       "R0 R1.OnDisable R4b.OnDisable R4b.OnDestroy R1.OnDestroy R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13"},
      {"a hook gives an object further on a component",
       [](std::vector<SceneObject*>& r) {
         r[1]->GetComponent<Recorder>()->onDisable = [o = r[5]](Recorder&) { o->AddComponent<Recorder>()->tagText = "R5b"; };
       },
       "R0 R1.OnDisable R5.Awake R5.OnEnable R1.OnDestroy R2 R3 R4 "
       "R5.OnDisable R5b.OnDisable R5.OnDestroy R5b.OnDestroy R6 R7 R8 R9 R10 R11 R12 R13"},
      {"a hook queues one already queued and a new one",
       [](std::vector<SceneObject*>& r) {
         r[1]->GetComponent<Recorder>()->onDestroy = [&r](Recorder& self) {
           SceneObject* late = self.gameObject().scene().CreateObject("N");
           late->AddComponent<Recorder>();
           Destroy(late);
           Destroy(r[9]);
         };
       },
       "R0 R1 N.Awake N.OnEnable R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 N"},
      {"a component queued before its object",
       [](std::vector<SceneObject*>& r) { Destroy(r[2]->GetComponent<Recorder>()); },
       "R2 R0 R1 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 14; ++i) {
      roots.push_back(Create("R" + std::to_string(i)));
      roots.back()->AddComponent<Recorder>();
    }
    Step();
    std::vector<Ref<Object>> handles;
    for (SceneObject* r : roots) {
      const std::vector<Ref<Object>> tree = HandlesOf(r);
      handles.insert(handles.end(), tree.begin(), tree.end());
    }
    k.arrange(roots);
    for (SceneObject* r : roots) Destroy(r);
    Take();
    scene().ProcessDestroyQueue();
    std::vector<std::string> expected;
    std::istringstream words(k.expected);
    for (std::string w; words >> w;) {
      if (w.find('.') != std::string::npos) {
        expected.push_back(w);
      } else {
        expected.push_back(w + ".OnDisable");
        expected.push_back(w + ".OnDestroy");
      }
    }
    EXPECT_EQ(Take(), expected);
    for (const Ref<Object>& h : handles) EXPECT_FALSE(h);
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime) {
  SceneObject* a = Create("A");
  Ref<SceneObject> ref(a);
  Destroy(a, 0.5f);
  RunFor(0.25);
  EXPECT_TRUE(ref);
  RunFor(0.25);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ErrorInOneUpdateIsLoggedAndOthersStillUpdate) {
  auto* a = CreateWith<Recorder>("A");
  CreateWith<Recorder>("B");
  Step();
  Take();
  a->onUpdate = [](Recorder&) { throw std::out_of_range("bad index"); };
  Step();
  EXPECT_THAT(Take(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.Contains("out of range: bad index"));
  EXPECT_TRUE(log.Contains("Recorder on 'A'"));
}

// A wake or teardown hook that throws is logged with its class, object and hook; the other hooks
// of the pass, and the later ones of the same component, go on.
TEST_F(LifecycleTest, AWakeOrTeardownHookThatThrowsIsLoggedAndTheRestGoOn) {
  using Slot = std::function<void(Recorder&)> Recorder::*;
  using Act = void (*)(SceneObject& root, Recorder& b);
  struct Case {
    const char* hook;
    Slot slot;
    bool awake;  // the tree is woken before B's hook is set
    Act act;
    std::vector<std::string> calls;
  };
  const Act wake = [](SceneObject& root, Recorder&) { root.SetActive(true); };
  const std::vector<std::string> woken = {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"};
  const std::vector<Case> cases = {
      {"Awake", &Recorder::onAwake, false, wake, woken},
      {"OnEnable", &Recorder::onEnable, false, wake, woken},
      {"OnEnable", &Recorder::onEnable, true,
       [](SceneObject&, Recorder& b) {
         b.SetEnabled(false);
         b.SetEnabled(true);
       },
       {"B.OnDisable", "B.OnEnable"}},
      {"OnDisable", &Recorder::onDisable, true, [](SceneObject& root, Recorder&) { root.SetActive(false); },
       {"A.OnDisable", "B.OnDisable", "C.OnDisable"}},
      {"OnDisable", &Recorder::onDisable, true, [](SceneObject&, Recorder& b) { b.SetEnabled(false); },
       {"B.OnDisable"}},
      {"OnDisable", &Recorder::onDisable, true, [](SceneObject&, Recorder& b) { DestroyImmediate(&b); },
       {"B.OnDisable", "B.OnDestroy"}},
      {"OnDisable", &Recorder::onDisable, true, [](SceneObject& root, Recorder&) { DestroyImmediate(&root); },
       {"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}},
      {"OnDestroy", &Recorder::onDestroy, true, [](SceneObject& root, Recorder&) { DestroyImmediate(&root); },
       {"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}},
      {"OnDestroy", &Recorder::onDestroy, true, [](SceneObject&, Recorder& b) { DestroyImmediate(&b); },
       {"B.OnDisable", "B.OnDestroy"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.hook) + " then " + k.calls.front());
    RestartEngine();
    SceneObject* root = scene().CreateInactiveObject("Root");
    std::vector<Recorder*> r;
    for (const char* name : {"A", "B", "C"}) r.push_back(CreateWith<Recorder>(name, root));
    if (k.awake) root->SetActive(true);
    r[1]->*k.slot = [](Recorder&) { throw std::out_of_range("no room"); };
    Take();
    const int errorsBefore = log.ErrorCount();
    k.act(*root, *r[1]);
    EXPECT_THAT(Take(), ElementsAreArray(k.calls));
    EXPECT_EQ(log.ErrorCount() - errorsBefore, 1);
    EXPECT_TRUE(log.Contains("Exception in Recorder on 'B' (" + std::string(k.hook) + "): out of range: no room"))
        << log.Dump();
  }
}

TEST_F(LifecycleTest, QuitRunsDisableAndDestroyWithQuittingFlag) {
  CreateWith<Recorder>("A");
  Step();
  Take();
  bool sawQuitting = false;
  class QuitWatcher : public Component {
   public:
    bool* saw = nullptr;
    void OnDestroy() override { *saw = Engine::get().isQuitting(); }
  };
  Create("W")->AddComponent<QuitWatcher>()->saw = &sawQuitting;
  engine().Quit();
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "A.OnDestroy"));
  EXPECT_TRUE(sawQuitting);
}

// Records its quit hook as "<object>.OnApplicationQuit"; throws when told to.
class QuitHook : public Component {
  ENGINE_TYPE(QuitHook, Component)

 public:
  bool fails = false;
  void OnApplicationQuit() override {
    g_calls.push_back(name() + ".OnApplicationQuit");
    if (fails) throw std::runtime_error("quit failed");
  }
  void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
};
ENGINE_REGISTER_TYPE(QuitHook) {}

TEST_F(LifecycleTest, QuitHookRunsOnLiveComponentsFirstAndAnErrorStopsOnlyItsOwn) {
  CreateWith<QuitHook>("A")->fails = true;
  CreateWith<QuitHook>("B");
  CreateWith<QuitHook>("Inactive")->gameObject().SetActive(false);
  CreateWith<QuitHook>("Disabled")->SetEnabled(false);
  Step();
  Take();
  engine().Quit();
  const std::vector<std::string> calls = Take();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 2), ElementsAre("A.OnApplicationQuit", "B.OnApplicationQuit"));
  EXPECT_THAT(std::vector(calls.begin() + 2, calls.end()),
              ::testing::UnorderedElementsAre("A.OnDisable", "B.OnDisable"));
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.Contains("QuitHook on 'A' (OnApplicationQuit): error: quit failed"));
}

TEST_F(LifecycleTest, ReparentingIntoInactiveParentDisables) {
  SceneObject* off = Create("Off");
  off->SetActive(false);
  SceneObject* a = Create("A");
  a->AddComponent<Recorder>();
  Take();
  a->transform().SetParent(&off->transform());
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable"));
  EXPECT_FALSE(a->activeInHierarchy());
}

TEST_F(LifecycleTest, FindsObjectsByNameTagAndType) {
  SceneObject* a = Create("A");
  SceneObject* b = Create("B", a);
  b->SetTag("colliderTag");
  b->AddComponent<Recorder>();
  SceneObject* hidden = Create("Hidden");
  hidden->AddComponent<Recorder>();
  hidden->SetActive(false);

  EXPECT_EQ(scene().Find("B"), b);
  EXPECT_EQ(scene().Find("Hidden"), nullptr);  // active objects only
  EXPECT_EQ(scene().FindWithTag("colliderTag"), b);
  EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(scene().FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_EQ(a->transform().Find("B"), &b->transform());
}

class Base : public Component {};
class Derived : public Base {};

TEST_F(LifecycleTest, ExactClassLookupIgnoresSubclasses) {
  SceneObject* o = Create("O");
  o->AddComponent<Derived>();
  EXPECT_NE(o->GetComponent<Base>(), nullptr);
  EXPECT_EQ(o->GetComponentExact<Base>(), nullptr);
  EXPECT_NE(o->GetComponentExact<Derived>(), nullptr);
}

// A component whose Component part is not its first base: a lookup must adjust the pointer.
class Mark {
 public:
  virtual ~Mark() = default;
  int mark = 7;
};
class MarkedDerived : public Mark, public Derived {};

// Lookups remember per class whether it is the asked type: each answer must stay the one a
// cast gives, whatever class was asked about before, on this object or another.
TEST_F(LifecycleTest, TypeLookupsAnswerPerClassAlsoWhenAskedAgain) {
  SceneObject* o = Create("O");
  auto* passive = o->AddComponent<Passive>();
  auto* derived = o->AddComponent<Derived>();
  auto* marked = o->AddComponent<MarkedDerived>();
  auto* base = o->AddComponent<Base>();
  SceneObject* child = Create("Child", o);
  auto* childMarked = child->AddComponent<MarkedDerived>();
  child->SetActive(false);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(o->GetComponent<Passive>(), passive);
    EXPECT_EQ(o->GetComponent<Base>(), derived);
    EXPECT_EQ(o->GetComponent<Derived>(), derived);
    EXPECT_EQ(o->GetComponent<MarkedDerived>(), marked);
    EXPECT_EQ(o->GetComponent<Mark>(), static_cast<Mark*>(marked));
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_THAT(o->GetComponents<Base>(), ElementsAre(derived, marked, base));
    EXPECT_THAT(o->GetComponents<Derived>(), ElementsAre(derived, marked));
    EXPECT_THAT(o->GetComponentsInChildren<MarkedDerived>(true), ElementsAre(marked, childMarked));
    EXPECT_THAT(o->GetComponentsInChildren<MarkedDerived>(), ElementsAre(marked));
    EXPECT_EQ(child->GetComponentInParent<Derived>(), childMarked);
    EXPECT_EQ(child->GetComponent<MarkedDerived>()->mark, 7);
  }
}

// What a kept list of a search including inactive objects must hear of advances the membership
// version; an active flag alone does not.
TEST_F(LifecycleTest, MembershipVersionAdvancesWithWhatASearchFinds) {
  SceneObject* a = Create("A");
  SceneObject* b = Create("B");
  SceneObject* c = Create("C", a);
  SceneObject* plain = Create("Plain");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool advances;
  };
  const std::vector<Case> cases = {
      {"an object comes", [&] { Create("D", a); }, true},
      {"a component is added", [&] { b->AddComponent<Passive>(); }, true},
      {"an object moves to another parent", [&] { c->transform().SetParent(&b->transform()); }, true},
      {"an object becomes a root", [&] { c->transform().SetParent(nullptr, false); }, true},
      {"a sibling place changes", [&] { c->transform().SetAsFirstSibling(); }, true},
      {"a copy is made", [&] { scene().Instantiate(*plain, a); }, true},
      {"an object is deactivated", [&] { b->SetActive(false); }, false},
      {"an object is activated", [&] { b->SetActive(true); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const uint64_t before = scene().membershipVersion();
    k.change();
    EXPECT_EQ(scene().membershipVersion() != before, k.advances);
  }
}

// The references of a copy into the copied tree lead to the copies, however large the tree (the
// map of originals to their copies grows as it fills); those outside the tree are kept.
TEST_F(LifecycleTest, CopiesOfLargeTreesLeadInnerReferencesToTheCopies) {
  SceneObject* outside = Create("outside");
  std::vector<SceneObject*> parts{Create("root")};
  for (int i = 1; i < 700; ++i) parts.push_back(Create("p" + std::to_string(i), parts[size_t(i - 1) / 2]));
  std::vector<Links*> links;
  for (SceneObject* o : parts) links.push_back(o->AddComponent<Links>());
  auto target = [](size_t i) { return (i * 7 + 3) % 700; };
  for (size_t i = 0; i < parts.size(); ++i) {
    links[i]->object = i % 5 == 0 ? outside : parts[target(i)];
    links[i]->peer = i % 5 == 1 ? nullptr : links[target(i + 1)];
  }
  auto inOrder = [](SceneObject* root) {
    std::vector<SceneObject*> out;
    root->VisitTree(true, [&](const SceneObject& o) {
      out.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
    return out;
  };
  const std::vector<SceneObject*> originals = inOrder(parts[0]);
  const std::vector<SceneObject*> copies = inOrder(scene().Instantiate(*parts[0]));
  ASSERT_EQ(copies.size(), originals.size());
  auto copyOf = [&](const SceneObject* original) {
    const size_t at = size_t(std::find(originals.begin(), originals.end(), original) - originals.begin());
    return at < copies.size() ? copies[at] : nullptr;
  };
  for (size_t k = 0; k < originals.size(); ++k) {
    const Links* from = originals[k]->GetComponent<Links>();
    const Links* to = copies[k]->GetComponent<Links>();
    ASSERT_NE(to, nullptr);
    SCOPED_TRACE(from->name());
    EXPECT_EQ(to->object.get(), from->object.get() == outside ? outside : copyOf(from->object.get()));
    EXPECT_EQ(to->peer.get(), from->peer ? copyOf(&from->peer->gameObject())->GetComponent<Links>() : nullptr);
  }
}

// Names and tags too long to be held inline go with their objects, however they were set and
// however the objects go (the heap in use is the same after a second round as after the first).
TEST_F(LifecycleTest, LongNamesAndTagsAreFreedWithTheirObjects) {
  const std::string longText(4096, 'n');
  SceneObject* taggedTemplate = Create("Template");
  taggedTemplate->SetTag(longText);
  SceneObject* parentTemplate = Create("Parent");
  Create(longText, parentTemplate)->SetTag(longText + "t");
  auto renamed = [&](SceneObject* p, std::vector<std::string> names) {
    SceneObject* o = Create("short", p);
    for (std::string& n : names) o->SetName(std::move(n));
    return o;
  };
  struct Case {
    const char* what;
    std::function<SceneObject*(SceneObject* parent)> make;
    std::string name, tag;
  };
  const std::vector<Case> cases = {
      {"named so at creation", [&](SceneObject* p) { return Create(longText, p); }, longText, "Untagged"},
      {"renamed", [&](SceneObject* p) { return renamed(p, {longText}); }, longText, "Untagged"},
      {"renamed short again", [&](SceneObject* p) { return renamed(p, {longText, "b"}); }, "b", "Untagged"},
      {"tagged", [&](SceneObject* p) {
         SceneObject* o = Create("short", p);
         o->SetTag(longText);
         return o;
       }, "short", longText},
      {"a copy of a tagged root", [&](SceneObject* p) { return scene().Instantiate(*taggedTemplate, p); },
       "Template(Clone)", longText},
      {"a copy of a tree, the child's names copied",
       [&](SceneObject* p) { return scene().Instantiate(*parentTemplate, p); }, "Parent(Clone)", "Untagged"},
  };
  constexpr int kObjects = 64;
  for (const Case& c : cases)
    for (const bool underOneRoot : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (underOneRoot ? ", under one root" : ", as roots"));
      size_t inUse[2] = {};
      for (size_t& after : inUse) {
        SceneObject* room = underOneRoot ? Create("Room") : nullptr;
        std::vector<SceneObject*> made;
        for (int i = 0; i < kObjects; ++i) made.push_back(c.make(room));
        EXPECT_EQ(made.back()->name(), c.name);
        EXPECT_EQ(made.back()->tag(), c.tag);
        if (room)
          scene().Destroy(room);
        else
          for (SceneObject* o : made) scene().Destroy(o);
        scene().ProcessDestroyQueue();
        after = mallinfo2().uordblks;
      }
      EXPECT_LT(inUse[1], inUse[0] + kObjects * longText.size() / 2);
    }
}

TEST_F(LifecycleTest, PassiveComponentsAreNotDispatched) {
  Create("P")->AddComponent<Passive>();
  EXPECT_EQ(ComputeHooks<Passive>(), 0u);
  EXPECT_EQ(ComputeHooks<Recorder>(),
            uint32_t(kHookStart | kHookUpdate | kHookLateUpdate | kHookDestroy | kHookDisable));
}

}  // namespace
}  // namespace engine
