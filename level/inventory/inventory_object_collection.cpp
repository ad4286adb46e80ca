/*
 * Keeps count of the units an asset-bar item still lacks and turns that count into what is shown
 * and what can be tapped or dragged. Units come in through AddAmount: a part passes one unit up to
 * its composite, while another entry makes its first appearance or replays its add animation and
 * then lowers the count through SetCompleteIndex. When the count runs out, the gathered behaviours
 * wake, and a base whose crafting zone is on top raises the crafted event. CheckParent belongs
 * before the first unit, because both the routing and the waking read the references it stores.
 */
#include "level/inventory/inventory_object_collection.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "guidance/hint_hand_controller.h"
#include "level/inventory/asset_bar.h"
#include "level/inventory/draggable_inventory_object.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object.h"
#include "level/inventory/selectable_inventory_object.h"
#include "level/zones/zoom_zone_controller.h"

namespace Interfaces::Inventory {

void InventoryObjectCollection::OnEnable() {
  SetCompleteIndex(0);
  if (HintHandController* hand = HintHandController::instance.get()) hand->AddInventoryCollection(this);
}

// OnEnable may have run while the hint hand had no instance yet, so registration is tried again
// here. The search by address keeps an entry that did register from being listed twice.
void InventoryObjectCollection::Start() {
  HintHandController* hand = HintHandController::instance.get();
  if (!hand) return;
  const auto& listed = hand->inventoryCollections;
  if (std::none_of(listed.begin(), listed.end(), [this](const auto& r) { return r.get() == this; }))
    hand->AddInventoryCollection(this);
}

void InventoryObjectCollection::OnDisable() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->RemoveInventoryCollection(this);
}

// Zero or below is final: a further call only repeats SetAssetComplete and leaves the count alone,
// so the crafted event is not raised a second time. A call with 0, as OnEnable makes, changes no
// count. For a base that starts at 2, two calls with -1 give 1 and then 0, and only the second can
// raise the event.
void InventoryObjectCollection::SetCompleteIndex(int amount) {
  if (completeIndex <= 0) {
    SetAssetComplete();
    return;
  }
  completeIndex += amount;
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  if (completeIndex <= 0) {
    // Completion is recorded before the event goes out, so its listeners already find the entry
    // complete.
    SetAssetComplete();
    if (zones && zones->isSomethingOpened() && zones->GetOpenedZoomZoneId() == interactableName &&
        zones->isCraftingZoneOpened())
      if (auto* bus = Interactable::InteractableObjectEvents::instance.get()) bus->assetCrafted.Invoke(this);
  }
  // The listeners above can run other code, so the controller is read afresh before it is used
  // again.
  zones = ZoomZoneController::instance.get();
  if (!zones || !zones->GetZoomZone(interactableName)) isCountable();
}

void InventoryObjectCollection::AddAmount(int index) {
  if (InventoryObjectCollection* parent = assetParent.get()) {
    gameObject().SetActive(true);
    parent->AddAmount(1);
    isCountable();
    return;
  }
  if (appeared) {
    PlayFromStart("AddAmount");
  } else {
    gameObject().SetActive(true);
    appeared = true;
    // The total must be captured before units are taken off below. With completeIndex 3 and index
    // 1, maxAmount becomes 3 and completeIndex 2, which SetText shows as 1/3; captured afterwards,
    // the total would be 2.
    maxAmount = completeIndex;
    // The appear animation fades the picture in.
    if (transform().childCount() > 0)
      for (engine::Image* image : transform().GetChild(0)->gameObject().GetComponentsInChildren<engine::Image>()) {
        // Disabled images, and images outside the first child, keep their alpha.
        if (!image->enabled()) continue;
        engine::Color c = image->color;
        c.a = 0;
        image->color = c;
      }
    PlayFromStart("AssetAppear");
    SetMainCraftObjectDelay();
  }
  SetCompleteIndex(-index);
}

void InventoryObjectCollection::CheckParent() {
  // Starting from an empty list lets this run again without doubling the behaviours.
  inventoryObjects.clear();
  for (InventoryObject* behaviour : GetComponents<InventoryObject>()) inventoryObjects.emplace_back(behaviour);
  // Only the direct parent is examined, so a composite has to sit immediately above its parts.
  const engine::Transform* up = transform().parent();
  InventoryObjectCollection* parent = up ? up->gameObject().GetComponent<InventoryObjectCollection>() : nullptr;
  if (!parent) return;
  assetParent = parent;
  if (auto* selectable = GetComponent<SelectableInventoryObject>()) selectable->isAcitve = false;
  if (auto* draggable = GetComponent<DraggableInventoryObject>()) draggable->isAcitve = false;
}

