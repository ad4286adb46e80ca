/*
 * Loads sound clips by content label into a pool with one audio source per SoundItem, and plays,
 * fades and stops them by id. Awake reads the saved switches, tells the mixer, creates the pool
 * and loads the UI sounds; level sounds and music are swapped later, each kind unloading its old
 * clips first. Loading runs over many frames, so a generation number per kind lets a newer load
 * stop an older one. Fades are routines that hold a Ref to their source and end when it is gone.
 */
#include "presentation/sound_manager.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "presentation/mixer_controller.h"

namespace {

// Only the presence of a key is ever read back, so the stored text itself carries no meaning.
constexpr const char* kMarker = "sss";
constexpr const char* kSetUpKey = "SetUpSoundFirstTime";
constexpr const char* kMusicKey = "MusicOn";
constexpr const char* kSoundKey = "SoundOn";

// These names must match the groups in the mixer asset; LoadSoundsRoutine looks them up there.
const char* GroupName(SoundManager::SoundType kind) {
  switch (kind) {
    case SoundManager::SoundType::Music:
      return "Music";
    case SoundManager::SoundType::LevelSounds:
      return "LevelSounds";
    case SoundManager::SoundType::UISounds:
      return "UISounds";
  }
  return "";
}

// For log messages only: the labels "A" and "B" become "A+B".
std::string JoinLabels(const std::vector<std::string>& labels) {
  std::string out;
  for (const std::string& l : labels) out += (out.empty() ? "" : "+") + l;
  return out;
}

// Callers set musicOn and soundOn first, so the mixer is told once the new state is in place.
void TellMixer() {
  if (MixerController* mixer = MixerController::instance.get())
    mixer->SoundSettingsChanged();
  else
    engine::Debug::LogWarning("SoundManager: no MixerController is awake; the mixer snapshot was not changed");
}

}  // namespace

// The first manager claims the instance. A later one only marks itself here, and its Awake
// destroys the object.
SoundManager::SoundManager() {
  if (!instance)
    instance = this;
  else
    destroyThis = true;
}

void SoundManager::Awake() {
  if (destroyThis) {
    engine::Destroy(&gameObject());
    // A duplicate must stop here, before it touches the preferences or starts a second load.
    return;
  }
  // The one scene lives as long as the application, so the manager needs no further marking.
  using engine::Preferences;
  // After the first run a missing key means off. On the first run no key exists yet, so the set-up
  // key is what tells "never saved" from "switched off".
  if (Preferences::HasKey(kSetUpKey)) {
    musicOn = Preferences::HasKey(kMusicKey);
    soundOn = Preferences::HasKey(kSoundKey);
  } else {
    Preferences::SetString(kSetUpKey, kMarker);
    Preferences::SetString(kMusicKey, kMarker);
    Preferences::SetString(kSoundKey, kMarker);
    musicOn = soundOn = true;
  }
  TellMixer();
  // Must come before the load, because AddToPool refuses clips while there is no pool.
  mySoundPool.emplace();
  LoadSounds({"UISounds"});
}

void SoundManager::OnDestroy() {
  // A duplicate being destroyed must not clear the instance of the manager that stays.
  if (instance == this) instance.reset();
}

// ---- playing and stopping ----

bool SoundManager::IsExcluded(SoundItem soundId) {
  // The play and fade methods ignore these three ids. StopSound, GetSoundLength and GetSoundFromID
  // still reach them.
  return soundId == SoundItem::ambience_office_01 || soundId == SoundItem::ambience_office_02 ||
         soundId == SoundItem::ambience_office_03_fireplace;
}

// Null before Awake has made the pool and for an id with no loaded clip; callers treat both as
// nothing to do.
engine::AudioSource* SoundManager::PooledSource(SoundItem soundId) const {
  if (!mySoundPool) return nullptr;
  auto it = mySoundPool->find(soundId);
  return it == mySoundPool->end() ? nullptr : it->second.AudioSource();
}

engine::AudioSource* SoundManager::PlayableSource(SoundItem soundId) const {
  return IsExcluded(soundId) ? nullptr : PooledSource(soundId);
}

void SoundManager::PlaySound(SoundItem soundId) {
  // Leaves loop and volume as the last call set them.
  if (engine::AudioSource* source = PlayableSource(soundId)) source->Play();
}

void SoundManager::PlaySound(SoundItem soundId, bool isLoop, float volume) {
  engine::AudioSource* source = PlayableSource(soundId);
  if (!source) return;
  // Both settings stay on the source and also apply to a later PlaySound without them.
  source->loop = isLoop;
  source->volume = volume;
  source->Play();
}

