#pragma once

// Test support for the spin wheel: the controller, the main menu with its spin button, the wheel
// dialog with eight labelled sectors on a pivot turned by a looping rotation clip, its five
// control sets and exit button, and the collect dialog, on plain screens with the input hub, the
// economy, recorded sounds and the ads. The wall clock starts at a fixed date.

#include <memory>
#include <string>
#include <vector>

#include "economy/dailyor_spin_reward_dialog.h"
#include "economy/economy_test_fixture.h"
#include "economy/main_spin_button.h"
#include "economy/spin_the_wheel_controller.h"
#include "economy/spin_the_wheel_dialog.h"
#include "economy/spin_the_wheel_reward.h"
#include "economy/wheel_sound.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "level/input/input_manager.h"

namespace economy_testing {

using WheelState = SpinTheWheelController::WheelState;

// Playback units of one full turn of the wheel's clip, tuned to the default deceleration table:
// one sector is 2.07 units. The bundled wheel's clip has the same length.
inline constexpr float kTurnLength = 16.5865f;

class SpinWheelFixture : public EconomyFixture {
 public:
  SpinWheelFixture() {
    SetClock(start);
    Hub();
    input = CreateWith<InputManager>("Input");
    Sounds();
    Ads();
    controller = CreateWith<SpinTheWheelController>("Wheel controller");

    menu = Screen(DialogIDs::MainMenu);
    engine::SceneObject* spin = Create("Spin", ContentOf(menu));
    spinButton = spin->AddComponent<engine::Button>();
    spinButton->onClick.AddListener([this] { controller->MainSpinButtonClicked(); });
    menuButton = spin->AddComponent<MainSpinButton>();
    menuButton->timeObject = Create("Time", spin);
    menuTime = menuButton->timeObject->AddComponent<engine::RichText>();
    menuButton->notifIcon = Create("Badge", spin);

    clip.length = kTurnLength;
    clip.loop = true;
    clip.SetCurve("", "Transform", "localEulerAngles.z", engine::AnimationCurve::Linear(0, 0, kTurnLength, -360));
    turning.baseLayer().states = {{"Spin", &clip}};

    wheelScreen = Screen(DialogIDs::SpinTheWheelDialog);
    engine::SceneObject* content = ContentOf(wheelScreen);
    wheel = content->AddComponent<SpinTheWheelDialog>();
    engine::SceneObject* pivot = Create("Pivot", content);
    wheel->wheelPivot = &engine::RectTransform::Of(*pivot);
    animator = pivot->AddComponent<engine::Animator>();
    animator->controller = &turning;
    animator->speed = 0;
    animator->keepStateOnDisable = true;
    wheel->wheelAnimator = animator;
    pinSound = pivot->AddComponent<WheelSound>();
    for (int i = 0; i < 8; ++i) {
      bundles.push_back(std::make_unique<RewardableItem>());
      RewardableItem& bundle = *bundles.back();
      bundle.SetName("Sector " + std::to_string(i));
      bundle.probability = 1;
      // Coins 10, 20, ... on even sectors, hints 1, 3, 5, 7 and skips on the others.
      bundle.rewards = {i % 2 == 0 ? Reward(RewardKind::Coins, 10 * (i + 2)) : Reward(i % 4 == 1 ? RewardKind::Hints
                                                                                                  : RewardKind::Skips,
                                                                                     i)};
      wheel->rewardableItems.emplace_back(&bundle);
      engine::SceneObject* sector = Create("Label " + std::to_string(i), pivot);
      auto* label = sector->AddComponent<SpinTheWheelReward>();
      for (const char* icon : {"Coins", "Hints", "Skips"}) label->rewards.emplace_back(Create(icon, sector));
      label->amountText = Create("Amount", sector)->AddComponent<engine::RichText>();
      wheel->spinTheWheelRewards.emplace_back(label);
    }
    for (int i = 0; i < 5; ++i) wheel->controlButtons.emplace_back(Create("Controls " + std::to_string(i), content));
    wheel->exitBtn = Create("Exit", content)->AddComponent<engine::Button>();

    collectScreen = Screen(DialogIDs::SpinCollectRewardDialog);
    content = ContentOf(collectScreen);
    collect = content->AddComponent<DailyorSpinRewardDialog>();
    collect->rewardHolder = Create("Pictures", content);
    for (const char* icon : {"Coins", "Hints", "Skips"}) Create(icon, collect->rewardHolder.get());
    collect->rewardAmountText = Create("Amount", content)->AddComponent<engine::RichText>();

    wallet.coinsBalance = wallet.hintsBalance = wallet.skipsBalance = wallet.freeHintsBalance = 0;
    Step();
    TakeDialogEvents();
  }

  // The wheel dialog is opened directly (no free spin), and shown from the next frame.
  void OpenWheel() {
    ui->showDialog.Invoke(DialogIDs::SpinTheWheelDialog);
    Step();
  }
  // Only `sector` can be drawn.
  void OnlyDraws(int sector) {
    for (int i = 0; i < 8; ++i) bundles[size_t(i)]->probability = i == sector ? 1.0f : 0.0f;
  }
  // Runs frames until the wheel stands still (at most `seconds`); false when it still turns.
  bool RunUntilRest(double seconds = 30, double dt = 1.0 / 60) {
    for (int frames = int(seconds / dt); frames > 0 && wheel->wheelIsSpinning; --frames) Step(dt);
    return !wheel->wheelIsSpinning;
  }
  // Runs frames until the sector under the pin is `sector` (at most a few turns).
  bool RunUntilSector(int sector, double dt = 1.0 / 60) {
    for (int frames = 0; frames < 2000 && wheel->GetRewardField() != sector; ++frames) Step(dt);
    return wheel->GetRewardField() == sector;
  }
  float Angle() const { return wheel->wheelPivot->gameObject().transform().localEulerAngles().z; }
  // Which control set shows, -1 for none.
  int Controls() const {
    int shown = -1;
    for (size_t i = 0; i < wheel->controlButtons.size(); ++i)
      if (wheel->controlButtons[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
    return shown;
  }
  // The wallet's coins, hints and skips as "c/h/s".
  std::string Balances() const {
    return std::to_string(wallet.coinsBalance) + "/" + std::to_string(wallet.hintsBalance) + "/" +
           std::to_string(wallet.skipsBalance);
  }
  static std::string BalancesAfter(const std::string& before, const RewardableItem& bundle) {
    int c = 0, h = 0, s = 0;
    std::sscanf(before.c_str(), "%d/%d/%d", &c, &h, &s);
    for (const auto& r : bundle.rewards)
      (r.itemType == RewardKind::Coins ? c : r.itemType == RewardKind::Hints ? h : s) += r.amount;
    return std::to_string(c) + "/" + std::to_string(h) + "/" + std::to_string(s);
  }

  const engine::DateTime start{2024, 6, 1, 9, 0, 0, engine::DateTimeKind::Utc};
  InputManager* input = nullptr;
  SpinTheWheelController* controller = nullptr;
  DialogInstance *menu = nullptr, *wheelScreen = nullptr, *collectScreen = nullptr;
  engine::Button* spinButton = nullptr;
  MainSpinButton* menuButton = nullptr;
  engine::RichText* menuTime = nullptr;
  engine::AnimationClip clip{"Spin"};
  engine::AnimatorController turning{"Wheel"};
  SpinTheWheelDialog* wheel = nullptr;
  engine::Animator* animator = nullptr;
  WheelSound* pinSound = nullptr;
  DailyorSpinRewardDialog* collect = nullptr;
  std::vector<std::unique_ptr<RewardableItem>> bundles;
};

}  // namespace economy_testing
