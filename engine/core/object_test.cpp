#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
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

}  // namespace
}  // namespace engine
