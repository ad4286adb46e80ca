/*
 * Runs a record player as a pick and a settlement: a press stores the record in `selectedVinyl`,
 * and a release asks that record's contact flag whether it becomes `placedVinyl` or just shows
 * again. Placing hides the record's sprites and starts one routine per event of its entry. The
 * pick outlives presses on other things until a release settles it or another record is picked.
 */
#include "puzzles/placement/vinyls_play_mg.h"

#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"
#include "level/collisions/kv_collision_detection.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/placement_helpers.h"

void VinylsPlayMG::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (engine::SceneObject* hit = PlacementHelpers::HitObject(hitObject)) SelectVinyl(hit);
}

void VinylsPlayMG::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  // Neither the release position nor the object under it decides the outcome; PlaceVinyl goes by
  // the contact flag alone.
  PlaceVinyl();
}

void VinylsPlayMG::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

const VinylObject* VinylsPlayMG::Entry(const engine::SceneObject* record) const {
  // Without this, a null argument would match an entry whose `vinyl` is unset.
  if (!record) return nullptr;
  for (const VinylObject& v : vinyls)
    if (v.vinyl.get() == record) return &v;
  return nullptr;
}

void VinylsPlayMG::SelectVinyl(engine::SceneObject* object) {
  if (Entry(object)) selectedVinyl = object;
}

// Only the renderers are switched, so a hidden record stays an active object and can still be
// pressed where it lies.
void VinylsPlayMG::ShowRecord(engine::SceneObject* record, bool on) {
  if (!record) return;
  if (auto* sprite = record->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(on);
  if (engine::SceneObject* label = MinigameHelpers::FirstChild(record))
    if (auto* sprite = label->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(on);
}

void VinylsPlayMG::PlaceVinyl() {
  const VinylObject* entry = Entry(selectedVinyl.get());
  if (!entry) return;
  engine::SceneObject* record = entry->vinyl.get();
  const auto* contact = record->GetComponent<KvCollisionDetection>();
  if (!contact) return;
  if (!contact->activeCorrectCollision) {
    selectedVinyl.reset();
    ShowRecord(record, true);
    return;
  }
  // Showing the former record has to precede hiding the new one: when the same record is placed
  // again it is shown, then hidden. The other order would leave it visible.
  ReturnPlacedVinyl();
  placedVinyl = record;
  selectedVinyl.reset();
  ShowRecord(record, false);
  // A copy: an event may change the list.
  const std::vector<KvEvent> events = entry->vinylEvent;
  // The delays all count from this release, not from one another: entries of 0 and 0.5 fire at
  // once and half a second later.
  for (const KvEvent& e : events) StartRoutine(LateInvoke(e.delayTime, e.eventToInvoke));
}

// `placedVinyl` keeps its value, so this changes only what is seen.
void VinylsPlayMG::ReturnPlacedVinyl() { ShowRecord(placedVinyl.get(), true); }

// The event list is taken by value, so the routine holds its own copy across the wait.
engine::Routine VinylsPlayMG::LateInvoke(float delayTime, engine::EventList<> event) {
  if (delayTime > 0) co_await engine::WaitForSeconds(delayTime);
  event.Invoke();
}

ENGINE_REGISTER_TYPE(VinylObject) {
  t.Field("vinyl", &VinylObject::vinyl);
  t.Field("vinylEvent", &VinylObject::vinylEvent);
}

ENGINE_REGISTER_TYPE(VinylsPlayMG) {
  t.Field("vinyls", &VinylsPlayMG::vinyls);
  t.Field("selectedVinyl", &VinylsPlayMG::selectedVinyl);
  t.Field("placedVinyl", &VinylsPlayMG::placedVinyl);
  t.Method("SelectVinyl", &VinylsPlayMG::SelectVinyl);
  t.Method("PlaceVinyl", &VinylsPlayMG::PlaceVinyl);
  t.Method("ReturnPlacedVinyl", &VinylsPlayMG::ReturnPlacedVinyl);
}
