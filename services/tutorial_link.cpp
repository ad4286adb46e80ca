#include "services/tutorial_link.h"

namespace {
// Constant-initialised, so that a link installed while the program starts is never lost.
TutorialLink* installedTutorial = nullptr;
}  // namespace

TutorialLink& TutorialLink::Get() {
  static TutorialLink none;
  return installedTutorial ? *installedTutorial : none;
}

TutorialLink* TutorialLink::Install(TutorialLink* link) {
  TutorialLink* previous = installedTutorial;
  installedTutorial = link;
  return previous;
}
