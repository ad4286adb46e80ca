#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// Components of three sizes, each filled with a pattern derived from its own stamp.
template <size_t N>
class Payload : public Component {
 public:
  void Start() override {}  // keeps them on the engine's list of components waiting for a Start
  void Fill(uint32_t stamp) {
    this->stamp = stamp;
    for (size_t i = 0; i < N; ++i) bytes[i] = uint8_t(stamp * 31 + i);
  }
  bool Intact() const {
    for (size_t i = 0; i < N; ++i)
      if (bytes[i] != uint8_t(stamp * 31 + i)) return false;
    return true;
  }
  uint32_t stamp = 0;
  std::array<uint8_t, N> bytes{};
};
using Small = Payload<4>;
using Medium = Payload<120>;
using Large = Payload<2000>;  // beyond the pooled sizes

class ObjectMemoryTest : public testing::EngineFixture {};

// Objects and components come and go in a shuffled order: no two live ones share memory and
// none is overwritten by another's making or going.
TEST_F(ObjectMemoryTest, ReusedBlocksNeverOverlapLiveObjects) {
  Random::InitState(7);
  struct Live {
    SceneObject* object;
    Component* component;
    size_t size;
    uint32_t stamp;
  };
  std::vector<Live> live;
  uint32_t stamp = 1;
  auto make = [&] {
    SceneObject* o = Create("o");
    const int kind = Random::Range(0, 3);
    Component* c = nullptr;
    size_t size = 0;
    if (kind == 0) {
      auto* p = o->AddComponent<Small>();
      p->Fill(stamp);
      c = p, size = sizeof(Small);
    } else if (kind == 1) {
      auto* p = o->AddComponent<Medium>();
      p->Fill(stamp);
      c = p, size = sizeof(Medium);
    } else {
      auto* p = o->AddComponent<Large>();
      p->Fill(stamp);
      c = p, size = sizeof(Large);
    }
    live.push_back({o, c, size, stamp++});
  };
  auto intact = [](const Live& l) {
    if (auto* p = dynamic_cast<Small*>(l.component)) return p->stamp == l.stamp && p->Intact();
    if (auto* p = dynamic_cast<Medium*>(l.component)) return p->stamp == l.stamp && p->Intact();
    if (auto* p = dynamic_cast<Large*>(l.component)) return p->stamp == l.stamp && p->Intact();
    return false;
  };

  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 1500; ++i) make();
    // Every other round destroys most of them, the others a few, each in a shuffled order.
    const int keep = round % 2 ? 100 : 1000;
    while (int(live.size()) > keep) {
      const size_t at = size_t(Random::Range(0, int(live.size())));
      scene().DestroyImmediate(live[at].object);
      live[at] = live.back();
      live.pop_back();
    }
    std::map<uintptr_t, uintptr_t> spans;  // begin -> end of every live block
    for (const Live& l : live) {
      ASSERT_TRUE(intact(l)) << "round " << round << ", stamp " << l.stamp;
      spans.emplace(reinterpret_cast<uintptr_t>(l.object), reinterpret_cast<uintptr_t>(l.object) + sizeof(SceneObject));
      spans.emplace(reinterpret_cast<uintptr_t>(l.component), reinterpret_cast<uintptr_t>(l.component) + l.size);
    }
    ASSERT_EQ(spans.size(), 2 * live.size());
    uintptr_t end = 0;
    for (const auto& [b, e] : spans) {
      ASSERT_GE(b, end) << "round " << round;
      end = e;
    }
  }
  Step();
  for (const Live& l : live) EXPECT_TRUE(l.component->started());
}

// After a scene was torn down, the next one's components of a class lie in creation order, so a
// pass over them walks memory forwards.
TEST_F(ObjectMemoryTest, AfterATeardownObjectsLieInCreationOrder) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "plain operator new under the address sanitizer";
#else
  for (int i = 0; i < 3000; ++i) Create("first")->AddComponent<Medium>();
  RestartEngine();
  std::vector<Medium*> made;
  for (int i = 0; i < 3000; ++i) made.push_back(Create("second")->AddComponent<Medium>());
  size_t forward = 0;  // made right after the one before, a little further on
  for (size_t i = 1; i < made.size(); ++i)
    forward += reinterpret_cast<uintptr_t>(made[i]) - reinterpret_cast<uintptr_t>(made[i - 1]) < 4096;
  EXPECT_GT(forward, made.size() * 9 / 10) << "components scattered";
#endif
}

// Components whose blocks fall at most a grain short of whole cache lines take whole lines, each
// beginning one, also once freed blocks are handed out again; others keep their size (made one
// after another, they lie that far apart).
TEST_F(ObjectMemoryTest, ComponentsNearlyOfWholeLinesBeginALine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "plain operator new under the address sanitizer";
#else
  using Lined = Payload<108>;  // a 176-byte block: 192 bytes
  using Kept = Payload<140>;   // a 208-byte block: 256 would waste 48
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "blocks freed before" : "fresh blocks");
    std::vector<Component*> lined, kept;
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = Create("o");
      lined.push_back(o->AddComponent<Lined>());
      kept.push_back(o->AddComponent<Kept>());
    }
    size_t apart = 0;
    for (size_t i = 0; i < lined.size(); ++i) {
      ASSERT_EQ(reinterpret_cast<uintptr_t>(lined[i]) % 64, 0u) << i;
      if (i) apart += reinterpret_cast<uintptr_t>(kept[i]) - reinterpret_cast<uintptr_t>(kept[i - 1]) == sizeof(Kept);
    }
    EXPECT_GT(apart, kept.size() * 9 / 10);
    RestartEngine();
  }
