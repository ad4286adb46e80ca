#pragma once

// Test support for the application shell: level assets made in code, the dialog hub with plain
// screens, and a record of every show and close event raised.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "level/tasks/single_level_controller.h"
#include "shell/constants.h"
#include "shell/dialog_instance.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/level_done_dialog.h"
#include "shell/ui_manager.h"
#include "shell/single_level.h"

namespace shell_testing {

using LevelState = SingleLevel::LevelState;
using DownloadState = SingleLevel::DownloadState;

class ShellFixture : public engine::testing::EngineFixture {
 public:
  ShellFixture() { ResetStatics(); }
  ~ShellFixture() override { ResetStatics(); }

  static void ResetStatics() {
    Constants::loadingActive = false;
    Constants::nativeFullscreenShown = false;
    UIManager::lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    UIManager::lastResolution = {0, 0};
    UIManager::lastSafeArea = {};
    LevelDoneDialog::levelDoneState = LevelDoneDialog::LevelDoneState::FirstTime;
    Interfaces::SingleLevelController::staticLevel.reset();
    engine::Screen::SetMobilePlatform(false);
  }

  // A level asset owned by the test.
  SingleLevel* Level(const std::string& name, LevelState state = LevelState::Locked,
                     SingleLevel::Worlds world = SingleLevel::Worlds::Office01) {
    levels.push_back(std::make_unique<SingleLevel>());
    SingleLevel* l = levels.back().get();
    l->SetName(name);
    l->levelName = name;
    l->levelWorld = world;
    l->levelState = state;
    return l;
  }

  // The level order over levels of these names (locked, in Office01) on `loader`.
  LevelOrder* OrderOver(LevelManager* loader, std::initializer_list<const char*> names) {
    auto* order = CreateWith<LevelOrder>("LevelOrder");
    order->levelManager = loader;
    for (const char* name : names) order->defaultLevels.emplace_back(Level(name));
    return order;
  }

  // The hub, with every show and close event written to `dialogEvents` ("show X", "close X").
  UIManager* Hub() {
    ui = CreateWith<UIManager>("UIManager");
    ui->showDialog.AddListener([this](DialogIDs id) { dialogEvents.push_back("show " + engine::EnumName(id)); });
    ui->closeDialog.AddListener([this](DialogIDs id) { dialogEvents.push_back("close " + engine::EnumName(id)); });
    return ui;
  }

  // A plain screen: the root with the dialog component, its first child, and the content under
  // that, switched directly. It registers with the hub at the next Step().
  DialogInstance* Screen(DialogIDs id, bool blockGameplay = true) {
    engine::SceneObject* root = Create("Dialog " + engine::EnumName(id));
    engine::SceneObject* frame = Create("Frame", root);
    Create("Content", frame)->SetActive(false);
    auto* d = root->AddComponent<DialogInstance>();
    d->dialogInstanceId = id;
    d->playAnimation = false;
    d->blockGameplay = blockGameplay;
    return d;
  }
  static bool ContentShown(const DialogInstance* d) {
    return d->gameObject().transform().GetChild(0)->GetChild(0)->gameObject().activeSelf();
  }

  std::vector<std::string> TakeDialogEvents() { return std::exchange(dialogEvents, {}); }

  std::vector<std::unique_ptr<SingleLevel>> levels;
  UIManager* ui = nullptr;
  std::vector<std::string> dialogEvents;
};

}  // namespace shell_testing
