#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Straight strokes over a grid of coloured dots. A press on an unlit dot and a drag to another
// dot in its row, its column or on a 45-degree diagonal stretches an arrow between them; the
// release lights the unlit dots of that segment when there are at least two and all have the
// start dot's colour (lit dots on the way are passed over). Every dot lit wins; the restart
// button puts every dot out.
//
// The grid: cell (i, j), i below gridSize.x and j below gridSize.y, is child i * y + j of
// `dotObjectsParent`; a dot's colour is that of the sample whose object has the dot's name.
class KvWireDots : public MiniGameInputController {
  ENGINE_TYPE(KvWireDots, MiniGameInputController)

 public:
  struct Dots {
    ENGINE_RECORD(Dots)

    std::string color;
    engine::Ref<engine::SceneObject> dotObject;  // its first child is its glow (KvSpriteFader)
    bool isSelected = false;                      // lit
  };

  bool canPlay = false;
  std::vector<Dots> colorSamples;  // one per colour
  engine::Vector2 gridSize{0, 0};
  engine::Ref<engine::SceneObject> dotObjectsParent;
  engine::Ref<engine::SceneObject> restartButton;
  engine::Ref<engine::SceneObject> arrowTemplate;  // drawn stretchable: its width is the stroke's length
  KvEventSystem onResetClick;
  KvEventSystem completed;
  KvEventSystem onClick;
  KvEventSystem onGlow;

  // ---- run time ----
  bool canClick = true;
  std::vector<Dots> initialArray;
  std::vector<std::vector<Dots>> grid;  // grid[i][j]
  bool isHolding = false;
  Dots selectedDot;
  engine::Vector2 selectDotCor{-1, -1};
  Dots endDot;
  engine::Vector2 endDotCor{-1, -1};
  std::vector<engine::Vector2> activeList;
  bool listGenerated = false;
  // No valid stroke is pending. It starts set: a release before any press lights nothing.
  bool oneObjectClicked = true;
  engine::Ref<engine::SceneObject> hitHolder;
  engine::Ref<engine::SceneObject> arrowObject;
  engine::Ref<engine::SpriteRenderer> arrowSprite;
  float distanceBetween = 0;
  engine::Ref<engine::Camera> cam;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // (i, j) of the first cell whose dot is `dotObject`; (-1, -1) when none.
  engine::Vector2 CheckSelectedObject(const engine::SceneObject* dotObject) const;
  static engine::Vector2 FindMinMax(engine::Vector2 minmax);
  void SpawnArrow(const engine::SceneObject* spawnPos);
  void RotateArrowTowards(const engine::SceneObject* rotationObject);
  void DeleteArrow();
  bool CheckActiveList() const;
  void SelectObjectsOnList();
  void DeselectObjectsOnList();
  void RestartGame();
  void CheckWin();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }

 private:
  Dots* Cell(engine::Vector2 at);
  // Builds activeList for the stroke from the start to the end dot; false when they are not in line.
  bool BuildStroke();
};
