#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace Economy::Inventory {
class UserInventory;
}

// The help screen: a hint, a level skip and a minigame skip. In the room the hint and the level
// skip are offered, while a minigame is open only the minigame skip; an entry the wallet cannot
// pay shows its replacement object instead. It follows the minigame hooks also while closed.
class HelpDialog : public engine::Component {
  ENGINE_TYPE(HelpDialog, engine::Component)

 public:
  // Active: the entry shown; Missing: its replacement shown; Disabled: both hidden.
  enum class ButtonState : int32_t { Active = 0, Missing = 1, Disabled = 2 };

  static inline engine::Ref<HelpDialog> instance;

  // By position: 0 the hint entry, 2 its replacement, 3 the level skip, 4 its replacement, 5 the
  // minigame skip, 6 its replacement (1 is not used).
  std::vector<engine::Ref<engine::SceneObject>> helpButtons;
  // The wallet whose hint and skip balances decide the entries.
  engine::Ref<Economy::Inventory::UserInventory> inventory;
  bool isMiniGameShown = false;

  void Awake() override;
  void OnDestroy() override;
  // The open dialog hides the gameplay screen's help button; closing shows it again.
  void OnEnable() override;
  void OnDisable() override;

  // Re-applies the current mode.
  void RefreshHelpDialog();
  // Minigame mode: only the minigame skip, Missing without a skip in the wallet.
  virtual void MiniGameOpen();
  // Room mode: the hint and the level skip, each Missing without a balance of its own.
  virtual void MiniGameClose();
  // `balance` is not used; a state outside the enumeration throws std::out_of_range.
  void SetHintButton(ButtonState state, int balance);
  void SetSkipButton(ButtonState state, int balance);
  void SetSkipMiniGameButton(ButtonState state, int balance);

 private:
  void SetEntry(size_t entry, size_t replacement, ButtonState state);
};
