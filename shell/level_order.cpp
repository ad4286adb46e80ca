/*
 * Keeps the order in which levels are played and moves the player through it. At start the default
 * list is sorted by a saved list of names, then regrouped by progress into finalLevels, so that
 * must be built before anything loads by index. activeLevelIndex marks the frontier and
 * startedLevelIndex the level last started, which may be a replay; both are positions in
 * finalLevels. A level's end arrives as a reaction, which closes the level, asks for the done
 * dialog and moves the frontier. Closing that dialog loads the level at the frontier.
 */
#include "shell/level_order.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/preferences.h"
#include "engine/ui/rich_text.h"
#include "guidance/hint_hand_controller.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/input_manager.h"
#include "level/reactions/reaction_controller.h"
#include "presentation/blur_renderer.h"
#include "services/audio_ads_manager.h"
#include "shell/asset_management_controller.h"
#include "shell/level_manager.h"
#include "shell/loading_panel.h"
#include "shell/localize_me.h"
#include "shell/ui_manager.h"

using engine::Debug;
using engine::Preferences;
using LevelState = SingleLevel::LevelState;

namespace {

// LevelFinishedReaction compares reaction ids with these two strings exactly, so a reaction that
// ends a level must carry the same spelling and case.
const char* const kFinishLevel = "Finish level";
const char* const kLevelSkipped = "Level Skipped";

// Like the other singleton helpers below, this does nothing when its instance is absent, so
// callers need no check of their own.
void ReturnCameraToDefault() {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->ReturnToDefault();
}

void ForceReleaseTouch() {
  if (InputManager* input = InputManager::instance.get()) input->ForceRelease();
}

void DeselectAssetBar() {
  if (AssetBar* bar = AssetBar::instance.get()) bar->Deselect(false);
}

void ShowBlurOverNextHide() {
  if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->ShowBlurAndDisableNextHideBlur();
}

void ShowDialog(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->showDialog.Invoke(id);
}

void CloseDialog(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.Invoke(id);
}

// Compares by pointer, not by name, so two different levels that share a name both keep their
// place in the list.
bool Contains(const std::vector<engine::Ref<SingleLevel>>& list, const SingleLevel* level) {
  return std::any_of(list.begin(), list.end(), [level](const auto& r) { return r.get() == level; });
}

}  // namespace

// ---- saved order ----

std::string LevelOrder::LevelsOrderList::GetJson() const { return engine::JsonRecords::ToJson(*this); }

// Reads into this object itself and returns false when the text cannot be read, so a caller that
// wants its old contents back must hold a copy.
bool LevelOrder::LevelsOrderList::LoadFromJson(const std::string& json) {
  return engine::JsonRecords::FromJsonOverwrite(json, *this);
}

// ---- life ----

LevelOrder::LevelOrder() { instance = this; }

// Sorts the levels and begins loading before it listens for level ends. The listener handle is
// kept because OnDestroy needs it to unsubscribe, and the lambda holds a raw this.
void LevelOrder::Start() {
  SortLevelsByOrder(true);
  if (ReactionController* reactions = ReactionController::instance.get())
    reactionListener_ = reactions->hint.AddListener(
        [this](std::string id, ReactionObject::CompletionType type) { LevelFinishedReaction(std::move(id), type); },
        this);
  else
    Debug::LogWarning("LevelOrder: no reaction controller; level ends are not heard");
}

void LevelOrder::OnDestroy() {
  if (ReactionController* reactions = ReactionController::instance.get()) reactions->hint.RemoveListener(reactionListener_);
  // Clears the singleton only if it still points here, so a newer LevelOrder that has taken over
  // stays registered.
  if (instance == this) instance.reset();
}

// ---- launch ----

