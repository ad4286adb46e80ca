#pragma once

#include "services/tutorial_link.h"

// The tutorial's side of the outside services' link: the tutorial controller's two answers.
// Installed when the game starts.
class TutorialServicesLink : public TutorialLink {
 public:
  bool IsTutorialUnfinished() const override;
  bool IsTutorialActiveOnLevel() const override;
};
