#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/census/component_census.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// The named group of interactables on one room object; task conditions, hints and minigame
// skips address the object by `interactableName`.
class InteractableCollection : public engine::Component {
  ENGINE_TYPE(InteractableCollection, engine::Component)

 public:
  std::string interactableName;
  std::vector<engine::Ref<InteractableObject>> interactables;

  // Refills `interactables` with the interactables of this object, in component order.
  void GetInteractables();

  // A collection with a 2D collider or a keypad is a target of the hint hand while enabled.
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool IsHintTarget() const;
  census::ComponentCensus<InteractableCollection>::Entry census_{this};
};

}  // namespace Interfaces::Interactable