void LevelOrder::SortLevelsByOrder(bool loadLevelAfterGenerate) {
  LevelsOrderList authored;
  for (const auto& level : defaultLevels)
    if (level) authored.levelNames.push_back(level->levelName);
  // Without a saved key this copy is used as it stands, and authored remains untouched as the
  // fallback if reading the saved order fails.
  LevelsOrderList order = authored;
  if (Preferences::HasKey(kOrderKey) && !order.LoadFromJson(Preferences::GetString(kOrderKey))) {
    // A saved order that cannot be read: the authored order stands and the key is left alone.
    Debug::LogWarning(std::string("LevelOrder: the saved \"") + kOrderKey + "\" is " +
                      Preferences::store().Describe(kOrderKey) + ", not a level order; using the authored order");
    order = authored;
  }

  // The full list is set aside because defaultLevels is emptied and refilled from it. Saved names
  // that match no level add nothing.
  tempOrderLevels = defaultLevels;
  defaultLevels.clear();
  for (const std::string& name : order.levelNames)
    for (const auto& level : tempOrderLevels)
      // A name saved twice places its level once.
      if (level && level->levelName == name && !Contains(defaultLevels, level.get())) defaultLevels.push_back(level);

  // Fewer levels placed than before means the saved order left some out. With A, B, C authored and
  // C, A saved, the loop above gives C, A; B is appended and C, A, B is saved. Null entries also
  // make the list shorter, so they are dropped and the order is saved again.
  if (defaultLevels.size() < tempOrderLevels.size()) {
    for (const auto& level : tempOrderLevels)
      if (level && !Contains(defaultLevels, level.get())) defaultLevels.push_back(level);
    LevelsOrderList updated;
    for (const auto& level : defaultLevels) updated.levelNames.push_back(level->levelName);
    Preferences::SetString(kOrderKey, updated.GetJson());
  }
  GenerateLevels(loadLevelAfterGenerate);
}

// Rebuilds finalLevels in groups: completed and skipped levels, the first active one, those in a
// final state, then the locked ones. Inside a group the order of defaultLevels is kept, so an
// index in one list need not fit the other.
void LevelOrder::GenerateLevels(bool loadLevelAfterGenerate) {
  finalLevels.clear();
  for (const auto& level : defaultLevels) {
    if (!level) continue;
    level->LoadLevelState();
    level->LoadDownloadState();
    // Has to follow LoadLevelState, which would otherwise replace the forced state with the loaded
    // one.
    if (unlockAllLevels) level->levelState = LevelState::Completed;
  }
  // Runs after the states are loaded and forced, so the requested level still becomes active when
  // unlockAllLevels is set. The exchange empties launchLevel, so a later rebuild does not apply
  // the request again.
  if (!launchLevel.empty()) ApplyLaunchLevel(std::exchange(launchLevel, {}));
  std::vector<SingleLevel*> levels;
  for (const auto& level : defaultLevels)
    if (level) levels.push_back(level.get());

  for (SingleLevel* level : levels)
    if (level->levelState == LevelState::Completed || level->levelState == LevelState::Skipped)
      finalLevels.emplace_back(level);

  // Kept so that the last loop can tell the frontier from further active levels. It is non-null
  // whenever that loop meets an active level, because this search would have found one first.
  SingleLevel* firstActive = nullptr;
  for (SingleLevel* level : levels)
    if (level->levelState == LevelState::Active) {
      firstActive = level;
      finalLevels.emplace_back(level);
      Debug::Log("Level order nasao aktivan: " + level->levelName);
      foundActive = true;
      // The frontier is the entry just added. After three completed levels, for example, it lands
      // at index 3.
      activeLevelIndex = int(finalLevels.size()) - 1;
      break;
    }

  // A final state marks a level that ended the list when it was passed. If levels now follow it,
  // it goes back to completed or skipped and ContinueLoading can open the next locked one. With A
  // completed, B final finished and C locked, B becomes completed and C is activated at index 2.
  for (size_t i = 0; i < levels.size(); ++i) {
    SingleLevel* level = levels[i];
    const bool finished = level->levelState == LevelState::FinalFinished;
    if (!finished && level->levelState != LevelState::FinalSkipped) continue;
    finalLevels.emplace_back(level);
    // Still last in the list, so there is nothing new to open and this level stays the frontier in
    // its final state.
    if (level == levels.back()) {
      Debug::Log("Level order i dalje je zadnji nivo, nisu dodavani novi nivoi: " + level->levelName);
      foundActive = true;
      activeLevelIndex = int(finalLevels.size()) - 1;
      break;
    }
    level->SetLevelState(finished ? LevelState::Completed : LevelState::Skipped);
    Debug::Log("Level order dodati su novi nivoi, sledeci zakljucan postaje aktivan a ovaj se vraca na completed/skipped");
  }

  for (SingleLevel* level : levels) {
    if (level->levelState == LevelState::Active && level != firstActive) {
      // Only one frontier: a further active level waits with the locked ones (in memory only).
      Debug::LogWarning("Level order: " + level->levelName + " is active besides " + firstActive->levelName +
                        "; it counts as locked");
      level->levelState = LevelState::Locked;
    }
    if (level->levelState == LevelState::Locked) finalLevels.emplace_back(level);
  }

  if (loadLevelAfterGenerate) {
    if (LoadingPanel* panel = LoadingPanel::instance.get()) panel->ShowLoading();
    ContinueLoading();
  }
}

