/*
 * Checks KvNumbersDisplay on a board built from JSON: wrapping, pictures, mirrors, button wiring
 * and the single opening. NumbersDisplayBoard gives each picture set its own sprite name prefix,
 * so reading a sprite's name tells both the digit shown and the set it came from. The fixture's
 * Board loads a layout, hooks the completion event to the journal and runs the first step; the
 * other helpers need the lock pointer it stores. Clear removes a board so that one test can run
 * several.
 */
#include "puzzles/code/kv_numbers_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The wheel lock as a zoom zone lays it out: wheel w's picture "W<w>" at (2w - 2, 0), its
// increase button "Up<w>" above it at y 1.5 and its decrease button "Down<w>" below at y -1.5
// (boxes); the shared picture set "Digits" (hidden, pictures "0".."9"), one set per wheel
// "Set<w>" (pictures "w<w>:0"..) and the mini panel "Mini" (children "M<w>") with its own set
// "MiniDigits" (pictures "m0"..) and sets per wheel "MiniSet<w>" (pictures "mw<w>:0"..).
struct WheelLayout {
  std::vector<int> start = {0, 0, 0};
  // From the default start this code takes 1 + 2 + 3 = 6 presses upwards, so a few taps in a test
  // do not open the lock by accident.
  std::vector<int> code = {1, 2, 3};
  bool mini = true;
  bool custom = false;
  bool customMini = false;
  // When it is an array it needs one object per wheel, since the builder indexes it by wheel. Only
  // the keys given replace the normal wiring.
  Json buttons = nullptr;  // the wheels' buttons instead of their own
};

// Adds ten sprites to `assets` and returns the set's object with ten children in digit order. The
// asset id is made from the set's id, which keeps it unique across sets: digit 3 of "MiniDigits"
// is the asset "MiniDigits_3" with the sprite name "m3".
Json WheelPictureSet(Json& assets, const std::string& id, const std::string& prefix) {
  Json pictures = Json::array();
  for (int d = 0; d < 10; ++d) {
    const std::string sprite = id + "_" + std::to_string(d);
    assets.push_back({{"type", "Sprite"}, {"id", sprite}, {"name", prefix + std::to_string(d)}});
    pictures.push_back({{"name", std::to_string(d)},
                        {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref(sprite)}}}}}}});
  }
  return {{"id", id}, {"name", id}, {"active", false}, {"children", pictures}};
}

// The wheel count follows layout.start, so a layout with another number of wheels needs a code of
// the same length to be solvable.
std::string NumbersDisplayBoard(const WheelLayout& layout = {}) {
  Json assets = Json::array(), objects = Json::array(), wheels = Json::array();
  Json sets = Json::array(), miniSets = Json::array(), mirrors = Json::array();
  objects.push_back(WheelPictureSet(assets, "Digits", ""));
  objects.push_back(WheelPictureSet(assets, "MiniDigits", "m"));
  const Json renderer = {{{"type", "SpriteRenderer"}}};
  const Json box = {{{"type", "BoxCollider2D"}}};
  for (size_t w = 0; w < layout.start.size(); ++w) {
    const std::string n = std::to_string(w);
    const float x = 2 * float(w) - 2;
    objects.push_back(WheelPictureSet(assets, "Set" + n, "w" + n + ":"));
    objects.push_back(WheelPictureSet(assets, "MiniSet" + n, "mw" + n + ":"));
    // Both kinds of per-wheel sets are wired in each layout; only the two custom switches decide
    // whether they are used.
    sets.push_back(GridBoard::Ref("Set" + n));
    miniSets.push_back(GridBoard::Ref("MiniSet" + n));
    objects.push_back({{"id", "w" + n}, {"name", "W" + n}, {"position", {x, 0, 0}}, {"components", renderer}});
    objects.push_back({{"id", "up" + n}, {"name", "Up" + n}, {"position", {x, 1.5, 0}}, {"components", box}});
    objects.push_back({{"id", "down" + n}, {"name", "Down" + n}, {"position", {x, -1.5, 0}}, {"components", box}});
    // Added in wheel order, because the lock finds a mirror by its child index and not by its
    // name.
    mirrors.push_back({{"name", "M" + n}, {"components", renderer}});
    Json wheel = {{"increaseButton", GridBoard::Ref("up" + n)},
                  {"decreaseButton", GridBoard::Ref("down" + n)},
                  {"numberSpriteObject", GridBoard::Ref("w" + n)},
                  {"value", layout.start[w]}};
    // A null value takes a button away from its wheel, and keys left out keep the wiring set
    // above.
    if (layout.buttons.is_array())
      for (auto& [key, value] : layout.buttons[w].items()) wheel[key] = value;
    wheels.push_back(wheel);
  }
  objects.push_back({{"id", "mini"}, {"name", "Mini"}, {"position", {0, 3, 0}}, {"children", mirrors}});
  Json fields = {{"useCustomNumbersGraphics", layout.custom},
                 {"numbersGraphics", GridBoard::Ref("Digits")},
                 {"customNumbersGraphics", sets},
                 {"numberButton", wheels},
                 {"correctCombination", layout.code},
                 {"useCustomNumbersGraphicsMini", layout.customMini},
                 {"numbersGraphicsMiniPanel", GridBoard::Ref("MiniDigits")},
                 {"customNumbersGraphicsMiniPanel", miniSets}};
  // The panel stands in the scene either way and only the reference is optional, so a test can see
  // that unwired mirrors stay untouched.
  if (layout.mini) fields["numbersMiniPanel"] = GridBoard::Ref("mini");
  // The lock must be the last object: the fixture finds it as the last root.
  objects.push_back({{"name", "Wheels"}, {"components", {{{"type", "KvNumbersDisplay"}, {"fields", fields}}}}});
  return Json{{"assets", assets}, {"objects", objects}}.dump();
}

