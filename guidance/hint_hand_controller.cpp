/*
 * Moves a pointing hand through positions and animator gestures to act out what the player should
 * do next. ShowHint stops the current hint and starts a coroutine for the condition, which turns
 * names into positions through the registered collections, sets gestures and waits between steps.
 * A drag is shared work: the coroutine starts the glide and Update carries it through the move
 * fields. currentHintHandCoroutine, hintActive and moveToTarget describe a hint under way, so
 * StopHint deals with all three. While hints are held back, a polling coroutine waits and then
 * asks for the next condition afresh. After LevelFinished, hints need a Setup before they show
 * again.
 */
#include "guidance/hint_hand_controller.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "guidance/hint_manager.h"
#include "guidance/set_hind_hand_scale_fix.h"
#include "level/camera/camera_move_controller.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_pivot_offset.h"
#include "level/interactables/keypad.h"
#include "level/inventory/asset_bar.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/zones/zoom_zone_click_object.h"
#include "level/zones/zoom_zone_controller.h"

using Interfaces::Interactable::InteractableCollection;
using Interfaces::Inventory::InventoryObjectCollection;
using Interfaces::Tasks::ConditionEvent;

namespace {

// Values of the animator's integer parameter. They do not follow the order of play: a held drag
// runs 1, 3, 2 and then back to -1.
constexpr int kHidden = -1;
constexpr int kTap = 0;
constexpr int kFingerDown = 1;
constexpr int kFingerUp = 2;
constexpr int kHolding = 3;

// Animation timings, in game seconds.
constexpr double kLeadIn = 0.7;
// How long a tap or a hold stays visible. A click hint therefore lasts 0.7 + 2 = 2.7 s and a
// keypad tap 0.2 + 2 = 2.2 s.
constexpr double kGesture = 2;
constexpr double kKeyLeadIn = 0.2;
constexpr double kDragLeadIn = 1.2;
constexpr double kFingerDownHold = 1;
constexpr float kMoveTime = 1;
// Longer than kMoveTime, so the glide of 1 s has ended before the finger lifts at 1.2 s. Keep it
// above kMoveTime, or the hand lets go short of the target.
constexpr double kDropMoveWait = 1.2;
constexpr double kStayMoveWait = 1;
constexpr double kLift = 1;
// Real-time poll of a held hand.
constexpr double kHeldPoll = 0.1;

template <class T>
void RemoveFirst(std::vector<engine::Ref<T>>& list, const T* item) {
  // Takes out one entry at most and does nothing when the item is not listed. An object registered
  // twice stays findable until it has been removed twice.
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& r) { return r.raw() == item; });
  if (it != list.end()) list.erase(it);
}

// The object two levels down, which carries the hand's scale fix.
SetHindHandScaleFix* ScaleFixOf(engine::SceneObject* handObject) {
  if (!handObject) return nullptr;
  engine::Transform* t = &handObject->transform();
  // Follows the first child at each level, so the order of children in the hand's hierarchy
  // matters. A hand with fewer levels gives null, and the callers then leave its size alone.
  for (int level = 0; level < 2; ++level) {
    if (t->childCount() == 0) return nullptr;
    t = t->GetChild(0);
  }
  return t->gameObject().GetComponent<SetHindHandScaleFix>();
}

void PutAt(engine::SceneObject* handObject, engine::Vector3 position) {
  if (handObject) handObject->transform().SetPosition(position);
}

}  // namespace

// ShowHint compares this with the length of the name list before it indexes into it, so a kind
// that reads n[0] or n[1] there must be counted here. Kinds that return 0 pass that test with an
// empty list, which lets unknown values reach the throw in ShowHint.
size_t HintHandController::NamesNeeded(ConditionEvent conditionEvent) {
  switch (conditionEvent) {
    case ConditionEvent::DroppedOn:
    case ConditionEvent::StayInTime:
    case ConditionEvent::StayOnMove: return 2;
    case ConditionEvent::Clicked:
    case ConditionEvent::Collected:
    case ConditionEvent::Selected:
    case ConditionEvent::Deselected:
    case ConditionEvent::CompleteKeypad:
    case ConditionEvent::OpenZoomZone: return 1;
    default: return 0;
  }
}

