#include "puzzles/rotation/kv_rotate_minigame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "level/reactions/reaction_object.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;
using CompletionType = ReactionObject::CompletionType;

// Parts "P0".. in a row at (k - 4.5, 0), part k turned to angles[k] degrees and solved at 0; each
// swings about its pivot "Pivot k", one unit above it. Initialised as soon as it wakes.
std::string PivotRotateBoard(const std::vector<float>& angles, const Json& extra = Json::object()) {
  const int n = int(angles.size());
  GridBoard row(1, n, "P");
  row.Origin({-4.5f, 0}).CellComponents(Json::array({{{"type", "ClickEventObject"}}, {{"type", "ReactionObject"}}}));
  GridBoard pivots(1, n, "Pivot");
  pivots.Origin({-4.5f, 1}).Holder("Pivots", "pivots");
  Json parts = Json::array();
  for (int k = 0; k < n; ++k) parts.push_back({{"obj", row.CellRef(k)}, {"correctAngle", 0}, {"rotationCenter", pivots.CellRef(k)}});
  Json fields{{"enableOnStart", true}, {"parts", parts}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  Json doc = Json::parse(row.Document({{"type", "KvRotateMinigame"}, {"fields", fields}}));
  for (int k = 0; k < n; ++k) doc["objects"][0]["children"][size_t(k)]["rotation"] = {0, 0, angles[size_t(k)]};
  doc["objects"].push_back(Json::parse(pivots.Document(Json::array()))["objects"][0]);
  return doc.dump();
}

// The second part a step above its solved angle: one tap solves it.
MINIGAME_CONTRACT(KvRotateMinigame, {.board = PivotRotateBoard({0, 45}), .solve = [](MinigameHarness& h, KvRotateMinigame&) {
                                       h.SubscribeReactions();
                                       h.Broadcast("part02");
                                     }});

class RotateMinigameTest : public MinigameHarness {
 public:
  KvRotateMinigame* Board(const std::vector<float>& angles, const Json& extra = Json::object()) {
    board = AuthorComponent<KvRotateMinigame>(PivotRotateBoard(angles, extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Pivots");
    AddStrayPuzzle();
    SubscribeReactions();
    Step();
    return board;
  }
  void Clear() {
    for (const char* name : {"Cells", "Pivots", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
    log.Clear();
  }
  engine::Transform& Part(int k) { return scene().Find("P" + std::to_string(k))->transform(); }
  float Z(int k) { return Part(k).localEulerAngles().z; }
  static engine::Vector3 Home(int k) { return {float(k) - 4.5f, 0, 0}; }
  // Home of part k turned by `degrees` about its pivot (counter-clockwise for positive).
  static engine::Vector3 Swung(int k, float degrees) {
    const float a = (degrees - 90) * engine::kDeg2Rad;
    return Home(k) + engine::Vector3(std::cos(a), 1 + std::sin(a), 0);
  }
  bool TurnEnds(double seconds = 1) {
    return RunUntil([] { return !KvRotateMinigame::blocking; }, seconds);
  }

  KvRotateMinigame* board = nullptr;
};

TEST_F(RotateMinigameTest, EachBroadcastSwingsItsPartOneStepAboutItsPivotTheAngleFalling) {
  struct Case {
    const char* id;
    CompletionType type;
    int turned;  // the part that swings, or -1
  };
  const Case cases[] = {{"part01", CompletionType::Normal, 0},   {"part02", CompletionType::Undone, 1},
                        {"part010", CompletionType::Normal, 9},  {"part010", CompletionType::Undone, 9},
                        {"part10", CompletionType::Normal, -1},  {"part03", CompletionType::BeforeHint, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(Board(std::vector<float>(10, 90)), nullptr);
    TapEmpty();
    Broadcast(c.id, c.type);
    if (c.turned < 0) {
      EXPECT_FALSE(KvRotateMinigame::blocking);
      for (int k = 0; k < 10; ++k) EXPECT_EQ(Z(k), 90);
      Clear();
      continue;
    }
    EXPECT_TRUE(KvRotateMinigame::blocking);
    // Steps of round(45 x 10 / 64) = 7 degrees a frame: seven frames reach 49, then the snap.
    EXPECT_EQ(Z(c.turned), 83);
    RunFrames(6);
    EXPECT_EQ(Z(c.turned), 41);
    Step();
    EXPECT_FALSE(KvRotateMinigame::blocking);
    EXPECT_EQ(Z(c.turned), 45);
    ExpectNear(Part(c.turned).position(), Swung(c.turned, -45), 1e-4f);
    for (int k = 0; k < 10; ++k)
      if (k != c.turned) EXPECT_EQ(Z(k), 90) << k;
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 1);
    Clear();
  }
  EXPECT_EQ(KvRotateMinigame::ToString(0), "01");
  EXPECT_EQ(KvRotateMinigame::ToString(8), "09");
  EXPECT_EQ(KvRotateMinigame::ToString(9), "010");
  EXPECT_EQ(KvRotateMinigame::ToString(10), "11");
}

TEST_F(RotateMinigameTest, TheLastPartAtItsAngleFinishesOnceAndEveryPartSpinsThreeHundredFiftyNineDegrees) {
  ASSERT_NE(Board({0, 45, 0}), nullptr);
  Broadcast("part02");
  ASSERT_TRUE(TurnEnds());
  EXPECT_EQ(log.Count(KvRotateMinigame::kFinishedLog), 1);
  EXPECT_EQ(Count("complete Pivots"), 1);
  EXPECT_EQ(board->angle, 359);
  EXPECT_EQ(board->rotationSpeed, 0.5f);
  // The winning turn cleared the block: a tap during the spin is taken and swings 359 degrees.
  EXPECT_FALSE(KvRotateMinigame::blocking);
  Broadcast("part01");
  EXPECT_TRUE(TurnEnds(3));  // the victory spins end, in about two seconds
  for (int k = 1; k < 3; ++k) EXPECT_EQ(Z(k), 1) << k;  // one degree short of a full turn
  ExpectNear(Part(1).position(), Swung(1, -45 - 359), 1e-3f);  // the tap, then the spin
  RunFor(3);
  EXPECT_EQ(Z(0), 2);  // its victory spin and the tap's own
  EXPECT_EQ(Count("complete Pivots"), 1);
  // A later initialisation takes the step back; the speed stays.
  board->InitializeGame();
  EXPECT_EQ(board->angle, 45);
  EXPECT_EQ(board->rotationSpeed, 0.5f);
}

TEST_F(RotateMinigameTest, AThousandFramesASecondStillEndEveryTurn) {
  ASSERT_NE(Board({90, 90}), nullptr);
  Step(0.001);
  Broadcast("part01");
  // round(0.001 x 45 x 10) is 0: a degree a frame instead, 45 frames.
  RunFrames(44, 0.001);
  EXPECT_TRUE(KvRotateMinigame::blocking);
  EXPECT_EQ(Z(0), 45);
  RunFrames(2, 0.001);
  EXPECT_FALSE(KvRotateMinigame::blocking);
  EXPECT_EQ(Z(0), 45);
}

TEST_F(RotateMinigameTest, ATurnKeepsTheStepAndSpeedItBeganWith) {
  ASSERT_NE(Board({90, 90}), nullptr);
  Broadcast("part01");
  board->angle = 10;
  board->rotationSpeed = 100;
  ASSERT_TRUE(TurnEnds());
  EXPECT_EQ(Z(0), 45);
}

TEST_F(RotateMinigameTest, ASpeedThatIsNotAboveZeroLandsAtOnce) {
  for (float speed : {0.0f, -5.0f}) {
    ASSERT_NE(Board({90, 90}, {{"rotationSpeed", speed}}), nullptr);
    Broadcast("part02");
    EXPECT_EQ(Z(1), 45) << speed;
    EXPECT_FALSE(KvRotateMinigame::blocking) << speed;
    Clear();
  }
}

TEST_F(RotateMinigameTest, ATapDuringAnOrdinaryTurnIsIgnoredAndASecondInitialisationAddsNoSecondTap) {
  ASSERT_NE(Board({90, 90}), nullptr);
  board->EnableMinigame();
  EXPECT_EQ(Part(0).gameObject().GetComponent<ReactionObject>()->reactionEvents.size(), 2u);
  Broadcast("part01");
  Broadcast("part02");
  ASSERT_TRUE(TurnEnds());
  EXPECT_EQ(Z(0), 45);  // once, not twice
  EXPECT_EQ(Z(1), 90);
}

TEST_F(RotateMinigameTest, ABoardDeactivatedMidTurnClearsTheClassBlock) {
  ASSERT_NE(Board({90, 90}), nullptr);
  Broadcast("part01");
  ASSERT_TRUE(KvRotateMinigame::blocking);
  board->gameObject().SetActive(false);
  EXPECT_FALSE(KvRotateMinigame::blocking);
  board->gameObject().SetActive(true);
  Broadcast("part02");
  ASSERT_TRUE(TurnEnds());
  EXPECT_EQ(Z(1), 45);
}

}  // namespace
}  // namespace minigame_testing
