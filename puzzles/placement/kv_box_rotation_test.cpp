/*
 * Plays KvBoxRotation through simulated touches on a board authored as JSON. BoxBoard builds the
 * scene text, and the fixture's Board() loads it, records fired event lists in the journal, adds a
 * second puzzle that counts the touches it hears, and opens the board. Tests then tap, drag and
 * let time run past the input locks before the next touch. The counts of the second puzzle show
 * whether a touch was let through or swallowed by a lock.
 */
#include "puzzles/placement/kv_box_rotation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two locks differ in length, and Settle waits for the longer one, so it covers both.
constexpr float kBoxArrowLock = 0.5f, kBoxPlaceLock = 0.25f;

// A box of `faces` faces; face i has the views V<i>L, V<i>F, V<i>R under "Views" (those around
// face 0 shown) and the object O<i> at (-3 + 2i, -2) (a sprite of order 4, z -1). The drop spot
// (2 x 2) at (0, 1.5), the arrows at (-6, 1.5) and (6, 1.5). Input is locked kBoxArrowLock after an
// arrow and kBoxPlaceLock after a face takes its object.
std::string BoxBoard(int faces = 4, bool canPlay = false) {
  Json views = Json::array(), objects = Json::array(), slots = Json::array();
  // Has to match what ShowViews(true) gives for face 0, because Start() shows nothing itself. Four
  // faces give V0F, V3L and V1R; two faces give V0F, V1L and V1R.
  auto shownAtStart = [faces](int face, char side) {
    return (side == 'F' && face == 0) || (side == 'L' && face == faces - 1) || (side == 'R' && face == 1);
  };
  for (int i = 0; i < faces; ++i) {
    const std::string n = std::to_string(i);
    Json slot{{"correctObject", GridBoard::Ref("o" + n)}, {"placeEventDuration", kBoxPlaceLock}};
    for (char side : {'L', 'F', 'R'}) {
      const std::string id = "v" + n + side;
      views.push_back({{"id", id}, {"name", "V" + n + side}, {"active", shownAtStart(i, side)}});
      slot[side == 'L' ? "leftView" : side == 'F' ? "frontView" : "rightView"] = GridBoard::Ref(id);
    }
    slots.push_back(slot);
    // The order 4 differs from the drag order 20, and z -1 from the touch points' 0, so the tests
    // can tell a restored order and a kept depth from the values used in a drag.
    objects.push_back(
        {{"id", "o" + n},
         {"name", "O" + n},
         {"position", {-3 + 2 * i, -2, -1}},
         {"components", Json::array({{{"type", "BoxCollider2D"}}, {{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 4}}}}})}});
  }
  auto at = [](const char* id, const char* name, float x, float y, float size) {
    return Json{{"id", id},
                {"name", name},
                {"position", {x, y, 0}},
                {"components", Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {size, size}}}}}})}};
  };
  // The spot spans x -1 to 1 and y 0.5 to 2.5. Changing its size or place affects the tests that
  // release near its edge or above it.
  Json doc = Json::array({{{"name", "Views"}, {"children", views}},
                          {{"name", "Objects"}, {"children", objects}},
                          at("spot", "DropSpot", 0, 1.5f, 2),
                          at("left", "LeftArrow", -6, 1.5f, 1),
                          at("right", "RightArrow", 6, 1.5f, 1)});
  doc.push_back({{"name", "Board"},
                 {"components", Json::array({{{"type", "KvBoxRotation"},
                                              {"fields", {{"canPlay", canPlay},
                                                          {"dropSpot", GridBoard::Ref("spot")},
                                                          {"leftArrow", GridBoard::Ref("left")},
                                                          {"rightArrow", GridBoard::Ref("right")},
                                                          {"slots", slots},
                                                          {"spriteOrderOnDrag", 20},
                                                          {"ArrowClickEventDuration", kBoxArrowLock}}}}})}});
  return Json{{"objects", doc}}.dump();
}

const engine::Vector3 kBoxDropSpot{0, 1.5f, 0}, kBoxLeftArrow{-6, 1.5f, 0}, kBoxRightArrow{6, 1.5f, 0};
// Repeats the x and y that BoxBoard gives the objects: face 2 is at -3 + 4 = 1. Both formulas must
// change together.
engine::Vector3 BoxFaceObjectAt(int i) { return {float(-3 + 2 * i), -2, 0}; }

// Face 0 takes O0, a left turn brings face 1, which takes O1. An arrow holds the lock a moment.
MINIGAME_CONTRACT(KvBoxRotation, {.board = BoxBoard(2, true),
                                  .solve =
                                      [](MinigameHarness& h, KvBoxRotation&) {
                                        CarryTo(h, BoxFaceObjectAt(0), kBoxDropSpot);
                                        // Without this wait the tap on the arrow would fall into
                                        // the placement's lock and face 1 would not come to the
                                        // front.
                                        h.RunFor(kBoxPlaceLock + 0.1);
                                        h.TapAt(kBoxLeftArrow);
                                        h.RunFor(kBoxArrowLock + 0.1);
                                        CarryTo(h, BoxFaceObjectAt(1), kBoxDropSpot);
                                      },
                                  .lock = [](MinigameHarness& h, KvBoxRotation&) { h.TapAt(kBoxLeftArrow); }});

