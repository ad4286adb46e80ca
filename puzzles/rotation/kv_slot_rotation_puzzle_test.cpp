#include "puzzles/rotation/kv_slot_rotation_puzzle.h"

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

// Slots "Slot0".. (1 x 1 boxes) in a row at y = 1, x = -2, 0, 2, .., each carrying the piece
// "Piece<k>" (no collider); entry k of `slots` is slot k with the fields of entries[k]. The drop
// spot "Drop" is a box at (0, -2), the buttons "Left" and "Right" boxes at (-3, -3) and (3, -3).
// Buttons turn by 45 degrees over half a second; an accepted drop blocks clicks for a quarter.
std::string SlotTurnBoard(const std::vector<Json>& entries, const Json& fields = Json::object()) {
  GridBoard row(1, int(entries.size()), "Slot");
  row.Origin({-2, 1}).Spacing(2);
  Json slots = Json::array();
  for (size_t k = 0; k < entries.size(); ++k) {
    row.Piece(int(k), "Piece" + std::to_string(k));
    Json e{{"rotationSlot", row.CellRef(int(k))}};
    for (auto& [key, value] : entries[k].items()) e[key] = value;
    slots.push_back(e);
  }
  for (auto [id, name, x, y] : {std::tuple{"drop", "Drop", 0, -2}, {"left", "Left", -3, -3}, {"right", "Right", 3, -3}})
    row.Extra({{"id", id}, {"name", name}, {"position", {x, y, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
  Json f{{"canPlay", true},
         {"rotationDegree", 45},
         {"rotationTime", 0.5},
         {"correctPlaceEventDuration", 0.25},
         {"slots", slots},
         {"dropSpotObject", GridBoard::Ref("drop")},
         {"rotateLeftButton", GridBoard::Ref("left")},
         {"rotateRightButton", GridBoard::Ref("right")}};
  for (auto& [key, value] : fields.items()) f[key] = value;
  return row.Document({{"type", "KvSlotRotationPuzzle"}, {"fields", f}});
}

Json PairedSlot(int pair, float start) {
  return {{"startRotation", start},
          {"correctRotation", 0},
          {"hasAlternativeCorrectRotation", true},
          {"alternativeCorrectRotation", 90},
          {"alternativeRotationPairObject", GridBoard::Ref("slot" + std::to_string(pair))}};
}

// One slot at its angle: its piece dropped on the spot solves the board; a button press holds
// the lock for the turn.
MINIGAME_CONTRACT(KvSlotRotationPuzzle, {.board = SlotTurnBoard({{{"correctRotation", 0}}}),
                                         .solve = [](MinigameHarness& h, KvSlotRotationPuzzle&) {
                                           h.PressAt({-2, 1, 0});
                                           h.DragTo({0, -2, 0}, 3);
                                           h.ReleaseTouch();
                                         },
                                         .lock = [](MinigameHarness& h, KvSlotRotationPuzzle&) { h.TapAt({-3, -3, 0}); }});

class SlotTurnTest : public MinigameHarness {
 public:
  KvSlotRotationPuzzle* Board(const std::vector<Json>& entries, const Json& fields = Json::object()) {
    board = AuthorComponent<KvSlotRotationPuzzle>(SlotTurnBoard(entries, fields));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Slots");
    AddStrayPuzzle();
    for (auto [list, name] : {std::pair{&board->completed, "completed"}, {&board->pieceDroppedCorrect, "dropped correct"},
                              {&board->pieceDroppedIncorrect, "dropped incorrect"}, {&board->leftClickEvent, "left"},
                              {&board->rightClickEvent, "right"}})
      Note(*list, name);
    for (size_t k = 0; k < board->slots.size(); ++k) {
      Note(board->slots[k].correct, "slot" + std::to_string(k) + " primary");
      Note(board->slots[k].alternativeCorrect, "slot" + std::to_string(k) + " alternative");
    }
    Step();
    return board;
  }
  void Clear() {
    for (const char* name : {"Cells", "Board", "Drop", "Left", "Right", "Stray puzzle"})
      scene().DestroyImmediate(scene().Find(name));
    journal.clear();
    log.Clear();
  }
  static engine::Vector3 SlotAt(int k) { return {-2.0f + 2.0f * float(k), 1, 0}; }
  // Also once hidden.
  engine::SceneObject* Piece(int k) { return &board->slots[size_t(k)].rotationSlot->transform().GetChild(0)->gameObject(); }
  float Z(int k) { return scene().Find("Slot" + std::to_string(k))->transform().eulerAngles().z; }
  // Takes up slot k's piece and lets it go at `to`; the block of an accepted drop plays out.
  void DropAt(int k, engine::Vector3 to = {0, -2, 0}) {
    PressAt(SlotAt(k));
    DragTo(to, 3);
    ReleaseTouch();
    RunFor(0.25 + kFrame);
  }

  KvSlotRotationPuzzle* board = nullptr;
};

TEST_F(SlotTurnTest, ADropIsAcceptedBelowOneDegreeFromTheSlotsWorldAngle) {
  struct Case {
    float start;
    bool accepted;
  };
  const Case cases[] = {{44.5f, true}, {46, false}, {45.9f, true}, {44, false}, {-315, true}, {405, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ASSERT_NE(Board({{{"startRotation", c.start}, {"correctRotation", 45}}, {{"correctRotation", 0}}}), nullptr);
    TapEmpty();
    DropAt(0);
    EXPECT_EQ(board->slots[0].isPlaced, c.accepted);
    EXPECT_EQ(Piece(0)->activeSelf(), !c.accepted);
    if (c.accepted) {
      EXPECT_THAT(journal, ElementsAre("slot0 primary", "dropped correct"));
      EXPECT_EQ(log.Count("Objekat je prihvacen na PRIMARNOJ rotaciji"), 1);
    } else {
      EXPECT_THAT(journal, ElementsAre("dropped incorrect"));
      EXPECT_EQ(Piece(0)->transform().localPosition(), engine::Vector3());
    }
    EXPECT_EQ(log.Count("WinCheck!"), 1);
    EXPECT_TRUE(board->canClick);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(SlotTurnTest, APairIsAcceptedOnlyWhereBothStandAtTheirPrimaryOrBothAtTheirAlternativeAngles) {
  struct Case {
    float first, second;  // the paired slots' angles; the first is dropped first
    const char* secondDrop;  // what the second drop comes to
  };
  const Case cases[] = {{90, 90, "slot1 alternative"},
                        {90, 0, "dropped incorrect"},
                        {0, 90, "dropped incorrect"},
                        {0, 0, "slot1 primary"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    ASSERT_NE(Board({PairedSlot(1, c.first), PairedSlot(0, c.second)}), nullptr);
    TapEmpty();
    DropAt(0);
    ASSERT_TRUE(board->slots[0].isPlaced);
    EXPECT_EQ(board->slots[0].isPlacedAlternative, c.first == 90);
    TakeJournal();
    DropAt(1);
    EXPECT_EQ(journal.front(), c.secondDrop);
    const bool won = std::string(c.secondDrop) != "dropped incorrect";
    EXPECT_EQ(Count("complete Slots"), won ? 1 : 0);
    EXPECT_EQ(log.Count("GameWon!"), won ? 1 : 0);
    EXPECT_TRUE(InputUnlocked());
    Clear();
  }
}

TEST_F(SlotTurnTest, TheButtonsTurnEverySlotUnderAClickBlock) {
  ASSERT_NE(Board({{{"startRotation", 0}}, {{"startRotation", 90}}}), nullptr);
  TapEmpty();
  TapAt({-3, -3, 0});
  EXPECT_TRUE(InputLocked());
  EXPECT_FALSE(board->canClick);
  EXPECT_THAT(TakeJournal(), ElementsAre("left"));
  RunFor(0.25 - 2 * kFrame);  // the press and the release frames made the first two steps
  EXPECT_NEAR(Z(0), 22.5f, 1e-3f);
  RunFor(0.25 + 2 * kFrame);
  EXPECT_EQ(Z(0), 45);
  EXPECT_EQ(Z(1), 135);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  TapAt({3, -3, 0});
  RunFor(0.5 + kFrame);
  EXPECT_EQ(Z(0), 0);
  EXPECT_EQ(Z(1), 90);
  EXPECT_EQ(board->rotationDegree, 45);
  EXPECT_THAT(journal, ElementsAre("right"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(SlotTurnTest, APieceLetGoAnywhereButTheSpotGoesBackAndFiresNothing) {
  ASSERT_NE(Board({{{"correctRotation", 0}}, {{"correctRotation", 0}}}), nullptr);
  TapEmpty();
  PressAt(SlotAt(0));
  EXPECT_EQ(log.Count("aktivni odabran!"), 1);
  DragTo({1, 3, 0}, 3);
  engine::testing::ExpectNear(Piece(0)->transform().position(), {1, 3, 0});  // under the finger
  DragTo({3, -3, 0}, 3);
  ReleaseTouch();  // on the right button: not the spot
  EXPECT_EQ(Piece(0)->transform().localPosition(), engine::Vector3());
  DropAt(1, EmptyPoint());  // on nothing at all
  EXPECT_EQ(Piece(1)->transform().localPosition(), engine::Vector3());
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(log.Count("WinCheck!"), 0);
  EXPECT_EQ(Z(0), 0);  // the release over the button turned nothing
  // An empty press leaves the click latch as it was, also while a block holds it.
  board->canClick = false;
  PressAt(EmptyPoint());
  ReleaseTouch();
  EXPECT_FALSE(board->canClick);
  board->canClick = true;
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(SlotTurnTest, TheLastPlacedSlotFinishesOnceAndTheButtonsStillTurn) {
  ASSERT_NE(Board({{{"correctRotation", 45}}, {{"startRotation", 90}, {"correctRotation", 135}}}), nullptr);
  TapEmpty();
  DropAt(0);  // at 0 where 45 belongs
  TapAt({-3, -3, 0});
  RunFor(0.5 + kFrame);
  PressAt(SlotAt(0));
  DragTo({0, -2, 0}, 3);
  ReleaseTouch();
  EXPECT_TRUE(InputLocked());  // the block after an accepted drop
  EXPECT_FALSE(board->canClick);
  RunFor(0.25 + kFrame);
  EXPECT_TRUE(InputUnlocked());
  PressAt(SlotAt(0));  // a placed slot is not taken up again
  EXPECT_FALSE(board->isHolding);
  ReleaseTouch();
  TakeJournal();
  DropAt(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("slot1 primary", "dropped correct", "completed", "complete Slots"));
  TapAt({-3, -3, 0});
  RunFor(0.5 + kFrame);
  EXPECT_EQ(Z(1), 180);
  EXPECT_THAT(journal, ElementsAre("left"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SlotTurnTest, APieceHeldWhenTheZoneClosesGoesBackToItsSlot) {
  ASSERT_NE(Board({{{"correctRotation", 0}}}), nullptr);
  TapEmpty();
  PressAt(SlotAt(0));
  DragTo({1, 3, 0}, 3);
  board->gameObject().SetActive(false);
  EXPECT_EQ(Piece(0)->transform().localPosition(), engine::Vector3());
  EXPECT_FALSE(board->isHolding);
  board->gameObject().SetActive(true);
  DragTo({0, -2, 0}, 3);  // the same finger, no longer holding anything
  ReleaseTouch();
  EXPECT_EQ(Piece(0)->transform().localPosition(), engine::Vector3());
  EXPECT_THAT(journal, IsEmpty());
  DropAt(0);
  EXPECT_EQ(Count("complete Slots"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(SlotTurnTest, APairThatIsNotOneOfTheSlotsIsReportedAndTheFirstSlotStandsIn) {
  ASSERT_NE(Board({{{"correctRotation", 0}}, {{"correctRotation", 0}, {"hasAlternativeCorrectRotation", true},
                                             {"alternativeCorrectRotation", 90}, {"alternativeRotationPairObject",
                                                                                  GridBoard::Ref("drop")}}}),
            nullptr);
  EXPECT_EQ(log.Count("KvSlotRotationPuzzle Board" + std::string(KvSlotRotationPuzzle::kNoPairLog)), 1);
  EXPECT_EQ(board->GetIndex(scene().Find("Drop")), 0);
  TapEmpty();
  DropAt(0);  // the first slot placed at its primary angle
  board->slots[1].rotationSlot->transform().SetLocalEulerAngles({0, 0, 90});
  DropAt(1);  // so the stand-in refuses the second slot's alternative
  EXPECT_EQ(Count("dropped incorrect"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
