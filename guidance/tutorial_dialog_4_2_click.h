#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// On a tutorial bubble's button: the funnel hears the click.
class TutorialDialog_4_2_Click : public engine::Component {
  ENGINE_TYPE(TutorialDialog_4_2_Click, engine::Component)

 public:
  void ClickedTutorialDialog_4_2();
};
