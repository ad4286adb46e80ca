/*
 * Carries a collected object from the room into the asset bar. A tap only raises events; the move
 * begins when MoveToAssetbar or ShowInAssetbar is called. Both lift the object into the bar's
 * layer, but MoveToAssetbar then starts a routine that grows the object, flies it and hands it to
 * the bar on landing, while ShowInAssetbar hands it over at once. The routine works from
 * originalScale, startPosition and targetPosition, so these must be set before it starts.
 */
#include "level/interactables/collectable_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object_collection.h"
#include "presentation/sound_manager.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace Interfaces::Interactable {

using Inventory::InventoryObjectCollection;

namespace {
// Sorting of the object in flight: above the room, in the bar's layer.
constexpr const char* kFlightLayer = "UI";
constexpr int kFlightOrderRaise = 110;
// Growth speed over the flight speed.
constexpr float kGrowFactor = 1.65f;
// The flight shrinks the grown object by this much on every axis.
constexpr float kFlightShrink = 1 / 1.2f;
// Distance that takes one unit off the flight speed.
constexpr float kDistancePerSpeed = 40;
// The slowest flight: a start far from the bar still lands (in at most 1 / this seconds).
constexpr float kMinFlightSpeed = 0.25f;
}  // namespace

// Relies on child order. With too few children a field keeps what it held; otherwise this replaces
// a value set earlier through the setters.
void CollectableObject::Start() {
  const engine::Transform& t = transform();
  if (t.childCount() >= 1) graphics = &t.GetChild(0)->gameObject();
  if (t.childCount() >= 2) ToAssetbarSprite = &t.GetChild(1)->gameObject();
}

void CollectableObject::InteractableClicked() {
  ClickableObject::InteractableClicked();
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->interactableCollected.Invoke(this);
}

engine::Transform* CollectableObject::Holder() {
  const LevelManager* loader = LevelManager::instance.get();
  if (!loader || loader->holders.empty() || !loader->holders.front()) return nullptr;
  return &loader->holders.front()->transform();
}

void CollectableObject::LiftIntoBarLayer() {
  if (engine::Transform* holder = Holder())
    transform().SetParent(holder, true);
  else
    engine::Debug::LogWarning("CollectableObject: no content holder to fly under; \"" + GetInteractableName() +
                              "\" stays where it is in the scene");
  if (auto* collider = GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(false);
  // Hidden sprites are included, because the flight picture may still be inactive here. Adding to
  // the order keeps the sprites' order among themselves, so 3 becomes 113, but a second lift would
  // raise them again.
  for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    sprite->sortingOrder += kFlightOrderRaise;
    sprite->sortingLayerName = kFlightLayer;
  }
}

void CollectableObject::MoveToAssetbar() {
  AssetBar* bar = AssetBar::instance.get();
  if (!bar) {
    engine::Debug::LogWarning("CollectableObject.MoveToAssetbar: no asset bar for \"" + GetInteractableName() + "\"");
    return;
  }
  if (SoundManager* sounds = SoundManager::instance.get())
    sounds->PlaySound(overrideCollectSound ? overrideSound : SoundItem::CollectSound);
  originalScale = transform().localScale();
  LiftIntoBarLayer();
  // Read after the lift, since a new parent changes the local position.
  startPosition = transform().localPosition();
  targetPosition = bar->GetPos(&gameObject());
  InventoryObjectCollection* item = bar->GetAssetInAssetbar(&gameObject());
  if (item) item->SetCompleteIndex(0);
  if (engine::SceneObject* picture = graphics.get()) picture->SetActive(false);
  if (engine::SceneObject* flying = ToAssetbarSprite.get()) flying->SetActive(true);
  if (!item) {
    engine::Debug::LogError("CollectableObject.MoveToAssetbar: no bar entry for \"" + GetInteractableName() + "\"");
  } else if (InventoryObjectCollection* parent = item->GetParent()) {
    engine::Debug::Log("Test ?");
    // For a part it is the composite's entry that must be in view: one already shown is scrolled
    // to, a new one is activated.
    if (parent->hasAppeared()) {
      engine::Debug::Log("Test 2");
      bar->MoveScrollBarToAsset(parent);
    } else {
      engine::Debug::Log("Test 1");
      bar->ActivateAssetInAssetBar(&parent->gameObject(), false);
    }
  } else {
    bar->ActivateAssetInAssetBar(&gameObject(), false);
  }
  StartRoutine(MoveToAssetBarRoutine());
  isActive = false;
}