// Holds the board under test and the helpers that read the scene. A test calls Board() first,
// since that is where the journal, the marker and the counting puzzle are set up.
class BoxRotationTest : public MinigameHarness {
 public:
  KvBoxRotation* Board(int faces = 4) {
    board = AuthorComponent<KvBoxRotation>(BoxBoard(faces));
    // A null result lets the test stop at its own ASSERT instead of crashing here.
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Box");
    AddStrayPuzzle();
    Note(board->leftButtonClick, "left");
    Note(board->rightButtonClick, "right");
    Note(board->complete, "complete");
    // The journal names the face by its index, so a test can tell which face accepted an object.
    for (size_t i = 0; i < board->slots.size(); ++i) Note(board->slots[i].placedEvent, "placed " + std::to_string(i));
    Step();
    // The board is authored closed and opened through the registered property, so the name and the
    // setter are exercised too.
    WireCall(*board, "CanPlay", engine::Value(true));
    return board;
  }
  engine::SceneObject* Obj(const std::string& name) { return scene().Find(name); }
  // Walks the children rather than looking names up, and reports the active ones in authored
  // order.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (engine::SceneObject* v : Obj("Views")->transform().children())
      if (v->activeSelf()) out.push_back(v->name());
    return out;
  }
  int Order(const std::string& name) { return Obj(name)->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
  // Lets the lock of an arrow or of a placement run out.
  void Settle() { RunFor(kBoxArrowLock + 0.1); }

  KvBoxRotation* board = nullptr;
};