void SoundManager::StopSound(SoundItem soundId) {
  // Uses the pool directly, so an excluded ambience that was started elsewhere can still be
  // stopped.
  if (engine::AudioSource* source = PooledSource(soundId)) source->Stop();
}

void SoundManager::StopAllSounds() {
  // Goes through every id; those without a source are skipped by StopSound.
  for (int i = 0; i < kSoundItemCount; ++i) StopSound(SoundItem(i));
}

engine::Routine SoundManager::StopSoundAfter(SoundItem soundId, float delay) {
  co_await engine::WaitForSeconds(delay);
  // The id is looked up after the wait, so this stops whatever source holds the id by then.
  StopSound(soundId);
}

void SoundManager::FadeInSound(SoundItem soundId, float fadeLength, float volume) {
  engine::AudioSource* source = PlayableSource(soundId);
  if (!source) return;
  // The fade goes first because it begins by setting the volume to 0; playing first could let the
  // old volume be heard.
  StartRoutine(FadeInInTime(source, fadeLength, volume));
  source->Play();
}

void SoundManager::FadeInSound(SoundItem soundId, float fadeLength, bool loop, float volume) {
  engine::AudioSource* source = PlayableSource(soundId);
  if (!source) return;
  // Set here because the shorter overload leaves loop untouched.
  source->loop = loop;
  FadeInSound(soundId, fadeLength, volume);
}

void SoundManager::FadeOutSound(SoundItem soundId, float fadeLength) {
  if (engine::AudioSource* source = PlayableSource(soundId)) StartRoutine(FadeOutInTime(source, fadeLength));
}

void SoundManager::FadeOutSoundAfter(SoundItem soundId, float fadeLength, float delay) {
  if (engine::AudioSource* source = PlayableSource(soundId))
    StartRoutine(FadeOutInTimeAfter(source, fadeLength, delay));
}

// A source unloaded meanwhile ends its fade where it is.
engine::Routine SoundManager::FadeInInTime(engine::Ref<engine::AudioSource> source, float fadeLength, float volume) {
  if (!source) co_return;
  source->volume = 0;
  float t = 0;
  // A length of 0 or less skips the loop, so nothing is divided by zero and the full volume is set
  // at once. With length 2 and volume 0.8, the volume at t = 0.5 is 0.2.
  while (t < fadeLength) {
    source->volume = t / fadeLength * volume;
    t += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
    if (!source) co_return;
  }
  // The last step in the loop falls short of the target, so the exact volume is set here.
  source->volume = volume;
}

engine::Routine SoundManager::FadeOutInTime(engine::Ref<engine::AudioSource> source, float fadeLength) {
  if (!source) co_return;
  // The fade runs down from the volume found at its start: from 0.6 over 2 seconds, it is at 0.15
  // when t = 1.5.
  const float startVolume = source->volume;
  float t = 0;
  while (t < fadeLength) {
    source->volume = (1 - t / fadeLength) * startVolume;
    t += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
    if (!source) co_return;
  }
  source->Stop();
  // Put back so that the next plain PlaySound is not silent. It follows Stop, as otherwise the
  // sound would jump back to full volume before ending.
  source->volume = startVolume;
}

engine::Routine SoundManager::FadeOutInTimeAfter(engine::Ref<engine::AudioSource> source, float fadeLength,
                                                 float delay) {
  co_await engine::WaitForSeconds(delay);
  // The starting volume is read only now, so changes made during the delay are respected.
  co_await FadeOutInTime(source, fadeLength);
}

void SoundManager::PlayReactionSound(const ReactionObject::ReactionEvent& e) {
  // Comes first, or it would stop the sound this event is about to start.
  if (e.stopOtherSounds) StopAllSounds();
  if (e.fadeInSound)
    FadeInSound(e.soundItem, e.fadeInSoundLength, e.loopSound, e.soundVolume);
  else
    PlaySound(e.soundItem, e.loopSound, e.soundVolume);
  // A fade out ends the sound by itself: the stop timer is only for entries without one.
  if (e.fadeOutSound)
    FadeOutSoundAfter(e.soundItem, e.fadeOutSoundLength, e.fadeOutSoundAfter);
  else if (e.disableSoundAfter > 0)
    StartRoutine(StopSoundAfter(e.soundItem, e.disableSoundAfter));
}

void SoundManager::StopReactionSound(const ReactionObject::ReactionEvent& e) {
  // Fades from now; fadeOutSoundAfter counts only for the fade planned when the sound was started.
  if (e.fadeOutSound)
    FadeOutSound(e.soundItem, e.fadeOutSoundLength);
  else
    StopSound(e.soundItem);
}

