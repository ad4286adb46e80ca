#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class PhysicsQueryTest : public testing::EngineFixture {
 protected:
  BoxCollider2D* Box(const std::string& name, Vector3 pos, Vector2 size = {2, 2}, int layer = 0,
                     SceneObject* parent = nullptr) {
    SceneObject* o = Create(name, parent);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
  static std::string HitName(const RaycastHit2D& hit) { return hit ? hit.gameObject->name() : "nothing"; }
  // What a query at `p` over every layer hits, by a scan of the colliders (null entries left out).
  static Collider2D* ScanHit(const std::vector<Collider2D*>& all, Vector2 p) {
    Collider2D* best = nullptr;
    for (Collider2D* c : all) {
      if (!c || !c->isActiveAndEnabled() || !c->OverlapPoint(p)) continue;
      const float z = c->transform().position().z, bz = best ? best->transform().position().z : 0;
      if (!best || z < bz || (z == bz && c->order() > best->order())) best = c;
    }
    return best;
  }
};

TEST_F(PhysicsQueryTest, NearestZWinsWhateverTheCreationOrder) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
    if (nearFirst) {
      Box("near", {0, 0, -4});
      Box("far", {0, 0, 0});
    } else {
      Box("far", {0, 0, 0});
      Box("near", {0, 0, -4});
    }
    EXPECT_EQ(HitName(Physics2D::OverlapPoint({0.5f, 0.5f})), "near");
    const auto all = Physics2D::OverlapPointAll({0.5f, 0.5f});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(HitName(all[1]), "far");
    RestartEngine();
  }
}

TEST_F(PhysicsQueryTest, EqualDepthGoesToTheLaterInSceneOrder) {
  Box("first", {0, 0, 1});
  Box("second", {0.5f, 0, 1});
  BoxCollider2D* third = Box("third", {-0.5f, 0, 1});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "third");
  // The order is the component's: a collider added later to the first object wins.
  SceneObject* first = Find("first");
  first->AddComponent<CircleCollider2D>()->SetRadius(1);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "first");
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}).collider.get(), first->GetComponent<CircleCollider2D>());
  (void)third;
}

TEST_F(PhysicsQueryTest, ZoomZoneStackTopZoneOverBlockerOverOtherZones) {
  // The blocker at the controller's z, the top zone's content 4 nearer, another zone's 4 farther.
  Box("blocker", {0, 0, 0}, {40, 20});
  Box("other zone item", {1, 1, 4});
  Box("top zone item", {-1, -1, -4});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({-1, -1})), "top zone item");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({1.5f, 1.5f})), "blocker");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({30, 0})), "nothing");
}

TEST_F(PhysicsQueryTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  SceneObject* root = Create("root");
  BoxCollider2D* child = Box("child", {0, 0, -1}, {2, 2}, 0, root);
  Box("back", {0, 0, 5});

  child->SetEnabled(false);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "back");
  child->SetEnabled(true);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "child");
  root->SetActive(false);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "back");
  // Enabling the collider of an inactive object does not make it hittable.
  child->SetEnabled(false);
  child->SetEnabled(true);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "back");
  root->SetActive(true);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "child");

  // A queued destruction keeps the collider until the end of the frame; an immediate one does not.
  Destroy(&child->gameObject());
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "child");
  Step();
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "back");
  DestroyImmediate(Find("back"));
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "nothing");
  EXPECT_EQ(Physics2D::world().colliderCount(), 0u);
}

TEST_F(PhysicsQueryTest, LayerMasks) {
  Box("pinch blocker", {0, 0, 0}, {2, 2}, 9);
  Box("nearer default", {0, 0, -4}, {2, 2}, 0);
  Box("ignored", {0, 0, -8}, {2, 2}, Physics2D::kIgnoreRaycastLayer);

  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0}, 512)), "pinch blocker");
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, 512).size(), 1u);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "nearer default");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0}, Physics2D::kAllLayers)), "ignored");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0}, 0)), "nothing");
  // The layer is read at query time.
  Find("nearer default")->SetLayer(9);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0}, 512)), "nearer default");
}

