/*
 * Checks the rotation, vector and random helpers on their own, then moves, reparents and destroys
 * objects in the fixture's scene. The short tests compare with known values. The long ones apply a
 * seeded run of random changes to the scene and compare it with a second source of truth: a plain
 * vector of the expected roots or children, or a fresh walk up the parent chain. Where there is
 * such a vector, each change must be made to it and to the scene alike. The order of the Random
 * calls fixes the whole run, so adding or removing one draw alters the steps after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;

TEST(MathTest, EulerRoundTrips) {
  const Vector3 cases[] = {{0, 0, 90}, {0, 0, 359}, {10, 20, 30}, {45, 0, 0}, {0, 270, 0}, {300, 45, 180}};
  for (Vector3 e : cases) {
    const Vector3 back = Quaternion::Euler(e).eulerAngles();
    // Same rotation (Euler triples are not unique near the poles).
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 1e-3f);
  }
  // Turns about z read back exactly, and in the range from 0 up to 360: -90 comes back as 270.
  EXPECT_EQ(Quaternion::Euler(0, 0, 90).eulerAngles(), Vector3(0, 0, 90));
  EXPECT_EQ(Quaternion::Euler(0, 0, -90).eulerAngles(), Vector3(0, 0, 270));
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
}

TEST(MathTest, Helpers) {
  // Halves round to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
  EXPECT_EQ(mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(mathf::PositiveMod(-1, 5), 4);
  // The short way from 350 to 10 crosses 360, giving +20 and not -340.
  EXPECT_FLOAT_EQ(mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(mathf::MoveTowards(0, 10, 3), 3);
  // A step of 5 is longer than the distance of 1, so the result stops at the target.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 5), Vector3(1, 0, 0));
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, 1}), 90);
  // The zero vector has no direction to turn towards; the length alone is blended, halfway from 2
  // to 0.
  ExpectNear(Vector3::Slerp({2, 0, 0}, {0, 0, 0}, 0.5f), {1, 0, 0});
  // The turns differ by 190 degrees, and the angle is the shorter way round: 360 - 190 = 170.
  EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 200)), 170);
}

TEST(RandomTest, SeededSequenceRepeatsAndRangesHold) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 10));
  Random::InitState(42);
  // The same seed must give the same five numbers again.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 10), first[size_t(i)]);
  for (int i = 0; i < 1000; ++i) {
    // The upper bound of the integer range is left out, so 5 must not appear; the float range
    // below may return both of its ends.
    const int v = Random::Range(3, 5);
    EXPECT_TRUE(v == 3 || v == 4);
    const float f = Random::Range(1.0f, 2.0f);
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
  }
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(7, 7), 7);
}

using TransformTest = testing::EngineFixture;

TEST_F(TransformTest, WorldValuesFollowParents) {
  SceneObject* p = Create("P");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetLocalEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 1});
  SceneObject* c = Create("C", p);
  c->transform().SetLocalPosition({1, 0, 0});
  // The parent's scale, turn and position apply in that order: (1, 0, 0) grows to (2, 0, 0), turns
  // to (0, 2, 0) and moves to (10, 2, 0).
  ExpectNear(c->transform().position(), {10, 2, 0});
  ExpectNear(c->transform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
  c->transform().SetPosition({10, 4, 5});
  // The same steps undone: (10, 4, 5) less the parent's position is (0, 4, 5), turned back by 90
  // it is (4, 0, 5), and divided by the scale (2, 2, 1) it is (2, 0, 5).
  ExpectNear(c->transform().localPosition(), {2, 0, 5});
  EXPECT_EQ(c->transform().lossyScale(), Vector3(2, 2, 1));
  c->transform().SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(c->transform().eulerAngles(), Vector3(0, 0, 135));
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
  SceneObject* a = Create("A");
  a->transform().SetPosition({5, 5, 0});
  a->transform().SetLocalEulerAngles({0, 0, 30});
  SceneObject* b = Create("B");
  b->transform().SetPosition({1, 1, 0});
  b->transform().SetLocalEulerAngles({0, 0, 100});

  // By default the world pose stays and the local values are recomputed: 100 degrees in the world
  // under a parent at 30 is 70 locally, compared without tolerance.
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {1, 1, 0});
  EXPECT_EQ(b->transform().eulerAngles().z, 100);
  EXPECT_EQ(b->transform().localEulerAngles().z, 70);
  EXPECT_EQ(a->transform().GetChild(0), &b->transform());

  // With false the local values stay, so the 70 degrees now count from the world. The detached
  // object joins the roots as the last one.
  b->transform().SetParent(nullptr, false);
  EXPECT_EQ(b->transform().localEulerAngles().z, 70);
  EXPECT_EQ(scene().roots().back(), b);
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
  SceneObject* p = Create("P");
  SceneObject* a = Create("A", p);
  SceneObject* b = Create("B", p);
  SceneObject* c = Create("C", p);
  // The order becomes C, A, B; sending A last then makes it C, B, A, with A at index 2.
  c->transform().SetSiblingIndex(0);
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(&p->transform().GetChild(2)->gameObject(), a);
  (void)b;
  // Accepting this would close a loop, since A is under P. The refusal leaves P a root and logs
  // exactly one error.
  p->transform().SetParent(&a->transform());  // a descendant: refused
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 1);
}

// Roots leave the list by their slot: whatever order they go in (oldest first, from the middle,
// newest first, moved under another object, destroyed queued or at once), the list keeps the
// order of the rest, and sibling indexes, insertions and finds see it so.
TEST_F(TransformTest, RootsKeepTheirOrderWhateverOrderTheyLeaveIn) {
  Random::InitState(11);
  // The roots expected in the scene, in order; each step below changes both.
  std::vector<SceneObject*> model;
  int made = 0;
  auto check = [&](const char* after) {
    SCOPED_TRACE(after);
    // A failed ASSERT leaves only this lambda, not the test, but it does keep the index loop from
    // running on lists that differ.
    ASSERT_EQ(scene().roots(), model);
    for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(model[i]->transform().GetSiblingIndex(), int(i));
  };
  for (int i = 0; i < 300; ++i) model.push_back(Create("R" + std::to_string(made++)));
  // Oldest first, far past the point where the list closes its holes.
  for (int i = 0; i < 200; ++i) {
    scene().DestroyImmediate(model.front());
    model.erase(model.begin());
  }
  check("oldest first");
  for (int step = 0; step < 400; ++step) {
    // Draws 0 to 6; the last branch takes 6.
    const int what = Random::Range(0, 7);
    const size_t at = size_t(Random::Range(0, int(model.size())));
    // With fewer than 4 roots a new one is made whatever was drawn, so the list never runs empty
    // and a root taken out below always has others to go under.
    if (what == 0 || model.size() < 4) {
      model.push_back(Create("R" + std::to_string(made++)));
    } else if (what == 1) {
      scene().DestroyImmediate(model[at]);
      model.erase(model.begin() + long(at));
    } else if (what == 2) {
      // Under another root, and back out as the last root.
      SceneObject* o = model[at];
      // Taken out first, so that the parent drawn next cannot be the object itself.
      model.erase(model.begin() + long(at));
      o->transform().SetParent(&model[size_t(Random::Range(0, int(model.size())))]->transform());
      // About half of them return to the end of the roots; the rest stay children and are no
      // longer in the model.
      if (Random::Range(0, 2)) {
        o->transform().SetParent(nullptr);
        model.push_back(o);
      }
    } else if (what == 3) {
      SceneObject* o = model[at];
      // Drawn before the erase: with 4 roots it is 0 to 3, and once 3 are left, 3 means the end.
      // SetSiblingIndex likewise counts places in the finished order.
      const int to = Random::Range(0, int(model.size()));
      model.erase(model.begin() + long(at));
      model.insert(model.begin() + to, o);
      o->transform().SetSiblingIndex(to);
    } else if (what == 4) {
      // Destroy only queues the object; the root is gone once the queue has been processed.
      scene().Destroy(model[at]);
      scene().ProcessDestroyQueue();
      model.erase(model.begin() + long(at));
    } else if (what == 5) {
      // The running number makes each name unique, so the search has one right answer.
      EXPECT_EQ(scene().Find(model[at]->name()), model[at]);
    } else {
      scene().DestroyImmediate(model.back());
      model.pop_back();
    }
    // Checking only each seventh step lets several changes pile up between reads of the list.
    if (step % 7 == 0) check("a step");
  }
  check("the end");
}

// Carries no data. It goes on each child and grandchild but not on P or Park, so a search from P
// must return exactly the expected ones.
class Marker : public Component {};

// An object's children come and go in every way (made, destroyed at once or queued, moved away and
// back, reordered, all moved away, given and rid of children of their own): the searches, the
// changes of the active state and the teardown of the parent reach exactly those it has.
TEST_F(TransformTest, ChildrenAreReachedThroughEveryChangeOfTheList) {
  Random::InitState(5);
  SceneObject* p = Create("P");
  SceneObject* park = Create("Park");
  std::vector<SceneObject*> model;              // p's children
  std::map<SceneObject*, SceneObject*> grand;   // the child some of them have
  std::vector<SceneObject*> parked;             // under `park`
  int made = 0;
  auto make = [&](SceneObject* parent) {
    SceneObject* o = Create("C" + std::to_string(made++), parent);
    o->AddComponent<Marker>();
    return o;
  };
  // Compares the child list, then the component search, then the reach of SetActive in both
  // directions. P ends active again, so a check leaves the scene as the next step expects it.
  auto check = [&](int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(p->transform().children(), model);
    std::vector<Marker*> expected;
    for (SceneObject* c : model) {
      expected.push_back(c->GetComponent<Marker>());
      // The search goes depth first: each child is followed at once by its own child, before the
      // next sibling.
      if (grand.count(c)) expected.push_back(grand[c]->GetComponent<Marker>());
    }
    EXPECT_EQ(p->GetComponentsInChildren<Marker>(), expected);
    p->SetActive(false);
    for (Marker* m : expected) EXPECT_FALSE(m->gameObject().activeInHierarchy());
    p->SetActive(true);
    for (Marker* m : expected) EXPECT_TRUE(m->gameObject().activeInHierarchy());
  };
  auto takeAt = [](std::vector<SceneObject*>& list, size_t at) {
    SceneObject* o = list[at];
    list.erase(list.begin() + long(at));
    return o;
  };
  for (int step = 0; step < 300; ++step) {
    const int what = Random::Range(0, 9);
    // Index 0 is only a filler for an empty list, where the first branch runs and does not use it.
    const size_t at = model.empty() ? 0 : size_t(Random::Range(0, int(model.size())));
    if (what <= 1 || model.empty()) {
      model.push_back(make(p));
      // About half of the new children get a child of their own.
      if (Random::Range(0, 2)) grand[model.back()] = make(model.back());
    } else if (what == 2) {
      SceneObject* o = takeAt(model, at);
      // The grandchild dies with its parent. An entry left behind would dangle, and a later object
      // given the same address would seem to own it.
      grand.erase(o);
      scene().DestroyImmediate(o);
    } else if (what == 3) {
      SceneObject* o = takeAt(model, at);
      grand.erase(o);
      scene().Destroy(o);
      scene().ProcessDestroyQueue();
    } else if (what == 4) {
      // The entry in `grand` stays, because the grandchild moves along with its parent.
      parked.push_back(takeAt(model, at));
      parked.back()->transform().SetParent(&park->transform());
    } else if (what == 5 && !parked.empty()) {
      model.push_back(takeAt(parked, size_t(Random::Range(0, int(parked.size())))));
      model.back()->transform().SetParent(&p->transform());
    } else if (what == 6) {
      SceneObject* o = takeAt(model, at);
      // The object is already out of the model, so the + 1 lets it go to the end too: with 3 left,
      // the places are 0 to 3.
      const int to = Random::Range(0, int(model.size()) + 1);
      model.insert(model.begin() + to, o);
      o->transform().SetSiblingIndex(to);
    } else if (what == 7) {
      SceneObject* o = model[at];
      // Toggles the grandchild: one that exists is destroyed, otherwise one is made.
      if (grand.count(o)) {
        scene().DestroyImmediate(grand[o]);
        grand.erase(o);
      } else {
        grand[o] = make(o);
      }
    } else if (step % 5 == 0) {  // all away: no children left for a while
      for (SceneObject* o : model) {
        o->transform().SetParent(&park->transform());
        parked.push_back(o);
      }
      model.clear();
    }
    check(step);
  }
  // Ensures that the teardown below meets at least one child with a child of its own.
  model.push_back(make(p));
  grand[model.back()] = make(model.back());
  // A Ref turns false once its object is destroyed, so it can be tested after the teardown, when a
  // raw pointer would dangle.
  std::vector<Ref<SceneObject>> gone, kept;
  for (SceneObject* c : model) {
    gone.emplace_back(c);
    if (grand.count(c)) gone.emplace_back(grand[c]);
  }
  for (SceneObject* o : parked) {
    kept.emplace_back(o);
    if (grand.count(o)) kept.emplace_back(grand[o]);
  }
  scene().DestroyImmediate(p);
  for (const Ref<SceneObject>& o : gone) EXPECT_FALSE(o);
  for (const Ref<SceneObject>& o : kept) EXPECT_TRUE(o);
  // Counting finds leftovers that no Ref watches: with two parked objects, one of them holding a
  // child, `kept` has 3 and the scene must have 4.
  EXPECT_EQ(scene().objectCount(), 1 + kept.size());  // `park` and what it holds
}

// World values are kept per transform once read: after any change of a placement or a parent
// anywhere on the chain they must match a walk of the chain done afresh.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeOnTheChain) {
  Random::InitState(5);
  std::vector<SceneObject*> nodes;
  // Each parent is drawn from the nodes made before, so the first is a root and no loop can arise.
  for (int i = 0; i < 12; ++i) nodes.push_back(Create("N" + std::to_string(i), i > 0 ? nodes[size_t(Random::Range(0, i))] : nullptr));
  // Carries a point from t's space to the world, applying scale, turn and position at each level
  // up to the root. The zero point gives the world position.
  auto walkPoint = [](const Transform& t, Vector3 p) {
    for (const Transform* x = &t; x; x = x->parent()) p = x->localPosition() + x->localRotation() * Vector3::Scale(x->localScale(), p);
    return p;
  };
  // Multiplies the scales axis by axis and ignores the turns between them, which is what
  // lossyScale is held to.
  auto walkScale = [](const Transform& t) {
    Vector3 s = t.localScale();
    for (const Transform* x = t.parent(); x; x = x->parent()) s = Vector3::Scale(x->localScale(), s);
    return s;
  };
  auto walkRotation = [](const Transform& t) {
    Quaternion q = t.localRotation();
    // A parent's rotation goes on the left, as it applies after the child's own.
    for (const Transform* x = t.parent(); x; x = x->parent()) q = x->localRotation() * q;
    return q;
  };
  auto any = [&] { return nodes[size_t(Random::Range(0, int(nodes.size())))]; };
  auto check = [&](int step) {
    for (SceneObject* n : nodes) {
      SCOPED_TRACE("step " + std::to_string(step) + ", " + n->name());
      const Transform& t = n->transform();
      ExpectNear(t.position(), walkPoint(t, {}), 1e-3f);
      ExpectNear(t.TransformPoint({1, -2, 0.5f}), walkPoint(t, {1, -2, 0.5f}), 1e-3f);
      ExpectNear(t.lossyScale(), walkScale(t), 1e-4f);
      EXPECT_LT(Quaternion::Angle(t.rotation(), walkRotation(t)), 1e-2f);
    }
  };
  // The first read fills the kept values before anything changes, so that a later change can show
  // one that was not refreshed. Each check reads all nodes and so refills them for the next step.
  check(-1);
  for (int step = 0; step < 300; ++step) {
    SceneObject* n = any();
    Transform& t = n->transform();
    // Draws 0 to 6: both 5 and 6 reach the default, so a new parent comes up twice as often as
    // each other change.
    switch (Random::Range(0, 7)) {
      case 0: t.SetLocalPosition({Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f), Random::Range(-1.0f, 1.0f)}); break;
      case 1: t.SetLocalEulerAngles({0, 0, float(Random::Range(0, 8)) * 45}); break;
      case 2: t.SetLocalRotation(Quaternion::Euler(Random::Range(0.0f, 90.0f), 0, Random::Range(0.0f, 360.0f))); break;
      // Half of these mirror the y axis. No axis gets closer to zero than 0.5, which keeps the
      // scales invertible for SetPosition.
      case 3: t.SetLocalScale({Random::Range(0.5f, 2.0f), (Random::Range(0, 2) ? 1.0f : -1.0f) * Random::Range(0.5f, 2.0f), 1}); break;
      case 4: t.SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f), 0}); break;
      default: {
        // A new parent (or none), keeping the world pose or the local values.
        SceneObject* p = Random::Range(0, 4) ? any() : nullptr;
        // A node cannot go under itself or its own descendant; such a draw is skipped and the
        // check still runs.
        if (p && (p == n || p->transform().IsChildOf(t))) break;
        const bool stays = Random::Range(0, 2) != 0;
        const Vector3 before = t.position();
        t.SetParent(p ? &p->transform() : nullptr, stays);
        // This covers the kept world position at once; the case that keeps local values is covered
        // by the check after the switch.
        if (stays) ExpectNear(t.position(), before, 1e-3f);
        break;
      }
    }
    check(step);
  }
}

TEST_F(TransformTest, TurnsAboutZReadBackWholeDegrees) {
  SceneObject* o = Create("O");
  // 36 turns of 10 make a full circle, which must read as exactly 0, not as 360 or a value just
  // below it.
  for (int i = 0; i < 36; ++i) o->transform().Rotate({0, 0, 10});
  EXPECT_EQ(o->transform().eulerAngles().z, 0);
  o->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
  EXPECT_EQ(o->transform().eulerAngles().z, 90);
  o->transform().SetRotation(Quaternion::Euler(0, 0, 270));
  EXPECT_EQ(o->transform().localEulerAngles().z, 270);
}

TEST_F(TransformTest, ChangeStampsTellWhetherAWorldPlacementMayHaveMoved) {
  SceneObject* p = Create("P");
  SceneObject* c = Create("C", p);
  SceneObject* other = Create("Other");
  using Change = std::function<void()>;
  // The new parent comes last: after it C no longer hangs under P, so the changes to P would not
  // reach it.
  const std::pair<const char*, Change> changes[] = {
      {"parent position", [&] { p->transform().SetLocalPosition({1, 0, 0}); }},
      {"parent scale", [&] { p->transform().SetLocalScale({2, 2, 1}); }},
      {"parent turn", [&] { p->transform().Rotate({0, 0, 5}); }},
      {"own world position", [&] { c->transform().SetPosition({3, 3, 0}); }},
      {"own Euler angles", [&] { c->transform().SetLocalEulerAngles({0, 0, 30}); }},
      {"new parent", [&] { c->transform().SetParent(&other->transform()); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const uint64_t seen = Transform::changeEpoch();
    // The way a user of the stamps works: remember the epoch, and later treat the placement as
    // unmoved while its stamp is not above that number.
    EXPECT_FALSE(c->transform().worldChangeStamp() > seen);
    change();
    EXPECT_GT(Transform::changeEpoch(), seen);
    EXPECT_GT(c->transform().worldChangeStamp(), seen);
  }
  // A change elsewhere advances the epoch but not this chain's stamp.
  const uint64_t seen = Transform::changeEpoch();
  // C hangs under Other by now, so P is off its chain.
  p->transform().SetLocalPosition({9, 9, 9});
  EXPECT_GT(Transform::changeEpoch(), seen);
  EXPECT_FALSE(c->transform().worldChangeStamp() > seen);
}

}  // namespace
}  // namespace engine