// Makes the named level the frontier: unpassed levels before it become completed, and an active
// level after it becomes locked. Later levels that are already passed keep their state and are
// grouped ahead of it. In A, B, C, D with D completed and C locked, asking for B gives A, D, B, C,
// with B at index 2.
void LevelOrder::ApplyLaunchLevel(const std::string& name) {
  size_t at = 0;
  while (at < defaultLevels.size() && !(defaultLevels[at] && defaultLevels[at]->levelName == name)) ++at;
  // An unknown name changes no state, so the loaded progress decides the frontier as usual.
  if (at == defaultLevels.size()) {
    Debug::LogError("LevelOrder: no level named " + Debug::Excerpt(name) + " in the play list; the saved progress is played");
    return;
  }
  Debug::Log("LevelOrder: playing " + name + " next, as asked at launch");
  for (size_t i = 0; i < defaultLevels.size(); ++i) {
    SingleLevel* level = defaultLevels[i].get();
    if (!level) continue;
    const LevelState state = level->levelState;
    if (i < at && state != LevelState::Completed && state != LevelState::Skipped) level->SetLevelState(LevelState::Completed);
    if (i == at) level->SetLevelState(LevelState::Active);
    if (i > at && state == LevelState::Active) level->SetLevelState(LevelState::Locked);
  }
}

// When no frontier was found while grouping, the first locked level becomes it. If none is locked,
// activeLevelIndex keeps its value. The level is then loaded from the scene's level manager or
// from the play list, depending on loadFromScene.
void LevelOrder::ContinueLoading() {
  Debug::Log("Loading.. ContinueAfterDownloadCheck");
  if (!foundActive) {
    foundActive = true;
    for (size_t i = 0; i < finalLevels.size(); ++i)
      if (finalLevels[i] && finalLevels[i]->levelState == LevelState::Locked) {
        activeLevelIndex = int(i);
        finalLevels[i]->SetLevelActive();
        break;
      }
  }
  if (loadFromScene)
    LoadLevelFromScene();
  else
    SpawnActiveLevel();
}

// Puts the frontier on the loader without marking it as started. ActiveLevelStarted does that
// later, setting startedLevelIndex and isActiveLevelPlaying.
void LevelOrder::SpawnActiveLevel() {
  SingleLevel* level = Entry(activeLevelIndex, "SpawnActiveLevel");
  if (!level) return;
  Debug::Log("SpawnActiveLevel " + level->levelName);
  ReturnCameraToDefault();
  LoadOnLoader(level, activeLevelIndex);
  SetLevelText(activeLevelIndex);
}

// Takes the level already set on the manager as the one to play. If it is in the play list, the
// frontier moves to it before it is destroyed and loaded afresh; otherwise the indices stay as
// they were.
void LevelOrder::LoadLevelFromScene() {
  if (!levelManager) {
    Debug::LogError("LevelOrder: no level manager to load from");
    return;
  }
  SingleLevel* level = levelManager->singleLevel.get();
  if (level)
    for (size_t i = 0; i < finalLevels.size(); ++i)
      if (finalLevels[i].get() == level) {
        activeLevelIndex = int(i);
        level->SetLevelActive();
      }
  if (level) levelManager->DestroyCurrent();
  ReturnCameraToDefault();
  levelManager->LoadLevel();
}

