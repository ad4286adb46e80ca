/*
 * Plays reaction entries when the reaction controller broadcasts their id. InitializeListeners
 * hooks PlayHint to the broadcast; PlayHint picks the entries that match the id, completion type
 * and, if asked for, the level, and hands each to the starter for its kind. A starter makes its
 * immediate checks, copies what it needs and starts a routine on the controller, which waits for
 * the delay and then acts. CalculateDelay works from the same entries without playing them and
 * tells how long an id takes. The registrations at the end tie names to the enums, fields and
 * methods.
 */
#include "level/reactions/reaction_object.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "level/designer/custom_animation_object.h"
#include "level/input/input_manager.h"
#include "level/reactions/reaction_controller.h"
#include "level/tasks/single_level_controller.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/custom_skeleton_animation.h"
#include "presentation/sound_manager.h"
#include "shell/single_level.h"

namespace {

using Entry = ReactionObject::ReactionEvent;

// Both parameters are taken by value on purpose: they live in the coroutine's frame across the
// wait, while references would dangle once the caller returned.
engine::Routine AfterDelay(float delay, std::function<void()> action) {
  co_await engine::WaitForSeconds(delay);  // a delay of 0 still waits for the next frame
  action();
}

// Entries run on the reaction controller so that they outlive this object's deactivation.
void StartOnController(engine::Routine routine) {
  // Without a controller the routine is dropped and the entry does not play; the error is the only
  // trace of it.
  ReactionController* rc = ReactionController::instance.get();
  if (!rc) {
    engine::Debug::LogError("ReactionObject: no ReactionController to run the reaction on");
    return;
  }
  rc->StartRoutine(std::move(routine));
}

void StartAfterDelay(float delay, std::function<void()> action) {
  StartOnController(AfterDelay(delay, std::move(action)));
}

// Content unloaded while an entry waited is normal: the entry is skipped with a warning.
bool TargetGone(bool gone, const Entry& e, const char* what) {
  // Hands its argument back unchanged, so a routine can warn and leave in one if statement. It is
  // meant for the time after the wait; a target that was never set is reported by the starters as
  // an error instead.
  if (gone)
    engine::Debug::LogWarning(std::string("ReactionObject: the ") + what + " of a \"" + e.reactionId +
                              "\" entry was destroyed before its delay ended; skipped");
  return gone;
}

// Null when there is no level controller or no level. The pointer leads into the level's own name,
// so use it at once and do not keep it across a delay.
const std::string* CurrentLevelName() {
  Interfaces::SingleLevelController* controller = Interfaces::SingleLevelController::instance.get();
  if (!controller || !controller->level) return nullptr;
  return &controller->level->levelName;
}

// The animation a skeletal entry plays when not random, or the first of its random names.
const std::string& FirstSpineAnimation(const Entry& e) {
  // Returns a reference into the entry, valid only as long as the entry is. An empty list of
  // random names falls back to animationName, as PlaySpine does.
  if (e.playRandomAnimations && !e.randomAnimationNames.empty()) return e.randomAnimationNames.front();
  return e.animationName;
}

// The length of a skeletal entry's animation over its time scale; 0 while its skeleton is not
// known yet or lacks the animation.
float SpineAnimationLength(const Entry& e) {
  const CustomSkeletonAnimation* skeleton = e.objectWithSpineAnimation.get();
  const std::string& name = FirstSpineAnimation(e);
  // The time scale is a divisor below, so zero or less is turned away here. Otherwise a 3 s
  // animation at time scale 1.5 counts as 2 s.
  if (!skeleton || !skeleton->FindAnimation(name) || e.timeScale <= 0) return 0;
  return skeleton->AnimationLenght(name) / e.timeScale;
}

// A decimal number (a whole one for int) with an optional sign and surrounding blanks; anything
// else reads as no number.
template <class T>
std::optional<T> ParseNumber(std::string text) {
  auto first = text.find_first_not_of(" \t");
  auto last = text.find_last_not_of(" \t");
  // Text that is empty or all blanks has no first character to cut from; substr would throw on
  // npos.
  if (first == std::string::npos) return std::nullopt;
  // For " 12 " first is 1 and last is 2, so two characters are kept: "12".
  text = text.substr(first, last - first + 1);
  // from_chars takes a leading minus but no plus, so the plus is removed. "+-5" keeps its plus and
  // is therefore refused instead of being read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.erase(0, 1);
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "1.5" read as an int stops at the point and gives no number,
  // as does a value too large for T.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void ApplyAnimatorParameter(engine::Animator& animator, const Entry& e) {
  using ParameterType = Interfaces::InteractableEvents::_Events::ActionsToPerform::AnimationToPerform::AnimParameterType;
  switch (e.parameterType) {
    case ParameterType::Trigger: animator.SetTrigger(e.parameterName); break;
    // A Bool entry flips the current value; parameterValue is not looked at.
    case ParameterType::Bool: animator.SetBool(e.parameterName, !animator.GetBool(e.parameterName)); break;
    case ParameterType::Integer:
      // A value that does not parse leaves the parameter as it was, with no message. The Float
      // case does the same.
      if (auto v = ParseNumber<int>(e.parameterValue)) animator.SetInteger(e.parameterName, *v);
      break;
    case ParameterType::Float:
      if (auto v = ParseNumber<float>(e.parameterValue)) animator.SetFloat(e.parameterName, *v);
      break;
  }
}

// Takes the entry by value so that it can use it after each wait, even if the list it came from
// has changed or gone.
engine::Routine PlaySpine(Entry e) {
  co_await engine::WaitForSeconds(e.delay);
  std::string animation = e.animationName;
  // Stays -1 when nothing is drawn, which also rules out a random sound further down, including
  // when the list of names is empty.
  int drawn = -1;
  if (e.playRandomAnimations) {
    if (e.randomAnimationNames.empty()) {
      engine::Debug::LogWarning("ReactionObject: no random animation names for \"" + e.reactionId +
                                "\"; playing \"" + e.animationName + "\"");
    } else {
      // The result is used as an index unchecked, so with three names it must lie in 0 to 2: Range
      // has to leave out its upper end.
      drawn = engine::Random::Range(0, int(e.randomAnimationNames.size()));
      animation = e.randomAnimationNames[size_t(drawn)];
    }
  }
  // Checked after the delay, since the skeleton may have been unloaded while the entry waited.
  if (TargetGone(!e.objectWithSpineAnimation, e, "skeletal animation")) co_return;
  e.objectWithSpineAnimation->PlayCustomSpineAnimation(e.fadeIn, e.fadeSpeed, e.fadeOutAfter, e.startFromFrame,
                                                       e.disableAfterFadeOut, e.loop, e.playOnAwake, animation,
                                                       e.skinName, e.maskInteraction, e.timeScale);
  // Sounds pair with animations by position: the name drawn at index 2 goes with
  // randomSpineSounds[2]. Keep both lists in the same order.
  if (drawn < 0 || !e.playRandomSpineSound) co_return;
  // The sound list may be shorter than the list of names; the animation has already started and
  // simply stays silent.
  if (size_t(drawn) >= e.randomSpineSounds.size()) {
    engine::Debug::LogWarning("ReactionObject: no random sound for animation \"" + animation + "\"");
    co_return;
  }
  const Entry::RandomSpineSound sound = e.randomSpineSounds[size_t(drawn)];
  co_await engine::WaitForSeconds(sound.randomDelay);
  // Looked up only now, after the second wait, so no pointer is held across it; with no sound
  // manager nothing is played.
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(sound.randomSoundItem);
}

}  // namespace

