#include "puzzles/swap/kv_tubes_minigame.h"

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
using engine::testing::ExpectNear;

// Tubes of a 1 x 3 sprite under "Tubes" at (-3, -2): tube i ("Tube<i>") stands at world
// (-3 + 2i, -0.5), its bottom at y -2. `stacks` lists each tube's objects bottom first (objects
// are named by their kind and stand on the stored places, 0.75 apart from 0.375 above the
// bottom). A lifted object floats 0.5 above the tube's top (spawn-local y 3.5).
std::string TubesBoard(const std::vector<std::vector<std::string>>& stacks, int capacity = 4,
                       const Json& extra = Json::object()) {
  Json tubes = Json::array(), entries = Json::array(), places = Json::array();
  for (int k = 0; k < capacity; ++k) places.push_back({0.5, 0.375 + 0.75 * (capacity - 1 - k), 0});
  for (size_t i = 0; i < stacks.size(); ++i) {
    Json children = Json::array();
    for (size_t n = 0; n < stacks[i].size(); ++n)
      children.push_back({{"name", stacks[i][n]}, {"position", {0, -1.125 + 0.75 * double(n), 0}}});
    const std::string id = "tube" + std::to_string(i);
    tubes.push_back({{"id", id},
                     {"name", "Tube" + std::to_string(i)},
                     {"position", {2.0 * double(i), 1.5, 0}},
                     {"components",
                      {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref("tubeSprite")}}}},
                       {{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 3}}}}}}},
                     {"children", children}});
    entries.push_back({{"tubeObjects", GridBoard::Ref(id)}, {"colorNames", Json(std::vector<std::string>(size_t(capacity)))}});
  }
  Json fields{{"spawnParent", GridBoard::Ref("tubes")}, {"tubeWidth", 1},  {"tubeHeight", 3},
              {"objectMoveAboveDistance", 0.5},       {"moveSpeed", 4},   {"objectsPositions", places},
              {"tubes", entries}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  Json doc{{"assets", {{{"type", "Sprite"}, {"id", "tubeSprite"}, {"fields", {{"size", {100, 300}}}}}}},
           {"objects",
            {{{"id", "tubes"}, {"name", "Tubes"}, {"position", {-3, -2, 0}}, {"children", tubes}},
             {{"name", "Board"}, {"components", {{{"type", "KvTubesMinigame"}, {"fields", fields}}}}}}}};
  return doc.dump();
}

engine::Vector3 TubeAt(int i) { return {-3.0f + 2.0f * float(i), -0.5f, 0}; }

// Lifting the top of tube 0 and moving it onto the empty tube 1 makes two tubes of four.
MINIGAME_CONTRACT(KvTubesMinigame, {.board = TubesBoard({{"R", "R", "R", "R", "B"}, {}, {"B", "B", "B"}}, 5),
                                    .solve =
                                        [](MinigameHarness& h, KvTubesMinigame&) {
                                          h.TapAt(TubeAt(0));
                                          h.RunFor(2);
                                          h.TapAt(TubeAt(2));
                                        },
                                    .lock = [](MinigameHarness& h, KvTubesMinigame& b) {
                                      // Lift from the first tube with objects, or put back what is lifted.
                                      engine::SceneObject* from = b.selectedTube.get();
                                      for (int i = 0; !from && i < 3; ++i)
                                        if (h.scene().Find("Tube" + std::to_string(i))->transform().childCount() > 0)
                                          from = h.scene().Find("Tube" + std::to_string(i));
                                      h.PressAt(from->transform().position());
                                      h.ReleaseTouch();
                                    }});