TEST_F(BoxRotationTest, TheArrowsTurnTheBoxOneFaceAndLockInputForTheirDuration) {
  struct Case {
    std::vector<engine::Vector3> taps;
    int front;
    std::vector<std::string> shown;
    std::vector<std::string> heard;
  };
  // One right turn from face 0 wraps to face 3, with V2L and V0R beside it. Four left turns make a
  // full circle back to face 0.
  const Case cases[] = {
      {{kBoxLeftArrow}, 1, {"V0L", "V1F", "V2R"}, {"left"}},
      {{kBoxRightArrow}, 3, {"V0R", "V2L", "V3F"}, {"right"}},
      {{kBoxLeftArrow, kBoxLeftArrow, kBoxLeftArrow, kBoxLeftArrow}, 0, {"V0F", "V1R", "V3L"}, {"left", "left", "left", "left"}},
      {{kBoxRightArrow, kBoxLeftArrow}, 0, {"V0F", "V1R", "V3L"}, {"right", "left"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    // This touch on empty space is heard by the counting puzzle, which is why the expected count
    // below is the taps plus one.
    TapEmpty();
    for (engine::Vector3 tap : c.taps) {
      TapAt(tap);
      EXPECT_TRUE(InputLocked());
      // The next tap of the case would be swallowed if the lock were still on.
      Settle();
    }
    EXPECT_EQ(board->activeSlotIndex, c.front);
    std::vector<std::string> shown = Shown();
    // Sorted by name so that the comparison is about which views show, not about their order in
    // the scene.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(journal, c.heard);
    EXPECT_TRUE(board->canClick);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, int(c.taps.size()) + 1);
    // The cases share one scene, and the next one creates objects with the same names; leftovers
    // would confuse lookups by name.
    for (const char* name : {"Views", "Objects", "DropSpot", "LeftArrow", "RightArrow", "Board", "Stray puzzle"})
      scene().DestroyImmediate(Obj(name));
    journal.clear();
  }
}

TEST_F(BoxRotationTest, NoTouchComesThroughWhileAnArrowsLockLasts) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt(kBoxLeftArrow);
  // Now 0.45 of the 0.5 seconds have passed. The later 0.1 brings it to 0.55, just past the end of
  // the lock.
  RunFor(kBoxArrowLock - 0.05);
  TapAt(kBoxLeftArrow);  // still locked: not even the other puzzle hears it
  EXPECT_EQ(board->activeSlotIndex, 1);
  // The empty tap and the first arrow tap; the second arrow tap is missing because of the lock.
  EXPECT_EQ(stray->presses, 2);
  RunFor(0.1);
  EXPECT_TRUE(InputUnlocked());
  TapAt(kBoxLeftArrow);
  EXPECT_EQ(board->activeSlotIndex, 2);
  Settle();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(BoxRotationTest, AFingerStillDownWhenAnArrowsLockLiftsTurnsNothingMore) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(kBoxLeftArrow);  // the lock lifts the finger at once: the other puzzle hears an early release
  EXPECT_EQ(stray->releases, 2);
  // The count is cut to a whole number, (0.5 + 0.1) * 64 = 38.4 giving 38, and must still outlast
  // the lock, as the next check requires.
  HoldFor(int((kBoxArrowLock + 0.1) * 64));
  EXPECT_TRUE(InputUnlocked());
  DragTo({-6, 0.5f, 0}, 3);  // the same finger, still down, moves on and lifts
  ReleaseTouch();
  EXPECT_EQ(board->activeSlotIndex, 1);
  EXPECT_FALSE(board->isHolding);
  EXPECT_THAT(journal, ElementsAre("left"));
  EXPECT_TRUE(board->canClick);
  TapAt(kBoxRightArrow);  // and the board plays on
  EXPECT_EQ(board->activeSlotIndex, 0);
  Settle();
  EXPECT_TRUE(InputUnlocked());
  // The empty tap and the two arrow taps: the finger that stayed down through the lock counts as
  // one press.
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(BoxRotationTest, OnlyTheFrontFacesObjectIsTakenAnyOtherGoesBackWhereItWasPickedUp) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  // Face 0 is in front, so O2 can be picked up but not accepted.
  PressAt(BoxFaceObjectAt(2));
  EXPECT_TRUE(board->isHolding);
  EXPECT_EQ(Order("O2"), 20);
  EXPECT_FALSE(Obj("O2")->GetComponent<engine::Collider2D>()->enabled());
  // The point (1, 1) lies on the right edge of the drop spot and still counts as a hit, as the
  // logged name below shows.
  DragTo({1, 1, 0}, 3);
  EXPECT_EQ(Obj("O2")->transform().position(), engine::Vector3(1, 1, -1));
  ReleaseTouch();
  EXPECT_EQ(Obj("O2")->transform().position(), engine::Vector3(1, -2, -1));
  EXPECT_EQ(Order("O2"), 4);
  EXPECT_TRUE(Obj("O2")->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_FALSE(board->selectedObject);
  EXPECT_EQ(log.Count("Released object jeDropSpot"), 1);
  EXPECT_EQ(log.Count("U dropspotu je"), 1);
  EXPECT_FALSE(board->slots[2].isPlaced);
  // A refused drop starts no lock, so the next drag can follow at once.
  EXPECT_TRUE(InputUnlocked());

  // Over empty space it goes back too.
  CarryTo(*this, BoxFaceObjectAt(1), {0, 3.5f, 0});
  EXPECT_EQ(Obj("O1")->transform().position(), engine::Vector3(-1, -2, -1));
  // With nothing under the finger the name is empty and the message is the bare prefix; the
  // earlier message ending in DropSpot is not counted here.
  EXPECT_EQ(log.Count("Released object je"), 1);
  EXPECT_EQ(log.Count("Nije u dropspotu"), 1);

  CarryTo(*this, BoxFaceObjectAt(0), kBoxDropSpot);
  EXPECT_FALSE(board->slots[0].correctObject->activeSelf());  // Find sees active objects only
  EXPECT_TRUE(board->slots[0].isPlaced);
  EXPECT_THAT(journal, ElementsAre("placed 0"));
  EXPECT_EQ(log.Count("Dropovan objekat je O0 a potreban je O0"), 1);
  EXPECT_TRUE(InputLocked());
  RunFor(kBoxPlaceLock + 0.05);
  EXPECT_TRUE(InputUnlocked());
  TapAt(BoxFaceObjectAt(0));  // gone: nothing to pick up there
  EXPECT_FALSE(board->isHolding);
  // The empty tap, the three pick-ups and the tap on the vacated place.
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(BoxRotationTest, EveryFaceWithItsObjectWinsOnceAndClosesTheBox) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  // A left turn before each face but the first keeps the front face equal to the loop index.
  for (int face = 0; face < 4; ++face) {
    if (face > 0) {
      TapAt(kBoxLeftArrow);
      Settle();
    }
    CarryTo(*this, BoxFaceObjectAt(face), kBoxDropSpot);
    RunFor(kBoxPlaceLock + 0.05);
  }
  // The last placement is recorded before the win, and the board's own list before the marker's.
  EXPECT_THAT(journal, ElementsAre("placed 0", "left", "placed 1", "left", "placed 2", "left", "placed 3", "complete",
                                   "complete Box"));
  EXPECT_FALSE(board->canPlay);
  EXPECT_TRUE(board->canClick);  // the placement's lock ran out; the closed board takes nothing
  journal.clear();
  TapAt(kBoxLeftArrow);
  EXPECT_EQ(board->activeSlotIndex, 3);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  // One empty tap, four drags, three turns and the tap on the closed board make nine.
  EXPECT_EQ(stray->presses, 9);
}

TEST_F(BoxRotationTest, AClosedBoxTakesNoTouch) {
  // Authored here instead of through Board(), which would open it.
  board = AuthorComponent<KvBoxRotation>(BoxBoard());
  ASSERT_NE(board, nullptr);
  AddMarker(&board->gameObject(), "Box");
  AddStrayPuzzle();
  Step();
  TapEmpty();
  TapAt(kBoxLeftArrow);
  CarryTo(*this, BoxFaceObjectAt(0), kBoxDropSpot);
  EXPECT_EQ(board->activeSlotIndex, 0);
  EXPECT_TRUE(Obj("O0")->activeSelf());
  EXPECT_EQ(Obj("O0")->transform().position(), engine::Vector3(-3, -2, -1));
  EXPECT_TRUE(InputUnlocked());
  // The touches still reach the other puzzle: a closed board ignores them without locking input.
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
