#include "puzzles/code/kv_endless_number_combination.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct EndlessWheel {
  int values = 10;  // pictures in its set
  int start = 0;
};

struct EndlessCombination {
  std::string text, in, out;
};

// Wheel w as the room lays it out: its picture "N<w>" at (2w - 2, 0), its buttons "Up<w>" at
// y 1.5 and "Down<w>" at y -1.5 (boxes, wired as colliders), its hidden picture set "Pics<w>"
// (pictures "<w>:0"..). The wheels are "Lock"; a reaction entry of its own ("Close") sets CanPlay
// false and another ("Finish") calls FinishMinigame(true), as room wiring would.
std::string EndlessBoard(const std::vector<EndlessWheel>& wheels, const std::vector<EndlessCombination>& combinations) {
  Json assets = Json::array(), objects = Json::array(), number = Json::array(), records = Json::array();
  const Json box = {{{"type", "BoxCollider2D"}}};
  for (size_t w = 0; w < wheels.size(); ++w) {
    const std::string n = std::to_string(w);
    const float x = 2 * float(w) - 2;
    Json pictures = Json::array();
    for (int v = 0; v < wheels[w].values; ++v) {
      const std::string sprite = "p" + n + "_" + std::to_string(v);
      assets.push_back({{"type", "Sprite"}, {"id", sprite}, {"name", n + ":" + std::to_string(v)}});
      pictures.push_back({{"name", std::to_string(v)},
                          {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref(sprite)}}}}}}});
    }
    objects.push_back({{"id", "pics" + n}, {"name", "Pics" + n}, {"active", false}, {"children", pictures}});
    objects.push_back({{"id", "n" + n}, {"name", "N" + n}, {"position", {x, 0, 0}}, {"components", {{{"type", "SpriteRenderer"}}}}});
    objects.push_back({{"id", "up" + n}, {"name", "Up" + n}, {"position", {x, 1.5, 0}}, {"components", box}});
    objects.push_back({{"id", "down" + n}, {"name", "Down" + n}, {"position", {x, -1.5, 0}}, {"components", box}});
    number.push_back({{"increase", GridBoard::Ref("up" + n)},
                      {"decrease", GridBoard::Ref("down" + n)},
                      {"numberObject", GridBoard::Ref("n" + n)},
                      {"numberContainer", GridBoard::Ref("pics" + n)},
                      {"currentNumber", wheels[w].start}});
  }
  for (const EndlessCombination& c : combinations)
    records.push_back({{"combination", c.text}, {"onCombination", c.in}, {"onCombinationExit", c.out}});
  auto wiring = [](const char* id, const char* method, bool arg) {
    return Json{{"reactionId", id},
                {"reactionType", "KvEvent"},
                {"kvEvent", {{"eventToInvoke", {{{"target", GridBoard::Ref("lock")}, {"method", method}, {"arg", arg}}}}}}};
  };
  objects.push_back({{"id", "lock"},
                     {"name", "Lock"},
                     {"components",
                      {{{"type", "KvEndlessNumberCombination"}, {"fields", {{"number", number}, {"combination", records}}}},
                       {{"type", "ReactionObject"},
                        {"fields", {{"reactionEvents", {wiring("Close", "CanPlay", false), wiring("Finish", "FinishMinigame", true)}}}}}}}});
  return Json{{"assets", assets}, {"objects", objects}}.dump();
}

engine::Vector3 EndlessUp(int w) { return {2 * float(w) - 2, 1.5f, 0}; }
engine::Vector3 EndlessDown(int w) { return {2 * float(w) - 2, -1.5f, 0}; }

// It never finishes by itself; a press locks input only while it is handled.
MINIGAME_CONTRACT(KvEndlessNumberCombination, {.board = EndlessBoard({{}, {}}, {{"11", "in", "out"}})});

class EndlessNumberCombinationTest : public MinigameHarness {
 public:
  KvEndlessNumberCombination* Board(const std::vector<EndlessWheel>& wheels, const std::vector<EndlessCombination>& combinations) {
    wheelsOf = AuthorComponent<KvEndlessNumberCombination>(EndlessBoard(wheels, combinations));
    if (!wheelsOf) return nullptr;
    AddMarker(&wheelsOf->gameObject(), "Wheels");
    AddStrayPuzzle();
    Note(wheelsOf->onClick, "onClick");
    SubscribeReactions();
    Step();
    return wheelsOf;
  }
  std::string Picture(int w) {
    const auto* r = scene().Find("N" + std::to_string(w))->GetComponent<engine::SpriteRenderer>();
    return r->sprite ? r->sprite->name() : "-";
  }

