#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "presentation/sound_item.h"

// Named sound cues for animation events and designer-wired event lists: each cue plays, stops
// or fades one sound id after its own delay (game time). A cue's wait belongs to this
// component, so deactivating its object drops the call.
class AnimationSounds : public engine::Component {
  ENGINE_TYPE(AnimationSounds, engine::Component)

 public:
  struct AnimSound {
    ENGINE_RECORD(AnimSound)

    std::string animSoundID;
    SoundItem soundItem = SoundItem::fxFirst;
    float soundVolume = 1;
    float delay = 0;       // seconds before acting
    float fadeLength = 0;  // seconds of a fade in or out
    bool loopSound = false;
    bool folded = true;  // editor display only
  };

  std::vector<AnimSound> animSounds;

  void PlaySound(std::string soundId);
  void StopSound(std::string soundId);
  void FadeInSound(std::string soundId);
  void FadeOutSound(std::string soundId);

 private:
  enum class Action { Play, Stop, FadeIn, FadeOut };
  void Cue(Action action, const std::string& soundId);
  // The cue's values are taken when it is called, not when its delay ends.
  engine::Routine ActAfterDelay(Action action, AnimSound sound);
};
