#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Heard {
  std::string line;       // "<receiver> <Hook> <other>"
  uint64_t fixedStep;     // the fixed step it came in
  bool receiverActive;    // the receiver's object was active in the hierarchy
};
std::vector<Heard> g_heard;

// Writes down every contact report and its disable hook.
class ContactLog : public Component {
 public:
  std::function<void(ContactLog&, const std::string& hook)> react;

  void Note(const std::string& hook, const std::string& other) {
    g_heard.push_back({name() + " " + hook + " " + other, Engine::get().time().fixedStepCount,
                       gameObject().activeInHierarchy()});
    if (react) react(*this, hook);
  }
  void OnTriggerEnter2D(Collider2D& o) override { Note("TriggerEnter", o.name()); }
  void OnTriggerStay2D(Collider2D& o) override { Note("TriggerStay", o.name()); }
  void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", o.name()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    last = c;
    Note("CollisionEnter", c.name);
  }
  void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.name); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.name); }
  void OnDisable() override { g_heard.push_back({name() + " OnDisable", 0, gameObject().activeInHierarchy()}); }

  Collision2D last;
};

class ContactsTest : public testing::EngineFixture {
 protected:
  ContactsTest() { g_heard.clear(); }

  BoxCollider2D* Box(const std::string& name, Vector3 pos, Vector2 size, bool trigger = false,
                     SceneObject* parent = nullptr) {
    SceneObject* o = Create(name, parent);
    o->transform().SetPosition(pos);
    o->AddComponent<ContactLog>();
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  // The lines heard, without the step numbers; clears them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (const Heard& h : g_heard) out.push_back(h.line);
    g_heard.clear();
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const Heard& h : g_heard) n += h.line == line;
    return n;
  }
  // Whether the world's pairs among `all` are those of a full overlap test of every two that take
  // part (each miss reported, with `when`).
  static bool TouchingAsAFullTest(const std::vector<Collider2D*>& all, const std::string& when) {
    PhysicsWorld& world = Physics2D::world();
    size_t pairs = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const bool expected = all[i]->isActiveAndEnabled() && all[j]->isActiveAndEnabled() &&
                              physics::Overlap(all[i]->WorldShape(), all[j]->WorldShape());
        pairs += expected;
        if (world.AreTouching(*all[i], *all[j]) == expected) continue;
        ADD_FAILURE() << when << ": " << all[i]->name() << " / " << all[j]->name() << " touching " << !expected;
        return false;
      }
    EXPECT_EQ(world.contactCount(), pairs) << when;
    return world.contactCount() == pairs;
  }
  // Runs frames until at least one more fixed step has happened.
  void NextFixedStep() {
    const uint64_t before = engine().time().fixedStepCount;
    while (engine().time().fixedStepCount == before) Step();
  }
};

// A box collider sets every field itself: made over memory of zeros or of ones, it is the same.
TEST_F(ContactsTest, ABoxColliderMadeOverAnyMemoryHasTheSameFields) {
  const Value zeros = testing::FieldsMadeOver<BoxCollider2D>(0x00);
  EXPECT_EQ(zeros, testing::FieldsMadeOver<BoxCollider2D>(0xff));
  EXPECT_EQ(zeros, ObjectFieldsToValue(*CreateWith<BoxCollider2D>("made")));
}

TEST_F(ContactsTest, TriggerDraggedAcrossABoxEntersOnceStaysEachStepExitsOnce) {
  Box("wall", {0, 0, 0}, {2, 2});
  BoxCollider2D* item = Box("item", {-5, 0, 0}, {1, 1}, true);
  for (int frame = 0; frame < 100; ++frame) {
    item->transform().SetPosition({-5 + 0.1f * float(frame), 0, 0});
    Step();
  }
  for (const char* side : {"item", "wall"}) {
    SCOPED_TRACE(side);
    const std::string me = side, other = me == "item" ? "wall" : "item";
    EXPECT_EQ(Count(me + " TriggerEnter " + other), 1);
    EXPECT_EQ(Count(me + " TriggerExit " + other), 1);
    std::vector<uint64_t> steps;  // enter, stays..., exit
    for (const Heard& h : g_heard)
      if (h.line.rfind(me + " Trigger", 0) == 0) steps.push_back(h.fixedStep);
    ASSERT_GE(steps.size(), 3u);
    // One report per fixed step, none skipped, from the enter to the exit.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], steps[i - 1] + 1);
    EXPECT_EQ(Count(me + " TriggerStay " + other), int(steps.size()) - 2);
  }
  EXPECT_EQ(Count("item CollisionEnter wall"), 0);
  // The overlap lasts while |x| <= 1.5: 30 frames of 1/64 s, about 23 fixed steps of 0.02 s.
  EXPECT_NEAR(Count("item TriggerStay wall"), 23, 2);
}

// Keeps what the last stay report said, as handles of its own.
class StayWitness : public Component {
 public:
  Ref<Collider2D> collider, ownCollider;
  Ref<SceneObject> object;
  std::string name;
  int stays = 0;
  void OnCollisionStay2D(const Collision2D& c) override {
    collider = c.collider;
    ownCollider = c.ownCollider;
    object = c.gameObject;
    name = c.name;
    ++stays;
  }
};

// A standing pair's report is kept from step to step and refilled only where it changed: it must
// follow a rename, and a report reused by a new pair (whose other side may sit where a destroyed
// one was) must name the new side with live handles.
TEST_F(ContactsTest, KeptStayReportsFollowRenamesAndNewPairs) {
  BoxCollider2D* a = Box("a", {0, 0, 0}, {2, 2});
  auto* witness = a->gameObject().AddComponent<StayWitness>();
  BoxCollider2D* b = Box("b", {1.5f, 0, 0}, {2, 2});
  NextFixedStep();
  NextFixedStep();
  ASSERT_EQ(witness->stays, 1);
  EXPECT_EQ(witness->collider.get(), b);
  EXPECT_EQ(witness->name, "b");
  b->gameObject().SetName("b renamed");
  NextFixedStep();
  EXPECT_EQ(witness->name, "b renamed");

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    DestroyImmediate(&b->gameObject());
    NextFixedStep();
    b = Box("c" + std::to_string(round), {1.5f, 0, 0}, {2, 2});
    NextFixedStep();  // enter
    const int before = witness->stays;
    NextFixedStep();  // stay
    ASSERT_EQ(witness->stays, before + 1);
    EXPECT_EQ(witness->collider.get(), b);
    EXPECT_EQ(witness->object.get(), &b->gameObject());
    EXPECT_EQ(witness->ownCollider.get(), a);
    EXPECT_EQ(witness->name, "c" + std::to_string(round));
  }
}

TEST_F(ContactsTest, SolidPairsCollideAndAChangedTriggerFlagSwitchesTheKind) {
  BoxCollider2D* a = Box("a", {0, 0, 0}, {2, 2});
  BoxCollider2D* b = Box("b", {1.5f, 0.5f, 0}, {2, 2});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a CollisionEnter b", "b CollisionEnter a"));
  const Collision2D& report = a->GetComponent<ContactLog>()->last;
  EXPECT_EQ(report.collider.get(), b);
  EXPECT_EQ(report.gameObject.get(), &b->gameObject());
  EXPECT_EQ(report.ownCollider.get(), a);
  EXPECT_EQ(report.rigidbody.get(), nullptr);
  ASSERT_EQ(report.contactPoints.size(), 1u);
  EXPECT_NEAR(report.contactPoints[0].x, 0.75f, 1e-5f);  // centre of the overlap x 0.5..1, y -0.5..1
  EXPECT_NEAR(report.contactPoints[0].y, 0.25f, 1e-5f);
  EXPECT_TRUE(Physics2D::world().AreTouching(*a, *b));

  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a CollisionStay b", "b CollisionStay a"));
  b->SetIsTrigger(true);
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a CollisionExit b", "b CollisionExit a", "a TriggerEnter b", "b TriggerEnter a"));
  b->transform().SetPosition({5, 0, 0});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerExit b", "b TriggerExit a"));
  EXPECT_FALSE(Physics2D::world().AreTouching(*a, *b));
  EXPECT_EQ(Physics2D::world().contactCount(), 0u);
}