// Must match the places used by the board: wheel 2's increase button is at (2, 1.5).
engine::Vector3 WheelUp(int w) { return {2 * float(w) - 2, 1.5f, 0}; }
engine::Vector3 WheelDown(int w) { return {2 * float(w) - 2, -1.5f, 0}; }

// Each of the three wheels up to its digit of 1, 2, 3.
MINIGAME_CONTRACT(KvNumbersDisplay, {.board = NumbersDisplayBoard(), .solve = [](MinigameHarness& h, KvNumbersDisplay&) {
                                       for (int w = 0; w < 3; ++w)
                                         for (int k = 0; k <= w; ++k) h.TapAt(WheelUp(w));
                                     }});

class NumbersDisplayTest : public MinigameHarness {
 public:
  KvNumbersDisplay* Board(const WheelLayout& layout = {}) {
    // Board may run more than once in a test, and roots of an earlier board must not remain in the
    // list.
    roots.clear();
    if (!Author(NumbersDisplayBoard(layout), &roots)) return nullptr;
    lock = roots.back()->GetComponent<KvNumbersDisplay>();
    if (!lock) return nullptr;
    AddMarker(&lock->gameObject(), "Wheels");
    AddStrayPuzzle();
    // Hooked before the step below, because Start can already open the lock there.
    Note(lock->completedEvents, "completed");
    Step();  // Start
    return lock;
  }
  // Gives "-" for an object without a renderer or sprite. The object itself must exist, since the
  // result of Find is used unchecked.
  std::string Picture(const std::string& object) {
    const auto* r = scene().Find(object)->GetComponent<engine::SpriteRenderer>();
    return r && r->sprite ? r->sprite->name() : "-";
  }
  // Joins the prefix and the wheel number, so "W" reads the wheels and "M" their mirrors, in wheel
  // order.
  std::vector<std::string> Pictures(const std::string& prefix) {
    std::vector<std::string> names;
    for (size_t w = 0; w < lock->numberButton.size(); ++w) names.push_back(Picture(prefix + std::to_string(w)));
    return names;
  }
  std::vector<int> Values() const {
    std::vector<int> values;
    for (const auto& wheel : lock->numberButton) values.push_back(wheel.value);
    return values;
  }

  // Takes the board and the stray puzzle away, for the next case.
  void Clear() {
    // Without this the next board would repeat the object names, and a lookup by name could meet
    // the old objects.
    for (engine::SceneObject* root : roots) scene().DestroyImmediate(root);
    scene().DestroyImmediate(&stray->gameObject());
  }

  KvNumbersDisplay* lock = nullptr;
  std::vector<engine::SceneObject*> roots;
};

TEST_F(NumbersDisplayTest, WheelsWrapAroundTheMirrorFollowsAndTheCodeOpensTheLockOnce) {
  ASSERT_NE(Board({.start = {9, 0, 5}, .code = {1, 8, 5}}), nullptr);
  // Hooked after Board has run Start, so the journal holds presses only.
  Note(lock->onClick, "onClick");
  EXPECT_EQ(lock->maxNumber, 10);
  EXPECT_THAT(Pictures("W"), ElementsAre("9", "0", "5"));  // the start values are shown
  EXPECT_THAT(Pictures("M"), ElementsAre("m9", "m0", "m5"));
  TapEmpty();
  TapAt(WheelUp(0));
  TapAt(WheelDown(1));
  // Wheel 0 wrapped upwards from 9 and wheel 1 downwards from 0. The code 1, 8, 5 is now one press
  // away on each of them.
  EXPECT_THAT(Values(), ElementsAre(0, 9, 5));
  EXPECT_THAT(Pictures("W"), ElementsAre("0", "9", "5"));
  EXPECT_THAT(Pictures("M"), ElementsAre("m0", "m9", "m5"));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick"));
  TapAt({0, 0, 0});  // a wheel's picture is no button
  EXPECT_THAT(journal, IsEmpty());

  TapAt(WheelUp(0));
  TapAt(WheelDown(1));
  // The last press is journalled before the completion, because the lock fires onClick before it
  // turns the wheel.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "completed", "complete Wheels"));
  // Wheel 2 was never pressed, yet its buttons go dead with the others.
  for (const char* button : {"Up0", "Down0", "Up1", "Down1", "Up2", "Down2"})
    EXPECT_FALSE(scene().Find(button)->GetComponent<engine::Collider2D>()->enabled()) << button;
  TapAt(WheelUp(2));  // nothing is hit any more
  EXPECT_THAT(Values(), ElementsAre(1, 8, 5));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  // One empty tap, two turns, the tap on the picture, two more turns and the tap on the dead
  // button make 7.
  EXPECT_EQ(stray->presses, 7);
}

