#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_catalog.h"
#include "engine/content/content_operation.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "shell/dialog_ids.h"

class DownloadDialog;
class SingleLevel;

// The level download manager. It keeps the levels whose content is not on the device, probes the
// network, downloads levels in the background (all of them on a local network, about ten ahead
// of the player on mobile data), checks free storage before each level, and at the wall opens
// the dialog that says what is missing: storage, a connection, or consent to download. While a
// level load fails for want of content it probes the network every second and closes the
// no-internet dialog once the connection is back.
//
// Downloads go through the content system, which checks every file against the catalog's size
// and hash before it enters the cache; a level is marked Downloaded only after all of its
// content arrived.
class AssetManagementController : public engine::Component {
  ENGINE_TYPE(AssetManagementController, engine::Component)

 public:
  static constexpr int kWallFreeMegabytes = 40;          // below: the clear-space dialog
  static constexpr int kMobileDataFreeMegabytes = 6;     // below: no silent download starts
  static constexpr int kLevelFreeMegabytes = 4;          // at or below: no further level is fetched
  static constexpr int kSilentLevelsAhead = 10;
  static constexpr float kDefaultDialogSizeMegabytes = 20;
  static constexpr float kProbeInterval = 1;
  static constexpr const char* kDefaultProbeAddress = "https://www.example.com/";
  static constexpr const char* kRepeatRoutine = "CheckInternetOnRepeat";

  // The first controller created; a later copy destroys its object.
  static inline engine::Ref<AssetManagementController> instance;
  // Not used.
  std::shared_ptr<engine::DownloadOperation> preloadOp;
  // The levels whose content is not on the device, in the order the launch check found them.
  std::vector<engine::Ref<SingleLevel>> onlineLevels;
  // Not used.
  int numberOfDownloadedLockedLevels = 0;
  // Test switches: behave as if the wall were hit, the network down, storage short, or the
  // connection mobile data.
  bool forceWall = false;
  bool forceOffline = false;
  bool forceLowStorage = false;
  bool forceMobileData = false;
  // The connectivity probe: any address that answers a GET without error while the device is
  // online. Empty: no web probe, the device's reachability answers (for content served from a
  // folder).
  std::string testAdrress = kDefaultProbeAddress;
  // The last download size found, in bytes; -1 when the query failed.
  int64_t lastSize = 0;
  float currentPercentageDone = 0;
  // A background download (all levels, the next levels silently, or one level) is running.
  bool isCurrentlyDownloading = false;
  // A download started from a consent dialog is running.
  bool downloadFromDialogStarted = false;
  // The last batch download failed (no space, or the content system reported a failure).
  bool downloadFailed = false;
  engine::RoutineHandle _downloadNextXLevelsSilent;

  void Awake() override;
  void OnDestroy() override;

  // ---- entry points ----
  // The player has run out of playable levels.
  virtual bool DidHitTheWall();
  // The decision point after the launch check (true: never a wall dialog) or a level-done flow,
  // a start of the active level or a level-select play at the wall (false).
  virtual void LevelsLoaded(bool onGameStarted);
  // The launch check of one level: a level whose content still has bytes to fetch is marked
  // NotDownloaded and listed; a ready level stored NotDownloaded is marked Downloaded.
  virtual engine::Routine CheckLevelDownloadState(SingleLevel* level, engine::MergeMode mode);
  // A level load failed for want of content: starts the repeated connectivity check.
  virtual void NoInternetOnLevelLoadShown();
  // Stops the repeated connectivity check for good, a probe in flight included.
  virtual void StopCheckingOnRepeat();
  // The level-done flow has ended.
  virtual void LevelFinishedReaction();
  void DownloadNextLevelsFromDialog(int count, DownloadDialog* returnHere);
  void GetDownloadSizeFromDialog(int count, DownloadDialog* returnHere);

  // ---- timed routines ----
  engine::Routine DownloadAllLevels();
  engine::Routine DownloadNextXLevels(int count, engine::Ref<DownloadDialog> returnHere);
  engine::Routine DownloadNextXLevelsSilent(int count);
  engine::Routine DownloadSingleLevel(SingleLevel* level);
  // Downloads everything the labels locate; on success the level is marked Downloaded. When
  // given, `succeeded` receives the outcome.
  engine::Routine PreloadAssetsCoroutine(std::vector<std::string> labels, engine::MergeMode mode, SingleLevel* level,
                                         std::shared_ptr<bool> succeeded = nullptr);
  engine::Routine GetDownloadSizeCoroutine(std::vector<std::string> labels, engine::MergeMode mode, bool saveResult);
  engine::Routine GetSizeNextXLevels(int count, engine::Ref<DownloadDialog> returnHere);
  // A GET of the probe address; the callback hears whether it ended without an error.
  engine::Routine checkInternetConnection(std::function<void(bool)> callback);
  engine::Routine CheckInternetOnRepeat();

  // ---- helpers ----
  // Drops every Downloaded level from onlineLevels.
  void RefreshLevelsList();
  // Free megabytes where the game keeps its data.
  int GetAvailableSpace();
  // Clears the download cache; the levels it held are marked NotDownloaded and listed online again.
  void CleanCache();

 private:
  bool OnMobileData() const;
  // Whether some content of the level (or what it depends on) is not on the device.
  static bool HasContentToFetch(const SingleLevel& level);
  // PreloadAssetsCoroutine over the level's download labels (a union); a missing level fails.
  engine::Routine DownloadLevel(engine::Ref<SingleLevel> level, std::shared_ptr<bool> succeeded);
  // The first `count` online levels one after another, each only while more than 4 MB are free;
  // ends at the first level that fails or when space runs out (`succeeded` false, and
  // downloadFailed set). `levelDone` hears the number of levels done after each one.
  engine::Routine DownloadNextLevels(int count, std::shared_ptr<bool> succeeded, std::function<void(int)> levelDone);
  engine::Routine LevelsLoadedRoutine(bool onGameStarted);
  static void ShowDialog(DialogIDs id);
  static void CloseDialog(DialogIDs id);

  // Bumped by StopCheckingOnRepeat: a probe answer of an earlier loop is ignored.
  uint64_t repeatGeneration_ = 0;
};
