#include "puzzles/paths/kv_wheels_and_ropes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/paths/kv_wheels_and_ropes_test_grid.h"
#include "puzzles/paths/kv_wheels_and_ropes_wheel.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One colour across the top row of a 3 x 3 grid: drawing along it solves the board.
std::string WheelsAndRopesBoard() { return RopeGridDocument(3, 3, {{0, 0, 0}, {0, 0, 2}}, 1); }

MINIGAME_CONTRACT(KvWheelsAndRopes, {.board = WheelsAndRopesBoard(), .solve = [](MinigameHarness& h, KvWheelsAndRopes&) {
                                       h.PressAt({-1, 1, 0});
                                       h.DragTo({0, 1, 0});
                                       h.DragTo({1, 1, 0});
                                       h.ReleaseTouch();
                                     }});

// Colour 0 ends at 00 and 02, colour 1 at 20 and 22.
class WheelsAndRopesTest : public RopeGridHarness {
 public:
  KvWheelsAndRopes* TwoColours() { return Grid(3, 3, {{0, 0, 0}, {0, 0, 2}, {1, 2, 0}, {1, 2, 2}}, 2); }
  // A registered operation, as authored wiring calls it.
  void Call(const char* name, std::vector<engine::Value> args = {}) {
    const engine::MethodInfo* m = board->GetType().FindMethod(name, int(args.size()));
    ASSERT_NE(m, nullptr) << name;
    m->call(board, std::span<const engine::Value>(args.data(), args.size()));
  }
  engine::SpriteRenderer* FreeSegment() const {
    return board->currentWheel ? board->currentWheel->rope.get() : nullptr;
  }
  float Z(int r, int c) { return W(r, c)->transform().localEulerAngles().z; }
};