TEST_F(ContactsTest, DeactivatingAnObjectReportsItsExitsWhileInactiveBeforeItsDisableHooks) {
  SceneObject* holder = Create("holder");
  Box("a", {0, 0, 0}, {2, 2}, true, holder);
  Box("b", {1, 0, 0}, {2, 2});
  NextFixedStep();
  Take();

  // Through the parent: the flags change first, then the exits, then the disable hooks.
  holder->SetActive(false);
  ASSERT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[0].line, "a TriggerExit b");
  EXPECT_FALSE(g_heard[0].receiverActive);
  EXPECT_EQ(g_heard[1].line, "b TriggerExit a");
  EXPECT_TRUE(g_heard[1].receiverActive);
  EXPECT_EQ(g_heard[2].line, "a OnDisable");
  Take();
  RunFrames(5);
  EXPECT_TRUE(Take().empty());

  holder->SetActive(true);
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerEnter b", "b TriggerEnter a"));
}

TEST_F(ContactsTest, DisablingOrDestroyingAColliderReportsItsExitsAtOnce) {
  BoxCollider2D* a = Box("a", {0, 0, 0}, {2, 2});
  Box("b", {1, 0, 0}, {2, 2});
  NextFixedStep();
  Take();

  // The collider's own switch: it is already off when its exit is heard.
  bool offWhenHeard = false;
  a->GetComponent<ContactLog>()->react = [&](ContactLog& log, const std::string&) {
    offWhenHeard = !log.GetComponent<BoxCollider2D>()->enabled();
  };
  a->SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("a CollisionExit b", "b CollisionExit a"));
  EXPECT_TRUE(offWhenHeard);
  a->SetEnabled(true);
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a CollisionEnter b", "b CollisionEnter a"));
  a->GetComponent<ContactLog>()->react = nullptr;

  // Removing the collider alone.
  DestroyImmediate(a);
  EXPECT_THAT(Take(), ElementsAre("a CollisionExit b", "b CollisionExit a"));

  // A queued destruction of the object: the exits come at the end of the frame, before the
  // object's disable hooks.
  BoxCollider2D* c = Box("c", {-1, 0, 0}, {2, 2});
  NextFixedStep();
  Take();
  Destroy(&c->gameObject());
  EXPECT_TRUE(g_heard.empty());
  Step();
  EXPECT_THAT(Take(), ElementsAre("b CollisionExit c", "c CollisionExit b", "c OnDisable"));
  EXPECT_EQ(Physics2D::world().contactCount(), 0u);
}

TEST_F(ContactsTest, ABodyGathersChildCollidersAndHearsTheirContacts) {
  // A gear: body and teeth trigger on the gear, a core collider on a child with no body.
  SceneObject* gear = Create("gear");
  gear->AddComponent<ContactLog>();
  gear->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* teeth = gear->AddComponent<CircleCollider2D>();
  teeth->SetRadius(2);
  teeth->SetIsTrigger(true);
  SceneObject* core = Create("colliderHelper", gear);
  core->AddComponent<ContactLog>();
  core->AddComponent<CircleCollider2D>()->SetRadius(1);
  EXPECT_EQ(core->GetComponent<CircleCollider2D>()->attachedRigidbody(), gear->GetComponent<Rigidbody2D>());

  // A screw over the core (and so the teeth); the teeth and the core overlap but belong to one body.
  Box("screw", {0, 0.9f, 0}, {0.2f, 0.2f}, true);
  NextFixedStep();
  std::vector<std::string> heard = Take();
  std::sort(heard.begin(), heard.end());
  EXPECT_THAT(heard, ElementsAre("colliderHelper TriggerEnter screw", "gear TriggerEnter screw",
                                 "gear TriggerEnter screw", "screw TriggerEnter colliderHelper",
                                 "screw TriggerEnter gear"));

  // A child with a body of its own reports to itself alone.
  SceneObject* far = Create("far");
  far->transform().SetPosition({50, 0, 0});
  SceneObject* rider = Create("rider", far);
  rider->AddComponent<ContactLog>();
  rider->AddComponent<Rigidbody2D>();
  rider->AddComponent<CircleCollider2D>();
  far->AddComponent<ContactLog>();
  far->AddComponent<Rigidbody2D>();
  Box("bump", {50, 0, 0}, {0.2f, 0.2f});
  NextFixedStep();
  heard = Take();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "rider CollisionEnter bump"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "far CollisionEnter bump"), 0);
}

TEST_F(ContactsTest, CallbacksMaySwitchCollidersOffAndThrow) {
  BoxCollider2D* a = Box("a", {0, 0, 0}, {2, 2}, true);
  BoxCollider2D* b = Box("b", {1, 0, 0}, {2, 2});
  // b's side throws in its first listener; its second still hears. a switches b off on entry:
  // b has not heard the enter yet, so it hears no exit either.
  b->gameObject().AddComponent<ContactLog>();
  a->GetComponent<ContactLog>()->react = [b](ContactLog&, const std::string& hook) {
    if (hook == "TriggerEnter") b->SetEnabled(false);
  };
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerEnter b", "a TriggerExit b"));
  EXPECT_EQ(Physics2D::world().contactCount(), 0u);

  a->GetComponent<ContactLog>()->react = nullptr;
  b->GetComponent<ContactLog>()->react = [](ContactLog&, const std::string&) { throw std::runtime_error("boom"); };
  b->SetEnabled(true);
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerEnter b", "b TriggerEnter a", "b TriggerEnter a"));
  EXPECT_EQ(log.CountContaining("boom", LogLevel::Error), 1);
}

// A listener whose class inherits its hook, or overrides one hook of a kind only, still hears;
// components without a contact hook (the collider, a renderer) are passed over.
class StayOnly : public Component {
 public:
  void OnTriggerStay2D(Collider2D& o) override { g_heard.push_back({name() + " StayOnly " + o.name(), 0, true}); }
};
class InheritsStay : public StayOnly {};
class CollisionExitOnly : public Component {
 public:
  void OnCollisionExit2D(const Collision2D& c) override {
    g_heard.push_back({name() + " CollisionExitOnly " + c.name, 0, true});
  }
};

TEST_F(ContactsTest, ListenersAreTheComponentsWithAContactHookOfTheirKind) {
  EXPECT_EQ(ComputeHooks<StayOnly>(), uint32_t(kHookTrigger));
  EXPECT_EQ(ComputeHooks<InheritsStay>(), uint32_t(kHookTrigger));
  EXPECT_EQ(ComputeHooks<CollisionExitOnly>(), uint32_t(kHookCollision));
  EXPECT_EQ(ComputeHooks<ContactLog>(), uint32_t(kHookTrigger | kHookCollision | kHookDisable));
  EXPECT_EQ(ComputeHooks<BoxCollider2D>() & (kHookTrigger | kHookCollision), 0u);

  BoxCollider2D* a = Box("a", {0, 0, 0}, {2, 2}, true);
  a->gameObject().AddComponent<InheritsStay>();
  BoxCollider2D* b = Box("b", {1, 0, 0}, {2, 2});
  b->gameObject().AddComponent<CollisionExitOnly>();
  NextFixedStep();
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerEnter b", "b TriggerEnter a", "a TriggerStay b", "a StayOnly b",
                                  "b TriggerStay a"));
  b->SetIsTrigger(false);
  a->SetIsTrigger(false);
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerExit b", "b TriggerExit a", "a CollisionEnter b", "b CollisionEnter a"));
  b->transform().SetPosition({9, 0, 0});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a CollisionExit b", "b CollisionExit a", "b CollisionExitOnly a"));
}

