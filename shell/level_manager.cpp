/*
 * Loads a level's content into scene holders and then hands the level runtime over to it.
 * LoadLevel cancels earlier work and starts LoadPass, which fills the holders in turn through
 * HolderFill; HolderFill reports back through the shared allLoaded and holdersLoaded fields. A
 * pass with a network failure leads to Retry, which empties the holders and starts LoadPass again,
 * so the two alternate until a pass has no such failure. A good pass schedules LoadingFinished,
 * which sets up the controllers in a fixed order. singleLevel has to be set before LoadLevel,
 * while the singletons reached through `instance` are optional and are tested for null.
 */
#include "shell/level_manager.h"

#include <algorithm>

#include "economy/economy_manager.h"
#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/ui/text.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/interactables/interaction_controller.h"
#include "level/reactions/reaction_controller.h"
#include "level/tasks/single_level_controller.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "services/audio_ads_manager.h"
#include "services/in_game_ads_manager.h"
#include "shell/addressable_location_loader.h"
#include "shell/addressables_holder.h"
#include "shell/asset_management_controller.h"
#include "shell/create_addressables_loader.h"
#include "shell/gameplay_screen.h"
#include "shell/level_order.h"
#include "shell/loading_panel.h"
#include "shell/ui_manager.h"

using engine::Debug;
using Interfaces::Interactable::InteractionController;

void LevelManager::Awake() {
  instance = this;
  // The events are static and outlive a single loader, so whoever wants to hear them has to
  // subscribe after the loader has woken.
  levelStarted.RemoveAllListeners();
  levelFinished.RemoveAllListeners();
}

void LevelManager::OnEnable() {
  // The callbacks do nothing; their ids are kept because OnDisable needs them to remove exactly
  // these listeners.
  startedListener_ = levelStarted.AddListener([] {}, this);
  finishedListener_ = levelFinished.AddListener([] {}, this);
}

void LevelManager::OnDisable() {
  levelStarted.RemoveListener(startedListener_);
  levelFinished.RemoveListener(finishedListener_);
}

void LevelManager::OnDestroy() {
  // A newer loader may have taken over `instance` in its Awake, and destroying the older one must
  // not clear it.
  if (instance == this) instance.reset();
}

// ---- loading ----

void LevelManager::LoadLevel() {
  const LevelOrder* order = LevelOrder::instance.get();
  Debug::Log("<color=red>LOAD LEVEL active : " + std::to_string(order ? order->activeLevelIndex : 0) +
             " started : " + std::to_string(order ? order->startedLevelIndex : 0) + "</color>");
  SingleLevel* level = singleLevel.get();
  if (!level) {
    Debug::LogError("LevelManager.LoadLevel: no level to load");
    return;
  }
  // Has to come before the new pass starts: a pass or retry left from an earlier load would go on
  // filling the same holders, and a pending LoadingFinished would wire the level too early.
  StopLoading();
  // Retry does not come through here, so a broken file is tried again by a new load but not within
  // the same one.
  brokenBuiltIn_.clear();
  if (InGameAdsManager* inGameAds = InGameAdsManager::instance.get()) inGameAds->EnableInGameAds(false);
  if (AudioAdsManager* audioAds = AudioAdsManager::instance.get()) audioAds->ResetPlacements();
  if (InteractionController* interaction = InteractionController::instance.get()) interaction->Setup();
  if (LoadingPanel* panel = LoadingPanel::instance.get()) panel->ShowLoading();
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetLevelButtonsInteractable(false, false);
  if (SoundManager* sounds = SoundManager::instance.get()) {
    sounds->LoadSoundsForLevel(level->levelName);
    sounds->LoadMusicForWorld(level->levelName);
  }
  // Name and world are passed by value, so the pass and its retries keep asking for this level
  // even if singleLevel changes; LoadingFinished reads singleLevel afresh.
  pass_ = StartRoutine(LoadPass(level->levelName, level->levelWorld));
}

