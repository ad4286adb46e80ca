#include "puzzles/lights/kv_tap_state_wn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct TapStateLayout {
  bool canBeFinished = true;
  // Each button's own sprite renderer is the field (activateSelf, activateSpriteRenderer);
  // otherwise the field is the light object above its button.
  bool rendererMode = false;
  // The lamps fade (a KvSpriteFader of 0.25 s on each picture) instead of switching.
  bool faders = false;
  // Per field: the ids of its neighbours.
  std::vector<std::vector<std::string>> neighbours = {{"b1"}, {"b0", "b2"}, {"b1", "b1", "stand"}};
};

// Three buttons "B0".."B2" (1 x 1 boxes at x = -2, 0, 2), each with its light "L0".."L2" above
// it (inactive) or, in renderer mode, its own disabled sprite renderer; every field's target is
// on. "Stand" at (4, 2) is no field. Two lamps below: "On0"/"Off0", "On1"/"Off1".
std::string TapStateBoard(const TapStateLayout& layout = {}) {
  Json objects = Json::array();
  Json fields = Json::array();
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k);
    Json button = {{"id", "b" + n}, {"name", "B" + n}, {"position", {-2 + 2 * k, 0, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}};
    if (layout.rendererMode) button["components"].push_back({{"type", "SpriteRenderer"}, {"enabled", false}});
    objects.push_back(button);
    objects.push_back({{"id", "l" + n}, {"name", "L" + n}, {"active", false}, {"position", {-2 + 2 * k, 2, 0}}});
    Json neighbours = Json::array();
    for (const std::string& id : layout.neighbours[size_t(k)]) neighbours.push_back(GridBoard::Ref(id));
    Json f = {{"button", GridBoard::Ref("b" + n)}, {"neighbor", neighbours}, {"shouldBeActive", true}};
    if (!layout.rendererMode) f["objToActivate"] = GridBoard::Ref("l" + n);
    fields.push_back(f);
  }
  objects.push_back({{"id", "stand"}, {"name", "Stand"}, {"position", {4, 2, 0}}});
  Json lamps = Json::array();
  for (int j = 0; j < 2; ++j) {
    const std::string n = std::to_string(j);
    for (const char* kind : {"On", "Off"}) {
      Json lamp = {{"id", std::string(kind) + n}, {"name", std::string(kind) + n}, {"position", {-1 + 2 * j, -2, 0}}};
      if (layout.faders)
        lamp["components"] = {{{"type", "SpriteRenderer"}},
                              {{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", 0.25}, {"fadeOutDuration", 0.25}}}}};
      objects.push_back(lamp);
    }
    lamps.push_back({{"correct", GridBoard::Ref("On" + n)}, {"wrong", GridBoard::Ref("Off" + n)}});
  }
  objects.push_back({{"id", "board"},
                     {"name", "Board"},
                     {"components",
                      {{{"type", "KvTapStateWN"},
                        {"fields",
                         {{"canBeFinished", layout.canBeFinished},
                          {"activateSelf", layout.rendererMode},
                          {"activateSpriteRenderer", layout.rendererMode},
                          {"field", fields},
                          {"reactionIdOnFinish", {"lightsDone"}},
                          {"useLightIndicator", true},
                          {"lampIndicator", lamps}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// The middle button flips all three fields on.
MINIGAME_CONTRACT(KvTapStateWN, {.board = TapStateBoard(), .solve = [](MinigameHarness& h, KvTapStateWN&) {
                                   h.TapAt({0, 0, 0});
                                 }});

class TapStateTest : public MinigameHarness {
 public:
  KvTapStateWN* Board(const TapStateLayout& layout = {}) {
    if (!Author(TapStateBoard(layout), &roots)) return nullptr;
    board = roots.back()->GetComponent<KvTapStateWN>();
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Lights");
    AddStrayPuzzle();
    Note(board->onClick, "click");
    Note(board->onFinish, "onFinish");
    Step();  // Start
    return board;
  }
  // The fields' lights "L0".."L2" (object mode), as 0 and 1.
  std::vector<int> Lights() {
    std::vector<int> on;
    for (const char* n : {"L0", "L1", "L2"}) on.push_back(Object(n)->activeSelf() ? 1 : 0);
    return on;
  }
  // The buttons' sprite renderers (renderer mode), as 0 and 1.
  std::vector<int> Renderers() {
    std::vector<int> on;
    for (const char* n : {"B0", "B1", "B2"}) on.push_back(Object(n)->GetComponent<engine::SpriteRenderer>()->enabled());
    return on;
  }
  // Per lamp: 1 lit (its correct picture shown, its wrong one hidden), 0 unlit, -1 neither.
  std::vector<int> Lamps() {
    std::vector<int> lit;
    for (int j = 0; j < 2; ++j) {
      const bool on = Object("On" + std::to_string(j))->activeSelf();
      const bool off = Object("Off" + std::to_string(j))->activeSelf();
      lit.push_back(on && !off ? 1 : !on && off ? 0 : -1);
    }
    return lit;
  }
  float Alpha(const std::string& name) { return Object(name)->GetComponent<engine::SpriteRenderer>()->color.a; }

  // A root of the board's document by name, active or not.
  engine::SceneObject* Object(const std::string& name) {
    for (engine::SceneObject* o : roots)
      if (o->name() == name) return o;
    ADD_FAILURE() << "no object " << name;
    return &board->gameObject();  // the test has failed; keep it from crashing
  }

  KvTapStateWN* board = nullptr;
  std::vector<engine::SceneObject*> roots;
};

TEST_F(TapStateTest, ATapFlipsTheFieldAndItsNeighboursAndTheLampsCountTheRightFields) {
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(board->correct, 0);
  EXPECT_EQ(Lamps(), (std::vector<int>{0, 0}));
  TapEmpty();
  EXPECT_THAT(journal, IsEmpty());

  // The tap runs inside the press, under the lock: the finger is lifted, input is free again.
  PressAt({-2, 0, 0});
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->releases, 2);  // the empty tap's and the lifted finger's
  ReleaseTouch();
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(board->correct, 2);
  EXPECT_EQ(Lamps(), (std::vector<int>{1, 1}));

  TapAt({-2, 0, 0});  // the same field again: back to dark
  EXPECT_EQ(Lights(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Lamps(), (std::vector<int>{0, 0}));

  // B2 lists B1 twice (flipped twice: no change) and Stand, which is no field: ignored.
  TapAt({2, 0, 0});
  EXPECT_EQ(Lights(), (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(Object("Stand")->activeSelf());
  EXPECT_EQ(Lamps(), (std::vector<int>{1, 0}));
  EXPECT_EQ(board->correct, 1);

  TapAt({0, 0, 0});
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 0}));
  EXPECT_THAT(TakeHeard(), IsEmpty());
  TapAt({2, 0, 0});  // every field on: solved; three right fields light both lamps
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(board->correct, 3);
  EXPECT_EQ(Lamps(), (std::vector<int>{1, 1}));
  EXPECT_THAT(TakeHeard(), ElementsAre("lightsDone"));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "click", "click", "click", "click", "complete Lights", "onFinish"));

  TapAt({-2, 0, 0});  // solved: taps are ignored
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 1}));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_FALSE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 7);
}

TEST_F(TapStateTest, AFreeToggleBoardSwitchesItsNeighbourObjectsAndNeverFinishes) {
  TapStateLayout layout;
  layout.canBeFinished = false;
  layout.neighbours = {{}, {"l0", "l2"}, {}};
  ASSERT_NE(Board(layout), nullptr);
  TapEmpty();
  TapAt({0, 0, 0});  // L1 is flipped as a field; L0 and L2 are switched as objects
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(board->correct, 1);  // neighbours switched as objects are not counted
  EXPECT_EQ(Lamps(), (std::vector<int>{1, 0}));
  TapAt({-2, 0, 0});
  TapAt({-2, 0, 0});
  RunFor(1);
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(board->canClick);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  EXPECT_THAT(journal, ElementsAre("click", "click", "click"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(TapStateTest, RendererFieldsOnTheirOwnButtonsFadingLampsAndAResetThatPlaysAgain) {
  TapStateLayout layout;
  layout.rendererMode = true;
  layout.faders = true;
  ASSERT_NE(Board(layout), nullptr);
  RunFor(0.5);
  EXPECT_EQ(Alpha("On0"), 0);
  EXPECT_EQ(Alpha("Off0"), 1);
  TapEmpty();
  TapAt({0, 0, 0});
  EXPECT_EQ(Renderers(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Count("complete Lights"), 1);
  RunFor(0.5);
  for (const char* on : {"On0", "On1"}) EXPECT_EQ(Alpha(on), 1) << on;
  for (const char* off : {"Off0", "Off1"}) EXPECT_EQ(Alpha(off), 0) << off;

  CallByName(*board, "ResetStates");
  EXPECT_EQ(Renderers(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(board->correct, 0);
  EXPECT_TRUE(board->canClick);
  RunFor(0.5);
  EXPECT_EQ(Alpha("On1"), 0);
  EXPECT_EQ(Alpha("Off1"), 1);
  TapAt({-2, 0, 0});
  EXPECT_EQ(Renderers(), (std::vector<int>{1, 1, 0}));
  TapAt({-2, 0, 0});
  TapAt({0, 0, 0});  // solved again in the same play: the host heard its finish already
  EXPECT_EQ(Renderers(), (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(board->canClick);
  EXPECT_EQ(Count("complete Lights"), 1);
  EXPECT_EQ(Count("onFinish"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TapStateTest, WithCanPlayOffPressesAreIgnoredUntilWiringTurnsItOn) {
  ASSERT_NE(Board(), nullptr);
  CallByName(*board, "CanPlay", false);
  TapAt({0, 0, 0});
  EXPECT_EQ(Lights(), (std::vector<int>{0, 0, 0}));
  CallByName(*board, "CanPlay", true);
  TapAt({0, 0, 0});
  EXPECT_EQ(Lights(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Count("complete Lights"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