// A plain trigger: a collider and nothing that listens.
BoxCollider2D* Quiet(SceneObject* o, Vector3 pos) {
  o->transform().SetPosition(pos);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->SetSize({2, 2});
  box->SetIsTrigger(true);
  return box;
}

// A collider class with an OnDisable of its own.
class NotingBox : public BoxCollider2D {
 public:
  void OnDisable() override {
    BoxCollider2D::OnDisable();
    g_heard.push_back({name() + " NotingBox OnDisable", 0, gameObject().activeInHierarchy()});
  }
};

// A collider's OnDisable is passed over once the collider has left the world, but not that of a
// subclass with one of its own, though nothing else in the torn-down tree would run.
TEST_F(ContactsTest, ATeardownCallsTheOnDisableOfAColliderSubclass) {
  EXPECT_EQ(ComputeHooks<BoxCollider2D>() & (kHookDisable | kHookDisableMayIdle), uint32_t(kHookDisable | kHookDisableMayIdle));
  EXPECT_EQ(ComputeHooks<NotingBox>() & (kHookDisable | kHookDisableMayIdle), uint32_t(kHookDisable));
  SceneObject* root = Create("root");
  for (const char* name : {"a", "b"}) Quiet(Create(name, root), {0, 0, 0});
  Create("c", root)->AddComponent<NotingBox>()->SetSize({2, 2});
  NextFixedStep();
  EXPECT_GT(Physics2D::world().contactCount(), 0u);
  DestroyImmediate(root);
  EXPECT_THAT(Take(), ElementsAre("c NotingBox OnDisable"));
  EXPECT_EQ(Physics2D::world().contactCount(), 0u);
}

// Puts a collider back in the world from its own OnHierarchyDeactivating (as a hook that calls a
// component's OnEnable itself would).
class Rejoiner : public Component {
 public:
  Collider2D* target = nullptr;
  void OnHierarchyDeactivating() override {
    if (target) target->OnEnable();
  }
};

// A collider of a torn-down tree that a later hook put back in the world after its exits leaves it
// again with the tree, also while another hold keeps the tree's memory (and so its destructor) back.
TEST_F(ContactsTest, ATeardownTakesOutAColliderPutBackAfterItsExits) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "under another hold" : "alone");
    SceneObject* root = Create("root");
    BoxCollider2D* box = Quiet(Create("a", root), {0, 0, 0});
    Quiet(Create("b", root), {0.5f, 0, 0});
    Create("c", root)->AddComponent<Rejoiner>()->target = box;
    NextFixedStep();
    ASSERT_EQ(Physics2D::world().contactCount(), 1u);
    {
      std::optional<Scene::MemoryHold> hold;
      if (held) hold.emplace(scene());
      DestroyImmediate(root);
      EXPECT_EQ(Physics2D::world().colliderCount(), 0u);
      EXPECT_EQ(Physics2D::world().contactCount(), 0u);
    }
    EXPECT_EQ(Physics2D::world().colliderCount(), 0u);
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

