#pragma once

#include <string>
#include <vector>

#include "engine/content/content_catalog.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "shell/single_level.h"

class AddressablesHolder;
namespace engine {
class Text;
}

// The level content loader: fetches the level's content by label into the holders, one holder
// after another, retries every 5 s while any request fails (behind the loading screen and the
// no-internet level dialog), and one second after a good pass wires the new content into the
// level runtime in a fixed order and closes the loading screen. A built-in file that fails is
// no network fault: its error is logged once and the level loads without it.
class LevelManager : public engine::Component {
  ENGINE_TYPE(LevelManager, engine::Component)

 public:
  static constexpr float kRetryDelay = 5;
  static constexpr float kWiringDelay = 1;

  static inline engine::Ref<LevelManager> instance;
  // Shows "LVL " + the level name after each load.
  engine::Ref<engine::Text> levelInfoText;
  // The level loaded or being loaded; set by the level order before it calls LoadLevel.
  engine::Ref<SingleLevel> singleLevel;
  // Raised after each load, and by the level order when a level ends. Emptied when the loader
  // wakes.
  static inline engine::Event<> levelStarted;
  static inline engine::Event<> levelFinished;
  // The content containers, in load order.
  std::vector<engine::Ref<AddressablesHolder>> holders;
  // Holders completed in the current pass.
  int holdersLoaded = 0;
  // No content request has failed in the current pass.
  bool allLoaded = true;
  // The no-internet dialog of a level load is showing.
  bool didShowNoInternet = false;
  std::vector<engine::ContentLocation> AssetLocations;
  std::vector<engine::Ref<engine::SceneObject>> Assets;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void LoadLevel();
  // Releases every child of every holder to the content system (destroyed at the end of the frame).
  void DestroyCurrent();
  void ResetLevelTasks();
  void LevelLoadStartedListener();
  SingleLevel* GetLevelFromRecources(const std::string& world, const std::string& levelName);
  // As DestroyCurrent, at once and without touching the asset bar.
  void DestroyImmediate();
  // The wiring, one second after a good pass.
  void LoadingFinished();
  // Everything under one label: its locations into AssetLocations (one debug line per primary
  // key), then 0.1 s later an instance of each into Assets. Not the road levels load by.
  engine::Routine InitAndWaitUntilLoaded(std::string label);

 private:
  engine::Routine LoadPass(std::string levelName, SingleLevel::Worlds world);
  engine::Routine HolderFill(engine::Ref<AddressablesHolder> holder, std::vector<std::string> labels);
  engine::Routine Retry(std::string levelName, SingleLevel::Worlds world);
  // Stops a pass, retry or wiring still pending from an earlier load.
  void StopLoading();
  // Every child of every holder is released to the content system; `now` destroys at once.
  void EmptyHolders(bool now);

  engine::RoutineHandle pass_;
  engine::RoutineHandle retry_;
  // Built-in locations that failed in this load: a fault of the content, not of the network, so
  // no retry can mend them. Reported once and not asked for again until the next LoadLevel.
  std::vector<std::string> brokenBuiltIn_;
  engine::ListenerId startedListener_ = 0;
  engine::ListenerId finishedListener_ = 0;
};