void InventoryObjectCollection::SetAssetComplete() {
  complete = true;
  // A part is marked complete too, but its behaviours stay asleep because taps and drags belong to
  // the composite.
  if (hasParent()) return;
  for (const auto& ref : inventoryObjects)
    if (InventoryObject* behaviour = ref.get()) behaviour->isAcitve = true;
}

void InventoryObjectCollection::isCountable() {
  InventoryObjectCollection* parent = assetParent.get();
  if (parent && parent->hasCounter) parent->InvokeSetTextWithDelay();
}

// SetText is named by a string here, so a rename must change this text as well. The label is
// worked out when the delayed call runs, so parts collected in quick succession show the latest
// count.
void InventoryObjectCollection::InvokeSetTextWithDelay() { Invoke("SetText", 0.2f); }

void InventoryObjectCollection::SetText() {
  engine::Text* label = amountText.get();
  if (!label) return;
  label->gameObject().SetActive(true);
  label->SetText(std::to_string(maxAmount - completeIndex) + "/" + std::to_string(maxAmount));
}

void InventoryObjectCollection::SetMainCraftObjectDelay() {
  engine::SceneObject* indicator = mainCraftingObjectIndicator.get();
  if (!indicator) return;
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  indicator->SetActive(zones && zones->CheckIfCraftingAsset(interactableName) && completeIndex > 0);
}

void InventoryObjectCollection::RemoveFromAssetbar() {
  AssetBar* bar = AssetBar::instance.get();
  if (!bar) return;
  bar->Deselect(true);
  bar->RemoveAsset(&gameObject());
}

// Position 0 restarts the state, so a second unit arriving during the add animation plays it again
// from the beginning.
void InventoryObjectCollection::PlayFromStart(const std::string& state) {
  if (engine::Animator* animator = GetComponent<engine::Animator>(); animator && animator->hasController())
    animator->Play(state, -1, 0);
}

}  // namespace Interfaces::Inventory

ENGINE_REGISTER_TYPE(Interfaces::Inventory::InventoryObjectCollection) {
  t.Field("interactableName", &InventoryObjectCollection::interactableName);
  t.Field("completeIndex", &InventoryObjectCollection::completeIndex);
  t.Field("hasCounter", &InventoryObjectCollection::hasCounter);
  t.Field("amountText", &InventoryObjectCollection::amountText);
  t.Field("mainCraftingObjectIndicator", &InventoryObjectCollection::mainCraftingObjectIndicator);
  t.Field("inventoryObjects", &InventoryObjectCollection::inventoryObjects);
  t.Field("assetParent", &InventoryObjectCollection::assetParent);
  t.Field("complete", &InventoryObjectCollection::complete);
  t.Field("maxAmount", &InventoryObjectCollection::maxAmount);
  t.Field("appeared", &InventoryObjectCollection::appeared);
  t.Method("SetCompleteIndex", &InventoryObjectCollection::SetCompleteIndex);
  t.Method("AddAmount", &InventoryObjectCollection::AddAmount);
  t.Method("CheckParent", &InventoryObjectCollection::CheckParent);
  t.Method("SetAssetComplete", &InventoryObjectCollection::SetAssetComplete);
  t.Method("isComplete", &InventoryObjectCollection::isComplete);
  t.Method("hasAppeared", &InventoryObjectCollection::hasAppeared);
  t.Method("hasParent", &InventoryObjectCollection::hasParent);
  t.Method("GetParent", &InventoryObjectCollection::GetParent);
  t.Method("GetInteractableName", &InventoryObjectCollection::GetInteractableName);
  t.Method("isCountable", &InventoryObjectCollection::isCountable);
  t.Method("InvokeSetTextWithDelay", &InventoryObjectCollection::InvokeSetTextWithDelay);
  t.Method("SetText", &InventoryObjectCollection::SetText);
  t.Method("SetMainCraftObjectDelay", &InventoryObjectCollection::SetMainCraftObjectDelay);
  t.Method("RemoveFromAssetbar", &InventoryObjectCollection::RemoveFromAssetbar);
}