// Runs what it is given from its OnDisable or its OnDestroy.
class HookRunner : public Component {
 public:
  std::function<void()> onDisable, onDestroy;
  void OnDisable() override {
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

// The watches a transform counts on and under it are those of the colliders in the world there.
// Gives the count under `o`.
uint32_t ExpectWatchesOfTheWorld(const SceneObject& o) {
  uint32_t own = 0;
  for (Component* c : o.components())
    if (auto* collider = dynamic_cast<Collider2D*>(c); collider && collider->isActiveAndEnabled()) ++own;
  EXPECT_EQ(o.transform().watchCount(), own) << o.name();
  uint32_t below = own;
  for (SceneObject* child : o.transform().children()) below += ExpectWatchesOfTheWorld(*child);
  EXPECT_EQ(o.transform().watchCountBelow(), below) << o.name();
  return below;
}

// A tree under a kept object goes (or only sleeps) while its hooks move part of it out under the
// kept object (it goes with the tree), or destroy part of it, at different turns: afterwards every
// transform left counts exactly the watches of the colliders in the world on and under it.
TEST_F(ContactsTest, WatchCountsHoldAfterATeardownWhateverItsHooksDoToTheTree) {
  enum class Does { Nothing, MoveOut, DestroyPart };
  enum class Turn { Exit, Disable, Destroy };
  struct Case {
    const char* what;
    bool quiet;     // no component of the tree has a hook (its passes fold)
    bool teardown;  // else the tree is only deactivated
    Does does;
    Turn turn;
  };
  const std::vector<Case> cases = {
      {"a quiet tree goes", true, true, Does::Nothing, Turn::Exit},
      {"a quiet tree sleeps", true, false, Does::Nothing, Turn::Exit},
      {"a tree with hooks goes", false, true, Does::Nothing, Turn::Exit},
      {"an exit report moves a part out", false, true, Does::MoveOut, Turn::Exit},
      {"an OnDisable moves a part out", false, true, Does::MoveOut, Turn::Disable},
      {"an OnDestroy moves a part out", false, true, Does::MoveOut, Turn::Destroy},
      {"an exit report destroys a part", false, true, Does::DestroyPart, Turn::Exit},
      {"an OnDisable destroys a part", false, true, Does::DestroyPart, Turn::Disable},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* keep = Create("keep");
    SceneObject* root = Create("root", keep);
    // In a row, each overlapping the next; "part" holds "inner", and "out" outside meets "last".
    auto box = [&](const char* name, SceneObject* parent, float x) {
      return k.quiet ? Quiet(Create(name, parent), {x, 0, 0}) : Box(name, {x, 0, 0}, {0.8f, 0.8f}, true, parent);
    };
    box("first", root, 0);
    SceneObject* part = &box("part", root, 0.5f)->gameObject();
    box("inner", part, 1.0f);
    SceneObject* last = &box("last", root, 1.5f)->gameObject();
    BoxCollider2D* out = Box("out", {2.0f, 0, 0}, {0.8f, 0.8f}, true);
    std::function<void()> act = [] {};
    if (k.does == Does::MoveOut) act = [&] { part->transform().SetParent(&keep->transform()); };
    if (k.does == Does::DestroyPart) act = [&] { DestroyImmediate(part); };
    if (k.turn == Turn::Exit) {
      out->GetComponent<ContactLog>()->react = [&](ContactLog&, const std::string& hook) {
        if (hook == "TriggerExit") std::exchange(act, [] {})();
      };
    } else {
      auto* runner = last->AddComponent<HookRunner>();
      (k.turn == Turn::Disable ? runner->onDisable : runner->onDestroy) = [&] { std::exchange(act, [] {})(); };
    }
    NextFixedStep();
    if (k.teardown)
      DestroyImmediate(root);
    else
      root->SetActive(false);
    EXPECT_EQ(ExpectWatchesOfTheWorld(*keep), 0u);
    EXPECT_EQ(keep->transform().childCount(), k.teardown ? 0 : 1);
    EXPECT_EQ(Physics2D::world().colliderCount(), 1u);  // "out"
    DestroyImmediate(keep);
    DestroyImmediate(&out->gameObject());
    EXPECT_EQ(Physics2D::world().colliderCount(), 0u);
    EXPECT_EQ(scene().objectCount(), 0u);
  }
}

// A room torn down while some of its colliders had left before (their places in the world are
// blank) and an exit report destroys a collider outside that joined after all of them: the exits
// come in the room's order, the outside collider's at once inside the report, and nothing of
// either stays in the world.
TEST_F(ContactsTest, ATeardownPassesOverCollidersThatLeftBeforeOrLeaveMeanwhile) {
  SceneObject* room = Create("room");
  std::vector<BoxCollider2D*> row;
  for (int i = 0; i < 12; ++i) row.push_back(Box("c" + std::to_string(i), {1.5f * float(i), 0, 0}, {2, 2}, true, room));
  BoxCollider2D* out = Box("out", {1.5f * 7, 1, 0}, {0.5f, 0.5f}, true);
  NextFixedStep();
  for (int i : {5, 9}) row[size_t(i)]->SetEnabled(false);
  Take();
  ASSERT_EQ(Physics2D::world().contactCount(), 8u);
  row[1]->GetComponent<ContactLog>()->react = [&](ContactLog&, const std::string& hook) {
    if (hook == "TriggerExit" && out) DestroyImmediate(&std::exchange(out, nullptr)->gameObject());
  };
  DestroyImmediate(room);
  std::vector<std::string> expected = {"c0 TriggerExit c1", "c1 TriggerExit c0", "c7 TriggerExit out",
                                       "out TriggerExit c7", "out OnDisable"};
  for (int i : {1, 2, 3, 6, 7, 10}) {
    const std::string a = "c" + std::to_string(i), b = "c" + std::to_string(i + 1);
    expected.insert(expected.end(), {a + " TriggerExit " + b, b + " TriggerExit " + a});
  }
  for (int i = 0; i < 12; ++i) expected.push_back("c" + std::to_string(i) + " OnDisable");
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(Physics2D::world().contactCount(), 0u);
  EXPECT_EQ(Physics2D::world().colliderCount(), 0u);
}

// A collider leaving (switched off or destroyed) ends its pairs in their order; each exit goes to
// the sides that listen at its turn: pairs no side hears pass silently before and after heard
// ones, and a listener that an earlier exit adds hears the later exits.
TEST_F(ContactsTest, ALeavingColliderReportsEachExitToWhoListensAtItsTurn) {
  struct Case {
    const char* what;
    std::vector<bool> neighbourListens;  // n0, n1, n2: made before m, each touching m only
    bool leaverListens;
    int addedTo;  // the first exit heard adds a listener to this neighbour (-1: none)
    std::vector<std::string> exits;
  };
  const std::vector<Case> cases = {
      {"no side listens", {false, false, false}, false, -1, {}},
      {"only the last neighbour listens", {false, false, true}, false, -1, {"n2 TriggerExit m"}},
      {"only the middle neighbour listens", {false, true, false}, false, -1, {"n1 TriggerExit m"}},
      {"only the leaving collider listens",
       {false, false, false},
       true,
       -1,
       {"m TriggerExit n0", "m TriggerExit n1", "m TriggerExit n2"}},
      {"an exit adds a listener to a later neighbour", {true, false, false}, false, 2,
       {"n0 TriggerExit m", "n2 TriggerExit m"}},
      {"an exit adds a listener to an earlier neighbour", {false, true, false}, false, 0, {"n1 TriggerExit m"}},
  };
  const Vector3 places[] = {{-2, 0, 0}, {0, 2, 0}, {2, 0, 0}};
  for (const Case& k : cases)
    for (const bool destroy : {false, true}) {
      SCOPED_TRACE(std::string(k.what) + (destroy ? ", destroyed" : ", switched off"));
      std::vector<SceneObject*> neighbours;
      for (int i = 0; i < 3; ++i) {
        SceneObject* n = Create("n" + std::to_string(i));
        Quiet(n, places[i])->SetSize({1, 1});
        if (k.neighbourListens[size_t(i)]) n->AddComponent<ContactLog>();
        neighbours.push_back(n);
      }
      SceneObject* m = Create("m");
      BoxCollider2D* leaver = Quiet(m, {0, 0, 0});
      leaver->SetSize({4, 4});
      if (k.leaverListens) m->AddComponent<ContactLog>();
      NextFixedStep();
      ASSERT_EQ(Physics2D::world().contactCount(), 3u);
      g_heard.clear();
      if (k.addedTo >= 0)
        for (SceneObject* n : neighbours)
          if (auto* log = n->GetComponent<ContactLog>())
            log->react = [&, target = neighbours[size_t(k.addedTo)]](ContactLog& self, const std::string&) {
              target->AddComponent<ContactLog>();
              self.react = nullptr;
            };
      if (destroy)
        DestroyImmediate(m);
      else
        leaver->SetEnabled(false);
      std::vector<std::string> exits;
      for (const std::string& line : Take())
        if (line.find("TriggerExit") != std::string::npos) exits.push_back(line);
      EXPECT_EQ(exits, k.exits);
      EXPECT_EQ(Physics2D::world().contactCount(), 0u);
      if (!destroy) DestroyImmediate(m);
      for (SceneObject* n : neighbours) DestroyImmediate(n);
    }
}

TEST_F(ContactsTest, ListenersJoiningOrLeavingAStandingContactHearFromTheNextReport) {
  BoxCollider2D* a = Quiet(Create("a"), {0, 0, 0});
  Quiet(Create("b"), {1, 0, 0});
  NextFixedStep();
  EXPECT_TRUE(Take().empty());
  auto* log = a->gameObject().AddComponent<ContactLog>();
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("a TriggerStay b"));
  DestroyImmediate(log);
  EXPECT_THAT(Take(), ElementsAre("a OnDisable"));
  NextFixedStep();
  EXPECT_TRUE(Take().empty());

  // A collider moved under a body hears through the body's object.
  SceneObject* body = Create("body");
  body->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  body->AddComponent<ContactLog>();
  SceneObject* tooth = Create("tooth");
  Quiet(tooth, {20, 0, 0});
  Quiet(Create("c"), {20.5f, 0, 0});
  NextFixedStep();
  EXPECT_TRUE(Take().empty());
  tooth->transform().SetParent(&body->transform());
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("body TriggerStay c"));
}

TEST_F(ContactsTest, AListenerAddedByAReportHearsTheLaterReportsOfThatStep) {
  // Pairs report in the order their colliders were made: (x, y) before (p, q).
  BoxCollider2D* x = Box("x", {0, 0, 0}, {2, 2}, true);
  Quiet(Create("y"), {1, 0, 0});
  Quiet(Create("p"), {40, 0, 0});
  BoxCollider2D* q = Quiet(Create("q"), {41, 0, 0});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("x TriggerEnter y"));
  x->GetComponent<ContactLog>()->react = [q](ContactLog& self, const std::string& hook) {
    if (hook == "TriggerStay" && !q->GetComponent<ContactLog>()) q->gameObject().AddComponent<ContactLog>();
    self.react = nullptr;
  };
  NextFixedStep();
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[1].fixedStep, g_heard[0].fixedStep);
  EXPECT_THAT(Take(), ElementsAre("x TriggerStay y", "q TriggerStay p"));
}

