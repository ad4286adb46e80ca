/*
 * Runs the tutorial dialog through its bubbles, saved keys and hand on the shared fixture, moving
 * time on with RunFor. Results are read from the shown bubbles, the dialog events, the log and the
 * hand's trail. The Take calls empty what they return, so a later expectation covers just what
 * happened since the one before it. Tests set the tutorial switch, the stored keys and the current
 * step directly, because the dialog's answers depend on them. The last test covers the separate
 * component that keeps a bubble variant by screen shape.
 */
#include "guidance/kv_tutorial_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "guidance/tutorial_speech_bubble_fix.h"
#include "guidance/tutorial_test_fixture.h"

namespace guidance_testing {
namespace {

using S = KvTutorialControl::TutorialSteps;
using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TutorialDialogTest : public TutorialFixture {};

TEST_F(TutorialDialogTest, ABubbleOpensAfterAHundredthOfASecondAndBlocksInput) {
  dialog->SetVisibility(false);
  dialog->ShowTutorial(4, 1.5f);
  EXPECT_EQ(log.Count("ILateShowTutorial: 4"), 1);
  EXPECT_EQ(log.Count("ILateShowTutorial: 1.5"), 1);
  EXPECT_THAT(ShownBubbles(), IsEmpty());
  RunFor(0.02);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show TutorialDialog"));
  EXPECT_THAT(ShownBubbles(), ElementsAre(4));
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  EXPECT_TRUE(inputBlocker->activeSelf());
  RunFor(1.5);
  EXPECT_FALSE(inputBlocker->activeSelf());

  dialog->ActivateTutorial(5);  // one bubble at a time
  EXPECT_THAT(ShownBubbles(), ElementsAre(5));

  Constants::tutorialEnabled = false;  // a finished tutorial shows none
  // Bubble 5 is still up from the direct call above, so this also shows that a refused call does
  // not hide the current bubble.
  dialog->ShowTutorial(6, 1);
  RunFor(0.05);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  EXPECT_THAT(ShownBubbles(), ElementsAre(5));
}

// Bubble 9 is the second of the fifth tutorial, whose first is 8. The samples at 1.9 s and 2.1 s
// bracket the 2 s delay.
TEST_F(TutorialDialogTest, TheSecondPartOfTheFifthTutorialShowsItsSkipButtonTwoSecondsLater) {
  engine::SceneObject* skip = Create("Level 5 skip");
  skip->SetActive(false);
  dialog->level5SkipButton = skip;
  dialog->ActivateTutorial(9);
  RunFor(1.9);
  EXPECT_FALSE(skip->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(skip->activeSelf());
  EXPECT_THROW(dialog->ActivateTutorial(12), std::out_of_range);  // past the list, after hiding the bubbles
  EXPECT_THAT(ShownBubbles(), IsEmpty());
}

TEST_F(TutorialDialogTest, FinishingATutorialHidesItsBubblesAndClosesTheScreenATenthLater) {
  auto* collider = Create("Paper")->AddComponent<engine::BoxCollider2D>();
  // Starts disabled, so that the check after the close proves that finishing switched it on.
  collider->SetEnabled(false);
  control->colliderObject = &collider->gameObject();
  // One empty entry per key, so that the index of a known key has an entry to run; fourthTutorial
  // is index 3.
  dialog->tutorialEvents.events.resize(5);
  dialog->ActivateTutorial(6);
  dialog->FinishTutorial("fourthTutorial");
  EXPECT_THAT(ShownBubbles(), IsEmpty());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable || group->blocksRaycasts);
  // The samples at 0.08 s and 0.12 s bracket the 0.1 s between hiding the bubbles and closing the
  // screen.
  RunFor(0.08);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  RunFor(0.04);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close TutorialDialog"));
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(Preferences::GetInt("fourthTutorial"), 0);  // nothing is stored

  dialog->ActivateTutorial(2);
  EXPECT_THROW(dialog->FinishTutorial("sixthTutorial"), std::out_of_range);  // after hiding the bubbles
  EXPECT_THAT(ShownBubbles(), IsEmpty());
  dialog->ActivateTutorial(2);
  dialog->FinishTutorial("");  // stops before the bubbles
  EXPECT_THAT(ShownBubbles(), ElementsAre(2));
  // Longer than the 0.1 s close delay, and no close event comes: neither the call that threw nor
  // the one that stopped early got as far as closing the screen.
  RunFor(0.2);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
}

// The fifth key counts as finished from the start, so the mask waits for the other four. The loop
// stores three of them and the mask holds; the control then completes the fourth, which releases
// it.
TEST_F(TutorialDialogTest, KeysAreStoredOnceAndTheMaskIsReleasedOnlyWithAllFive) {
  auto* handSprite = Create("Hand sprite")->AddComponent<engine::SpriteRenderer>();
  handSprite->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
  hand->hand = handSprite;
  auto* mask = Create("Mask")->AddComponent<engine::SpriteMask>();
  hand->spriteMask = &mask->gameObject();
  EXPECT_EQ(Preferences::GetInt("fifthTutorial"), 1);  // always finished
  EXPECT_TRUE(Preferences::HasKey("firstTutorial"));

  Preferences::DeleteKey("thirdTutorial");
  dialog->CompleteTutorial("thirdTutorial");  // never created: nothing stored
  EXPECT_FALSE(Preferences::HasKey("thirdTutorial"));
  // Completing needs a key that exists and holds 0, so the deleted one is created again; otherwise
  // the loop would leave it missing.
  Preferences::SetInt("thirdTutorial", 0);
  for (const char* key : {"firstTutorial", "secondTutorial", "thirdTutorial"}) {
    dialog->CompleteTutorial(key);
    EXPECT_EQ(Preferences::GetInt(key), 1);
    EXPECT_TRUE(mask->enabled());
  }
  dialog->CompleteTutorial("firstTutorial");
  EXPECT_EQ(Preferences::GetInt("firstTutorial"), 1);
  EXPECT_FALSE(dialog->IsTutorialFinished());
  control->CompleteTutorialStep();  // the control's key, index 6
  EXPECT_TRUE(dialog->IsTutorialFinished());
  EXPECT_FALSE(mask->enabled());
  EXPECT_EQ(handSprite->maskInteraction, engine::SpriteMaskInteraction::None);

  dialog->ClearTutorialSave();
  for (const char* key : {"firstTutorial", "secondTutorial", "thirdTutorial", "fourthTutorial"})
    EXPECT_EQ(Preferences::GetInt(key), 0) << key;
  EXPECT_EQ(Preferences::GetInt("fifthTutorial"), 1);
  EXPECT_EQ(KvTutorialDialog::GetTutorialIndex("fifthTutorial"), 4);
  // Keys are matched with their case, unlike the step names of the bubble buttons, so a capital F
  // gives -1.
  EXPECT_EQ(KvTutorialDialog::GetTutorialIndex("FirstTutorial"), -1);
}

// The step named by the button decides, not the current one: from a level 4 step the call lands on
// the step after level_03_step_01_dialog.
TEST_F(TutorialDialogTest, BubbleButtonsCompleteTheirStepIgnoringCase) {
  KvTutorialControl::currentStep = S::level_04_step_09_keypad;
  dialog->TutorialStepDoneDialog("LEVEL_03_STEP_01_DIALOG");
  EXPECT_EQ(KvTutorialControl::currentStep, S::level_03_step_02_crowbar_pickup);
  EXPECT_EQ(log.Count("<color=red>TUTORIAL STEP DONE DIALOG level_03_step_01_dialog</color>"), 1);
  dialog->TutorialStepDoneDialog("level_03_step_02_crowbar_pickup");  // not a bubble's step
  EXPECT_EQ(KvTutorialControl::currentStep, S::level_03_step_02_crowbar_pickup);
  scene().Destroy(&control->gameObject());
  // Lets the destruction take effect, so that the dialog finds no control and only logs.
  Step();
  dialog->TutorialStepDoneDialog("level_01_step_01_dialog_1");
  EXPECT_EQ(log.Count("KVTUTORIALCONTOL JE NULL"), 1);
}

// Ten calls leave seven trail entries. The table_slide call before its step, the call with nothing
// remembered and SetTempGO add none, while an unknown name still taps, without a target.
TEST_F(TutorialDialogTest, TheTutorialHandTapsNamedTargetsAndTheButtons) {
  dialog->ShowTutorialHand("lever_01");
  dialog->ShowTutorialHand("no such dummy");
  dialog->ShowTutorialHand("table_slide");  // only on the table step
  KvTutorialControl::currentStep = S::level_02_step_01_table;
  dialog->ShowTutorialHand("table_slide");
  dialog->ShowHintButtonHint();
  dialog->ShowHelpHandLevel_05_02();
  dialog->StopHelpHandLevel_05_02();
  dialog->ShowTutorialHandTempGO();  // nothing remembered yet
  dialog->SetTempGO(Create("Drawer"), true);
  dialog->ShowTutorialHandTempGO();
  EXPECT_THAT(TakeTrail(), ElementsAre("tap lever_01, loop", "tap none, loop", "tap table_slide, loop",
                                       "tap Hint dummy, ui, loop", "tap Help dummy, ui, loop", "stop",
                                       "tap Drawer, loop"));
  EXPECT_EQ(log.Count("<color=red>TUTORIAL SHOW TUTORIAL HAND TEMP GO JE NULL</color>"), 1);
  EXPECT_EQ(log.Count("<color=red>TUTORIAL SHOW TUTORIAL HAND MAIN METHODDrawer</color>"), 1);

  Constants::tutorialEnabled = false;
  dialog->ShowTutorialHand("lever_01");
  dialog->ShowHintButtonHint();
  dialog->ShowHelpHandLevel_05_02();
  EXPECT_THAT(TakeTrail(), IsEmpty());
}

TEST_F(TutorialDialogTest, ASpeechBubbleVariantStaysOnlyOnItsScreenShape) {
  using A = TutorialSpeechBubbleFix::speechBubbleAspectRType;
  struct Case {
    float ratio;
    A aspect;
  };
  // Both limits are tried from each side: 2.0 is already Wide and 1.99 Middle, 1.49 is still
  // Middle and 1.48 Square.
  for (const Case& c : {Case{2.4f, A::Wide}, Case{2.0f, A::Wide}, Case{1.99f, A::Middle}, Case{1.49f, A::Middle},
                        Case{1.48f, A::Square}, Case{1.0f, A::Square}})
    EXPECT_EQ(TutorialSpeechBubbleFix::AspectFor(c.ratio), c.aspect) << c.ratio;

  engine::Screen::SetSize(2000, 1000);  // exactly 2.0
  std::vector<engine::SceneObject*> variants;
  for (A aspect : {A::Wide, A::Middle, A::Square}) {
    engine::SceneObject* o = Create("Variant");
    // The component joins an inactive object, so its aspect is set before activation lets it
    // compare itself with the screen.
    o->SetActive(false);
    o->AddComponent<TutorialSpeechBubbleFix>()->AspectType = aspect;
    o->SetActive(true);
    variants.push_back(o);
  }
  EXPECT_TRUE(variants[0]->activeSelf());
  EXPECT_FALSE(variants[1]->activeSelf());
  EXPECT_FALSE(variants[2]->activeSelf());
  engine::Screen::SetSize(1920, 1080);
}

}  // namespace
}  // namespace guidance_testing
