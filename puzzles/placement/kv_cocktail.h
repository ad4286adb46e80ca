#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Ingredients dragged onto a glass, one pour at a time. An attempt has as many pours as there are
// ingredients; each ingredient lists the pour numbers (from 0) at which it is the right one. A
// release over the glass fires the ingredient's `onFillBottle`, whose authored end calls
// WinCheck() to count the pour; input stays locked from the release until then. After the last
// pour of an attempt the board is won when every pour was right (the marker on this object
// finishes, then `onCorrect` fires); otherwise `onWrong` fires and the next attempt starts at
// pour 0. After the last pour the puzzle leaves input locked: the `onCorrect` and `onWrong`
// lists give it back through an entry whose input state is Active (waking, the board warns
// when neither list has one).
class KvCocktail : public MiniGameInputController {
  ENGINE_TYPE(KvCocktail, MiniGameInputController)

 public:
  static constexpr const char* kNoUnlockWarning =
      ": neither onCorrect nor onWrong has an entry that enables input; input stays locked after the last pour";

  struct Obj {
    ENGINE_RECORD(Obj)

    engine::Ref<engine::Collider2D> obj;
    std::vector<int> order;
    KvEventSystem onSelect;
    KvEventSystem onDeselect;
    KvEventSystem onFillBottle;
    engine::Vector3 startLocalPosition;
  };

  bool canPlay = true;
  int onDragLayerOrder = 0;
  std::vector<Obj> obj;
  engine::Ref<engine::SceneObject> bottle;
  KvEventSystem onClick;
  KvEventSystem onCorrect;
  KvEventSystem onWrong;
  int selectedID = -1;
  engine::Ref<engine::SceneObject> selectedObj;
  int clickAmount = 0;
  bool canClick = true;
  bool canWin = true;
  engine::Ref<engine::Camera> mainCam;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Awake() override;
  void Start() override;
  // After the unregistration: an ingredient still held goes home as if dropped off the glass.
  void OnDisable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Counts the pour just shown; called by the authored end of `onFillBottle`. Ignored while no
  // ingredient is selected (the board was switched off during the pour).
  void WinCheck();
  // The first ingredient whose collider is `collider`, or -1.
  int ObjectId(engine::Collider2D* collider) const;
  void EnableCollider(bool on);
  // Adds to the sorting order of every sprite of the held ingredient's tree.
  void AddLayerOrder(int order);
  // The release of the held ingredient over `releasedObj` (none: off the glass).
  void OnRelease(engine::SceneObject* releasedObj);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onCorrect; }
  void ClearBusyLatches() override;

 private:
  const Obj* Selected() const;
  void AllHome();
  static bool EnablesInput(const KvEventSystem& list);

  // A pour is being shown: the drag is over, WinCheck is awaited.
  bool pouring_ = false;
};