TEST_F(PhysicsQueryTest, ShapesFollowTransformsAndSizeChanges) {
  SceneObject* parent = Create("parent");
  BoxCollider2D* box = Box("box", {0, 0, 0}, {4, 1}, 0, parent);
  box->SetOffset({2, 0});  // spans x 0..4
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({3.5f, 0})), "box");

  // Turning the parent by 90 degrees puts the box along +y; scaling it by 2 doubles it.
  parent->transform().SetEulerAngles({0, 0, 90});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({3.5f, 0})), "nothing");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 3.5f})), "box");
  parent->transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 7.5f})), "box");
  parent->transform().SetPosition({10, 0, 0});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({10, 7.5f})), "box");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 7.5f})), "nothing");

  box->SetSize({1, 1});  // now x 1.5..2.5 locally: world y 3..5 at x 10
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({10, 7.5f})), "nothing");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({10, 4.5f})), "box");

  // Moving under another parent moves the shape with it.
  SceneObject* carrier = Create("carrier");
  carrier->transform().SetPosition({100, 0, 0});
  box->transform().SetParent(&carrier->transform(), false);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({102, 0})), "box");
  box->transform().SetParent(&parent->transform(), false);

  const Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 10, 1e-5f);
  EXPECT_NEAR(b.center.y, 4, 1e-5f);
  EXPECT_NEAR(b.size().x, 2, 1e-5f);
  EXPECT_NEAR(b.size().y, 2, 1e-5f);
}

TEST_F(PhysicsQueryTest, CircleCapsuleAndPolygonColliders) {
  SceneObject* c = Create("circle");
  c->transform().SetPosition({0, 0, 0});
  c->transform().SetLocalScale({1, 3, 1});  // the larger axis scales the radius
  c->AddComponent<CircleCollider2D>()->SetRadius(1);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({2.9f, 0})), "circle");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({3.1f, 0})), "nothing");

  SceneObject* k = Create("capsule");
  k->transform().SetPosition({10, 0, 0});
  auto* cap = k->AddComponent<CapsuleCollider2D>();
  cap->SetSize({1, 4});  // radius 0.5, straight part y -1.5..1.5
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({10.45f, 1.5f})), "capsule");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({10.45f, 1.9f})), "nothing");
  cap->SetDirection(CapsuleDirection2D::Horizontal);  // radius 2, length 1: a circle of radius 2
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({10, 1.9f})), "capsule");

  SceneObject* p = Create("polygon");
  p->transform().SetPosition({20, 0, 0});
  auto* poly = p->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({20.5f, 3})), "polygon");
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({22.5f, 2.5f})), "nothing");
  poly->SetPoints({{0, 0}, {1, 0}});  // too few points: never hit
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({20.5f, 0})), "nothing");
}

TEST_F(PhysicsQueryTest, TriggersAreHitAndNonFiniteShapesAreLeftOutWithAWarning) {
  BoxCollider2D* t = Box("trigger", {0, 0, 0});
  t->SetIsTrigger(true);
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "trigger");

  Box("broken", {std::nanf(""), 0, -1});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "trigger");
  EXPECT_EQ(log.CountContaining("is left out of queries and contacts", LogLevel::Warning), 1);
  // Fixed once the position is a number again.
  Find("broken")->transform().SetPosition({0, 0, -1});
  EXPECT_EQ(HitName(Physics2D::OverlapPoint({0, 0})), "broken");
}

// The tree must answer exactly as a scan of every collider under the same rule, also after moves.
TEST_F(PhysicsQueryTest, AgreesWithABruteForceScan) {
  std::vector<Collider2D*> all;
  for (int i = 0; i < 400; ++i) {
    SceneObject* o = Create("c" + std::to_string(i));
    o->transform().SetPosition({Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f), float(Random::Range(-3, 4))});
    o->transform().SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
    o->SetLayer(Random::Range(0, 4));
    switch (i % 4) {
      case 0: o->AddComponent<BoxCollider2D>()->SetSize({Random::Range(0.5f, 6.0f), Random::Range(0.5f, 6.0f)}); break;
      case 1: o->AddComponent<CircleCollider2D>()->SetRadius(Random::Range(0.2f, 4.0f)); break;
      case 2: o->AddComponent<CapsuleCollider2D>()->SetSize({Random::Range(0.5f, 3.0f), Random::Range(1.0f, 7.0f)}); break;
      default: o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}); break;
    }
    all.push_back(o->GetComponent<Collider2D>());
  }
  auto scan = [&](Vector2 p, int mask) -> Collider2D* {
    Collider2D* best = nullptr;
    for (Collider2D* c : all) {
      if (!c->isActiveAndEnabled() || !(mask & (1 << c->gameObject().layer())) || !c->OverlapPoint(p)) continue;
      const float z = c->transform().position().z;
      const float bz = best ? best->transform().position().z : 0;
      if (!best || z < bz || (z == bz && c->order() > best->order())) best = c;
    }
    return best;
  };
  for (int round = 0; round < 3; ++round) {
    for (int q = 0; q < 800; ++q) {
      const Vector2 p{Random::Range(-55.0f, 55.0f), Random::Range(-55.0f, 55.0f)};
      const int mask = q % 3 == 0 ? Physics2D::kDefaultRaycastLayers : (q % 3 == 1 ? 0b1010 : Physics2D::kAllLayers);
      ASSERT_EQ(Physics2D::OverlapPoint(p, mask).collider.get(), scan(p, mask)) << "round " << round << " query " << q;
    }
    // Move a third of them, switch some off.
    for (size_t i = 0; i < all.size(); i += 3) {
      all[i]->transform().Translate({Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), 0});
      if (i % 2) all[i]->SetEnabled(!all[i]->enabled());
    }
  }
}

