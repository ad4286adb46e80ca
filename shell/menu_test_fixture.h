#pragma once

// Test support for the menu screens: the dialog hub with the screens the menus open, a sound
// manager that records the sounds it is asked for, a hint hand and a blur that record their
// calls, and the level order over levels launched behind the menus.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "guidance/hint_hand_controller.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "shell/asset_management_controller.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {

class RecordingSounds : public SoundManager {
 public:
  void PlaySound(SoundItem soundId) override { played.push_back(soundId); }
  std::vector<SoundItem> played;
};

class RecordingHand : public HintHandController {
 public:
  void ShowPointerClickOnPosition(engine::SceneObject* posObject, bool loop, bool ui, bool tutorial) override {
    taps.push_back({engine::Time::time(), posObject ? posObject->name() : "<none>"});
    EXPECT_FALSE(loop);
    EXPECT_TRUE(ui);
    EXPECT_FALSE(tutorial);
  }
  void StopHint() override { ++stops; }
  std::vector<std::pair<float, std::string>> taps;
  int stops = 0;
};

class RecordingBlur : public BlurRenderer {
 public:
  void Start() override { instance = this; }
  void ShowBlur() override { calls.push_back("show"); }
  void ShowBlurAndDisableNextHideBlur() override { calls.push_back("show over next hide"); }
  void HideBlur() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
};

class WallDownloads : public AssetManagementController {
 public:
  bool DidHitTheWall() override { return wall; }
  void LevelsLoaded(bool onGameStarted) override { calls.push_back(onGameStarted ? "loaded true" : "loaded false"); }
  bool wall = false;
  std::vector<std::string> calls;
};

class MenuFixture : public ShellFixture {
 protected:
  MenuFixture() { Hub(); }

  // The level order over `authored` (names and states), launched: the active level is loaded
  // behind the menus.
  void Launch(std::vector<std::pair<std::string, LevelState>> authored) {
    loader = CreateWith<LevelManager>("Loader");
    order = CreateWith<LevelOrder>("LevelOrder");
    order->levelManager = loader;
    for (const auto& [name, state] : authored) order->defaultLevels.emplace_back(Level(name, state));
    Step();
    RunFor(1.1);  // the wiring of the loaded level
  }
  std::string Loaded() const { return loader->singleLevel ? loader->singleLevel->levelName : "<none>"; }

  LevelManager* loader = nullptr;
  LevelOrder* order = nullptr;
};

}  // namespace shell_testing