// The controller that woke last becomes the shared one.
void HintHandController::Awake() { instance = this; }

void HintHandController::Start() { animator = GetComponent<engine::Animator>(); }

void HintHandController::OnDestroy() {
  // A newer controller may have taken the slot already; clearing it without the comparison would
  // drop that one.
  if (instance == this) instance.reset();
}

void HintHandController::Update() {
  // The move runs here and not in the coroutine, so stopping the coroutine does not stop the
  // glide; moveToTarget has to be cleared as well.
  if (!moveToTarget) return;
  currentTime += float(engine::Time::deltaTime());
  // The elapsed share of the time is eased before it is used for the position. With InCubic and a
  // move of 1 s, 0.5 s gives 0.125, so the hand has covered an eighth of the way at half time.
  const float e = engine::easing::Evaluate(typeOfMove, currentTime / timeToMove);
  transform().SetPosition(engine::Vector3::Lerp(startPoint, endPoint, e));
  // Checked after the position is written, so the frame that passes the end still places the hand.
  if (currentTime > timeToMove) moveToTarget = false;
}

// ---- life of a level ----

void HintHandController::Setup() {
  // Lifts the end-of-level block only. hintHandEnabled keeps its value, so a hold set by
  // StopAndHoldHint lasts until AllowHint.
  disableHintCompletely = false;
  animator = GetComponent<engine::Animator>();
  // Reaches the coroutines that StopHint leaves running: the deferred start and the keypad taps,
  // whose handles are not kept in currentHintHandCoroutine. A deferred start left over from the
  // old level would otherwise see hints enabled and show one in the new level.
  StopAllRoutines();
  PutAt(WorldHand(), inactivePosition);
  StopHint();
}

void HintHandController::StopHint() {
  // Stopped before the hands are parked, so the coroutine cannot place a hand or set a gesture
  // afterwards.
  StopRoutine(currentHintHandCoroutine);
  // The move belongs to the routine just stopped: a parked hand stays parked.
  moveToTarget = false;
  hintActive = false;
  ResetHandScales();
  for (engine::SceneObject* h : {WorldHand(), assetBarHand.get(), uiHand.get()}) Park(h);
}

void HintHandController::StopAndHoldHint() {
  // Leaves the coroutine, moveToTarget and hintActive as they are. A drag already gliding is still
  // carried on by Update, lifts at its target and ends itself; a looping tap goes on with its
  // passes but skips the gesture.
  hintHandEnabled = false;
  ResetHandScales();
  for (engine::SceneObject* h : {WorldHand(), assetBarHand.get(), uiHand.get()}) Park(h);
}

// Blocks new condition hints without stopping one that is already playing.
void HintHandController::LevelFinished() { disableHintCompletely = true; }

// ---- condition hints ----

