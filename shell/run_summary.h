#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "shell/ui_manager.h"



// What one run of the game did, for the closing line of a headless run: the levels that ended
// (each time the level-done dialog opened, with its outcome) and the wallet's coins at the start
// and at the end: "Office_01_02 won, 25 coins; 175 coins in the wallet".
class RunSummary {
 public:
  enum class Outcome { Won, WonAgain, Skipped };
  struct Ended {
    std::string level;
    Outcome outcome;
  };

  RunSummary() = default;
  ~RunSummary();
  RunSummary(const RunSummary&) = delete;
  RunSummary& operator=(const RunSummary&) = delete;

  // Notes the coins and starts listening for level ends; call once the scene is loaded.
  void Begin();
  // The closing line, from what was heard since Begin and the coins now.
  std::string End();

  // The line for `ended` levels, `gained` coins over the run and `coins` in the wallet now.
  static std::string Describe(const std::vector<Ended>& ended, int gained, int coins);

 private:
  void LevelDoneOpened();
  static int Coins();

  std::vector<Ended> ended_;
  int coinsAtStart_ = 0;
  engine::Ref<UIManager> hub_;
  engine::ListenerId listener_ = 0;
};
