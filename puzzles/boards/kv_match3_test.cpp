#include "puzzles/boards/kv_match3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;
using Index = KvMatch3::Index;

// A board drawn row by row, one letter per cell: a token of kind "A".."D" or the special "S",
// '.' an empty cell. Cell (i, j) is named "Cell ij" and stands at world (j - 1.5, 1.5 - i), one
// unit apart; the spawn point of column j one unit above its top cell. Tokens carry a sprite and
// an inactive highlight child ("Glow"). The kinds are those of `kinds` in that order; swapSpeed 4
// makes a fall of one cell last 0.25 s. `fields` adds or overrides component fields.
class Match3Test : public MinigameHarness {
 public:
  struct Options {
    std::string kinds = "ABCD";
    int specialCap = 1;
    std::string fields;
    int extraCells = 0;
  };

  KvMatch3* Board(const std::vector<std::string>& layout) { return Board(layout, Options{}); }
  KvMatch3* Board(const std::vector<std::string>& layout, const Options& o) {
    if (!Author(Document(layout, o))) return nullptr;
    board = scene().Find("Match3")->GetComponent<KvMatch3>();
    AddMarker(&board->gameObject(), "Match3");
    Note(board->onClick, "onClick");
    Note(board->onFinish, "onFinish");
    return board;
  }
  static std::string Document(const std::vector<std::string>& layout, const Options& o) {
    const int rows = int(layout.size()), cols = int(layout[0].size());
    auto token = [](char k) {
      return R"({"name": ")" + std::string(1, k) + R"(", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "s)" +
             std::string(1, k) + R"("}}}], "children": [{"name": "Glow", "active": false, "components": [{"type": "SpriteRenderer"}]}]})";
    };
    std::string cells, spawns, templates, kinds;
    for (int n = 0; n < rows * cols + o.extraCells; ++n) {
      const int i = n / cols, j = n % cols;
      const char k = i < rows ? layout[size_t(i)][size_t(j)] : '.';
      cells += std::string(n ? "," : "") + R"({"name": "Cell )" + std::to_string(i) + std::to_string(j) +
               R"(", "position": [)" + std::to_string(j) + ", " + std::to_string(-i) +
               R"(, 0], "components": [{"type": "BoxCollider2D"}])" +
               (k == '.' ? std::string() : R"(, "children": [)" + token(k) + "]") + "}";
    }
    for (int j = 0; j < cols; ++j)
      spawns += std::string(j ? "," : "") + R"({"name": "Spawn )" + std::to_string(j) + R"(", "position": [)" +
                std::to_string(j) + ", 0, 0]}";
    for (char k : std::string("ABCDS")) {
      std::string t = token(k);
      t.insert(1, R"("id": "t)" + std::string(1, k) + R"(", )");
      templates += "," + t;
    }
    for (char k : o.kinds) {
      kinds += std::string(kinds.empty() ? "" : ",") + R"({"token": {"ref": "t)" + std::string(1, k) + "\"}";
      if (k == 'S')
        kinds += R"(, "isSpecial": true, "inactiveSprite": {"ref": "sI"}, "maxOnField": )" + std::to_string(o.specialCap);
      kinds += "}";
    }
    const std::string json = R"({
      "assets": [{"type": "Sprite", "id": "sA", "name": "A"}, {"type": "Sprite", "id": "sB", "name": "B"},
                 {"type": "Sprite", "id": "sC", "name": "C"}, {"type": "Sprite", "id": "sD", "name": "D"},
                 {"type": "Sprite", "id": "sS", "name": "Special"}, {"type": "Sprite", "id": "sI", "name": "Inactive"},
                 {"type": "Sprite", "id": "sLink", "name": "Link", "fields": {"size": [20, 100]}}],
      "templates": [
        {"id": "burst", "name": "Burst", "components": [{"type": "ParticleEffect", "fields": {"duration": 0.25, "lifetime": 0.25}}]},
        {"id": "link", "name": "Link", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "sLink"}}}]})" +
                             templates + R"(],
      "objects": [{"name": "Match3", "components": [{"type": "KvMatch3", "fields": {
          "gridHolder": {"ref": "grid"}, "spawnPositionHolder": {"ref": "spawns"}, "swapSpeed": 4,
          "maxConnectionDistance": 1.5, "onDestroyParticle": {"ref": "burst"}, "lightningPrefab": {"ref": "link"},
          "tokens": [)" + kinds + "]" + o.fields + R"(}}],
        "children": [
          {"id": "grid", "name": "Grid", "position": [-1.5, 1.5, 0], "children": [)" + cells + R"(]},
          {"id": "spawns", "name": "Spawns", "position": [-1.5, 2.5, 0], "children": [)" + spawns + R"(]}]}]})";
    return json;
  }
  // A goal of `amount` tokens of kind `k`.
  static std::string Goal(char k, int amount) {
    return R"({"token": {"ref": "t)" + std::string(1, k) + R"("}, "amount": )" + std::to_string(amount) + "}";
  }
  static std::string Goals(const std::string& goals) { return R"(, "tokensToCollect": [)" + goals + "]"; }

  static engine::Vector3 At(int i, int j) { return {float(j) - 1.5f, 1.5f - float(i), 0}; }
  engine::SceneObject* TokenAt(int i, int j) const { return board->TokenAt({i, j}); }
  char KindAt(int i, int j) const {
    const engine::SceneObject* t = TokenAt(i, j);
    return t ? t->name()[0] : '.';
  }
  std::vector<std::string> Layout() const {
    std::vector<std::string> out;
    for (int i = 0; i < board->rows(); ++i) {
      std::string line;
      for (int j = 0; j < board->columns(); ++j) line += KindAt(i, j);
      out.push_back(line);
    }
    return out;
  }
  // Renames the tokens of a full board to the layout's kinds.
  void Relabel(const std::vector<std::string>& layout) {
    for (int i = 0; i < board->rows(); ++i)
      for (int j = 0; j < board->columns(); ++j) TokenAt(i, j)->SetName(std::string(1, layout[size_t(i)][size_t(j)]));
  }
  int TokensOnBoard() const {
    int n = 0;
    for (int i = 0; i < board->rows(); ++i)
      for (int j = 0; j < board->columns(); ++j) n += TokenAt(i, j) ? 1 : 0;
    return n;
  }
  // Every cell holds one token at its origin and no spawn point holds one.
  void ExpectSettled() const {
    for (const auto& line : board->grid) {
      for (const auto& g : line) {
        EXPECT_EQ(g.cell->transform().childCount(), 1) << g.cell->name();
        if (g.Token()) ExpectNear(g.Token()->transform().localPosition(), {0, 0, 0});
      }
    }
    for (const auto& s : board->spawnPosition) EXPECT_EQ(s->transform().childCount(), 0) << s->name();
  }
  void Chain(std::vector<Index> cells) {
    PressAt(At(cells[0].i, cells[0].j));
    for (size_t k = 1; k < cells.size(); ++k) DragTo(At(cells[k].i, cells[k].j));
  }
  float AlphaOf(int i, int j) const { return TokenAt(i, j)->GetComponent<engine::SpriteRenderer>()->alpha(); }
  bool ColliderOn(int i, int j) const {
    return board->grid[size_t(i)][size_t(j)].cell->GetComponent<engine::Collider2D>()->enabled();
  }

  KvMatch3* board = nullptr;
};

