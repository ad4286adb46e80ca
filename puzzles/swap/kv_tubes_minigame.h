#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Tube sorting: a row of upright tubes holding stacks of objects (a tube's children, bottom
// first). A tap on a tube lifts its top object above it; a tap on another tube with room moves
// the object there (up and across, then down onto the lowest free place), a tap on the same tube
// puts it back. Any object may go onto any tube. Solved when every tube is empty or holds exactly
// four objects of one name (four whatever the capacity). Every move holds the global input lock.
class KvTubesMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvTubesMinigame, MiniGameInputController)

 public:
  static constexpr int kObjectsPerSolvedTube = 4;

  // One kind of object.
  struct TubeObjects {
    ENGINE_RECORD(TubeObjects)

    engine::Ref<engine::SceneObject> objectSample;
    std::string colorName;
  };
  // One tube: its object (sprite and collider; the stacked objects are its children) and the kinds
  // the layout places, index 0 at the top.
  struct Tubes {
    ENGINE_RECORD(Tubes)

    engine::Ref<engine::SceneObject> tubeObjects;
    std::vector<std::string> colorNames;
  };
  struct TubesPadding {
    ENGINE_RECORD(TubesPadding)

    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
  };

  std::vector<TubeObjects> tubeObjects;
  float tubeWidth = 0;
  float tubeHeight = 0;
  float objectWidth = 0;
  float objectHeight = 0;
  float objectDistance = 0;
  float objectMoveAboveDistance = 0;
  engine::Ref<engine::SceneObject> tubeSample;
  engine::Ref<engine::SceneObject> spawnParent;  // holds the tubes; a lifted object waits under it
  engine::Ref<engine::SceneObject> selectedObject;
  // One place per capacity index (0 the top), as offsets from the bottom-left corner of a tube's
  // sprite.
  std::vector<engine::Vector3> objectsPositions;
  float tubesDistance = 0;
  std::vector<Tubes> tubes;
  TubesPadding padding;
  engine::Vector3 selectedObjectInitialLocation;  // local to spawnParent
  KvEventSystem completed;
  bool won = false;
  bool canClick = true;
  float moveSpeed = 0;  // world units per second; not above 0 moves at once
  float scaleFactor = 0;
  engine::Ref<engine::SceneObject> selectedTube;
  engine::Vector3 upPosition;  // local to spawnParent

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The last child of a listed tube; null for anything else.
  engine::SceneObject* FindTopObject(engine::SceneObject* tube) const;
  bool IsGameWon() const;
  void GameWon();
  // Forgets the lifted object and its tube without moving anything.
  void Deselect();
  engine::SceneObject* GetObjectByColorName(std::string name) const;
  // The length of the first tube's list.
  int Capacity() const;
  // The authoring step: the stored places and sizes from the samples' sprites and the paddings,
  // a copy of `tubeSample` per tube under `spawnParent`, and in each a copy of each kind its
  // `colorNames` list, bottom first, scaled to fit. Nothing calls it while playing.
  void Generate();

  // The lifted object's local position from `from` to `to` under the input lock: a lift
  // (`putBack` false) or a put-back into its tube.
  engine::Routine MoveSelected(engine::Vector3 from, engine::Vector3 to, bool putBack);
  // The lifted object onto the lowest free place of `tube`, by way of the point above it.
  engine::Routine MoveToTube(engine::Ref<engine::SceneObject> tube);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  void ClearBusyLatches() override {
    if (!won) canClick = true;
  }

 private:
  bool IsUnderSpawnParent(const engine::SceneObject* o) const;
};
