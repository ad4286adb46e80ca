/*
 * Plays the KvCocktail board by simulated touches and checks what it counts, announces and locks.
 * CocktailBoard writes the board as JSON, the fixture loads it and notes its event lists in a
 * journal, and the tests then drag ingredients onto the glass. A drop there only starts a pour:
 * the count comes when the pour's delayed event calls WinCheck, so a test has to run time past
 * kCocktailPourTime before it reads the result. A test that needs another board in the same scene
 * calls Clear first.
 */
#include "puzzles/placement/kv_cocktail.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

constexpr double kCocktailPourTime = 0.25;

// Ingredients I0, I1, I2 at (-3, -1), (-1, -1), (1, -1) under "Bar" (z -1), each a sprite of
// order 2 with an inactive child sprite "Label" of order 2; the glass at (4, 1). Ingredient k is
// right at the pours `orders[k]`; its pour shows for kCocktailPourTime, then calls the board's WinCheck.
// The result lists give input back unless `unlock` is false.
std::string CocktailBoard(std::vector<std::vector<int>> orders = {{0}, {1}, {2}}, bool unlock = true) {
  Json ingredients = Json::array(), records = Json::array();
  for (size_t k = 0; k < orders.size(); ++k) {
    // The number makes both the id "i0", by which the records refer to the object, and the name
    // "I0", by which the tests find it.
    const std::string n = std::to_string(k);
    ingredients.push_back(
        {{"id", "i" + n},
         {"name", "I" + n},
         {"position", {-3 + 2 * int(k), -1, -1}},
         {"components", Json::array({{{"type", "BoxCollider2D"}}, {{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 2}}}}})},
         {"children", Json::array({{{"name", "Label"},
                                    {"active", false},
                                    {"components", Json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 2}}}}})}}})}});
    records.push_back(
        {{"obj", GridBoard::Ref("i" + n)},
         {"order", orders[k]},
         {"onFillBottle",
          {{"events", Json::array({{{"delayTime", kCocktailPourTime},
                                    {"eventToInvoke", Json::array({{{"target", GridBoard::Ref("board")}, {"method", "WinCheck"}}})}}})}}}});
  }
  // With `unlock` false the object has no events, so neither result list enables input; the same
  // value serves onCorrect and onWrong.
  const Json giveBack = unlock ? Json{{"events", Json::array({{{"inputState", "Active"}}})}} : Json::object();
  Json objects = Json::array();
  objects.push_back({{"name", "Bar"}, {"children", ingredients}});
  objects.push_back({{"name", "Glass"}, {"position", {4, 1, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  objects.push_back({{"id", "board"},
                     {"name", "Board"},
                     {"components", Json::array({{{"type", "KvCocktail"},
                                                  {"fields", {{"onDragLayerOrder", 10},
                                                              {"obj", records},
                                                              {"bottle", GridBoard::Ref("glass")},
                                                              {"onCorrect", giveBack},
                                                              {"onWrong", giveBack}}}}})}});
  // The index relies on the pushes above: Bar is 0, Glass 1, Board 2. Without this id the board's
  // `bottle` reference has nothing to name.
  objects[1]["id"] = "glass";
  return Json{{"objects", objects}}.dump();
}

const engine::Vector3 kCocktailGlass{4, 1, 0};
// For k = 0, 1, 2 this gives x = -3, -1, 1. The z is 0, as for the glass, while the ingredients
// themselves lie at z -1.
engine::Vector3 CocktailIngredientAt(int k) { return {float(-3 + 2 * k), -1, 0}; }

// One pour of ingredient k, shown to its end.
void CocktailPour(MinigameHarness& h, int k) {
  CarryTo(h, CocktailIngredientAt(k), kCocktailGlass);
  // The pour's event is due after 0.25, so 0.35 in all leaves a margin for the frame that fires
  // it.
  h.RunFor(kCocktailPourTime + 0.1);
}

// Pours in order win; a pour holds the input lock until its authored end counts it.
MINIGAME_CONTRACT(KvCocktail, {.board = CocktailBoard(),
                               .solve = [](MinigameHarness& h, KvCocktail&) {
                                 for (int k = 0; k < 3; ++k) CocktailPour(h, k);
                               },
                               .lock = [](MinigameHarness& h, KvCocktail&) { CarryTo(h, CocktailIngredientAt(0), kCocktailGlass); }});

// Loads a board, journals its events and holds the checks the tests share. `board` points into the
// scene, so it is stale from Clear until the next Board call.
class CocktailTest : public MinigameHarness {
 public:
  KvCocktail* Board(std::vector<std::vector<int>> orders = {{0}, {1}, {2}}, bool unlock = true) {
    board = AuthorComponent<KvCocktail>(CocktailBoard(std::move(orders), unlock));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Cocktail");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    Note(board->onCorrect, "onCorrect");
    Note(board->onWrong, "onWrong");
    for (auto& o : board->obj) {
      const std::string name = o.obj->gameObject().name();
      Note(o.onSelect, name + " onSelect");
      Note(o.onDeselect, name + " onDeselect");
      Note(o.onFillBottle, name + " poured");
    }
    Step();
    return board;
  }
  engine::SceneObject* Obj(const std::string& name) { return scene().Find(name); }
  std::vector<int> Orders(const std::string& ingredient) {
    std::vector<int> out;
    // The true argument takes in inactive objects, so the result has two entries: the ingredient's
    // own sprite and its hidden Label.
    for (auto* s : Obj(ingredient)->GetComponentsInChildren<engine::SpriteRenderer>(true)) out.push_back(s->sortingOrder);
    return out;
  }
  // Home means the authored place, the authored order on both sprites and a collider that can be
  // touched again; it expects the three ingredients of a full board.
  void ExpectAllHome() {
    for (int k = 0; k < 3; ++k) {
      const std::string name = "I" + std::to_string(k);
      EXPECT_EQ(Obj(name)->transform().position(), CocktailIngredientAt(k) + engine::Vector3(0, 0, -1)) << name;
      EXPECT_EQ(Orders(name), (std::vector<int>{2, 2})) << name;
      EXPECT_TRUE(Obj(name)->GetComponent<engine::Collider2D>()->enabled()) << name;
    }
  }
  void Clear() {
    // The stray puzzle goes too, since Board adds a new one and its presses must start from 0 for
    // each case.
    for (const char* name : {"Bar", "Glass", "Board", "Stray puzzle"}) scene().DestroyImmediate(Obj(name));
    journal.clear();
  }

  KvCocktail* board = nullptr;
};

TEST_F(CocktailTest, AnAttemptOfThreePoursWinsOnlyInTheRightOrderAndStartsAgainOtherwise) {
  struct Case {
    std::vector<std::vector<int>> orders;
    std::vector<int> pours;
    bool wins;
  };
  // Pours count from 0 and are looked up in the list of the ingredient poured. In {0, 1, 1}
  // ingredient 1 comes at pour 2 but lists only pour 1, so the attempt fails. With {0, 2}
  // ingredient 0 is right at pours 0 and 2, and ingredient 2 with its empty list is not needed.
  const Case cases[] = {
      {{{0}, {1}, {2}}, {0, 1, 2}, true},
      {{{0}, {1}, {2}}, {1, 0, 2}, false},
      {{{0}, {1}, {2}}, {0, 1, 1}, false},  // wrong only at the last pour
      {{{0}, {1}, {2}}, {2, 1, 0}, false},
      {{{0, 2}, {1}, {}}, {0, 1, 0}, true},  // right at every pour its list names
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.orders), nullptr);
    TapEmpty();
    for (size_t i = 0; i < c.pours.size(); ++i) {
      CocktailPour(*this, c.pours[i]);
      if (i + 1 < c.pours.size()) {
        EXPECT_EQ(board->clickAmount, int(i) + 1);
        EXPECT_EQ(Count("onWrong"), 0);  // never told before the attempt's last pour
        EXPECT_TRUE(InputUnlocked());
      }
    }
    EXPECT_EQ(Count("complete Cocktail"), c.wins ? 1 : 0);
    EXPECT_EQ(Count("onCorrect"), c.wins ? 1 : 0);
    EXPECT_EQ(Count("onWrong"), c.wins ? 0 : 1);
    // The winning pour does not raise the count, so it stays at 2 after three pours; a wrong
    // attempt sets it back to 0 for the next one.
    EXPECT_EQ(board->clickAmount, c.wins ? 2 : 0);
    EXPECT_EQ(board->canClick, !c.wins);
    EXPECT_TRUE(board->canWin);
    EXPECT_EQ(board->selectedID, -1);
    ExpectAllHome();
    EXPECT_TRUE(InputUnlocked());  // given back by the result list
    // One press from TapEmpty and one for each of the three pours.
    EXPECT_EQ(stray->presses, 4);
    Clear();
  }
}

TEST_F(CocktailTest, TheWinFinishesBeforeOnCorrectAndAWrongAttemptPlaysOn) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  // All three pours of the wrong attempt are needed: only then does the board count from 0 again,
  // so that 0, 1, 2 below is a fresh attempt.
  for (int k : {2, 1, 0}) CocktailPour(*this, k);
  EXPECT_EQ(Count("onWrong"), 1);
  journal.clear();
  for (int k : {0, 1}) CocktailPour(*this, k);
  TakeJournal();
  CarryTo(*this, CocktailIngredientAt(2), kCocktailGlass);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "I2 onSelect", "I2 onDeselect", "I2 poured"));
  EXPECT_TRUE(InputLocked());
  RunFor(kCocktailPourTime + 0.1);
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Cocktail", "onCorrect"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 7);
}