engine::Routine LevelManager::LoadPass(std::string levelName, SingleLevel::Worlds world) {
  allLoaded = true;
  holdersLoaded = 0;
  // The loop suspends at each fill, so it walks a copy: a change to `holders` meanwhile can
  // neither break the iteration nor shift the size compared below.
  const std::vector<engine::Ref<AddressablesHolder>> list = holders;
  for (const engine::Ref<AddressablesHolder>& holder : list) {
    if (!holder) {
      // An authoring fault no retry can mend: the holder counts as filled with nothing.
      Debug::LogError("LevelManager: a content holder is missing; nothing is loaded into it");
      ++holdersLoaded;
      continue;
    }
    std::vector<std::string> labels{engine::EnumName(holder->type)};
    // HolderFill asks for content carrying both labels. For level "Office_T" in world "Office01"
    // the interactables holder asks for InteractableAssets + Office_T, the scenery holder for
    // Environment + Office01.
    labels.push_back(holder->type == AddressablesHolder::AddressableType::Environment ? engine::EnumName(world)
                                                                                        : levelName);
    // A failure inside does not end the loop; the remaining holders are still filled and the pass
    // is judged afterwards.
    co_await HolderFill(holder, std::move(labels));
  }
  if (!allLoaded) {
    Debug::Log("loading.. failed show dialog");
    didShowNoInternet = true;
    if (UIManager* ui = UIManager::instance.get()) ui->showDialog.Invoke(DialogIDs::NoInternetLevelDialog);
    if (AssetManagementController* downloads = AssetManagementController::instance.get())
      downloads->NoInternetOnLevelLoadShown();
    // A routine of its own, since this pass ends here; the handle lets StopLoading cancel it
    // during its wait.
    retry_ = StartRoutine(Retry(levelName, world));
  } else if (holdersLoaded == int(list.size())) {
    Debug::Log("loading.. success");
    // An empty holder list gets here too, as 0 equals 0. The string must match the one in
    // CancelInvoke and in the registration below.
    Invoke("LoadingFinished", kWiringDelay);
  }
}

engine::Routine LevelManager::HolderFill(engine::Ref<AddressablesHolder> holder, std::vector<std::string> labels) {
  Debug::Log("loading.. SortWaitToCreate " + holder->gameObject().name());
  engine::ContentSystem& content = engine::ContentSystem::Get();
  auto locate = content.Locate(labels, engine::MergeMode::Intersection);
  co_await locate;
  std::vector<engine::ContentLocation> locations;
  if (locate->succeeded()) {
    locations = locate->result();
  } else {
    Debug::Log("loading.. locations failed");
    // The empty location list skips the loop, yet the holder is still counted. A lookup that
    // succeeds without a match is no failure and leaves allLoaded alone.
    allLoaded = false;
  }
  for (const engine::ContentLocation& location : locations) {
    // Other code may destroy the holder during any wait, so it is tested again before it serves as
    // a parent.
    if (!holder) break;
    if (std::find(brokenBuiltIn_.begin(), brokenBuiltIn_.end(), location.address) != brokenBuiltIn_.end()) continue;
    auto made = content.Instantiate(location, &holder->gameObject());
    co_await made;
    if (made->succeeded()) continue;
    if (location.remote) {
      Debug::Log("loading.. handle failed " + location.ToString());
      allLoaded = false;
    } else {
      // The content system has logged why; waiting for a network would not help.
      Debug::Log("loading.. built-in content failed " + location.ToString() + "; the level loads without it");
      // allLoaded is left as it is, so this failure alone causes no retry. If a remote file fails
      // in the same pass, the retries skip the address recorded here.
      brokenBuiltIn_.push_back(location.address);
    }
  }
  ++holdersLoaded;
}

engine::Routine LevelManager::Retry(std::string levelName, SingleLevel::Worlds world) {
  // Cleared before the wait because the next pass fetches everything again; what the failed pass
  // did create would otherwise appear twice.
  EmptyHolders(true);
  co_await engine::WaitForSeconds(kRetryDelay);
  pass_ = StartRoutine(LoadPass(std::move(levelName), world));
}

void LevelManager::StopLoading() {
  StopRoutine(pass_);
  StopRoutine(retry_);
  CancelInvoke("LoadingFinished");
}

void LevelManager::EmptyHolders(bool now) {
  engine::ContentSystem& content = engine::ContentSystem::Get();
  for (const engine::Ref<AddressablesHolder>& holder : std::vector(holders)) {
    if (!holder) continue;
    const std::vector<engine::SceneObject*> children = holder->gameObject().transform().children();
    for (engine::SceneObject* child : children) {
      // Tracked instances go back to the content system (which destroys them at the end of the
      // frame); anything else is destroyed here.
      const bool released = content.ReleaseInstance(child);
      // With `now` even a released child is destroyed here, as the content system would wait until
      // the end of the frame. Without it only untracked children are left to destroy.
      if (now)
        engine::DestroyImmediate(child);
      else if (!released)
        engine::Destroy(child);
    }
  }
}

void LevelManager::DestroyCurrent() {
  if (AssetBar* bar = AssetBar::instance.get()) bar->Deselect(false);
  EmptyHolders(false);
}

void LevelManager::DestroyImmediate() { EmptyHolders(true); }

void LevelManager::ResetLevelTasks() {
  if (SingleLevel* level = singleLevel.get()) level->SetAllNotCompleted();
}

