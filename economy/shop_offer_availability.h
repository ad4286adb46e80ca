#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// The special-offer cards of a shop: switched off whenever the shop shows.
class ShopSpecialOfferAvailability : public engine::Component {
  ENGINE_TYPE(ShopSpecialOfferAvailability, engine::Component)

 public:
  std::vector<engine::Ref<engine::SceneObject>> specialOfferCards;

  void OnEnable() override;
};