class TubesMinigameTest : public MinigameHarness {
 public:
  KvTubesMinigame* Board(const std::vector<std::vector<std::string>>& stacks, int capacity = 4,
                         const Json& extra = Json::object()) {
    board = AuthorComponent<KvTubesMinigame>(TubesBoard(stacks, capacity, extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Tubes");
    AddStrayPuzzle();
    Note(board->completed, "completed");
    Step();
    return board;
  }
  engine::SceneObject* Tube(int i) { return scene().Find("Tube" + std::to_string(i)); }
  std::vector<std::string> Stack(int i) {
    std::vector<std::string> names;
    for (const engine::SceneObject* o : Tube(i)->transform().children()) names.push_back(o->name());
    return names;
  }
  void Settle() { ASSERT_TRUE(RunUntil([&] { return InputUnlocked() && (board->canClick || board->won); }, 5)); }

  KvTubesMinigame* board = nullptr;
};

TEST_F(TubesMinigameTest, APressLiftsTheTopObjectAndASecondLandsItOnTheLowestFreePlaceByWayOfThePointAbove) {
  ASSERT_NE(Board({{"R", "B"}, {"G"}, {}}), nullptr);
  TapEmpty();
  engine::SceneObject* top = &Tube(0)->transform().GetChild(1)->gameObject();
  TapAt(TubeAt(0));
  EXPECT_TRUE(InputLocked());
  EXPECT_FALSE(board->canClick);
  EXPECT_EQ(top->transform().parent(), &scene().Find("Tubes")->transform());
  EXPECT_EQ(board->selectedObject.get(), top);
  ExpectNear(board->selectedObjectInitialLocation, {0, 1.125f, 0});
  EXPECT_EQ(board->upPosition, engine::Vector3(0, 3.5f, 0));  // tubeHeight + objectMoveAboveDistance
  Settle();
  EXPECT_EQ(top->transform().localPosition(), engine::Vector3(0, 3.5f, 0));
  EXPECT_THAT(Stack(0), ElementsAre("R"));

  // Onto tube 1, which holds one object: place 4 - 1 - 1 = 2, just above it.
  TapAt(TubeAt(1));
  EXPECT_TRUE(InputLocked());
  const engine::Vector3 above{-1, 1.5f, 0};  // the tube's top + 0.5
  float closestToAbove = 100;
  while (InputLocked() && now() < 10) {
    closestToAbove = std::min(closestToAbove, (top->transform().position() - above).magnitude());
    Step();
  }
  EXPECT_LT(closestToAbove, 1e-4f);
  EXPECT_THAT(Stack(1), ElementsAre("G", "B"));
  ExpectNear(top->transform().position(), {-1, -0.875f, 0});
  EXPECT_EQ(board->selectedObject.get(), nullptr);
  EXPECT_EQ(board->selectedTube.get(), nullptr);
  EXPECT_TRUE(board->canClick);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);  // every press reached the other puzzle as well
}

// A board in front of the room (a close-up at z -6) moves its objects in its own plane: the move
// takes as long as the way across and down, and the object lands at its tube's depth.
TEST_F(TubesMinigameTest, AMoveOnABoardAwayFromDepthZeroStaysInTheBoardsPlane) {
  ASSERT_NE(Board({{"R", "B"}, {}, {}}), nullptr);
  scene().Find("Tubes")->transform().SetPosition({-3, -2, -6});
  engine::SceneObject* top = &Tube(0)->transform().GetChild(1)->gameObject();
  TapAt(TubeAt(0));
  Settle();
  const double start = now();
  TapAt(TubeAt(2));
  float farthest = 0;
  while (InputLocked() && now() < 10) {
    farthest = std::max(farthest, std::abs(top->transform().position().z + 6));
    Step();
  }
  EXPECT_LT(farthest, 1e-4f);
  // 4 across and 3.125 down at 4 units a second, and a frame to give the lock back.
  EXPECT_LT(now() - start, (4 + 3.125) / 4 + 0.1);
  EXPECT_THAT(Stack(2), ElementsAre("B"));
  ExpectNear(top->transform().position(), {1, -1.625f, -6});
}

TEST_F(TubesMinigameTest, FullAndEmptyTubesRefuseAndAPutBackNeverWins) {
  ASSERT_NE(Board({{"R", "R", "R", "R"}, {"B", "B", "B", "B"}, {}}), nullptr);
  TapAt(TubeAt(2));  // empty, nothing lifted
  EXPECT_EQ(board->selectedTube.get(), nullptr);
  EXPECT_TRUE(InputUnlocked());

  TapAt(TubeAt(0));
  Settle();
  TapAt(TubeAt(1));  // full: the object stays lifted
  Settle();
  EXPECT_EQ(board->selectedTube.get(), Tube(0));
  EXPECT_THAT(Stack(1), ElementsAre("B", "B", "B", "B"));

  TapAt(TubeAt(0));  // back into its own tube: the layout is solved, but a put-back tests nothing
  Settle();
  EXPECT_THAT(Stack(0), ElementsAre("R", "R", "R", "R"));
  ExpectNear(Tube(0)->transform().GetChild(3)->localPosition(), {0, 1.125f, 0});
  EXPECT_EQ(board->selectedTube.get(), nullptr);
  EXPECT_FALSE(board->won);
  EXPECT_EQ(log.Count("DONE"), 0);

  // Any tube with room takes any object: away and back again wins.
  TapAt(TubeAt(0));
  Settle();
  TapAt(TubeAt(2));
  Settle();
  EXPECT_THAT(Stack(2), ElementsAre("R"));
  EXPECT_FALSE(board->won);
  TapAt(TubeAt(2));
  Settle();
  TapAt(TubeAt(0));
  ASSERT_TRUE(RunUntil([&] { return InputUnlocked(); }, 5));
  EXPECT_TRUE(board->won);
  EXPECT_FALSE(board->canClick);
  EXPECT_EQ(log.Count("DONE"), 1);
  EXPECT_THAT(journal, ElementsAre("completed", "complete Tubes"));

  TapAt(TubeAt(1));  // solved: presses are ignored
  EXPECT_EQ(board->selectedTube.get(), nullptr);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TubesMinigameTest, ASolvedTubeHoldsExactlyFourOfOneKindWhateverTheCapacity) {
  struct Case {
    const char* what;
    int capacity;
    std::vector<std::vector<std::string>> stacks;  // tube 0's top goes onto tube 1
    bool wins;
  };
  const Case cases[] = {
      {"four and four of five", 5, {{"R", "R", "R", "R", "B"}, {"B", "B", "B"}}, true},
      {"five of a kind of five", 5, {{"R"}, {"R", "R", "R", "R"}}, false},
      {"four of two kinds", 4, {{"B", "B", "B", "R"}, {"R", "R", "B"}, {"B"}}, false},
      {"four and one empty", 4, {{"R"}, {"R", "R", "R"}, {}}, true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.stacks, c.capacity), nullptr) << c.what;
    TapAt(TubeAt(0));
    Settle();
    TapAt(TubeAt(1));
    Settle();
    EXPECT_EQ(board->won, c.wins) << c.what;
    EXPECT_EQ(Count("complete Tubes"), c.wins ? 1 : 0) << c.what;
    EXPECT_TRUE(InputUnlocked()) << c.what;
    scene().DestroyImmediate(scene().Find("Tubes"));
    scene().DestroyImmediate(&board->gameObject());
    scene().DestroyImmediate(&stray->gameObject());
    journal.clear();
  }
}

