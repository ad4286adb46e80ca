#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace Interfaces::Interactable {
class InteractableCollection;
class InteractableObject;
}  // namespace Interfaces::Interactable
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

// The inventory bar.
class AssetBar : public engine::Component {
  ENGINE_TYPE(AssetBar, engine::Component)

 public:
  static inline engine::Ref<AssetBar> instance;

  // The selected entry's object, or none.
  engine::Ref<engine::SceneObject> selected;
  // The zoom-zone close button.
  engine::Ref<engine::SceneObject> closeZoomZone;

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
  // The first entry under the bar, hidden ones included, with that interactable name, or none.
  virtual Interfaces::Inventory::InventoryObjectCollection* GetAssetInAssetbar(const std::string& interactableName) const;
  // The sibling index of the entry whose object is `obj`; 0 for none.
  virtual int GetAssetbarPositionID(engine::SceneObject* obj) const;

  // Shows or hides the zoom-zone close button behind an open zoom zone.
  virtual void FadeBlackPanel(bool fade);
  // Entries coming and going.
  virtual void AddAsset(engine::SceneObject* obj);
  virtual void RemoveAsset(engine::SceneObject* obj);
  virtual void ActivateAssetInAssetBar(engine::SceneObject* obj, bool craftingObj);
};