// Both fetch outcomes rebuild the lists from the saved order and pass false, so no loading panel
// is shown and no level is loaded by the rebuild.
void LevelOrder::FetchLevelOrderFailed() { SortLevelsByOrder(false); }

void LevelOrder::FetchLevelOrderCompleted() { SortLevelsByOrder(false); }

// ---- play ----

void LevelOrder::ActiveLevelStarted() {
  StartCheckAllLevelsDownloadState();
  if (AssetManagementController* downloads = AssetManagementController::instance.get())
    if (downloads->DidHitTheWall()) {
      downloads->LevelsLoaded(false);
      return;
    }
  SingleLevel* active = Entry(activeLevelIndex, "ActiveLevelStarted");
  if (!active) return;
  if (levelManager && levelManager->singleLevel) {
    SingleLevel* loaded = levelManager->singleLevel.get();
    Debug::Log("<color=white>ACTIVE LEVEL STARTED startedLevelIndex : " + std::to_string(startedLevelIndex) +
               " activelevelIndex : " + std::to_string(activeLevelIndex) + " A SINGLE LEVEL NIJE NULL : " +
               std::to_string(loaded->levelIndex) + " ZOVE SE : " + loaded->levelName + "</color>");
    // Loads again only when neither the loaded level nor the last started one is the frontier.
    // With the frontier at 5 and a replay of 2 on the loader, both differ and level 5 is loaded.
    // After ExitNotFinishedLevel the loaded level already carries index 5, so it is kept.
    if (loaded->levelIndex != activeLevelIndex && startedLevelIndex != activeLevelIndex) {
      levelManager->DestroyCurrent();
      ReturnCameraToDefault();
      levelManager->singleLevel = active;
      active->levelIndex = activeLevelIndex;
      ShowBlurOverNextHide();
      levelManager->LoadLevel();
    }
  }
  isActiveLevelPlaying = true;
  startedLevelIndex = activeLevelIndex;
  active->LevelStarted();
  Debug::Log("<color=white>ACTIVE LEVEL STARTED 1 startedLevelIndex : " + std::to_string(startedLevelIndex) +
             " activelevelIndex : " + std::to_string(activeLevelIndex) + "</color>");
}

// Starts a chosen level, either a replay or the frontier. The index and playing flag are set
// first, since LevelFinishedReaction and MoveOn rely on them to decide which level ended and
// whether the frontier moves.
void LevelOrder::SpawnLevelByIndex(int index, bool forceLoad) {
  SingleLevel* level = Entry(index, "SpawnLevelByIndex");
  if (!level) return;
  startedLevelIndex = index;
  isActiveLevelPlaying = index == activeLevelIndex;
  // Choosing the frontier without forceLoad records the choice and loads nothing, and LevelStarted
  // is not called on this path.
  if (isActiveLevelPlaying && !forceLoad) return;
  ReturnCameraToDefault();
  LoadOnLoader(level, index);
  SetLevelText(index);
  level->LevelStarted();
}

void LevelOrder::RestartLevel() {
  ForceReleaseTouch();
  DeselectAssetBar();
  // Forces the load, because the frontier would otherwise return early and keep its current run.
  SpawnLevelByIndex(startedLevelIndex, true);
}

// Leaving a replay puts the frontier level back on the loader. If the frontier itself was being
// played, it stays loaded. The started index is left alone until a level is started again.
void LevelOrder::ExitNotFinishedLevel() {
  ForceReleaseTouch();
  ReturnCameraToDefault();
  if (isActiveLevelPlaying) return;
  SingleLevel* active = Entry(activeLevelIndex, "ExitNotFinishedLevel");
  if (!active) return;
  ShowBlurOverNextHide();
  LoadOnLoader(active, activeLevelIndex);
  SetLevelText(activeLevelIndex);
}

