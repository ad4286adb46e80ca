#include "level/interactables/rotatable_on_arc_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using Interfaces::Interactable::RotatableOnArcObject;

// An object 2 units above a pivot at the origin, turned by a finger that moves on the same circle.
class ArcTest : public TouchFixture {
 public:
  ArcTest() {
    interaction->interactionCamera = camera;
    engine::SceneObject* o = RoomObject("Dial", 0, 2);
    arc = o->AddComponent<RotatableOnArcObject>();
    arc->arcStartAngle = 0;
    arc->arcAngle = 120;
    arc->allowFree = false;
    o->GetComponent<InteractableCollection>()->GetInteractables();
    Step();
    Press(Px(0, 2));
  }
  // The finger at arc angle c (degrees clockwise from straight above the pivot).
  void FingerAt(float c) {
    const float r = c * engine::kDeg2Rad;
    Move(Px(2 * std::sin(r), 2 * std::cos(r)));
  }
  // The object's arc angle.
  float ObjectAngle() const {
    const engine::Vector3 p = arc->transform().position();
    return std::atan2(p.x, p.y) * engine::kRad2Deg;
  }
  RotatableOnArcObject* arc = nullptr;
};

struct ArcStep {
  float finger;   // arc angle of the finger
  float object;   // arc angle of the object afterwards
  bool exitOnMax, exitOnMin;
};

struct ArcCase {
  const char* name;
  std::vector<ArcStep> steps;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ArcExitTest : public ArcTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcExitTest, TheObjectFollowsInsideTheArcAndWaitsForTheFingerToComeBackNearTheEndItLeft) {
  for (const ArcStep& s : GetParam().steps) {
    FingerAt(s.finger);
    EXPECT_NEAR(ObjectAngle(), s.object, 0.05f) << "finger at " << s.finger;
    EXPECT_EQ(arc->exitOnMax, s.exitOnMax) << "finger at " << s.finger;
    EXPECT_EQ(arc->exitOnMin, s.exitOnMin) << "finger at " << s.finger;
    EXPECT_NEAR(engine::Vector3::Distance(arc->transform().position(), {0, 0, 0}), 2, 1e-3f);
  }
}

const ArcCase kArcCases[] = {
    {"PastTheUpperEndRoundTheBackAndInAtTheLowerEnd",
     {{60, 60, false, false},
      {110, 110, false, false},
      {130, 110, true, false},    // past 120: stays at its last place in the range
      {180, 110, true, false},
      {-90, 110, true, false},    // below the range, but it left at the upper end
      {5, 110, true, false},      // in the range, 115 from the upper end
      {60, 110, true, false},     // 60 from it
      {75, 75, false, false},     // within 50 of 120: follows again
      {100, 100, false, false}}},
    {"BackDirectlyFromPastTheUpperEnd", {{100, 100, false, false}, {150, 100, true, false}, {100, 100, false, false}}},
    {"PastTheLowerEndAndBack",
     {{20, 20, false, false},
      {-20, 20, false, true},
      {-150, 20, false, true},
      {170, 20, false, true},     // above the range, but it left at the lower end
      {90, 20, false, true},      // 90 from the lower end
      {40, 40, false, false}}},
};

INSTANTIATE_TEST_SUITE_P(Arcs, ArcExitTest, ::testing::ValuesIn(kArcCases),
                         [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(ArcTest, AFreeArcFollowsEverywhereAndTheObjectFacesAwayFromThePivot) {
  arc->allowFree = true;
  for (float c : {90.0f, 200.0f - 360, -45.0f}) {
    FingerAt(c);
    EXPECT_NEAR(ObjectAngle(), c, 0.05f);
    const engine::Vector3 out = arc->transform().position().normalized();
    engine::testing::ExpectNear(arc->transform().right(), out, 1e-3f);
  }
  EXPECT_EQ(log.Count("distanceFromPivot: 2"), 1);
}

TEST_F(ArcTest, AGrabAwayFromTheObjectTurnsItByTheAngleTheFingerTurns) {
  Release();
  arc->allowFree = true;
  arc->rotateImage = false;
  arc->transform().SetPosition({0, 2, 0});
  arc->GetComponent<engine::BoxCollider2D>()->SetSize({3, 3});
  Press(Px(1, 2));  // about 26.6 degrees clockwise of the object, seen from the pivot
  const float grab = std::atan2(1.0f, 2.0f) * engine::kRad2Deg;
  const float r = (grab + 30) * engine::kDeg2Rad;
  Move(Px(std::sqrt(5.0f) * std::sin(r), std::sqrt(5.0f) * std::cos(r)));
  EXPECT_NEAR(ObjectAngle(), 30, 0.05f);
  engine::testing::ExpectNear(arc->transform().eulerAngles(), {0, 0, 0});
}

}  // namespace
}  // namespace level_testing
