/*
 * Glides objects to their targets and remembers, per item index, where each will come to rest.
 * Move records the target before it starts the Glide routine, so Resting and Land can use it while
 * the object is still on its way.
 */
#include "puzzles/rotation/notch_mover.h"

#include <utility>

#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"

engine::Vector3 NotchMover::Resting(size_t item, const engine::SceneObject& obj) const {
  if (item < tracks_.size() && tracks_[item].aimed) return tracks_[item].target;
  return obj.transform().localPosition();
}

void NotchMover::Move(engine::Component& owner, size_t item, engine::Ref<engine::SceneObject> obj, engine::Vector3 to,
                      float duration, std::function<void()> arrived) {
  if (tracks_.size() <= item) tracks_.resize(item + 1);
  Track& track = tracks_[item];
  // Two running glides would both write the object's position.
  if (track.move) owner.StopRoutine(track.move);
  track.aimed = true;
  track.target = to;
  track.obj = obj;
  const engine::Vector3 from = obj ? obj->transform().localPosition() : to;
  // A move that lands at once runs `arrived` inside the start, which may move other items.
  engine::RoutineHandle move = owner.StartRoutine(Glide(std::move(obj), from, to, duration, std::move(arrived)));
  // Looks the track up again because `arrived` may have called Move for a higher index, and the
  // resize would leave `track` dangling.
  tracks_[item].move = move;
}

// Places the objects without calling `arrived`, and drops the handles of the routines that were
// cut short.
void NotchMover::Land() {
  for (Track& t : tracks_) {
    if (engine::SceneObject* o = t.obj.get(); o && t.aimed) o->transform().SetLocalPosition(t.target);
    t.move = {};
  }
}

engine::Routine NotchMover::Glide(engine::Ref<engine::SceneObject> obj, engine::Vector3 from, engine::Vector3 to,
                                  float duration, std::function<void()> arrived) {
  for (float elapsed = 0; duration > 0;) {
    elapsed += engine::Time::deltaTime();
    if (elapsed >= duration) break;
    if (engine::SceneObject* o = obj.get())
      o->transform().SetLocalPosition(engine::Vector3::Lerp(from, to, MinigameHelpers::Fraction(elapsed, duration)));
    co_await engine::WaitForFrame();
  }
  // Sets the exact target, so no rounding from the last Lerp remains.
  if (engine::SceneObject* o = obj.get()) o->transform().SetLocalPosition(to);
  if (arrived) arrived();
}