void HintHandController::ShowHint(ConditionEvent conditionEvent, std::vector<std::string> interactableNames) {
  // Comes before each check, so a call that ends up showing nothing still clears the previous
  // hint.
  StopHint();
  if (!IsHintEnabled()) {
    engine::Debug::Log("<color=white>HH - TUTORIAL HINT DISABLED </color>");
    // Replaces an earlier waiting start, so several requests made during one hold lead to a single
    // hint once the hand is allowed.
    StopRoutine(startStandardHintAfterEnable);
    // The names are not passed on. By the time the hold ends the condition may be met, so the
    // deferred start looks up the next one instead.
    startStandardHintAfterEnable = StartRoutine(StartStandardHintAfterEnable(conditionEvent));
    return;
  }
  // Guards the n[0] and n[1] below. DroppedOn with the single name "Key" has 1 of 2 names, so it
  // is logged and hintActive stays false.
  if (interactableNames.size() < NamesNeeded(conditionEvent)) {
    engine::Debug::LogError("HH - a " + engine::EnumName(conditionEvent) + " hint needs " +
                            std::to_string(NamesNeeded(conditionEvent)) + " interactable names, the condition has " +
                            std::to_string(interactableNames.size()) + "; nothing is shown");
    return;
  }
  // Set before the switch, and cleared by EndAnimation when a coroutine finishes. The minigame,
  // keypad and skip cases store no coroutine here, so for them the flag stays up until a StopHint
  // or the end of some hand animation.
  hintActive = true;
  const std::vector<std::string>& n = interactableNames;
  switch (conditionEvent) {
    case ConditionEvent::Clicked:
    // The coroutines take their strings by value. A reference parameter would point into this
    // call's vector, which is gone once ShowHint returns and the coroutine resumes.
    case ConditionEvent::Collected: currentHintHandCoroutine = StartRoutine(HandClickAnimation(n[0])); break;
    case ConditionEvent::Selected:
    case ConditionEvent::Deselected: currentHintHandCoroutine = StartRoutine(HandSelectedAnimation(n[0])); break;
    case ConditionEvent::DroppedOn: currentHintHandCoroutine = StartRoutine(HandDroppedOnAnimation(n[0], n[1])); break;
    case ConditionEvent::StayInTime:
    case ConditionEvent::StayOnMove: currentHintHandCoroutine = StartRoutine(HandStayAnimation(n[0], n[1])); break;
    // The minigame acts out its own hint. Without a host or a current minigame nothing is shown.
    case ConditionEvent::CompleteMiniGame:
      if (MinigameController* host = MinigameController::instance.get())
        if (MinigameObject* current = host->currentMinigame.get()) current->ShowHint();
      break;
    case ConditionEvent::CompleteKeypad: StartKeypadHint(n[0]); break;
    case ConditionEvent::OpenZoomZone: currentHintHandCoroutine = StartRoutine(PointerZoomZoneOpen(n[0])); break;
    case ConditionEvent::MiniGameSkipped: engine::Debug::LogError("There should not be a hint for skip"); break;
    // The flag was raised above, so it is lowered before the exception leaves; otherwise
    // isHintActive would report a hint that never started.
    default: hintActive = false; throw std::out_of_range("conditionEvent");
  }
}

engine::Routine HintHandController::StartStandardHintAfterEnable(ConditionEvent conditionEvent) {
  while (!IsHintEnabled()) co_await engine::WaitForSecondsRealtime(kHeldPoll);
  // Lets the frame that allowed the hand finish before the next hint is chosen.
  co_await engine::WaitForEndOfFrame();
  // The condition decides only who is asked: a zoom-zone hint goes back to the zone controller,
  // the others to the hint manager, which picks the condition that is next by now.
  if (conditionEvent == ConditionEvent::OpenZoomZone) {
    if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->CheckCurrentZoomZone();
  } else if (HintManager* hints = HintManager::instance.get()) {
    hints->FindNextCondition(false, hints->isHintForTutorialActive);
  }
}

void HintHandController::StartKeypadHint(const std::string& interactableName) {
  // Loops over a copy, so a keypad whose hint registers or removes collections cannot invalidate
  // the iteration. There is no early exit: a collection listed twice has its keypad asked twice.
  for (const auto& ref : std::vector(interactableCollections)) {
    InteractableCollection* collection = ref.get();
    if (!collection || collection->interactableName != interactableName) continue;
    if (Keypad* keypad = collection->GetComponent<Keypad>()) keypad->ShowHint();
  }
}

// ---- taps on objects ----

void HintHandController::ShowPointerClickOnPosition(engine::SceneObject* posObject, bool loop, bool ui, bool /*tutorial*/) {
  // Whether hints are enabled is not asked here but in the coroutine, at the moment of each tap.
  StopHint();
  // The target is held through a Ref, so its destruction during the lead-in can be noticed when
  // the coroutine resumes.
  currentHintHandCoroutine = StartRoutine(PointerClickOnPosition(engine::Ref<engine::SceneObject>(posObject), loop, ui));
}