// A connect board of one row of three A, with a goal of three A: one chain solves it.
MINIGAME_CONTRACT(KvMatch3, {.board = Match3Test::Document({"AAA"}, {.fields = Match3Test::Goals(Match3Test::Goal('A', 3))}),
                             .solve = [](MinigameHarness& h, KvMatch3&) {
                               h.PressAt({-1.5f, 1.5f, 0});
                               h.DragTo({-0.5f, 1.5f, 0});
                               h.DragTo({0.5f, 1.5f, 0});
                               h.ReleaseTouch();
                             }});

// No chain and no swap anywhere (set-up reshuffles it).
const std::vector<std::string> kQuiet = {"ABCD", "CDAB", "ABCD", "CDAB"};
// Moves in both modes: set-up leaves it as it is.
const std::vector<std::string> kBusy = {"BCDB", "CDBC", "DBCD", "AAAB"};

// ---- set-up and refill ----

TEST_F(Match3Test, AnEmptyBoardFillsOneRowPerPassOneTokenPerGappedColumn) {
  Match3Test::Options o;
  o.fields = Goals(Goal('D', 99));
  ASSERT_NE(Board({"....", "....", "....", "...."}, o), nullptr);
  std::vector<int> totals;
  Step();  // set-up: the first pass starts
  for (int f = 0; f < 100 && board->IsRefilling(); ++f) {
    // Tokens enter at the top cell and every column has as many.
    const int top = [&] {
      int n = 0;
      for (int i = 0; i < 4; ++i) n += TokenAt(i, 0) ? 1 : 0;
      return n;
    }();
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(TokenAt(i, j) != nullptr, i < top) << i << j << " frame " << f;
    if (totals.empty() || totals.back() != TokensOnBoard()) totals.push_back(TokensOnBoard());
    Step();
  }
  // One new token per column and pass, carried one row down by each later pass.
  EXPECT_THAT(totals, ElementsAre(4, 8, 12, 16));
  EXPECT_FALSE(board->IsRefilling());
  EXPECT_TRUE(board->canSelect);
  ExpectSettled();
}

