#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "shell/dialog_ids.h"

namespace engine {
class Animator;
class Image;
class RichText;
}  // namespace engine

// A consent dialog that downloads a batch of levels with a progress bar. Its three faces are
// `parts`: 0 the question, 1 the downloading face, 2 the failure face; exactly one is active.
// The bar creeps toward the end of the level now downloading and waits there until that level
// completes.
class DownloadDialog : public engine::Component {
  ENGINE_TYPE(DownloadDialog, engine::Component)

 public:
  int numberOfLevelsToDownload = 8;
  int numberOfCompleted = 0;
  std::vector<engine::Ref<engine::SceneObject>> parts;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::RichText> percentProgressText;
  // Has the bool "isDownloading".
  engine::Ref<engine::Animator> screenAnim;
  // Closed when the download completes.
  DialogIDs myId = DialogIDs::AdditionalContentWifiDialog;
  bool downloadInProgress = false;
  // The progress shown, 0..1.
  float fakePercentage = 0;
  // Fill units per second.
  float fakeSpeed = 0.2f;
  // The percentage last written to the label.
  int fakePercentageInt = 0;

  void OnEnable() override;
  void Update() override;

  // The consent button.
  void DownloadButtonClicked();
  void SetProgress(int progress);
  void SetSizeOfDownload(float size);
  void DownloadComplete();
  void DownloadFailed();
  void EnablePart(int part);
};