// A standing trigger pair heard on one side, on the other or on both: each listening side hears
// the other at every step; a listener that a report adds on the other side of the same pair
// hears that step's stay.
TEST_F(ContactsTest, StandingTriggersReportToTheSidesThatListen) {
  struct Case {
    bool earlierListens, laterListens;
    std::vector<std::string> stays;
  };
  const Case cases[] = {
      {true, false, {"x TriggerStay y"}},
      {false, true, {"y TriggerStay x"}},
      {true, true, {"x TriggerStay y", "y TriggerStay x"}},
  };
  float at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stays));
    BoxCollider2D* x = c.earlierListens ? Box("x", {at, 0, 0}, {2, 2}, true) : Quiet(Create("x"), {at, 0, 0});
    BoxCollider2D* y = c.laterListens ? Box("y", {at + 1, 0, 0}, {2, 2}, true) : Quiet(Create("y"), {at + 1, 0, 0});
    at += 40;
    NextFixedStep();
    Take();
    for (int step = 0; step < 3; ++step) {
      NextFixedStep();
      EXPECT_EQ(Take(), c.stays);
    }
    Destroy(&x->gameObject());
    Destroy(&y->gameObject());
    NextFixedStep();
    Take();
  }

  BoxCollider2D* x = Box("x", {0, 0, 0}, {2, 2}, true);
  BoxCollider2D* y = Quiet(Create("y"), {1, 0, 0});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("x TriggerEnter y"));
  x->GetComponent<ContactLog>()->react = [y](ContactLog& self, const std::string& hook) {
    if (hook == "TriggerStay") y->gameObject().AddComponent<ContactLog>();
    self.react = nullptr;
  };
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("x TriggerStay y", "y TriggerStay x"));
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("x TriggerStay y", "y TriggerStay x"));
}

// Pairs taken out between steps leave the reports of the others as they were: a few stay in
// their places marked, more make the list close its gaps, and with a pair starting the list is
// merged anew (into the room of an earlier one). Each pair is heard on one side, by its one
// receiver; taking out either side ends it.
TEST_F(ContactsTest, PairsTakenOutBetweenStepsLeaveTheOthersReports) {
  constexpr int kPairs = 40;
  std::vector<BoxCollider2D*> heard, quiet;
  std::vector<bool> standing(kPairs, true);
  std::vector<bool> late(kPairs, false);  // a later collider started a pair with that quiet side
  for (int i = 0; i < kPairs; ++i) {
    heard.push_back(Box("h" + std::to_string(i), {40.0f * float(i), 0, 0}, {2, 2}, true));
    quiet.push_back(Quiet(Create("q" + std::to_string(i)), {40.0f * float(i) + 1, 0, 0}));
  }
  auto stays = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < kPairs; ++i) {
      const std::string n = std::to_string(i);
      if (standing[size_t(i)]) out.push_back("h" + n + " TriggerStay q" + n);
      if (late[size_t(i)]) out.push_back("late" + n + " TriggerStay q" + n);
    }
    return out;
  };
  NextFixedStep();
  NextFixedStep();
  Take();

  struct Round {
    const char* what;
    std::vector<int> takenOut;
    bool heardSide;  // the side taken out: the one that hears, or the quiet one
    int startsOn;    // the quiet side a later collider starts a pair with, or -1
  };
  const Round rounds[] = {
      {"one, its quiet side", {5}, false, -1},
      {"one, its heard side, while a pair starts", {0}, true, 30},
      {"two, while a pair starts", {3, 11}, false, 20},
      {"six, their heard sides", {1, 2, 6, 7, 8, 13}, true, -1},
      {"six, their quiet sides", {4, 9, 14, 15, 16, 17}, false, -1},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> expected;
    for (const int i : r.takenOut) {
      expected.push_back("h" + std::to_string(i) + " TriggerExit q" + std::to_string(i));
      (r.heardSide ? heard : quiet)[size_t(i)]->SetEnabled(false);
      standing[size_t(i)] = false;
    }
    EXPECT_EQ(Take(), expected);
    expected = stays();
    if (r.startsOn >= 0) {
      // It enters (enters go before stays), and stays from the next step on.
      const std::string n = std::to_string(r.startsOn);
      Box("late" + n, {40.0f * float(r.startsOn) + 2.5f, 0, 0}, {2, 2}, true);
      late[size_t(r.startsOn)] = true;
      expected.insert(expected.begin(), "late" + n + " TriggerEnter q" + n);
    }
    NextFixedStep();
    EXPECT_EQ(Take(), expected);
    NextFixedStep();
    EXPECT_EQ(Take(), stays());
  }
}

// A trigger pair holds its sole receivers where a collision pair keeps its reports. Trigger pairs
// that end (one moved away, one switched off) must hand nothing back as reports: the collisions
// that start later fill reports of their own, and every receiver goes on hearing.
TEST_F(ContactsTest, EndedTriggerPairsHandNoReportsToLaterCollisions) {
  BoxCollider2D* t = Box("t", {0, 0, 0}, {2, 2}, true);
  Quiet(Create("u"), {1, 0, 0});
  BoxCollider2D* v = Box("v", {20, 0, 0}, {2, 2}, true);
  Quiet(Create("w"), {21, 0, 0});
  NextFixedStep();
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("t TriggerEnter u", "v TriggerEnter w", "t TriggerStay u", "v TriggerStay w"));
  v->SetEnabled(false);
  t->transform().SetPosition({-10, 0, 0});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("v TriggerExit w", "t TriggerExit u"));

  BoxCollider2D* p = Box("p", {40, 0, 0}, {2, 2});
  auto* witness = p->gameObject().AddComponent<StayWitness>();
  BoxCollider2D* q = Box("q", {41, 0, 0}, {2, 2});
  NextFixedStep();
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("p CollisionEnter q", "q CollisionEnter p", "p CollisionStay q", "q CollisionStay p"));
  EXPECT_EQ(witness->collider.get(), q);
  EXPECT_EQ(witness->ownCollider.get(), p);
  EXPECT_EQ(witness->name, "q");

  v->SetEnabled(true);
  t->transform().SetPosition({0, 0, 0});
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("t TriggerEnter u", "v TriggerEnter w", "p CollisionStay q", "q CollisionStay p"));
}