TEST_F(TubesMinigameTest, AFingerStillDownWhenTheLiftEndsTakesNoSecondPress) {
  ASSERT_NE(Board({{"R", "B"}, {}}), nullptr);
  PressAt(TubeAt(0));
  RunFor(1);  // the lift ends and gives the lock back under the finger
  ASSERT_TRUE(InputUnlocked());
  ReleaseTouch();
  Step();
  EXPECT_EQ(board->selectedTube.get(), Tube(0));  // still lifted: no put-back
  EXPECT_EQ(stray->presses, 1);
  TapAt(TubeAt(1));
  Settle();
  EXPECT_THAT(Stack(1), ElementsAre("B"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TubesMinigameTest, ASpeedNotAboveZeroMovesAtOnce) {
  ASSERT_NE(Board({{"R", "B"}, {}}, 4, {{"moveSpeed", 0}}), nullptr);
  engine::SceneObject* top = &Tube(0)->transform().GetChild(1)->gameObject();
  TapAt(TubeAt(0));
  EXPECT_EQ(top->transform().localPosition(), engine::Vector3(0, 3.5f, 0));
  Settle();
  TapAt(TubeAt(1));
  ExpectNear(top->transform().position(), {-1, -1.625f, 0});  // place 3, the bottom
  Settle();
  EXPECT_THAT(Stack(1), ElementsAre("B"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TubesMinigameTest, ATubeOfObjectsOnlyNamesItsKindsAndTopObject) {
  ASSERT_NE(Board({{"R", "B"}, {}}, 4, {{"tubeObjects", {{{"objectSample", GridBoard::Ref("tube1")}, {"colorName", "red"}}}}}), nullptr);
  EXPECT_EQ(board->FindTopObject(Tube(0))->name(), "B");
  EXPECT_EQ(board->FindTopObject(Tube(1)), nullptr);
  EXPECT_EQ(board->FindTopObject(scene().Find("Tubes")), nullptr);  // not a listed tube
  EXPECT_EQ(board->GetObjectByColorName("red"), Tube(1));
  EXPECT_EQ(board->GetObjectByColorName("blue"), nullptr);
}

// The layout tool: tubes of a 1 x 3 sprite and objects of a 1 x 1 sprite, paddings 0.1 left and
// right and 0.2 top and bottom, so every object is scaled by 0.8.
constexpr const char* kTubesLayout = R"({
  "assets": [{"type": "Sprite", "id": "tall", "fields": {"size": [100, 300]}},
             {"type": "Sprite", "id": "unit", "fields": {"size": [100, 100]}}],
  "templates": [
    {"id": "tubeSample", "name": "Tube", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": {"ref": "tall"}}}, {"type": "BoxCollider2D", "fields": {"size": [1, 3]}}]},
    {"id": "red", "name": "Red", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}]},
    {"id": "blue", "name": "Blue", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}]}],
  "objects": [
    {"id": "spawn", "name": "Spawn", "position": [-3, -2, 0]},
    {"name": "Board", "components": [{"type": "KvTubesMinigame", "fields": {
      "tubeSample": {"ref": "tubeSample"}, "spawnParent": {"ref": "spawn"}, "tubesDistance": 1,
      "objectDistance": 0.05, "objectMoveAboveDistance": 0.5, "moveSpeed": 8,
      "padding": {"top": 0.2, "bottom": 0.2, "left": 0.1, "right": 0.1},
      "tubeObjects": [{"objectSample": {"ref": "red"}, "colorName": "red"}, {"objectSample": {"ref": "blue"}, "colorName": "blue"}],
      "tubes": [{"colorNames": ["", "red", "blue", "red"]}, {"colorNames": ["", "", "", ""]}]}}]}]})";

