#include "puzzles/rotation/kv_drag_rotation_wn.h"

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
using engine::testing::kFrame;

// Pieces "Gear0".. (1 x 1 boxes) in a row at x = -3, -1, 1, .., piece k turned to angles[k];
// entry k of the board's `obj` is piece k with the fields of entries[k]. Mini panels "Panel0"..
// (ids "panel0"..) stand above the row, unturned, for entries that link them.
std::string DragDialsBoard(const std::vector<float>& angles, const std::vector<Json>& entries) {
  const int n = int(angles.size());
  GridBoard row(1, n, "Gear");
  row.Origin({-3, 0}).Spacing(2);
  for (int k = 0; k < n; ++k)
    row.Extra({{"id", "panel" + std::to_string(k)}, {"name", "Panel" + std::to_string(k)}, {"position", {-3 + 2 * k, 3, 0}}});
  Json objs = Json::array();
  for (int k = 0; k < n; ++k) {
    Json e{{"obj", row.CellRef(k)}};
    if (k < int(entries.size()))
      for (auto& [key, value] : entries[size_t(k)].items()) e[key] = value;
    objs.push_back(e);
  }
  Json doc = Json::parse(row.Document({{"type", "KvDragRotationWN"}, {"fields", {{"obj", objs}}}}));
  for (int k = 0; k < n; ++k) doc["objects"][0]["children"][size_t(k)]["rotation"] = {0, 0, angles[size_t(k)]};
  return doc.dump();
}

Json DialLink(int k, bool goReverse = false) { return {{"neighbor", GridBoard::Ref("gear" + std::to_string(k))}, {"goReverse", goReverse}}; }

// One piece at its target: a press and release on it wins. With an easing time the lock is held
// until the finish.
MINIGAME_CONTRACT(KvDragRotationWN,
                  {.board = DragDialsBoard({0}, {{{"correctAngle", 0}, {"allowedAngleOffset", 5}, {"rotationTime", 0.5}}}),
                   .solve = [](MinigameHarness& h, KvDragRotationWN&) { h.TapAt({-3, 0, 0}); },
                   .lock = [](MinigameHarness& h, KvDragRotationWN&) { h.TapAt({-3, 0, 0}); }});

