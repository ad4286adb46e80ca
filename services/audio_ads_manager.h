#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_2d.h"
#include "services/audio_ads_settings.h"

// The manager of the audio-ad radios built into rooms: it keeps the radios registered on the
// current level, refreshes them, and on the first tap ever on one opens the dialog that explains
// the reward for listening. No audio-ad network is part of the game: no audio ad ever plays.
class AudioAdsManager : public engine::Component {
  ENGINE_TYPE(AudioAdsManager, engine::Component)

 public:
  static constexpr const char* kDialogShownKey = "shown_audio_ads_dialog";
  // The explanation dialog's id.
  static constexpr int32_t kAudioAdDialog = 38;

  // The first manager created.
  static inline engine::Ref<AudioAdsManager> instance;

  engine::Ref<Ads::AudioAdsSettings> audioAdsSettings;
  // The audio network is ready; nothing sets it.
  bool audioAdsInitialized = false;
  // The economy's reward bundle the dialog shows.
  engine::Ref<engine::Asset> audioAdsReward;
  // A radio was tapped (or the dialog collected) on the current level.
  bool audioAdsClickedOnLevel = false;
  // The playing notice's objects (not used).
  engine::Ref<engine::SceneObject> AudioMob;
  engine::Ref<engine::SceneObject> adInfoText;
  engine::Ref<engine::SceneObject> AdPlayingNotice;
  engine::Ref<engine::SceneObject> AdPlayingNoticeCounter;
  engine::Ref<engine::SceneObject> FillBar;
  // Playback state; nothing sets it.
  bool audioAdPlaying = false;
  bool audioAdPaused = false;
  bool audioAdStopped = false;
  std::vector<engine::Ref<engine::SceneObject>> UIPlayElements;
  std::vector<engine::Ref<engine::SceneObject>> UIPauseElements;
  float adDuration = 0;
  float time = 0;
  bool updateCounter = false;
  // The registered radios.
  std::vector<engine::Ref<engine::SceneObject>> placements;
  // Show the explanation dialog on the first tap ever.
  bool showDialogFirstTime = true;
  // A full-screen ad interrupted a playing audio ad.
  bool _moreImportantAdShown = false;

  void Awake() override;
  void OnDestroy() override;

  void InitAll() {}
  void InitAudioAds() {}
  void RequestAndPlayAudioAd() {}
  void PauseAd() {}
  void ResumeAd() {}
  void LevelStarted() {}
  // A level was finished or skipped.
  virtual void LevelFinished() {}

  // Adds a radio once.
  void RegisterPlacement(engine::SceneObject* placement);
  // At the start of every level load: the previous level's radios and tap are forgotten.
  virtual void ResetPlacements();
  void RefreshPlacements();
  void CheckAudioAdsFromLoading() { RefreshPlacements(); }
  // A release that counted as a click, with its 2D hit: a tap on a registered radio shows the
  // explanation dialog once ever, else marks the level.
  void ClickedObject(engine::RaycastHit2D releasedObject);
  void AudioAdClicked() { audioAdsClickedOnLevel = true; }
  bool IsAudioAdPlaying() const { return audioAdPlaying; }
  void ActivatePlayInterface(bool adStarted);
  void ActivatePauseInterface();
  // A full-screen ad shows: a playing, unpaused audio ad counts as interrupted.
  void MoreImportantAdShown();
  // A full-screen ad closed: an interrupted, paused audio ad resumes a second later.
  void MoreImportantAdClosed();
};
