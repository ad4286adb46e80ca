/*
 * Picks a mixer snapshot from the sound state and moves the mixer to it. The settings, dialog and
 * ad calls update their state and then go through MoveToSnapshot, which gets a snapshot and a
 * transition time from Choose. Choose reads SoundManager's static switches at the moment of the
 * call, so code that flips a switch elsewhere needs a call to SoundSettingsChanged or
 * MoveToSnapshot afterwards.
 */
#include "presentation/mixer_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "presentation/sound_manager.h"

namespace {

struct Choice {
  // A pointer to member, so Choose needs no controller: the caller applies it to its own fields,
  // and the name beside it serves the warning.
  engine::Ref<engine::AudioMixerSnapshot> MixerController::*snapshot;
  const char* field;
  float seconds;
};

Choice Choose(bool dialogShown) {
  const bool sound = SoundManager::soundOn;
  const bool music = SoundManager::musicOn;
  // The radio is tested first and so overrides the music switch and the dialog flag: with radio,
  // sound and a dialog on, the result is musicOffSnapshot over 0.5 s.
  if (SoundManager::radioOn)
    return sound ? Choice{&MixerController::musicOffSnapshot, "musicOffSnapshot", 0.5f}
                 : Choice{&MixerController::allOffSnapshot, "allOffSnapshot", 0.5f};
  if (music && sound)
    return dialogShown ? Choice{&MixerController::standardDialogSnapshot, "standardDialogSnapshot", 1}
                       : Choice{&MixerController::standardSnapshot, "standardSnapshot", 1};
  if (music)
    return dialogShown ? Choice{&MixerController::musicOnDialogSnapshot, "musicOnDialogSnapshot", 1}
                       : Choice{&MixerController::soundOffSnapshot, "soundOffSnapshot", 1};
  // Without music the dialog flag makes no difference.
  if (sound) return {&MixerController::musicOffSnapshot, "musicOffSnapshot", 1};
  return {&MixerController::allOffSnapshot, "allOffSnapshot", 1};
}

}  // namespace

void MixerController::Awake() { instance = this; }

void MixerController::OnDestroy() {
  // A later controller may have taken over instance, and destroying this one must not clear that.
  if (instance == this) instance.reset();
}

void MixerController::SoundSettingsChanged() { MoveToSnapshot(); }

engine::AudioMixerSnapshot* MixerController::ChosenSnapshot() const { return (this->*Choose(dialogShown).snapshot).get(); }

void MixerController::MoveToSnapshot() {
  const Choice choice = Choose(dialogShown);
  engine::AudioMixerSnapshot* snapshot = (this->*choice.snapshot).get();
  if (!snapshot) {
    engine::Debug::LogWarning(std::string("MixerController: ") + choice.field + " is not set; the mixer stays as it is");
    return;
  }
  // Without an assigned mixer the snapshot runs the transition itself.
  if (engine::AudioMixer* mixer = audioMixer.get())
    mixer->TransitionToSnapshot(*snapshot, choice.seconds);
  else
    snapshot->TransitionTo(choice.seconds);
}

void MixerController::DialogShown() {
  dialogShown = true;
  MoveToSnapshot();
}

void MixerController::DialogClosed() {
  dialogShown = false;
  MoveToSnapshot();
}

void MixerController::BlockSoundsForAds() {
  if (blockedForAds_) {
    engine::Debug::Log("MixerController: sounds are already blocked for an ad");
    return;
  }
  blockedForAds_ = true;
  // Both switches must be saved before they are cleared, and only on the first block: a second
  // save would record false for both.
  soundStateBeforeAds = SoundManager::soundOn;
  musicStateBeforeAds = SoundManager::musicOn;
  SoundManager::soundOn = false;
  SoundManager::musicOn = false;
  MoveToSnapshot();
}

void MixerController::UnblockSoundsForAds() {
  if (!blockedForAds_) {
    engine::Debug::Log("MixerController: sounds are not blocked for an ad");
    return;
  }
  blockedForAds_ = false;
  // Overwrites any change made to the switches during the ad.
  SoundManager::soundOn = soundStateBeforeAds;
  SoundManager::musicOn = musicStateBeforeAds;
  MoveToSnapshot();
}

ENGINE_REGISTER_TYPE(MixerController) {
  using Self = MixerController;
  t.Field("audioMixer", &Self::audioMixer);
  t.Field("standardSnapshot", &Self::standardSnapshot);
  t.Field("musicOffSnapshot", &Self::musicOffSnapshot);
  t.Field("soundOffSnapshot", &Self::soundOffSnapshot);
  t.Field("allOffSnapshot", &Self::allOffSnapshot);
  t.Field("standardDialogSnapshot", &Self::standardDialogSnapshot);
  t.Field("musicOnDialogSnapshot", &Self::musicOnDialogSnapshot);
  t.Method("SoundSettingsChanged", &Self::SoundSettingsChanged);
  t.Method("MoveToSnapshot", &Self::MoveToSnapshot);
  t.Method("DialogShown", &Self::DialogShown);
  t.Method("DialogClosed", &Self::DialogClosed);
  t.Method("BlockSoundsForAds", &Self::BlockSoundsForAds);
  t.Method("UnblockSoundsForAds", &Self::UnblockSoundsForAds);
}
