/*
 * Plays a three-slot board through simulated presses and checks the pick, the swap, sorting
 * orders, the mini panel, the input lock and the pose after a disable. PuzzleBoard writes the
 * board as JSON text; the fixture's Board() loads it and hooks listeners that write event names to
 * a journal. The slots start as B, A, C, so one swap of the first two solves the board, while a
 * swap with C leaves it open. Pieces are looked up by name, so a test that loads several boards
 * destroys the old roots before the next.
 */
#include "puzzles/swap/kv_puzzle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// Three slots at (-2, 0), (0, 0), (2, 0) holding B (0.25 right of its slot's centre, no child),
// A (with a hidden glow child) and C; every piece has a sprite at sorting order 5 and a 1 x 1
// box. Solved when A and B change places. A mini panel at y 3 shows "B_small", "A_small",
// "C_small" in its three slots.
std::string PuzzleBoard(const Json& extra = Json::object()) {
  // The name matters beyond the lookups here: the win test compares it with pieceName, and the
  // mini panel adds the suffix to it.
  auto piece = [](const char* name, Json position, Json children = Json::array()) {
    return Json{{"name", name},
                {"position", std::move(position)},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 5}}}}, {{"type", "BoxCollider2D"}}}},
                {"children", std::move(children)}};
  };
  Json slots = Json::array(), minis = Json::array();
  const char* names[] = {"B", "A", "C"};
  for (int i = 0; i < 3; ++i) {
    // Only A has a child, so it is highlighted by showing that child, while B and C are
    // highlighted by their alpha. B's offset of 0.25 makes it visible which offset a piece has
    // after a swap.
    Json p = i == 1 ? piece("A", {0, 0, 0}, Json::array({{{"name", "Glow"}, {"active", false}}}))
                    : piece(names[i], {i == 0 ? 0.25 : 0.0, 0, 0});
    slots.push_back({{"id", "slot" + std::to_string(i)},
                     {"name", "Slot" + std::to_string(i)},
                     {"position", {-2 + 2 * i, 0, 0}},
                     {"children", {p}}});
    // The copies are referred to by id ("smallB") but matched by name ("B_small"), which relies on
    // the default suffix.
    minis.push_back({{"id", "mini" + std::to_string(i)},
                     {"name", "Mini" + std::to_string(i)},
                     {"position", {-2 + 2 * i, 3, 0}},
                     {"children", {{{"id", std::string("small") + names[i]}, {"name", std::string(names[i]) + "_small"}}}}});
  }
  // The mini pieces are listed as A, B, C while the slots hold B, A, C, so a match by index
  // instead of by name would show the wrong copies.
  Json fields{{"canPlay", true},
              {"hasMinipanel", true},
              {"minipanelSlots", {GridBoard::Ref("mini0"), GridBoard::Ref("mini1"), GridBoard::Ref("mini2")}},
              {"minipanelPieces", {GridBoard::Ref("smallA"), GridBoard::Ref("smallB"), GridBoard::Ref("smallC")}},
              {"puzzleSlot",
               {{{"slot", GridBoard::Ref("slot0")}, {"pieceName", "A"}},
                {{"slot", GridBoard::Ref("slot1")}, {"pieceName", "B"}},
                {{"slot", GridBoard::Ref("slot2")}, {"pieceName", "C"}}}}};
  // Replaces whole fields; nothing is merged into a default list.
  for (auto& [key, value] : extra.items()) fields[key] = value;
  Json doc{{"objects",
            {{{"name", "Slots"}, {"children", slots}},
             {{"name", "Minipanel"}, {"children", minis}},
             {{"name", "Board"}, {"components", {{{"type", "KvPuzzle"}, {"fields", fields}}}}}}}};
  return doc.dump();
}

// The centre of the slot, which is not always the centre of its piece: B stands at x -1.75 in the
// slot at -2.
engine::Vector3 PuzzleSlotAt(int i) { return {-2.0f + 2.0f * float(i), 0, 0}; }

// The piece in a slot, wherever it stands now.
engine::Vector3 PuzzlePieceIn(MinigameHarness& h, int slot) {
  // The slot must hold a piece, since its first child is used without a test.
  return MinigameHelpers::FirstChild(h.scene().Find("Slot" + std::to_string(slot)))->transform().position();
}

// Two taps on the first two slots solve the board. For the lock, the pieces in slots 0 and 2 are
// exchanged, giving C, A, B: a flight that holds the input without a win. Those taps aim at the
// pieces themselves, wherever their offsets have put them.
MINIGAME_CONTRACT(KvPuzzle, {.board = PuzzleBoard(),
                             .solve =
                                 [](MinigameHarness& h, KvPuzzle&) {
                                   h.TapAt(PuzzleSlotAt(0));
                                   h.TapAt(PuzzleSlotAt(1));
                                 },
                             .lock = [](MinigameHarness& h, KvPuzzle&) {
                               h.TapAt(PuzzlePieceIn(h, 0));
                               h.TapAt(PuzzlePieceIn(h, 2));
                             }});

