/*
 * Keeps dial values that scene wiring changes by name, and tests them as one number.
 * IncreseSelected leads on to WinCheck, which takes its number from Reading, the parsed form of
 * ReadingText; decreases and resets only change values. Solved flags are set here and not cleared,
 * so solutions can be met in any order and outlast a reset.
 */
#include "puzzles/code/kv_dials_multy_solution.h"

#include <charconv>

#include "engine/core/registration.h"

// A skip changes nothing here.
void KVDialsMultySolution::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KVDialsMultySolution::IncreseSelected(int elementID) {
  if (IsDial(elementID)) {
    int& value = combination[size_t(elementID)];
    // With numberOfSteps 9, 8 goes to 9 and 9 to 0. The >= also brings an authored value above the
    // range back to 0.
    value = value >= numberOfSteps ? 0 : value + 1;
  }
  // Outside the if on purpose of the flow: an index with no dial still tests a reading left by a
  // decrease or reset.
  WinCheck();
}

void KVDialsMultySolution::DecreseSelected(int elementID) {
  if (!IsDial(elementID)) return;
  int& value = combination[size_t(elementID)];
  value = value <= 0 ? numberOfSteps : value - 1;
}

void KVDialsMultySolution::ResetSelected(int elementID) {
  if (IsDial(elementID)) combination[size_t(elementID)] = 0;
}

void KVDialsMultySolution::ResetSelected() {
  for (int& value : combination) value = 0;
}

std::string KVDialsMultySolution::ReadingText() const {
  std::string text;
  for (int value : combination) text += std::to_string(value);
  return text;
}

std::optional<int64_t> KVDialsMultySolution::Reading() const {
  const std::string text = ReadingText();
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Overflow and empty text come back as an error. The end check refuses a partial parse: values 1
  // and -2 join to "1-2", where parsing stops after the 1.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

void KVDialsMultySolution::WinCheck() {
  const std::optional<int64_t> reading = Reading();
  for (Solution& s : solutions) {
    if (s.isSolved || !reading || *reading != s.solution) continue;
    // Set before the list runs, so a listener that leads back into WinCheck finds this solution
    // already solved.
    s.isSolved = true;
    s.localFinishEvent.InvokeEvents();
  }
  for (const Solution& s : solutions)
    if (!s.isSolved) return;
  UnlockInput();
  globalFinishEvent.InvokeEvents();
  if (ClaimFinish()) SetEndFinishOwnMarker();
}

ENGINE_REGISTER_TYPE(Solution) {
  t.Field("isSolved", &Solution::isSolved);
  t.Field("solution", &Solution::solution);
  t.Field("localFinishEvent", &Solution::localFinishEvent);
}

ENGINE_REGISTER_TYPE(KVDialsMultySolution) {
  t.Field("numberOfSteps", &KVDialsMultySolution::numberOfSteps);
  t.Field("combination", &KVDialsMultySolution::combination);
  t.Field("solutions", &KVDialsMultySolution::solutions);
  t.Field("globalFinishEvent", &KVDialsMultySolution::globalFinishEvent);
  t.Method("IncreseSelected", &KVDialsMultySolution::IncreseSelected);
  t.Method("DecreseSelected", &KVDialsMultySolution::DecreseSelected);
  // The casts choose between the two overloads, which share one registered name.
  t.Method("ResetSelected", static_cast<void (KVDialsMultySolution::*)(int)>(&KVDialsMultySolution::ResetSelected));
  t.Method("ResetSelected", static_cast<void (KVDialsMultySolution::*)()>(&KVDialsMultySolution::ResetSelected));
}
