/*
 * Turns touches on the bare room into camera panning, the start of an item drag or a tap effect. A
 * press announces the selected bar item on the event bus, drags are passed on to the input hub,
 * and a release stops the camera before it decides about the effect. The shared controllers are
 * looked up at the moment of use, and a missing one just skips the step that needs it.
 */
#include "level/interactables/background.h"

#include "engine/core/registration.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/tasks/single_level_controller.h"
#include "level/zones/zoom_zone_controller.h"

using Interfaces::Interactable::InteractableObjectEvents;
using Interfaces::Inventory::InventoryObjectCollection;

namespace {
// Depth of the tap effect on the bare background.
constexpr float kPuffZ = 2;
}  // namespace

void Background::Start() {
  if (CameraMoveController* camera = CameraMoveController::instance.get())
    camera->SetupCameraForBackground(GetComponent<engine::BoxCollider2D>());
}

void Background::MouseDown(engine::Vector3 /*mousePosition*/) {
  const AssetBar* bar = AssetBar::instance.get();
  const engine::SceneObject* item = bar ? bar->selected.get() : nullptr;
  InventoryObjectCollection* entry = item ? item->GetComponent<InventoryObjectCollection>() : nullptr;
  // A selected object without an InventoryObjectCollection counts as nothing selected.
  if (!entry) return;
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->inventoryDragStarted.Invoke(entry);
}

void Background::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  if (InputManager* input = InputManager::instance.get()) input->MoveWithInput();
}

void Background::MouseUp(engine::Vector3 mousePosition, bool isClick) {
  // Runs for every release, click or not, so a pan ends even when the checks below return early.
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->StopMove();
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  if (!isClick || !zones || zones->isSomethingOpened() || !showEffect) return;
  const engine::Camera* view = engine::Camera::main();
  Interfaces::SingleLevelController* level = Interfaces::SingleLevelController::instance.get();
  if (!view || !level) return;
  const engine::Vector3 world = view->ScreenToWorldPoint(mousePosition);
  // Only x and y come from the finger: a tap at (2, -1) puts the effect at (2, -1, 2).
  level->GeneratePuff({world.x, world.y, kPuffZ});
}

ENGINE_REGISTER_TYPE(Background) {
  t.Field("playSound", &Background::playSound);
  t.Field("showEffect", &Background::showEffect);
}