TEST_F(Match3Test, AuthoredGapsAreFilledColumnByColumnFromTheTop) {
  Match3Test::Options o;
  o.fields = Goals(Goal('D', 99));
  o.kinds = "D";
  ASSERT_NE(Board({"AB.C", "B.AB", "CABC", "A.CA"}, o), nullptr);
  // Above the gap at (3, 1); the board knows its cells once it is set up.
  engine::SceneObject* falling = &scene().Find("Cell 21")->transform().GetChild(0)->gameObject();
  Step();
  // First pass: columns 1 and 2 have gaps; in column 1 every token above its lowest gap drops a
  // row and a new token enters at the top; column 2 only gets its new top token.
  EXPECT_THAT(Layout(), ElementsAre("ADDC", "BBAB", "C.BC", "AACA"));
  EXPECT_EQ(TokenAt(3, 1), falling);
  // Two steps of the 0.25 s glide: one in the pass, one at the end of the frame.
  ExpectNear(falling->transform().localPosition(), {0, 0.875f, 0});
  RunFor(0.25);
  EXPECT_THAT(Layout(), ElementsAre("ADDC", "BDAB", "CBBC", "AACA"));
  RunFor(0.5);
  EXPECT_FALSE(board->IsRefilling());
  EXPECT_THAT(Layout(), ElementsAre("ADDC", "BDAB", "CBBC", "AACA"));
  ExpectSettled();
}

TEST_F(Match3Test, SeventeenCellsUnderFourSpawnPointsMakeAFourByFourBoard) {
  Match3Test::Options o;
  o.extraCells = 1;
  o.fields = Goals(Goal('D', 99));
  ASSERT_NE(Board({"....", "....", "....", "...."}, o), nullptr);
  RunFor(2);
  EXPECT_EQ(board->rows(), 4);
  EXPECT_EQ(board->columns(), 4);
  EXPECT_EQ(TokensOnBoard(), 16);
  EXPECT_EQ(scene().Find("Cell 40")->transform().childCount(), 0);
  EXPECT_EQ(board->grid[1][1].neighbor.size(), 4u);
  EXPECT_EQ(board->grid[0][0].neighbor.size(), 2u);
  EXPECT_EQ(board->grid[1][1].neighborConnected.size(), 8u);
  EXPECT_EQ(board->grid[3][3].neighborConnected.size(), 3u);
}

TEST_F(Match3Test, WithoutSpeedEveryPassLandsAtOnce) {
  Match3Test::Options o;
  o.fields = R"(, "swapSpeed": 0)" + Goals(Goal('D', 99));
  ASSERT_NE(Board({"....", "....", "....", "...."}, o), nullptr);
  Step();
  EXPECT_EQ(TokensOnBoard(), 16);
  EXPECT_FALSE(board->IsRefilling());
  ExpectSettled();
}

TEST_F(Match3Test, SpecialsKeepToTheirCapAndTurnActiveInTheBottomRow) {
  for (int cap : {0, 1, 2}) {
    SCOPED_TRACE(cap);
    Match3Test::Options o;
    o.kinds = "SA";
    o.specialCap = cap;
    o.fields = Goals(Goal('D', 99));
    ASSERT_NE(Board({"....", "....", "....", "...."}, o), nullptr);
    RunFor(2);
    int specials = 0;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (KindAt(i, j) != 'S') continue;
        ++specials;
        const engine::Sprite* shown = TokenAt(i, j)->GetComponent<engine::SpriteRenderer>()->sprite.get();
        EXPECT_EQ(shown->name(), i == 3 ? "Special" : "Inactive") << i << j;
      }
    }
    // Half the picks ask for the special: it reaches its cap.
    EXPECT_EQ(specials, cap);
    EXPECT_EQ(board->tokens[0].currentOnField, cap);
    scene().DestroyImmediate(&board->gameObject());
  }
}

