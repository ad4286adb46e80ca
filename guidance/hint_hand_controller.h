#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/easing.h"
#include "level/tasks/condition_event.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine
namespace Interfaces::Interactable {
class InteractableCollection;
}
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

// The pointing hint hand. It owns three hands: the world hand (this object, among the room's
// objects), the asset-bar hand and the user-interface hand, each with an animator whose integer
// "animIndex" selects the gesture (-1 hidden, 0 tap, 1 finger down, 3 holding, 2 lifted). It acts
// out task conditions, taps scene objects and keypad keys, and keeps the registry of room objects
// and asset-bar items by which names become positions. A hand not in use is parked at
// `inactivePosition`.
class HintHandController : public engine::Component {
  ENGINE_TYPE(HintHandController, engine::Component)

 public:
  // The last argument of SetIntegerAnimator; not used.
  enum class HintHandType : int32_t { GameHand = 0, AssetBarHand = 1, UIHand = 2 };

  static inline engine::Ref<HintHandController> instance;

  // The world hand's animator, taken from this object before the first frame and at every Setup.
  engine::Ref<engine::Animator> animator;
  engine::Vector3 inactivePosition{1000, 1000, 0};
  engine::Ref<engine::SceneObject> assetBarHand;
  engine::Ref<engine::SceneObject> uiHand;
  // Carries the sprite mask that hides the world hand outside the tutorial's highlight.
  engine::Ref<engine::SceneObject> spriteMask;
  // The world hand's sprites; their masking is switched off when masking ends.
  engine::Ref<engine::SpriteRenderer> hand;
  engine::Ref<engine::SpriteRenderer> tap;
  bool hintActive = false;
  // The move of the world hand, advanced every frame while `moveToTarget`.
  bool moveToTarget = false;
  engine::Vector3 startPoint;
  engine::Vector3 endPoint;
  float timeToMove = 1;
  float currentTime = 0;
  engine::Ease typeOfMove = engine::Ease::Linear;
  // False while hints are held back.
  bool hintHandEnabled = true;
  // From the end of a level until the next Setup.
  bool disableHintCompletely = false;
  // The animation routine started last, and the start that waits for the hand to be allowed.
  engine::RoutineHandle currentHintHandCoroutine;
  engine::RoutineHandle startStandardHintAfterEnable;
  std::string animatorParameter = "animIndex";
  // Room objects the hand can point at, by name; the same collection may be listed twice.
  std::vector<engine::Ref<Interfaces::Interactable::InteractableCollection>> interactableCollections;
  // Asset-bar items the hand can point at.
  std::vector<engine::Ref<Interfaces::Inventory::InventoryObjectCollection>> inventoryCollections;

  // The names a condition of this kind acts on: the moved item and the target for the drag
  // kinds, one name for the others that point at something, none for the rest.
  static size_t NamesNeeded(Interfaces::Tasks::ConditionEvent conditionEvent);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Per-level reset: switched on again, every routine stopped (the deferred start and a keypad
  // tap too), the hands parked.
  virtual void Setup();
  // Stops the current animation routine (not the deferred start) and the hand's move; the hands
  // are reset, hidden and parked.
  virtual void StopHint();
  // Holds the hand back: hidden and parked, while a running routine goes on at the parked hand.
  virtual void StopAndHoldHint();
  void AllowHint() { hintHandEnabled = true; }
  // The tutorial's masking ends: the sprite mask is switched off and the hand's sprites no longer
  // heed it.
  void StopMasking();
  // The level has ended: condition hints only wait until the next Setup.
  virtual void LevelFinished();
  bool IsHintEnabled() const { return hintHandEnabled && !disableHintCompletely; }
  bool isHintActive() const { return hintActive; }

  // Acts out a condition: taps, selects, drags the first name onto the second, holds it there,
  // points at a zoom zone's entry, or has the minigame or keypad show its own hint. While held
  // back it waits (real time) and then walks the hints again. A name list shorter than the kind
  // needs shows nothing (logged); Shaken and values outside the enumeration throw
  // std::out_of_range.
  virtual void ShowHint(Interfaces::Tasks::ConditionEvent conditionEvent, std::vector<std::string> interactableNames);
  // Stops the running hint, then taps on `posObject` after 0.7 s for 2 s (again and again with
  // `loop`), with the user-interface hand when `ui`, else the world hand; `tutorial` is not used.
  virtual void ShowPointerClickOnPosition(engine::SceneObject* posObject, bool loop, bool ui, bool tutorial);
  // One tap of the world hand at a world position (a keypad key); not the current routine.
  virtual void HandCollectedAnimation(engine::Vector3 position);
  // Every keypad on a registered collection of that name shows its hint.
  void StartKeypadHint(const std::string& interactableName);

  void AddInteractableCollection(Interfaces::Interactable::InteractableCollection* collection);
  // Removes the first occurrence.
  void RemoveInteractableCollection(Interfaces::Interactable::InteractableCollection* collection);
  void AddInventoryCollection(Interfaces::Inventory::InventoryObjectCollection* collection);
  // Removes the first occurrence.
  void RemoveInventoryCollection(Interfaces::Inventory::InventoryObjectCollection* collection);

  // Where a named object is: with `inventoryCollections` first a top-level asset-bar item (its
  // bar position, scrolled into view), else a room object by interactable name or by the id of
  // its zoom-zone entry, plus its pivot offset; the origin when nothing carries the name.
  engine::Vector3 FindInteractablePosition(const std::string& interactableName, bool inventoryCollections);
  engine::Vector3 FindInteractablePosition(const std::string& interactableName, bool& isAssetBar,
                                           bool inventoryCollections);
  // Whether the camera may zoom in on the named object: not on a top-level asset-bar item that
  // still misses units, and not on a room object for a drag.
  bool isZoomable(const std::string& interactableName, bool isDrag);
  // A registered room object carries exactly that name.
  bool canShowHintOnIt(const std::string& interactableName) const;
  // Starts a move of the world hand from `startPosition` to `endPosition` over `time` seconds.
  void MoveTransform(engine::Vector3 startPosition, engine::Vector3 endPosition, float time, engine::Ease type);
  void SetIntegerAnimator(engine::Animator* target, const std::string& parameter, int value, HintHandType type);

 private:
  engine::Routine StartStandardHintAfterEnable(Interfaces::Tasks::ConditionEvent conditionEvent);
  engine::Routine HandClickAnimation(std::string name);
  engine::Routine HandSelectedAnimation(std::string name);
  engine::Routine HandDroppedOnAnimation(std::string item, std::string target);
  engine::Routine HandStayAnimation(std::string item, std::string target);
  engine::Routine PointerZoomZoneOpen(std::string name);
  engine::Routine PointerClickOnPosition(engine::Ref<engine::SceneObject> posObject, bool loop, bool ui);
  engine::Routine KeypadKeyAnimation(engine::Vector3 position);

  engine::SceneObject* WorldHand() const { return &gameObject(); }
  static engine::Animator* AnimatorOf(engine::SceneObject* handObject);
  // The hand's scale fix (two levels down) gives it its size for use or its standard size.
  static void ScaleForUse(engine::SceneObject* handObject);
  void ResetHandScales();
  // Hidden (-1) and moved to the parking position.
  void Park(engine::SceneObject* handObject);
  void WorldGesture(int value);
  // The end of an animation routine with `handObject`.
  void EndAnimation(engine::SceneObject* handObject);
  // Scaled for use and put on the named object.
  void PlaceWorldHand(const std::string& name);
  void StartMoveTo(engine::Vector3 target);
};