void LevelOrder::LevelFinishedReaction(std::string reactionId, ReactionObject::CompletionType completionType) {
  // One end counts per run. The flag is set by CloseLevel and holds until the done dialog closes
  // or ResetLevelDoneCheck is called, so repeated end reactions are dropped.
  if (levelDoneCheck) {
    Debug::Log("LEVEL FINISHED REACTION level done check : TRUE");
    return;
  }
  if (completionType != ReactionObject::CompletionType::Normal) return;
  const bool finished = reactionId == kFinishLevel;
  if (!finished && reactionId != kLevelSkipped) return;
  // Looked up before anything changes, so a bad index leaves the level open and the flag clear.
  SingleLevel* started = Entry(startedLevelIndex, "LevelFinishedReaction");
  if (!started) return;

  if (finished) Debug::Log("LEVEL FINISHED REACTION FINISH LEVEL NORMAL");
  // Comes first so that levelDoneCheck is already set while the later calls run; an end reaction
  // raised by one of them is ignored.
  CloseLevel();
  if (finished) {
    Debug::Log("LEVEL FINISHED REACTION LEVEL COMPLETED");
    started->LevelCompleted();
  } else {
    started->LevelSkipped();
  }
  if (AudioAdsManager* audioAds = AudioAdsManager::instance.get()) audioAds->LevelFinished();
  // Only a finished level waits for the dialog, with gameplay blocked meanwhile. A skip, or a
  // delay of zero or less, asks for it at once.
  if (finished && levelDoneDialogDelay > 0) {
    if (UIManager* ui = UIManager::instance.get()) ui->BlockGameplay(DialogIDs::LevelDone);
    StartRoutine(ShowLevelDoneAfter(levelDoneDialogDelay));
  } else {
    ShowDialog(DialogIDs::LevelDone);
  }
  // Does not wait for the delayed dialog: the frontier has moved before the dialog appears, while
  // startedLevelIndex still names the level that ended.
  MoveOn(finished);
}

engine::Routine LevelOrder::ShowLevelDoneAfter(float delay) {
  co_await engine::WaitForSeconds(delay);
  ShowDialog(DialogIDs::LevelDone);
}

void LevelOrder::CloseLevel() {
  // Set before levelFinished is invoked, so a handler that raises an end reaction cannot enter
  // LevelFinishedReaction twice.
  levelDoneCheck = true;
  ForceReleaseTouch();
  DeselectAssetBar();
  if (HintHandController* hand = HintHandController::instance.get()) hand->LevelFinished();
  LevelManager::levelFinished.Invoke();
}

// Moves the frontier only if it was the level being played. With 10 entries, ending index 4
// activates index 5, while ending index 9 puts that level in a final state and the index stays at
// 9. After a replay the frontier stays put and the following level is activated only if it has not
// been passed.
void LevelOrder::MoveOn(bool finished) {
  if (isActiveLevelPlaying) {
    if (activeLevelIndex + 1 == int(finalLevels.size())) {
      Debug::Log("all levels finished what now?");
      if (SingleLevel* last = finalLevels[activeLevelIndex].get()) {
        if (finished)
          last->SetLevelFinalFinished();
        else
          last->SetLevelFinalSkipped();
      }
    } else {
      ++activeLevelIndex;
      if (SingleLevel* next = Entry(activeLevelIndex, "LevelFinishedReaction")) next->SetLevelActive();
    }
  } else if (startedLevelIndex + 1 < int(finalLevels.size())) {
    if (SingleLevel* next = finalLevels[startedLevelIndex + 1].get()) next->SetLevelActiveIfNotPassed();
  }
}

