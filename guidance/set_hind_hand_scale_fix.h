#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

// The size of one hint hand: on the object two levels down from the hand, which the hint hand
// scales when it shows the hand and resets when it parks it.
class SetHindHandScaleFix : public engine::Component {
  ENGINE_TYPE(SetHindHandScaleFix, engine::Component)

 public:
  engine::Vector3 StandardHintScale{1, 1, 1};
  engine::Vector3 TutorialHintScale{2, 2, 2};

  void ResetHandScale();
  void ScaleHandForTutorial();
  // The tutorial size while a tutorial runs on this level, else the standard size.
  void SetHandScale();
  // Through the object's canvas group (nothing without one): hidden for true, shown for false.
  void SetHandTransparency(bool transparent);
};
