#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

class KvCogGear;

// The gear-train board: loose gears are dragged within a drag area and dropped on screws. A gear
// slides onto a free screw over kSlideTime and is taken there unless its collider overlaps the
// core of a placed gear; otherwise, or on an occupied screw, it slides back to where it was
// taken. Input is locked while a gear slides. After every pick, drop and slide the board
// re-checks every gear's status ten times, kRecheckStep apart, so that drive spreads and stops
// as the contacts settle. Won (once) when the target gear turns, or, with
// `allGearsMustRotate`, when every gear turns: the marker on this object finishes.
//
// The screws' colliders are on only while a gear is held, so that the release finds the screw
// under the finger (a dragged gear is at z 1: screws must lie nearer the camera).
class KvCogGearController : public MiniGameInputController {
  ENGINE_TYPE(KvCogGearController, MiniGameInputController)

 public:
  static constexpr float kSlideTime = 0.3f;
  static constexpr float kRecheckStep = 0.1f;
  static constexpr int kRecheckSteps = 10;
  static constexpr float kDragZ = 1;
  static constexpr float kLooseZ = -2;
  static constexpr const char* kRecheckLog = "Pozvano";

  bool canPlay = false;
  bool canClick = true;
  std::vector<engine::Ref<KvCogGear>> gears;
  std::vector<engine::Ref<engine::SceneObject>> screws;
  engine::Ref<engine::BoxCollider2D> boundaries;
  int movingSpriteOrder = 0;
  int placedSpriteOrder = 0;
  int notPlacedSpriteOrder = 0;
  engine::Ref<engine::SceneObject> nonPlacedCogsHolder;
  bool allGearsMustRotate = false;
  engine::Ref<KvCogGear> startGear;
  KvEventSystem pickCog;
  KvEventSystem dropCog;
  std::vector<engine::Ref<engine::CircleCollider2D>> colliders;
  std::vector<engine::Ref<KvCogGear>> gearsScript;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderer;
  engine::Ref<engine::Camera> cam;
  bool isHolding = false;
  int activeGearIndex = 0;
  int activeDropSpot = 0;
  engine::Vector3 startPosition;
  int startSortingOrder = 0;
  bool isTakenFromScrew = false;
  engine::Ref<engine::SceneObject> takenParent;
  int startInnerTouch = 0;
  engine::Vector3 dragPos;
  float elapsed = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The set-up of the first frame: the lists, two re-check series and the motors' drive.
  void InvokeStart();
  // One re-check series.
  engine::Routine CheckForTime();
  // The status check of every gear but the motors, in gear order.
  void CheckAllCogStats();
  void CheckForAll();
  void ChangeScrewState(bool on);
  // The first gear (screw) whose object is `object`, or -1.
  int GetGearIndex(engine::SceneObject* object) const;
  int GetScrewIndex(engine::SceneObject* object) const;
  void FollowCursor(engine::Vector3 position);
  engine::Routine MoveAndTry(engine::Ref<KvCogGear> gear, engine::Vector3 target);
  engine::Routine MoveBack(engine::Ref<KvCogGear> gear, engine::Vector3 target, engine::Ref<engine::SceneObject> parent);
  // The slid gear on screw `activeDropSpot`, or back where it came from; true when it was taken.
  bool CheckIfCanPlace();
  void CheckWin();
  // The win, once: the board closes and the marker on this object finishes.
  void GameWon();

 private:
  KvCogGear* ActiveGear() const;
  engine::SpriteRenderer* StillSprite(int index) const;
  void SetStillOrder(int index, int order);
  // The gear in a straight line to the world point over kSlideTime, one step per frame.
  engine::Routine Slide(engine::Ref<engine::SceneObject> gear, engine::Vector3 target);
  // The start gear passes its drive on.
  void PushStartDrive();
};
