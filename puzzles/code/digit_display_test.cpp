/*
 * Tests digit splitting on plain numbers and the displays on a small authored scene. The first two
 * tests run tables of codes through the two forms of DigitOf, by decimal text and by fixed width.
 * The last test builds a display, a picture set and a wheel from JSON, then follows their state
 * through a series of Show calls, so its steps depend on their order.
 */
#include "puzzles/code/digit_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/code/digit_picture_set.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;

TEST(DigitDisplayCodes, ACodeReadByItsTextHasAsManyDigitsAsItsText) {
  struct Case {
    int64_t code;
    std::vector<int> digits;  // displays 0 .. 4
  };
  const Case cases[] = {
      {1234, {1, 2, 3, 4, -1}},
      {123, {1, 2, 3, -1, -1}},  // also what an authored 0123 is
      {0, {0, -1, -1, -1, -1}},
      {90210, {9, 0, 2, 1, 0}},
      {2147483647, {2, 1, 4, 7, 4}},
      {-42, {-2, -2, -2, -2, -2}},  // broken content: no display shows these
  };
  for (const Case& c : cases) {
    std::vector<int> digits;
    for (int n = 0; n < 5; ++n) digits.push_back(DigitDisplay::DigitOf(c.code, n));
    EXPECT_EQ(digits, c.digits) << c.code;
  }
  // The tenth digit of a ten-digit code: the divisor is 1, so the remainder by 10 gives the last
  // digit, 7.
  EXPECT_EQ(DigitDisplay::DigitOf(2147483647, 9), 7);
  EXPECT_EQ(DigitDisplay::DigitOf(1234, -1), -1);
}

TEST(DigitDisplayCodes, ACodeInAFixedWidthCountsItsLeadingZeros) {
  struct Case {
    int64_t code;
    int width;
    std::vector<int> digits;
  };
  // In the 12345 row, position 0 of 4 divides by 1000 and gets 12, whose remainder by 10 is 2; the
  // leading 1 is lost. In the last row the first position divides 5 by a power far beyond 32 bits
  // and gets 0.
  const Case cases[] = {
      {42, 4, {0, 0, 4, 2}},
      {1234, 4, {1, 2, 3, 4}},
      {12345, 4, {2, 3, 4, 5}},  // a longer code keeps its last digits
      {7, 1, {7}},
      {5, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},  // beyond ten digits: zeros, no overflow
  };
  for (const Case& c : cases) {
    std::vector<int> digits;
    for (int i = 0; i < c.width; ++i) digits.push_back(DigitDisplay::DigitOf(c.code, i, c.width));
    EXPECT_EQ(digits, c.digits) << c.code << " in " << c.width;
  }
  EXPECT_EQ(DigitDisplay::DigitOf(42, 4, 4), -1);  // past the width
  // Ten to the ninth has an exact single-precision value, so truncating loses nothing and the
  // comparison can be exact.
  EXPECT_EQ(DigitDisplay::PowerOfTen(9), 1000000000);
  EXPECT_EQ(DigitDisplay::PowerOfTen(0), 1);
}

class DigitDisplayTest : public MinigameHarness {};

// A display "D" with children "0".."3" (child 2 active), and a picture set "Set" of three
// pictures beside a wheel picture "Wheel".
TEST_F(DigitDisplayTest, ADisplayShowsOneChildAndAWheelTakesThePictureOfItsValue) {
  ASSERT_NE(Author(R"({"assets": [{"type": "Sprite", "id": "p0", "name": "Zero"}, {"type": "Sprite", "id": "p1", "name": "One"},
                                  {"type": "Sprite", "id": "p2", "name": "Two"}],
      "objects": [
        {"id": "d", "name": "D", "children": [{"name": "0", "active": false}, {"name": "1", "active": false},
                                               {"name": "2"}, {"name": "3"}]},
        {"id": "set", "name": "Set", "active": false, "children": [
          {"name": "0", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "p0"}}}]},
          {"name": "1", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "p1"}}}]},
          {"name": "2", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "p2"}}}]}]},
        {"name": "Wheel", "components": [{"type": "SpriteRenderer"}]}]})"),
            nullptr);
  engine::SceneObject* display = scene().Find("D");
  // Reads each child's own flag, the same one that Shown looks at, so the two can be compared
  // after every call.
  auto active = [display] {
    std::vector<bool> on;
    for (const engine::SceneObject* c : display->transform().children()) on.push_back(c->activeSelf());
    return on;
  };
  // Children 2 and 3 are both authored active, so this also checks that the lowest index wins.
  EXPECT_EQ(DigitDisplay::Shown(display), 2);  // the first active child
  DigitDisplay::Show(display, 1);
  EXPECT_THAT(active(), ElementsAre(false, true, false, false));
  EXPECT_EQ(DigitDisplay::Shown(display), 1);
  // One value below the children and one just past the last of the four: neither matches an index,
  // so all of them go off.
  for (int none : {-1, 4}) {
    DigitDisplay::Show(display, none);
    EXPECT_THAT(active(), ElementsAre(false, false, false, false)) << none;
    EXPECT_EQ(DigitDisplay::Shown(display), -1);
  }

  engine::SceneObject* wheel = scene().Find("Wheel");
  engine::SceneObject* set = nullptr;
  // The walk over the roots compares names without looking at the active state, so it finds the
  // set although it is authored inactive.
  for (engine::SceneObject* o : scene().roots())
    if (o->name() == "Set") set = o;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(DigitPictureSet::Count(set), 3);
  EXPECT_TRUE(DigitPictureSet::Show(wheel, set, 2));
  EXPECT_EQ(wheel->GetComponent<engine::SpriteRenderer>()->sprite->name(), "Two");
  EXPECT_FALSE(set->activeSelf());  // nothing is activated
  EXPECT_FALSE(DigitPictureSet::Show(wheel, set, 3));  // no such picture: the wheel keeps its own
  EXPECT_EQ(wheel->GetComponent<engine::SpriteRenderer>()->sprite->name(), "Two");
  // The text must match the message built in DigitPictureSet::Show word for word, and the count of
  // 1 shows that the successful call logged nothing.
  EXPECT_EQ(log.Count("Picture set Set has no picture 3 for Wheel"), 1);
}

}  // namespace
}  // namespace minigame_testing