// The mask and the sprites are handled independently, so an unset mask object does not keep the
// sprites masked.
void HintHandController::StopMasking() {
  if (engine::SceneObject* maskObject = spriteMask.get())
    if (engine::SpriteMask* mask = maskObject->GetComponent<engine::SpriteMask>()) mask->SetEnabled(false);
  for (const auto& sprite : {hand, tap})
    if (sprite) sprite->maskInteraction = engine::SpriteMaskInteraction::None;
}

// The handle is dropped on purpose of the call chain: StopHint cannot reach this tap, and it goes
// on at the parked hand until it ends or Setup stops it.
void HintHandController::HandCollectedAnimation(engine::Vector3 position) { StartRoutine(KeypadKeyAnimation(position)); }

// ---- the routines ----

engine::Routine HintHandController::HandClickAnimation(std::string name) {
  // Placed while still hidden, and the position is read once: an object that moves during the 0.7
  // s lead-in is not followed. The tap shows from 0.7 s to 2.7 s.
  PlaceWorldHand(name);
  co_await engine::WaitForSeconds(kLeadIn);
  WorldGesture(kTap);
  co_await engine::WaitForSeconds(kGesture);
  EndAnimation(WorldHand());
}

engine::Routine HintHandController::HandSelectedAnimation(std::string name) {
  PlaceWorldHand(name);
  // No lead-in here, so the tap starts in the call itself and ends after 2 s.
  WorldGesture(kTap);
  co_await engine::WaitForSeconds(kGesture);
  EndAnimation(WorldHand());
}

engine::Routine HintHandController::KeypadKeyAnimation(engine::Vector3 position) {
  // Works from a given position, with no name lookup. The position is set once, so a StopHint
  // during the lead-in leaves the tap to play at the parking place.
  ScaleForUse(WorldHand());
  PutAt(WorldHand(), position);
  co_await engine::WaitForSeconds(kKeyLeadIn);
  WorldGesture(kTap);
  co_await engine::WaitForSeconds(kGesture);
  EndAnimation(WorldHand());
}

engine::Routine HintHandController::HandDroppedOnAnimation(std::string item, std::string target) {
  // Looked up among room objects alone, since the bar is excluded by false, and before the first
  // wait. An unknown target gives the origin, and the hand then glides there.
  const engine::Vector3 to = FindInteractablePosition(target, false);
  co_await engine::WaitForSeconds(kDragLeadIn);
  // The hand goes to the item only once the camera has arrived at the hint point.
  while (CameraMoveController::instance && CameraMoveController::instance->movingCamera) co_await engine::WaitForFrame();
  // The item is looked up only now, with the asset bar first. Without a camera wait, the finger
  // goes down at 1.2 s, the glide starts at 2.2 s, the finger lifts at 3.4 s and the hand is
  // parked at 4.4 s.
  PlaceWorldHand(item);
  WorldGesture(kFingerDown);
  co_await engine::WaitForSeconds(kFingerDownHold);
  StartMoveTo(to);
  co_await engine::WaitForSeconds(kDropMoveWait);
  WorldGesture(kFingerUp);
  co_await engine::WaitForSeconds(kLift);
  EndAnimation(WorldHand());
}

engine::Routine HintHandController::HandStayAnimation(std::string item, std::string target) {
  // Unlike a drop, the target of a hold may also be an asset-bar item, and there is no wait for
  // the camera.
  const engine::Vector3 to = FindInteractablePosition(target, true);
  co_await engine::WaitForSeconds(kDragLeadIn);
  PlaceWorldHand(item);
  WorldGesture(kFingerDown);
  co_await engine::WaitForSeconds(kFingerDownHold);
  StartMoveTo(to);
  co_await engine::WaitForSeconds(kStayMoveWait);
  // The glide takes the 1 s just waited, so holding begins at 3.2 s, the lift at 5.2 s and the
  // parking at 6.2 s.
  WorldGesture(kHolding);
  co_await engine::WaitForSeconds(kGesture);
  WorldGesture(kFingerUp);
  co_await engine::WaitForSeconds(kLift);
  EndAnimation(WorldHand());
}