TEST_F(Match3Test, ABoardWithoutGoalsFinishesOnceAtItsFirstPass) {
  ASSERT_NE(Board(kQuiet), nullptr);
  Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Match3"));
  EXPECT_FALSE(board->canClick);
  board->WinCheck();
  board->DestroyAllMatches();
  RunFor(2);
  TapAt(At(0, 0));
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(Match3Test, GoalsCountTheirKindOnlyOnceAndTheMaskFollows) {
  engine::SceneObject* mask = Create("Mask");
  Match3Test::Options o;
  o.fields = R"(, "tokensToCollect": [
      {"token": {"ref": "tA"}, "amount": 4, "maskMin": [0, 0, 0], "maskMax": [2, 0, 0]},
      {"token": {"ref": "tA"}, "amount": 1}, {"token": {"ref": "tB"}, "amount": 0, "maskMax": [0, 1, 0]}])";
  ASSERT_NE(Board(kBusy, o), nullptr);
  board->tokensToCollect[0].mask = mask;
  board->tokensToCollect[2].mask = Create("Full mask");
  Step();
  ExpectNear(mask->transform().localPosition(), {0, 0, 0});
  ExpectNear(board->tokensToCollect[2].mask->transform().localPosition(), {0, 1, 0});  // an amount of 0 is reached
  board->StartRoutine(board->DestroyTokens({{3, 0}, {3, 1}, {3, 2}}));  // three A
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
  EXPECT_EQ(board->tokensToCollect[1].currentAmount, 0);  // only the first goal of a kind counts
  ExpectNear(mask->transform().localPosition(), {1.5f, 0, 0});
  RunFor(1);
  TokenAt(0, 0)->SetName("A");
  TokenAt(0, 1)->SetName("A");
  board->StartRoutine(board->DestroyTokens({{0, 0}, {0, 1}}));
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 5);  // past the amount: the mask stays full
  ExpectNear(mask->transform().localPosition(), {2, 0, 0});
  EXPECT_EQ(Count("onFinish"), 0);  // the second A goal never fills
}

TEST_F(Match3Test, TheLinkSpriteSideFollowsItsShape) {
  struct Case {
    const char* size;
    engine::Vector3 side;
  };
  const Case cases[] = {{"[20, 100]", {0, 1, 0}}, {"[100, 100]", {0, 1, 0}}, {"[100, 20]", {1, 0, 0}}};
  for (const Case& c : cases) {
    engine::SceneObject* root = Author(R"({"assets": [{"type": "Sprite", "id": "s", "fields": {"size": )" +
                                       std::string(c.size) + R"(}}],
      "templates": [{"id": "l", "name": "L", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "s"}}}]}],
      "objects": [{"name": "Board", "components": [{"type": "KvMatch3", "fields": {"lightningPrefab": {"ref": "l"}}}]}]})");
    ASSERT_NE(root, nullptr);
    Step();
    auto* probe = root->GetComponent<KvMatch3>();
    EXPECT_EQ(probe->lightningSide, c.side) << c.size;
    scene().DestroyImmediate(root);
  }
}

// ---- the no-move test ----

