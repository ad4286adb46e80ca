/*
 * Draws the reward before the wheel turns, keeps it in the preferences, and then brakes the wheel
 * so that it comes to rest on the drawn sector. StartSpinning, Update, StopSpinning and
 * StopTheWheelCompletely follow one another, steered by wheelIsSpinning and decelerateWheel. The
 * reward given is that of the sector under the pin at rest, after which the stored draw is
 * deleted. A draw still stored at the next launch is granted by GrantPendingSpin. The static flags
 * set by the menu button decide what OnEnable does.
 */
#include "economy/spin_the_wheel_dialog.h"

#include <cmath>
#include <memory>
#include <string>

#include "economy/dailyor_spin_reward_dialog.h"
#include "economy/economy_manager.h"
#include "economy/economy_ui.h"
#include "economy/spin_the_wheel_controller.h"
#include "economy/spin_the_wheel_reward.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "services/ads_manager.h"
#include "shell/constants.h"

using Economy::Rewards::RewardableItem;
using engine::Debug;

void SpinTheWheelDialog::Awake() {
  instance = this;
  Refused();  // a refused wheel says so when the dialog first opens
}

// The reference is empty until the dialog first wakes, and the menu button may ask before that.
SpinTheWheelDialog* SpinTheWheelDialog::Find(const engine::Scene& scene) {
  if (SpinTheWheelDialog* awake = instance.get()) return awake;
  return scene.FindObjectOfType<SpinTheWheelDialog>(true);
}

// The answer is worked out once and kept, so later changes to the sectors or weights do not alter
// it, and the error is logged a single time.
bool SpinTheWheelDialog::Refused() const {
  if (refused_) return *refused_;
  std::string why;
  float total = 0;
  if (rewardableItems.empty()) why = "it has no sectors";
  // Ends at the first fault: weights of 1, 1, -1 stop at sector 2, and that is the one reported.
  for (size_t i = 0; i < rewardableItems.size() && why.empty(); ++i) {
    const RewardableItem* item = rewardableItems[i].get();
    const std::string sector = "sector " + std::to_string(i);
    if (!item)
      why = sector + " has no bundle";
    else if (item->Refused())
      why = "the bundle of " + sector + " is refused";
    else if (!std::isfinite(item->probability) || item->probability < 0)
      why = sector + " weighs " + std::to_string(item->probability);
    else
      total += item->probability;
  }
  if (why.empty() && !(total > 0)) why = "its weights add up to 0";
  refused_ = !why.empty();
  if (*refused_) Debug::LogError("SpinTheWheelDialog: the wheel is refused, it never spins: " + why);
  return *refused_;
}

// Works without a dialog: the reward is rebuilt from its own stored JSON and not looked up in the
// wheel's sectors.
void SpinTheWheelDialog::GrantPendingSpin() {
  using engine::Preferences;
  // The reward key decides whether a spin is pending. DrawSpin writes the sector first, so a
  // sector on its own is a leftover to clear.
  if (!Preferences::HasKey(kPendingRewardKey)) {
    Preferences::DeleteKey(kPendingSectorKey);
    return;
  }
  Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  if (!economy) {
    Debug::LogError("SpinTheWheelDialog: no economy manager; the pending spin waits for the next launch");
    return;
  }
  // The sector serves the log messages alone; -1 means none was stored.
  const int sector = Preferences::GetInt(kPendingSectorKey, -1);
  auto bundle = std::make_unique<RewardableItem>();
  bundle->SetName("Pending spin");
  bundle->LoadFromJson(Preferences::GetString(kPendingRewardKey));
  std::string why;
  if (bundle->Check(&why)) {
    Debug::Log("SpinTheWheelDialog: the spin of sector " + std::to_string(sector) +
               " had not come to rest when the game ended; its reward is granted now");
    economy->RewardItem(bundle.get());
  } else {
    Debug::LogError("SpinTheWheelDialog: the pending spin of sector " + std::to_string(sector) + " is refused: " + why);
  }
  // Deleted after a refusal too, or the same bad record would be met again at every launch.
  Preferences::DeleteKey(kPendingRewardKey);
  Preferences::DeleteKey(kPendingSectorKey);
}

// Picks a sector and stores it with its reward. On failure it returns false and leaves the earlier
// target and the stored keys untouched.
bool SpinTheWheelDialog::DrawSpin() {
  const int target = GetTargetRewardIndex(rewardableItems);
  RewardableItem* item = target >= 0 && size_t(target) < rewardableItems.size() ? rewardableItems[size_t(target)].get()
                                                                                 : nullptr;
  if (!item) {
    Debug::LogError("SpinTheWheelDialog: no sector could be drawn; the wheel does not spin");
    return false;
  }
  drawnTarget_ = target;
  engine::Preferences::SetInt(kPendingSectorKey, target);
  engine::Preferences::SetString(kPendingRewardKey, item->GetJson());
  return true;
}

