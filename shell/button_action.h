#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "shell/dialog_ids.h"

namespace engine {
class Button;
}

// The designer-wired dialog button: a click closes a list of screens, then opens a list of
// screens, with the click sound of its type. A shop button first tells the hub where the shop
// returns to.
class ButtonAction : public engine::Component {
  ENGINE_TYPE(ButtonAction, engine::Component)

 public:
  // Where a shop was opened from, so that closing it returns there.
  enum class ShopOpenedFrom : int32_t {
    MainMenu = 0,
    GamePlay = 1,
    LastOpenedDialog = 2,
  };
  // The click sound.
  enum class ButtonType : int32_t {
    Regular = 0,
    Positive = 1,
    Negative = 2,
    Locked = 3,
    Arrow = 4,
    NoSound = 5,
  };

  // Shown in list order on click, after every close.
  std::vector<DialogIDs> openDialogs;
  // Closed in list order on click.
  std::vector<DialogIDs> closeDialogs;
  bool opensShop = false;
  ShopOpenedFrom shopOpenedFrom = ShopOpenedFrom::MainMenu;
  ButtonType buttonType = ButtonType::Regular;

  void OnEnable() override;
  void OnDisable() override;

  void ButtonClicked();
  void PlayButtonSound();

 private:
  engine::Ref<engine::Button> button_;
  engine::ListenerId clickListener_ = 0;
};
