#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

class KvWheelsAndRopesWheel;

// The rope grid: wheels under `gridParent`, two end wheels per colour. A press on an end wheel
// (or on a wheel already on a rope) starts a rope that follows the finger; the wheels it enters
// (KvWheelsAndRopesWheel, through the engine's pointer events) grow, shorten, cut or connect it.
// A colour whose two end wheels are joined spins the wheels on its path and plays its segments'
// "Play" animation; the last colour connected wins (the board's own marker finishes, then
// `onFinish`). Segments are pivot objects "Rope <n>" under `ropeContainer`, each holding a copy of
// the `rope` template, and are destroyed at once when a rope is cut.
//
// Every walk along a rope's links stops after as many steps as the grid has wheels, so a broken
// link table can not hang the board.
class KvWheelsAndRopes : public MiniGameInputController {
  ENGINE_TYPE(KvWheelsAndRopes, MiniGameInputController)

 public:
  struct Padding {
    ENGINE_RECORD(Padding)

    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
  };

  // One colour.
  struct SpecialWheel {
    ENGINE_RECORD(SpecialWheel)

    int index = 0;  // its place in specialsToSpawn
    engine::Ref<engine::SceneObject> tokenToSpawn;
    engine::Ref<engine::Sprite> tokenSprite;  // a plain wheel's picture while this rope runs through it
    bool isConnected = false;
    std::vector<engine::Vector2> spawnCells;  // (row, column) of the end wheels, for GenerateGrid
    engine::Color ropeColor = engine::Color::white();
    KvEventSystem onConnect;
    KvEventSystem onDeconnect;
    std::vector<engine::Ref<engine::SceneObject>> spin;  // the wheels turning
    std::vector<engine::Ref<engine::Animator>> ropeAnim;
    float spinDegree = 5;  // per frame; OnValidate copies the board's
  };

  engine::Ref<engine::SceneObject> gridParent;
  bool canPlay = true;
  engine::Vector2 gridSize;  // x rows, y columns
  Padding padding;
  engine::Ref<engine::SceneObject> ropeContainer;
  engine::Ref<engine::SceneObject> rope;  // segment template: a sliced or tiled sprite
  int ropeOrder = 50;                     // while drawn
  int ropePlacedOrder = 15;               // once between wheels
  engine::Ref<engine::SceneObject> defaultTokenToSpawn;
  std::vector<SpecialWheel> specialsToSpawn;
  float spinDegree = 5;
  KvEventSystem onFinish;
  KvEventSystem onClick;

  // ---- run time ----
  int selectedSpecialWheel = -1;  // colour of the rope being drawn, -1 while none
  engine::Vector2 lastSelectedGridID;
  engine::Ref<KvWheelsAndRopesWheel> startWheel;
  engine::Ref<KvWheelsAndRopesWheel> lastSelectedWheel;
  engine::Ref<KvWheelsAndRopesWheel> currentWheel;  // the wheel whose segment is stretched
  float originalRopeWidth = 0;  // half the rope sprite's width
  float originalDistance = 0;   // between neighbouring wheel centres
  int ropeint = 0;              // names segments; never reset
  bool canReset = true;
  bool isDragging = false;
  bool isFinished = false;
  std::vector<engine::Ref<KvWheelsAndRopesWheel>> wheels;
  std::vector<engine::Ref<KvWheelsAndRopesWheel>> specialWheels;
  engine::Ref<engine::Camera> mainCam;

  void Awake() override;
  // Registers, then starts the spin of every connected colour again.
  void OnEnable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }
  bool IsFinished() const { return isFinished; }
  // Setting it true finishes the play through the board's own marker (once per play).
  void SetIsFinished(bool value);
  // Every colour connected: IsFinished, then onFinish when this was the play's finish.
  void Win();

  // The position is an orthogonal neighbour of lastSelectedGridID (or that cell itself).
  bool CanConnect(engine::Vector2 gridPosition) const;
  // The colour of startWheel spins: its path's wheels turn, its segments play.
  void Spin();
  void StopSpin(int colour);
  // Ends the drag: the segment that followed the finger goes, the rope drawn stays.
  void ReleasedOn(KvWheelsAndRopesWheel* wheel);
  // Clears every rope and connection (authored wiring); nothing once won.
  void ResetMG();
  // Builds the grid of wheels under gridParent from the templates (an authoring tool).
  void GenerateGrid();
  // What the authoring tool does on an edit: entries numbered, the spin step copied into them.
  void OnValidate();

  engine::Color GetSpecialColor(int index) const;
  engine::Sprite* GetSpecialMarkedSprite(int index) const;
  int GetSpecialIndex(const engine::SceneObject* tokenTemplate) const;
  // The entry whose index is `index`, or null.
  SpecialWheel* Entry(int index);

  // The bound on walks along a rope's links.
  int WalkLimit() const { return int(wheels.size()) > 0 ? int(wheels.size()) : 1; }
  // The world point of a screen position through the main camera.
  engine::Vector3 ScreenToWorld(engine::Vector3 screen) const;

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A drag cut short by the board going inactive ends as a release would (the rope drawn stays),
  // so that the next press is taken.
  void ClearBusyLatches() override { ReleasedOn(currentWheel.get()); }

 private:
  engine::Routine SpinCo(int entry);
  // The centre of a cell from its top-left corner and size.
  static engine::Vector3 CalculateSpawnPosition(engine::Vector3 topLeft, engine::Vector2 size);

  std::vector<engine::RoutineHandle> spinRoutines_;  // by entry
};
