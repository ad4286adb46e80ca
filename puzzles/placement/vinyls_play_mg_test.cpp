#include "puzzles/placement/vinyls_play_mg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/collisions/kv_collision_detection.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records R0, R1, R2 at (-3, -2), (-1, -2), (1, -2): a trigger box, a sprite, a child "Label"
// with a sprite, and what makes a record follow the finger in a room (a draggable interactable
// that stays where it is let go, as the room's interaction controller lists it). R0 and R1 have a contact component; R2 has none. The player's
// contact area "Player" (2 x 2) at (3, 1).
std::string VinylBoard() {
  Json records = Json::array(), entries = Json::array();
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    Json components = Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"isTrigger", true}}}},
                                    {{"type", "SpriteRenderer"}},
                                    {{"type", "InteractableCollection"},
                                     {"fields", {{"interactableName", "R" + n},
                                                 {"interactables", {GridBoard::Ref("drag" + n), GridBoard::Ref("stay" + n)}}}}},
                                    {{"id", "drag" + n}, {"type", "DraggableObject"}},
                                    {{"id", "stay" + n}, {"type", "DraggableOnDropObject"}}});
    if (i < 2) components.push_back({{"type", "KvCollisionDetection"}});
    records.push_back({{"id", "r" + n},
                       {"name", "R" + n},
                       {"position", {-3 + 2 * i, -2, -1}},
                       {"components", components},
                       {"children", Json::array({{{"name", "Label"}, {"components", Json::array({{{"type", "SpriteRenderer"}}})}}})}});
    entries.push_back({{"vinyl", GridBoard::Ref("r" + n)}});
  }
  Json objects = Json::array();
  objects.push_back({{"name", "Records"}, {"children", records}});
  objects.push_back({{"name", "Player"},
                     {"position", {3, 1, 0}},
                     {"components", Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}}}}})}});
  objects.push_back({{"name", "Board"}, {"components", Json::array({{{"type", "VinylsPlayMG"}, {"fields", {{"vinyls", entries}}}}})}});
  return Json{{"objects", objects}}.dump();
}

const engine::Vector3 kVinylPlayer{3, 1, 0};
engine::Vector3 VinylRecordAt(int i) { return {float(-3 + 2 * i), -2, 0}; }

// The record player has no win of its own.
MINIGAME_CONTRACT(VinylsPlayMG, {.board = VinylBoard()});

class VinylsPlayTest : public MinigameHarness {
 public:
  VinylsPlayMG* Board() {
    board = AuthorComponent<VinylsPlayMG>(VinylBoard());
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Vinyls");
    AddStrayPuzzle();
    for (VinylObject& v : board->vinyls) {
      const std::string name = v.vinyl->name();
      v.vinylEvent.push_back(JournalEvent(*this, name + " plays"));
      v.vinylEvent.push_back(JournalEvent(*this, name + " plays on", 0.5f));
    }
    Step();
    return board;
  }
  engine::SceneObject* Record(int i) { return board->vinyls[size_t(i)].vinyl.get(); }
  // The record's sprite and its label's, as shown.
  std::vector<bool> Shown(int i) {
    std::vector<bool> out;
    for (auto* s : Record(i)->GetComponentsInChildren<engine::SpriteRenderer>(true)) out.push_back(s->enabled());
    return out;
  }
  // A record dragged by the finger from `from` to `to`, held there until the contacts have
  // settled, and let go.
  void Carry(engine::Vector3 from, engine::Vector3 to) {
    PressAt(from);
    DragTo(to, 4);
    HoldFor(3);
    ReleaseTouch();
  }

  VinylsPlayMG* board = nullptr;
};

TEST_F(VinylsPlayTest, ARecordLetGoOnThePlayerIsPlacedAndPlaysAwayFromItItShowsAgain) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(VinylRecordAt(0));
  EXPECT_EQ(board->selectedVinyl.get(), Record(0));
  DragTo({0, 2.5f, 0}, 4);
  HoldFor(3);
  EXPECT_FALSE(Record(0)->GetComponent<KvCollisionDetection>()->activeCorrectCollision);
  ReleaseTouch();
  EXPECT_EQ(Shown(0), (std::vector<bool>{true, true}));
  EXPECT_FALSE(board->selectedVinyl);
  EXPECT_FALSE(board->placedVinyl);
  EXPECT_THAT(journal, IsEmpty());

  Carry({0, 2.5f, 0}, kVinylPlayer);  // from where it was let go
  EXPECT_TRUE(Record(0)->GetComponent<KvCollisionDetection>()->activeCorrectCollision);
  EXPECT_EQ(Shown(0), (std::vector<bool>{false, false}));
  EXPECT_EQ(board->placedVinyl.get(), Record(0));
  EXPECT_FALSE(board->selectedVinyl);
  EXPECT_THAT(TakeJournal(), ElementsAre("R0 plays"));  // the entry of no delay at once
  RunFor(0.5 - 1.0 / 32);
  EXPECT_THAT(journal, IsEmpty());
  RunFor(1.0 / 16);
  EXPECT_THAT(TakeJournal(), ElementsAre("R0 plays on"));
  EXPECT_EQ(Count("complete Vinyls"), 0);  // no win of its own
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(VinylsPlayTest, ANewRecordOnThePlayerBringsThePreviousBackAndPlaysOnlyItsOwn) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Carry(VinylRecordAt(0), kVinylPlayer);
  RunFor(1);
  // The scene takes the placed record off the player again (here: the finger drags it away).
  PressAt(kVinylPlayer);
  DragTo(VinylRecordAt(0), 4);
  ReleaseTouch();  // a release off the player: the pick is settled, R0 shows
  journal.clear();
  Carry(VinylRecordAt(1), kVinylPlayer);
  EXPECT_EQ(Shown(0), (std::vector<bool>{true, true}));
  EXPECT_EQ(Shown(1), (std::vector<bool>{false, false}));
  EXPECT_EQ(board->placedVinyl.get(), Record(1));
  RunFor(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("R1 plays", "R1 plays on"));
  // Placing the placed record once more shows and hides it and replays its events.
  Carry(kVinylPlayer, kVinylPlayer + engine::Vector3(0.25f, 0, 0));  // picked where it lies, let go there
  RunFor(1);
  EXPECT_EQ(Shown(1), (std::vector<bool>{false, false}));
  EXPECT_THAT(TakeJournal(), ElementsAre("R1 plays", "R1 plays on"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(VinylsPlayTest, WithoutAPickOrAContactComponentAReleaseSettlesNothing) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  EXPECT_FALSE(board->selectedVinyl);
  TapAt(kVinylPlayer);  // the player is no record: nothing picked, nothing placed
  EXPECT_FALSE(board->selectedVinyl);
  EXPECT_FALSE(board->placedVinyl);
  Carry(VinylRecordAt(2), kVinylPlayer);  // no contact component: its pick stays
  EXPECT_EQ(board->selectedVinyl.get(), Record(2));
  EXPECT_EQ(Shown(2), (std::vector<bool>{true, true}));
  TapAt(kVinylPlayer);  // still picked after a press on something else
  EXPECT_EQ(board->selectedVinyl.get(), Record(2));
  PressAt(VinylRecordAt(1));
  EXPECT_EQ(board->selectedVinyl.get(), Record(1));
  ReleaseTouch();
  EXPECT_FALSE(board->selectedVinyl);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

}  // namespace
}  // namespace minigame_testing
