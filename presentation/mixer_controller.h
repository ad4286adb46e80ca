#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// Turns the player's sound and music switches, an open dialog and a running ad into one of six
// authored mixer snapshots: the only place where the switches take effect.
class MixerController : public engine::Component {
  ENGINE_TYPE(MixerController, engine::Component)

 public:
  // Set when a controller wakes (the last to wake wins).
  static inline engine::Ref<MixerController> instance;

  engine::Ref<engine::AudioMixer> audioMixer;
  engine::Ref<engine::AudioMixerSnapshot> standardSnapshot;
  engine::Ref<engine::AudioMixerSnapshot> musicOffSnapshot;
  engine::Ref<engine::AudioMixerSnapshot> soundOffSnapshot;
  engine::Ref<engine::AudioMixerSnapshot> allOffSnapshot;
  engine::Ref<engine::AudioMixerSnapshot> standardDialogSnapshot;
  engine::Ref<engine::AudioMixerSnapshot> musicOnDialogSnapshot;

  bool dialogShown = false;
  // The switches as they were when sounds were blocked for an ad.
  bool soundStateBeforeAds = false;
  bool musicStateBeforeAds = false;

  void Awake() override;
  void OnDestroy() override;

  void SoundSettingsChanged();
  // Moves to the snapshot the switches and the dialog flag pick, over 1 s (0.5 s while the
  // radio is on).
  void MoveToSnapshot();
  void DialogShown();
  void DialogClosed();
  // Turns both switches off for an ad (the saved preferences stay); a second block before the
  // unblock is ignored, so the unblock gives the player's own switches back.
  void BlockSoundsForAds();
  void UnblockSoundsForAds();

  // The snapshot the current switches and dialog flag pick (null when it is not set).
  engine::AudioMixerSnapshot* ChosenSnapshot() const;
  bool soundsBlockedForAds() const { return blockedForAds_; }

 private:
  bool blockedForAds_ = false;
};