TEST_F(WheelsAndRopesTest, APressOnAnEndWheelDrawsAFreeSegmentOfAtMostOneNeighbourDistance) {
  ASSERT_NE(TwoColours(), nullptr);
  EXPECT_FLOAT_EQ(board->originalRopeWidth, 0.25f);
  EXPECT_FLOAT_EQ(board->originalDistance, 1);
  EXPECT_EQ(board->wheels.size(), 9u);
  EXPECT_EQ(board->specialWheels.size(), 4u);
  TapEmpty();
  PressAt(At(0, 0));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  EXPECT_TRUE(board->isDragging);
  EXPECT_EQ(board->selectedSpecialWheel, 0);
  EXPECT_EQ(board->startWheel.get(), W(0, 0));
  ASSERT_EQ(Segments(), 1);
  EXPECT_EQ(scene().Find("Ropes")->transform().children()[0]->name(), "Rope 0");
  ASSERT_NE(FreeSegment(), nullptr);
  EXPECT_EQ(FreeSegment()->sortingOrder, 50);
  EXPECT_EQ(FreeSegment()->color, engine::Color(1, 0, 0, 1));

  struct Case {
    engine::Vector3 offset;  // from the wheel's centre
    float width;
    float angle;
  };
  // The finger stays over the wheel or moves out over the empty corner of the screen.
  const Case cases[] = {{{0, 0.4f, 0}, 0.35f, 90},         // 0.4 of a neighbour distance, upwards
                        {{-0.25f, 0, 0}, 0.3125f, 180},    // a quarter, to the left
                        {{-0.9f, 0.9f, 0}, 0.5f, 135},     // clamped to 2 x w0
                        {{-3, 0, 0}, 0.5f, 180},           // far over the empty screen
                        {{0.25f, -0.25f, 0}, 0.338388f, 315},
                        {{0, 0, 0}, 0.25f, 0}};            // never below w0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    DragTo(At(0, 0) + c.offset);
    ASSERT_NE(FreeSegment(), nullptr);
    EXPECT_NEAR(FreeSegment()->size.x, c.width, 1e-5f);
    EXPECT_FLOAT_EQ(FreeSegment()->size.y, 0.2f);  // the height stays
    EXPECT_NEAR(board->currentWheel->ropeParent->transform().eulerAngles().z, c.angle, 1e-3f);
  }
  ReleaseTouch();
  EXPECT_EQ(Segments(), 0);  // the free segment goes with the release
  EXPECT_FALSE(board->isDragging);
  EXPECT_EQ(board->selectedSpecialWheel, -1);
  EXPECT_EQ(board->startWheel.get(), nullptr);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(WheelsAndRopesTest, PressesOffTheRopesDoNothing) {
  ASSERT_NE(TwoColours(), nullptr);
  TapEmpty();
  TapAt(At(1, 1));  // a plain wheel on no rope
  board->canPlay = false;
  TapAt(At(0, 0));
  board->canPlay = true;
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(Segments(), 0);
  EXPECT_EQ(board->selectedSpecialWheel, -1);
  // A second press while a rope is drawn is not taken either (one finger reaches the board).
  PressAt(At(0, 0));
  board->Pressed({}, engine::Physics2D::OverlapPoint(At(2, 0).xy()));
  EXPECT_EQ(board->selectedSpecialWheel, 0);
  ReleaseTouch();
  EXPECT_THAT(journal, ElementsAre("onClick"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesTest, AReleaseLeavesTheRopeAndAPressInItsMiddleDrawsOnFromThere) {
  ASSERT_NE(TwoColours(), nullptr);
  Draw("00 10 11 12");
  TakeJournal();
  EXPECT_EQ(Ropes(0), "00>10>11>12 | 02");
  EXPECT_EQ(Marks(), "E.E/000/E.E");
  EXPECT_EQ(Segments(), 2);  // 00-10 and the straight run 10-12
  EXPECT_FALSE(board->specialsToSpawn[0].isConnected);
  EXPECT_EQ(W(1, 1)->ropeParent.get(), W(1, 0)->ropeParent.get());
  EXPECT_EQ(W(1, 2)->rope->sortingOrder, 15);
  EXPECT_FLOAT_EQ(W(1, 0)->rope->size.x, 0.75f);  // two neighbour distances

  PressAt(At(1, 1));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  EXPECT_EQ(board->startWheel.get(), W(0, 0));
  EXPECT_EQ(Ropes(0), "00>10>11 | 02");
  EXPECT_EQ(Marks(), "E.E/00./E.E");
  EXPECT_EQ(Segments(), 3);  // the run now ends at 11, and the free one
  EXPECT_FLOAT_EQ(W(1, 0)->rope->size.x, 0.5f);
  DragTo(At(0, 1));
  ReleaseTouch();
  EXPECT_EQ(Ropes(0), "00>10>11>01 | 02");
  EXPECT_EQ(Segments(), 3);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesTest, ADragCutShortByTheZoneClosingEndsAsAReleaseWould) {
  ASSERT_NE(TwoColours(), nullptr);
  DrawHeld("00 10");
  board->gameObject().SetActive(false);  // the zoom zone closes with the finger down
  ReleaseTouch();
  board->gameObject().SetActive(true);
  EXPECT_FALSE(board->isDragging);
  EXPECT_EQ(board->selectedSpecialWheel, -1);
  EXPECT_EQ(Ropes(0), "00>10 | 02");
  EXPECT_EQ(Segments(), 1);  // the free segment went
  TakeJournal();
  PressAt(At(1, 0));  // the next press is taken
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  EXPECT_EQ(board->selectedSpecialWheel, 0);
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesTest, ConnectingSpinsThePathAndAPressOnItsEndBreaksItAgain) {
  ASSERT_NE(TwoColours(), nullptr);
  DrawHeld("00 01 02");
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "connect0"));
  EXPECT_TRUE(board->specialsToSpawn[0].isConnected);
  EXPECT_FALSE(board->isDragging);  // the drag ended with the finger still down
  EXPECT_EQ(board->selectedSpecialWheel, -1);
  EXPECT_EQ(Ropes(0), "00>01>02");
  EXPECT_EQ(Segments(), 1);
  const auto& entry = board->specialsToSpawn[0];
  ASSERT_EQ(entry.spin.size(), 3u);
  ASSERT_EQ(entry.ropeAnim.size(), 1u);
  EXPECT_TRUE(entry.ropeAnim[0]->GetBool("Play"));
  // The wheels turned at once and at the end of the connection's frame; then 5 degrees a frame.
  EXPECT_EQ(Z(0, 1), 10);
  RunFrames(3);
  EXPECT_EQ(Z(0, 0), 25);
  EXPECT_EQ(Z(0, 2), 25);
  EXPECT_EQ(Z(1, 1), 0);
  DragTo(At(1, 2));  // the finger moves on: nothing grows
  ReleaseTouch();
  EXPECT_EQ(Segments(), 1);
  EXPECT_EQ(Z(0, 1), 35);

  // Deactivated, the spin stops with the board's routines; activated again, it starts again.
  board->gameObject().SetActive(false);
  RunFrames(2);
  EXPECT_EQ(Z(0, 1), 35);
  board->gameObject().SetActive(true);
  EXPECT_EQ(Z(0, 1), 40);
  RunFrames(2);
  EXPECT_EQ(Z(0, 1), 50);

  engine::Ref<engine::Animator> anim = entry.ropeAnim[0];
  PressAt(At(0, 2));  // the other end of the connected path
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "deconnect0"));
  EXPECT_FALSE(entry.isConnected);
  EXPECT_TRUE(entry.spin.empty());
  EXPECT_EQ(board->startWheel.get(), W(0, 2));
  EXPECT_EQ(Ropes(0), "00 | 02");
  EXPECT_EQ(Marks(), "E.E/.../E.E");
  EXPECT_EQ(Segments(), 1);  // only the free one at 02
  EXPECT_FALSE(anim);        // the path's segment was destroyed
  RunFrames(2);
  EXPECT_EQ(Z(0, 0), 50);  // the spin stopped
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesTest, StoppingAndSpinningAgainInOneFrameSpinsAtOneSpeed) {
  ASSERT_NE(TwoColours(), nullptr);
  Draw("00 01 02");
  const float before = Z(0, 1);
  // A disconnect and a reconnect of the colour within one frame.
  board->startWheel = W(0, 0);
  Call("StopSpin", {engine::Value(0)});
  Call("Spin");
  board->startWheel = nullptr;
  EXPECT_EQ(Z(0, 1), before + 5);  // the new routine's first turn
  RunFrames(4);
  EXPECT_EQ(Z(0, 1), before + 25);
}