// ---- queries ----

float SoundManager::GetSoundLength(SoundItem soundId) const {
  const engine::AudioSource* source = PooledSource(soundId);
  // Returns 0 when the id is not loaded or its source has no clip.
  return source && source->clip ? source->clip->length : 0;
}

engine::AudioSource* SoundManager::GetSoundFromID(SoundItem soundId) const { return PooledSource(soundId); }

// ---- switches ----

namespace {
// Off is saved by deleting the key, which is what Awake checks for.
void SaveSwitch(const char* key, bool isOn) {
  if (isOn)
    engine::Preferences::SetString(key, kMarker);
  else
    engine::Preferences::DeleteKey(key);
}
}  // namespace

void SoundManager::SetSound(bool isOn) {
  soundOn = isOn;
  SaveSwitch(kSoundKey, isOn);
  TellMixer();
}

void SoundManager::SetMusic(bool isOn) {
  musicOn = isOn;
  SaveSwitch(kMusicKey, isOn);
  TellMixer();
}

// ---- loading ----

void SoundManager::Unload(SoundType kind) {
  if (!mySoundPool) return;
  // The ids are collected first because erasing inside the loop over the map would invalidate its
  // iterator.
  std::vector<SoundItem> ids;
  for (const auto& [id, entry] : *mySoundPool)
    if (entry.type == kind) ids.push_back(id);
  for (SoundItem id : ids) {
    auto it = mySoundPool->find(id);
    if (it->second.clipRequest) engine::ContentSystem::Get().Release(it->second.clipRequest);
    // Each source sits on an object of its own made by AddToPool, so the whole object goes, not
    // just the component.
    if (engine::AudioSource* source = it->second.AudioSource()) engine::Destroy(&source->gameObject());
    // Erased last, since the steps above still read the entry.
    mySoundPool->erase(it);
  }
}

void SoundManager::LoadSoundsForLevel(std::string levelName) {
  // The old clips must leave first: AddToPool refuses an id that is still in the pool. A load
  // still running is cut off by the new generation that LoadSounds sets.
  Unload(SoundType::LevelSounds);
  LoadSounds({std::move(levelName), "FXSounds"});
}

void SoundManager::LoadMusicForWorld(std::string singleLevelLevelWorld) {
  // Only music entries go; level and UI sounds stay loaded.
  Unload(SoundType::Music);
  LoadSounds({std::move(singleLevelLevelWorld), "Music"});
}

// Returns a reference so that LoadSounds can raise the counter and the running routine can compare
// against its current value.
uint64_t& SoundManager::GenerationOf(SoundType kind) {
  switch (kind) {
    case SoundType::Music:
      return musicGeneration_;
    case SoundType::LevelSounds:
      return levelSoundsGeneration_;
    case SoundType::UISounds:
      break;
  }
  return uiSoundsGeneration_;
}

engine::RoutineHandle SoundManager::LoadSounds(std::vector<std::string> labels) {
  auto has = [&](const char* label) { return std::find(labels.begin(), labels.end(), label) != labels.end(); };
  // The kind follows from the labels: one of them being "Music" gives Music, then "UISounds" is
  // tried, and anything else, such as a level name with "FXSounds", counts as level sounds.
  const SoundType kind = has("Music") ? SoundType::Music : has("UISounds") ? SoundType::UISounds : SoundType::LevelSounds;
  uint64_t& generation = GenerationOf(kind);
  // UI loads do not raise their counter, so they never cut each other off.
  if (kind != SoundType::UISounds) ++generation;
  // The routine takes the number by value, so it keeps the generation it was started with while
  // the counter moves on.
  return StartRoutine(LoadSoundsRoutine(std::move(labels), kind, generation));
}