engine::Routine HintHandController::PointerZoomZoneOpen(std::string name) {
  co_await engine::WaitForSeconds(kLeadIn);
  bool inBar = false;
  // Called for inBar, which decides the hand; the returned position is not used. The lookup
  // happens after the lead-in, so an item that enters the bar during it still gets the asset-bar
  // hand.
  FindInteractablePosition(name, inBar, true);
  engine::SceneObject* used = inBar ? assetBarHand.get() : WorldHand();
  ScaleForUse(used);
  PutAt(used, FindInteractablePosition(name, true));
  SetIntegerAnimator(AnimatorOf(used), animatorParameter, kTap, HintHandType::AssetBarHand);
  co_await engine::WaitForSeconds(kGesture);
  EndAnimation(used);
}

engine::Routine HintHandController::PointerClickOnPosition(engine::Ref<engine::SceneObject> posObject, bool loop, bool ui) {
  co_await engine::WaitForSeconds(kLeadIn);
  // The target was destroyed during the lead-in. Returning here also ends a loop, because the next
  // pass is started only at the bottom.
  if (!posObject) {
    hintActive = false;
    co_return;
  }
  engine::SceneObject* used = ui ? uiHand.get() : WorldHand();
  // While hints are held back the pass keeps its timing but shows nothing, so a loop comes back by
  // itself at the first tap moment after AllowHint.
  if (IsHintEnabled()) {
    ScaleForUse(used);
    PutAt(used, posObject->transform().position());
    SetIntegerAnimator(AnimatorOf(used), animatorParameter, kTap, HintHandType::UIHand);
  }
  co_await engine::WaitForSeconds(kGesture);
  ResetHandScales();
  Park(used);
  // Each pass is a new coroutine whose handle replaces the old one, so StopHint reaches the pass
  // now running. A pass takes 0.7 + 2 = 2.7 s, which puts the taps at 0.7, 3.4 and 6.1 s.
  if (loop)
    currentHintHandCoroutine = StartRoutine(PointerClickOnPosition(posObject, loop, ui));
  else
    hintActive = false;
}

// ---- hands ----

engine::Animator* HintHandController::AnimatorOf(engine::SceneObject* handObject) {
  return handObject ? handObject->GetComponent<engine::Animator>() : nullptr;
}

void HintHandController::ScaleForUse(engine::SceneObject* handObject) {
  if (SetHindHandScaleFix* fix = ScaleFixOf(handObject)) fix->SetHandScale();
}

// Resets all three hands whichever one was used, so callers need not remember which was scaled.
void HintHandController::ResetHandScales() {
  for (engine::SceneObject* h : {WorldHand(), assetBarHand.get(), uiHand.get()})
    if (SetHindHandScaleFix* fix = ScaleFixOf(h)) fix->ResetHandScale();
}

void HintHandController::Park(engine::SceneObject* handObject) {
  if (!handObject) return;
  // The world hand uses the animator cached by Start and Setup; the other two are looked up each
  // time.
  engine::Animator* a = handObject == WorldHand() ? animator.get() : AnimatorOf(handObject);
  SetIntegerAnimator(a, animatorParameter, kHidden, HintHandType::GameHand);
  PutAt(handObject, inactivePosition);
}

void HintHandController::WorldGesture(int value) {
  SetIntegerAnimator(animator.get(), animatorParameter, value, HintHandType::GameHand);
}

void HintHandController::EndAnimation(engine::SceneObject* handObject) {
  // The usual end of a one-shot animation. It lowers hintActive even when the one ending is a
  // keypad tap that was not the current hint.
  ResetHandScales();
  Park(handObject);
  hintActive = false;
}

void HintHandController::PlaceWorldHand(const std::string& name) {
  ScaleForUse(WorldHand());
  PutAt(WorldHand(), FindInteractablePosition(name, true));
}

void HintHandController::StartMoveTo(engine::Vector3 target) {
  // Starts from where the hand is at this moment. If it was parked during the finger-down second,
  // the glide begins at the parking place.
  MoveTransform(transform().position(), target, kMoveTime, engine::Ease::InCubic);
}

