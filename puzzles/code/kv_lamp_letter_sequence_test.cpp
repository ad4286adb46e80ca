#include "puzzles/code/kv_lamp_letter_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

// The lamp board as a zoom zone lays it out: "Lamp<k>" in a row, each with an inactive "Light"
// that its onActivate / onDeactivate switch. The level's wiring of the lamps' clicks is a
// reaction entry per lamp on the board ("Lamp<k>" calls ToggleLamp with that lamp's object), and
// "Not a lamp" calls it with the board's own object.
std::string LampLetterBoard(const std::vector<std::vector<int>>& letters, bool canPlay = true, int lamps = 4) {
  Json objects = Json::array(), records = Json::array(), wiring = Json::array(), sequence = Json::array();
  auto setActive = [](const std::string& id, bool on) {
    return Json{{"events", {{{"eventToInvoke", {{{"target", GridBoard::Ref(id)}, {"method", "SetActive"}, {"arg", on}}}}}}}};
  };
  auto toggle = [](const std::string& reaction, const std::string& objectId) {
    return Json{{"reactionId", reaction},
                {"reactionType", "KvEvent"},
                {"kvEvent",
                 {{"eventToInvoke",
                   {{{"target", GridBoard::Ref("letters")}, {"method", "ToggleLamp"}, {"arg", GridBoard::Ref(objectId)}}}}}}};
  };
  for (int k = 0; k < lamps; ++k) {
    const std::string id = "lamp" + std::to_string(k), light = "light" + std::to_string(k);
    objects.push_back({{"id", id},
                       {"name", "Lamp" + std::to_string(k)},
                       {"position", {1.5 * k - 2.25, 0, 0}},
                       {"children", {{{"id", light}, {"name", "Light"}, {"active", false}}}}});
    records.push_back({{"lamp", GridBoard::Ref(id)}, {"onActivate", setActive(light, true)}, {"onDeactivate", setActive(light, false)}});
    wiring.push_back(toggle("Lamp" + std::to_string(k), id));
  }
  wiring.push_back(toggle("Not a lamp", "letters"));
  for (const auto& letter : letters) sequence.push_back({{"correctLampId", letter}});
  objects.push_back({{"id", "letters"},
                     {"name", "Letters"},
                     {"components",
                      {{{"type", "KvLampLetterSequence"}, {"fields", {{"canPlay", canPlay}, {"sequence", sequence}, {"lamp", records}}}},
                       {{"type", "ReactionObject"}, {"fields", {{"reactionEvents", wiring}}}}}}});
  return Json{{"objects", objects}}.dump();
}

void ToggleLampByWiring(MinigameHarness& h, KvLampLetterSequence& board, int k) {
  h.CallByName(board, "ToggleLamp", engine::Value::FromObject(board.lamp[size_t(k)].lamp.get()));
}

// Three letters of lamp 0: each toggle that lights it is a letter; the lamps go out between them.
MINIGAME_CONTRACT(KvLampLetterSequence, {.board = LampLetterBoard({{0}, {0}, {0}}),
                                         .solve = [](MinigameHarness& h, KvLampLetterSequence& b) {
                                           for (int i = 0; i < 3; ++i) {
                                             ToggleLampByWiring(h, b, 0);
                                             h.RunFor(0.3);
                                           }
                                         },
                                         .lock = [](MinigameHarness& h, KvLampLetterSequence& b) { ToggleLampByWiring(h, b, 0); }});

class LampLetterTest : public MinigameHarness {
 public:
  KvLampLetterSequence* Board(const std::vector<std::vector<int>>& letters, bool canPlay = true) {
    board = AuthorComponent<KvLampLetterSequence>(LampLetterBoard(letters, canPlay));
    if (!board) return nullptr;
    SubscribeReactions();
    AddMarker(&board->gameObject(), "Letters");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    for (size_t i = 0; i < board->sequence.size(); ++i) Note(board->sequence[i].onCorrect, "letter" + std::to_string(i));
    Step();
    return board;
  }
  // A lamp's click, as the level's wiring delivers it.
  void Click(int k) { Broadcast("Lamp" + std::to_string(k)); }
  // The lamps whose lights show.
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (size_t k = 0; k < board->lamp.size(); ++k)
      if (board->lamp[k].lamp->transform().children()[0]->activeSelf()) lit.push_back(int(k));
    return lit;
  }

  KvLampLetterSequence* board = nullptr;
};

TEST_F(LampLetterTest, ALetterIsDoneOnlyWhenTheLitSetEqualsItsLamps) {
  ASSERT_NE(Board({{0, 2}, {}, {3}}), nullptr);
  TapEmpty();
  for (int k : {0, 1, 2}) Click(k);
  EXPECT_THAT(Lit(), ElementsAre(0, 1, 2));
  EXPECT_EQ(Count("letter0"), 0);  // 0 and 2 are lit, but so is 1
  Click(1);
  EXPECT_EQ(Count("letter0"), 1);
  EXPECT_EQ(board->currentSequnce, 1);
  EXPECT_TRUE(InputLocked());
  EXPECT_THAT(Lit(), ElementsAre(0, 2));
  RunFor(0.2 + 2 * kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(Lit(), ElementsAre());  // every lamp out for the next letter

  Click(1);  // the empty letter: done at the first toggle that leaves nothing lit
  EXPECT_EQ(Count("letter1"), 0);
  Click(1);
  EXPECT_EQ(Count("letter1"), 1);
  RunFor(0.25);
  TakeJournal();
  Click(3);
  EXPECT_THAT(journal, ElementsAre("onClick", "letter2", "complete Letters"));
  EXPECT_THAT(Lit(), ElementsAre(3));  // the last letter's lamps stay lit
  EXPECT_FALSE(board->canClick);
  Click(0);
  EXPECT_THAT(Lit(), ElementsAre(3));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(LampLetterTest, AClosedBoardAndAnObjectThatIsNoLampChangeNothing) {
  ASSERT_NE(Board({{0}}, false), nullptr);
  TapEmpty();
  Click(0);
  EXPECT_THAT(Lit(), ElementsAre());
  CallByName(*board, "CanPlay", engine::Value(true));
  Broadcast("Not a lamp");
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(board->clickNumber, 0);
  EXPECT_THAT(journal, ElementsAre());
  Click(0);
  EXPECT_THAT(journal, ElementsAre("onClick", "letter0", "complete Letters"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(LampLetterTest, LampsLeftToGoOutWhenTheZoneClosesGoOutAtOnce) {
  ASSERT_NE(Board({{0}, {1}}), nullptr);
  Click(0);
  EXPECT_TRUE(InputLocked());
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(Lit(), ElementsAre());
  board->gameObject().SetActive(true);
  Click(1);
  EXPECT_EQ(Count("complete Letters"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
