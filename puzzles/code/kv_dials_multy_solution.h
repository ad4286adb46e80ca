#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// One number the dials of KVDialsMultySolution must read.
struct Solution {
  ENGINE_RECORD(Solution)

  bool isSolved = false;
  int solution = 0;
  KvEventSystem localFinishEvent;  // fired when this solution is solved
};

// The values of a row of dials that scene buttons turn, with a list of solutions. It takes no
// touches and draws nothing: authored wiring (the buttons' event lists, which also show the
// turns) calls IncreseSelected / DecreseSelected / ResetSelected with a dial's index.
//
// Every dial runs from 0 to `numberOfSteps` and wraps. The dials read as the decimal texts of
// their values joined in dial order, as a number (0, 4, 2 read 42; a dial at 10 gives two digits).
// Only an increase tests the reading: every unsolved solution equal to it is solved and fires its
// own list; when every solution is solved (also with none), `globalFinishEvent` fires and the
// minigame finishes through the marker on this object. The global list fires again on every
// later increase; the host hears the finish once per play. A reading too long for a 64-bit value
// matches no solution.
class KVDialsMultySolution : public MiniGameInputController {
  ENGINE_TYPE(KVDialsMultySolution, MiniGameInputController)

 public:
  int numberOfSteps = 0;          // the highest value of a dial
  std::vector<int> combination;   // each dial's value; the authored ones are the start
  std::vector<Solution> solutions;
  KvEventSystem globalFinishEvent;

  void MiniGameSkipped(std::string miniGameId) override;

  // An index outside the dials changes none.
  void IncreseSelected(int elementID);
  void DecreseSelected(int elementID);
  void ResetSelected(int elementID);
  void ResetSelected();
  void WinCheck();

  // The dials' joined text, and the number it reads; none when it is no 64-bit decimal number.
  std::string ReadingText() const;
  std::optional<int64_t> Reading() const;

 protected:
  const KvEventSystem* CompletionEvents() const override { return &globalFinishEvent; }

 private:
  bool IsDial(int elementID) const { return elementID >= 0 && elementID < int(combination.size()); }
};
