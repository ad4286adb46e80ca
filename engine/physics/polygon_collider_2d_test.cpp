#include "engine/physics/polygon_collider_2d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// What the moving ball hears, with the fixed step and frame it came in.
struct PolygonHeard {
  std::string line;
  uint64_t fixedStep;
  uint64_t frame;
  bool inFixedStep;
};

class PolygonContactLog : public Component {
 public:
  std::vector<PolygonHeard>* heard = nullptr;
  void Note(const std::string& hook, Collider2D& other) {
    const TimeState& t = Engine::get().time();
    heard->push_back({hook + " " + other.name(), t.fixedStepCount, t.frameCount, t.phase == FramePhase::FixedStep});
  }
  void OnTriggerEnter2D(Collider2D& o) override { Note("enter", o); }
  void OnTriggerExit2D(Collider2D& o) override { Note("exit", o); }
};

// Moves its object by setting its position in Update, one waypoint per frame.
class PolygonPathMover : public Component {
 public:
  std::vector<Vector3> path;
  size_t next = 0;
  uint64_t lastMoveFrame = 0;
  void Update() override {
    if (next >= path.size()) return;
    transform().SetPosition(path[next++]);
    lastMoveFrame = Engine::get().time().frameCount;
  }
};

class PolygonContactsTest : public testing::EngineFixture {
 protected:
  // A U: two arms joined at the bottom, the notch between them open at the top (x in -1..1,
  // y above -1) inside the polygon's bounding box but outside the polygon.
  PolygonCollider2D* Wall(bool trigger) {
    SceneObject* o = Create("wall");
    auto* wall = o->AddComponent<PolygonCollider2D>();
    wall->SetPoints({{-2, -2}, {2, -2}, {2, 2}, {1, 2}, {1, -1}, {-1, -1}, {-1, 2}, {-2, 2}});
    wall->SetIsTrigger(trigger);
    return wall;
  }
  PolygonPathMover* Ball(bool trigger, Vector3 at) {
    SceneObject* o = Create("ball");
    o->transform().SetPosition(at);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    circle->SetIsTrigger(trigger);
    o->AddComponent<PolygonContactLog>()->heard = &heard;
    return o->AddComponent<PolygonPathMover>();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const PolygonHeard& h : heard) out.push_back(h.line);
    return out;
  }

  std::vector<PolygonHeard> heard;
};

// A collider moved by its transform (no body) meets a concave polygon by its outline: the notch
// inside the polygon's box is no contact; the enter comes in the first fixed step after the frame
// whose move made them overlap, the exit likewise.
TEST_F(PolygonContactsTest, ATransformMovedColliderEntersAConcavePolygonByItsOutline) {
  struct Case {
    bool ballTrigger, wallTrigger;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.ballTrigger) + " " + std::to_string(c.wallTrigger));
    heard.clear();
    Wall(c.wallTrigger);
    PolygonPathMover* ball = Ball(c.ballTrigger, {0, 1.5f, 0});
    // Down the notch in steps of 1/16 to y = -1 (the circle's bottom meets the notch's floor
    // y = -1 at y = -0.75), then back up.
    for (int k = 0; k <= 40; ++k) ball->path.push_back({0, 1.5f - float(k) / 16, 0});
    for (int k = 40; k >= 0; --k) ball->path.push_back({0, 1.5f - float(k) / 16, 0});
    uint64_t enterMove = 0, exitMove = 0;
    for (size_t i = 0; i < ball->path.size() + 4; ++i) {
      Step();
      const float y = ball->transform().position().y;
      if (!enterMove && y <= -0.75f) enterMove = ball->lastMoveFrame;
      if (enterMove && !exitMove && y > -0.75f) exitMove = ball->lastMoveFrame;
    }
    ASSERT_THAT(Lines(), ElementsAre("enter wall", "exit wall"));
    for (const auto& [h, moved] : {std::pair{heard[0], enterMove}, std::pair{heard[1], exitMove}}) {
      EXPECT_TRUE(h.inFixedStep);
      // Fixed steps run at the start of a frame: the first one after the move's frame.
      EXPECT_GT(h.frame, moved);
      EXPECT_LE(h.frame, moved + 2);  // 0.02 s steps, 1/64 s frames: never two frames without one
    }

    // A jump straight into an arm (a single set of the position) is heard at the next step too.
    heard.clear();
    ball->path = {{1.5f, 0, 0}};
    ball->next = 0;
    RunFrames(3);
    EXPECT_THAT(Lines(), ElementsAre("enter wall"));
    scene().DestroyImmediate(scene().Find("ball"));
    scene().DestroyImmediate(scene().Find("wall"));
  }
}

}  // namespace
}  // namespace engine
