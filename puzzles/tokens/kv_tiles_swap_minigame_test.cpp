#include "puzzles/tokens/kv_tiles_swap_minigame.h"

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

// Two rings of two places: ring 0 ("red", its drawing at (-2, 0)) holds A0 red at (-3, 0) and A1
// blue at (-1, 0); ring 1 ("blue", at (2, 0)) holds B0 blue at (1, 0) and B1 red at (3, 0). The
// centre piece is at (0, 2); the switch button at (0, -2) exchanges places (0, 1) and (1, 1),
// which solves the board. A1 and B1 have mirrors at (-3, -3) and (3, -3).
std::string TilesBoard(const Json& extra = Json::object()) {
  auto box = [](std::string id, std::string name, std::vector<float> p) {
    return Json{{"id", id}, {"name", name}, {"position", p}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}};
  };
  auto plain = [](std::string id, std::string name, std::vector<float> p) {
    return Json{{"id", id}, {"name", name}, {"position", p}};
  };
  Json objects = Json::array({plain("ringA", "RingA", {-2, 0, 0}), plain("ringB", "RingB", {2, 0, 0}),
                              plain("a0", "A0", {-3, 0, 0}), plain("a1", "A1", {-1, 0, 0}),
                              plain("b0", "B0", {1, 0, 0}), plain("b1", "B1", {3, 0, 0}),
                              plain("a1va", "A1 mirror", {-3, -3, 0}), plain("b1va", "B1 mirror", {3, -3, 0}),
                              box("centre", "Centre", {0, 2, 0}), box("switch", "Switch", {0, -2, 0})});
  auto tile = [](std::string id, std::string color, std::string va = "") {
    Json t{{"tile", GridBoard::Ref(id)}, {"color", color}};
    if (!va.empty()) t["tileVA"] = GridBoard::Ref(va);
    return t;
  };
  Json fields{{"canPlay", true},
              {"rotationDuration", 1},
              {"swapDuration", 0.5},
              {"centreCircle", GridBoard::Ref("centre")},
              {"group", Json::array({{{"groupColor", "red"},
                                      {"circle", GridBoard::Ref("ringA")},
                                      {"group", Json::array({tile("a0", "red"), tile("a1", "blue", "a1va")})}},
                                     {{"groupColor", "blue"},
                                      {"circle", GridBoard::Ref("ringB")},
                                      {"group", Json::array({tile("b0", "blue"), tile("b1", "red", "b1va")})}}})},
              {"buttons", Json::array({{{"button", GridBoard::Ref("switch")},
                                        {"first", {{"group", 0}, {"tile", 1}}},
                                        {"second", {{"group", 1}, {"tile", 1}}}}})}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "Board"}, {"components", Json::array({{{"type", "KvTilesSwapMinigame"}, {"fields", fields}}})}});
  return Json{{"objects", objects}}.dump();
}

MINIGAME_CONTRACT(KvTilesSwapMinigame,
                  {.board = TilesBoard(),
                   .solve = [](MinigameHarness& h, KvTilesSwapMinigame&) { h.TapAt({0, -2, 0}); },
                   .lock = [](MinigameHarness& h, KvTilesSwapMinigame&) { h.TapAt({0, 2, 0}); }});

class TilesSwapTest : public MinigameHarness {
 public:
  KvTilesSwapMinigame* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvTilesSwapMinigame>(TilesBoard(extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Tiles");
    AddStrayPuzzle();
    Note(board->onFinish, "onFinish");
    Note(board->group[0].onCorrect, "red correct");
    Note(board->group[0].onWrong, "red wrong");
    Note(board->group[1].onCorrect, "blue correct");
    Note(board->group[1].onWrong, "blue wrong");
    Step();
    return board;
  }
  engine::Vector3 At(const char* name) { return scene().Find(name)->transform().position(); }
  std::vector<std::string> Ring(int g) const {
    std::vector<std::string> names;
    for (const auto& t : board->group[size_t(g)].group) names.push_back(t.tile ? t.tile->name() : "-");
    return names;
  }

  KvTilesSwapMinigame* board = nullptr;
};

TEST_F(TilesSwapTest, ACentreTapMovesEveryTileOnePlaceWhileTheRingsSpinAndTheListsRotateAfter) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt({0, 2, 0});
  EXPECT_TRUE(InputLocked());
  EXPECT_EQ(stray->releases, 2);  // the lock lifted the finger at once
  EXPECT_TRUE(board->clickBlocked);
  RunFor(0.25);
  // A quarter of the way: the ring's angle has fallen by 90 degrees.
  EXPECT_NEAR(scene().Find("RingA")->transform().localEulerAngles().z, 270, 0.5f);
  ExpectNear(At("A0"), {-2.5f, 0, 0}, 0.1f);
  ReleaseTouch();
  TapAt({0, -2, 0});  // ignored while the tiles move: input is locked
  RunFor(0.6);
  EXPECT_THAT(Ring(0), ElementsAre("A0", "A1"));  // the lists turn when the wait ends
  RunFor(0.2);
  EXPECT_THAT(Ring(0), ElementsAre("A1", "A0"));
  EXPECT_THAT(Ring(1), ElementsAre("B1", "B0"));
  EXPECT_EQ(At("A0"), engine::Vector3(-1, 0, 0));
  EXPECT_EQ(At("A1"), engine::Vector3(-3, 0, 0));
  EXPECT_EQ(At("B0"), engine::Vector3(3, 0, 0));
  EXPECT_EQ(scene().Find("RingA")->transform().localEulerAngles().z, 0);
  EXPECT_EQ(scene().Find("A0")->transform().localEulerAngles().z, 0);
  EXPECT_EQ(At("A1 mirror"), engine::Vector3(-3, -3, 0));  // mirrors stay on a turn
  EXPECT_FALSE(board->clickBlocked);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(journal, IsEmpty());  // a turn runs no ring test