// Overwrites a move in progress: the new one starts from zero time, and Update picks it up on its
// next run.
void HintHandController::MoveTransform(engine::Vector3 startPosition, engine::Vector3 endPosition, float time,
                                       engine::Ease type) {
  startPoint = startPosition;
  endPoint = endPosition;
  timeToMove = time;
  typeOfMove = type;
  currentTime = 0;
  moveToTarget = true;
}

void HintHandController::SetIntegerAnimator(engine::Animator* target, const std::string& parameter, int value,
                                            HintHandType /*type*/) {
  if (target) target->SetInteger(parameter, value);
}

// ---- the registry of targets ----

void HintHandController::AddInteractableCollection(InteractableCollection* collection) {
  // No check for duplicates, so each add needs its own remove.
  interactableCollections.emplace_back(collection);
}

void HintHandController::RemoveInteractableCollection(InteractableCollection* collection) {
  RemoveFirst(interactableCollections, collection);
}

void HintHandController::AddInventoryCollection(InventoryObjectCollection* collection) {
  inventoryCollections.emplace_back(collection);
}

void HintHandController::RemoveInventoryCollection(InventoryObjectCollection* collection) {
  RemoveFirst(inventoryCollections, collection);
}

engine::Vector3 HintHandController::FindInteractablePosition(const std::string& interactableName,
                                                             bool inventoryCollections_) {
  bool inBar = false;
  return FindInteractablePosition(interactableName, inBar, inventoryCollections_);
}

engine::Vector3 HintHandController::FindInteractablePosition(const std::string& interactableName, bool& isAssetBar,
                                                             bool inventoryCollections_) {
  // Cleared first, so a caller's earlier true cannot survive a search that ends in the room or
  // finds nothing.
  isAssetBar = false;
  if (inventoryCollections_) {
    for (const auto& ref : std::vector(inventoryCollections)) {
      InventoryObjectCollection* item = ref.get();
      // Items with a parent are passed over, so a name carried only by such a part falls through
      // to the room objects.
      if (!item || item->hasParent() || item->interactableName != interactableName) continue;
      isAssetBar = true;
      AssetBar* bar = AssetBar::instance.get();
      // Asking the bar has an effect beyond the lookup, as it brings the item into view. Without a
      // bar the item's own position serves.
      return bar ? bar->returnPos(&item->gameObject(), true) : item->transform().position();
    }
  }
  // The first match in order of registration wins, whether it matches by name or by zone id.
  for (const auto& ref : interactableCollections) {
    const InteractableCollection* collection = ref.get();
    if (!collection) continue;
    // An object can be found by two names. An entry named "Cabinet doors" with zone id "Cabinet"
    // answers to both; an empty id is left out, so it cannot match an empty name.
    bool match = collection->interactableName == interactableName;
    if (!match)
      if (const ZoomZoneClickObject* entry = collection->GetComponent<ZoomZoneClickObject>())
        match = !entry->zoomZoneId.empty() && entry->zoomZoneId == interactableName;
    if (!match) continue;
    // The offset shifts x and y and leaves depth alone: (1, 1, 0) with offset (0.5, -0.25) gives
    // (1.5, 0.75, 0).
    engine::Vector3 position = collection->transform().position();
    if (const InteractablePivotOffset* offset = collection->GetComponent<InteractablePivotOffset>())
      position += engine::Vector3{offset->pivotOffset.x, offset->pivotOffset.y, 0};
    return position;
  }
  // The log line is the only sign of a miss, since the origin is also a valid position.
  engine::Debug::Log("nije nasao interactable: " + interactableName);
  return {};
}

