#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// The moves of items that step along a track one notch per tap. A move glides an item's object
// in its local space from where it stands to its target, on every frame from the frame it starts
// (the elapsed time grows by the frame's time), and calls `arrived` in the frame it gets there;
// a duration that is not above 0 lands at once. A new move of an item stops the one it has
// running, and its caller aims it from the old move's target, so items always come to rest on
// their notches.
class NotchMover {
 public:
  // Where item `item` comes to rest: the target of its latest move, or where `obj` stands.
  engine::Vector3 Resting(size_t item, const engine::SceneObject& obj) const;
  // Starts the move of item `item` (object `obj`) to `to` on `owner`.
  void Move(engine::Component& owner, size_t item, engine::Ref<engine::SceneObject> obj, engine::Vector3 to,
            float duration, std::function<void()> arrived);
  // Every item is put on the target of its latest move (its owner's routines were cut short).
  void Land();

 private:
  struct Track {
    bool aimed = false;
    engine::Vector3 target;
    engine::Ref<engine::SceneObject> obj;
    engine::RoutineHandle move;
  };
  static engine::Routine Glide(engine::Ref<engine::SceneObject> obj, engine::Vector3 from, engine::Vector3 to,
                               float duration, std::function<void()> arrived);

  std::vector<Track> tracks_;
};