// Who hears a standing pair is kept with the pair, and taken again only for the colliders on or
// under what changed. A row of quiet triggers under four holders (each collider touches only its
// neighbours, which sit under holders of the other parity, so a body on a holder ends no pair)
// meets changes of who hears, one or a few at a step, or very many: after each step the stays
// must be those a fresh look at every pair tells, in the pairs' order.
TEST_F(ContactsTest, StandingPairsReportToWhoHearsThemNowAfterEachChange) {
  std::vector<SceneObject*> holders;
  for (const char* name : {"A", "B", "C", "D"}) holders.push_back(Create(name));
  std::vector<Collider2D*> row;
  for (int i = 0; i < 160; ++i)
    row.push_back(Quiet(Create("c" + std::to_string(i), holders[size_t(i % 4)]), {0.9f * float(i), 0, 0}));
  for (Collider2D* c : row) c->GetComponent<BoxCollider2D>()->SetSize({1, 1});
  NextFixedStep();
  NextFixedStep();
  ASSERT_EQ(Physics2D::world().contactCount(), row.size() - 1);
  Take();

  // The stays of a step as a fresh look tells them: the pairs in their colliders' order, the
  // earlier side first; a side's receivers are its object's listeners, then its body's object's.
  auto expectedStays = [&] {
    std::vector<std::string> out;
    auto side = [&](Collider2D& self, Collider2D& other) {
      auto heardOn = [&](const SceneObject& o) {
        for (Component* c : o.components())
          if (dynamic_cast<ContactLog*>(c)) out.push_back(o.name() + " TriggerStay " + other.name());
      };
      heardOn(self.gameObject());
      if (Rigidbody2D* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
        heardOn(body->gameObject());
    };
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      side(*row[i], *row[i + 1]);
      side(*row[i + 1], *row[i]);
    }
    return out;
  };
  auto heardStays = [&] {
    std::vector<std::string> out;
    for (std::string& line : Take())
      if (line.find(" TriggerStay ") != std::string::npos) out.push_back(line);
    return out;
  };

  auto change = [&](int kind) {
    const int i = Random::Range(0, int(row.size()));
    SceneObject& collider = row[size_t(i)]->gameObject();
    SceneObject* holder = holders[size_t(Random::Range(0, 4))];
    switch (kind) {
      case 0: collider.AddComponent<ContactLog>(); break;
      case 1:
        if (auto* log = collider.GetComponent<ContactLog>()) DestroyImmediate(log);
        break;
      case 2: holder->AddComponent<ContactLog>(); break;
      case 3:
        if (auto* log = holder->GetComponent<ContactLog>()) DestroyImmediate(log);
        break;
      case 4:
        if (auto* body = holder->GetComponent<Rigidbody2D>()) DestroyImmediate(body);
        else holder->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        break;
      case 5:
        // To a holder of its neighbours' other parity: its pairs stay.
        collider.transform().SetParent(&holders[size_t(i % 2 + 2 * Random::Range(0, 2))]->transform());
        break;
      case 6:
        // A listener below a collider, on an object of its own: it hears nothing.
        Create("tip", &collider)->AddComponent<ContactLog>();
        break;
      default:
        // Switched off, a listener still hears.
        if (auto* log = collider.GetComponent<ContactLog>()) log->SetEnabled(!log->enabled());
        break;
    }
  };
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    // Mostly one or two changes at a step, now and then a dozen, once more than a scene keeps
    // count of.
    const int changes = step == 41 ? 600 : step % 9 == 8 ? 12 : 1 + step % 2;
    for (int k = 0; k < changes; ++k) change(Random::Range(0, 8));
    Take();
    NextFixedStep();
    ASSERT_EQ(heardStays(), expectedStays());
    ASSERT_EQ(Physics2D::world().contactCount(), row.size() - 1);
  }
}

// A collider takes its body and receivers as it joins; what changes before its first step (its
// object's listeners, the body above it, its parent) is heard from that step on.
TEST_F(ContactsTest, ChangesBeforeAJoinedCollidersFirstStepReachItsReports) {
  using Setup = std::function<void(SceneObject& a, SceneObject& holder, SceneObject& bodyHolder)>;
  const auto none = [](SceneObject&, SceneObject&, SceneObject&) {};
  const auto body = [](SceneObject& o) { o.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic; };
  struct Row {
    const char* change;
    Setup before;  // as the collider joins
    Setup after;   // before its first step
    std::vector<std::string> heard;
  };
  const std::vector<Row> rows = {
      {"nothing", none, none, {}},
      {"a listener on its object", none, [](SceneObject& a, SceneObject&, SceneObject&) { a.AddComponent<ContactLog>(); },
       {"a TriggerEnter b"}},
      {"its listener gone", [](SceneObject& a, SceneObject&, SceneObject&) { a.AddComponent<ContactLog>(); },
       [](SceneObject& a, SceneObject&, SceneObject&) { DestroyImmediate(a.GetComponent<ContactLog>()); }, {}},
      {"a body on its listening parent", none, [&](SceneObject&, SceneObject& holder, SceneObject&) { body(holder); },
       {"holder TriggerEnter b"}},
      {"its parent's body gone", [&](SceneObject&, SceneObject& holder, SceneObject&) { body(holder); },
       [](SceneObject&, SceneObject& holder, SceneObject&) { DestroyImmediate(holder.GetComponent<Rigidbody2D>()); },
       {}},
      {"moved under a listening body", none,
       [](SceneObject& a, SceneObject&, SceneObject& bodyHolder) { a.transform().SetParent(&bodyHolder.transform()); },
       {"bodyHolder TriggerEnter b"}},
      {"moved out from under it", [](SceneObject& a, SceneObject&, SceneObject& bodyHolder) {
         a.transform().SetParent(&bodyHolder.transform());
       },
       [](SceneObject& a, SceneObject& holder, SceneObject&) { a.transform().SetParent(holder.transform().parent()); },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    SceneObject* root = Create("row");
    SceneObject* holder = Create("holder", root);
    holder->AddComponent<ContactLog>();
    SceneObject* bodyHolder = Create("bodyHolder", root);
    bodyHolder->AddComponent<ContactLog>();
    body(*bodyHolder);
    SceneObject* a = Create("a", holder);
    row.before(*a, *holder, *bodyHolder);
    Quiet(a, {100, 0, 0});
    Quiet(Create("b", root), {100, 0, 0});
    row.after(*a, *holder, *bodyHolder);
    Take();
    NextFixedStep();
    std::vector<std::string> heard;
    for (std::string& line : Take())
      if (line.ends_with(" TriggerEnter b")) heard.push_back(line);
    EXPECT_EQ(heard, row.heard);
    DestroyImmediate(root);
    NextFixedStep();
  }
}

// A pair that ended stays in its place, marked, until the gaps are closed; its colliders may be
// freed meanwhile. Taking every pair's listeners again (the scene lost count of its changes) must
// pass over it.
TEST_F(ContactsTest, ListenersTakenAgainPassOverPairsWhoseColliderIsGone) {
  std::vector<Collider2D*> row;
  for (int i = 0; i < 40; ++i) row.push_back(Quiet(Create("c" + std::to_string(i)), {1.5f * float(i), 0, 0}));
  row[20]->gameObject().AddComponent<ContactLog>();
  row[30]->gameObject().AddComponent<ContactLog>();
  NextFixedStep();
  NextFixedStep();
  Take();
  DestroyImmediate(&row[20]->gameObject());
  EXPECT_THAT(Take(), ElementsAre("c20 TriggerExit c19", "c20 TriggerExit c21", "c20 OnDisable"));
  SceneObject* elsewhere = Create("elsewhere");
  for (int k = 0; k < 300; ++k) elsewhere->AddComponent<ContactLog>();
  NextFixedStep();
  EXPECT_THAT(Take(), ElementsAre("c30 TriggerStay c29", "c30 TriggerStay c31"));
}

// Pairs carried over from step to step must match a full test of every pair after each step,
// whatever moved, switched kind, switched off or joined a body.
TEST_F(ContactsTest, TheContactSetMatchesAFullTestOfEveryPair) {
  std::vector<Collider2D*> all;
  for (int i = 0; i < 120; ++i) {
    SceneObject* o = Create("c" + std::to_string(i));
    o->transform().SetPosition({Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), 0});
    Collider2D* c = nullptr;
    if (i % 2) {
      auto* b = o->AddComponent<BoxCollider2D>();
      b->SetSize({Random::Range(0.5f, 4.0f), Random::Range(0.5f, 4.0f)});
      c = b;
    } else {
      auto* r = o->AddComponent<CircleCollider2D>();
      r->SetRadius(Random::Range(0.3f, 2.0f));
      c = r;
    }
    c->SetIsTrigger(i % 3 == 0);
    all.push_back(c);
  }
  PhysicsWorld& world = Physics2D::world();
  for (int step = 0; step < 40; ++step) {
    for (int k = 0; k < 6; ++k) {
      Collider2D* c = all[size_t(Random::Range(0, int(all.size())))];
      switch (Random::Range(0, 5)) {
        case 0: c->transform().Translate({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0}); break;
        case 1: c->SetIsTrigger(!c->isTrigger()); break;
        case 2: c->SetEnabled(!c->enabled()); break;
        case 3:
          // Put it under another collider's object, or back at the root.
          c->transform().SetParent(c->transform().parent() ? nullptr : &all[size_t(Random::Range(0, 120))]->transform());
          break;
        default:
          if (auto* body = c->GetComponent<Rigidbody2D>()) DestroyImmediate(body);
          else c->gameObject().AddComponent<Rigidbody2D>();
          break;
      }
    }
    NextFixedStep();
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        Collider2D* a = all[i];
        Collider2D* b = all[j];
        auto owner = [](Collider2D* c) -> const Object* {
          if (Rigidbody2D* body = c->attachedRigidbody()) return body;
          return &c->gameObject();
        };
        const bool expected = a->isActiveAndEnabled() && b->isActiveAndEnabled() && owner(a) != owner(b) &&
                              physics::Overlap(a->WorldShape(), b->WorldShape());
        ASSERT_EQ(world.AreTouching(*a, *b), expected) << "step " << step << ": " << a->name() << " / " << b->name();
      }
  }
}