class DragDialsTest : public MinigameHarness {
 public:
  KvDragRotationWN* Board(const std::vector<float>& angles, const std::vector<Json>& entries) {
    board = AuthorComponent<KvDragRotationWN>(DragDialsBoard(angles, entries));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Dials");
    AddStrayPuzzle();
    for (auto [list, name] : {std::pair{&board->onClick, "onClick"}, {&board->onStartDrag, "onStartDrag"},
                              {&board->onEndDrag, "onEndDrag"}, {&board->onFinish, "onFinish"}})
      Note(*list, name);
    Step();
    return board;
  }
  void Clear() {
    for (const char* name : {"Cells", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    for (int k = 0; k < 4; ++k)
      if (engine::SceneObject* p = scene().Find("Panel" + std::to_string(k))) scene().DestroyImmediate(p);
    journal.clear();
  }
  static engine::Vector3 At(int k) { return {-3.0f + 2.0f * float(k), 0, 0}; }
  float Z(const std::string& name) { return scene().Find(name)->transform().eulerAngles().z; }
  float Gear(int k) { return Z("Gear" + std::to_string(k)); }
  // Takes piece k at the right of its centre, turns the finger `degrees` around it, lets go.
  void Turn(int k, float degrees, int frames = 6) {
    PressAt(At(k) + engine::Vector3(0.4f, 0, 0));
    DragAround(At(k), degrees, frames);
    ReleaseTouch();
  }

  KvDragRotationWN* board = nullptr;
};

TEST_F(DragDialsTest, AReleaseWinsWhenEveryPieceLiesInItsWindowAroundTheCircle) {
  struct Case {
    float target, offset, angle;
    bool wins;
  };
  const Case cases[] = {
      {0, 10, 355, true},   {0, 10, 8, true},      {0, 10, 11, false},  {0, 10, 349, false},
      {355, 10, 3, true},   {355, 10, 350, true},  {355, 10, 6, false}, {0, 10, 10, true},
      {-90, 10, 275, true}, {-90, 10, 355, false},  // a negative target is its window about 270
      {350, 10, 0, true},                            // the window ending at 360 holds 0
      {710, 370, 345, true},                         // both taken modulo 360: 350 +- 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " +- " << c.offset << " at " << c.angle);
    ASSERT_NE(Board({c.angle}, {{{"correctAngle", c.target}, {"allowedAngleOffset", c.offset}}}), nullptr);
    TapEmpty();
    TapAt(At(0));  // a press and release without movement still checks
    RunFor(0.25);
    EXPECT_EQ(Count("complete Dials"), c.wins ? 1 : 0);
    EXPECT_EQ(Count("onEndDrag"), 1);
    EXPECT_EQ(board->canRotate, !c.wins);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(DragDialsTest, ADragTurnsThePieceAfterTheFingerAndItsNeighboursAgainstOrWithIt) {
  // Gear1 links Gear0 (against), Gear2 (with it) and Panel2 (no piece: passed over); Gear0's own
  // link to Gear3 is not followed.
  ASSERT_NE(Board({0, 0, 0, 0},
                  {{{"correctAngle", 180}, {"minipanelObj", GridBoard::Ref("panel0")}, {"neighbor", {DialLink(3)}}},
                   {{"correctAngle", 180}, {"minipanelObj", GridBoard::Ref("panel1")},
                    {"neighbor", {DialLink(0), DialLink(2, true), Json{{"neighbor", GridBoard::Ref("panel2")}}}}},
                   {{"correctAngle", 180}},
                   {{"correctAngle", 180}}}),
            nullptr);
  TapEmpty();
  Turn(1, 30);
  EXPECT_NEAR(Gear(1), 30, 1e-3f);
  EXPECT_NEAR(Gear(0), 330, 1e-3f);
  EXPECT_NEAR(Gear(2), 30, 1e-3f);
  EXPECT_EQ(Gear(3), 0);
  EXPECT_EQ(Z("Panel2"), 0);
  EXPECT_NEAR(Z("Panel1"), 30, 1e-3f);
  EXPECT_NEAR(Z("Panel0"), 330, 1e-3f);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onStartDrag", "onEndDrag"));  // the check failed silently

  // The next drag starts from where the piece stands; back across 0 the neighbours follow.
  Turn(1, -60);
  EXPECT_NEAR(Gear(1), 330, 1e-3f);
  EXPECT_NEAR(Gear(0), 30, 1e-3f);
  EXPECT_NEAR(Gear(2), 330, 1e-3f);
  TakeJournal();

  // A press beside the pieces takes nothing; a skip changes nothing.
  PressAt({0, 0, 0});
  DragTo({0, 2, 0}, 4);
  ReleaseTouch();
  input->MiniGameSkipped("Dials");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_NEAR(Gear(1), 330, 1e-3f);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(DragDialsTest, AWinningReleaseEasesThePiecesAndFinishesAfterTheLongestEasingUnderTheLock) {
  ASSERT_NE(Board({85, 5, 170},
                  {{{"correctAngle", 90}, {"allowedAngleOffset", 10}, {"rotationTime", 0.5}},
                   {{"correctAngle", 0}, {"allowedAngleOffset", 10}, {"rotationTime", 1}},
                   {{"correctAngle", 180}, {"allowedAngleOffset", 10}, {"rotationTime", 0}}}),
            nullptr);
  TapEmpty();
  TapAt(At(0));
  EXPECT_TRUE(InputLocked());
  EXPECT_EQ(Gear(2), 180);  // no easing time: at once
  RunFor(0.5 + kFrame);
  EXPECT_EQ(Gear(0), 90);
  EXPECT_GT(Gear(1), 0);
  RunFor(0.5 - 3 * kFrame);
  EXPECT_TRUE(InputLocked());
  EXPECT_EQ(Count("complete Dials"), 0);
  RunFor(3 * kFrame);
  EXPECT_EQ(Gear(1), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onStartDrag", "onEndDrag", "onFinish", "complete Dials"));

  // Closed for good: nothing turns and nothing fires.
  Turn(0, 40);
  RunFor(1.5);
  EXPECT_EQ(Gear(0), 90);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(DragDialsTest, PiecesThatAskForEveryPieceAlikeAreNotEased) {
  const std::vector<Json> entries{{{"allNeighborsSameRot", true}, {"allowedAngleOffset", 5}},
                                  {{"allNeighborsSameRot", true}, {"allowedAngleOffset", 5}},
                                  {{"correctAngle", 102}, {"allowedAngleOffset", 10}, {"rotationTime", 0.25}}};
  ASSERT_NE(Board({100, 106, 98}, entries), nullptr);
  TapEmpty();
  TapAt(At(0));  // 106 is 6 from the first piece's 100
  RunFor(0.5);
  EXPECT_EQ(Count("complete Dials"), 0);
  Clear();

  ASSERT_NE(Board({100, 103, 98}, entries), nullptr);
  TapAt(At(2));
  RunFor(0.5);
  EXPECT_EQ(Count("complete Dials"), 1);
  EXPECT_EQ(Gear(0), 100);
  EXPECT_EQ(Gear(1), 103);
  EXPECT_EQ(Gear(2), 102);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1);
}

TEST_F(DragDialsTest, AWinCutShortByClosingTheZoneIsTakenAgainByTheNextRelease) {
  ASSERT_NE(Board({3}, {{{"correctAngle", 0}, {"allowedAngleOffset", 5}, {"rotationTime", 1}}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  RunFor(0.25);
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  board->gameObject().SetActive(true);
  RunFor(2);
  EXPECT_EQ(Count("complete Dials"), 0);
  TapAt(At(0));
  RunFor(1 + kFrame);
  EXPECT_EQ(Count("complete Dials"), 1);
  EXPECT_EQ(Gear(0), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
