/*
 * Connects the room's interactables with the inventory, the shake gesture and the finger. At start
 * it fills the collections below it. A shake is turned into one bus event per registered object,
 * and an inventory drag is turned into a drag of the room object with the same name. That
 * hand-over prepares the object's look, flags and position first and gives it to the input hub
 * last.
 */
#include "level/interactables/interaction_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/click_event_object.h"
#include "level/interactables/collectable_object.h"
#include "level/inventory/draggable_inventory_object.h"
#include "level/drag/draggable_object.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/interactables/shake_object.h"
#include "level/zones/zoom_zone_controller.h"

namespace Interfaces::Interactable {

InteractionController::InteractionController() { instance = this; }

void InteractionController::Awake() { instance = this; }

void InteractionController::Start() { SetupInteractableCollections(); }

void InteractionController::OnDestroy() {
  // A controller that has since been replaced must not clear the reference to its successor.
  if (instance == this) instance.reset();
}

void InteractionController::Setup() { shakeObjects.clear(); }

void InteractionController::SetupInteractableCollections() {
  for (InteractableCollection* c : census::ComponentCensus<InteractableCollection>::InTree(gameObject()))
    c->GetInteractables();
}

// Duplicates are kept: a collection registered twice is reported twice for one shake.
void InteractionController::RegisterForShake(InteractableCollection* collection) { shakeObjects.emplace_back(collection); }

void InteractionController::CameraShaked() {
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  if (!bus) return;
  // A copy: a listener may change the registry.
  for (const auto& ref : std::vector(shakeObjects)) {
    const InteractableCollection* collection = ref.get();
    // The registry holds references rather than owning the collections, so an entry may have
    // become empty and is passed over.
    if (!collection) continue;
    if (ShakeObject* shaken = collection->GetComponent<ShakeObject>()) bus->objectShaken.Invoke(shaken);
  }
}

// The room object is found by the item's name before anything is changed, so the early returns
// leave the scene, `dragObject` and the input hub as they were.
void InteractionController::StartDraggingFromInventory(
    Interfaces::Inventory::InventoryObjectCollection* inventoryObjectCollection) {
  if (!inventoryObjectCollection) return;
  const std::string& name = inventoryObjectCollection->interactableName;
  const AssetBar* bar = AssetBar::instance.get();
  InteractableCollection* collection = bar ? bar->GetAssetInInteractables(name) : nullptr;
  if (!collection) {
    engine::Debug::LogError("StartDraggingFromInventory: no room object named \"" + name + "\"");
    return;
  }
  engine::SceneObject& object = collection->gameObject();
  dragObject = &object;

  const auto* draggable = inventoryObjectCollection->GetComponent<Interfaces::Inventory::DraggableInventoryObject>();
  // The scale is replaced, not multiplied: a `fromAssetBarScale` of 1.5 gives (1.5, 1.5, 1.5)
  // whatever the object had before, and an item without the draggable component gives 1 on each
  // axis.
  object.transform().SetLocalScale(engine::Vector3::one() * (draggable ? draggable->fromAssetBarScale : 1.0f));

  // The room object no longer collects or clicks: it is dragged now.
  if (auto* collectable = object.GetComponent<CollectableObject>()) collectable->isActive = false;
  if (auto* clickEvent = object.GetComponent<ClickEventObject>()) clickEvent->isActive = false;

  // The room picture gives way to the dragged one.
  engine::Transform& t = object.transform();
  // The order of the children matters: the first is the room picture and the second the dragged
  // one. An object without children keeps its look.
  if (t.childCount() >= 1) t.GetChild(0)->gameObject().SetActive(false);
  if (t.childCount() >= 2) {
    engine::SceneObject& dragged = t.GetChild(1)->gameObject();
    dragged.SetActive(true);
    // Inactive sprites below the dragged picture are included, so one that is shown later has the
    // same material. Without a zone controller the sprites keep their own.
    if (const ZoomZoneController* zones = ZoomZoneController::instance.get())
      for (engine::SpriteRenderer* sprite : dragged.GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->sharedMaterial = zones->defaultMaterial;
  }

  // This relies on GetInteractables having run for the collection; a draggable missing from the
  // list is not activated here.
  for (const auto& interactable : collection->interactables)
    if (auto* d = dynamic_cast<DraggableObject*>(interactable.get())) d->isActive = true;

  // Under the finger, keeping its own z.
  if (const engine::Camera* view = interactionCamera.get()) {
    // With the finger over world point (2, 1) and the object at z 3, the object lands on (2, 1,
    // 3), so its depth is unchanged.
    const engine::Vector3 finger = view->ScreenToWorldPoint(engine::Input::mousePosition());
    const engine::Vector3 at = t.position();
    t.SetPosition({finger.x, finger.y, at.z});
  } else {
    engine::Debug::LogError("StartDraggingFromInventory: no interaction camera to place the dragged object");
  }

  // Shown only after scale, pictures and position are set, so it does not appear in its old place.
  // The collider is switched on separately because activating the object does not enable a
  // disabled component.
  object.SetActive(true);
  if (auto* collider = object.GetComponent<engine::Collider2D>()) collider->SetEnabled(true);

  // From here the input hub treats this collection as the pressed one, so the following moves and
  // the release reach the room object.
  if (InputManager* input = InputManager::instance.get()) input->activeInteractableCollection = collection;
}

engine::Camera* InteractionController::ViewCamera() {
  // A missing controller and a controller without a camera both fall through to the main camera.
  if (const InteractionController* interaction = instance.get())
    if (engine::Camera* view = interaction->interactionCamera.get()) return view;
  return engine::Camera::main();
}

InteractableCollection* InteractionController::RaycastInteractable(engine::Vector3 pos) {
  const engine::Camera* view = interactionCamera.get();
  // There is no fallback to the main camera here, unlike in ViewCamera: without an interaction
  // camera nothing is hit.
  if (!view) return nullptr;
  const engine::RaycastHit2D hit = engine::Physics2D::OverlapPoint(engine::Vector2(view->ScreenToWorldPoint(pos)));
  // A collider whose object has no collection gives null, just as a miss does.
  return hit ? hit.gameObject->GetComponent<InteractableCollection>() : nullptr;
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::InteractionController) {
  t.Field("interactionCamera", &InteractionController::interactionCamera);
  t.Field("staticCamera", &InteractionController::staticCamera);
  t.Field("dragObject", &InteractionController::dragObject);
  t.Field("shakeObjects", &InteractionController::shakeObjects);
  t.Method("Setup", &InteractionController::Setup);
  t.Method("SetupInteractableCollections", &InteractionController::SetupInteractableCollections);
  t.Method("RegisterForShake", &InteractionController::RegisterForShake);
  t.Method("CameraShaked", &InteractionController::CameraShaked);
  t.Method("StartDraggingFromInventory", &InteractionController::StartDraggingFromInventory);
  t.Method("RaycastInteractable", &InteractionController::RaycastInteractable);
}
