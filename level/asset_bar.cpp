#include "level/asset_bar.h"

#include "engine/core/registration.h"
#include "level/interactable_collection.h"
#include "level/interaction_controller.h"

using Interfaces::Interactable::InteractableCollection;
using Interfaces::Interactable::InteractionController;

void AssetBar::Awake() { instance = this; }

void AssetBar::OnDestroy() {
  if (instance == this) instance.reset();
}

void AssetBar::MoveToAssetbar(Interfaces::Interactable::InteractableObject* /*obj*/) {}

void AssetBar::Setup() {}
void AssetBar::ShowAssetBar() {}
void AssetBar::HideAssetBar() {}
void AssetBar::Deselect(bool /*fadeIn*/) {}

InteractableCollection* AssetBar::GetAssetInInteractables(const std::string& interactableName) const {
  const InteractionController* interaction = InteractionController::instance.get();
  if (!interaction) return nullptr;
  for (InteractableCollection* c : interaction->GetComponentsInChildren<InteractableCollection>(true))
    if (c->interactableName == interactableName) return c;
  return nullptr;
}

ENGINE_REGISTER_TYPE(AssetBar) {
  t.Method("MoveToAssetbar", &AssetBar::MoveToAssetbar);
  t.Method("Setup", &AssetBar::Setup);
  t.Method("ShowAssetBar", &AssetBar::ShowAssetBar);
  t.Method("HideAssetBar", &AssetBar::HideAssetBar);
  t.Method("Deselect", &AssetBar::Deselect);
  t.Method("GetAssetInInteractables", &AssetBar::GetAssetInInteractables);
}
