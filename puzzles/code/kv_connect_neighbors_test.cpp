#include "puzzles/code/kv_connect_neighbors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// A 3 x 3 board as a zoom zone lays it out: node n = (r, c) is "N<n>" at (1.5c - 1.5, 1.5 - 1.5r)
// with a box, its lit marker "Lit<n>" and second marker "Wrong<n>" (both children, inactive);
// neighbours are the nodes beside it in its row and column. The line template is a 0.1 x 1
// sprite standing upright; lines go under "Lines". The pattern `correct` is judged at `clicks`.
// With `clearAfterWrong`, onWrong calls DeactivateSelectedObject by name half a second later.
std::string ConnectBoard(const std::set<int>& correct, int clicks = 5, bool clearAfterWrong = false) {
  Json objects = Json::array(), nodes = Json::array();
  for (int n = 0; n < 9; ++n) {
    const int r = n / 3, c = n % 3;
    const std::string i = std::to_string(n);
    objects.push_back({{"id", "n" + i},
                       {"name", "N" + i},
                       {"position", {1.5 * c - 1.5, 1.5 - 1.5 * r, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children",
                        {{{"id", "lit" + i}, {"name", "Lit" + i}, {"active", false}},
                         {{"id", "wrong" + i}, {"name", "Wrong" + i}, {"active", false}}}}});
    Json neighbours = Json::array();
    for (int m : {n - 3, n + 3, c > 0 ? n - 1 : -1, c < 2 ? n + 1 : -1})
      if (m >= 0 && m < 9) neighbours.push_back(GridBoard::Ref("n" + std::to_string(m)));
    nodes.push_back({{"button", GridBoard::Ref("n" + i)},
                     {"objectToActivate", GridBoard::Ref("lit" + i)},
                     {"objectWrong", GridBoard::Ref("wrong" + i)},
                     {"correct", correct.count(n) > 0},
                     {"neighbor", neighbours}});
  }
  objects.push_back({{"id", "lines"}, {"name", "Lines"}});
  Json fields = {{"numberOfClicks", clicks}, {"line", GridBoard::Ref("line")}, {"lineContainer", GridBoard::Ref("lines")}, {"obj", nodes}};
  if (clearAfterWrong)
    fields["onWrong"] = {
        {"events",
         {{{"delayTime", 0.5}, {"eventToInvoke", {{{"target", GridBoard::Ref("pattern")}, {"method", "DeactivateSelectedObject"}}}}}}}};
  objects.push_back({{"id", "pattern"}, {"name", "Pattern"}, {"components", {{{"type", "KvConnectNeighbors"}, {"fields", fields}}}}});
  return Json{{"assets", {{{"type", "Sprite"}, {"id", "bar"}, {"fields", {{"size", {10, 100}}}}}}},
              {"templates",
               {{{"id", "line"}, {"name", "Line"}, {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref("bar")}}}}}}}}},
              {"objects", objects}}
      .dump();
}

engine::Vector3 ConnectNode(int n) { return {1.5f * float(n % 3) - 1.5f, 1.5f - 1.5f * float(n / 3), 0}; }

// A two-node pattern: the first node, then its neighbour.
MINIGAME_CONTRACT(KvConnectNeighbors, {.board = ConnectBoard({0, 1}, 2), .solve = [](MinigameHarness& h, KvConnectNeighbors&) {
                                         h.TapAt(ConnectNode(0));
                                         h.TapAt(ConnectNode(1));
                                       }});

class ConnectNeighborsTest : public MinigameHarness {
 public:
  KvConnectNeighbors* Board(const std::set<int>& correct, int clicks = 5, bool clearAfterWrong = false) {
    pattern = AuthorComponent<KvConnectNeighbors>(ConnectBoard(correct, clicks, clearAfterWrong));
    if (!pattern) return nullptr;
    AddMarker(&pattern->gameObject(), "Pattern");
    AddStrayPuzzle();
    Note(pattern->onClick, "onClick");
    Note(pattern->onFinish, "onFinish");
    Note(pattern->onWrong, "onWrong");
    Step();
    return pattern;
  }
  void Choose(const std::vector<int>& nodes) {
    for (int n : nodes) TapAt(ConnectNode(n));
  }
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (int n = 0; n < 9; ++n)
      if (pattern->obj[size_t(n)].objectToActivate->activeSelf()) lit.push_back(n);
    return lit;
  }
  std::vector<int> Wrong() const {
    std::vector<int> on;
    for (int n = 0; n < 9; ++n)
      if (pattern->obj[size_t(n)].objectWrong->activeSelf()) on.push_back(n);
    return on;
  }
  int LinesDrawn() const { return pattern->lineContainer->transform().childCount(); }
  std::vector<engine::Color> LineColours() const {
    std::vector<engine::Color> colours;
    for (const auto& picture : pattern->lines) colours.push_back(picture->color);
    return colours;
  }

  KvConnectNeighbors* pattern = nullptr;
};