void SpinTheWheelDialog::OnDestroy() {
  if (instance == this) instance.reset();
}

// Labels and sectors are paired by index; a label without a sector keeps what it shows.
void SpinTheWheelDialog::Start() {
  SetSpeed(0);
  for (size_t i = 0; i < spinTheWheelRewards.size(); ++i) {
    SpinTheWheelReward* label = spinTheWheelRewards[i].get();
    RewardableItem* item = i < rewardableItems.size() ? rewardableItems[i].get() : nullptr;
    if (label && item) label->SetReward(item);
  }
}

void SpinTheWheelDialog::OnEnable() {
  if (exitBtn) exitListener_ = exitBtn->onClick.AddListener([this] { BackButton(); }, this);
  backListener_ = economy_ui::ListenToBackKey(this, [this] { BackButton(); });
  dialogActive = true;
  if (autoStartWheelOnEnable) {
    // Cleared at once, so that opening the dialog again does not spin by itself.
    autoStartWheelOnEnable = false;
    // One control is shown at a time: 0 before the free spin, 1 to stop, 2 for a video spin, 3 at
    // rest and 4 while stopping is not on offer.
    EnableButton(0);
    // The free spin's sector is drawn and kept now: from here on the spin is not lost.
    if (!Refused() && DrawSpin()) Invoke("StartSpinning", 0.5f);
  } else if (videoReadyForSpin) {
    EnableButton(2);
  }
}

// Undoes OnEnable, so that a later opening does not leave two listeners on the button or the back
// key.
void SpinTheWheelDialog::OnDisable() {
  if (exitBtn) exitBtn->onClick.RemoveListener(exitListener_);
  economy_ui::StopListeningToBackKey(backListener_);
  exitListener_ = 0;
  dialogActive = false;
  // Its pending calls (the free spin's start, the stop control, the automatic stop) go with it.
  CancelInvoke();
}

void SpinTheWheelDialog::Update() {
  if (!wheelIsSpinning) return;
  const float v = GetCurrentSpeed();
  const float dt = engine::Time::deltaTime();
  // Slowing goes first, so a wheel told to stop before reaching full speed no longer gains any. A
  // step below 0 is put right by StopTheWheelCompletely in the same frame.
  if (decelerateWheel) {
    SetSpeed(v - wheelDeceleration * dt);
    if (GetCurrentSpeed() <= 0) StopTheWheelCompletely();
  } else if (v < maxSpeed) {
    SetSpeed(v + wheelAcceleration * dt);
  } else if (v != maxSpeed) {
    // A last step of acceleration may overshoot; the frame after it brings the speed back to the
    // limit.
    SetSpeed(maxSpeed);
  }
}

void SpinTheWheelDialog::StartSpinning() {
  if (wheelIsSpinning || Refused()) return;
  // A sector drawn in OnEnable is used as it stands; drawing again would overwrite the stored
  // spin.
  if (drawnTarget_ < 0 && !DrawSpin()) return;
  EnableButton(4);
  Invoke("LateEnableStop", 1.7f);
  wheelIsSpinning = true;
  decelerateWheel = false;
  // The random delay counts from the start of the spin, not from full speed.
  if (hasAutoStop) Invoke("AutoStop", engine::Random::Range(minAutoStopTime, maxAutoStopTime));
}

void SpinTheWheelDialog::LateEnableStop() {
  // The wheel may already be slowing, or at rest, when the 1.7 seconds are up; then the stop
  // control must not appear.
  if (wheelIsSpinning && !decelerateWheel) EnableButton(1);
}

void SpinTheWheelDialog::AutoStop() {
  if (wheelIsSpinning && !decelerateWheel) StopSpinning();
}

void SpinTheWheelDialog::StopSpinning() {
  // A second stop would take a new deceleration from the slowing wheel and miss the sector.
  if (!wheelIsSpinning || decelerateWheel) return;
  // Worked out from the angle at this very moment, so the slowing has to begin right after it.
  SetupTargetReward();
  decelerateWheel = true;
  EnableButton(4);
  // Left pending, the automatic stop could cut short a later spin.
  if (hasAutoStop) CancelInvoke("AutoStop");
}