// The listener holds a bare this pointer, so an object destroyed during play must leave the
// broadcast before it goes. While the engine is quitting the step is skipped.
void ReactionObject::OnDestroy() {
  if (!engine::Engine::get().isQuitting()) RemoveListeners();
}

void ReactionObject::InitializeListeners() {
  ReactionController* rc = ReactionController::instance.get();
  if (!rc) return;
  // Both halves matter: the controller may have been replaced, or the listener may have been
  // dropped from the same controller's list. In either case the object subscribes again.
  if (subscribedTo_ == rc && rc->hint.HasListener(listenerId_)) return;
  // Drops a subscription to an earlier controller first, so that one object does not answer twice.
  RemoveListeners();
  listenerId_ = rc->hint.AddListener(
      [this](std::string reactionId, CompletionType completionType) { PlayHint(std::move(reactionId), completionType); },
      this);
  subscribedTo_ = rc;
}

// May be called with no subscription, or after the controller has gone: the reference is then
// empty and only the two fields are cleared.
void ReactionObject::RemoveListeners() {
  if (ReactionController* rc = subscribedTo_.get()) rc->hint.RemoveListener(listenerId_);
  subscribedTo_.reset();
  listenerId_ = 0;
}

void ReactionObject::PlayHint(std::string reactionId, CompletionType completionType) {
  // Indexed: a starter may run a scene event at once, and that may add entries to this list.
  for (size_t i = 0; i < reactionEvents.size(); ++i) {
    // Fetched afresh on each turn because added entries can move the whole list in memory. For the
    // same reason a starter must not touch its reference after running anything that could add
    // entries.
    ReactionEvent& e = reactionEvents[i];
    if (e.reactionId != reactionId || e.completionType != completionType) continue;
    if (e.isLevelDependant) {
      const std::string* level = CurrentLevelName();
      // An entry tied to a level is also skipped when no level is known.
      if (!level || *level != e.levelName) continue;
    }
    switch (e.reactionType) {
      case ReactionType::Toggle: ToggleObject(e); break;
      case ReactionType::Animation: PlayAnimation(e); break;
      case ReactionType::Event: MultiEvent(e); break;
      case ReactionType::CustomAnimation: PlayCustomAnimation(e); break;
      case ReactionType::PlaySound: PlaySound(e); break;
      case ReactionType::SendMessage: SendMessageEvent(e); break;
      case ReactionType::BlockClick: BlockClickEvent(e); break;
      case ReactionType::SpineAnimation: PlaySpineAnimation(e); break;
      case ReactionType::CloseZoomZone: CloseLastZoomZone(e); break;
      case ReactionType::KvEvent: KvEvent(e); break;
      case ReactionType::StopSound: StopSound(e); break;
      case ReactionType::BlockCloseZoomZone: BlockCloseZoomZone(e); break;
      // Shares the error with unknown values: CustomAction has no starter.
      case ReactionType::CustomAction:
      default: engine::Debug::LogError("This hint type doesn't exist"); break;
    }
  }
}

