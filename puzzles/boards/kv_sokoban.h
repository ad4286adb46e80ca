#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/boards/kv_node.h"

// Box pushing on a board of fields. A tap on a free field walks the mover there along a shortest
// route; a tap on a box next to the mover pushes it one field away from the mover when the field
// behind is on the board, free and empty. Solved when every finish field holds a box. A field's
// first child is the mover or a box; a box's first child is its finish highlight, its second an
// overlay the reset hides. Walks and pushes take the global input lock.
class KvSokoban : public MiniGameInputController {
  ENGINE_TYPE(KvSokoban, MiniGameInputController)

 public:
  enum class Type : int32_t { Free = 0, Blocked = 1 };

  struct Field {
    ENGINE_RECORD(Field)

    engine::Ref<engine::SceneObject> field;  // with a collider; boxes and the mover are its children
    Type type = Type::Free;
    bool isFinish = false;
    int row = 0;
    int col = 0;
    int listIndex = 0;
    int nodeIndex = -1;  // -1 for a blocked field

    engine::SceneObject* Child() const;
  };

  int row = 0;
  int col = 0;
  engine::Ref<engine::SceneObject> dolly;
  engine::Ref<engine::SceneObject> resetButton;
  float dollyMovementTime = 0.5f;
  float dollyRotationTime = 0.25f;
  std::vector<Field> field;  // row-major, row x col
  KvEventSystem onClick;
  KvEventSystem onFollowPath;
  KvEventSystem onMoveBox;
  KvEventSystem onFinish;
  KvEventSystem onReset;  // authored, never fired

  // ---- run time ----
  bool canClick = false;
  int dollyIndex = -1;
  std::vector<KvNode*> nodes;
  int dollyIndexCopy = -1;
  std::vector<KvNode*> nodesResetCopy;
  engine::Ref<engine::SceneObject> dollyStartParent;
  engine::Quaternion dollyStartRot;
  std::vector<Field> fieldCopy;
  std::vector<engine::Ref<engine::SceneObject>> box;
  std::vector<engine::Ref<engine::SceneObject>> boxParent;
  int index = -1;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Numbers the fields row by row.
  void DefineMatrix();
  // The field whose object is `t`, or -1.
  int GetIndex(const engine::SceneObject* t) const;
  void OnFieldClick(int fieldIndex);
  void WinCheck();
  void ResetScene();

  engine::Routine MoveBox(engine::Ref<engine::SceneObject> movedBox);
  engine::Routine FollowPath(std::vector<KvNode*> path);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A walk or push cut short: the board takes presses again (a solved one stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  // Ends a move that changed nothing.
  void GiveUp();
  // Lifts the global lock when this board took it.
  void ReleaseInput();
  bool IsBox(const engine::SceneObject* o) const { return o && o != dolly.get(); }
  // The rotation about z that turns (0, -1, 0) onto `direction`.
  static engine::Quaternion Facing(engine::Vector3 direction);
  static void SetFirstChildColor(engine::SceneObject* boxObject, engine::Color color);

  std::vector<std::unique_ptr<KvNode>> ownedNodes_;
};
