#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// One content container of the level loader; level content is placed under its object.
class AddressablesHolder : public engine::Component {
  ENGINE_TYPE(AddressablesHolder, engine::Component)

 public:
  // The content category it holds; the enum name is the category's content label.
  enum class AddressableType : int32_t {
    InteractableAssets = 0,
    ZoomZoneAssets = 1,
    AssetBarAssets = 2,
    ActionListeners = 3,
    CraftingAssets = 4,
    Environment = 5,
    LevelUniqueEnvironment = 6,
  };

  AddressableType type = AddressableType::InteractableAssets;
};