// Entries for one id start together, so the result is the longest of them, not the sum: an
// animator entry with delay 1 (1 + 2 = 3 s) and a click block of 5 s with no delay give 5. Only
// the id is compared; completion type and level are ignored.
float ReactionObject::CalculateDelay(const std::string& reactionId) const {
  float longest = 0;
  for (const ReactionEvent& e : reactionEvents) {
    if (e.reactionId != reactionId) continue;
    float length = e.delay;
    switch (e.reactionType) {
      // A flat 2 s; the animator is not asked for a real length. With a delay of 1.5 the entry
      // counts 3.5 s.
      case ReactionType::Animation: length += 2; break;
      case ReactionType::BlockClick: length += e.blockClickFor; break;
      case ReactionType::CustomAnimation: {
        const CustomAnimationObject* custom = GetComponent<CustomAnimationObject>();
        if (!custom) continue;  // counts nothing at all, not even its delay
        // Only the longest step for this id is added: steps of 1 s and 4 s add 4.
        float longestStep = 0;
        for (const CustomAnimationObject::AnimationType& step : custom->animations)
          if (step.reactionId == reactionId) longestStep = std::max(longestStep, step.timeLength);
        length += longestStep;
        break;
      }
      case ReactionType::SpineAnimation: length += SpineAnimationLength(e); break;
      case ReactionType::PlaySound:
        // With no sound manager the entry still counts its delay.
        if (const SoundManager* sounds = SoundManager::instance.get()) length += sounds->GetSoundLength(e.soundItem);
        break;
      default: break;
    }
    longest = std::max(longest, length);
  }
  return longest;
}

// As in CalculateDelay, completion type and level play no part, so true does not promise that a
// given broadcast will run something.
bool ReactionObject::HasReactionWithID(const std::string& id) const {
  return std::any_of(reactionEvents.begin(), reactionEvents.end(),
                     [&](const ReactionEvent& e) { return e.reactionId == id; });
}

// Apart from the fold the entry has its defaults: a Toggle of this very object with an empty id.
// Appending may move the list, so references to entries do not survive this call.
void ReactionObject::AddReactionEvent() {
  ReactionEvent e;
  e.folded = true;
  reactionEvents.push_back(std::move(e));
}

