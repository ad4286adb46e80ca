#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/interactables/clickable_object.h"
#include "presentation/sound_item.h"

namespace Interfaces::Interactable {

// A clickable that is collected into the asset bar. A tap raises the clicked and the collected
// events; when the task engine accepts the collect, the object grows, flies to its entry in the
// bar, shrinking, and is hidden there as the entry shows it.
class CollectableObject : public ClickableObject {
  ENGINE_TYPE(CollectableObject, ClickableObject)

 public:
  // Growth factor of the flight.
  float toAssetBarScale = 2;
  // Speed factor of the flight.
  float moveSpeed = 2.3f;
  // The object's own scale when the flight starts.
  engine::Vector3 originalScale;
  // Where the flight ends: the item's place in the bar.
  engine::Vector3 targetPosition;
  // Where the flight starts, relative to the content holder.
  engine::Vector3 startPosition;
  // The room picture (the first child, taken before the first frame).
  engine::Ref<engine::SceneObject> graphics;
  // The picture shown in flight (the second child, taken before the first frame).
  engine::Ref<engine::SceneObject> ToAssetbarSprite;
  bool overrideCollectSound = false;
  SoundItem overrideSound{};

  void Start() override;

  // The base's tap, then the collected event (whether or not the click was swallowed).
  void InteractableClicked() override;

  // The collect: sound, the object lifted into the bar's layer, the entry shown, the flight.
  void MoveToAssetbar();
  // Shows the object first, then collects it.
  void AutoCollect();
  // Puts the object into the bar at once, without sound, flight or scroll.
  void ShowInAssetbar();
  // Raises the target by 1.9 per step, to at most 2.8.
  void fixTargetPosition(int times);
  void SetGraphics(engine::SceneObject* obj) { graphics = obj; }
  void SetAssetbarSprite(engine::SceneObject* obj) { ToAssetbarSprite = obj; }

  engine::Routine MoveToAssetBarRoutine();

 private:
  // Under the first content holder, collider off, sprites on the layer "UI" 110 orders higher.
  void LiftIntoBarLayer();
  // The holder the object flies under (null when the level has none).
  static engine::Transform* Holder();
};

}  // namespace Interfaces::Interactable
