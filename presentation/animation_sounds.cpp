/*
 * Turns a cue name into a delayed call on the sound manager. The four public methods differ just
 * in the action they hand to Cue, which finds the entry by name and starts a routine; the routine
 * waits out the entry's delay and then acts.
 */
#include "presentation/animation_sounds.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "presentation/sound_manager.h"

void AnimationSounds::PlaySound(std::string soundId) { Cue(Action::Play, soundId); }
void AnimationSounds::StopSound(std::string soundId) { Cue(Action::Stop, soundId); }
void AnimationSounds::FadeInSound(std::string soundId) { Cue(Action::FadeIn, soundId); }
void AnimationSounds::FadeOutSound(std::string soundId) { Cue(Action::FadeOut, soundId); }

// Searches in list order and stops at the first match, so a later entry with the same name is
// unreachable. An unknown name starts nothing; it is logged as plain information for Play and as
// an error for the other actions.
void AnimationSounds::Cue(Action action, const std::string& soundId) {
  for (const AnimSound& sound : animSounds)
    if (sound.animSoundID == soundId) {
      StartRoutine(ActAfterDelay(action, sound));
      return;
    }
  if (action == Action::Play)
    engine::Debug::Log("anim sound not found");
  else
    engine::Debug::LogError("anim sound not found");
}

// Takes the entry by value because the coroutine outlives the call: a reference into `animSounds`
// could dangle if the list changed during the wait.
engine::Routine AnimationSounds::ActAfterDelay(Action action, AnimSound sound) {
  co_await engine::WaitForSeconds(sound.delay);
  // Looked up after the wait, since the manager may have gone or been replaced meanwhile.
  SoundManager* manager = SoundManager::instance.get();
  if (!manager) co_return;
  switch (action) {
    case Action::Play:
      manager->PlaySound(sound.soundItem, sound.loopSound, sound.soundVolume);
      break;
    case Action::Stop:
      // The delay holds for stopping too: with 0.5 s, a stop cued at 2 s acts at 2.5 s.
      manager->StopSound(sound.soundItem);
      break;
    case Action::FadeIn:
      manager->FadeInSound(sound.soundItem, sound.fadeLength, sound.loopSound, sound.soundVolume);
      break;
    case Action::FadeOut:
      manager->FadeOutSound(sound.soundItem, sound.fadeLength);
      break;
  }
}

ENGINE_REGISTER_TYPE(AnimationSounds::AnimSound) {
  using Self = AnimationSounds::AnimSound;
  t.Field("animSoundID", &Self::animSoundID);
  t.Field("soundItem", &Self::soundItem);
  t.Field("soundVolume", &Self::soundVolume);
  t.Field("delay", &Self::delay);
  t.Field("fadeLength", &Self::fadeLength);
  t.Field("loopSound", &Self::loopSound);
  t.Field("folded", &Self::folded);
}

ENGINE_REGISTER_TYPE(AnimationSounds) {
  t.Field("animSounds", &AnimationSounds::animSounds);
  t.Method("PlaySound", &AnimationSounds::PlaySound);
  t.Method("StopSound", &AnimationSounds::StopSound);
  t.Method("FadeInSound", &AnimationSounds::FadeInSound);
  t.Method("FadeOutSound", &AnimationSounds::FadeOutSound);
}
