#include "puzzles/timing/kv_whac_mole.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// `slots` moles "Mole<i>" under "Moles", at rest at (3i - 3, 0), each with a box collider; the
// start button "Start" at (0, 3); the score text "Score"; `places` digit places "Place<p>" with
// children "D<p>_0" .. "D<p>_9". Points of 100, a target of 1000, rises of 0.25 s by 1 unit, a
// lock of 0.25 s after a hit.
std::string WhacMoleBoard(int slots, int places = 4, const Json& extra = Json::object()) {
  Json moles = Json::array(), slotList = Json::array(), placeList = Json::array();
  Json objects = Json::array();
  for (int i = 0; i < slots; ++i) {
    const std::string id = "mole" + std::to_string(i);
    moles.push_back({{"id", id},
                     {"name", "Mole" + std::to_string(i)},
                     {"position", {3.0f * float(i) - 3, 0, 0}},
                     {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
    slotList.push_back({{"moleObject", GridBoard::Ref(id)}});
  }
  objects.push_back({{"name", "Moles"}, {"children", moles}});
  for (int p = 0; p < places; ++p) {
    Json digits = Json::array();
    for (int v = 0; v < 10; ++v) digits.push_back({{"name", "D" + std::to_string(p) + "_" + std::to_string(v)}});
    objects.push_back({{"id", "place" + std::to_string(p)}, {"name", "Place" + std::to_string(p)}, {"children", digits}});
    placeList.push_back(GridBoard::Ref("place" + std::to_string(p)));
  }
  objects.push_back({{"id", "start"}, {"name", "Start"}, {"position", {0, 3, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  objects.push_back({{"id", "score"}, {"name", "Score"}, {"components", Json::array({{{"type", "Text"}}})}});
  Json fields{{"startButton", GridBoard::Ref("start")},
              {"moveTime", 0.25},
              {"moveLength", 1},
              {"hitPoints", 100},
              {"maxPoints", 1000},
              {"scoreTextBox", GridBoard::Ref("score")},
              {"whackSlot", slotList},
              {"numbersFont", placeList},
              {"blockClickAfterHitDuration", 0.25}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "WhacMole"}, {"components", Json::array({{{"type", "KvWhacMole"}, {"fields", fields}}})}});
  return Json{{"objects", objects}}.dump();
}

engine::Vector3 CurrentMoleAt(const KvWhacMole& b) {
  const engine::SceneObject* mole = b.activeMoleSlot.moleObject.get();
  return mole ? mole->transform().position() : engine::Vector3();
}

// Started by wiring; two hits win.
MINIGAME_CONTRACT(KvWhacMole, {.board = WhacMoleBoard(3, 4, {{"maxPoints", 200}}),
                               .solve =
                                   [](MinigameHarness& h, KvWhacMole& b) {
                                     CallWired(b, "StartGame");
                                     for (int hit = 0; hit < 2; ++hit) {
                                       h.TapAt(CurrentMoleAt(b));
                                       h.RunFor(0.5);
                                     }
                                   },
                               .lock = [](MinigameHarness& h, KvWhacMole& b) {
                                 if (!b.canPlay) CallWired(b, "StartGame");
                                 h.TapAt(CurrentMoleAt(b));
                               }});

class WhacMoleTest : public MinigameHarness {
 public:
  KvWhacMole* Board(int slots, int places = 4, const Json& extra = Json::object()) {
    board = AuthorComponent<KvWhacMole>(WhacMoleBoard(slots, places, extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "WhacMole");
    AddStrayPuzzle();
    Note(board->completed, "completed");
    Note(board->startClicked, "startClicked");
    Note(board->missedClick, "missed");
    for (size_t i = 0; i < board->whackSlot.size(); ++i) Note(board->whackSlot[i].moleClicked, "hit " + std::to_string(i));
    Step();  // Start: the rest positions
    return board;
  }
  void Clear() {
    std::vector<engine::SceneObject*> roots(scene().roots().begin(), scene().roots().end());
    for (engine::SceneObject* root : roots)
      if (root->name() == "Moles" || root->name().rfind("Place", 0) == 0 || root->name() == "Start" ||
          root->name() == "Score" || root->name() == "WhacMole" || root->name() == "Stray puzzle")
        scene().DestroyImmediate(root);
    journal.clear();
    log.Clear();
  }
  // The wiring opens the game, then the player presses the start button.
  void StartByButton() {
    CallWired(*board, "EnableGameplay");
    TapAt({0, 3, 0});
  }
  // A tap on the current mole where it is now, then the lock after the hit runs out.
  void HitCurrentMole() {
    TapAt(CurrentMoleAt(*board));
    RunUntil([&] { return bool(InputUnlocked()); }, 1);
  }
  std::string Digits() {
    std::string shown;
    for (size_t p = 0; p < board->numbersFont.size(); ++p) {
      const std::string active = ActiveChildren(scene(), "Place" + std::to_string(p));
      shown += active.empty() ? "-" : active.substr(active.find('_') + 1);
    }
    return shown;
  }
  std::string Text() { return scene().Find("Score")->GetComponent<engine::Text>()->text; }
  engine::Vector3 Local(int slot) { return scene().Find("Mole" + std::to_string(slot))->transform().localPosition(); }
  static engine::Vector3 Rest(int slot) { return {3.0f * float(slot) - 3, 0, 0}; }

  KvWhacMole* board = nullptr;
};

TEST_F(WhacMoleTest, TenHitsShowTheScoreOnFourPlacesAndTheTenthWinsOnce) {
  ASSERT_NE(Board(4), nullptr);
  StartByButton();
  EXPECT_EQ(log.Count(KvWhacMole::kStartLog), 1);
  EXPECT_EQ(Text(), "0 / 1000");
  EXPECT_FALSE(scene().Find("Start")->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_THAT(TakeJournal(), ElementsAre("startClicked"));
  TapEmpty();  // neither a hit nor a miss
  EXPECT_EQ(board->pointsCounter, 0);
  EXPECT_THAT(journal, IsEmpty());

  const char* shown[] = {"0100", "0200", "0300", "0400", "0500", "0600", "0700", "0800", "0900", "1000"};
  for (int hit = 0; hit < 10; ++hit) {
    SCOPED_TRACE(hit);
    const int slot = board->lastActiveNum;
    RunFrames(hit % 3 * 10);  // waiting, rising or falling: a hit any time counts
    TapAt(CurrentMoleAt(*board));
    EXPECT_TRUE(InputLocked());
    EXPECT_EQ(Local(slot), Rest(slot));
    EXPECT_EQ(Digits(), shown[hit]);
    EXPECT_EQ(Text(), std::to_string(100 * (hit + 1)));
    std::vector<std::string> heard{"hit " + std::to_string(slot)};
    if (hit == 9) heard.insert(heard.end(), {"completed", "complete WhacMole"});
    EXPECT_EQ(TakeJournal(), heard);
    RunFor(0.25);
    EXPECT_TRUE(InputUnlocked());
  }
  EXPECT_TRUE(board->won);
  // Won: the moles stay at rest and presses count for nothing.
  RunFor(2);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Local(slot), Rest(slot));
  TapAt(Rest(0));
  TapAt(Rest(1));
  EXPECT_EQ(board->pointsCounter, 1000);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 14);
}

TEST_F(WhacMoleTest, AMissTakesPointsAwayNeverBelowZeroAndALongScoreShowsItsLowestPlaces) {
  struct Case {
    int score;
    bool hit;  // a hit on the current mole, or a press on another mole
    int after;
    const char* text;
    const char* digits;
  };
  const Case cases[] = {
      {0, false, 0, "0", "0000"},       {50, false, 0, "0", "0000"},      {300, false, 200, "200", "0200"},
      {12300, true, 12400, "12400", "2400"}, {9950, true, 10050, "10050", "0050"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    ASSERT_NE(Board(3, 4, {{"pointsCounter", c.score}, {"maxPoints", 100000}}), nullptr);
    StartByButton();
    TakeJournal();
    TapEmpty();
    const int other = (board->lastActiveNum + 1) % 3;
    TapAt(c.hit ? CurrentMoleAt(*board) : engine::Vector3(scene().Find("Mole" + std::to_string(other))->transform().position()));
    EXPECT_EQ(board->pointsCounter, c.after);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Digits(), c.digits);
    EXPECT_EQ(Count("missed"), c.hit ? 0 : 1);
    RunFor(0.5);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 3);
    Clear();
  }
}

TEST_F(WhacMoleTest, NoSlotComesTwiceInARowAndASingleSlotKeepsSlotZero) {
  struct Case {
    int slots;
    bool alternate;  // two slots alternate strictly
  };
  for (const Case c : {Case{2, true}, Case{3, false}, Case{5, false}, Case{1, false}}) {
    SCOPED_TRACE(c.slots);
    ASSERT_NE(Board(c.slots, 4, {{"blockClickAfterHitDuration", 0}, {"maxPoints", 100000}}), nullptr);
    StartByButton();
    TapEmpty();
    std::vector<int> drawn{board->lastActiveNum};
    for (int hit = 0; hit < 40; ++hit) {
      HitCurrentMole();
      drawn.push_back(board->lastActiveNum);
    }
    // Left alone the moles go on by themselves: each draw shows as a rise from rest (the first
    // one is the mole drawn at the last hit).
    const int lastHitDraw = drawn.back();
    drawn.pop_back();
    std::vector<float> y(size_t(c.slots), 0.0f);
    for (int frame = 0; frame < 64 * 10; ++frame) {
      Step();
      for (int slot = 0; slot < c.slots; ++slot) {
        const float now = Local(slot).y;
        if (y[size_t(slot)] == 0 && now > 0) drawn.push_back(slot);
        y[size_t(slot)] = now;
      }
    }
    ASSERT_GT(drawn.size(), 40u + 10u);
    EXPECT_EQ(drawn[40], lastHitDraw);
    std::set<int> seen(drawn.begin(), drawn.end());
    EXPECT_EQ(int(seen.size()), c.slots);
    for (size_t i = 1; i < drawn.size(); ++i) {
      if (c.slots == 1) {
        EXPECT_EQ(drawn[i], 0);
        continue;
      }
      EXPECT_NE(drawn[i], drawn[i - 1]) << "draw " << i;
      if (c.alternate) {
        EXPECT_EQ(drawn[i], 1 - drawn[i - 1]);
      }
    }
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 42);
    Clear();
  }
}

TEST_F(WhacMoleTest, AHitOrADisablePutsTheMoleBackOnItsOwnRest) {
  ASSERT_NE(Board(3), nullptr);
  // Opened but not started: a disable leaves slot 0's mole where it rests.
  CallWired(*board, "EnableGameplay");
  board->SetEnabled(false);
  board->SetEnabled(true);
  EXPECT_EQ(Local(0), Rest(0));

  // Hit while it still waits to rise: it stays on its own rest.
  TapAt({0, 3, 0});
  const int first = board->lastActiveNum;
  ASSERT_EQ(Local(first), Rest(first)) << "the first mole should still be waiting (seed 1)";
  TapAt(CurrentMoleAt(*board));
  EXPECT_THAT(TakeJournal(), ElementsAre("startClicked", "hit " + std::to_string(first)));
  ExpectNear(Local(first), Rest(first), 0);
  RunFor(0.25);

  // Hit halfway up: straight back to its rest; the next mole waits its own time, then rises.
  const int second = board->lastActiveNum;
  ASSERT_TRUE(RunUntil([&] { return Local(second).y > 0.5f; }, 1));
  TapAt(CurrentMoleAt(*board));
  EXPECT_EQ(Local(second), Rest(second));
  const int third = board->lastActiveNum;
  EXPECT_NE(third, second);
  EXPECT_TRUE(RunUntil([&] { return Local(third).y > 0; }, 0.6));

  // Deactivated mid-rise: the mole is back on its rest, the lock is given back and the start
  // button takes a press again, which starts the moles anew.
  ASSERT_TRUE(RunUntil([&] { return Local(third).y > 0.2f; }, 1));
  board->gameObject().SetActive(false);
  EXPECT_EQ(Local(third), Rest(third));
  EXPECT_TRUE(scene().Find("Start")->GetComponent<engine::Collider2D>()->enabled());
  board->gameObject().SetActive(true);
  TakeJournal();
  TapAt({0, 3, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("startClicked"));
  EXPECT_EQ(board->pointsCounter, 200);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

}  // namespace
}  // namespace minigame_testing