void ReactionObject::ToggleObject(ReactionEvent& reactionEvent) {
  engine::Ref<engine::SceneObject> target =
      reactionEvent.toogleSelf ? engine::Ref<engine::SceneObject>(&gameObject()) : reactionEvent.objectToToggle;
  // Noted before the wait so that the two cases stay apart afterwards: a target already empty at
  // the start is an error, one lost during the delay only a warning.
  const bool missing = !reactionEvent.toogleSelf && !reactionEvent.objectToToggle;
  StartAfterDelay(reactionEvent.delay, [target, missing, e = reactionEvent] {
    if (missing) {
      engine::Debug::LogError("Reaction object to toggle is empty!");
      return;
    }
    if (TargetGone(!target, e, "object to toggle")) return;
    // The state is read when the delay ends, not when the reaction arrives, so two toggles of one
    // object cancel out.
    target->SetActive(!target->activeSelf());
  });
}

// The animator and its controller are checked at once, and if either is missing no routine is
// started, only a log line written.
void ReactionObject::PlayAnimation(ReactionEvent& reactionEvent) {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) {
    engine::Debug::Log("animator je null " + gameObject().name());
    return;
  }
  if (!animator->hasController()) {
    engine::Debug::Log("animator controller je null " + gameObject().name());
    return;
  }
  // Kept as a Ref, not as the raw pointer, so that the check after the wait can tell whether the
  // animator has been destroyed.
  StartAfterDelay(reactionEvent.delay, [target = engine::Ref<engine::Animator>(animator), e = reactionEvent] {
    if (TargetGone(!target, e, "animator")) return;
    ApplyAnimatorParameter(*target, e);
  });
}

void ReactionObject::PlaySpineAnimation(ReactionEvent& reactionEvent) {
  if (reactionEvent.spineAnimationOnThisObject) {
    CustomSkeletonAnimation* own = GetComponent<CustomSkeletonAnimation>();
    if (!own) {
      engine::Debug::LogError("Can't find spine animation on this object");
      return;
    }
    // Written into the stored entry, not a copy. PlaySpine is handed the skeleton this way, and
    // CalculateDelay can count the animation's length from now on; before the first play it counts
    // only the delay.
    reactionEvent.objectWithSpineAnimation = own;
  } else if (!reactionEvent.objectWithSpineAnimation) {
    engine::Debug::LogError("Object with spine animation is empty");
    return;
  }
  StartOnController(PlaySpine(reactionEvent));
}

void ReactionObject::MultiEvent(ReactionEvent& reactionEvent) {
  // The event list is copied, so edits to the entry during the delay do not change what is
  // invoked.
  StartAfterDelay(reactionEvent.delay, [list = reactionEvent.multiEvent] { list.Invoke(); });
}

// The component is looked up when the delay ends, and it is the reaction id, not animationName,
// that tells it what to play.
void ReactionObject::PlayCustomAnimation(ReactionEvent& reactionEvent) {
  engine::Ref<engine::SceneObject> self(&gameObject());
  StartAfterDelay(reactionEvent.delay, [self, id = reactionEvent.reactionId] {
    CustomAnimationObject* custom = self->GetComponent<CustomAnimationObject>();
    if (!custom) {
      engine::Debug::LogError("Missing CustomAnimationObject on " + self->name());
      return;
    }
    custom->PlayCustomAnimation(id);
  });
}

void ReactionObject::PlaySound(ReactionEvent& reactionEvent) {
  // The whole entry goes along because the sound manager takes the entry itself, not just a sound
  // item. With no manager the sound is skipped silently.
  StartAfterDelay(reactionEvent.delay, [e = reactionEvent] {
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayReactionSound(e);
  });
}

// Despite its name, scriptName is used to find a scene object, and functionName is the message
// sent to it. The search runs after the delay, so an object created meanwhile is found; if there
// is none, nothing happens.
void ReactionObject::SendMessageEvent(ReactionEvent& reactionEvent) {
  StartAfterDelay(reactionEvent.delay, [name = reactionEvent.scriptName, method = reactionEvent.functionName] {
    if (engine::SceneObject* receiver = engine::Find(name)) receiver->SendMessage(method);
  });
}

