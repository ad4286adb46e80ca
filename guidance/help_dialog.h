#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "shell/dialog_ids.h"

namespace Economy::Inventory {
class UserInventory;
}
namespace engine {
class Button;
}

// The help screen: a hint, a level skip and a minigame skip. In the room the hint and the level
// skip are offered, while a minigame is open only the minigame skip; an entry the wallet cannot
// pay shows its replacement object instead. It follows the minigame hooks also while closed, and
// refreshes at every balance change while open. On the fourth tutorial level it tells the
// tutorial when it closes without a hint press.
class HelpDialog : public engine::Component {
  ENGINE_TYPE(HelpDialog, engine::Component)

 public:
  // Active: the entry shown; Missing: its replacement shown; Disabled: both hidden.
  enum class ButtonState : int32_t { Active = 0, Missing = 1, Disabled = 2 };

  static constexpr const char* kTutorialLevelFour = "Office_T04_01";

  static inline engine::Ref<HelpDialog> instance;

  // By position: 0 the hint entry, 2 its replacement, 3 the level skip, 4 its replacement, 5 the
  // minigame skip, 6 its replacement (1 is not used).
  std::vector<engine::Ref<engine::SceneObject>> helpButtons;
  // The wallet whose paid hints and skips decide the entries.
  engine::Ref<Economy::Inventory::UserInventory> inventory;
  // The buttons whose look follows the tutorial's help-button stage (with a HelpDialogButtonFix).
  engine::Ref<engine::Button> hintButtonTutorial;
  engine::Ref<engine::Button> skipButtonTutorial;
  // Shown at every refresh.
  engine::Ref<engine::Button> closePanel;
  bool isMiniGameShown = false;

  void Awake() override;
  // Hears every closed screen from then on.
  void Start() override;
  void OnDestroy() override;
  // The open dialog refreshes, follows the balances, hides the gameplay screen's help button and
  // clears the hint press; closing shows the help button again.
  void OnEnable() override;
  void OnDisable() override;

  // The fourth-level tutorial hook for the closed screen `id`.
  void CloseDialog(DialogIDs id);
  // The look of the tutorial buttons, then the current mode.
  void RefreshHelpDialog();
  // The hint and skip buttons by the tutorial's help-button stage (0 without a tutorial dialog)
  // and the free hints; the close panel is shown.
  void UpdateFakeGraphic();
  // Minigame mode: only the minigame skip, Missing without a skip in the wallet.
  virtual void MiniGameOpen();
  // Room mode: the hint and the level skip, each Missing without a paid balance of its own.
  virtual void MiniGameClose();
  // `balance` is not used; a state outside the enumeration, or a position past the end of
  // `helpButtons`, throws std::out_of_range.
  void SetHintButton(ButtonState state, int balance);
  void SetSkipButton(ButtonState state, int balance);
  void SetSkipMiniGameButton(ButtonState state, int balance);

 private:
  void SetEntry(size_t entry, size_t replacement, ButtonState state);
  // On the fourth tutorial level, while its tutorial runs and the player has not pressed the hint.
  static bool TutorialWaitsForHint();

  engine::ListenerId balanceListener_ = 0;
};