TEST_F(Match3Test, HasMatchesFindsTheMovesOfEachMode) {
  struct Case {
    const char* what;
    bool swap;
    std::vector<std::string> layout;
    bool moves;
  };
  const Case cases[] = {
      {"swap: none", true, {"ABCD", "CDAB", "ABCD", "CDAB"}, false},
      {"swap: a column completed from the side", true, {"ABCD", "ACDB", "BADC", "CDAB"}, true},
      {"swap: a row gap filled from below", true, {"ABAD", "CACB", "DBDA", "BDBC"}, true},
      {"swap: a column gap filled from the side", true, {"BDAD", "ACBA", "DBAD", "DACC"}, true},
      {"swap: a row completed from above", true, {"BCAD", "AADB", "DBCA", "CDBC"}, true},
      {"swap: a line already there", true, {"AAAB", "CDBC", "DBCD", "BCDB"}, true},
      {"swap: specials never move", true, {"SBCD", "SDAB", "ASCD", "CDAB"}, false},
      {"connect: none", false, {"ABAB", "CDCD", "ABAB", "CDCD"}, false},
      {"connect: a pair only", false, {"BBAB", "CDCD", "ABAB", "CDCD"}, false},
      {"connect: two neighbours of one cell", false, {"ABCD", "CADB", "BDAC", "DCBD"}, true},
      {"connect: a neighbour's neighbour", false, {"AABC", "CDAB", "BCDC", "DBCD"}, true},
      {"connect: specials are passed over", false, {"SSAB", "CDSD", "ABAB", "CDCD"}, false},
  };
  for (const Case& c : cases) {
    Match3Test::Options o;
    o.kinds = "ABCDS";
    o.specialCap = 0;
    o.fields = std::string(c.swap ? R"(, "type": "Swap")" : "") + Goals(Goal('A', 99));
    ASSERT_NE(Board(kBusy, o), nullptr);
    Step();
    Relabel(c.layout);
    EXPECT_EQ(board->HasMatches(), c.moves) << c.what;
    scene().DestroyImmediate(&board->gameObject());
  }
}

TEST_F(Match3Test, ABoardWhoseOnlyMoveFillsAColumnGapFromTheSideIsPlayedAsItIs) {
  // Moving the A of (1, 3) left puts it between the A's above and below (1, 2).
  const std::vector<std::string> layout = {"BDAD", "ACBA", "DBAD", "DACC"};
  Match3Test::Options o;
  o.fields = R"(, "type": "Swap")" + Goals(Goal('A', 10));
  ASSERT_NE(Board(layout, o), nullptr);
  RunFor(2);
  EXPECT_EQ(Layout(), layout);  // no reshuffle
  PressAt(At(1, 3));
  DragTo(At(1, 2));
  ReleaseTouch();
  RunFor(0.25);
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
  RunFor(2);
  ExpectSettled();
}

TEST_F(Match3Test, ABoardWithoutMovesIsReshuffledOverOneAndAHalfSeconds) {
  // Nine tokens and no chain anywhere: set-up reshuffles four pairs; one token stays.
  Match3Test::Options o;
  o.fields = Goals(Goal('D', 99));
  ASSERT_NE(Board({"ABC", "CDA", "ABC"}, o), nullptr);
  std::map<engine::SceneObject*, engine::SceneObject*> before;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      engine::SceneObject* cell = scene().Find("Cell " + std::to_string(i) + std::to_string(j));
      before[&cell->transform().GetChild(0)->gameObject()] = cell;
    }
  }
  Step();
  int moved = 0;
  engine::SceneObject* mover = nullptr;
  for (auto [token, cell] : before)
    if (&token->transform().parent()->gameObject() != cell) ++moved, mover = token;
  EXPECT_EQ(moved, 8);
  EXPECT_TRUE(board->canSelect);  // a chain may begin while the tokens move
  RunFor(0.75 - kFrame);
  EXPECT_GT(mover->transform().localPosition().magnitude(), 0.01f);
  RunFor(0.75);
  ExpectNear(mover->transform().localPosition(), {0, 0, 0});
}

// ---- Connect mode ----

class Match3ConnectTest : public Match3Test {
 public:
  // A still board whose bottom row starts with three A (goal: 10 A).
  void SetUp() override {
    Match3Test::Options o;
    o.fields = Goals(Goal('A', 10));
    ASSERT_NE(Board(kBusy, o), nullptr);
    Step();
    TakeJournal();
    ASSERT_TRUE(board->canSelect);
  }
};

