/*
 * Gives the inventory bar its shared instance, its look-ups by name and position, and the switch
 * for the zoom-zone button. The methods that move, show, select, add or remove entries are virtual
 * and do nothing at this level, so callers can go through the instance whichever kind of bar is in
 * place. The instance is set in Awake and given up on destruction.
 */
#include "level/asset_bar.h"

#include "engine/core/registration.h"
#include "level/interactable_collection.h"
#include "level/interaction_controller.h"
#include "level/inventory_object_collection.h"

using Interfaces::Interactable::InteractableCollection;
using Interfaces::Interactable::InteractionController;

void AssetBar::Awake() { instance = this; }

void AssetBar::OnDestroy() {
  // A bar that has already been replaced must not clear its successor's reference.
  if (instance == this) instance.reset();
}

void AssetBar::MoveToAssetbar(Interfaces::Interactable::InteractableObject* /*obj*/) {}

void AssetBar::Setup() {}
void AssetBar::ShowAssetBar() {}
void AssetBar::HideAssetBar() {}
void AssetBar::Deselect(bool /*fadeIn*/) {}

// Searches below the interaction controller, not below the bar; GetAssetInAssetbar makes the same
// kind of search over the bar's own children.
InteractableCollection* AssetBar::GetAssetInInteractables(const std::string& interactableName) const {
  const InteractionController* interaction = InteractionController::instance.get();
  if (!interaction) return nullptr;
  for (InteractableCollection* c : interaction->GetComponentsInChildren<InteractableCollection>(true))
    if (c->interactableName == interactableName) return c;
  return nullptr;
}

Interfaces::Inventory::InventoryObjectCollection* AssetBar::GetAssetInAssetbar(const std::string& interactableName) const {
  for (auto* entry : GetComponentsInChildren<Interfaces::Inventory::InventoryObjectCollection>(true))
    if (entry->interactableName == interactableName) return entry;
  return nullptr;
}

// The index counts among the object's siblings under its current parent, which is not checked to
// be the bar. A first child also gives 0, so 0 does not tell it from a null object.
int AssetBar::GetAssetbarPositionID(engine::SceneObject* obj) const {
  return obj ? obj->transform().GetSiblingIndex() : 0;
}

// The button is switched on or off at once, with no fade.
void AssetBar::FadeBlackPanel(bool fade) {
  if (engine::SceneObject* button = closeZoomZone.get()) button->SetActive(fade);
}

void AssetBar::AddAsset(engine::SceneObject* /*obj*/) {}
void AssetBar::RemoveAsset(engine::SceneObject* /*obj*/) {}
void AssetBar::ActivateAssetInAssetBar(engine::SceneObject* /*obj*/, bool /*craftingObj*/) {}

ENGINE_REGISTER_TYPE(AssetBar) {
  t.Field("selected", &AssetBar::selected);
  t.Field("closeZoomZone", &AssetBar::closeZoomZone);
  t.Method("MoveToAssetbar", &AssetBar::MoveToAssetbar);
  t.Method("Setup", &AssetBar::Setup);
  t.Method("ShowAssetBar", &AssetBar::ShowAssetBar);
  t.Method("HideAssetBar", &AssetBar::HideAssetBar);
  t.Method("Deselect", &AssetBar::Deselect);
  t.Method("GetAssetbarPositionID", &AssetBar::GetAssetbarPositionID);
  t.Method("FadeBlackPanel", &AssetBar::FadeBlackPanel);
  t.Method("AddAsset", &AssetBar::AddAsset);
  t.Method("RemoveAsset", &AssetBar::RemoveAsset);
  t.Method("ActivateAssetInAssetBar", &AssetBar::ActivateAssetInAssetBar);
  t.Method("GetAssetInInteractables", &AssetBar::GetAssetInInteractables);
}