engine::Routine SoundManager::LoadSoundsRoutine(std::vector<std::string> labels, SoundType kind, uint64_t generation) {
  // Intersection means that only content carrying all the labels is found, such as the effects of
  // this one level.
  auto located = engine::ContentSystem::Get().Locate(labels, engine::MergeMode::Intersection);
  co_await located;
  if (!located->succeeded()) co_return;  // the content system logged why
  const std::vector<engine::ContentLocation> locations = located->result();
  // Held as a Ref because the routine waits between clips and the group could go in the meantime.
  engine::Ref<engine::AudioMixerGroup> group;
  // With nothing to load there is no need for a group, nor for a warning about a missing one.
  if (!locations.empty()) {
    if (engine::AudioMixer* mixer = defaultAudioMixer.get()) {
      const std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups(GroupName(kind));
      if (!groups.empty()) group = groups.front();
    }
    if (!group)
      engine::Debug::LogWarning(std::string("SoundManager: the mixer has no group \"") + GroupName(kind) +
                                "\"; the clips of " + JoinLabels(labels) + " play unrouted");
  }
  for (const engine::ContentLocation& location : locations) {
    // Started as generation 4, this load stops as soon as the counter reads 5, before it asks for
    // another clip.
    if (GenerationOf(kind) != generation) break;
    auto request = engine::ContentSystem::Get().LoadAsset(location.address);
    co_await request;
    // Checked again because a newer load may have begun during the wait. The clip then enters no
    // pool entry, so its request is released here.
    if (GenerationOf(kind) != generation) {
      engine::ContentSystem::Get().Release(request);
      break;
    }
    if (request->succeeded()) AddToPool(request, kind, group.get());
  }
  if (GenerationOf(kind) != generation)
    engine::Debug::Log("SoundManager: the load of " + JoinLabels(labels) +
                       " was overtaken by a later one; its remaining clips are not added");
}

// Takes over the request: on success the pool entry keeps it until Unload, and on refusal it is
// released and false is returned.
bool SoundManager::AddToPool(const std::shared_ptr<engine::LoadAssetOperation>& request, SoundType kind,
                             engine::AudioMixerGroup* group) {
  auto refuse = [&](const std::string& why, bool error) {
    if (error)
      engine::Debug::LogError("SoundManager: " + why);
    else
      engine::Debug::LogWarning("SoundManager: " + why);
    engine::ContentSystem::Get().Release(request);
    return false;
  };
  auto* clip = request->ResultAs<engine::AudioClip>();
  if (!clip) return refuse(request->description() + " gave no sound clip; skipped", false);
  if (!mySoundPool) return refuse("no sound pool yet; " + clip->name() + " skipped", false);
  // The clip's name decides its id, so a clip must be named exactly like an enumerator.
  const std::optional<SoundItem> id = engine::EnumParse<SoundItem>(clip->name());
  if (!id) return refuse("no sound id is named \"" + clip->name() + "\"; the clip is skipped", true);
  // The first clip keeps the id, even when the second belongs to another kind.
  if (mySoundPool->contains(*id))
    return refuse("a second clip for the sound id \"" + clip->name() + "\" is skipped", true);

  // Built inactive so that the source does not start on waking.
  engine::SceneObject* holder = gameObject().scene().CreateInactiveObject(clip->name(), &gameObject());
  auto* source = holder->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  source->outputAudioMixerGroup = group;
  // Activated only after the source is fully set up.
  holder->SetActive(true);
  AudioSourceWithProperty entry(source, kind, 1);
  // Keeps the loaded clip held while the entry exists; Unload releases it through this.
  entry.clipRequest = request;
  mySoundPool->emplace(*id, std::move(entry));
  return true;
}

ENGINE_REGISTER_ENUM(SoundManager::SoundType, {"Music", SoundManager::SoundType::Music},
                     {"LevelSounds", SoundManager::SoundType::LevelSounds},
                     {"UISounds", SoundManager::SoundType::UISounds})

ENGINE_REGISTER_TYPE(SoundManager) {
  using Self = SoundManager;
  t.Field("defaultAudioMixer", &Self::defaultAudioMixer);
  // The casts pick one overload each; both are registered under the same name and differ in their
  // parameters.
  t.Method("PlaySound", static_cast<void (Self::*)(SoundItem)>(&Self::PlaySound));
  t.Method("PlaySound", static_cast<void (Self::*)(SoundItem, bool, float)>(&Self::PlaySound));
  t.Method("StopSound", &Self::StopSound);
  t.Method("StopAllSounds", &Self::StopAllSounds);
  t.Method("StopSoundAfter", &Self::StopSoundAfter);
  t.Method("FadeInSound", static_cast<void (Self::*)(SoundItem, float, float)>(&Self::FadeInSound));
  t.Method("FadeInSound", static_cast<void (Self::*)(SoundItem, float, bool, float)>(&Self::FadeInSound));
  t.Method("FadeOutSound", &Self::FadeOutSound);
  t.Method("FadeOutSoundAfter", &Self::FadeOutSoundAfter);
  t.Method("GetSoundLength", &Self::GetSoundLength);
  t.Method("SetSound", &Self::SetSound);
  t.Method("SetMusic", &Self::SetMusic);
  t.Method("LoadSoundsForLevel", &Self::LoadSoundsForLevel);
  t.Method("LoadMusicForWorld", &Self::LoadMusicForWorld);
}
