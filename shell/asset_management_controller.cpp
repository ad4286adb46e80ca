/*
 * Keeps the list of levels whose content has still to be fetched, and downloads them in the
 * background or for a dialog. CheckLevelDownloadState and CleanCache add to onlineLevels;
 * LevelsLoaded probes the connection and then shows a dialog at the wall or starts a background
 * download, depending on space and network. The download routines go through DownloadLevel to
 * PreloadAssetsCoroutine, which marks a level Downloaded, and RefreshLevelsList drops marked
 * levels once a batch is over. The routines share flags such as isCurrentlyDownloading and
 * downloadFailed, while a batch's own outcome travels in a shared bool.
 */
#include "shell/asset_management_controller.h"

#include <algorithm>
#include <limits>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/device.h"
#include "engine/platform/web_request.h"
#include "shell/download_dialog.h"
#include "shell/level_order.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

using engine::Debug;
using DownloadState = SingleLevel::DownloadState;

namespace {

const std::string kRule(50, '-');

// A missing level gets a placeholder name, so log lines can be built without testing the reference
// first.
std::string NameOf(const engine::Ref<SingleLevel>& level) { return level ? level->levelName : std::string("(missing)"); }

}  // namespace

void AssetManagementController::Awake() {
  // The first controller stays the instance and a later one destroys its own object. The return is
  // needed, as no member may be touched after that.
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(&gameObject());
    return;
  }
  instance = this;
  engine::ContentSystem::Get().Initialize();  // not awaited
}

void AssetManagementController::OnDestroy() {
  // A rejected duplicate is destroyed too; the test keeps it from clearing the first controller's
  // reference.
  if (instance == this) instance.reset();
}

void AssetManagementController::ShowDialog(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->showDialog.Invoke(id);
}

void AssetManagementController::CloseDialog(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.Invoke(id);
}

