#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rich_text.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Numbered fuses in holders. The player lifts a fuse out of its holder (a press on the holder)
// and lets it go over another holder: the two fuses change places, each sliding to its holder's
// centre. Holders are grouped in pairs; each pair shows the sum of its two fuses in a label and
// fires `onCorrect` / `onWrong` as its sum becomes or stops being its correct sum. Solved when
// every pair's sum is correct: input comes back, `onFinish` fires and the marker on this object
// finishes; the board then stays closed.
//
// A fuse is its holder's first (only) child at the holder's origin and has no collider of its own
// (the holder is what a press hits); its glow is its single child. Input is locked from a
// release until the fuses have arrived.
class KvFuseBoxConnection : public MiniGameInputController {
  ENGINE_TYPE(KvFuseBoxConnection, MiniGameInputController)

 public:
  struct FuseValue {
    ENGINE_RECORD(FuseValue)

    engine::Ref<engine::SceneObject> fuse;
    int value = 0;
  };

  struct Pair {
    ENGINE_RECORD(Pair)

    engine::Ref<engine::SceneObject> fuseHolder1;
    engine::Ref<engine::SceneObject> fuseHolder2;
    engine::Ref<engine::RichTextBase> sum;
    int correctSum = 0;
    KvEventSystem onCorrect;
    KvEventSystem onWrong;
    int currentSum = 0;

    // The holder's first child, or null.
    engine::SceneObject* Fuse1() const;
    engine::SceneObject* Fuse2() const;
  };

  bool canPlay = true;
  float placeSpeed = 5;
  int addSortingOrder = 5;
  std::vector<FuseValue> fuse;
  std::vector<Pair> pair;
  KvEventSystem onClick;
  KvEventSystem onFuseSlide;
  KvEventSystem onFinish;
  std::vector<engine::Ref<engine::SceneObject>> fuseHolder;
  engine::Ref<engine::SceneObject> pickedFuse;
  bool canClick = true;
  engine::Ref<engine::SceneObject> pickedFuseParent;
  engine::Ref<engine::Camera> mainCam;

  bool CanPlay() const { return canPlay; }
  // True also recomputes the sums, so the labels and pair events show the arrangement.
  void SetCanPlay(bool value);

  void Start() override;
  // After the registration: a fuse left lifted when the board was switched off goes back home.
  void OnEnable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Every pair's sum, label and change event, in pair order.
  void CalculateValues();
  // The value of the first entry for `fuseObject`; 0 when none (an empty holder counts 0).
  int GetFuseValue(const engine::SceneObject* fuseObject) const;
  bool IsFuseHolder(engine::SceneObject* holder) const;
  // Shows or hides the lifted fuse's glow (its only child).
  void EnableGlow(bool on);
  void WinCheck();

  // The fuse glides from its local position to its holder's centre at `placeSpeed`.
  engine::Routine SlideIntoPlace(engine::Ref<engine::SceneObject> fuseObject);
  // The fuse goes under the holder the lifted fuse came from and slides to its centre; then the
  // sums, its sorting order back down and the win test.
  engine::Routine ReturnHome(engine::Ref<engine::SceneObject> fuseObject);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // Deactivated mid-slide (the routines stopped): the fuses land at their holders' centres and
  // the board takes presses again. A fuse still lifted is left for the enabling hook.
  void ClearBusyLatches() override;

 private:
  engine::Ref<engine::SceneObject> sliding_;    // the fuse of a running SlideIntoPlace
  engine::Ref<engine::SceneObject> returning_;  // the fuse of a running ReturnHome
};
