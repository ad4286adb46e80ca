#include "shell/asset_management_controller.h"

#include "engine/core/registration.h"

void AssetManagementController::Awake() {
  if (!instance) instance = this;
}

void AssetManagementController::OnDestroy() {
  if (instance == this) instance.reset();
}

bool AssetManagementController::DidHitTheWall() { return false; }

void AssetManagementController::LevelsLoaded(bool /*onGameStarted*/) {}

engine::Routine AssetManagementController::CheckLevelDownloadState(SingleLevel* /*level*/, engine::MergeMode /*mode*/) {
  co_return;
}

void AssetManagementController::NoInternetOnLevelLoadShown() {}

void AssetManagementController::StopCheckingOnRepeat() {}

void AssetManagementController::LevelFinishedReaction() {}

ENGINE_REGISTER_TYPE(AssetManagementController) {
  t.Method("DidHitTheWall", &AssetManagementController::DidHitTheWall);
  t.Method("LevelsLoaded", &AssetManagementController::LevelsLoaded);
  t.Method("NoInternetOnLevelLoadShown", &AssetManagementController::NoInternetOnLevelLoadShown);
  t.Method("StopCheckingOnRepeat", &AssetManagementController::StopCheckingOnRepeat);
  t.Method("LevelFinishedReaction", &AssetManagementController::LevelFinishedReaction);
}