TEST_F(ConnectNeighborsTest, AFivePatternChosenInAnyOrderTurnsTheLinesGreenAndFinishes) {
  ASSERT_NE(Board({0, 1, 2, 5, 8}), nullptr);
  TapEmpty();
  Choose({1, 0});
  ASSERT_EQ(LinesDrawn(), 1);
  // The line from the newly chosen node 0 to its neighbour 1: at the midpoint, scaled to the
  // distance (the template is 1 tall), its downward direction pointing from 0 to 1.
  const engine::Transform& line = pattern->lines[0]->transform();
  ExpectNear(line.position(), {-0.75f, 1.5f, 0});
  ExpectNear(line.localScale(), engine::Vector3::one() * 1.5f);
  ExpectNear(line.rotation() * engine::Vector3(0, -1, 0), {1, 0, 0});
  EXPECT_EQ(pattern->obj[0].lines.size(), 1u);
  EXPECT_EQ(pattern->obj[1].lines.size(), 1u);

  Choose({2, 5, 8});
  EXPECT_THAT(pattern->indicesOfActiveObj, ElementsAre(1, 0, 2, 5, 8));
  EXPECT_EQ(LinesDrawn(), 4);
  EXPECT_THAT(LineColours(), ElementsAre(engine::Color(0, 1, 0, 1), engine::Color(0, 1, 0, 1), engine::Color(0, 1, 0, 1),
                                         engine::Color(0, 1, 0, 1)));
  EXPECT_THAT(Lit(), IsEmpty());                     // the lit markers go out
  EXPECT_THAT(Wrong(), ElementsAre(0, 1, 2, 5, 8));  // the second markers stay on
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "onClick", "onClick", "onClick", "onFinish", "complete Pattern"));
  EXPECT_FALSE(pattern->canClick);
  Choose({4, 1});  // closed for good
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 8);
}

TEST_F(ConnectNeighborsTest, AWrongSetTurnsTheLinesRedAndIsJudgedAgainUntilWiringClearsTheBoard) {
  ASSERT_NE(Board({0, 1, 2, 5, 8}, 5, true), nullptr);
  TapEmpty();
  Choose({0, 1, 2, 5, 4});
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "onClick", "onClick", "onClick", "onWrong"));
  for (const engine::Color& c : LineColours()) EXPECT_EQ(c, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(LinesDrawn(), 5);  // 0-1, 1-2, 2-5, 5-4 and 4-1
  EXPECT_THAT(Lit(), IsEmpty());
  EXPECT_THAT(Wrong(), ElementsAre(0, 1, 2, 4, 5));
  EXPECT_TRUE(pattern->canClick);

  TapAt(ConnectNode(3));  // a neighbour of the listed choice: six chosen, judged at once
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onWrong"));

  RunFor(0.5);  // the wiring clears the board
  Step();       // destroyed lines are gone at the end of the frame
  EXPECT_EQ(LinesDrawn(), 0);
  EXPECT_THAT(pattern->lines, IsEmpty());
  EXPECT_THAT(pattern->indicesOfActiveObj, IsEmpty());
  EXPECT_THAT(Wrong(), IsEmpty());

  Choose({8, 5, 2, 1, 0});
  EXPECT_EQ(Count("onFinish"), 1);
  EXPECT_EQ(Count("complete Pattern"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 12);
}

TEST_F(ConnectNeighborsTest, OnlyNeighboursOfTheChoiceCanBeChosenAndTakingANodeBackRemovesItsLines) {
  ASSERT_NE(Board({0, 1, 2, 3, 4, 5, 6, 7, 8}, 9), nullptr);
  TapEmpty();
  Choose({0, 8});  // 8 neighbours nothing chosen: heard, but not chosen
  EXPECT_THAT(pattern->indicesOfActiveObj, ElementsAre(0));
  EXPECT_EQ(Count("onClick"), 2);
  Choose({1, 3});  // 3 neighbours 0, not the last chosen 1
  EXPECT_THAT(pattern->indicesOfActiveObj, ElementsAre(0, 1, 3));
  EXPECT_EQ(LinesDrawn(), 2);
  Choose({4});  // lines to both of its chosen neighbours, 1 and 3, at once
  EXPECT_EQ(LinesDrawn(), 4);
  EXPECT_EQ(pattern->obj[4].lines.size(), 2u);

  Choose({0});  // taken back: the lines 0-1 and 0-3 go, drawn when 1 and 3 were chosen
  Step();
  EXPECT_THAT(pattern->indicesOfActiveObj, ElementsAre(1, 3, 4));
  EXPECT_THAT(Lit(), ElementsAre(1, 3, 4));
  EXPECT_THAT(Wrong(), ElementsAre(1, 3, 4));  // switched with the lit marker
  EXPECT_EQ(LinesDrawn(), 2);
  EXPECT_EQ(pattern->lines.size(), 2u);
  EXPECT_TRUE(pattern->obj[0].lines.empty());

  CallByName(pattern->gameObject(), "DeactivateSelectedObject");  // wiring may clear the board at any time
  Step();
  EXPECT_EQ(LinesDrawn(), 0);
  EXPECT_THAT(pattern->indicesOfActiveObj, IsEmpty());
  EXPECT_THAT(Wrong(), IsEmpty());
  EXPECT_THAT(Lit(), ElementsAre(1, 3, 4));  // the lit markers are not its to switch
  EXPECT_TRUE(pattern->canClick);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
