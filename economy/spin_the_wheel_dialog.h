#pragma once

#include <optional>
#include <vector>

#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

class SpinTheWheelReward;
namespace engine {
class Scene;
}

// The wheel of eight reward sectors. It turns by the playback speed of the wheel's looping
// rotation animation: it accelerates to `maxSpeed`; a stop draws the target sector by weight and
// takes the deceleration of the table that brings the wheel to rest over it from the sector it is
// passing; at rest the bundle under the pin is granted and the collect dialog shows it.
//
// The table fits the authored animation: with the defaults one sector (45 degrees) is about 2.07
// units of playback time, turned in the direction in which the sector under the pin counts down,
// so that entry (d + 3) mod 8 stops the wheel d sectors on (d + 8 for d below 5).
//
// A spin's sector is drawn when the spin is set up (a free spin as the dialog opens for it) and
// stored as the pending spin with its bundle; the bundle under the pin is granted at rest, when
// the pending spin is cleared. A launch that finds a pending spin (the run ended while the wheel
// turned) grants its bundle.
class SpinTheWheelDialog : public engine::Component {
  ENGINE_TYPE(SpinTheWheelDialog, engine::Component)

 public:
  // The pending spin: its drawn sector and the JSON of its bundle.
  static constexpr const char* kPendingSectorKey = "pendingSpinSector";
  static constexpr const char* kPendingRewardKey = "pendingSpinReward";

  static inline engine::Ref<SpinTheWheelDialog> instance;

  // The sectors' bundles in sector order; each one's `probability` is its weight in the draw.
  std::vector<engine::Ref<Economy::Rewards::RewardableItem>> rewardableItems;
  // The sector labels, paired by index with the bundles.
  std::vector<engine::Ref<SpinTheWheelReward>> spinTheWheelRewards;
  // True while the dialog is open.
  bool dialogActive = false;
  engine::Ref<engine::Button> exitBtn;
  // The control sets: 0 before a free spin starts, 1 the stop control, 2 the spin-again control,
  // 3 at rest, 4 while starting and decelerating.
  std::vector<engine::Ref<engine::SceneObject>> controlButtons;
  engine::Ref<engine::Animator> wheelAnimator;
  // The turning part; its z angle tells the sector under the pin.
  engine::Ref<engine::RectTransform> wheelPivot;
  bool hasAutoStop = false;
  float minAutoStopTime = 8;
  float maxAutoStopTime = 10;
  float maxSpeed = 10;
  // Speed per second.
  float wheelAcceleration = 200;
  // Speed per second; set from the table at every stop.
  float wheelDeceleration = 200;
  bool wheelIsSpinning = false;
  bool decelerateWheel = false;
  // Set before the dialog opens for a free spin; cleared when used.
  static inline bool autoStartWheelOnEnable = false;
  static inline bool videoReadyForSpin = false;
  std::vector<float> referentDeccelerations = {4.81f, 4.01f, 3.444f, 3.013f, 2.68f, 2.414f, 2.1926f, 2.012f};
  // The pin points at the bottom of the wheel.
  bool isPinInTheBottom = false;

  void Awake() override;
  // Speed 0 and the sector labels.
  void Start() override;
  void OnEnable() override;
  // Integrates the speed while the wheel spins.
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The wheel dialog of the scene, awake or not yet (its content not shown so far).
  static SpinTheWheelDialog* Find(const engine::Scene& scene);
  // Grants the bundle of a pending spin of an earlier run and clears it.
  static void GrantPendingSpin();
  // The content's wheel is refused: every sector needs a bundle the content accepts, and the
  // weights must be finite, at least 0 and of a positive sum (logged once). It never spins.
  bool Refused() const;

  // Starts the wheel (nothing while it spins, or when refused); the sector is drawn now unless
  // the free spin drew it as the dialog opened.
  void StartSpinning();
  // Shows the stop control while the wheel still speeds up.
  void LateEnableStop();
  void AutoStop();
  // Starts the deceleration onto the drawn sector; nothing once the wheel is slowing.
  void StopSpinning();
  // At rest: grants the bundle under the pin and opens the collect dialog.
  void StopTheWheelCompletely();
  void SetupTargetReward();
  // The weighted draw: the first index whose running weight reaches a uniform pick in
  // [0, total]; -1 for an empty list.
  int GetTargetRewardIndex(const std::vector<engine::Ref<Economy::Rewards::RewardableItem>>& items);
  // The sector under the pin, 0 to 7.
  int GetRewardField();
  // A stop just past a sector edge slows a little less, one just before an edge a little more,
  // so the wheel does not rest on the line.
  float GetAdjustedDeceleration(float currentDeceleration, float currentWheelAngle);
  // Shows control set `index` and hides the others (all hidden when there is none).
  void EnableButton(int index);
  void SpinAgain();
  void VideoWatchedForSpinAgain();
  // The exit button and the back key: stop an accelerating wheel, else close to the main menu;
  // nothing while the collect dialog is open or the free spin is about to start.
  void BackButton();
  void CloseButton();
  float GetCurrentSpeed() const;

 private:
  void SetSpeed(float speed);
  float PivotAngle() const;
  // Draws the spin's sector and stores the pending spin; false when nothing can be drawn.
  bool DrawSpin();

  // The sector drawn for the spin being set up or turning; -1 for none.
  int drawnTarget_ = -1;
  mutable std::optional<bool> refused_;

  engine::ListenerId exitListener_ = 0;
  engine::ListenerId backListener_ = 0;
};
