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

// A maze of face-down path tiles. A tap on an orthogonal neighbour steps the token there when
// both facing sides are open (the first step only onto `startPoint`); the table slides so the
// destination comes to `centerPoint` within its limits, and the tiles of the 3 x 3 block around
// the token flip face-up while the others of the previous block flip face-down. A tap on the
// exit from `endPointId` ends the maze. Each step holds the global input lock until its flips end.
class KvTokenTableMover : public MiniGameInputController {
  ENGINE_TYPE(KvTokenTableMover, MiniGameInputController)

 public:
  struct Index {
    ENGINE_RECORD(Index)

    int row = 0;
    int coll = 0;

    Index() = default;
    Index(int r, int c) : row(r), coll(c) {}
    bool IsSame(const Index& other) const { return row == other.row && coll == other.coll; }
    bool IsSame(int r, int c) const { return row == r && coll == c; }
  };
  struct Field {
    ENGINE_RECORD(Field)

    engine::Ref<engine::SceneObject> field;  // with a collider; child 0 the back, child 1 the front
    int pathId = 0;
    int zRotation = 0;
    bool isVisible = false;  // run time: the front shows
    bool right = false;
    bool left = false;
    bool up = false;
    bool down = false;  // faces the next row
    engine::Ref<engine::SceneObject> back;   // run time
    engine::Ref<engine::SceneObject> front;  // run time

    void CheckVisibility();
    void SetFrontAndBack();
  };
  struct FieldRow {
    ENGINE_RECORD(FieldRow)

    int row = 0;
    std::vector<Field> field;
  };
  struct FieldPath {
    ENGINE_RECORD(FieldPath)

    engine::Ref<engine::SceneObject> path;
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
  };

  bool canPlay = true;
  engine::Ref<engine::SceneObject> centerPoint;
  engine::Ref<engine::SceneObject> table;
  engine::Vector3 tableMinLocal;
  engine::Vector3 tableMaxLocal;
  engine::Ref<engine::SceneObject> token;
  engine::Ref<engine::SceneObject> backField;
  float travelTime = 0.5f;
  Index startPoint;
  engine::Ref<engine::SceneObject> endPoint;
  Index endPointId;
  int columnNum = 8;
  float flipTime = 0.4f;
  engine::Vector3 minScaleSize{0.04f, 1, 1};
  std::vector<FieldPath> fieldPath;
  std::vector<FieldRow> fields;
  KvEventSystem onClick;
  KvEventSystem onTokenMove;
  KvEventSystem onFieldFlip;
  KvEventSystem onFinish;

  // ---- run time ----
  bool canClick = false;
  Index tokenFieldId{-1, -1};
  std::vector<Index> flippedFields;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  // With events, the finishing routine (faces down, `onFinish`, the host's SetEndFinish) runs
  // once; without, the host finishes at once. Once per play, as a solve.
  void FinishMinigame(bool includeEvents) override;

  void GoToField(Index target);
  void GoToFinalPoint();
  bool CanGoToField(Index target) const;
  engine::Routine MoveToken(engine::Vector3 start, engine::Vector3 end, bool isFinal);
  engine::Routine CenterTable(engine::Vector3 move);
  engine::Routine FlipFields();
  engine::Routine ShowPath(Index index, bool show);
  engine::Routine Finish();

 protected:
  // A move or the finishing routine cut short: the board takes presses again.
  void ClearBusyLatches() override;

 private:
  Field* At(Index i);
  const Field* At(Index i) const;
  bool OnBoard() const { return !tokenFieldId.IsSame(-1, -1); }
  void EndBusy();
  void StartFinish();

  bool finishing_ = false;
};