class PuzzleTest : public MinigameHarness {
 public:
  // Gives null when the board can't be loaded. The listeners go on before the first Step, and the
  // journal keeps the order of the events, so a test can tell that `completed` comes before the
  // host's "complete Puzzle".
  KvPuzzle* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvPuzzle>(PuzzleBoard(extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Puzzle");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    Note(board->onSelect, "onSelect");
    Note(board->onSwap, "onSwap");
    Note(board->completed, "completed");
    Step();
    return board;
  }
  engine::SceneObject* Piece(const char* name) { return scene().Find(name); }
  // Like Alpha and SlotOf, this needs a piece that exists; Alpha and Order also need its sprite.
  int Order(const char* name) { return Piece(name)->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
  float Alpha(const char* name) { return Piece(name)->GetComponent<engine::SpriteRenderer>()->color.a; }
  std::string SlotOf(const char* name) { return Piece(name)->transform().parent()->gameObject().name(); }
  // A copy that is present but inactive reads as "-", the same as an empty mini slot.
  std::string MiniShows(int i) {
    engine::SceneObject* shown = MinigameHelpers::FirstChild(scene().Find("Mini" + std::to_string(i)));
    return shown && shown->activeSelf() ? shown->name() : "-";
  }

  KvPuzzle* board = nullptr;
};

TEST_F(PuzzleTest, TheSecondTapSwapsDeselectsOrDropsThePick) {
  enum class Second { Same, Other, NonPiece };
  struct Case {
    bool instant;
    Second second;
  };
  // Both swap modes are crossed with the three kinds of second tap, each on a new board. Only a
  // tap on another piece should depend on the mode.
  const Case cases[] = {{true, Second::Same},  {true, Second::Other},  {true, Second::NonPiece},
                        {false, Second::Same}, {false, Second::Other}, {false, Second::NonPiece}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.instant ? "instant, " : "flight, ") +
                             (c.second == Second::Same ? "same" : c.second == Second::Other ? "other" : "non-piece");
    ASSERT_NE(Board({{"instantSwap", c.instant}}), nullptr) << what;
    TapEmpty();
    EXPECT_THAT(TakeJournal(), IsEmpty()) << what;
    TapAt(PuzzleSlotAt(0) + engine::Vector3(0.25f, 0, 0));  // B
    EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSelect")) << what;
    EXPECT_EQ(board->selectedPiece.get(), Piece("B")) << what;
    // The alpha of 1 is halved by the highlight and has to be exactly 1 again after the second
    // tap.
    EXPECT_FLOAT_EQ(Alpha("B"), 0.5f) << what;
    EXPECT_TRUE(InputUnlocked()) << what;

    // Taken before the second press, so the landing time below is measured from it.
    const double pressed = now();
    switch (c.second) {
      case Second::Same:
        // The centre of the slot still hits B: its box is 1 wide around -1.75 and reaches from
        // -2.25 to -1.25.
        TapAt(PuzzleSlotAt(0));
        break;
      case Second::Other:
        // Pressed without a release, so the checks below see the flight just begun. The touch is
        // let go after the landing.
        PressAt(PuzzleSlotAt(1));
        break;
      case Second::NonPiece:
        TapAt(stray->transform().position());  // a collider, but not a piece
        break;
    }
    EXPECT_EQ(board->selectedPiece.get(), nullptr) << what;
    EXPECT_FLOAT_EQ(Alpha("B"), 1.0f) << what;

    // Dropping the pick must leave the board as it was. A second tap on the same piece still
    // counts as a click but not as a new selection; a tap on something else is silent.
    if (c.second != Second::Other) {
      EXPECT_EQ(TakeJournal(), c.second == Second::Same ? std::vector<std::string>{"onClick"} : std::vector<std::string>{})
          << what;
      EXPECT_EQ(SlotOf("B"), "Slot0") << what;
      EXPECT_TRUE(InputUnlocked()) << what;
      EXPECT_TRUE(board->canSwap) << what;
      // Longer than swapDuration, so a flight started by mistake would have landed and shown up in
      // the journal.
      RunFor(1);
      EXPECT_THAT(journal, IsEmpty()) << what;
      EXPECT_EQ(MiniShows(0), "B_small") << what;
    } else if (c.instant) {
      // The win inside the press; each piece keeps its own offset in its new slot.
      EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSwap", "completed", "complete Puzzle")) << what;
      EXPECT_EQ(Piece("B")->transform().localPosition(), engine::Vector3(0.25f, 0, 0)) << what;
      EXPECT_EQ(Piece("A")->transform().localPosition(), engine::Vector3(0, 0, 0)) << what;
      // The raise of 49 is taken off again within the same press.
      EXPECT_EQ(Order("A"), 5) << what;
      EXPECT_TRUE(InputUnlocked()) << what;
    } else {
      EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSwap")) << what;
      EXPECT_TRUE(InputLocked()) << what;
      // From 5, the picked piece is raised by 50 and the other by 49.
      EXPECT_EQ(Order("B"), 55) << what;  // the picked piece above the other
      EXPECT_EQ(Order("A"), 54) << what;
      EXPECT_EQ(MiniShows(0), "B_small") << what;  // not before the swap lands
      // Stops at the first frame within half a frame of 0.5 s, a margin for rounding. The swap
      // must still be under way there and land in the very next Step.
      RunUntil([&] { return now() - pressed >= 0.5 - kFrame / 2; }, 1);
      EXPECT_TRUE(InputLocked()) << what;
      EXPECT_THAT(journal, IsEmpty()) << what;
      Step();
      EXPECT_THAT(TakeJournal(), ElementsAre("completed", "complete Puzzle")) << what;
      EXPECT_NEAR(now() - pressed, 0.5 + kFrame, 1e-6) << what;  // swapDuration after the press frame
      EXPECT_TRUE(InputUnlocked()) << what;
      // Each piece lands at the offset of the piece it replaced.
      EXPECT_EQ(Piece("B")->transform().localPosition(), engine::Vector3(0, 0, 0)) << what;
      EXPECT_EQ(Piece("A")->transform().localPosition(), engine::Vector3(0.25f, 0, 0)) << what;
      EXPECT_EQ(Order("B"), 5) << what;
      EXPECT_EQ(Order("A"), 5) << what;
      ReleaseTouch();
    }
    // Slots and panel end up the same in both modes; only the offsets within the slots differ.
    if (c.second == Second::Other) {
      EXPECT_EQ(SlotOf("B"), "Slot1") << what;
      EXPECT_EQ(SlotOf("A"), "Slot0") << what;
      EXPECT_EQ(MiniShows(0), "A_small") << what;
      EXPECT_EQ(MiniShows(1), "B_small") << what;
      EXPECT_EQ(MiniShows(2), "C_small") << what;
      EXPECT_TRUE(board->win) << what;
      // After a win canSwap stays false, so Pressed returns before it fires onClick.
      TapAt(PuzzleSlotAt(2));  // solved: presses are ignored
      EXPECT_THAT(TakeJournal(), IsEmpty()) << what;
    }
    // A copy taken off the panel stands at the scene root, so the small pieces are named too.
    // Those still on the panel went with it, hence the null test.
    for (const char* root : {"Slots", "Minipanel", "Board", "B_small", "A_small", "C_small"})
      if (engine::SceneObject* o = scene().Find(root)) scene().DestroyImmediate(o);
    scene().DestroyImmediate(&stray->gameObject());
    RunFor(1);  // the flights' holders go
    journal.clear();
  }
}

TEST_F(PuzzleTest, AGrowingPickIsRaisedAndAFlightKeepsItAboveTheOther) {
  ASSERT_NE(Board({{"useScaleAnimation", true}, {"scaleTime", 0.25}, {"maxScale", {1.5, 1.5, 1}}}), nullptr);
  TapAt(PuzzleSlotAt(1));  // A, with its glow
  EXPECT_TRUE(Piece("A")->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(Order("A"), 55);
  // Twice the scaleTime, so the growth is complete and the piece must hold maxScale while it stays
  // picked.
  RunFor(0.5);
  EXPECT_EQ(Piece("A")->transform().localScale(), engine::Vector3(1.5f, 1.5f, 1));
  // A and C change places, which gives B, C, A: a swap that lands without solving the board.
  PressAt(PuzzleSlotAt(2));  // C
  EXPECT_FALSE(Piece("A")->transform().GetChild(0)->gameObject().activeSelf());
  Step();  // the growth ends with the pick: its raise and scale go back
  // The growth and the flight each raise A by 50. When the growth ends, one raise is left, so A
  // reads 55 and stays above C at 54.
  EXPECT_EQ(Order("A"), 55);
  EXPECT_EQ(Order("C"), 54);
  RunFor(1);
  EXPECT_EQ(Order("A"), 5);
  EXPECT_EQ(Order("C"), 5);
  EXPECT_EQ(Piece("A")->transform().localScale(), engine::Vector3(1, 1, 1));  // the flight's world scale 1
  EXPECT_TRUE(board->canSwap);  // not solved
  EXPECT_THAT(journal, ElementsAre("onClick", "onSelect", "onClick", "onSwap"));
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

// A disable must undo what the pick did and nothing else, so the pieces are given poses unlike the
// defaults and compared afterwards.
TEST_F(PuzzleTest, DisablingWritesBackOnlyThePoseThatWasSaved) {
  // Neither growth nor wobble (and a wobble without a swing length): the pose stays as it is.
  for (const Json& extra : {Json::object(), Json{{"useRotateAnimation", true}, {"rotateAngle", 30}}}) {
    ASSERT_NE(Board(extra), nullptr);
    // The angle and scale are set by hand. If the disable wrote back values that were never saved,
    // they would be lost.
    Piece("C")->transform().SetLocalEulerAngles({0, 0, 30});
    Piece("C")->transform().SetLocalScale({2, 2, 1});
    TapAt(PuzzleSlotAt(2));
    RunFor(0.5);
    EXPECT_EQ(Piece("C")->transform().localEulerAngles().z, 30) << extra.dump();
    board->SetEnabled(false);
    EXPECT_EQ(board->selectedPiece.get(), nullptr);
    EXPECT_EQ(Piece("C")->transform().localEulerAngles().z, 30) << extra.dump();
    EXPECT_EQ(Piece("C")->transform().localScale(), engine::Vector3(2, 2, 1)) << extra.dump();
    EXPECT_EQ(Order("C"), 5) << extra.dump();
    // The highlight is undone even though no pose was saved.
    EXPECT_FLOAT_EQ(Alpha("C"), 1.0f);
    // The small pieces need no separate removal here: without a swap they are all still under
    // Minipanel.
    for (const char* root : {"Slots", "Minipanel", "Board"}) scene().DestroyImmediate(scene().Find(root));
    scene().DestroyImmediate(&stray->gameObject());
  }

  // Both on: the saved pose comes back on disable, and the growth's end does not lower it twice.
  ASSERT_NE(Board({{"useScaleAnimation", true},
                   {"scaleTime", 0.25},
                   {"maxScale", {3, 3, 1}},
                   {"useRotateAnimation", true},
                   {"rotateTime", 1},
                   {"rotateAngle", 40}}),
            nullptr);
  // With a rotateAngle of 40 the wobble now runs between 10 and 50 degrees.
  Piece("C")->transform().SetLocalEulerAngles({0, 0, 30});
  TapAt(PuzzleSlotAt(2));
  RunFor(0.25);  // from the middle of the swing towards +20
  // 30 - 20 is the low end of the swing and 40 its width. The 0.5 is the elapsed time a wobble
  // starts with, out of a rotateTime of 1. The tolerance allows for a Lerp of quaternions not
  // being quite even in angle.
  EXPECT_NEAR(Piece("C")->transform().localEulerAngles().z, 30 - 20 + 40 * (0.5 + 18 * kFrame), 0.5);  // 18 frames in
  EXPECT_EQ(Order("C"), 55);
  board->SetEnabled(false);
  EXPECT_NEAR(Piece("C")->transform().localEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(Piece("C")->transform().localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(Order("C"), 5);
  // Gives a growth routine that is still alive the time to lower the order a second time, which
  // would show as -45.
  RunFor(0.5);
  EXPECT_EQ(Order("C"), 5);
  EXPECT_TRUE(board->canSwap);
  board->SetEnabled(true);
  // After a disable and enable the board must take a new pick as usual, with the input lock free.
  TapAt(PuzzleSlotAt(2));
  EXPECT_EQ(board->selectedPiece.get(), Piece("C"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(PuzzleTest, PressesWaitForCanPlay) {
  // While canPlay is false a press returns before the lock and the events, so neither a pick nor a
  // journal entry may appear.
  ASSERT_NE(Board({{"canPlay", false}}), nullptr);
  TapAt(PuzzleSlotAt(0));
  EXPECT_EQ(board->selectedPiece.get(), nullptr);
  EXPECT_THAT(journal, IsEmpty());
  // The skip is called through the type's method table, by name and number of arguments. `id` has
  // to stay alive during the call, because the span only points at it.
  const engine::MethodInfo* skip = board->GetType().FindMethod("MiniGameSkipped", 1);
  const engine::Value id(std::string("Puzzle"));
  skip->call(board, std::span<const engine::Value>(&id, 1));
  // A board that has been told of a skip must still be playable once canPlay is set.
  board->SetCanPlay(true);
  TapAt(PuzzleSlotAt(0));
  EXPECT_EQ(board->selectedPiece.get(), Piece("B"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