// Unlike the sound and zoom-zone starters, this one reports a missing manager as an error.
void ReactionObject::BlockClickEvent(ReactionEvent& reactionEvent) {
  StartAfterDelay(reactionEvent.delay, [seconds = reactionEvent.blockClickFor] {
    if (InputManager* input = InputManager::instance.get())
      input->DisableInputsForDuration(seconds);
    else
      engine::Debug::LogError("ReactionObject: no InputManager to block clicks");
  });
}

void ReactionObject::CloseLastZoomZone(ReactionEvent& reactionEvent) {
  // The flag is turned round on the way: disableZoomZone false, the default, is passed on as
  // active true.
  StartAfterDelay(reactionEvent.delay, [all = reactionEvent.closeAllZoomZones, active = !reactionEvent.disableZoomZone] {
    ZoomZoneController* zones = ZoomZoneController::instance.get();
    if (!zones) return;
    if (all)
      zones->CloseAllZoomZones(nullptr, active, true);
    else
      zones->CloseLastZoomZone(active);
  });
}

// Inside the class the plain name KvEvent means this method, so the event type needs its leading
// colons. This starter goes straight to StartOnController, as PlaySpineAnimation does.
void ReactionObject::KvEvent(ReactionEvent& reactionEvent) {
  // The scene event applies its own delay; the entry's is not waited for.
  const ::KvEvent event = reactionEvent.kvEvent;
  StartOnController(event.InvokeDelayed(nullptr));
}

void ReactionObject::StopSound(ReactionEvent& reactionEvent) {
  // Looks the sound manager up after the delay, as PlaySound does, and likewise hands it a copy of
  // the whole entry.
  StartAfterDelay(reactionEvent.delay, [e = reactionEvent] {
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->StopReactionSound(e);
  });
}

void ReactionObject::BlockCloseZoomZone(ReactionEvent& reactionEvent) {
  // blockClickFor serves here as the time for which closing is blocked, so an entry that leaves it
  // alone blocks for 1 s.
  StartAfterDelay(reactionEvent.delay, [seconds = reactionEvent.blockClickFor] {
    if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->DisableCloseZoomZoneForDuration(seconds);
  });
}

// An enumerator added in the header needs its name in these lists too, and a new reaction type
// also needs a case in PlayHint, or it ends in the error there.
ENGINE_REGISTER_ENUM(ReactionObject::CompletionType, {"Normal", ReactionObject::CompletionType::Normal},
                     {"BeforeHint", ReactionObject::CompletionType::BeforeHint},
                     {"Undone", ReactionObject::CompletionType::Undone})

ENGINE_REGISTER_ENUM(ReactionObject::ReactionType, {"Toggle", ReactionObject::ReactionType::Toggle},
                     {"Animation", ReactionObject::ReactionType::Animation},
                     {"Event", ReactionObject::ReactionType::Event},
                     {"CustomAnimation", ReactionObject::ReactionType::CustomAnimation},
                     {"PlaySound", ReactionObject::ReactionType::PlaySound},
                     {"SendMessage", ReactionObject::ReactionType::SendMessage},
                     {"BlockClick", ReactionObject::ReactionType::BlockClick},
                     {"CustomAction", ReactionObject::ReactionType::CustomAction},
                     {"SpineAnimation", ReactionObject::ReactionType::SpineAnimation},
                     {"CloseZoomZone", ReactionObject::ReactionType::CloseZoomZone},
                     {"KvEvent", ReactionObject::ReactionType::KvEvent},
                     {"StopSound", ReactionObject::ReactionType::StopSound},
                     {"BlockCloseZoomZone", ReactionObject::ReactionType::BlockCloseZoomZone})

ENGINE_REGISTER_TYPE(ReactionObject::ReactionEvent::RandomSpineSound) {
  t.Field("randomSoundItem", &RandomSpineSound::randomSoundItem);
  t.Field("randomDelay", &RandomSpineSound::randomDelay);
}

