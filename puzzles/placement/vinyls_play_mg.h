#pragma once

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"
#include "level/minigame/mini_game_input_controller.h"

// One record of the record player: the record (a sprite, optionally a first child with a label
// sprite, and a KvCollisionDetection whose contact flag says it lies on the player) and what it
// plays when placed (of each entry only its delay and its event list are used).
struct VinylObject {
  ENGINE_RECORD(VinylObject)

  engine::Ref<engine::SceneObject> vinyl;
  std::vector<KvEvent> vinylEvent;
};

// A record player: a press on a record picks it, and at the next release a picked record that
// lies on the player becomes the placed record: it disappears from view and plays its events, and
// the record placed before it shows again. A record let go away from the player shows again.
// Something else in the scene makes a picked record follow the finger; this board only settles
// the pick at each release. It has no win of its own: the records' events lead the level on.
class VinylsPlayMG : public MiniGameInputController {
  ENGINE_TYPE(VinylsPlayMG, MiniGameInputController)

 public:
  std::vector<VinylObject> vinyls;
  engine::Ref<engine::SceneObject> selectedVinyl;
  engine::Ref<engine::SceneObject> placedVinyl;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Picks `object` when it is one of the records.
  void SelectVinyl(engine::SceneObject* object);
  // Settles the picked record (see above); a record without a contact component stays picked.
  void PlaceVinyl();
  // The placed record (and its label) show again.
  void ReturnPlacedVinyl();
  // Fires `event` after `delayTime` seconds of game time (at once for 0 or less).
  engine::Routine LateInvoke(float delayTime, engine::EventList<> event);

 private:
  const VinylObject* Entry(const engine::SceneObject* record) const;
  // The record's sprite and its first child's sprite on or off.
  static void ShowRecord(engine::SceneObject* record, bool on);
};
