#include <utility>
#include <vector>

#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {

namespace {

// Filled during static initialisation, from the puzzles' test files: made on first use.
std::vector<ContractCase>& ContractTable() {
  static std::vector<ContractCase> cases;
  return cases;
}

}  // namespace

const std::vector<ContractCase>& ContractCases() { return ContractTable(); }

void AddContractCase(ContractCase c) { ContractTable().push_back(std::move(c)); }

}  // namespace minigame_testing