TEST_F(TubesMinigameTest, TheLayoutToolPlacesTubesAndObjectsByItsFormulaAndTheBoardPlays) {
  board = AuthorComponent<KvTubesMinigame>(kTubesLayout);
  ASSERT_NE(board, nullptr);
  AddMarker(&board->gameObject(), "Tubes");
  const engine::MethodInfo* generate = board->GetType().FindMethod("Generate", 0);
  ASSERT_NE(generate, nullptr);
  generate->call(board, {});
  EXPECT_EQ(board->tubeHeight, 3);
  EXPECT_EQ(board->tubeWidth, 1);
  EXPECT_FLOAT_EQ(board->scaleFactor, 0.8f);  // min((1 - 0.2) / 1, (3 - 0.4) / 3)
  EXPECT_EQ(log.Count("current spawn object location is 0.600000"), 1);
  ASSERT_EQ(board->objectsPositions.size(), 4u);
  const float ys[] = {3.15f, 2.3f, 1.45f, 0.6f};  // from the bottom: + 0.8 + 0.05 each
  for (size_t k = 0; k < 4; ++k) ExpectNear(board->objectsPositions[k], {0.5f, ys[k], 0}, 1e-4f);

  engine::SceneObject* first = board->tubes[0].tubeObjects.get();
  engine::SceneObject* second = board->tubes[1].tubeObjects.get();
  ASSERT_TRUE(first && second);
  ExpectNear(first->transform().position(), {-2.5f, -0.5f, 0});
  ExpectNear(second->transform().position(), {-0.5f, -0.5f, 0});  // a tube width and tubesDistance on
  ASSERT_EQ(first->transform().childCount(), 3);
  const char* bottomFirst[] = {"Red(Clone)", "Blue(Clone)", "Red(Clone)"};
  for (int n = 0; n < 3; ++n) {
    const engine::Transform* o = first->transform().GetChild(n);
    EXPECT_EQ(o->gameObject().name(), bottomFirst[n]);
    ExpectNear(o->position(), {-2.5f, -2 + ys[3 - n], 0}, 1e-4f);
    ExpectNear(o->localScale(), {0.8f, 0.8f, 1}, 1e-6f);
  }
  EXPECT_EQ(second->transform().childCount(), 0);

  // Played: the top object moves onto the empty tube's bottom place.
  AddStrayPuzzle();
  Step();
  TapAt({-2.5f, -0.5f, 0});
  Settle();
  TapAt({-0.5f, -0.5f, 0});
  Settle();
  ASSERT_EQ(second->transform().childCount(), 1);
  ExpectNear(second->transform().GetChild(0)->position(), {-0.5f, -1.4f, 0}, 1e-4f);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
