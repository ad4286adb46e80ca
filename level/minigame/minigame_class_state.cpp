#include "level/minigame/minigame_class_state.h"

#include <utility>

namespace {

struct ClassStateEntry {
  std::string owner;
  MinigameClassState::Reset reset;
};

// Filled during static initialisation, from any unit: made on first use.
std::vector<ClassStateEntry>& ClassStateEntries() {
  static std::vector<ClassStateEntry> entries;
  return entries;
}

}  // namespace

void MinigameClassState::Register(std::string owner, Reset reset) {
  if (reset) ClassStateEntries().push_back({std::move(owner), reset});
}

void MinigameClassState::ResetAll() {
  for (const ClassStateEntry& e : ClassStateEntries()) e.reset();
}

std::vector<std::string> MinigameClassState::Owners() {
  std::vector<std::string> owners;
  for (const ClassStateEntry& e : ClassStateEntries()) owners.push_back(e.owner);
  return owners;
}
