#pragma once

// The shared contract of every minigame class, checked by one table test
// (puzzles/common/minigame_contract_test.cpp) over every registered class:
//   - a press and a release that hit nothing change nothing (fields, the board's objects, the
//     input lock, the journal);
//   - a finish is reported once per play however it comes: FinishMinigame, a solve, or both in
//     either order, with the marker made active again in between;
//   - a class that takes the global input lock for a move gives it back when it is disabled or
//     deactivated mid-move, plays on afterwards, and gives it back at the move's end otherwise.
//
// A class joins the table with one statement in its own test file:
//
//   MINIGAME_CONTRACT(KvSokoban, {.board = kSokobanBoard,
//                                 .solve = [](MinigameHarness& h, KvSokoban&) { h.TapAt({1, 0, 0}); },
//                                 .lock = [](MinigameHarness& h, KvSokoban&) { h.TapAt({0, 1, 0}); }});
//
// `board` is an authored document (GridBoard::Document or JSON text); the first component of the
// class in it is the board under test. The harness puts the minigame marker "Contract" on the
// board's object, adds a stray puzzle and plays one frame before each check. `solve` solves the
// board from there (touches or wiring); `lock` starts a move that holds the global input lock (it
// may run again after a move was cut short, from the board as the cut left it). Leave out what
// a minimal board cannot do: without `solve` the solve checks are skipped, without `lock` the
// lock checks. `settle` is how long moves, finishing routines and turns may take; `idle` names
// objects that move by themselves (an endless spin), whose placement the empty-hit check leaves out.
//
// Test-only minigames belong to namespace minigame_testing: the table does not ask them for a case.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/registry.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/minigame/minigame_harness.h"

namespace minigame_testing {

template <class T>
struct ContractOf {
  std::string board;
  std::function<void(MinigameHarness&, T&)> solve;
  std::function<void(MinigameHarness&, T&)> lock;
  double settle = 3;
  std::vector<std::string> idle;
  uint64_t seed = 1;  // of the random source, before the board is authored
};

struct ContractCase {
  const engine::TypeInfo& (*type)() = nullptr;
  std::string board;
  std::function<void(MinigameHarness&, MiniGameInputController&)> solve;
  std::function<void(MinigameHarness&, MiniGameInputController&)> lock;
  double settle = 3;
  std::vector<std::string> idle;
  uint64_t seed = 1;
  std::string where;  // file:line of the registration
};

// A case shows as its class's name in test listings.
inline void PrintTo(const ContractCase* c, std::ostream* os) { *os << (c && c->type ? c->type().name() : "none"); }

// Every registered case, in registration order.
const std::vector<ContractCase>& ContractCases();
void AddContractCase(ContractCase c);

template <class T>
struct ContractRegistrar {
  ContractRegistrar(ContractOf<T> of, const char* file, int line) {
    static_assert(std::is_base_of_v<MiniGameInputController, T>, "a contract case is for a minigame class");
    ContractCase c;
    c.type = &engine::TypeOf<T>;
    c.board = std::move(of.board);
    if (of.solve) c.solve = [f = of.solve](MinigameHarness& h, MiniGameInputController& m) { f(h, static_cast<T&>(m)); };
    if (of.lock) c.lock = [f = of.lock](MinigameHarness& h, MiniGameInputController& m) { f(h, static_cast<T&>(m)); };
    c.settle = of.settle;
    c.idle = std::move(of.idle);
    c.seed = of.seed;
    c.where = std::string(file) + ":" + std::to_string(line);
    AddContractCase(std::move(c));
  }
};

}  // namespace minigame_testing

#define MINIGAME_CONTRACT(T, ...)                                                             \
  static const ::minigame_testing::ContractRegistrar<T> ENGINE_UNIQUE(minigame_contract_)( \
      ::minigame_testing::ContractOf<T> __VA_ARGS__, __FILE__, __LINE__)