  // The switch button now exchanges the new occupants of its places: A0 and B0.
  TapAt({0, -2, 0});
  EXPECT_THAT(Ring(0), ElementsAre("A1", "B0"));
  EXPECT_THAT(Ring(1), ElementsAre("B1", "A0"));
  EXPECT_THAT(journal, IsEmpty());  // both rings were wrong and stay wrong
  RunFor(1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);  // the tap under the lock reached no one
}

TEST_F(TilesSwapTest, TheSolvingExchangeRunsTheRingEventsAndTheWinAtTheTap) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt({0, -2, 0});
  // At the tap, with the tiles still gliding: ring events, then the completion, then the host.
  EXPECT_THAT(journal, ElementsAre("red correct", "blue correct", "onFinish", "complete Tiles"));
  EXPECT_FALSE(board->canPlay);
  EXPECT_THAT(Ring(0), ElementsAre("A0", "B1"));
  EXPECT_THAT(Ring(1), ElementsAre("B0", "A1"));
  // The mirrors exchange at once; the tiles glide.
  EXPECT_EQ(At("A1 mirror"), engine::Vector3(3, -3, 0));
  EXPECT_EQ(At("B1 mirror"), engine::Vector3(-3, -3, 0));
  EXPECT_NE(At("A1"), engine::Vector3(3, 0, 0));
  EXPECT_TRUE(InputLocked());
  EXPECT_EQ(stray->releases, 2);  // finger still down when the lock came: lifted at once
  RunFor(0.6);
  ReleaseTouch();
  EXPECT_EQ(At("A1"), engine::Vector3(3, 0, 0));
  EXPECT_EQ(At("B1"), engine::Vector3(-1, 0, 0));
  EXPECT_TRUE(InputUnlocked());
  TapAt({0, 2, 0});  // closed after the win
  RunFor(0.1);
  EXPECT_THAT(Ring(0), ElementsAre("A0", "B1"));
  EXPECT_EQ(Count("complete Tiles"), 1);
}

TEST_F(TilesSwapTest, MovesCutShortByAClosedZoneLandSoTheListsAndTheBoardAgree) {
  ASSERT_NE(Board(), nullptr);
  TapAt({0, 2, 0});
  RunFor(0.5);
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(Ring(0), ElementsAre("A1", "A0"));
  EXPECT_EQ(At("A0"), engine::Vector3(-1, 0, 0));
  EXPECT_EQ(scene().Find("RingA")->transform().localEulerAngles().z, 0);
  board->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_THAT(Ring(0), ElementsAre("A1", "A0"));  // turned once, not twice

  TapAt({0, -2, 0});  // exchanges A0 (at -1) and B0 (at 3), cut short too
  board->gameObject().SetActive(false);
  EXPECT_EQ(At("A0"), engine::Vector3(3, 0, 0));
  EXPECT_EQ(At("B0"), engine::Vector3(-1, 0, 0));
  board->gameObject().SetActive(true);
  TapAt({0, 2, 0});  // plays on
  EXPECT_TRUE(board->clickBlocked);
  RunFor(1.2);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TilesSwapTest, ARingEventFiresOnlyWhenItsStateChanges) {
  // Ring 0 authored as correct already: its first correct state raises nothing; swapping back
  // makes both wrong again.
  ASSERT_NE(Board({{"swapDuration", 0}}), nullptr);
  board->group[0].isCorrect = true;
  TapAt({0, -2, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("blue correct", "onFinish", "complete Tiles"));
  board->canPlay = true;
  TapAt({0, -2, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("red wrong", "blue wrong"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TilesSwapTest, NothingMovesWhileCanPlayIsClearButWiringStillTurns) {
  ASSERT_NE(Board({{"canPlay", false}, {"rotationDuration", 0}}), nullptr);
  TapAt({0, -2, 0});
  TapAt({0, 2, 0});
  EXPECT_THAT(Ring(0), ElementsAre("A0", "A1"));
  EXPECT_THAT(journal, IsEmpty());
  board->gameObject().SendMessage("RotateCircles");  // as wiring calls it
  Step();  // a zero-length turn lands at once; the list turns in the next frame
  EXPECT_EQ(At("A0"), engine::Vector3(-1, 0, 0));
  EXPECT_THAT(Ring(0), ElementsAre("A1", "A0"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
