/*
 * Solves a nonogram by line logic with guessing as a fallback. Solve strips the clues to their
 * blocks and hands an all-unknown grid to SearchGrid, which lets Propagate run SolveLine on rows
 * and columns until nothing changes, then guesses a cell and recurses. Agrees does not use the
 * solver: it recomputes the runs of a finished picture and compares them with the clues.
 */
#include "puzzles/boards/nonogram_solver.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

namespace {

// The memo in SolveLine uses the same values: kUnknown for not yet computed, 0 and 1 for false and
// true.
constexpr signed char kUnknown = -1, kBlank = 0, kFilled = 1;
using Line = std::vector<signed char>;
using Grid = std::vector<Line>;

// Drops zeros, so a clue of {0} and an empty clue both mean a blank line.
std::vector<int> BlocksOf(const NonogramSolver::Clue& clue) {
  std::vector<int> blocks;
  for (int b : clue)
    if (b > 0) blocks.push_back(b);
  return blocks;
}

// Fixes every cell of `line` on which all placements of `blocks` that fit its known cells agree;
// false when none fits.
bool SolveLine(const std::vector<int>& blocks, Line& line) {
  const int n = int(line.size()), k = int(blocks.size());
  // Flat index into a table with k + 1 columns, as j runs from 0 to k, where k means that every
  // block is placed.
  auto at = [k](int i, int j) { return size_t(i * (k + 1) + j); };
  // Block j can start at cell i: no blank under it, and no filled cell right after it.
  auto startsAt = [&](int i, int j) {
    const int end = i + blocks[size_t(j)];
    if (end > n) return false;
    for (int t = i; t < end; ++t)
      if (line[size_t(t)] == kBlank) return false;
    return end == n || line[size_t(end)] != kFilled;
  };
  // Skips the block and the blank that must follow it. A block of 2 at cell 3 of 5 would give 6,
  // so the result is held at n.
  auto after = [&](int i, int j) { return std::min(n, i + blocks[size_t(j)] + 1); };
  // Whether cells i.. can hold blocks j.. (cell i - 1, if any, being blank).
  std::vector<signed char> memo(size_t((n + 1) * (k + 1)), kUnknown);
  std::function<bool(int, int)> fits = [&](int i, int j) -> bool {
    if (i >= n) return j == k;
    // The reference stays valid through the recursion because memo is never resized.
    signed char& known = memo[at(i, j)];
    if (known == kUnknown)
      known = (line[size_t(i)] != kFilled && fits(i + 1, j)) || (j < k && startsAt(i, j) && fits(after(i, j), j + 1));
    return known == 1;
  };
  if (!fits(0, 0)) return false;

  std::vector<bool> canFill(size_t(n), false), canBlank(size_t(n), false), seen(memo.size(), false);
  // Visits just the choices that lead to a full placement and notes what each cell can be. seen
  // keeps a state that is reached by several ways from being walked again.
  std::function<void(int, int)> mark = [&](int i, int j) {
    if (i >= n || seen[at(i, j)]) return;
    seen[at(i, j)] = true;
    if (line[size_t(i)] != kFilled && fits(i + 1, j)) {
      canBlank[size_t(i)] = true;
      mark(i + 1, j);
    }
    if (j < k && startsAt(i, j) && fits(after(i, j), j + 1)) {
      const int end = i + blocks[size_t(j)];
      for (int t = i; t < end; ++t) canFill[size_t(t)] = true;
      if (end < n) canBlank[size_t(end)] = true;
      mark(after(i, j), j + 1);
    }
  };
  mark(0, 0);
  for (size_t i = 0; i < size_t(n); ++i) {
    // A cell is settled when only one of the two is possible. For a block of 4 in 5 cells, the
    // placements 0 to 3 and 1 to 4 make cells 1 to 3 filled, while 0 and 4 can be either and stay
    // unknown.
    if (canFill[i] != canBlank[i]) line[i] = canFill[i] ? kFilled : kBlank;
  }
  return true;
}

// Solves lines until none changes; false on a contradiction.
bool Propagate(const std::vector<std::vector<int>>& rows, const std::vector<std::vector<int>>& columns, Grid& grid) {
  const int height = int(rows.size()), width = int(columns.size());
  std::deque<int> open;  // rows 0 .. height - 1, then the columns
  std::vector<bool> queued(size_t(height + width), true);
  for (int id = 0; id < height + width; ++id) open.push_back(id);
  while (!open.empty()) {
    const int id = open.front();
    open.pop_front();
    // Cleared before the line is solved, so a later change in a crossing line can queue it again.
    queued[size_t(id)] = false;
    const bool isRow = id < height;
    const int index = isRow ? id : id - height, length = isRow ? width : height;
    Line line(static_cast<size_t>(length));
    for (int t = 0; t < length; ++t) line[size_t(t)] = isRow ? grid[size_t(index)][size_t(t)] : grid[size_t(t)][size_t(index)];
    // On failure the grid keeps what earlier lines have settled, so a caller that wants to go on
    // needs its own copy.
    if (!SolveLine(isRow ? rows[size_t(index)] : columns[size_t(index)], line)) return false;
    for (int t = 0; t < length; ++t) {
      signed char& cell = isRow ? grid[size_t(index)][size_t(t)] : grid[size_t(t)][size_t(index)];
      if (cell == line[size_t(t)]) continue;
      cell = line[size_t(t)];
      // With 3 rows, a change in cell 2 of a row queues id 5, the third column. Cells only go from
      // unknown to known, so the queue runs dry.
      const int crossing = isRow ? height + t : t;
      if (!queued[size_t(crossing)]) {
        queued[size_t(crossing)] = true;
        open.push_back(crossing);
      }
    }
  }
  return true;
}

bool SearchGrid(const std::vector<std::vector<int>>& rows, const std::vector<std::vector<int>>& columns, Grid& grid) {
  if (!Propagate(rows, columns, grid)) return false;
  for (size_t r = 0; r < grid.size(); ++r)
    for (size_t c = 0; c < grid[r].size(); ++c) {
      if (grid[r][c] != kUnknown) continue;
      for (signed char guess : {kFilled, kBlank}) {
        // Each guess works on a copy, since a failed attempt leaves its marks in the grid.
        Grid tried = grid;
        tried[r][c] = guess;
        if (SearchGrid(rows, columns, tried)) {
          grid = std::move(tried);
          return true;
        }
      }
      // The cell must be filled or blank; if both fail, the grid as given has no solution and no
      // other cell needs trying.
      return false;
    }
  return true;  // every cell known, every line one of its placements
}

}  // namespace