// Colliders that stood still for a few frames are kept apart from the moving ones; moving one of
// them again (directly or through a parent), switching it off, destroying it or adding new ones
// must keep every answer equal to a scan of every collider.
TEST_F(PhysicsQueryTest, AnswersStayExactWhileCollidersSettleAndMoveAgain) {
  std::vector<SceneObject*> holders;
  for (int h = 0; h < 10; ++h) holders.push_back(Create("holder" + std::to_string(h)));
  std::vector<Collider2D*> all;
  auto add = [&](int i) {
    SceneObject* o = Create("c" + std::to_string(i), holders[size_t(i) % holders.size()]);
    o->transform().SetPosition({Random::Range(-40.0f, 40.0f), Random::Range(-40.0f, 40.0f), float(Random::Range(-3, 4))});
    if (i % 2) o->AddComponent<BoxCollider2D>()->SetSize({Random::Range(0.5f, 5.0f), Random::Range(0.5f, 5.0f)});
    else o->AddComponent<CircleCollider2D>()->SetRadius(Random::Range(0.2f, 3.0f));
    all.push_back(o->GetComponent<Collider2D>());
  };
  for (int i = 0; i < 300; ++i) add(i);
  auto check = [&](const char* when) {
    size_t taking = 0;
    for (Collider2D* c : all) taking += c && c->isActiveAndEnabled();
    ASSERT_EQ(Physics2D::world().colliderCount(), taking) << when;
    for (int q = 0; q < 400; ++q) {
      const Vector2 p{Random::Range(-45.0f, 45.0f), Random::Range(-45.0f, 45.0f)};
      ASSERT_EQ(Physics2D::OverlapPoint(p, Physics2D::kAllLayers).collider.get(), ScanHit(all, p)) << when << ", query " << q;
    }
  };
  RunFrames(3);
  check("settled");
  for (size_t i = 0; i < all.size(); i += 7) all[i]->transform().Translate({Random::Range(-5.0f, 5.0f), 3, 0});
  holders[3]->transform().SetPosition({12, -7, 0});  // everything under it moves
  check("after moves, before any frame");
  RunFrames(3);
  check("settled again");
  for (size_t i = 1; i < all.size(); i += 5) all[i]->SetEnabled(false);
  holders[4]->SetActive(false);
  for (size_t i = 2; i < all.size(); i += 11) {
    DestroyImmediate(&all[i]->gameObject());
    all[i] = nullptr;
  }
  for (int i = 300; i < 340; ++i) add(i);
  check("after switching off, destroying and adding");
  RunFrames(3);
  holders[4]->SetActive(true);
  for (size_t i = 1; i < all.size(); i += 5)
    if (all[i]) all[i]->SetEnabled(true);
  check("switched on again");
  RunFrames(3);
  check("in the end");

  // Colliders that have not settled yet leave: a few, most of them, then all.
  std::vector<size_t> fresh;
  for (int i = 340; i < 400; ++i) {
    add(i);
    fresh.push_back(all.size() - 1);
  }
  Step();
  check("new ones, not settled");
  for (size_t k = 1; k < fresh.size(); k += 6) all[fresh[k]]->SetEnabled(false);
  check("a few new ones switched off");
  for (size_t k = 0; k < fresh.size(); ++k)
    if (k % 4) all[fresh[k]]->SetEnabled(false);
  check("most new ones switched off");
  for (size_t k = 0; k < fresh.size(); k += 4) {
    DestroyImmediate(&all[fresh[k]]->gameObject());
    all[fresh[k]] = nullptr;
  }
  check("the others destroyed");
  for (size_t k = 1; k < fresh.size(); k += 2) all[fresh[k]]->SetEnabled(true);
  check("half of them back");
  RunFrames(3);
  check("settled at last");

  // Most of them leave, and a frame closes the places they left; then those that stayed leave or
  // come back in turn, each by its new place.
  std::vector<Collider2D*> off;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] && all[i]->isActiveAndEnabled() && i % 4) {
      all[i]->SetEnabled(false);
      off.push_back(all[i]);
    }
  RunFrames(1);
  check("most switched off");
  for (size_t i = 0; i < all.size(); i += 12)
    if (all[i] && all[i]->isActiveAndEnabled()) all[i]->SetEnabled(false);
  for (size_t i = 4; i < all.size(); i += 12)
    if (all[i] && all[i]->isActiveAndEnabled()) {
      DestroyImmediate(&all[i]->gameObject());
      all[i] = nullptr;
    }
  check("the rest switched off or destroyed");
  for (Collider2D* c : off) c->SetEnabled(true);
  check("back");
  RunFrames(3);
  check("back and settled");
}

