#include "guidance/kv_box_hint_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "guidance/tutorial_test_fixture.h"

namespace guidance_testing {
namespace {

using Dir = ArrowSides::ArrowDirection;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A box of four sides, side 1 showing; each side has a left and a right arrow, but side 3 has
// only its right one and side 4 only its left one.
class BoxHintTest : public TutorialFixture {
 protected:
  BoxHintTest() {
    box = CreateWith<KvBoxHintSystem>("Box");
    for (int n = 1; n <= 4; ++n) {
      BoxSide side;
      side.boxSide = Create("Side " + std::to_string(n), &box->gameObject());
      side.boxSide->SetActive(n == 1);
      for (Dir d : {Dir::LEFT, Dir::RIGHT}) {
        if ((n == 3 && d == Dir::LEFT) || (n == 4 && d == Dir::RIGHT)) continue;
        ArrowSides arrow;
        arrow.arrowDirection = d;
        arrow.arrow = Create(std::string(d == Dir::LEFT ? "Left " : "Right ") + std::to_string(n));
        side.arrows.push_back(arrow);
      }
      box->boxSides.push_back(side);
    }
  }
  std::string Arrow(int current, int target) {
    engine::SceneObject* o = KvBoxHintSystem::ChooseArrow(box->boxSides, current, target);
    return o ? o->name() : "none";
  }
  KvBoxHintSystem* box = nullptr;
};

TEST_F(BoxHintTest, TheArrowTurnsTheShorterWayATieTurnsRight) {
  struct Case {
    int current, target;
    const char* arrow;
  };
  const Case cases[] = {
      {1, 4, "Left 1"},   // down 1, up 3
      {1, 3, "Right 1"},  // down 2, up 2: a tie
      {1, 2, "Right 1"},  // down 3, up 1
      {2, 1, "Left 2"},
      {3, 1, "Right 3"},  // a single arrow whatever the direction
      {4, 3, "Left 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(Arrow(c.current, c.target), c.arrow) << c.current << " to " << c.target;
  box->boxSides[1].arrows[1].arrowDirection = Dir::LEFT;  // side 2 without a right arrow
  EXPECT_EQ(Arrow(2, 3), "none");
  EXPECT_THROW(Arrow(0, 2), std::out_of_range);  // no side showing yet
  box->boxSides[0].arrows.clear();
  EXPECT_THROW(Arrow(1, 2), std::out_of_range);
}

TEST_F(BoxHintTest, TheCheckWaitsForTheTurnThenTapsOnceUnlessTheTargetShows) {
  box->CheckIfOnRightSide(4);
  EXPECT_EQ(box->targetedSideID, 4);
  RunFrames(4);
  EXPECT_EQ(box->currentSideID, 1);
  EXPECT_TRUE(box->boxSides[0].isActive);
  EXPECT_THAT(TakeTrail(), ElementsAre("stop", "tap Left 1"));  // single, world mode

  box->boxSides[0].boxSide->SetActive(false);
  box->boxSides[3].boxSide->SetActive(true);
  box->CheckIfOnRightSide(4);
  RunFrames(4);
  EXPECT_EQ(box->currentSideID, 4);
  EXPECT_THAT(TakeTrail(), IsEmpty());  // the hand already showing is not stopped
}

}  // namespace
}  // namespace guidance_testing