void SpinTheWheelDialog::StopTheWheelCompletely() {
  EnableButton(3);
  // Listeners to the state run while wheelIsSpinning is still true and before the reward is given.
  if (SpinTheWheelController* controller = SpinTheWheelController::instance.get()) controller->CheckSpinState();
  wheelIsSpinning = false;
  SetSpeed(0);
  const int field = GetRewardField();
  RewardableItem* item = field < int(rewardableItems.size()) ? rewardableItems[size_t(field)].get() : nullptr;
  if (!item) {
    Debug::LogError("SpinTheWheelDialog: no reward for sector " + std::to_string(field));
    return;
  }
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get())
    economy->RewardItem(item);
  else
    Debug::LogError("SpinTheWheelDialog: no economy manager; the reward of sector " + std::to_string(field) +
                    " is not granted");
  // Back to no target, so that the next StartSpinning draws anew. The stored keys go as well, or
  // the next launch would grant this spin a second time.
  drawnTarget_ = -1;
  engine::Preferences::DeleteKey(kPendingRewardKey);
  engine::Preferences::DeleteKey(kPendingSectorKey);
  // The purchase is cleared and the reward set before the collect dialog is raised, so the two
  // never stand side by side.
  Constants::purchasableItemStatic.reset();
  Constants::rewardableItemStatic = item;
  economy_ui::RaiseShow(DialogIDs::SpinCollectRewardDialog);
  economy_ui::PlaySound(SoundItem::Wheel_Of_Fortune_End);
}

// Chooses the braking from a table by how far the drawn sector is from the one now under the pin.
void SpinTheWheelDialog::SetupTargetReward() {
  const int target = drawnTarget_ >= 0 ? drawnTarget_ : GetTargetRewardIndex(rewardableItems);
  const int field = GetRewardField();
  // Wrapped into 0 to 7: with field 2 and target 5 the distance is -3, which becomes 5.
  int d = field - target;
  if (d < 0)
    d += 8;
  else if (d >= 8)
    d -= 8;
  // The table starts three places off: distance 5 reads entry 0 and distance 0 reads entry 3. A
  // table too short for the entry leaves the previous deceleration in use.
  const int k = d >= 0 && d < 8 ? (d + 3) % 8 : 3;
  if (size_t(k) < referentDeccelerations.size()) wheelDeceleration = referentDeccelerations[size_t(k)];
  wheelDeceleration = GetAdjustedDeceleration(wheelDeceleration, PivotAngle());
}

// A draw by weight: with weights 1, 1 and 2 and r = 1.5, the running sums are 1 and 2, so index 1
// is taken. Missing items weigh nothing, and an empty list gives -1.
int SpinTheWheelDialog::GetTargetRewardIndex(const std::vector<engine::Ref<RewardableItem>>& items) {
  if (items.empty()) return -1;
  float total = 0;
  for (const auto& item : items) total += item ? item->probability : 0;
  const float r = engine::Random::Range(0.0f, total);
  float running = 0;
  // The last entry stands if no running sum reaches r.
  int result = int(items.size()) - 1;
  for (size_t i = 0; i < items.size(); ++i) {
    running += items[i] ? items[i]->probability : 0;
    if (r <= running) {
      result = int(i);
      break;
    }
  }
  // Entries past the eighth fall back onto the wheel's eight sectors, so index 9 means sector 1.
  return result > 7 ? result - 8 : result;
}

// Eight sectors of 45 degrees. At 100.7 the angle is cut to 100, which is sector 2; with the pin
// at the bottom it becomes 280, sector 6. An angle of 200 would pass 360 and so turns to 20,
// sector 0.
int SpinTheWheelDialog::GetRewardField() {
  int a = int(std::trunc(PivotAngle()));
  if (isPinInTheBottom) a = a + 180 < 360 ? a + 180 : a - 180;
  return a / 45;
}

// Corrects the braking near a sector line, where a small error would end in the neighbouring
// sector. Within 3 degrees below a multiple of 45 it is 0.1 weaker, so 43.5 turns a little
// further; within 3 degrees above, as at 46, it is 0.1 stronger. Exactly on the line, or 3 degrees
// or more away, nothing changes.
float SpinTheWheelDialog::GetAdjustedDeceleration(float currentDeceleration, float currentWheelAngle) {
  for (int m = 360; m >= -315; m -= 45)
    if (currentWheelAngle > float(m - 3) && currentWheelAngle < float(m)) return currentDeceleration - 0.1f;
  for (int m = 315; m >= -360; m -= 45)
    if (currentWheelAngle > float(m) && currentWheelAngle < float(m + 3)) return currentDeceleration + 0.1f;
  return currentDeceleration;
}

// An index outside the list hides all the controls.
void SpinTheWheelDialog::EnableButton(int index) {
  for (size_t i = 0; i < controlButtons.size(); ++i) economy_ui::SetShown(controlButtons[i], int(i) == index);
}