TEST_F(NumbersDisplayTest, AStartEqualToTheCombinationOpensTheLockBeforeTheFirstFrame) {
  // Loads the board without the fixture's Board, which would run the first step before the journal
  // could be checked.
  lock = AuthorComponent<KvNumbersDisplay>(NumbersDisplayBoard({.start = {4, 0, 7}, .code = {4, 0, 7}}));
  ASSERT_NE(lock, nullptr);
  AddMarker(&lock->gameObject(), "Wheels");
  AddStrayPuzzle();
  Note(lock->completedEvents, "completed");
  // Loading alone opens nothing; the win belongs to Start.
  EXPECT_THAT(journal, IsEmpty());
  Step();  // its first frame: Start runs before any update
  EXPECT_THAT(TakeJournal(), ElementsAre("completed", "complete Wheels"));
  EXPECT_FALSE(scene().Find("Up0")->GetComponent<engine::Collider2D>()->enabled());
  TapEmpty();
  // The collider is off after the early win, so this tap reaches no wheel.
  TapAt(WheelUp(1));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(NumbersDisplayTest, AnObjectWiredTwiceTurnsTheFirstWheelsIncreaseFirst) {
  // Up0 is wheel 0's increase and decrease and wheel 1's increase; Down0 wheel 0's decrease
  // only in name: wheel 1 decreases by it.
  Json buttons = Json::array({Json{{"decreaseButton", GridBoard::Ref("up0")}},
                              Json{{"increaseButton", GridBoard::Ref("up0")}, {"decreaseButton", GridBoard::Ref("down0")}},
                              Json{{"increaseButton", nullptr}}});
  // The code is far from the start values, so no tap below can open the lock and switch its
  // buttons off.
  ASSERT_NE(Board({.start = {5, 5, 5}, .code = {0, 0, 0}, .buttons = buttons}), nullptr);
  TapEmpty();
  TapAt(WheelUp(0));
  // Up0 fits three roles, but the search ends at wheel 0's increase: 5 becomes 6 and wheel 1 stays
  // at 5.
  EXPECT_THAT(Values(), ElementsAre(6, 5, 5));
  TapAt(WheelDown(0));
  // Wheel 0 no longer owns Down0, so the search goes on to wheel 1 and takes it from 5 to 4.
  EXPECT_THAT(Values(), ElementsAre(6, 4, 5));
  TapAt(WheelUp(2));  // wheel 2 has no increase button
  TapAt(WheelDown(2));
  // The missing increase button changed nothing; only the decrease took wheel 2 from 5 to 4.
  EXPECT_THAT(Values(), ElementsAre(6, 4, 4));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(NumbersDisplayTest, WheelsAndMirrorsTakeTheirPicturesFromTheirOwnSets) {
  // Three layout switches with the sprite names expected afterwards on the wheels and on their
  // mirrors.
  struct Case {
    bool mini, custom, customMini;
    std::vector<std::string> wheels, mirrors;
  };
  // The start 2, 1, 0 with one press up on wheels 0 and 2 gives 3, 1, 1 in each case. The two
  // custom switches are turned on one at a time, to show that wheels and mirrors choose their sets
  // independently.
  const Case cases[] = {
      {false, false, false, {"3", "1", "1"}, {"-", "-", "-"}},  // no mini panel: the mirrors stay as they were
      {true, true, false, {"w0:3", "w1:1", "w2:1"}, {"m3", "m1", "m1"}},
      {true, false, true, {"3", "1", "1"}, {"mw0:3", "mw1:1", "mw2:1"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board({.start = {2, 1, 0}, .mini = c.mini, .custom = c.custom, .customMini = c.customMini}), nullptr);
    TapEmpty();
    TapAt(WheelUp(0));
    TapAt(WheelUp(2));
    EXPECT_EQ(Pictures("W"), c.wheels);
    EXPECT_EQ(Pictures("M"), c.mirrors);
    EXPECT_TRUE(InputUnlocked());
    Clear();
  }
}

}  // namespace
}  // namespace minigame_testing