void LevelManager::LevelLoadStartedListener() { Debug::Log("<color=white>LEVEL LOAD STARTED LISTENER</color>"); }

SingleLevel* LevelManager::GetLevelFromRecources(const std::string& world, const std::string& levelName) {
  // World "Office01" and level "Office_T" give "Levels/Office01/Office_T".
  return engine::ContentSystem::Get().Find<SingleLevel>("Levels/" + world + "/" + levelName);
}

// ---- wiring ----

void LevelManager::LoadingFinished() {
  // The wiring delay has passed since the pass succeeded, so the level may be gone by now.
  SingleLevel* level = singleLevel.get();
  if (!level) {
    Debug::LogError("LevelManager.LoadingFinished: the level is gone");
    return;
  }
  auto* controller = Interfaces::SingleLevelController::instance.get();
  ReactionController* reactions = ReactionController::instance.get();
  if (AssetManagementController* downloads = AssetManagementController::instance.get()) downloads->StopCheckingOnRepeat();
  if (didShowNoInternet) {
    didShowNoInternet = false;
    if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.Invoke(DialogIDs::NoInternetLevelDialog);
  }
  // Must precede the "Level Loaded" reaction below, or the reactions in the new content would miss
  // it.
  if (reactions) reactions->FindInInteractables();
  if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->Setup();
  if (levelInfoText) levelInfoText->SetText("LVL " + level->levelName);
  // Both references are set before the hint setup so that it finds the new level; the static one
  // is set even without a controller.
  if (controller) controller->level = level;
  Interfaces::SingleLevelController::staticLevel = level;
  if (HintManager* hints = HintManager::instance.get()) hints->Setup();
  if (HintHandController* hand = HintHandController::instance.get()) hand->Setup();
  if (controller) {
    controller->ResetLevelStats();
    controller->RefreshTaskCollection();
  }
  if (InteractionController* interaction = InteractionController::instance.get())
    interaction->SetupInteractableCollections();
  // Clears task state from an earlier play before "Level Loaded" goes out, so its listeners see a
  // fresh level.
  level->SetAllNotCompleted();
  if (reactions) reactions->InvokeReaction("Level Loaded", ReactionObject::CompletionType::Normal);
  if (AssetBar* bar = AssetBar::instance.get()) bar->Setup();
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->Setup();
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->Setup();
  // Set ahead of levelStarted, so listeners can already read the start time, and after the economy
  // setup, so they find its counters renewed.
  level->SetLevelStartTime();
  levelStarted.Invoke();
  Debug::Log("ILateShowTutorial: level started");
  // The blur stays if the level select was the last dialog opened; without a UIManager it is
  // hidden.
  const UIManager* ui = UIManager::instance.get();
  if (!ui || ui->lastOpenedDialog != DialogIDs::ChooseLevel)
    if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->HideBlur();
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetLevelButtonsInteractable(true, true);
  if (LoadingPanel* panel = LoadingPanel::instance.get()) panel->FinishLoading();
  if (LevelOrder* order = LevelOrder::instance.get()) order->LevelLoaded();
}

// ---- loading one label ----

engine::Routine LevelManager::InitAndWaitUntilLoaded(std::string label) {
  // The two steps share data through the member vectors, passed by pointer, so the component has
  // to live until both have ended.
  engine::Routine locate = AddressableLocationLoader::GetAll(label, &AssetLocations);
  co_await locate;
  for (const engine::ContentLocation& location : AssetLocations) Debug::Log(location.primaryKey());
  co_await engine::WaitForSeconds(0.1);
  engine::Routine create = CreateAddressablesLoader::ByLoadedAddress<engine::SceneObject>(&AssetLocations, &Assets);
  co_await create;
}

ENGINE_REGISTER_TYPE(LevelManager) {
  t.Field("levelInfoText", &LevelManager::levelInfoText);
  t.Field("singleLevel", &LevelManager::singleLevel);
  t.Field("holders", &LevelManager::holders);
  t.Field("holdersLoaded", &LevelManager::holdersLoaded);
  t.Field("allLoaded", &LevelManager::allLoaded);
  t.Field("didShowNoInternet", &LevelManager::didShowNoInternet);
  t.Method("LoadLevel", &LevelManager::LoadLevel);
  t.Method("DestroyCurrent", &LevelManager::DestroyCurrent);
  t.Method("ResetLevelTasks", &LevelManager::ResetLevelTasks);
  t.Method("LevelLoadStartedListener", &LevelManager::LevelLoadStartedListener);
  t.Method("DestroyImmediate", &LevelManager::DestroyImmediate);
  t.Method("LoadingFinished", &LevelManager::LoadingFinished);
}