TEST_F(CocktailTest, AHeldIngredientFollowsTheFingerAboveTheRestAndADropOffTheGlassCountsNothing) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(CocktailIngredientAt(1));
  EXPECT_EQ(board->selectedID, 1);
  // The authored 2 plus the board's onDragLayerOrder of 10.
  EXPECT_EQ(Orders("I1"), (std::vector<int>{12, 12}));  // its inactive label too
  EXPECT_FALSE(Obj("I1")->GetComponent<engine::Collider2D>()->enabled());
  DragTo({0, 3, 0}, 3);
  EXPECT_EQ(Obj("I1")->transform().position(), engine::Vector3(0, 3, -1));
  ReleaseTouch();
  EXPECT_THAT(journal, ElementsAre("onClick", "I1 onSelect", "I1 onDeselect"));
  ExpectAllHome();
  EXPECT_EQ(board->clickAmount, 0);
  EXPECT_EQ(board->selectedID, -1);
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  TapAt(kCocktailGlass);  // not an ingredient
  EXPECT_EQ(board->selectedID, -1);
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(CocktailTest, APourHoldsTheLockUntilItsEndCountsItAndNoTouchComesMeanwhile) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CarryTo(*this, CocktailIngredientAt(0), kCocktailGlass);
  ExpectAllHome();  // every ingredient is put back when the pour starts
  // The selection outlasts the release: it marks the pour that WinCheck has yet to count, and is
  // cleared once that is done.
  EXPECT_EQ(board->selectedID, 0);
  EXPECT_FALSE(board->canClick);
  EXPECT_TRUE(InputLocked());
  TapAt(CocktailIngredientAt(1));  // locked: nobody hears it
  EXPECT_EQ(stray->presses, 2);
  EXPECT_EQ(board->selectedID, 0);
  RunFor(kCocktailPourTime + 0.1);
  EXPECT_EQ(board->clickAmount, 1);
  EXPECT_EQ(board->selectedID, -1);
  EXPECT_TRUE(InputUnlocked());
  // A count with nothing poured is ignored.
  WireCall(*board, "WinCheck");
  // selectedID is -1 here, so this call neither adds to the count nor judges the attempt.
  EXPECT_EQ(board->clickAmount, 1);
  EXPECT_TRUE(board->canWin);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(CocktailTest, SwitchedOffWhileHeldOrPouringTheIngredientGoesHomeAndTheLateCountIsIgnored) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(CocktailIngredientAt(1));
  DragTo({0, 3, 0}, 2);
  // Switching off in mid drag has to do the work of a release, since the ReleaseTouch below comes
  // when the board is disabled and no longer holds anything.
  board->SetEnabled(false);
  ExpectAllHome();
  EXPECT_EQ(board->selectedID, -1);
  EXPECT_TRUE(InputUnlocked());
  ReleaseTouch();
  board->SetEnabled(true);
  journal.clear();

  CarryTo(*this, CocktailIngredientAt(0), kCocktailGlass);
  board->gameObject().SetActive(false);  // the zone closes during the pour
  EXPECT_TRUE(InputUnlocked());
  ExpectAllHome();  // its order lowered once
  EXPECT_THAT(journal, ElementsAre("onClick", "I0 onSelect", "I0 onDeselect", "I0 poured"));
  RunFor(kCocktailPourTime + 0.1);  // the pour's end still calls WinCheck: nothing is selected
  EXPECT_EQ(board->clickAmount, 0);
  board->gameObject().SetActive(true);
  Step();
  CocktailPour(*this, 0);
  // 1 and not 2: the pour that was cut off left no trace in the count.
  EXPECT_EQ(board->clickAmount, 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(CocktailTest, ResultListsThatNeverGiveInputBackAreWarnedOfAndLeaveItLocked) {
  ASSERT_NE(Board({{0}, {1}, {2}}, false), nullptr);
  EXPECT_EQ(log.CountContaining("neither onCorrect nor onWrong has an entry that enables input", engine::LogLevel::Warning), 1);
  TapEmpty();
  for (int k = 0; k < 3; ++k) CocktailPour(*this, k);
  EXPECT_EQ(Count("complete Cocktail"), 1);
  EXPECT_TRUE(InputLocked());  // as authored: nothing gives it back
  EXPECT_TRUE(board->holdsInputLock());
  board->gameObject().SetActive(false);  // the zone closes: the board gives it back
  EXPECT_TRUE(InputUnlocked());
  Clear();
  // Clear empties the journal but not the log, so the first board's warning has to go before the
  // second board is checked.
  log.Clear();
  ASSERT_NE(Board(), nullptr);
  EXPECT_FALSE(log.Contains("neither onCorrect nor onWrong"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