// A crowd of standing pairs with one or two colliders changing at a step: their pairs are found
// by their places in the contact list, and must still match a full test of every pair.
TEST_F(ContactsTest, AFewChangesAmongManyStandingPairsMatchAFullTest) {
  std::vector<Collider2D*> all;
  for (int i = 0; i < 160; ++i) {
    SceneObject* o = Create("c" + std::to_string(i));
    o->transform().SetPosition({Random::Range(0.0f, 12.0f), Random::Range(0.0f, 12.0f), 0});
    auto* b = o->AddComponent<BoxCollider2D>();
    b->SetSize({Random::Range(1.0f, 3.0f), Random::Range(1.0f, 3.0f)});
    b->SetIsTrigger(i % 5 == 0);
    all.push_back(b);
  }
  PhysicsWorld& world = Physics2D::world();
  NextFixedStep();
  ASSERT_GT(world.contactCount(), 64u * 2);  // enough pairs for the look by places
  for (int step = 0; step < 80; ++step) {
    for (int k = 0, n = 1 + step % 2; k < n; ++k) {
      Collider2D* c = all[size_t(Random::Range(0, int(all.size())))];
      // Mostly nudges that keep the pairs (the list keeps its places for many steps), now and
      // then a move that makes and ends pairs, or a collider switched off or on.
      if (step % 7 == 3) c->SetEnabled(!c->enabled());
      else if (step % 10 == 9) c->transform().Translate({Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f), 0});
      else c->transform().Translate({Random::Range(-1e-3f, 1e-3f), 0, 0});
    }
    NextFixedStep();
    ASSERT_TRUE(TouchingAsAFullTest(all, "step " + std::to_string(step)));
  }
}

// The earliest colliders and the latest ones pair among themselves at the two ends of a long list
// of standing pairs, and those pairs come and go while the others stand (more of them at a time
// than the lists keep room for at either end, now and then): each step's enters, stays and exits
// are those of a full test of every pair.
TEST_F(ContactsTest, PairsComingAndGoingAtBothEndsOfTheListReportAsAFullTest) {
  constexpr int kGroup = 24, kCrowd = 400;
  std::vector<Collider2D*> all, early, late;
  // Each group lies stacked on one spot, so every two of it switched on make a pair.
  for (int i = 0; i < kGroup; ++i) early.push_back(Box("e" + std::to_string(i), {-50, 0, 0}, {1, 1}, i % 3 == 0));
  all = early;
  for (int i = 0; i < kCrowd; ++i) all.push_back(Quiet(Create("c" + std::to_string(i)), {float(i) * 1.5f, 0, 0}));
  for (int i = 0; i < kGroup; ++i) late.push_back(Box("l" + std::to_string(i), {50, 10, 0}, {1, 1}, i % 4 == 1));
  all.insert(all.end(), late.begin(), late.end());
  // The pairs among the heard ones (each group's), as "a|b|kind".
  auto heardPairs = [&] {
    std::vector<std::string> pairs;
    for (const std::vector<Collider2D*>* group : {&early, &late})
      for (size_t i = 0; i < group->size(); ++i)
        for (size_t j = i + 1; j < group->size(); ++j) {
          Collider2D* a = (*group)[i];
          Collider2D* b = (*group)[j];
          if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
          pairs.push_back(a->name() + "|" + b->name() + "|" + (a->isTrigger() || b->isTrigger() ? "Trigger" : "Collision"));
        }
    return pairs;
  };
  std::vector<std::string> before;
  for (int step = 0; step < 48; ++step) {
    const std::string when = "step " + std::to_string(step);
    // How many of each group are on: up and down, at other paces at the two ends, and now and
    // then all of the later group at once.
    const int onEarly = (step * 5) % (kGroup + 1), onLate = step % 3 == 2 ? kGroup : (step * 7 + 3) % (kGroup + 1);
    for (int k = 0; k < kGroup; ++k) {
      early[size_t(k)]->SetEnabled(k < onEarly);
      late[size_t(k)]->SetEnabled(k < onLate);
    }
    const std::vector<std::string> now = heardPairs();
    NextFixedStep();
    ASSERT_TRUE(TouchingAsAFullTest(all, when));
    std::vector<std::string> expected;
    auto both = [&](const std::string& pair, const char* phase) {
      const size_t bar = pair.find('|'), bar2 = pair.rfind('|');
      const std::string a = pair.substr(0, bar), b = pair.substr(bar + 1, bar2 - bar - 1), kind = pair.substr(bar2 + 1);
      expected.push_back(a + " " + kind + phase + " " + b);
      expected.push_back(b + " " + kind + phase + " " + a);
    };
    for (const std::string& pair : before)
      both(pair, std::find(now.begin(), now.end(), pair) == now.end() ? "Exit" : "Stay");
    for (const std::string& pair : now)
      if (std::find(before.begin(), before.end(), pair) == before.end()) both(pair, "Enter");
    std::vector<std::string> heard;
    for (std::string& line : Take())
      if (line.find("OnDisable") == std::string::npos) heard.push_back(line);
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(heard, expected) << when;
    before = now;
  }
}