// Frees the end check and loads the frontier. Normally MoveOn has already advanced: after ending 4
// the indices are 5 and 4, so level 5 is loaded and becomes the started one.
void LevelOrder::LevelCompletedDialogClosed() {
  levelDoneCheck = false;
  if (AssetManagementController* downloads = AssetManagementController::instance.get()) downloads->LevelFinishedReaction();
  ReturnCameraToDefault();
  // Equal indices mean the frontier did not move. At the end of the list, say index 9 of 10, the
  // closing dialog is shown and nothing is loaded; elsewhere the frontier steps on here.
  if (activeLevelIndex == startedLevelIndex) {
    if (startedLevelIndex + 1 == int(defaultLevels.size())) {
      CloseDialog(DialogIDs::GamePlayMenu);
      ShowDialog(DialogIDs::AllLevelsCompletedDialog);
      return;
    }
    ++activeLevelIndex;
  }
  SingleLevel* next = Entry(activeLevelIndex, "LevelCompletedDialogClosed");
  if (!next) return;
  startedLevelIndex = activeLevelIndex;
  LoadOnLoader(next, activeLevelIndex);
  next->LevelStarted();
  SetLevelText(activeLevelIndex);
  // The flag still describes the run that just ended, so after a replay the player is taken to the
  // level choice instead of straight into play.
  if (!isActiveLevelPlaying) {
    CloseDialog(DialogIDs::GamePlayMenu);
    ShowDialog(DialogIDs::ChooseLevel);
  }
}

void LevelOrder::ResetLevelDoneCheck() { levelDoneCheck = false; }

// ---- questions ----

bool LevelOrder::IsWallHit() {
  int locked = 0;
  int available = 0;
  std::string entries;
  for (size_t i = 0; i < finalLevels.size(); ++i) {
    const SingleLevel* level = finalLevels[i].get();
    if (!level) continue;
    entries += std::to_string(i) + " " + level->levelName;
    if (level->levelState == LevelState::Locked) {
      ++locked;
      if (level->downloadState == SingleLevel::DownloadState::InBuild ||
          level->downloadState == SingleLevel::DownloadState::Downloaded)
        ++available;
      entries += " locked: " + std::to_string(locked) + " available: " + std::to_string(available);
    }
    entries += "\n";
  }
  Debug::Log(entries);
  if (locked == 0) {
    Debug::Log("LEVEL ORDER IS WALL HIT numberOfLockedLevels == 0 FALSE");
    return false;
  }
  if (available > 1) {
    Debug::Log("LEVEL ORDER IS WALL HIT numberOfAvailableLevels > 1 FALSE");
    return false;
  }
  if (available >= locked) {
    Debug::Log("LEVEL ORDER IS WALL HIT FALSE FALSE FALSE");
    return false;
  }
  Debug::Log("LEVEL ORDER IS WALL HIT TRUE TRUE TRUE numberOfAvailableLevels : " + std::to_string(available) +
             " numberOfLockedLevels : " + std::to_string(locked));
  return true;
}

// Gives the play-list index of the first entry marked NotDownloaded, or the last index when there
// is none. An empty play list gives -1.
int LevelOrder::GetIndexLastDownloadedLevel() const {
  for (size_t i = 0; i < finalLevels.size(); ++i)
    if (finalLevels[i] && finalLevels[i]->downloadState == SingleLevel::DownloadState::NotDownloaded) return int(i);
  return int(finalLevels.size()) - 1;
}

void LevelOrder::StartCheckAllLevelsDownloadState() {
  // Stops the previous walk first, so repeated calls restart the check instead of running several
  // side by side.
  StopRoutine(_checkAllLevelsDownloadState);
  _checkAllLevelsDownloadState = StartRoutine(CheckAllLevelsDownloadState());
}

engine::Routine LevelOrder::CheckAllLevelsDownloadState() {
  // Works on a copy because the routine pauses between levels, and SortLevelsByOrder may clear and
  // refill defaultLevels in the meantime.
  const std::vector<engine::Ref<SingleLevel>> levels = defaultLevels;
  for (const auto& level : levels) {
    // Fetched anew for each level, since the controller may have gone during the wait. Levels are
    // checked one after another, and LevelsLoaded(true) follows only after the last.
    AssetManagementController* downloads = AssetManagementController::instance.get();
    if (!downloads || !level) continue;
    // Runs on the download manager, so it ends with it.
    engine::RoutineHandle check = downloads->StartRoutine(downloads->CheckLevelDownloadState(level.get(), engine::MergeMode::Union));
    co_await check;
  }
  if (AssetManagementController* downloads = AssetManagementController::instance.get()) downloads->LevelsLoaded(true);
}