TEST_F(Match3ConnectTest, AChainOfThreeIsDestroyedCountedAndRefilled) {
  engine::Ref<engine::SceneObject> first(TokenAt(3, 0));
  Chain({{3, 0}, {3, 1}, {3, 2}});
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  EXPECT_EQ(board->connected.size(), 3u);
  EXPECT_EQ(board->lightnings.size(), 6u);
  EXPECT_EQ(board->aditives.size(), 3u);
  EXPECT_TRUE(first->transform().GetChild(0)->gameObject().activeSelf());
  // Other kinds faded out and cannot be hit.
  RunFor(0.25);
  EXPECT_NEAR(AlphaOf(0, 0), 0.5f, 1e-4);
  EXPECT_FALSE(ColliderOn(0, 0));
  EXPECT_TRUE(ColliderOn(3, 1));
  EXPECT_NEAR(AlphaOf(3, 1), 1, 1e-4);

  ReleaseTouch();
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
  EXPECT_FALSE(first);  // without a destroy clip: gone at the end of the release's frame
  EXPECT_TRUE(board->lightnings.empty());
  EXPECT_TRUE(board->aditives.empty());
  EXPECT_TRUE(ColliderOn(0, 0));
  EXPECT_EQ(int(scene().FindObjectsOfType<engine::ParticleEffect>().size()), 3);
  EXPECT_TRUE(board->IsRefilling());
  EXPECT_FALSE(board->canSelect);
  // A horizontal chain of three: one pass serves its three columns, four rows deep each.
  EXPECT_EQ(TokensOnBoard(), 16);
  RunFor(0.25);
  EXPECT_FALSE(board->IsRefilling());  // the next pass found the board full
  EXPECT_TRUE(board->canSelect);
  EXPECT_NEAR(AlphaOf(0, 0), 1, 1e-4);
  ExpectSettled();
  RunFor(1);
  EXPECT_TRUE(scene().FindObjectsOfType<engine::ParticleEffect>().empty());  // played out and released
}

TEST_F(Match3ConnectTest, AVerticalChainIsRefilledInThreePasses) {
  Relabel({"ABCD", "ACDB", "ADBC", "BCDA"});
  std::vector<int> totals;
  Chain({{0, 0}, {1, 0}, {2, 0}});
  ReleaseTouch();
  EXPECT_EQ(KindAt(3, 0), 'B');  // below the chain: stays
  for (int f = 0; f < 100 && board->IsRefilling(); ++f) {
    int column = 0;
    for (int i = 0; i < 4; ++i) column += TokenAt(i, 0) ? 1 : 0;
    if (totals.empty() || totals.back() != column) totals.push_back(column);
    Step();
  }
  EXPECT_THAT(totals, ElementsAre(2, 3, 4));  // the first pass ran inside the release
  ExpectSettled();
}

TEST_F(Match3ConnectTest, AnimatedTokensPlayTheirDestroyClipBeforeTheRefill) {
  engine::AnimationClip clip("Die");
  clip.length = 0.5f;
  engine::AnimatorController controller;
  controller.baseLayer().states.push_back({"Idle"});
  controller.baseLayer().states.push_back({"Die", &clip});
  board->destroyAnimationName = "Die";
  std::vector<engine::Ref<engine::SceneObject>> dying;
  for (int j = 0; j < 3; ++j) {
    dying.emplace_back(TokenAt(3, j));
    dying.back()->AddComponent<engine::Animator>()->controller = &controller;
  }
  Chain({{3, 0}, {3, 1}, {3, 2}});
  ReleaseTouch();
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
  EXPECT_EQ(TokensOnBoard(), 13);
  EXPECT_FALSE(board->IsRefilling());  // the refill waits for the clip
  for (const auto& t : dying) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->transform().parent(), nullptr);
  }
  Step();
  EXPECT_EQ(dying[0]->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Die");
  RunFor(0.5);
  EXPECT_TRUE(board->IsRefilling());
  EXPECT_EQ(TokensOnBoard(), 16);
  for (const auto& t : dying) EXPECT_FALSE(t);  // destroyed after the clip
  for (const auto& line : board->grid)
    for (const auto& g : line) EXPECT_FALSE(g.Token() && g.Token()->GetComponent<engine::Animator>());
}