  KvEndlessNumberCombination* wheelsOf = nullptr;
};

TEST_F(EndlessNumberCombinationTest, LeavingACombinationAnnouncesItsExitBeforeTheNextOnesEntry) {
  ASSERT_NE(Board({{.start = 3}, {.start = 7}, {.start = 1}}, {{"372", "in372", "out372"}, {"373", "in373", "out373"}}),
            nullptr);
  TapEmpty();
  TapAt(EndlessUp(2));
  EXPECT_THAT(TakeHeard(), ElementsAre("in372"));
  EXPECT_EQ(Picture(2), "2:2");
  TapAt(EndlessUp(2));
  EXPECT_THAT(TakeHeard(), ElementsAre("out372", "in373"));
  EXPECT_FALSE(wheelsOf->combination[0].isCorrect);
  EXPECT_TRUE(wheelsOf->combination[1].isCorrect);
  TapAt(EndlessDown(1));
  EXPECT_THAT(TakeHeard(), ElementsAre("out373"));  // 363 is no combination
  TapAt({0, 0, 0});                                  // a wheel's picture is no button
  EXPECT_THAT(TakeHeard(), IsEmpty());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "onClick"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(EndlessNumberCombinationTest, TextsAreComparedWholeAndOnlyTheFirstOfTwoEqualRecordsIsEntered) {
  // Wheel 0 runs 0 .. 12 (two digits at 12); wheel 1 has a single picture. The start text "120"
  // is not tested.
  ASSERT_NE(Board({{.values = 13, .start = 12}, {.values = 1, .start = 0}}, {{"120", "a-in", "a-out"}, {"120", "b-in", "b-out"}}),
            nullptr);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  TapEmpty();
  TapAt(EndlessUp(1));  // the single picture: the text stays 120
  EXPECT_THAT(TakeHeard(), ElementsAre("a-in"));
  TapAt(EndlessDown(1));
  EXPECT_THAT(TakeHeard(), ElementsAre("a-out", "a-in"));
  TapAt(EndlessUp(0));  // 12 wraps to 0: "00"
  EXPECT_EQ(wheelsOf->number[0].currentNumber, 0);
  EXPECT_THAT(TakeHeard(), ElementsAre("a-out"));
  TapAt(EndlessDown(0));  // and back to 12
  EXPECT_EQ(Picture(0), "0:12");
  EXPECT_THAT(TakeHeard(), ElementsAre("a-in"));
  EXPECT_FALSE(wheelsOf->combination[1].isCorrect);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(EndlessNumberCombinationTest, ItPlaysOnAfterItsFinishUntilWiringClosesIt) {
  ASSERT_NE(Board({{}, {}}, {{"10", "in", "out"}}), nullptr);
  Broadcast("Finish");  // the room's wiring finishes the minigame; there is no completion list
  EXPECT_EQ(log.Count("<color=yellow>Nije bio moguc poziv Finish eventa.</color>"), 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Wheels"));
  TakeHeard();
  TapAt(EndlessUp(0));
  EXPECT_THAT(TakeHeard(), ElementsAre("in"));
  Broadcast("Close");
  TakeHeard();
  EXPECT_FALSE(wheelsOf->canPlay);
  TapAt(EndlessUp(0));
  EXPECT_EQ(wheelsOf->number[0].currentNumber, 1);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  TapEmpty();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

// A press that hits nothing still takes the lock and gives it back at once: the finger is
// lifted, and the other puzzle hears the release early.
TEST_F(EndlessNumberCombinationTest, AnEmptyPressLocksAndUnlocksAtOnce) {
  ASSERT_NE(Board({{}}, {{"1", "in", "out"}}), nullptr);
  PressAt(EmptyPoint());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1);
  EXPECT_EQ(stray->releases, 1);
  ReleaseTouch();
  EXPECT_TRUE(wheelsOf->canClick);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_THAT(TakeHeard(), IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