// Colliders leaving between steps take out exactly their own pairs, whatever order they leave in
// (oldest first, newest first, from the middle, a whole subtree, one destroyed by another's exit
// report): each ended pair reports its exit once to each side, the others stand, and the next
// steps go on from there.
TEST_F(ContactsTest, CollidersLeavingInAnyOrderEndExactlyTheirPairs) {
  SceneObject* group = Create("group");
  std::vector<Collider2D*> all;
  for (int i = 0; i < 60; ++i) {
    // A grid of overlapping boxes: each touches its neighbours across edges and corners.
    SceneObject* parent = i >= 50 ? group : nullptr;
    all.push_back(Box("c" + std::to_string(i), {float(i % 10), float(i / 10), 0}, {1.2f, 1.2f}, i % 4 == 0, parent));
  }
  PhysicsWorld& world = Physics2D::world();
  auto touching = [](Collider2D* a, Collider2D* b) {
    return a->isActiveAndEnabled() && b->isActiveAndEnabled() && physics::Overlap(a->WorldShape(), b->WorldShape());
  };
  auto check = [&](const std::string& after) {
    SCOPED_TRACE(after);
    size_t pairs = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const bool expected = touching(all[i], all[j]);
        pairs += expected;
        ASSERT_EQ(world.AreTouching(*all[i], *all[j]), expected) << all[i]->name() << " / " << all[j]->name();
      }
    EXPECT_EQ(world.contactCount(), pairs);
  };
  NextFixedStep();
  check("the first step");
  Take();

  // Each collider taken out ends its pairs with the ones still in, on both sides.
  std::vector<std::string> expected;
  // The exits of colliders leaving together: each pair with one of them, once.
  auto endingTogether = [&](const std::vector<Collider2D*>& leaving) {
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        Collider2D* a = all[i];
        Collider2D* b = all[j];
        const bool ends = std::find(leaving.begin(), leaving.end(), a) != leaving.end() ||
                          std::find(leaving.begin(), leaving.end(), b) != leaving.end();
        if (!ends || !touching(a, b)) continue;
        const std::string k = a->isTrigger() || b->isTrigger() ? "Trigger" : "Collision";
        expected.push_back(a->name() + " " + k + "Exit " + b->name());
        expected.push_back(b->name() + " " + k + "Exit " + a->name());
      }
  };
  auto ending = [&](Collider2D* c) { endingTogether({c}); };
  auto heardSorted = [&] {
    std::vector<std::string> heard;
    for (std::string& line : Take())
      if (line.find("Exit") != std::string::npos) heard.push_back(line);
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
    expected.clear();
  };
  for (int i : {0, 1, 2}) {  // oldest first
    ending(all[size_t(i)]);
    all[size_t(i)]->SetEnabled(false);
  }
  for (int i : {49, 48, 25, 34, 11}) {  // newest first, then from the middle
    ending(all[size_t(i)]);
    DestroyImmediate(&all[size_t(i)]->gameObject());
    all.erase(std::find(all.begin(), all.end(), all[size_t(i)]));
  }
  heardSorted();
  check("single colliders");

  // A whole subtree, then a collider whose exit report destroys another one.
  std::vector<Collider2D*> inGroup;
  for (Collider2D* c : all)
    if (c->transform().parent() == &group->transform()) inGroup.push_back(c);
  ASSERT_EQ(inGroup.size(), 10u);
  endingTogether(inGroup);
  group->SetActive(false);
  heardSorted();
  check("a subtree");
  auto named = [&](const std::string& name) {
    for (Collider2D* c : all)
      if (c->name() == name) return c;
    return static_cast<Collider2D*>(nullptr);
  };
  Collider2D* killer = named("c22");
  Collider2D* victim = named("c23");
  ASSERT_TRUE(killer && victim && touching(killer, victim));
  endingTogether({killer, victim});  // the victim's pairs end inside the killer's report
  Collider2D* target = victim;
  killer->GetComponent<ContactLog>()->react = [&target](ContactLog&, const std::string& hook) {
    if (hook.find("Exit") == std::string::npos || !target) return;
    Collider2D* v = target;
    target = nullptr;
    v->SetEnabled(false);
  };
  killer->SetEnabled(false);
  heardSorted();
  check("a report taking out another");

  // Steps go on: the standing pairs stay, and a collider switched back on enters again.
  NextFixedStep();
  check("the next step");
  for (const std::string& line : Take()) EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
  all[1]->SetEnabled(true);
  all[0]->SetEnabled(true);
  all[0]->SetEnabled(false);  // out again before the step: no report
  NextFixedStep();
  check("one back");
  const std::vector<std::string> heard = Take();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "c1 CollisionEnter c10"), heard.end()) << ::testing::PrintToString(heard);
  for (const std::string& line : heard) EXPECT_EQ(line.rfind("c0 ", 0), std::string::npos) << line;

  // Leaving back and forth across the list, each look starting where the last one ended.
  for (const char* name : {"c40", "c5", "c39", "c6", "c31", "c20", "c41", "c1"}) {
    Collider2D* c = named(name);
    ASSERT_TRUE(c) << name;
    ending(c);
    c->SetEnabled(false);
    heardSorted();
    check(std::string("back and forth, ") + name);
  }
}

// A crowd of colliders joining at once (as a room wakes) against the same crowd joining one by
// one: the same pairs, and the same reports in the same order at the same steps after the join,
// with colliders moving, switched off and on, reshaped or destroyed before the first step and
// after it, and movers beside the crowd changing at every step.
TEST_F(ContactsTest, ACrowdJoiningAtOnceReportsAsOneJoiningOneByOne) {
  auto scenario = [&](const std::string& prefix, float x0, bool oneByOne) {
    SceneObject* root = Create(prefix + "root");
    std::vector<Collider2D*> all;
    auto add = [&](const std::string& name, Vector3 pos, Vector2 size, bool trigger) {
      all.push_back(Box(prefix + name, {x0 + pos.x, pos.y, 0}, size, trigger, root));
      if (oneByOne) Physics2D::OverlapPoint({x0, -100});  // joins alone
    };
    for (int i = 0; i < 4; ++i) add("m" + std::to_string(i), {float(i) * 4.5f, 1.5f, 0}, {1, 2}, i == 2);
    NextFixedStep();
    const uint64_t joined = engine().time().fixedStepCount;
    // Rows of boxes each overlapping the next, a trigger now and then; the movers lie across rows.
    for (int i = 0; i < 60; ++i) add("c" + std::to_string(i), {float(i % 20) * 0.9f, float(i / 20) * 1.5f, 0}, {1, 1}, i % 7 == 3);
    auto crowd = [&](int i) { return all[size_t(4 + i)]; };
    // Changes before the crowd is in a tree, a query that puts it there, then movers that join
    // after it and changes to colliders in a tree, all before the step.
    crowd(3)->transform().Translate({0.3f, 0.2f, 0});
    crowd(7)->SetEnabled(false);
    crowd(7)->SetEnabled(true);
    crowd(8)->SetEnabled(false);
    DestroyImmediate(&crowd(9)->gameObject());
    all.erase(all.begin() + 4 + 9);
    Physics2D::OverlapPoint({x0, -100});
    add("l0", {2.7f, 0.5f, 0}, {0.5f, 0.5f}, false);
    add("l1", {9.0f, 2.0f, 0}, {0.5f, 2.0f}, true);
    static_cast<BoxCollider2D*>(crowd(11))->SetSize({3, 1});
    crowd(10)->SetIsTrigger(true);
    for (int step = 0; step < 6; ++step) {
      // The first movers stand at the step the crowd joins, and move at every other one.
      if (step % 2)
        for (int i = 0; i < 4; ++i) all[size_t(i)]->transform().Translate({step % 4 == 1 ? -0.7f : 0.7f, 0, 0});
      if (step == 2) crowd(12)->SetEnabled(false);
      if (step == 3) crowd(13)->transform().Translate({0, 20, 0});
      if (step == 4) crowd(8)->SetEnabled(true);
      NextFixedStep();
      EXPECT_TRUE(TouchingAsAFullTest(all, prefix + " step " + std::to_string(step)));
    }
    DestroyImmediate(root);
    // Each line with the steps since the crowd joined, the names without the prefix.
    std::vector<std::string> lines;
    for (const Heard& h : g_heard) {
      std::string line = h.line;
      for (size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
      const bool contact = line.find(" OnDisable") == std::string::npos;  // a disable hook has no step
      lines.push_back((contact ? std::to_string(h.fixedStep - joined) : "-") + " " + line);
    }
    g_heard.clear();
    return lines;
  };
  const std::vector<std::string> oneByOne = scenario("a.", 0, true);
  const std::vector<std::string> atOnce = scenario("b.", 1000, false);
  ASSERT_GT(oneByOne.size(), 200u);
  EXPECT_EQ(atOnce, oneByOne);
}

}  // namespace
}  // namespace engine