TEST_F(Match3ConnectTest, GoingBackOneCellUndoesTheLastLinkAndOlderCellsChangeNothing) {
  Chain({{3, 0}, {3, 1}, {3, 2}});
  engine::SceneObject* glow = &TokenAt(3, 2)->transform().GetChild(0)->gameObject();
  EXPECT_TRUE(glow->activeSelf());
  DragTo(At(3, 1));
  EXPECT_THAT(board->connected, ElementsAre(Index{3, 0}, Index{3, 1}));
  EXPECT_EQ(board->lightnings.size(), 3u);
  EXPECT_EQ(board->aditives.size(), 2u);
  EXPECT_FALSE(glow->activeSelf());
  DragTo(At(3, 0));  // back once more
  EXPECT_THAT(board->connected, ElementsAre(Index{3, 0}));
  EXPECT_TRUE(board->lightnings.empty());
  DragTo(At(3, 1));
  DragTo(At(3, 2));
  DragTo(At(3, 0));  // an older cell: nothing
  EXPECT_EQ(board->connected.size(), 3u);
  EXPECT_EQ(board->lightnings.size(), 6u);
}

TEST_F(Match3ConnectTest, AChainOfTwoFadesBack) {
  Chain({{3, 0}, {3, 1}});
  RunFor(0.25);
  EXPECT_NEAR(AlphaOf(0, 1), 0.5f, 1e-4);
  ReleaseTouch();
  RunFor(0.25);
  EXPECT_NEAR(AlphaOf(0, 1), 1, 1e-4);
  EXPECT_TRUE(ColliderOn(0, 1));
  EXPECT_EQ(TokensOnBoard(), 16);
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 0);
  EXPECT_TRUE(board->canSelect);
  EXPECT_FALSE(TokenAt(3, 0)->transform().GetChild(0)->gameObject().activeSelf());
  Chain({{3, 0}, {3, 1}, {3, 2}});  // playable again
  ReleaseTouch();
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
}

TEST_F(Match3ConnectTest, LinksSpanTheGapBetweenCellsAndReachFarCellsWithinTheDistance) {
  Relabel({"BCDB", "CDBC", "DBCD", "ABAB"});
  board->maxConnectionDistance = 2.5f;
  Chain({{3, 0}, {3, 2}});  // the B between is faded and passed over
  ASSERT_EQ(board->connected.size(), 2u);
  const engine::Transform& link = board->lightnings[0]->transform();
  ExpectNear(link.position(), (At(3, 0) + At(3, 2)) * 0.5f);
  EXPECT_NEAR(link.localScale().y, 2, 1e-4);  // two units over a link sprite one unit high
  EXPECT_NEAR(std::fabs(link.eulerAngles().z - 90), 0, 1e-3);
  ExpectNear(board->lightnings[1]->transform().position(), link.position() + link.right() * 0.1f);
  ExpectNear(board->lightnings[2]->transform().position(), link.position() - link.right() * 0.1f);
  ReleaseTouch();
}

TEST_F(Match3ConnectTest, SpecialsStartNoChainAndGoWithAChainBesideThemInTheBottomRow) {
  board->tokens.push_back({Template("S"), true, {}, 1, 0});
  Relabel({"BCDB", "CDBC", "AAAD", "BSDC"});
  PressAt(At(3, 1));  // the special
  ReleaseTouch();
  EXPECT_TRUE(board->connected.empty());
  EXPECT_EQ(Count("onClick"), 1);
  engine::Ref<engine::SceneObject> special(TokenAt(3, 1));
  Chain({{2, 0}, {2, 1}, {2, 2}});
  ReleaseTouch();
  EXPECT_FALSE(special);
  EXPECT_EQ(log.Count("Special S Cell 31"), 1);
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
}

// ---- Swap mode ----

class Match3SwapTest : public Match3Test {
 public:
  void SetUp() override {
    Match3Test::Options o;
    o.fields = R"(, "type": "Swap")" + Goals(Goal('A', 10));
    ASSERT_NE(Board({"BCAD", "CDAB", "AABA", "DCCD"}, o), nullptr);
    Step();
    TakeJournal();
    ASSERT_TRUE(board->canSwap);
  }
};

TEST_F(Match3SwapTest, ASwapWithoutALineGlidesBackAndReopensPlay) {
  engine::SceneObject* a = TokenAt(0, 0);
  engine::SceneObject* b = TokenAt(0, 1);
  engine::SceneObject* below = TokenAt(1, 0);
  PressAt(At(0, 0));
  DragTo(At(1, 1));  // diagonally below-right: the row step comes first
  EXPECT_FALSE(board->canSwap);
  EXPECT_EQ(TokenAt(1, 0), a);
  EXPECT_EQ(TokenAt(0, 0), below);
  ReleaseTouch();
  RunFor(0.25);
  EXPECT_FALSE(board->canSwap);
  RunFor(0.25);
  EXPECT_TRUE(board->canSwap);
  EXPECT_EQ(TokenAt(0, 0), a);
  EXPECT_EQ(TokenAt(0, 1), b);
  ExpectSettled();
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 0);
}