TEST_F(WheelsAndRopesTest, ConnectingTheLastColourFinishesOnceAndResetIsIgnoredThen) {
  ASSERT_NE(TwoColours(), nullptr);
  Draw("20 21 22");
  Draw("00 01 02");
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "connect1", "onClick", "connect0", "complete Ropes", "onFinish"));
  EXPECT_TRUE(board->IsFinished());
  TapAt(At(0, 0));  // presses are ignored once won
  Call("ResetMG");
  Call("FinishMinigame", {engine::Value(true)});
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(Segments(), 2);
  EXPECT_TRUE(board->specialsToSpawn[0].isConnected);
  const float z = Z(2, 1);
  Step();
  EXPECT_EQ(Z(2, 1), z + 5);  // won paths keep spinning
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesTest, ResetClearsEveryRopeAndReportsOnlyConnectedColours) {
  ASSERT_NE(TwoColours(), nullptr);
  Draw("00 01 02");
  Draw("20 10 11");
  Draw("22 12");
  RunFrames(3);
  EXPECT_EQ(Segments(), 1 + 2 + 1);
  TakeJournal();
  Call("ResetMG");
  EXPECT_THAT(journal, ElementsAre("deconnect0"));
  EXPECT_EQ(Segments(), 0);
  EXPECT_EQ(Marks(), "E.E/.../E.E");
  EXPECT_EQ(Ropes(0), "00 | 02");
  EXPECT_EQ(Ropes(1), "20 | 22");
  EXPECT_FALSE(board->specialsToSpawn[0].isConnected);
  EXPECT_TRUE(board->canReset);
  EXPECT_EQ(Z(0, 1), 0);  // back to the first rotation
  RunFrames(2);
  EXPECT_EQ(Z(0, 1), 0);
  // The board plays on.
  Draw("00 01 02");
  EXPECT_TRUE(board->specialsToSpawn[0].isConnected);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesTest, GenerateGridLaysTheWheelsOutFromTheTemplates) {
  ASSERT_NE(TwoColours(), nullptr);
  // An end template, 2 rows x 3 columns with paddings.
  engine::SceneObject* endTemplate = scene().CreateObject("End");
  endTemplate->AddComponent<engine::SpriteRenderer>()->sprite = W(0, 0)->renderer->sprite;
  board->specialsToSpawn[1].tokenToSpawn = endTemplate;
  board->specialsToSpawn[1].spawnCells = {{0, 2}, {1, 0}};
  board->gridSize = {2, 3.9f};
  board->padding = {.left = 0.5f, .right = -0.25f, .top = 1, .bottom = 0.5f};
  Call("GenerateGrid");
  const auto& cells = scene().Find("Grid")->transform().children();
  ASSERT_EQ(cells.size(), 6u);
  const engine::Vector3 expected[] = {{1, -1.5f, 0},    {2.25f, -1.5f, 0}, {3.5f, -1.5f, 0},
                                      {1, -4, 0},       {2.25f, -4, 0},    {3.5f, -4, 0}};
  for (size_t n = 0; n < cells.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(cells[n]->transform().localPosition(), expected[n]);
    auto* wheel = cells[n]->GetComponent<KvWheelsAndRopesWheel>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NE(cells[n]->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(wheel->gridPosition, engine::Vector2(float(n / 3), float(n % 3)));
    EXPECT_EQ(wheel->wheelsMgController.get(), board);
    EXPECT_EQ(wheel->isSpecial, n == 2 || n == 3);
    if (wheel->isSpecial) {
      EXPECT_EQ(wheel->specialID, 1);
    }
  }
  board->defaultTokenToSpawn = nullptr;
  board->specialsToSpawn[1].spawnCells.clear();
  Call("GenerateGrid");
  EXPECT_EQ(log.Count("ObjectToSpawn is null!"), 1);
  EXPECT_TRUE(scene().Find("Grid")->transform().children().empty());
}

}  // namespace
}  // namespace minigame_testing
