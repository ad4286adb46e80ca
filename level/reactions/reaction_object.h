#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "level/census/component_census.h"
#include "level/reactions/animation_to_perform.h"
#include "level/reactions/custom_action.h"
#include "level/events/kv_event.h"
#include "presentation/sound_item.h"

class ReactionController;
class CustomSkeletonAnimation;
namespace engine {
class AnimationClip;
}

// A component of level content holding reaction entries: each answers one reaction id and
// completion type with a timed action (toggle, animator parameter, event list, sound, message,
// input block, zoom-zone close, scene event, ...). Entries run as routines on the reaction
// controller, so they finish even when this object is deactivated meanwhile.
class ReactionObject : public engine::Component {
  ENGINE_TYPE(ReactionObject, engine::Component)

 public:
  enum class CompletionType : int32_t {
    Normal = 0,      // something was completed
    BeforeHint = 1,  // the hint service is about to hint at it
    Undone = 2,      // a completed condition was undone
  };

  enum class ReactionType : int32_t {
    Toggle = 0,
    Animation = 1,
    Event = 2,
    CustomAnimation = 3,
    PlaySound = 4,
    SendMessage = 5,
    BlockClick = 6,
    CustomAction = 7,
    SpineAnimation = 8,
    CloseZoomZone = 9,
    KvEvent = 10,
    StopSound = 11,
    BlockCloseZoomZone = 12,
  };

  // One reaction entry.
  struct ReactionEvent {
    ENGINE_RECORD(ReactionEvent)

    // The sound of one random skeletal animation.
    struct RandomSpineSound {
      ENGINE_RECORD(RandomSpineSound)

      SoundItem randomSoundItem = SoundItem::fxFirst;
      float randomDelay = 0;  // seconds after the animation starts
    };

    bool isLevelDependant = false;
    std::string levelName;
    CompletionType completionType = CompletionType::Normal;
    ReactionType reactionType = ReactionType::Toggle;
    std::string reactionId;
    bool folded = false;
    Interfaces::InteractableEvents::_Events::ActionsToPerform::AnimationToPerform::AnimParameterType parameterType =
        Interfaces::InteractableEvents::_Events::ActionsToPerform::AnimationToPerform::AnimParameterType::Trigger;
    std::string parameterName;
    std::string parameterValue;
    float delay = 0;
    float blockClickFor = 1;
    bool closeAllZoomZones = false;
    bool disableZoomZone = false;
    SoundItem soundItem = SoundItem::fxFirst;
    float soundVolume = 1;
    bool loopSound = false;
    float disableSoundAfter = 0;
    bool fadeInSound = false;
    bool fadeOutSound = false;
    float fadeInSoundLength = 0;
    float fadeOutSoundAfter = 0;
    float fadeOutSoundLength = 0;
    bool stopOtherSounds = false;
    bool toogleSelf = true;
    engine::Ref<engine::SceneObject> objectToToggle;
    std::string scriptName;
    std::string functionName;
    bool spineAnimationOnThisObject = true;
    // Also filled in from the reaction object's own component when that one is used.
    engine::Ref<CustomSkeletonAnimation> objectWithSpineAnimation;
    std::string animationName;
    std::string skinName;
    bool loop = false;
    bool playOnAwake = false;
    bool playRandomAnimations = false;
    bool playRandomSpineSound = false;
    std::vector<RandomSpineSound> randomSpineSounds;
    std::vector<std::string> randomAnimationNames;
    bool fadeIn = false;
    bool disableAfterFadeOut = false;
    float fadeOutAfter = 0;
    float fadeSpeed = 0.03f;
    float startFromFrame = 0;
    float timeScale = 1;
    engine::SpriteMaskInteraction maskInteraction = engine::SpriteMaskInteraction::None;
    Interfaces::InteractableEvents::_Events::ActionsToPerform::CustomAction customAction;
    engine::Ref<engine::AnimationClip> animationClip;
    float animationSpeed = 1;
    float secounds = 0;
    engine::EventList<> multiEvent;
    ::KvEvent kvEvent;
  };

  std::vector<ReactionEvent> reactionEvents;

  void OnDestroy() override;

  // Subscribes PlayHint to the reaction broadcast (once, however often it is called).
  void InitializeListeners();
  void RemoveListeners();
  // The broadcast listener: runs every entry written for this id and completion type.
  void PlayHint(std::string reactionId, CompletionType completionType);
  // How long this object's entries for the id take to play (0 when it has none).
  float CalculateDelay(const std::string& reactionId) const;
  bool HasReactionWithID(const std::string& id) const;
  // Authoring: appends a new, folded entry.
  void AddReactionEvent();

  // One starter per kind: immediate checks, then the entry's routine on the reaction controller.
  void ToggleObject(ReactionEvent& reactionEvent);
  void PlayAnimation(ReactionEvent& reactionEvent);
  void MultiEvent(ReactionEvent& reactionEvent);
  void PlayCustomAnimation(ReactionEvent& reactionEvent);
  void PlaySound(ReactionEvent& reactionEvent);
  void SendMessageEvent(ReactionEvent& reactionEvent);
  void BlockClickEvent(ReactionEvent& reactionEvent);
  void PlaySpineAnimation(ReactionEvent& reactionEvent);
  void CloseLastZoomZone(ReactionEvent& reactionEvent);
  void KvEvent(ReactionEvent& reactionEvent);
  void StopSound(ReactionEvent& reactionEvent);
  void BlockCloseZoomZone(ReactionEvent& reactionEvent);

 private:
  engine::Ref<ReactionController> subscribedTo_;
  engine::ListenerId listenerId_ = 0;
  census::ComponentCensus<ReactionObject>::Entry census_{this};
};
