#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class Camera;
}
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

namespace Interfaces::Interactable {

class InteractableCollection;

// Sits on the root of the room content: fills each collection's interactables at level load,
// keeps the objects registered for the shake gesture and hands an inventory drag over to the
// matching room object.
class InteractionController : public engine::Component {
  ENGINE_TYPE(InteractionController, engine::Component)

 public:
  // Published when constructed and again when woken.
  static inline engine::Ref<InteractionController> instance;

  // The camera through which interactables turn finger positions into world points.
  engine::Ref<engine::Camera> interactionCamera;
  // A camera that does not move (parallax layers read it).
  engine::Ref<engine::Camera> staticCamera;
  engine::Ref<engine::SceneObject> dragObject;
  std::vector<engine::Ref<InteractableCollection>> shakeObjects;

  InteractionController();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Forgets the shake objects of the previous level.
  void Setup();
  // GetInteractables() on every collection under this object, inactive ones included.
  void SetupInteractableCollections();
  void RegisterForShake(InteractableCollection* collection);
  // The shake gesture: every registered object is reported shaken, in registration order.
  void CameraShaked();
  // The room object of the dragged item is shown under the finger and made the active
  // collection of the input hub, so the finger that is still down drags it.
  void StartDraggingFromInventory(Interfaces::Inventory::InventoryObjectCollection* inventoryObjectCollection);
  // The camera interactables see the finger through: the interaction camera, else the main one
  // (none without either).
  static engine::Camera* ViewCamera();

  // The collection on the object hit at the screen position, seen through `interactionCamera`.
  InteractableCollection* RaycastInteractable(engine::Vector3 pos);
};

}  // namespace Interfaces::Interactable