// Asks for the video and no more; the spin itself starts in VideoWatchedForSpinAgain.
void SpinTheWheelDialog::SpinAgain() {
  if (wheelIsSpinning) return;
  if (AdsManager* ads = AdsManager::instance.get())
    ads->PlayVideoForItem(nullptr, AdPlacementSettings::Location::SpinAgain);
}

// The target was cleared when the wheel came to rest, so this spin draws a new sector.
void SpinTheWheelDialog::VideoWatchedForSpinAgain() { StartSpinning(); }

// Serves both the exit button and the back key, and ignores them while the reward dialog is open.
void SpinTheWheelDialog::BackButton() {
  if (DailyorSpinRewardDialog::isEnabled) return;
  CloseButton();
}

void SpinTheWheelDialog::CloseButton() {
  // The free spin starts in a moment: leaving now would leave it drawn and never turned.
  if (IsInvoking("StartSpinning")) return;
  if (wheelIsSpinning) {
    // The first press on a turning wheel stops it. Further presses do nothing until it rests, and
    // then one closes the dialog.
    if (!decelerateWheel) StopSpinning();
    return;
  }
  economy_ui::RaiseClose(DialogIDs::SpinTheWheelDialog);
  economy_ui::RaiseShow(DialogIDs::MainMenu);
}

// The speed is held in the animator alone. Without one it reads as 0, so a braking wheel comes to
// rest in the next Update.
float SpinTheWheelDialog::GetCurrentSpeed() const { return wheelAnimator ? wheelAnimator->speed : 0; }

void SpinTheWheelDialog::SetSpeed(float speed) {
  if (wheelAnimator) wheelAnimator->speed = speed;
}

float SpinTheWheelDialog::PivotAngle() const {
  return wheelPivot ? wheelPivot->gameObject().transform().localEulerAngles().z : 0;
}

ENGINE_REGISTER_TYPE(SpinTheWheelDialog) {
  t.Field("rewardableItems", &SpinTheWheelDialog::rewardableItems);
  t.Field("spinTheWheelRewards", &SpinTheWheelDialog::spinTheWheelRewards);
  t.Field("dialogActive", &SpinTheWheelDialog::dialogActive);
  t.Field("exitBtn", &SpinTheWheelDialog::exitBtn);
  t.Field("controlButtons", &SpinTheWheelDialog::controlButtons);
  t.Field("wheelAnimator", &SpinTheWheelDialog::wheelAnimator);
  t.Field("wheelPivot", &SpinTheWheelDialog::wheelPivot);
  t.Field("hasAutoStop", &SpinTheWheelDialog::hasAutoStop);
  t.Field("minAutoStopTime", &SpinTheWheelDialog::minAutoStopTime);
  t.Field("maxAutoStopTime", &SpinTheWheelDialog::maxAutoStopTime);
  t.Field("maxSpeed", &SpinTheWheelDialog::maxSpeed);
  t.Field("wheelAcceleration", &SpinTheWheelDialog::wheelAcceleration);
  t.Field("wheelDeceleration", &SpinTheWheelDialog::wheelDeceleration);
  t.Field("wheelIsSpinning", &SpinTheWheelDialog::wheelIsSpinning);
  t.Field("decelerateWheel", &SpinTheWheelDialog::decelerateWheel);
  t.Field("referentDeccelerations", &SpinTheWheelDialog::referentDeccelerations);
  t.Field("isPinInTheBottom", &SpinTheWheelDialog::isPinInTheBottom);
  // Invoke, CancelInvoke and IsInvoking name StartSpinning, LateEnableStop and AutoStop by string,
  // so a renamed method needs those strings changed with it.
  t.Method("StartSpinning", &SpinTheWheelDialog::StartSpinning);
  t.Method("LateEnableStop", &SpinTheWheelDialog::LateEnableStop);
  t.Method("AutoStop", &SpinTheWheelDialog::AutoStop);
  t.Method("StopSpinning", &SpinTheWheelDialog::StopSpinning);
  t.Method("StopTheWheelCompletely", &SpinTheWheelDialog::StopTheWheelCompletely);
  t.Method("SetupTargetReward", &SpinTheWheelDialog::SetupTargetReward);
  t.Method("GetRewardField", &SpinTheWheelDialog::GetRewardField);
  t.Method("EnableButton", &SpinTheWheelDialog::EnableButton);
  t.Method("SpinAgain", &SpinTheWheelDialog::SpinAgain);
  t.Method("VideoWatchedForSpinAgain", &SpinTheWheelDialog::VideoWatchedForSpinAgain);
  t.Method("BackButton", &SpinTheWheelDialog::BackButton);
  t.Method("CloseButton", &SpinTheWheelDialog::CloseButton);
  t.Method("GetCurrentSpeed", &SpinTheWheelDialog::GetCurrentSpeed);
}
