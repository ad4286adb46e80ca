#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_renderer.h"

// Fades the alpha of its object's sprite renderer and, with `fadeChildren`, of every sprite
// renderer of the object and its descendants (inactive ones with `fadeInactiveChildren`), from
// a start alpha to the fade-in or fade-out alpha, linearly, one step per frame at the end of the
// frame; red, green and blue stay.
//
// Contract: each fade first ends the running one (it stops where it is). `FadeIn(true)` and
// `FadeOut(true)` start from the current alpha, `false` from 0 (in) or 1 (out). The target is
// reached once the duration has passed; a fade-out with `disableAfterFadeOut` then deactivates
// the object; `currentState` is FadeIn or FadeOut while a fade runs and Idle after. A duration
// of 0 or less sets the target at once, inside the call. On an inactive object the fade is
// instant with `fadeWhenInactive` and does nothing without it; disabling with
// `fadeWhenInactive` lands an interrupted fade on its target. With no renderer of its own and no
// children to fade, a fade logs an error and does nothing.
class KvSpriteFader : public engine::Component {
  ENGINE_TYPE(KvSpriteFader, engine::Component)

 public:
  enum class State : int32_t { FadeIn = 0, FadeOut = 1, Idle = 2 };

  struct Child {
    ENGINE_RECORD(Child)
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float startAlpha = 0;
  };

  bool fadeChildren = true;
  bool fadeInactiveChildren = false;
  bool disableAfterFadeOut = false;
  bool fadeWhenInactive = false;
  float fadeInDuration = 0;
  float fadeInAlpha = 1;
  float fadeOutDuration = 0;
  float fadeOutAlpha = 0;
  State currentState = State::Idle;
  engine::Ref<engine::SpriteRenderer> renderer;
  std::vector<Child> children;
  std::vector<engine::Ref<engine::SpriteRenderer>> srCh;

  void Awake() override;
  void OnDisable() override;

  void FadeIn(bool startFromCurrentAlpha);
  void FadeOut(bool startFromCurrentAlpha);
  // Sets the fade-in (true) or fade-out alpha at once on the renderer and the child list as last
  // built; ends in Idle.
  void FadeInstant(bool FadeIn);
  // Fades to `val` from the current alphas: rising takes `fadeOutDuration`, falling
  // `fadeInDuration`. Keeps `currentState` and never deactivates.
  void SetSpriteAlpha(float val);
  void SetFadeInAlpha(float value) { fadeInAlpha = value; }
  void SetFadeOutAlpha(float value) { fadeOutAlpha = value; }

  engine::Routine Fade(bool fadeIn, bool startFromCurrentAlpha);
  engine::Routine FadeToSpecificValue(float value);

 private:
  enum class Start { In, Out, Current };
  // Stops the running fade and rebuilds the child list; false (with the error) when there is
  // nothing to fade.
  bool Prepare(Start start);
  void Begin(bool fadeIn, bool startFromCurrentAlpha);
  // Own renderer and every child still there at fraction t from their starts to `target`.
  void Apply(float ownStart, float target, float t);
  // The end of a fade: a fade-out deactivates when configured; the state becomes Idle.
  void Finish(bool fadeIn);
};