// Only the first loaded level starts the check from here; ActiveLevelStarted starts it again on
// its own, whatever this flag says.
void LevelOrder::LevelLoaded() {
  if (checkedAddressablesLevels) return;
  checkedAddressablesLevels = true;
  StartCheckAllLevelsDownloadState();
}

// Counts Completed alone: a skipped level, a final state or a null entry gives false. An empty
// list gives true.
bool LevelOrder::AreAllLevelsCompleted() const {
  return std::all_of(defaultLevels.begin(), defaultLevels.end(),
                     [](const auto& level) { return level && level->levelState == LevelState::Completed; });
}

// ---- development ----

void LevelOrder::LockAllLevelsAfterFirst() {
  Debug::Log("<color=white>LOCK ALL LEVELS AFTER FIRST</color>");
  for (size_t i = 0; i < defaultLevels.size(); ++i)
    if (defaultLevels[i]) defaultLevels[i]->levelState = i == 0 ? LevelState::Active : LevelState::Locked;
}

// Leaves the last level active so that a frontier remains; the levels before it become completed.
void LevelOrder::UnLockAllLevels() {
  Debug::Log("<color=white>UNLOCK ALL LEVELS</color>");
  for (size_t i = 0; i < defaultLevels.size(); ++i)
    if (defaultLevels[i])
      defaultLevels[i]->SetLevelState(i + 1 == defaultLevels.size() ? LevelState::Active : LevelState::Completed);
}

// With var at 3, levels 0 to 2 become completed and level 3 active, while later ones keep their
// state. Values above 150 are ignored, negative ones change nothing, and a value equal to the list
// size completes every level without an active one.
void LevelOrder::UnlockAllLevelsUntil(int var) {
  if (var > 150) return;
  for (int i = 0; i < var && i < int(defaultLevels.size()); ++i)
    if (defaultLevels[i]) defaultLevels[i]->levelState = LevelState::Completed;
  if (var >= 0 && var < int(defaultLevels.size()) && defaultLevels[var]) defaultLevels[var]->levelState = LevelState::Active;
}

// Wraps round: in a list of three, the level after index 2 is index 0. The test on current keeps a
// null argument from matching a null entry.
SingleLevel* LevelOrder::GetNextDefaultSingleLevel(SingleLevel* current) const {
  for (size_t i = 0; i < defaultLevels.size(); ++i)
    if (defaultLevels[i].get() == current && current) return defaultLevels[(i + 1) % defaultLevels.size()].get();
  return nullptr;
}

SingleLevel* LevelOrder::GetPreviousDefaultSingleLevel(SingleLevel* current) const {
  const size_t n = defaultLevels.size();
  // Adding n before subtracting keeps the unsigned index from wrapping below zero: with three
  // levels, index 0 gives (0 + 3 - 1) % 3 = 2.
  for (size_t i = 0; i < n; ++i)
    if (defaultLevels[i].get() == current && current) return defaultLevels[(i + n - 1) % n].get();
  return nullptr;
}

// ---- helpers ----

SingleLevel* LevelOrder::Entry(int index, const char* what) const {
  if (index >= 0 && index < int(finalLevels.size()))
    if (SingleLevel* level = finalLevels[index].get()) return level;
  Debug::LogError(std::string("LevelOrder.") + what + ": no level at play-list index " + std::to_string(index) + " of " +
                  std::to_string(finalLevels.size()));
  return nullptr;
}

void LevelOrder::LoadOnLoader(SingleLevel* level, int index) {
  if (!levelManager) {
    Debug::LogError("LevelOrder: no level manager to load " + level->levelName);
    return;
  }
  // The old level is destroyed while singleLevel still refers to it; assigning the new one first
  // would make DestroyCurrent run with the wrong level set.
  if (levelManager->singleLevel) levelManager->DestroyCurrent();
  // The loaded level knows its play-list place, so starting the frontier when it is already
  // loaded does not load it again.
  level->levelIndex = index;
  levelManager->singleLevel = level;
  levelManager->LoadLevel();
}