// Colliders joining in a crowd (more than a rebuild of the static tree takes) or a few at a time
// are hit at once, before any step, also when some of them moved, left, came back or were
// destroyed before the first query; and they stay hit as frames go on.
TEST_F(PhysicsQueryTest, CollidersJoiningInACrowdAreHitBeforeAnyStep) {
  std::vector<Collider2D*> all;
  auto add = [&](int n) {
    for (int i = 0; i < n; ++i)
      all.push_back(Box("c" + std::to_string(all.size()), {Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f), float(Random::Range(-3, 4))},
                        {Random::Range(0.5f, 4.0f), Random::Range(0.5f, 4.0f)}));
  };
  auto check = [&](const std::string& when) {
    for (int q = 0; q < 300; ++q) {
      const Vector2 p{Random::Range(-35.0f, 35.0f), Random::Range(-35.0f, 35.0f)};
      ASSERT_EQ(Physics2D::OverlapPoint(p, Physics2D::kAllLayers).collider.get(), ScanHit(all, p)) << when << ", query " << q;
    }
  };
  for (const int n : {200, 10, 400, 3}) {
    const size_t first = all.size();
    add(n);
    for (size_t i = first; i < all.size(); i += 9) all[i]->transform().Translate({2, 1, 0});
    for (size_t i = first + 1; i < all.size(); i += 9) all[i]->SetEnabled(false);
    for (size_t i = first + 2; i < all.size(); i += 9) {
      all[i]->SetEnabled(false);
      all[i]->SetEnabled(true);
    }
    for (size_t i = first + 3; i < all.size(); i += 9) {
      DestroyImmediate(&all[i]->gameObject());
      all[i] = nullptr;
    }
    check(std::to_string(n) + " joined");
    RunFrames(3);
    check(std::to_string(n) + " joined, after frames");
  }
  size_t taking = 0;
  for (Collider2D* c : all) taking += c && c->isActiveAndEnabled();
  EXPECT_EQ(Physics2D::world().colliderCount(), taking);
}

TEST_F(PhysicsQueryTest, CollidersRegisterTheirFieldsForContent) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  } cases[] = {
      {"BoxCollider2D", {"offset", "isTrigger", "size"}},
      {"CircleCollider2D", {"offset", "isTrigger", "radius"}},
      {"CapsuleCollider2D", {"offset", "isTrigger", "size", "direction"}},
      {"PolygonCollider2D", {"offset", "isTrigger", "points"}},
      {"Rigidbody2D", {"bodyType"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeInfo* t = TypeRegistry::Find(c.type);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->canCreate());
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << f;
  }

  // Fields set by name reach the world: a copy of a trigger box is a trigger box of that size.
  SceneObject* o = Create("template");
  auto* box = o->AddComponent<BoxCollider2D>();
  Value fields = Value::Record{{"size", Value::Array{3.0, 1.0}}, {"offset", Value::Array{1.0, 0.0}}, {"isTrigger", true}};
  ASSERT_FALSE(ObjectFieldsFromValue(*box, fields, ConvertContext{true}));
  SceneObject* copy = Instantiate(*o);
  copy->transform().SetPosition({0, 10, 0});
  auto* copied = copy->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(copied->isTrigger());
  EXPECT_EQ(copied->size(), Vector2(3, 1));
  EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 10}).collider.get(), copied);
  EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0}).collider.get(), box);
}

}  // namespace
}  // namespace engine