TEST_F(Match3SwapTest, CrossingLinesDestroyTheirSharedCellOnce) {
  PressAt(At(2, 2));
  DragTo(At(2, 3));
  ReleaseTouch();
  RunFor(0.25);
  // Row 2's A A A and column 2's A A A share (2, 2): five tokens.
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 5);
  EXPECT_EQ(int(scene().FindObjectsOfType<engine::ParticleEffect>().size()), 5);
  RunFor(3);
  ExpectSettled();
  EXPECT_TRUE(board->canSwap);
}

TEST_F(Match3SwapTest, ASwapTowardAnEmptyCellIsCancelled) {
  engine::SceneObject* gone = TokenAt(0, 1);
  gone->transform().SetParent(nullptr, true);
  scene().DestroyImmediate(gone);
  PressAt(At(0, 0));
  DragTo(At(0, 1));
  EXPECT_TRUE(board->canSwap);
  EXPECT_FALSE(board->dragging);
  ReleaseTouch();
  EXPECT_EQ(KindAt(0, 0), 'B');
}

TEST_F(Match3SwapTest, ADestructionDuringARefillJoinsTheRunningChain) {
  board->StartRoutine(board->DestroyTokens({{3, 0}, {3, 1}}));
  ASSERT_TRUE(board->IsRefilling());
  RunFor(0.125);  // mid-fall
  board->StartRoutine(board->DestroyTokens({{3, 3}, {1, 1}, {2, 1}}));
  RunFor(0.0625);
  board->StartRoutine(board->DestroyTokens({{0, 0}}));  // a token still falling into its cell
  RunFor(3);
  EXPECT_FALSE(board->IsRefilling());
  EXPECT_EQ(TokensOnBoard(), 16);
  ExpectSettled();
}

// A line made during a refill joins the running refill: its passes go on one row at a time, so
// no token is taken down a row while it is still falling (it would jump a row at once).
TEST_F(Match3Test, ASwapMadeDuringARefillJoinsItsPasses) {
  Match3Test::Options o;
  o.fields = R"(, "type": "Swap")" + Goals(Goal('A', 10));
  ASSERT_NE(Board({"BCAD", "ABCD", "ACDB", "CABC"}, o), nullptr);
  Step();
  std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Vector3>> seen;
  float largestStep = 0;
  // The frames of touches are not watched; a watch starts from where the tokens stand.
  auto watch = [&](int frames) {
    for (auto& [token, last] : seen)
      if (token) last = token->transform().position();
    for (int f = 0; f < frames; ++f) {
      Step();
      for (auto& [token, last] : seen) {
        if (!token) continue;
        largestStep = std::max(largestStep, (token->transform().position() - last).magnitude());
        last = token->transform().position();
      }
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          engine::Ref<engine::SceneObject> t = TokenAt(i, j);
          if (t && std::none_of(seen.begin(), seen.end(), [&](const auto& s) { return s.first == t; }))
            seen.emplace_back(t, t->transform().position());
        }
    }
  };
  watch(1);
  PressAt(At(3, 0));  // the bottom left C and the A beside it: column 0 reads B A A A
  DragTo(At(3, 1));
  ReleaseTouch();
  watch(16 + 8);  // the swap, then half of the refill's first pass
  ASSERT_TRUE(board->IsRefilling());
  ASSERT_EQ(KindAt(3, 3), 'C');
  PressAt(At(2, 2));  // D into column 3, which reads D D D C: a second line, three more gaps
  DragTo(At(2, 3));
  ReleaseTouch();
  watch(16 * 8);
  EXPECT_EQ(board->tokensToCollect[0].currentAmount, 3);
  EXPECT_FALSE(board->IsRefilling());
  EXPECT_EQ(TokensOnBoard(), 16);
  ExpectSettled();
  // A fall of 4 units a second moves 0.0625 a frame (twice that in the frame a pass begins).
  EXPECT_LT(largestStep, 0.2f);
}

}  // namespace
}  // namespace minigame_testing