NonogramSolver::Clue NonogramSolver::Runs(const std::vector<bool>& line) {
  Clue runs;
  int run = 0;
  // Runs one step past the end to close a run that touches the edge: filled, filled, blank, filled
  // gives {2, 1}.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i]) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

bool NonogramSolver::Agrees(const Picture& picture, const std::vector<Clue>& rows, const std::vector<Clue>& columns) {
  // The sizes are checked before the columns are read, so row[c] below stays in range.
  if (picture.size() != rows.size()) return false;
  for (size_t r = 0; r < rows.size(); ++r)
    if (picture[r].size() != columns.size() || Runs(picture[r]) != BlocksOf(rows[r])) return false;
  for (size_t c = 0; c < columns.size(); ++c) {
    std::vector<bool> column;
    for (const auto& row : picture) column.push_back(row[c]);
    if (Runs(column) != BlocksOf(columns[c])) return false;
  }
  return true;
}

bool NonogramSolver::Solve(const std::vector<Clue>& rows, const std::vector<Clue>& columns, Picture& picture) {
  std::vector<std::vector<int>> rowBlocks, columnBlocks;
  for (const Clue& clue : rows) rowBlocks.push_back(BlocksOf(clue));
  for (const Clue& clue : columns) columnBlocks.push_back(BlocksOf(clue));
  Grid grid(rows.size(), Line(columns.size(), kUnknown));
  // picture is left untouched when there is no solution. When there are several, the first one
  // found is taken.
  if (!SearchGrid(rowBlocks, columnBlocks, grid)) return false;
  picture.assign(rows.size(), std::vector<bool>(columns.size(), false));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < columns.size(); ++c) picture[r][c] = grid[r][c] == kFilled;
  return true;
}
