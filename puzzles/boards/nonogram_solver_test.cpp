/*
 * Checks the nonogram solver through its public calls alone. A table of clue sets goes through
 * Solve, and each picture it returns is checked again with Agrees, so a case with several answers
 * needs no fixed picture. Agrees and Runs are then tested directly on small hand-made lines.
 */
#include "puzzles/boards/nonogram_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Clues = std::vector<NonogramSolver::Clue>;

std::vector<std::string> Drawn(const NonogramSolver::Picture& picture) {
  std::vector<std::string> out;
  for (const auto& row : picture) {
    std::string line;
    for (bool filled : row) line += filled ? '#' : '.';
    out.push_back(line);
  }
  return out;
}

TEST(NonogramSolverTest, SolvesWhatTheCluesAllowAndRefusesWhatTheyDoNot) {
  struct Case {
    const char* what;
    Clues rows, columns;
    bool solvable;
    std::vector<std::string> picture;  // when only one fits
  };
  // In the two-picture case both diagonals of the 2 x 2 board fit, so its picture stays empty and
  // only Agrees judges the result. The case after it cannot be solved because its rows ask for 3
  // filled cells and its columns for 2.
  const Case cases[] = {
      {"lines alone decide it", {{5}, {1}, {5}, {1}, {5}}, {{3, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 3}}, true,
       {"#####", "#....", "#####", "....#", "#####"}},
      {"a run of 0 is an empty line", {{0}, {2}}, {{1}, {1}}, true, {"..", "##"}},
      {"two pictures: a guess decides", {{1}, {1}}, {{1}, {1}}, true, {}},
      {"more cells by rows than by columns", {{2}, {1}}, {{1}, {1}}, false, {}},
      {"a block longer than its line", {{3}}, {{1}, {1}}, false, {}},
      {"an X", {{1, 1}, {1}, {1, 1}}, {{1, 1}, {1}, {1, 1}}, true,
       {"#.#", ".#.", "#.#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NonogramSolver::Picture picture;
    ASSERT_EQ(NonogramSolver::Solve(c.rows, c.columns, picture), c.solvable);
    if (!c.solvable) continue;
    EXPECT_TRUE(NonogramSolver::Agrees(picture, c.rows, c.columns));
    if (!c.picture.empty()) EXPECT_EQ(Drawn(picture), c.picture);
  }
}

TEST(NonogramSolverTest, AgreesComparesEveryLineWithItsRuns) {
  const NonogramSolver::Picture picture = {{true, true, false}, {false, false, true}};
  EXPECT_TRUE(NonogramSolver::Agrees(picture, {{2}, {1}}, {{1}, {1}, {1}}));
  // Zeros in a clue are dropped before the comparison, so {2, 0} still matches a row whose only
  // run is 2.
  EXPECT_TRUE(NonogramSolver::Agrees(picture, {{2, 0}, {0, 1}}, {{1}, {1}, {1}}));
  EXPECT_FALSE(NonogramSolver::Agrees(picture, {{1, 1}, {1}}, {{1}, {1}, {1}}));
  EXPECT_FALSE(NonogramSolver::Agrees(picture, {{2}, {1}}, {{1}, {1}, {}}));
  EXPECT_FALSE(NonogramSolver::Agrees(picture, {{2}}, {{1}, {1}, {1}}));  // a row too many
  EXPECT_EQ(NonogramSolver::Runs({true, false, true, true, false}), (NonogramSolver::Clue{1, 2}));
}

}  // namespace