engine::Routine CollectableObject::MoveToAssetBarRoutine() {
  engine::Transform& t = transform();
  const engine::Vector3 grown = originalScale * toAssetBarScale;
  // At the default speed s gains 2.3 * 1.65 = 3.795 a second, so the growth takes about 0.26 s.
  for (float s = 0; s <= 1; s += moveSpeed * kGrowFactor * engine::Time::deltaTime()) {
    t.SetLocalScale(engine::Vector3::Lerp(originalScale, grown, s));
    co_await engine::WaitForFrame();
  }

  // The start in world space: the holder may sit anywhere.
  const engine::Transform* holder = t.parent();
  // The local start is converted through whatever parent the object has now; without a parent it
  // is already a world position.
  const engine::Vector3 from = holder ? holder->TransformPoint(startPosition) : startPosition;
  const engine::Vector3 startScale = t.localScale();
  // This subtracts a fixed amount rather than scaling: an object grown to 2 ends the flight near
  // 1.17.
  const engine::Vector3 endScale = startScale - engine::Vector3::one() * kFlightShrink;
  // At the default speed, 11 units from the bar give 2.3 - 0.275 = 2.025, about half a second;
  // from 82 units on the minimum of 0.25 applies and the flight takes 4 s.
  const float speed =
      std::max(moveSpeed - engine::Vector3::Distance(from, targetPosition) / kDistancePerSpeed, kMinFlightSpeed);
  for (float s = 0; s <= 1; s += speed * engine::Time::deltaTime()) {
    // The entry can move during the flight, for instance when the bar scrolls, so the target is
    // read anew each frame; without a bar the last one holds.
    if (AssetBar* bar = AssetBar::instance.get()) targetPosition = bar->GetPos(&gameObject());
    t.SetPosition(engine::Vector3::Lerp(from, targetPosition, s));
    t.SetLocalScale(engine::Vector3::Lerp(startScale, endScale, s));
    co_await engine::WaitForFrame();
  }

  // The loop ends once s passes 1, so its last step can fall short of the target; this puts the
  // object exactly on it.
  t.SetPosition(targetPosition);
  t.SetLocalScale(grown);
  if (AssetBar* bar = AssetBar::instance.get()) bar->AddAsset(&gameObject());
  gameObject().SetActive(false);
}

void CollectableObject::AutoCollect() {
  gameObject().SetActive(true);
  MoveToAssetbar();
}

void CollectableObject::ShowInAssetbar() {
  AssetBar* bar = AssetBar::instance.get();
  if (!bar) {
    engine::Debug::LogWarning("CollectableObject.ShowInAssetbar: no asset bar for \"" + GetInteractableName() + "\"");
    return;
  }
  LiftIntoBarLayer();
  if (InventoryObjectCollection* item = bar->GetAssetInAssetbar(&gameObject())) item->SetCompleteIndex(0);
  // Only the room picture is hidden here; unlike the end of the flight, this method does not
  // deactivate the object itself.
  if (engine::SceneObject* picture = graphics.get()) picture->SetActive(false);
  bar->AddAsset(&gameObject());
  isActive = false;
}

void CollectableObject::fixTargetPosition(int times) {
  // From -1, one step gives 0.9, and two more would give 4.7, cut to 2.8. A target already above
  // 2.8 is lowered to it.
  targetPosition.y = std::min(targetPosition.y + 1.9f * float(times), 2.8f);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::CollectableObject) {
  t.Field("toAssetBarScale", &CollectableObject::toAssetBarScale);
  t.Field("originalScale", &CollectableObject::originalScale);
  t.Field("targetPosition", &CollectableObject::targetPosition);
  t.Field("startPosition", &CollectableObject::startPosition);
  t.Field("graphics", &CollectableObject::graphics);
  t.Field("ToAssetbarSprite", &CollectableObject::ToAssetbarSprite);
  t.Field("overrideCollectSound", &CollectableObject::overrideCollectSound);
  t.Field("overrideSound", &CollectableObject::overrideSound);
  t.Method("MoveToAssetbar", &CollectableObject::MoveToAssetbar);
  t.Method("AutoCollect", &CollectableObject::AutoCollect);
  t.Method("ShowInAssetbar", &CollectableObject::ShowInAssetbar);
  t.Method("fixTargetPosition", &CollectableObject::fixTargetPosition);
  t.Method("SetGraphics", &CollectableObject::SetGraphics);
  t.Method("SetAssetbarSprite", &CollectableObject::SetAssetbarSprite);
  t.Method("MoveToAssetBarRoutine", &CollectableObject::MoveToAssetBarRoutine);
}
