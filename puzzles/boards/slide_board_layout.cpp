/*
 * Models a sliding-block board as a graph of slots and tells whether an arrangement can be slid
 * into a solved one. The constructor builds the neighbour lists once, and both the search and the
 * scramble walk them. Reachable tries the cheap answers first, then the rules for a whole
 * rectangle, and falls back to a breadth-first search. Arrangements are indexed by slot without a
 * bounds check, so callers must pass one entry per slot.
 */
#include "puzzles/boards/slide_board_layout.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/core/random.h"

namespace {

// Blocks on the board per kind.
std::map<int, int> BlocksByKind(const std::vector<int>& arrangement) {
  std::map<int, int> count;
  for (int kind : arrangement)
    if (kind != SlideBoardLayout::kEmpty) ++count[kind];
  return count;
}

}  // namespace

SlideBoardLayout::SlideBoardLayout(int rows, int columns, std::vector<bool> onBoard, std::vector<int> expected)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)), onBoard_(std::move(onBoard)), expected_(std::move(expected)) {
  const size_t slots = size_t(rows_ * columns_);
  // A short vector is padded with holes or with slots that expect nothing, and a long one is cut,
  // so one slot index fits all three vectors.
  onBoard_.resize(slots, false);
  expected_.resize(slots, kNone);
  neighbours_.resize(slots);
  for (int n = 0; n < rows_ * columns_; ++n) {
    if (!onBoard_[size_t(n)]) continue;
    const int r = n / columns_, c = n % columns_;
    for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      // Row and column are checked apart. With 3 columns, a step right from slot 2 would otherwise
      // give slot 3, which starts the next row.
      const int rr = r + dr, cc = c + dc;
      if (rr < 0 || rr >= rows_ || cc < 0 || cc >= columns_ || !onBoard_[size_t(rr * columns_ + cc)]) continue;
      neighbours_[size_t(n)].push_back(rr * columns_ + cc);
    }
  }
}

bool SlideBoardLayout::Solved(const std::vector<int>& arrangement) const {
  for (size_t n = 0; n < onBoard_.size(); ++n)
    if (onBoard_[n] && arrangement[n] != kEmpty && arrangement[n] != expected_[n]) return false;
  return true;
}

bool SlideBoardLayout::HasSolution(const std::vector<int>& arrangement) const {
  std::map<int, int> places;
  for (size_t n = 0; n < onBoard_.size(); ++n)
    if (onBoard_[n] && expected_[n] != kNone) ++places[expected_[n]];
  // A kind that no slot expects reads as 0 places here, so a single block of it rules out a
  // solution.
  for (auto [kind, blocks] : BlocksByKind(arrangement))
    if (places[kind] < blocks) return false;
  return true;
}

int SlideBoardLayout::EmptySlots(const std::vector<int>& arrangement) const {
  int empty = 0;
  for (size_t n = 0; n < onBoard_.size(); ++n) empty += onBoard_[n] && arrangement[n] == kEmpty ? 1 : 0;
  return empty;
}

bool SlideBoardLayout::WholeRectangle() const {
  return rows_ >= 2 && columns_ >= 2 && std::all_of(onBoard_.begin(), onBoard_.end(), [](bool b) { return b; });
}

SlideBoardLayout::Verdict SlideBoardLayout::Reachable(const std::vector<int>& arrangement, size_t budget) const {
  // This must come before the test for empty slots: a full board cannot move, yet it counts as
  // solvable when its blocks already stand right.
  if (Solved(arrangement)) return Verdict::Solvable;
  const int empty = EmptySlots(arrangement);
  if (!HasSolution(arrangement) || empty == 0) return Verdict::Unsolvable;
  if (WholeRectangle()) {
    // A rectangle with one empty slot reaches exactly the arrangements of one parity; a second
    // empty slot, or two blocks of one kind, give the other parity too.
    if (empty >= 2) return Verdict::Solvable;
    if (ParityDecides(arrangement)) return ParityRight(arrangement) ? Verdict::Solvable : Verdict::Unsolvable;
    for (auto [kind, blocks] : BlocksByKind(arrangement))
      if (blocks >= 2) return Verdict::Solvable;
  }
  // A rectangle gets here when every kind has one block but some kind is expected by several
  // slots. The goals are then not unique, so parity alone gives no answer.
  return Search(arrangement, budget);
}

bool SlideBoardLayout::ParityDecides(const std::vector<int>& arrangement) const {
  if (!WholeRectangle() || EmptySlots(arrangement) != 1) return false;
  std::map<int, int> places;
  for (int kind : expected_)
    if (kind != kNone) ++places[kind];
  for (auto [kind, blocks] : BlocksByKind(arrangement))
    if (blocks != 1 || places[kind] != 1) return false;
  return true;
}

