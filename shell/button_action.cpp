#include "shell/button_action.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_ENUM(ButtonAction::ShopOpenedFrom, {"MainMenu", ButtonAction::ShopOpenedFrom::MainMenu},
                     {"GamePlay", ButtonAction::ShopOpenedFrom::GamePlay},
                     {"LastOpenedDialog", ButtonAction::ShopOpenedFrom::LastOpenedDialog})

ENGINE_REGISTER_TYPE(ButtonAction) {}
