#include "puzzles/code/kv_energy_bar_division.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

struct EnergyLayout {
  std::vector<std::pair<int, int>> wins = {{0, 4}, {1, 4}};  // bar index, amount
  bool canPlay = true;
};

constexpr int kEnergyCaps[] = {8, 5, 3};
// The pour buttons, by source and target bar.
struct EnergyPour {
  int from, to;
  engine::Vector3 at;
};
constexpr EnergyPour kEnergyPours[] = {{0, 1, {-3, -2.5f, 0}}, {1, 2, {-1, -2.5f, 0}}, {2, 0, {1, -2.5f, 0}}, {1, 0, {3, -2.5f, 0}}};
constexpr engine::Vector3 kEnergyRestart{5, -2.5f, 0};

// The bars as a zoom zone lays them out: "Bar8", "Bar5", "Bar3" at x -3, 0, 3 holding 8, 0, 0,
// one cell per unit stacked upward; the cells of the first two fade (KvSpriteFader, instant), the
// third's are switched on and off. Pour buttons "Pour<from><to>" (boxes) in a row at y -2.5, each
// with a press glow (a transparent sprite with an instant fader); "Restart" at (5, -2.5). A pour
// pauses input 0.25 s.
std::string EnergyBoard(const EnergyLayout& layout = {}) {
  Json objects = Json::array(), bars = Json::array(), arrows = Json::array(), wins = Json::array();
  for (int b = 0; b < 3; ++b) {
    Json cells = Json::array();
    for (int k = 0; k < kEnergyCaps[b]; ++k) {
      Json components = {{{"type", "SpriteRenderer"}}};
      if (b < 2) components.push_back({{"type", "KvSpriteFader"}});
      cells.push_back({{"name", "Cell" + std::to_string(k)}, {"position", {0, 0.3 * k, 0}}, {"components", components}});
    }
    const std::string id = "bar" + std::to_string(kEnergyCaps[b]);
    objects.push_back({{"id", id}, {"name", "Bar" + std::to_string(kEnergyCaps[b])}, {"position", {3 * b - 3, -1, 0}}, {"children", cells}});
    bars.push_back({{"bar", GridBoard::Ref(id)}, {"maxCapacity", kEnergyCaps[b]}, {"currentCapacity", b == 0 ? 8 : 0}});
  }
  auto barRef = [](int b) { return GridBoard::Ref("bar" + std::to_string(kEnergyCaps[b])); };
  for (const EnergyPour& p : kEnergyPours) {
    const std::string name = "Pour" + std::to_string(kEnergyCaps[p.from]) + std::to_string(kEnergyCaps[p.to]);
    objects.push_back({{"id", name},
                       {"name", name},
                       {"position", {p.at.x, p.at.y, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children",
                        {{{"name", "Glow"},
                          {"components",
                           {{{"type", "SpriteRenderer"}, {"fields", {{"color", "#FFFFFF00"}}}}, {{"type", "KvSpriteFader"}}}}}}}});
    arrows.push_back({{"button", GridBoard::Ref(name)}, {"fromBar", barRef(p.from)}, {"toBar", barRef(p.to)}});
  }
  for (auto [b, amount] : layout.wins) wins.push_back({{"conditionBar", barRef(b)}, {"conditionAmount", amount}});
  objects.push_back({{"id", "restart"}, {"name", "Restart"}, {"position", {kEnergyRestart.x, kEnergyRestart.y, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
  objects.push_back({{"name", "Energy"},
                     {"components",
                      {{{"type", "KvEnergyBarDivision"},
                        {"fields",
                         {{"energyBar", bars},
                          {"arrowKeys", arrows},
                          {"winConditions", wins},
                          {"restartButton", GridBoard::Ref("restart")},
                          {"BlockClickDurationOnChange", 0.25},
                          {"canPlay", layout.canPlay}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// Solved when the 5 bar holds 5: one pour 8 -> 5. The lock step pours the empty 5 bar into the
// 3 bar: 0 units move, the pause runs and nothing is solved.
MINIGAME_CONTRACT(KvEnergyBarDivision, {.board = EnergyBoard({.wins = {{1, 5}}}),
                                        .solve = [](MinigameHarness& h, KvEnergyBarDivision&) { h.TapAt(kEnergyPours[0].at); },
                                        .lock = [](MinigameHarness& h, KvEnergyBarDivision&) { h.TapAt(kEnergyPours[1].at); }});

class EnergyBarTest : public MinigameHarness {
 public:
  KvEnergyBarDivision* Board(const EnergyLayout& layout = {}) {
    energy = AuthorComponent<KvEnergyBarDivision>(EnergyBoard(layout));
    if (!energy) return nullptr;
    AddMarker(&energy->gameObject(), "Energy");
    AddStrayPuzzle();
    Note(energy->arrowKeyClick, "pour");
    Note(energy->complete, "complete");
    Note(energy->restartClick, "restart");
    Step();
    return energy;
  }
  // Pours from bar `from` into bar `to` and waits for input.
  void Pour(int from, int to) {
    for (const EnergyPour& p : kEnergyPours)
      if (p.from == from && p.to == to) TapAt(p.at);
    RunUntil([&] { return InputUnlocked() && energy->canClick; }, 1);
  }
  std::vector<int> Amounts() const {
    std::vector<int> amounts;
    for (const auto& b : energy->energyBar) amounts.push_back(b.currentCapacity);
    return amounts;
  }
  // The cells a bar shows filled: active and, with a fader, opaque.
  int Shown(int b) const {
    int lit = 0;
    for (engine::SceneObject* cell : energy->energyBar[size_t(b)].bar->transform().children())
      if (cell->activeSelf() && cell->GetComponent<engine::SpriteRenderer>()->alpha() > 0.5f) ++lit;
    return lit;
  }
  float GlowAlpha(int pour) const {
    const engine::SceneObject* button = energy->arrowKeys[size_t(pour)].button.get();
    return button->transform().children()[0]->GetComponent<engine::SpriteRenderer>()->alpha();
  }

  KvEnergyBarDivision* energy = nullptr;
};

TEST_F(EnergyBarTest, PoursOnBarsEightFiveThreeMeasureFourAndTheHostFinishesFirst) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  EXPECT_EQ(Shown(0), 8);
  EXPECT_EQ(Shown(1), 0);
  const double start = now();
  PressAt(kEnergyPours[0].at);
  EXPECT_THAT(Amounts(), ElementsAre(3, 5, 0));
  EXPECT_TRUE(InputLocked());
  EXPECT_FLOAT_EQ(GlowAlpha(0), 1);  // the press glow
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  EXPECT_GE(now() - start, 0.25 - 1e-6);
  EXPECT_LE(now() - start, 0.25 + 2 * kFrame);
  EXPECT_FLOAT_EQ(GlowAlpha(0), 0);  // out again after 0.1 s
  ReleaseTouch();
  Pour(1, 2);
  EXPECT_THAT(Amounts(), ElementsAre(3, 2, 3));
  EXPECT_EQ(Shown(0), 3);
  EXPECT_EQ(Shown(1), 2);
  EXPECT_EQ(Shown(2), 3);
  Pour(2, 0);
  Pour(1, 2);
  Pour(0, 1);
  Pour(1, 2);
  EXPECT_THAT(Amounts(), ElementsAre(1, 4, 3));
  TakeJournal();
  Pour(2, 0);
  EXPECT_THAT(Amounts(), ElementsAre(4, 4, 0));
  EXPECT_THAT(journal, ElementsAre("pour", "complete Energy", "complete"));
  EXPECT_FALSE(energy->canPlay);
  Pour(0, 1);
  EXPECT_THAT(Amounts(), ElementsAre(4, 4, 0));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 8);
}

TEST_F(EnergyBarTest, APourIntoAFullBarDoesNothingButItsPressAndAnEmptySourceStillTestsTheWin) {
  // Only the 3 bar is named: it must be empty, which it is, but only a pour tests it.
  ASSERT_NE(Board({.wins = {{2, 0}}}), nullptr);
  TapEmpty();
  PressAt(kEnergyPours[2].at);  // 3 -> 8: the 8 bar is full
  EXPECT_TRUE(InputUnlocked());  // no pause
  EXPECT_FLOAT_EQ(GlowAlpha(2), 1);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("pour"));  // and no win test
  RunFor(0.2);
  PressAt(kEnergyPours[1].at);  // 5 -> 3 moves 0 units: the pause, the drawing and the win test
  EXPECT_TRUE(InputLocked());
  EXPECT_THAT(Amounts(), ElementsAre(8, 0, 0));
  EXPECT_THAT(journal, ElementsAre("pour", "complete Energy", "complete"));
  ReleaseTouch();
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
}

TEST_F(EnergyBarTest, ClosedUntilWiringOpensItAndRestartPutsTheStartAmountsBack) {
  ASSERT_NE(Board({.canPlay = false}), nullptr);
  TapEmpty();
  Pour(0, 1);
  TapAt(kEnergyRestart);
  EXPECT_THAT(journal, ElementsAre());
  CallByName(*energy, "CanPlay", engine::Value(true));
  Pour(0, 1);
  Pour(1, 2);
  EXPECT_THAT(Amounts(), ElementsAre(3, 2, 3));
  TakeJournal();
  PressAt(kEnergyRestart);
  EXPECT_TRUE(InputUnlocked());  // a restart does not pause
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("restart"));
  EXPECT_THAT(Amounts(), ElementsAre(8, 0, 0));
  EXPECT_EQ(Shown(0), 8);
  EXPECT_EQ(Shown(1), 0);
  EXPECT_EQ(Shown(2), 0);
  EXPECT_EQ(Count("complete Energy"), 0);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
