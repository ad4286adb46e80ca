#pragma once

#include <vector>

// Exact answers about nonogram clues: a clue lists the lengths of a line's runs of filled cells in
// order (lengths of 0 or less count as no run, so [0] is an empty line). Lines are solved one by
// one (every cell that all the placements of a clue agree on is fixed) until nothing changes;
// then the first undecided cell is guessed, filled first, and the guess backtracked on a
// contradiction.
class NonogramSolver {
 public:
  using Clue = std::vector<int>;
  using Picture = std::vector<std::vector<bool>>;  // [row][column], true for a filled cell

  // The runs of filled cells of a line, in order.
  static Clue Runs(const std::vector<bool>& line);
  // Every row and column of the picture shows its clue's runs.
  static bool Agrees(const Picture& picture, const std::vector<Clue>& rows, const std::vector<Clue>& columns);
  // A picture that agrees with every clue; false when none does.
  static bool Solve(const std::vector<Clue>& rows, const std::vector<Clue>& columns, Picture& picture);
};
