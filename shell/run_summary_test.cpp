/*
 * Checks the closing line as a function of its three arguments alone, so the table runs without a
 * scene, a wallet or a dialog hub.
 */
#include "shell/run_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = RunSummary::Outcome;

TEST(RunSummaryTest, TheClosingLineNamesWhatEndedAndCountsTheCoins) {
  struct Case {
    std::vector<RunSummary::Ended> ended;
    int gained, coins;
    std::string line;
  };
  // Names with the same outcome share one verb, joined by commas and a last "and". Exactly 1 takes
  // the singular "coin", and a negative gain keeps its sign.
  const std::vector<Case> cases = {
      {{}, 0, 100, "No office won, 0 coins; 100 coins in the wallet"},
      {{{"Office_01_02", Outcome::Won}}, 25, 175, "Office_01_02 won, 25 coins; 175 coins in the wallet"},
      {{{"Office_19_6", Outcome::Won}, {"Office_01_01", Outcome::Won}}, 50, 150,
       "Office_19_6 and Office_01_01 won, 50 coins; 150 coins in the wallet"},
      {{{"A", Outcome::Won}, {"B", Outcome::Won}, {"C", Outcome::Won}, {"D", Outcome::Skipped}}, 80, 1,
       "A, B and C won, D skipped, 80 coins; 1 coin in the wallet"},
      {{{"A", Outcome::WonAgain}}, -100, 0, "A won again, -100 coins; 0 coins in the wallet"},
      {{}, 1, 101, "No office won, 1 coin; 101 coins in the wallet"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunSummary::Describe(c.ended, c.gained, c.coins), c.line);
}

}  // namespace
