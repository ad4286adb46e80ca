#include "presentation/sound_manager.h"

#include "engine/core/registration.h"

SoundManager::SoundManager() {
  if (!instance) instance = this;
}

void SoundManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void SoundManager::PlaySound(SoundItem /*soundId*/) {}

void SoundManager::PlayReactionSound(const ReactionObject::ReactionEvent& /*reactionEvent*/) {}

void SoundManager::StopReactionSound(const ReactionObject::ReactionEvent& /*reactionEvent*/) {}

float SoundManager::GetSoundLength(SoundItem /*soundId*/) const { return 0; }

void SoundManager::LoadSoundsForLevel(std::string /*levelName*/) {}

void SoundManager::LoadMusicForWorld(std::string /*levelName*/) {}

ENGINE_REGISTER_TYPE(SoundManager) {
  t.Method("PlaySound", &SoundManager::PlaySound);
  t.Method("GetSoundLength", &SoundManager::GetSoundLength);
}