// Everything but a local network counts as mobile data, even no connection at all, so ask this
// only once the device is known to be online.
bool AssetManagementController::OnMobileData() const {
  return forceMobileData || engine::Device::reachability() != engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// ---- entry points ----

bool AssetManagementController::DidHitTheWall() {
  // The order matters: forceWall wins even over an empty list, and otherwise an empty list means
  // no wall, whatever the level order says.
  if (forceWall) return true;
  if (onlineLevels.empty()) return false;
  LevelOrder* order = LevelOrder::instance.get();
  return order && order->IsWallHit();
}

void AssetManagementController::LevelsLoaded(bool onGameStarted) {
  if (onlineLevels.empty()) {
    Debug::Log("AssetManagement Nema nivoa za skidanje");
    return;
  }
  StartRoutine(LevelsLoadedRoutine(onGameStarted));
}

engine::Routine AssetManagementController::LevelsLoadedRoutine(bool onGameStarted) {
  // The bool is owned by the routine and the callback together, so the callback can still write to
  // it if this routine has ended before the probe answers.
  auto connected = std::make_shared<bool>(false);
  engine::Routine probe = checkInternetConnection([connected](bool answer) { *connected = answer; });
  co_await probe;
  const bool online = *connected && !forceOffline;

  // At game start the wall dialogs are skipped and the silent download below is tried instead.
  // Otherwise the causes are tested in the order space, connection, kind of network: a player who
  // is both short of space and offline is told about the space.
  if (DidHitTheWall() && !onGameStarted) {
    Debug::Log("AssetManagement: DidHitTheWall");
    DialogIDs dialog;
    if (GetAvailableSpace() < kWallFreeMegabytes || forceLowStorage) {
      Debug::Log("AssetManagement No room for additional content");
      dialog = DialogIDs::AdditionalContentClearSpaceDialog;
    } else if (!online) {
      Debug::Log("Doesn't have internet");
      dialog = DialogIDs::AdditionalContentConnectToInternetDialog;
    } else {
      Debug::Log("AssetManagement Has internet");
      if (OnMobileData()) {
        Debug::Log("AssetManagement Connected via Cellular");
        dialog = DialogIDs::AdditionalContentMobileDataDialog;
      } else {
        Debug::Log("AssetManagement Connected via WiFi/Wired");
        dialog = DialogIDs::AdditionalContentWifiDialog;
      }
    }
    CloseDialog(DialogIDs::ChooseLevel);
    CloseDialog(DialogIDs::MainMenu);
    CloseDialog(DialogIDs::GamePlayMenu);
    ShowDialog(dialog);
    // At the wall no silent download is started; the routine ends with the dialog on screen.
    co_return;
  }

  Debug::Log("AssetManagement: has available levels");
  if (!online) {
    Debug::Log("Doesn't have internet");
    co_return;
  }
  Debug::Log("AssetManagement Has internet");
  if (OnMobileData()) {
    Debug::Log("AssetManagement Connected via Cellular");
    if (isCurrentlyDownloading || GetAvailableSpace() < kMobileDataFreeMegabytes || forceLowStorage) co_return;
    const LevelOrder* order = LevelOrder::instance.get();
    const int active = order ? order->activeLevelIndex : 0;
    const int lastDownloaded = order ? order->GetIndexLastDownloadedLevel() : 0;
    // Aims to have kSilentLevelsAhead levels downloaded beyond the active one. If that constant
    // were 3, with level 5 active and level 6 the last downloaded, the count would be 5 + 3 - 6 =
    // 2. With level 9 the last downloaded it would be -1, which is raised to 1, so at least one
    // level is asked for.
    const int count = std::max(active + kSilentLevelsAhead - lastDownloaded, 1);
    Debug::Log("LEVELS DownloadNextXLevelsSilent : " + std::to_string(count) + " last downloaded : " +
               std::to_string(lastDownloaded) + " active : " + std::to_string(active) +
               " online levels count : " + std::to_string(onlineLevels.size()));
    StopRoutine(_downloadNextXLevelsSilent);
    _downloadNextXLevelsSilent = StartRoutine(DownloadNextXLevelsSilent(count));
  } else {
    Debug::Log("AssetManagement Connected via WiFi/Wired");
    // On a local network the whole list is fetched instead of a few levels; DownloadAllLevels
    // tests the free space before each one.
    if (!isCurrentlyDownloading) StartRoutine(DownloadAllLevels());
  }
}

// Decides whether a level's content is on the device: its labels must be located and nothing may
// be left to download. A level that fails either test is marked NotDownloaded and listed in
// onlineLevels for the download routines.
engine::Routine AssetManagementController::CheckLevelDownloadState(SingleLevel* levelPointer, engine::MergeMode mode) {
  const engine::Ref<SingleLevel> level(levelPointer);
  if (!level) co_return;
  const std::string name = level->levelName;
  Debug::Log("Loading.. checking level " + name);
  bool ready = true;
  engine::ContentSystem& content = engine::ContentSystem::Get();
  auto locate = content.Locate(level->GetLabelsForDownload(), mode);
  co_await locate;
  if (!locate->succeeded()) ready = false;
  // The size is asked for even after a failed locate, but ready is false by then and no answer
  // sets it back to true.
  auto size = content.GetDownloadSize(locate->result());
  co_await size;
  if (!size->succeeded() || size->result() > 0) ready = false;
  // The level may have been destroyed while the requests were awaited, so the reference is tested
  // again before use.
  if (!level) co_return;
  if (ready) {
    Debug::Log("Loading.. checking level ready " + name);
    // Fetched, but the run may have ended before the state was saved.
    if (level->downloadState == DownloadState::NotDownloaded) level->SetDownloadState(DownloadState::Downloaded);
    co_return;
  }
  level->SetDownloadState(DownloadState::NotDownloaded);
  // The search keeps one entry per level when the check runs again; a second entry would use up a
  // place in a counted batch.
  if (std::find(onlineLevels.begin(), onlineLevels.end(), level) == onlineLevels.end()) onlineLevels.push_back(level);
  Debug::Log("Loading.. checking level failed " + name);
}

void AssetManagementController::NoInternetOnLevelLoadShown() {
  // One loop at a time: every failed load pass calls in here again.
  StopRoutine(kRepeatRoutine);
  StartRoutine(kRepeatRoutine);
}

void AssetManagementController::StopCheckingOnRepeat() {
  // Raising the generation makes a round whose probe is still out end without touching the dialog,
  // since CheckInternetOnRepeat compares it with the number it took at its start.
  ++repeatGeneration_;
  StopRoutine(kRepeatRoutine);
}

void AssetManagementController::LevelFinishedReaction() { LevelsLoaded(false); }

void AssetManagementController::DownloadNextLevelsFromDialog(int count, DownloadDialog* returnHere) {
  // One dialog batch at a time: a request made while another is running is dropped, not queued.
  if (downloadFromDialogStarted) return;
  StartRoutine(DownloadNextXLevels(count, returnHere));
}

void AssetManagementController::GetDownloadSizeFromDialog(int count, DownloadDialog* returnHere) {
  StartRoutine(GetSizeNextXLevels(count, returnHere));
}

// ---- the network ----

engine::Routine AssetManagementController::checkInternetConnection(std::function<void(bool)> callback) {
  // Without a test address the device's own network state is the answer, given without any wait.
  // With one, the request itself must succeed. The callback is called once on either path.
  if (testAdrress.empty()) {
    callback(engine::Device::reachability() != engine::NetworkReachability::NotReachable);
    co_return;
  }
  auto request = engine::WebRequest::Get(testAdrress);
  co_await request;
  callback(request->result == engine::WebRequest::Result::Success);
}

// One round of the repeated check: wait, probe, then either close the dialog or call
// NoInternetOnLevelLoadShown, which begins the next round. The repetition ends with the first
// successful probe or with StopCheckingOnRepeat.
engine::Routine AssetManagementController::CheckInternetOnRepeat() {
  const uint64_t generation = repeatGeneration_;
  co_await engine::WaitForSeconds(kProbeInterval);
  auto connected = std::make_shared<bool>(false);
  engine::Routine probe = checkInternetConnection([connected](bool answer) { *connected = answer; });
  co_await probe;
  if (generation != repeatGeneration_) co_return;  // stopped while the probe was out
  if (*connected)
    CloseDialog(DialogIDs::NoInternetLevelDialog);
  else
    NoInternetOnLevelLoadShown();
}

// ---- downloads ----

engine::Routine AssetManagementController::PreloadAssetsCoroutine(std::vector<std::string> labels,
                                                                  engine::MergeMode mode, SingleLevel* levelPointer,
                                                                  std::shared_ptr<bool> succeeded) {
  // The download is tried only if the locate succeeded, and the level is marked only if both did.
  // The level may be null or destroyed meanwhile: the content is still fetched, but no state is
  // set.
  const engine::Ref<SingleLevel> level(levelPointer);
  currentPercentageDone = 0;
  engine::ContentSystem& content = engine::ContentSystem::Get();
  auto locate = content.Locate(std::move(labels), mode);
  co_await locate;
  bool ok = locate->succeeded();
  if (ok) {
    auto download = content.Download(locate->result());
    co_await download;
    ok = download->succeeded();
  }
  if (ok) {
    if (level) level->SetDownloadState(DownloadState::Downloaded);
    Debug::Log("downloadSuccess");
  } else {
    Debug::Log("downloadFailed");
    // Only raised here; DownloadNextXLevels and DownloadNextXLevelsSilent lower it when they
    // start.
    downloadFailed = true;
  }
  if (succeeded) *succeeded = ok;
}

engine::Routine AssetManagementController::DownloadLevel(engine::Ref<SingleLevel> level, std::shared_ptr<bool> succeeded) {
  // A missing level reports failure, which ends a DownloadNextLevels batch at that entry.
  if (!level) {
    if (succeeded) *succeeded = false;
    co_return;
  }
  engine::Routine download =
      PreloadAssetsCoroutine(level->GetLabelsForDownload(), engine::MergeMode::Union, level.get(), std::move(succeeded));
  co_await download;
}

engine::Routine AssetManagementController::DownloadAllLevels() {
  isCurrentlyDownloading = true;
  Debug::Log(kRule);
  // The loop uses an index and reads the size anew each round, because levels can be added while a
  // download is awaited and that could invalidate iterators. The outcome is not asked for, so a
  // failed level does not stop the ones after it.
  for (size_t i = 0; i < onlineLevels.size(); ++i) {
    const engine::Ref<SingleLevel> level = onlineLevels[i];
    Debug::Log("AssetManagement Downloading online level: " + NameOf(level));
    if (GetAvailableSpace() > kLevelFreeMegabytes) {
      engine::Routine download = DownloadLevel(level, nullptr);
      co_await download;
      Debug::Log(kRule + " " + std::to_string(i));
    } else {
      isCurrentlyDownloading = false;
      Debug::Log("AssetManagement no more space");
      break;
    }
  }
  Debug::Log("AssetManagement All levels downloaded");
  co_await engine::WaitForFrame();
  isCurrentlyDownloading = false;
  RefreshLevelsList();
}

// Downloads the first count levels of the list in turn and stops at the first failure or lack of
// space, leaving false in succeeded, which must not be null. With an empty list or a count of 0
// the outcome is true. Finished levels stay listed, because removing one here would move the next
// level to its index and the loop would pass over it.
engine::Routine AssetManagementController::DownloadNextLevels(int count, std::shared_ptr<bool> succeeded,
                                                              std::function<void(int)> levelDone) {
  *succeeded = true;
  for (int i = 0; i < count && i < int(onlineLevels.size()); ++i) {
    const engine::Ref<SingleLevel> level = onlineLevels[i];
    Debug::Log("Downloading online level: " + NameOf(level));
    // Tested before each level, as the earlier downloads use up space. Exactly kLevelFreeMegabytes
    // is too little, as in DownloadAllLevels.
    if (GetAvailableSpace() <= kLevelFreeMegabytes) {
      downloadFailed = true;
      *succeeded = false;
      Debug::Log("no more space");
      co_return;
    }
    engine::Routine download = DownloadLevel(level, succeeded);
    co_await download;
    if (!*succeeded) co_return;
    // Reports the number of finished levels, not the index: a full batch of 3 gives 1, 2, 3. A
    // failed level is not reported.
    if (levelDone) levelDone(i + 1);
  }
}

engine::Routine AssetManagementController::DownloadNextXLevelsSilent(int count) {
  Debug::Log("LEVELS KORUTINA DownloadNextXLevelsSilent count : " + std::to_string(count) +
             " onlineLevels.Count : " + std::to_string(onlineLevels.size()));
  downloadFailed = false;
  isCurrentlyDownloading = true;
  // DownloadNextLevels needs somewhere to write its outcome; it is not read here, and a failure
  // remains visible in downloadFailed.
  auto succeeded = std::make_shared<bool>(false);
  engine::Routine batch = DownloadNextLevels(count, succeeded, nullptr);
  co_await batch;
  RefreshLevelsList();
  isCurrentlyDownloading = false;
}

// Runs a batch on behalf of a dialog. The dialog is held by reference and tested before each use,
// so the download carries on if the dialog is destroyed meanwhile.
engine::Routine AssetManagementController::DownloadNextXLevels(int count, engine::Ref<DownloadDialog> returnHere) {
  downloadFromDialogStarted = true;
  downloadFailed = false;
  // This batch's own outcome decides the dialog's face: a background routine may reset
  // downloadFailed meanwhile.
  auto succeeded = std::make_shared<bool>(false);
  engine::Routine batch = DownloadNextLevels(count, succeeded, [returnHere](int done) {
    if (DownloadDialog* dialog = returnHere.get()) dialog->SetProgress(done);
  });
  co_await batch;
  if (DownloadDialog* dialog = returnHere.get()) {
    if (*succeeded)
      dialog->DownloadComplete();
    else
      dialog->DownloadFailed();
  }
  // Lowered only after the dialog has been told, so a new batch requested directly from within
  // DownloadComplete or DownloadFailed is still dropped.
  downloadFromDialogStarted = false;
  RefreshLevelsList();
}

engine::Routine AssetManagementController::DownloadSingleLevel(SingleLevel* levelPointer) {
  const engine::Ref<SingleLevel> level(levelPointer);
  isCurrentlyDownloading = true;
  engine::Routine download = DownloadLevel(level, nullptr);
  co_await download;
  isCurrentlyDownloading = false;
  // Takes the level off the list if the download succeeded; one still marked NotDownloaded stays
  // listed for a later try.
  RefreshLevelsList();
}

// Leaves its answer in lastSize, in bytes: 0 means nothing to fetch and -1 that the query failed.
// Callers read it after awaiting the routine.
engine::Routine AssetManagementController::GetDownloadSizeCoroutine(std::vector<std::string> labels,
                                                                    engine::MergeMode mode, bool /*saveResult*/) {
  engine::ContentSystem& content = engine::ContentSystem::Get();
  auto locate = content.Locate(std::move(labels), mode);
  co_await locate;
  if (!locate->succeeded()) {
    Debug::Log(engine::OperationStatusName(locate->status()));
    lastSize = -1;
    content.Release(locate);
    co_return;
  }
  auto size = content.GetDownloadSize(locate->result());
  co_await size;
  Debug::Log(engine::OperationStatusName(size->status()));
  lastSize = size->succeeded() ? size->result() : -1;
  // Released only after the result has been read. The early return above releases the locate
  // alone, as no size request exists at that point.
  content.Release(size);
  content.Release(locate);
}

engine::Routine AssetManagementController::GetSizeNextXLevels(int count, engine::Ref<DownloadDialog> returnHere) {
  std::vector<std::string> labels;
  // Takes the same entries as DownloadNextLevels would, the first count of the list, so that the
  // size shown belongs to the batch the dialog can start. Missing levels add no labels.
  for (int i = 0; i < count && i < int(onlineLevels.size()); ++i)
    if (onlineLevels[i])
      for (std::string& label : onlineLevels[i]->GetLabelsForDownload()) labels.push_back(std::move(label));
  engine::Routine query = GetDownloadSizeCoroutine(std::move(labels), engine::MergeMode::Union, true);
  co_await query;
  // Both 0 and the -1 of a failed query fall back to the default size. Otherwise bytes become
  // decimal megabytes: 52500000 gives 52.5.
  const float megabytes = lastSize >= 1 ? float(double(lastSize) / 1000000.0) : kDefaultDialogSizeMegabytes;
  if (returnHere) returnHere->SetSizeOfDownload(megabytes);
}

// ---- helpers ----

void AssetManagementController::RefreshLevelsList() {
  // Runs from the end, so an erased entry shifts only entries already visited. The index is
  // compared before it is lowered: three entries are visited as 2, 1, 0, and an empty list not at
  // all.
  for (size_t i = onlineLevels.size(); i-- > 0;)
    if (!onlineLevels[i] || onlineLevels[i]->downloadState == DownloadState::Downloaded)
      onlineLevels.erase(onlineLevels.begin() + std::ptrdiff_t(i));
}

int AssetManagementController::GetAvailableSpace() {
  const int64_t mb = engine::Device::FreeDiskMegabytes();
  // The clamp comes before the cast, so a 64-bit value beyond the range of int becomes the largest
  // int instead of wrapping, and a negative one becomes 0.
  return int(std::clamp<int64_t>(mb, 0, std::numeric_limits<int>::max()));
}

void AssetManagementController::CleanCache() {
  engine::ContentSystem& content = engine::ContentSystem::Get();
  // If the cache cannot be cleared, the levels' states and the list are left as they are.
  if (!content.ClearCache()) {
    Debug::Log("AssetManagement Cache is being used.");
    return;
  }
  Debug::Log("AssetManagement Successfully cleaned the cache.");
  // The levels whose content was in the cache are to be fetched again: marked and listed as the
  // launch check marks and lists them.
  const LevelOrder* order = LevelOrder::instance.get();
  if (!order) return;
  for (const engine::Ref<SingleLevel>& level : order->defaultLevels) {
    // Only a level marked Downloaded that now lacks content is reset; one whose content is still
    // available without the cache keeps its state.
    if (!level || level->downloadState != DownloadState::Downloaded || !HasContentToFetch(*level)) continue;
    level->SetDownloadState(DownloadState::NotDownloaded);
    if (std::find(onlineLevels.begin(), onlineLevels.end(), level) == onlineLevels.end()) onlineLevels.push_back(level);
  }
}

// Looks through the locations of the level's labels and what they depend on, and stops at the
// first one that is not available. It reads the catalog directly, so the answer comes without
// awaiting a request. A level with no locations gives false and is therefore not listed again by
// CleanCache.
bool AssetManagementController::HasContentToFetch(const SingleLevel& level) {
  engine::ContentSystem& content = engine::ContentSystem::Get();
  for (const engine::ContentLocation& location : content.catalog().Locate(level.GetLabelsForDownload(), engine::MergeMode::Union))
    for (const engine::ContentLocation* needed : content.catalog().WithDependencies(location, nullptr))
      if (!content.IsAvailable(*needed)) return true;
  return false;
}

// The strings are the names these members are registered under. The compiler does not compare them
// with the members, so renaming a member leaves its string unchanged.
ENGINE_REGISTER_TYPE(AssetManagementController) {
  t.Field("onlineLevels", &AssetManagementController::onlineLevels);
  t.Field("numberOfDownloadedLockedLevels", &AssetManagementController::numberOfDownloadedLockedLevels);
  t.Field("forceWall", &AssetManagementController::forceWall);
  t.Field("forceOffline", &AssetManagementController::forceOffline);
  t.Field("forceLowStorage", &AssetManagementController::forceLowStorage);
  t.Field("forceMobileData", &AssetManagementController::forceMobileData);
  t.Field("testAdrress", &AssetManagementController::testAdrress);
  t.Field("lastSize", &AssetManagementController::lastSize);
  t.Field("currentPercentageDone", &AssetManagementController::currentPercentageDone);
  t.Field("isCurrentlyDownloading", &AssetManagementController::isCurrentlyDownloading);
  t.Field("downloadFromDialogStarted", &AssetManagementController::downloadFromDialogStarted);
  t.Field("downloadFailed", &AssetManagementController::downloadFailed);
  t.Method("DidHitTheWall", &AssetManagementController::DidHitTheWall);
  t.Method("LevelsLoaded", &AssetManagementController::LevelsLoaded);
  t.Method("NoInternetOnLevelLoadShown", &AssetManagementController::NoInternetOnLevelLoadShown);
  t.Method("StopCheckingOnRepeat", &AssetManagementController::StopCheckingOnRepeat);
  t.Method("LevelFinishedReaction", &AssetManagementController::LevelFinishedReaction);
  t.Method("CheckInternetOnRepeat", &AssetManagementController::CheckInternetOnRepeat);
  t.Method("DownloadAllLevels", &AssetManagementController::DownloadAllLevels);
  t.Method("DownloadNextXLevelsSilent", &AssetManagementController::DownloadNextXLevelsSilent);
  t.Method("RefreshLevelsList", &AssetManagementController::RefreshLevelsList);
  t.Method("GetAvailableSpace", &AssetManagementController::GetAvailableSpace);
  t.Method("CleanCache", &AssetManagementController::CleanCache);
}
