#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace Economy::Inventory {
class UserInventory;
}

// The credits screen. Three hidden buttons take a testers' press sequence that grants a large
// stock of coins, hints and skips; it exists in debug builds only and works only while
// `Constants::cheatEnabled` is set in code (no stored or authored value sets it).
class CreditsDialog : public engine::Component {
  ENGINE_TYPE(CreditsDialog, engine::Component)

 public:
  enum class ButtonType : int32_t { Button1 = 0, Button2 = 1, Button3 = 2 };

  static constexpr ButtonType kSequence[] = {ButtonType::Button1, ButtonType::Button2, ButtonType::Button3,
                                             ButtonType::Button3, ButtonType::Button2, ButtonType::Button1,
                                             ButtonType::Button1};
  static constexpr int kRewardCoins = 10000;
  static constexpr int kRewardHints = 100;
  static constexpr int kRewardSkips = 100;

  engine::Ref<Economy::Inventory::UserInventory> inventory;
  // Presses of the sequence made so far; cleared whenever the screen opens.
  int code = 0;

  void OnEnable() override;

  void ClickedButton1() { ClickedButton(ButtonType::Button1); }
  void ClickedButton2() { ClickedButton(ButtonType::Button2); }
  void ClickedButton3() { ClickedButton(ButtonType::Button3); }
  void ClickedButton(ButtonType type);
  void Reward();
};
