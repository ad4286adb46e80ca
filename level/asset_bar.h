#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace Interfaces::Interactable {
class InteractableCollection;
class InteractableObject;
}  // namespace Interfaces::Interactable

// The inventory bar.
class AssetBar : public engine::Component {
  ENGINE_TYPE(AssetBar, engine::Component)

 public:
  static inline engine::Ref<AssetBar> instance;

  void Awake() override;
  void OnDestroy() override;

  // Starts the collected object's flight into the bar.
  virtual void MoveToAssetbar(Interfaces::Interactable::InteractableObject* obj);
  // At level load.
  virtual void Setup();
  // Shown and hidden with the gameplay screen.
  virtual void ShowAssetBar();
  virtual void HideAssetBar();
  // Drops the selection.
  virtual void Deselect(bool fadeIn);
  // The first collection with that name under the interaction controller's object, inactive
  // ones included, or none.
  Interfaces::Interactable::InteractableCollection* GetAssetInInteractables(const std::string& interactableName) const;
};