bool HintHandController::isZoomable(const std::string& interactableName, bool isDrag) {
  bool found = false;
  for (const auto& ref : inventoryCollections) {
    const InventoryObjectCollection* item = ref.get();
    if (!item || item->hasParent() || item->interactableName != interactableName) continue;
    engine::Debug::Log("Found in asset bar");
    found = true;
    // One matching item with an index of 1 or more decides against zooming, even if an earlier
    // match had 0. For items in the bar isDrag plays no part.
    if (item->completeIndex >= 1) return false;
  }
  if (found) return true;
  engine::Debug::Log("Not found in asset bar " + interactableName);
  // Also the answer for names registered nowhere: true for a plain hint, false for a drag.
  return !isDrag;
}

bool HintHandController::canShowHintOnIt(const std::string& interactableName) const {
  // Compares interactable names only. Zone ids and asset-bar items do not count, so
  // FindInteractablePosition can succeed for a name that is refused here.
  return std::any_of(interactableCollections.begin(), interactableCollections.end(), [&](const auto& ref) {
    return ref && ref->interactableName == interactableName;
  });
}

ENGINE_REGISTER_ENUM(HintHandController::HintHandType, {"GameHand", HintHandController::HintHandType::GameHand},
                     {"AssetBarHand", HintHandController::HintHandType::AssetBarHand},
                     {"UIHand", HintHandController::HintHandType::UIHand})

ENGINE_REGISTER_TYPE(HintHandController) {
  // The two routine handles have no entry, so code working through this table sees the flags and
  // the move but not the coroutines behind them.
  t.Field("animator", &HintHandController::animator);
  t.Field("inactivePosition", &HintHandController::inactivePosition);
  t.Field("assetBarHand", &HintHandController::assetBarHand);
  t.Field("uiHand", &HintHandController::uiHand);
  t.Field("spriteMask", &HintHandController::spriteMask);
  t.Field("hand", &HintHandController::hand);
  t.Field("tap", &HintHandController::tap);
  t.Field("hintActive", &HintHandController::hintActive);
  t.Field("moveToTarget", &HintHandController::moveToTarget);
  t.Field("startPoint", &HintHandController::startPoint);
  t.Field("endPoint", &HintHandController::endPoint);
  t.Field("timeToMove", &HintHandController::timeToMove);
  t.Field("currentTime", &HintHandController::currentTime);
  t.Field("typeOfMove", &HintHandController::typeOfMove);
  t.Field("hintHandEnabled", &HintHandController::hintHandEnabled);
  t.Field("disableHintCompletely", &HintHandController::disableHintCompletely);
  t.Field("animatorParameter", &HintHandController::animatorParameter);
  t.Field("interactableCollections", &HintHandController::interactableCollections);
  t.Field("inventoryCollections", &HintHandController::inventoryCollections);
  // FindInteractablePosition is not listed; it has two overloads, so an entry would have to say
  // which one it means.
  t.Method("Setup", &HintHandController::Setup);
  t.Method("StopHint", &HintHandController::StopHint);
  t.Method("StopAndHoldHint", &HintHandController::StopAndHoldHint);
  t.Method("AllowHint", &HintHandController::AllowHint);
  t.Method("LevelFinished", &HintHandController::LevelFinished);
  t.Method("IsHintEnabled", &HintHandController::IsHintEnabled);
  t.Method("isHintActive", &HintHandController::isHintActive);
  t.Method("ShowHint", &HintHandController::ShowHint);
  t.Method("ShowPointerClickOnPosition", &HintHandController::ShowPointerClickOnPosition);
  t.Method("HandCollectedAnimation", &HintHandController::HandCollectedAnimation);
  t.Method("StartKeypadHint", &HintHandController::StartKeypadHint);
  t.Method("AddInteractableCollection", &HintHandController::AddInteractableCollection);
  t.Method("RemoveInteractableCollection", &HintHandController::RemoveInteractableCollection);
  t.Method("AddInventoryCollection", &HintHandController::AddInventoryCollection);
  t.Method("RemoveInventoryCollection", &HintHandController::RemoveInventoryCollection);
  t.Method("isZoomable", &HintHandController::isZoomable);
  t.Method("canShowHintOnIt", &HintHandController::canShowHintOnIt);
  t.Method("MoveTransform", &HintHandController::MoveTransform);
}
