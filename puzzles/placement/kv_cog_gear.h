#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/minigame/mini_game_input_controller.h"

class KVWaver;
class KvCogGearController;

// One gear of the gear-train board (KvCogGearController). It keeps the gears its teeth touch,
// counts overlaps with the cores of placed gears while it is moved, takes drive from a turning
// neighbour and passes it on with the opposite sense (its waver's `addAngle` negated), drops it
// when its driver goes away, and shows its turning or its still picture. It takes no touches
// itself: trigger contacts, the board and its first frame drive it.
//
// Layout: the gear's object carries this component, a trigger collider for the teeth and a 2D
// rigid body; the core is a child named kCoreName with a collider of its own (the body gathers
// it, so its contacts reach this component, and it never touches its own teeth). The waver sits
// on the first child of `rotationGraphic` and spins it `addAngle` degrees per frame while the
// turning picture is shown.
class KvCogGear : public MiniGameInputController {
  ENGINE_TYPE(KvCogGear, MiniGameInputController)

 public:
  static constexpr const char* kCoreName = "colliderHelper";
  static constexpr const char* kGiverLeftLog = "Rotation giver je izasao iz triggera pa zato null";
  static constexpr const char* kLostGiverLog = " je ostao bez givera krzo Neighbours remove";
  static constexpr const char* kGiverStoppedLog = "Rotation giver is moving or not rotating so its null.";

  bool isRotating = false;
  bool isPlaced = false;
  bool isTouchingInner = false;
  bool isMoving = false;
  engine::Ref<KvCogGearController> mainScript;
  bool neverMoves = false;
  bool alwaysRotates = false;
  engine::Ref<KVWaver> waver;
  engine::Ref<engine::SceneObject> rotationGiver;
  engine::Ref<KvCogGear> rotationGiverScript;
  engine::Ref<engine::SceneObject> rotationGraphic;
  engine::Ref<engine::SceneObject> staticGraphic;
  bool rotateWinCondition = false;
  int innerA = 0;
  int outerA = 0;
  std::vector<engine::Ref<KvCogGear>> neighbours;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& col) override;
  void OnTriggerExit2D(engine::Collider2D& col) override;

  // Takes drive from the first turning neighbour, when placed, free and not a motor.
  void CheckIfNeighbourRotating();
  // Drives every placed, idle, free neighbour, and they theirs (depth first).
  void TellNeighboursRotationObject();
  // Every neighbour driven by this gear loses its drive, and so on down the chain.
  void TellNeighboursRemoveObject();
  // The status check of the board's re-check series.
  void ChekStats();
  // The turning or the still picture.
  void SwitchRotStat();
  // Onto `screw` at local (0, 0, 2), placed.
  void PlaceCogOnScrew(engine::SceneObject* screw);
  // The first-frame step again (a motor turns; an authored driver drives).
  void NewStart();

  // This gear's spin per frame (0 without a waver).
  float AddAngle() const;
  void SetAddAngle(float degrees);

 private:
  void InitialStep();
  // `other` drives this gear.
  void TakeDriveFrom(KvCogGear& other);
  void ClearGiver();
  bool IsPartOfThis(const engine::SceneObject* o) const;
  // A contact with the core of a placed gear while this one is moved.
  bool IsPlacedCoreWhileMoving(const engine::SceneObject* o) const;
};
