#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class SingleLevel;
class AddressablesHolder;

// The level content loader.
class LevelManager : public engine::Component {
  ENGINE_TYPE(LevelManager, engine::Component)

 public:
  static inline engine::Ref<LevelManager> instance;

  // The level loaded or being loaded.
  engine::Ref<SingleLevel> singleLevel;
  // The content containers, in load order.
  std::vector<engine::Ref<AddressablesHolder>> holders;

  void Awake() override;
  void OnDestroy() override;
};
