/*
 * Answers the services' two questions from the tutorial control; with no control instance, the
 * tutorial does not count as unfinished.
 */
#include "guidance/tutorial_services_link.h"

#include "guidance/kv_tutorial_control.h"

bool TutorialServicesLink::IsTutorialUnfinished() const {
  const KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  return tutorial && !tutorial->IsTutorialOnLevelFinished();
}

bool TutorialServicesLink::IsTutorialActiveOnLevel() const { return KvTutorialControl::IsTutorialRunning(); }

namespace {
TutorialServicesLink tutorialServicesLink;
// The comma expression makes the install run as a static initializer, after the link above is
// constructed.
[[maybe_unused]] const bool tutorialServicesLinkInstalled = (TutorialLink::Install(&tutorialServicesLink), true);
}  // namespace
