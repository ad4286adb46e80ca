/*
 * Runs the level download screen through its parts: 0 before the start, 1 while downloading, 2
 * after a failure. The click hands the work to the download controller along with this dialog,
 * whose public methods take progress, completion and failure. Between progress reports `Update`
 * moves the bar forward by time, up to a limit set by the finished levels.
 */
#include "shell/download_dialog.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "shell/asset_management_controller.h"
#include "shell/ui_manager.h"

using engine::Debug;

void DownloadDialog::OnEnable() {
  numberOfCompleted = 0;
  fakePercentage = 0;
  fakePercentageInt = 0;
  EnablePart(0);
  if (AssetManagementController* downloads = AssetManagementController::instance.get())
    downloads->GetDownloadSizeFromDialog(numberOfLevelsToDownload, this);
}

// Shows one part and hides the others; an index outside the list hides them all. Null entries are
// skipped.
void DownloadDialog::EnablePart(int part) {
  if (screenAnim) screenAnim->SetBool("isDownloading", part == 1);
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]) parts[i]->SetActive(int(i) == part);
}

void DownloadDialog::DownloadButtonClicked() {
  if (AssetManagementController* downloads = AssetManagementController::instance.get())
    downloads->DownloadNextLevelsFromDialog(numberOfLevelsToDownload, this);
  EnablePart(1);
  downloadInProgress = true;
}

void DownloadDialog::Update() {
  // The second test also keeps the division below from dividing by zero.
  if (!downloadInProgress || numberOfLevelsToDownload <= 0) return;
  // The bar may run ahead by one level at most, give or take a frame's step: with 1 of 5 levels
  // done it waits at 2/5, or 40%, until the next report.
  if (fakePercentage >= float(numberOfCompleted + 1) / float(numberOfLevelsToDownload)) return;
  fakePercentage += engine::Time::deltaTime() * fakeSpeed;
  if (progressBar) progressBar->SetFillAmount(fakePercentage);
  // Cut to whole percents, so 0.257 gives 25, and the text is set only when that number changes.
  const int percent = std::min(int(fakePercentage * 100), 100);
  if (percent == fakePercentageInt) return;
  fakePercentageInt = percent;
  if (percentProgressText) percentProgressText->SetText(std::to_string(percent) + "%");
}

// `progress` is the total of finished levels, not an increment. Reaching the requested number
// stops the timed movement and fills the bar.
void DownloadDialog::SetProgress(int progress) {
  Debug::Log("DownloadDialog SetProgress " + std::to_string(progress));
  if (progress == numberOfLevelsToDownload) {
    downloadInProgress = false;
    if (progressBar) progressBar->SetFillAmount(1);
  }
  numberOfCompleted = progress;
}

void DownloadDialog::SetSizeOfDownload(float size) {
  std::ostringstream text;
  text << size;
  Debug::Log("SetSizeOfDownload: " + text.str());
}

void DownloadDialog::DownloadComplete() {
  if (UIManager* ui = UIManager::instance.get()) {
    // This screen closes before the menu is asked to open.
    ui->closeDialog.Invoke(myId);
    ui->showDialog.Invoke(DialogIDs::MainMenu);
  }
}

void DownloadDialog::DownloadFailed() {
  Debug::Log("DownloadDialog DownloadFailed ");
  EnablePart(2);
  downloadInProgress = false;
}

ENGINE_REGISTER_TYPE(DownloadDialog) {
  t.Field("numberOfLevelsToDownload", &DownloadDialog::numberOfLevelsToDownload);
  t.Field("parts", &DownloadDialog::parts);
  t.Field("progressBar", &DownloadDialog::progressBar);
  t.Field("percentProgressText", &DownloadDialog::percentProgressText);
  t.Field("screenAnim", &DownloadDialog::screenAnim);
  t.Field("myId", &DownloadDialog::myId);
  t.Field("fakeSpeed", &DownloadDialog::fakeSpeed);
  t.Method("DownloadButtonClicked", &DownloadDialog::DownloadButtonClicked);
  t.Method("SetProgress", &DownloadDialog::SetProgress);
  t.Method("SetSizeOfDownload", &DownloadDialog::SetSizeOfDownload);
  t.Method("DownloadComplete", &DownloadDialog::DownloadComplete);
  t.Method("DownloadFailed", &DownloadDialog::DownloadFailed);
  t.Method("EnablePart", &DownloadDialog::EnablePart);
}