#endif
}

// Scene objects take whole lines of their own: made one after another among components of their
// block's size, they lie back to back, each beginning a line, also once freed blocks are handed
// out again.
TEST_F(ObjectMemoryTest, SceneObjectsLieBackToBackApartFromComponents) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "plain operator new under the address sanitizer";
#else
  using Alike = Payload<248>;  // a block of 320 bytes, as a scene object's
  ASSERT_EQ(sizeof(SceneObject), 320u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "blocks freed before" : "fresh blocks");
    std::vector<SceneObject*> made;
    for (int i = 0; i < 300; ++i) {
      made.push_back(Create("o"));
      made.back()->AddComponent<Alike>();
    }
    size_t next = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      ASSERT_EQ(reinterpret_cast<uintptr_t>(made[i]) % 64, 0u) << i;
      if (i) next += reinterpret_cast<uintptr_t>(made[i]) - reinterpret_cast<uintptr_t>(made[i - 1]) == 320;
    }
    EXPECT_GT(next, made.size() * 9 / 10);
    RestartEngine();
  }
#endif
}

class LifeHandleTest : public testing::EngineFixture {
 protected:
  static uint32_t Holders(const Object* o) { return o->life()->holders; }
};

// Every handle to an object holds its life block once (besides the object itself): copies,
// moves, assignments (also of a handle to itself), conversions and resets keep the count.
TEST_F(LifeHandleTest, CountsItsHoldersThroughCopiesMovesAndResets) {
  SceneObject* a = Create("a");
  SceneObject* b = Create("b");
  using Act = std::function<void(Ref<SceneObject>& held, Ref<SceneObject>& other, Ref<SceneObject>& spare,
                                  Ref<Object>& base)>;
  struct Case {
    const char* what;
    Act act;  // on `held` (on a), `other` (on b), and two empty handles
    uint32_t holdersA, holdersB;
    SceneObject *heldOn, *otherOn, *spareOn;
    Object* baseOn;
  };
  const Case cases[] = {
      {"copy", [](auto& held, auto&, auto& spare, auto&) { Ref<SceneObject> c(held); spare = std::move(c); },
       3, 2, a, b, a, nullptr},
      {"copy to an empty one", [](auto& held, auto&, auto& spare, auto&) { spare = held; }, 3, 2, a, b, a, nullptr},
      {"converting copy", [](auto& held, auto&, auto&, auto& base) { base = Ref<Object>(held); },
       3, 2, a, b, nullptr, a},
      {"move", [](auto& held, auto&, auto& spare, auto&) { Ref<SceneObject> m(std::move(held)); spare = m; },
       2, 2, nullptr, b, a, nullptr},
      {"copy over another", [](auto& held, auto& other, auto&, auto&) { other = held; }, 3, 1, a, a, nullptr, nullptr},
      {"move over another", [](auto& held, auto& other, auto&, auto&) { other = std::move(held); },
       2, 1, nullptr, a, nullptr, nullptr},
      {"copy to itself", [](auto& held, auto&, auto&, auto&) { auto& self = held; held = self; },
       2, 2, a, b, nullptr, nullptr},
      {"move to itself", [](auto& held, auto&, auto&, auto&) { auto& self = held; held = std::move(self); },
       2, 2, a, b, nullptr, nullptr},
      {"reset", [](auto& held, auto&, auto&, auto&) { held.reset(); }, 1, 2, nullptr, b, nullptr, nullptr},
      {"null", [](auto& held, auto&, auto&, auto&) { held = nullptr; }, 1, 2, nullptr, b, nullptr, nullptr},
      {"another pointer", [b](auto& held, auto&, auto&, auto&) { held = b; }, 1, 3, b, b, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<SceneObject> held(a), other(b), spare;
    Ref<Object> base;
    ASSERT_EQ(Holders(a), 2u);
    ASSERT_EQ(Holders(b), 2u);
    c.act(held, other, spare, base);
    EXPECT_EQ(Holders(a), c.holdersA);
    EXPECT_EQ(Holders(b), c.holdersB);
    EXPECT_EQ(held.get(), c.heldOn);
    EXPECT_EQ(other.get(), c.otherOn);
    EXPECT_EQ(spare.get(), c.spareOn);
    EXPECT_EQ(base.get(), c.baseOn);
  }
  EXPECT_EQ(Holders(a), 1u);
  EXPECT_EQ(Holders(b), 1u);
}

// The block outlives its object while a handle holds it (new objects never take it), and goes
// with the last handle.
TEST_F(LifeHandleTest, TheBlockGoesWithTheLastHolder) {
  SceneObject* o = Create("gone");
  Ref<SceneObject> ref(o);
  Ref<Component> part(o->AddComponent<Small>());
  const detail::LifeBlock* block = ref.lifeBlock().get();
  scene().DestroyImmediate(o);
  auto& self = ref;
  ref = self;  // while the only holder
  for (int i = 0; i < 64; ++i) Create("new")->AddComponent<Small>();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(part);
  EXPECT_THROW(*ref, MissingReferenceError);
  EXPECT_EQ(block->target, nullptr);
  EXPECT_EQ(block->holders, 1u);
  Ref<SceneObject> copy = ref;
  EXPECT_EQ(block->holders, 2u);
  copy.reset();
  ref.reset();  // freed here (the address sanitizer build reports a leak or a second free)
#if !defined(__SANITIZE_ADDRESS__)
  // The pool hands the freed block out next: the next object's.
  EXPECT_EQ(Create("next")->life().get(), block);
#endif
}

}  // namespace
}  // namespace engine