// Indices count from 0 and players see 1 upwards, so index 0 reads as 1. The number goes into the
// localized text if that has a code to fill, otherwise plain English is written.
void LevelOrder::SetLevelText(int index) {
  if (!levelText) return;
  const std::string number = std::to_string(index + 1);
  if (!LocalizeMe::FillFirstCode(levelText->gameObject(), number)) levelText->SetText("Level " + number);
}

ENGINE_REGISTER_TYPE(LevelOrder::LevelsOrderList) { t.Field("levelNames", &LevelOrder::LevelsOrderList::levelNames); }

// The registered strings are separate from the C++ names, so renaming a member does not rename its
// entry. launchLevel, tempOrderLevels and the listener and routine handles are not registered.
ENGINE_REGISTER_TYPE(LevelOrder) {
  t.Field("levelManager", &LevelOrder::levelManager);
  t.Field("defaultLevels", &LevelOrder::defaultLevels);
  t.Field("finalLevels", &LevelOrder::finalLevels);
  t.Field("foundActive", &LevelOrder::foundActive);
  t.Field("activeLevelIndex", &LevelOrder::activeLevelIndex);
  t.Field("startedLevelIndex", &LevelOrder::startedLevelIndex);
  t.Field("unlockAllLevels", &LevelOrder::unlockAllLevels);
  t.Field("loadFromScene", &LevelOrder::loadFromScene);
  t.Field("levelDoneCheck", &LevelOrder::levelDoneCheck);
  t.Field("levelText", &LevelOrder::levelText);
  t.Field("levelDoneDialogDelay", &LevelOrder::levelDoneDialogDelay);
  t.Field("isActiveLevelPlaying", &LevelOrder::isActiveLevelPlaying);
  t.Field("checkedAddressablesLevels", &LevelOrder::checkedAddressablesLevels);
  t.Method("SortLevelsByOrder", &LevelOrder::SortLevelsByOrder);
  t.Method("GenerateLevels", &LevelOrder::GenerateLevels);
  t.Method("ContinueLoading", &LevelOrder::ContinueLoading);
  t.Method("SpawnActiveLevel", &LevelOrder::SpawnActiveLevel);
  t.Method("LoadLevelFromScene", &LevelOrder::LoadLevelFromScene);
  t.Method("FetchLevelOrderFailed", &LevelOrder::FetchLevelOrderFailed);
  t.Method("FetchLevelOrderCompleted", &LevelOrder::FetchLevelOrderCompleted);
  t.Method("ActiveLevelStarted", &LevelOrder::ActiveLevelStarted);
  t.Method("SpawnLevelByIndex", &LevelOrder::SpawnLevelByIndex);
  t.Method("RestartLevel", &LevelOrder::RestartLevel);
  t.Method("ExitNotFinishedLevel", &LevelOrder::ExitNotFinishedLevel);
  t.Method("LevelCompletedDialogClosed", &LevelOrder::LevelCompletedDialogClosed);
  t.Method("ResetLevelDoneCheck", &LevelOrder::ResetLevelDoneCheck);
  t.Method("IsWallHit", &LevelOrder::IsWallHit);
  t.Method("GetIndexLastDownloadedLevel", &LevelOrder::GetIndexLastDownloadedLevel);
  t.Method("StartCheckAllLevelsDownloadState", &LevelOrder::StartCheckAllLevelsDownloadState);
  t.Method("LevelLoaded", &LevelOrder::LevelLoaded);
  t.Method("AreAllLevelsCompleted", &LevelOrder::AreAllLevelsCompleted);
  t.Method("GetActiveLevelIndex", &LevelOrder::GetActiveLevelIndex);
  t.Method("GetCurrentLevelIndex", &LevelOrder::GetCurrentLevelIndex);
  t.Method("LockAllLevelsAfterFirst", &LevelOrder::LockAllLevelsAfterFirst);
  t.Method("UnLockAllLevels", &LevelOrder::UnLockAllLevels);
  t.Method("UnlockAllLevelsUntil", &LevelOrder::UnlockAllLevelsUntil);
}
