#pragma once

#include <cstddef>
#include <vector>

// The graph of a sliding-block board and what solving it takes. Slot n = column + row x columns;
// slots left out of the board are holes. Each slot expects one kind of block or none (kNone).
// An arrangement gives, per slot, the kind of the block standing there (kEmpty for none; a hole
// is always kEmpty). A move slides a block onto an empty orthogonal neighbour; an arrangement is
// solved when every block stands on a slot that expects its kind.
class SlideBoardLayout {
 public:
  static constexpr int kEmpty = -1;
  static constexpr int kNone = -1;
  enum class Verdict { Solvable, Unsolvable, Unknown };

  SlideBoardLayout(int rows, int columns, std::vector<bool> onBoard, std::vector<int> expected);

  bool Solved(const std::vector<int>& arrangement) const;
  // Some arrangement of these blocks is solved: every kind has as many slots expecting it as it
  // has blocks on the board.
  bool HasSolution(const std::vector<int>& arrangement) const;
  int EmptySlots(const std::vector<int>& arrangement) const;
  // Whether the moves lead to a solved arrangement. Decided by rule where one holds (a whole
  // rectangle), else by searching the arrangements reached; Unknown when more than `budget` of
  // them would have to be looked at.
  Verdict Reachable(const std::vector<int>& arrangement, size_t budget) const;
  // Whether exchanging two blocks turns an unsolvable arrangement into a solvable one: a whole
  // rectangle of at least 2 x 2 with one empty slot, every kind one block expected by one slot.
  bool ParityDecides(const std::vector<int>& arrangement) const;
  // Exchanges the blocks of the first two occupied slots (flips the permutation's parity).
  static void SwapFirstTwo(std::vector<int>& arrangement);
  // The same blocks on their own slots, then `slides` moves each drawn uniformly among those
  // open: always solvable. Needs HasSolution.
  std::vector<int> Scramble(const std::vector<int>& arrangement, int slides) const;

 private:
  bool WholeRectangle() const;
  bool ParityRight(const std::vector<int>& arrangement) const;
  Verdict Search(const std::vector<int>& arrangement, size_t budget) const;

  int rows_, columns_;
  std::vector<bool> onBoard_;
  std::vector<int> expected_;
  std::vector<std::vector<int>> neighbours_;  // per slot on the board, its orthogonal neighbours on the board
};