// The strings repeat the member names letter for letter, odd spellings such as toogleSelf and
// secounds included. Change a string and data that uses the old name no longer matches it.
ENGINE_REGISTER_TYPE(ReactionObject::ReactionEvent) {
  t.Field("isLevelDependant", &ReactionEvent::isLevelDependant);
  t.Field("levelName", &ReactionEvent::levelName);
  t.Field("completionType", &ReactionEvent::completionType);
  t.Field("reactionType", &ReactionEvent::reactionType);
  t.Field("reactionId", &ReactionEvent::reactionId);
  t.Field("folded", &ReactionEvent::folded);
  t.Field("parameterType", &ReactionEvent::parameterType);
  t.Field("parameterName", &ReactionEvent::parameterName);
  t.Field("parameterValue", &ReactionEvent::parameterValue);
  t.Field("delay", &ReactionEvent::delay);
  t.Field("blockClickFor", &ReactionEvent::blockClickFor);
  t.Field("closeAllZoomZones", &ReactionEvent::closeAllZoomZones);
  t.Field("disableZoomZone", &ReactionEvent::disableZoomZone);
  t.Field("soundItem", &ReactionEvent::soundItem);
  // The settings from here to stopOtherSounds are not read by the starters; they reach the sound
  // manager inside the copied entry.
  t.Field("soundVolume", &ReactionEvent::soundVolume);
  t.Field("loopSound", &ReactionEvent::loopSound);
  t.Field("disableSoundAfter", &ReactionEvent::disableSoundAfter);
  t.Field("fadeInSound", &ReactionEvent::fadeInSound);
  t.Field("fadeOutSound", &ReactionEvent::fadeOutSound);
  t.Field("fadeInSoundLength", &ReactionEvent::fadeInSoundLength);
  t.Field("fadeOutSoundAfter", &ReactionEvent::fadeOutSoundAfter);
  t.Field("fadeOutSoundLength", &ReactionEvent::fadeOutSoundLength);
  t.Field("stopOtherSounds", &ReactionEvent::stopOtherSounds);
  t.Field("toogleSelf", &ReactionEvent::toogleSelf);
  t.Field("objectToToggle", &ReactionEvent::objectToToggle);
  t.Field("scriptName", &ReactionEvent::scriptName);
  t.Field("functionName", &ReactionEvent::functionName);
  t.Field("spineAnimationOnThisObject", &ReactionEvent::spineAnimationOnThisObject);
  t.Field("objectWithSpineAnimation", &ReactionEvent::objectWithSpineAnimation);
  t.Field("animationName", &ReactionEvent::animationName);
  t.Field("skinName", &ReactionEvent::skinName);
  t.Field("loop", &ReactionEvent::loop);
  t.Field("playOnAwake", &ReactionEvent::playOnAwake);
  t.Field("playRandomAnimations", &ReactionEvent::playRandomAnimations);
  t.Field("playRandomSpineSound", &ReactionEvent::playRandomSpineSound);
  t.Field("randomSpineSounds", &ReactionEvent::randomSpineSounds);
  t.Field("randomAnimationNames", &ReactionEvent::randomAnimationNames);
  t.Field("fadeIn", &ReactionEvent::fadeIn);
  t.Field("disableAfterFadeOut", &ReactionEvent::disableAfterFadeOut);
  t.Field("fadeOutAfter", &ReactionEvent::fadeOutAfter);
  t.Field("fadeSpeed", &ReactionEvent::fadeSpeed);
  t.Field("startFromFrame", &ReactionEvent::startFromFrame);
  t.Field("timeScale", &ReactionEvent::timeScale);
  t.Field("maskInteraction", &ReactionEvent::maskInteraction);
  t.Field("customAction", &ReactionEvent::customAction);
  t.Field("animationClip", &ReactionEvent::animationClip);
  t.Field("animationSpeed", &ReactionEvent::animationSpeed);
  t.Field("secounds", &ReactionEvent::secounds);
  t.Field("multiEvent", &ReactionEvent::multiEvent);
  t.Field("kvEvent", &ReactionEvent::kvEvent);
}

// Only the entries are registered as data; the subscription fields are left out because
// InitializeListeners sets them up again at run time. The starters are not registered either, as
// PlayHint is the way to them.
ENGINE_REGISTER_TYPE(ReactionObject) {
  t.Field("reactionEvents", &ReactionObject::reactionEvents);
  t.Method("InitializeListeners", &ReactionObject::InitializeListeners);
  t.Method("RemoveListeners", &ReactionObject::RemoveListeners);
  t.Method("PlayHint", &ReactionObject::PlayHint);
  t.Method("CalculateDelay", &ReactionObject::CalculateDelay);
  t.Method("HasReactionWithID", &ReactionObject::HasReactionWithID);
  t.Method("AddReactionEvent", &ReactionObject::AddReactionEvent);
}
