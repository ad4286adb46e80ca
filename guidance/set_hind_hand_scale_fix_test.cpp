/*
 * Checks that both hand components choose their size from the tutorial's state, and that hiding a
 * hand works through its canvas group. The same cases drive both: one is told to rescale, the
 * other rescales when its object is enabled.
 */
#include "guidance/set_hind_hand_scale_fix.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "guidance/set_zoom_hint_hand_scale_fix.h"
#include "guidance/tutorial_test_fixture.h"

namespace guidance_testing {
namespace {

using engine::Vector3;

class HandScaleTest : public TutorialFixture {};

TEST_F(HandScaleTest, HandsAreLargerWhileATutorialRunsOnTheLevel) {
  struct Case {
    const char* what;
    const char* level;
    int stored;  // the fourth tutorial's key
    bool tutorialOn;
    bool large;
  };
  // Only the first case is large; each of the others changes one condition, the stored key, the
  // switch or the level, and that alone brings back the normal size.
  const Case cases[] = {
      {"the tutorial running", "Office_T04_01", 0, true, true},
      {"the tutorial finished", "Office_T04_01", 1, true, false},
      {"the tutorial switched off", "Office_T04_01", 0, false, false},
      {"another level", "Office_01_01", 0, true, false},
  };
  auto* finger = CreateWith<SetHindHandScaleFix>("Finger");
  finger->StandardHintScale = {1, 1, 1};
  finger->TutorialHintScale = {2, 2, 2};
  engine::SceneObject* zoomHand = Create("Zoom hand");
  // Kept inactive while the component is added, so that each case's activation runs OnEnable with
  // that case's state.
  zoomHand->SetActive(false);
  zoomHand->AddComponent<SetZoomHintHandScaleFix>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loader->singleLevel = Level(c.level);
    engine::Preferences::SetInt("fourthTutorial", c.stored);
    Constants::tutorialEnabled = c.tutorialOn;
    finger->SetHandScale();
    EXPECT_EQ(finger->transform().localScale().x, c.large ? 2 : 1);
    zoomHand->SetActive(true);
    EXPECT_EQ(zoomHand->transform().localScale().x, c.large ? 3 : 1.5f);
    EXPECT_EQ(zoomHand->transform().localScale().z, 1);
    zoomHand->SetActive(false);
  }
  scene().Destroy(&control->gameObject());  // no control: no tutorial
  Step();
  engine::Preferences::SetInt("fourthTutorial", 0);
  Constants::tutorialEnabled = true;
  loader->singleLevel = Level("Office_T04_01");
  // Starts from the large size, so the final 1 proves that SetHandScale reset it. Key, switch and
  // level are those of the large case; only the control is gone.
  finger->ScaleHandForTutorial();
  finger->SetHandScale();
  EXPECT_EQ(finger->transform().localScale().x, 1);
}

TEST_F(HandScaleTest, TransparencyGoesThroughTheCanvasGroup) {
  auto* finger = CreateWith<SetHindHandScaleFix>("Finger");
  finger->SetHandTransparency(true);  // without a group: nothing
  EXPECT_EQ(log.CountContaining("HAND ALPHA"), 0);
  auto* canvasGroup = finger->gameObject().AddComponent<engine::CanvasGroup>();
  finger->SetHandTransparency(true);
  EXPECT_EQ(canvasGroup->alpha, 0);
  finger->SetHandTransparency(false);
  EXPECT_EQ(canvasGroup->alpha, 1);
  EXPECT_EQ(log.Count("<color=magenta>HAND ALPHA SET TO 0</color>"), 1);
  EXPECT_EQ(log.Count("<color=magenta>HAND ALPHA SET TO 1</color>"), 1);
}

}  // namespace
}  // namespace guidance_testing
