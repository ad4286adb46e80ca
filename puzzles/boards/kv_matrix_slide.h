#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"

// Straight pieces of one or more cells on a square board. Dragging from a piece's field into a
// neighbouring field slides the piece one cell (vertical first) when the cells it would cover are
// on the board and free; a release on the pressed field turns a rotatable piece 90 degrees
// counter-clockwise about its anchor when the square it sweeps is free. Solved when no piece
// covers a `dontOccupie` field. Rotatable pieces show an indicator while they have room to turn.
// Slides and turns hold the global input lock until their win test.
class KvMatrixSlide : public MiniGameInputController {
  ENGINE_TYPE(KvMatrixSlide, MiniGameInputController)

 public:
  enum class Dirrection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

  struct Index {
    ENGINE_RECORD(Index)

    int row = 0;
    int col = 0;
  };
  struct Piece {
    ENGINE_RECORD(Piece)

    engine::Ref<engine::SceneObject> piece;  // a child of its anchor field, pivot at the anchor
    bool canRotate = false;
    int fieldsOccupied = 1;
    engine::Ref<KvSpriteFader> rotateObject;
    Dirrection dirrection = Dirrection::Up;
    bool haveSpaceToRotate = false;  // run time
    bool isRotationPossible = false;  // authored, not read
    int fieldId = -1;                 // run time: the anchor field
  };
  struct Field {
    ENGINE_RECORD(Field)

    engine::Ref<engine::SceneObject> field;
    bool inactive = false;  // authored, not read
    bool dontOccupie = false;
    int pieceId = -1;  // run time
  };

  bool canPlay = true;
  int matrixWidth = 0;
  float rotationTime = 0.5f;
  float movementTime = 0.5f;
  std::vector<Piece> pieces;
  std::vector<Field> fields;  // row-major
  KvEventSystem onFinish;
  KvEventSystem onClick;
  KvEventSystem onMove;

  // ---- run time ----
  bool canClick = true;
  int pressedFieldId = -1;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::SceneObject> selectedObj;
  engine::Ref<engine::SceneObject> lastSelectedObj;
  Index holdingFieldIndex;
  Index pressedFieldIndex;
  Index newStartIndex;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  int GetFieldId(const engine::SceneObject* t) const;
  int GetPieceId(const engine::SceneObject* t) const;
  Index ToIndex(int id) const;
  int ToListId(Index i) const;
  void SetDirrectionValue(int pieceIndex, int id);
  bool CanPlace(int pieceIndex, Index start, int needed, Dirrection direction) const;
  bool CanRotate(int pieceIndex) const;
  void Rotate(int fieldIndex);
  void ClearSelected();
  void WinCheck();
  engine::Routine MoveCo(engine::Ref<engine::SceneObject> piece);
  engine::Routine RotateCo(engine::Ref<engine::SceneObject> piece);

  static Dirrection TurnOf(Dirrection d);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A move or turn cut short: the board takes presses again (a solved one stays closed).
  void ClearBusyLatches() override;

 private:
  void UpdateIndicators();
};
