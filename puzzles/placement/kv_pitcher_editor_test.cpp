/*
 * Checks the pitcher tool from scene data to finished fills: a small scene is loaded, the list is
 * built, colours and levels are set by hand as an author would, and the filling runs. Both calls
 * go by their registered names, so a name missing from the registration would show here too.
 */
#include "puzzles/placement/kv_pitcher_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

// Three pitchers J0 .. J2 under "Pitchers" (J1 with an old fill child); the fill pictures red
// half, blue full and a second red half, as inactive objects under "Fills".
std::string PitcherScene() {
  // The two red half entries differ in offset, 0.5 against 2 in y, so the position of a copy tells
  // which of them was taken.
  return R"({"objects": [
    {"id": "holder", "name": "Pitchers", "children": [
      {"name": "J0"}, {"name": "J1", "children": [{"name": "Old fill"}]}, {"name": "J2"}]},
    {"name": "Fills", "active": false, "children": [
      {"id": "redHalf", "name": "Red half"}, {"id": "blueFull", "name": "Blue full"}, {"id": "redHalf2", "name": "Red half 2"}]},
    {"name": "Editor", "components": [{"type": "KvPitcherEditor", "fields": {
      "pitcherHolder": {"ref": "holder"},
      "pitcherFill": [
        {"pitchFill": {"ref": "redHalf"}, "localOffset": [0, 0.5, 0], "color": "Red", "fillAmount": "Half"},
        {"pitchFill": {"ref": "blueFull"}, "localOffset": [0, 1, 0], "color": "Blue", "fillAmount": "Full"},
        {"pitchFill": {"ref": "redHalf2"}, "localOffset": [0, 2, 0], "color": "Red", "fillAmount": "Half"}]}}]}]})";
}

class PitcherEditorTest : public MinigameHarness {};

TEST_F(PitcherEditorTest, TheListTakesThePitchersAndEachFillIsTheFirstPictureOfItsColourAndLevel) {
  auto* editor = AuthorComponent<KvPitcherEditor>(PitcherScene());
  ASSERT_NE(editor, nullptr);
  WireCall(*editor, "SetPitcherList");
  ASSERT_EQ(editor->pitcher.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(editor->pitcher[i].pitcher->name(), "J" + std::to_string(i));
    EXPECT_EQ(editor->pitcher[i].color, PitchColor::Red);
    EXPECT_EQ(editor->pitcher[i].fillAmount, PitcherFillAmount::Empty);
  }
  // Shows that J1 starts with a fill, so its child count of 0 further down means the old one was
  // removed.
  EXPECT_EQ(editor->pitcher[1].Fill()->name(), "Old fill");
  editor->pitcher[0].fillAmount = PitcherFillAmount::Half;  // red half
  // J1 keeps the level Empty, and no entry pairs Blue with Empty, so FindFill returns null.
  editor->pitcher[1].color = PitchColor::Blue;               // blue empty: no picture
  editor->pitcher[2].color = PitchColor::Blue;
  editor->pitcher[2].fillAmount = PitcherFillAmount::Full;

  // On the second run the first child of J0 and J2 is the copy from the first run; it is replaced,
  // so the counts stay 1, 0, 1 and do not grow to 2.
  for (int run = 0; run < 2; ++run) {  // run twice: still one fill each
    WireCall(*editor, "FillPitcher");
    const struct {
      int children;
      const char* fill;
      engine::Vector3 at;
    } expected[] = {{1, "Red half(Clone)", {0, 0.5f, 0}}, {0, nullptr, {}}, {1, "Blue full(Clone)", {0, 1, 0}}};
    for (size_t i = 0; i < 3; ++i) {
      const engine::Transform& jug = editor->pitcher[i].pitcher->transform();
      // An assertion that ends the test, since GetChild(0) below relies on the child being there.
      ASSERT_EQ(jug.childCount(), expected[i].children) << i << " run " << run;
      if (!expected[i].fill) continue;
      EXPECT_EQ(jug.GetChild(0)->gameObject().name(), expected[i].fill);
      EXPECT_EQ(jug.GetChild(0)->localPosition(), expected[i].at);
    }
  }
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