// The permutation taking every slot's content to its goal (the empty slot's goal is the one slot
// no block expects) must have the parity of the empty slot's distance from its goal.
bool SlideBoardLayout::ParityRight(const std::vector<int>& arrangement) const {
  const int slots = rows_ * columns_;
  const std::map<int, int> blocks = BlocksByKind(arrangement);
  std::map<int, int> goalOf;
  std::vector<bool> taken(static_cast<size_t>(slots), false);
  for (int n = 0; n < slots; ++n) {
    const int kind = expected_[size_t(n)];
    // A slot expecting a kind that has no block stays untaken and can so become the empty slot's
    // goal.
    if (kind != kNone && blocks.count(kind)) {
      goalOf[kind] = n;
      taken[size_t(n)] = true;
    }
  }
  // Relies on ParityDecides having held: with one empty slot and one goal per kind, exactly one
  // slot is left untaken.
  const int emptyGoal = int(std::find(taken.begin(), taken.end(), false) - taken.begin());
  std::vector<int> goal(static_cast<size_t>(slots));
  int empty = 0;
  for (int n = 0; n < slots; ++n) {
    const int kind = arrangement[size_t(n)];
    if (kind == kEmpty) empty = n;
    goal[size_t(n)] = kind == kEmpty ? emptyGoal : goalOf[kind];
  }
  // A permutation of n slots with c cycles takes n - c swaps, which gives its parity. On a 2 x 3
  // board with only the first two blocks exchanged there are 5 cycles, so 6 - 5 = 1 is odd while
  // the empty slot is 0 steps from its goal: unsolvable.
  int cycles = 0;
  std::vector<bool> seen(static_cast<size_t>(slots), false);
  for (int n = 0; n < slots; ++n) {
    if (seen[size_t(n)]) continue;
    ++cycles;
    for (int m = n; !seen[size_t(m)]; m = goal[size_t(m)]) seen[size_t(m)] = true;
  }
  // Each slide is one swap and moves the empty slot one step, so both parities flip together and
  // their agreement never changes.
  const int distance = std::abs(empty / columns_ - emptyGoal / columns_) + std::abs(empty % columns_ - emptyGoal % columns_);
  return (slots - cycles) % 2 == distance % 2;
}

SlideBoardLayout::Verdict SlideBoardLayout::Search(const std::vector<int>& arrangement, size_t budget) const {
  // One character per slot: the kind + 1, 0 for an empty slot or a hole.
  std::string start;
  for (int kind : arrangement) {
    // A larger kind plus one would not fit in a byte, and different arrangements could then share
    // one key.
    if (kind >= 255) return Verdict::Unknown;
    start += char(kind + 1);
  }
  auto solved = [this](const std::string& a) {
    for (size_t n = 0; n < a.size(); ++n)
      if (onBoard_[n] && a[n] != 0 && int(a[n]) - 1 != expected_[n]) return false;
    return true;
  };
  std::unordered_set<std::string> seen{start};
  std::deque<std::string> open{start};
  while (!open.empty()) {
    const std::string at = std::move(open.front());
    open.pop_front();
    for (size_t e = 0; e < at.size(); ++e) {
      if (!onBoard_[e] || at[e] != 0) continue;
      for (int from : neighbours_[e]) {
        // Swapping two empty slots would only give the same arrangement again.
        if (at[size_t(from)] == 0) continue;
        std::string next = at;
        std::swap(next[e], next[size_t(from)]);
        if (!seen.insert(next).second) continue;
        if (solved(next)) return Verdict::Solvable;
        // The start counts towards the budget, and a solved arrangement is accepted before this
        // check. With a budget of 3, the fourth distinct arrangement ends the search unless it is
        // solved.
        if (seen.size() > budget) return Verdict::Unknown;
        open.push_back(std::move(next));
      }
    }
  }
  return Verdict::Unsolvable;
}

void SlideBoardLayout::SwapFirstTwo(std::vector<int>& arrangement) {
  int first = -1;
  for (size_t n = 0; n < arrangement.size(); ++n) {
    if (arrangement[n] == kEmpty) continue;
    if (first < 0) {
      first = int(n);
    } else {
      std::swap(arrangement[size_t(first)], arrangement[n]);
      return;
    }
  }
}

std::vector<int> SlideBoardLayout::Scramble(const std::vector<int>& arrangement, int slides) const {
  // Blocks still to be placed. When more slots expect a kind than it has blocks, the lowest slots
  // get them and the rest stay empty.
  std::map<int, int> left = BlocksByKind(arrangement);
  std::vector<int> board(arrangement.size(), kEmpty);
  for (size_t n = 0; n < board.size(); ++n)
    if (onBoard_[n] && expected_[n] != kNone && left[expected_[n]] > 0) {
      board[n] = expected_[n];
      --left[expected_[n]];
    }
  std::vector<std::pair<int, int>> moves;
  // Starting solved and making only legal slides keeps the result solvable, since every slide can
  // be undone. A step may also take back the one before it.
  for (int step = 0; step < slides; ++step) {
    moves.clear();
    for (size_t e = 0; e < board.size(); ++e)
      if (onBoard_[e] && board[e] == kEmpty)
        for (int from : neighbours_[e])
          if (board[size_t(from)] != kEmpty) moves.emplace_back(from, int(e));
    if (moves.empty()) break;
    // The result is used as an index, so Range has to exclude its upper bound.
    const auto [from, to] = moves[size_t(engine::Random::Range(0, int(moves.size())))];
    std::swap(board[size_t(from)], board[size_t(to)]);
  }
  return board;
}
