/*
 * Runs the image, sprite and text fades frame by frame and checks the alpha and flags they share
 * through SteppedFade. Frame counts follow from the step size, so changing the default fadeSpeed
 * changes the expected numbers here. The remaining tests cover what the single fades add: the
 * image list and maximum, the animated alpha, the sprite's collider, the text's outline and calls
 * by name.
 */
#include "presentation/stepped_fade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "presentation/fade_in_out_image.h"
#include "presentation/fade_in_out_sprite.h"
#include "presentation/fade_in_out_text.h"

namespace {

class SteppedFadeTest : public engine::testing::EngineFixture {
 protected:
  // A panel whose first child holds two images (one nested) and whose second child holds one.
  FadeInOutImage* MakeImagePanel() {
    // Each call overwrites the three image pointers, so after a second call they refer to the
    // newer panel.
    engine::SceneObject* panel = Create("Panel");
    engine::SceneObject* first = Create("First", panel);
    firstImage = first->AddComponent<engine::Image>();
    nestedImage = Create("Nested", first)->AddComponent<engine::Image>();
    otherImage = Create("Second", panel)->AddComponent<engine::Image>();
    return panel->AddComponent<FadeInOutImage>();
  }
  engine::Image* firstImage = nullptr;
  engine::Image* nestedImage = nullptr;
  engine::Image* otherImage = nullptr;
};

// One member of the family, driven through the same three questions.
struct Member {
  std::string name;
  SteppedFade* fade;
  // The fades name their start methods differently, so each one is wrapped in a function the loop
  // can call.
  std::function<void()> fadeIn, fadeOut;
  std::function<float()> alpha;
  bool lands;  // the end values are set exactly
};

TEST_F(SteppedFadeTest, AFullFadeTakes34FramesForEveryMember) {
  FadeInOutImage* image = MakeImagePanel();
  auto* sprite = CreateWith<engine::SpriteRenderer>("Sprite")->gameObject().AddComponent<FadeInOutSprite>();
  engine::SceneObject* label = Create("Label");
  auto* text = label->AddComponent<engine::Text>();
  auto* outline = label->AddComponent<engine::Outline>();
  auto* textFade = label->AddComponent<FadeInOutText>();
  Step();
  const Member members[] = {
      {"image", image, [&] { image->FadeInImage(); }, [&] { image->FadeOutImage(); }, [&] { return firstImage->color.a; }, true},
      {"sprite", sprite, [&] { sprite->FadeInSprite(); }, [&] { sprite->FadeOutSprite(); }, [&] { return sprite->sr->color.a; }, false},
      {"text", textFade, [&] { textFade->FadeInText(); }, [&] { textFade->FadeOutText(); }, [&] { return text->color.a; }, false},
  };
  for (const Member& m : members) {
    SCOPED_TRACE(m.name);
    m.fadeIn();
    EXPECT_EQ(m.alpha(), 0);
    // After 33 steps of 0.03 the alpha is about 0.99, still short of 1; the 34th step takes it to
    // 1.02 and ends the fade.
    RunFrames(33);
    EXPECT_TRUE(m.fade->fadeIn);
    EXPECT_LT(m.alpha(), 1);
    RunFrames(1);
    EXPECT_FALSE(m.fade->fadeIn);
    if (m.lands)
      EXPECT_EQ(m.alpha(), 1);
    else
      EXPECT_NEAR(m.alpha(), 1.02f, 1e-5f);  // the last step passes the end
    m.fadeOut();
    // A fade out starts by setting the end value, so the overshoot of 1.02 is dropped. From 1, 33
    // steps leave about 0.01 and the 34th gives -0.02.
    EXPECT_EQ(m.alpha(), 1);
    RunFrames(33);
    EXPECT_TRUE(m.fade->fadeOut);
    RunFrames(1);
    EXPECT_FALSE(m.fade->fadeOut);
    if (m.lands)
      EXPECT_EQ(m.alpha(), 0);
    else
      EXPECT_NEAR(m.alpha(), -0.02f, 1e-5f);
    RunFrames(3);  // no state left: nothing moves
    EXPECT_FALSE(m.fade->fadeIn || m.fade->fadeOut);
  }
  // The text's outline took the same steps.
  EXPECT_FLOAT_EQ(outline->effectColor.a, text->color.a);
  // The images of the first child faded together; the second child's was left alone.
  EXPECT_EQ(nestedImage->color.a, 0);
  EXPECT_EQ(otherImage->color.a, 1);
}

TEST_F(SteppedFadeTest, AnImageFadeStopsExactlyAtItsMaximum) {
  FadeInOutImage* fade = MakeImagePanel();
  fade->fadeInMax = 0.5f;
  Step();
  fade->FadeInImage();
  // Sixteen steps reach 0.48. The 17th would give 0.51, and the image is set to exactly 0.5
  // instead.
  RunFrames(16);
  EXPECT_TRUE(fade->fadeIn);
  RunFrames(1);
  EXPECT_FALSE(fade->fadeIn);
  EXPECT_EQ(firstImage->color.a, 0.5f);
  EXPECT_EQ(nestedImage->color.a, 0.5f);
  fade->FadeOutImage();
  // The fade out begins at the fade's own maximum and not at 1, so the first step leads to 0.47.
  EXPECT_EQ(firstImage->color.a, 0.5f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(firstImage->color.a, 0.47f);
}

TEST_F(SteppedFadeTest, TheImageListIsCollectedUnderTheFirstChildUnlessChosen) {
  FadeInOutImage* fade = MakeImagePanel();
  // This image sits under the first child like the nested one and differs only in being inactive.
  Create("Hidden", &firstImage->gameObject())->AddComponent<engine::Image>()->gameObject().SetActive(false);
  Step();
  ASSERT_EQ(fade->images.size(), 2u);  // inactive images are left out
  EXPECT_EQ(fade->images[0].get(), firstImage);
  EXPECT_EQ(fade->images[1].get(), nestedImage);

  FadeInOutImage* chosen = MakeImagePanel();
  chosen->fadeOnlySelected = true;
  // The chosen image lies under the second child, where the automatic collection does not look, so
  // finding it in the list shows that the list was not rebuilt.
  chosen->images = {otherImage};
  Step();
  ASSERT_EQ(chosen->images.size(), 1u);
  // Switching the object off and on runs OnEnable, and with it FindTargets, once more; the choice
  // has to survive that too.
  chosen->gameObject().SetActive(false);
  chosen->gameObject().SetActive(true);
  EXPECT_EQ(chosen->images[0].get(), otherImage);
}

TEST_F(SteppedFadeTest, AnAnimatedAlphaWinsOverARunningFadeEveryFrame) {
  FadeInOutImage* fade = MakeImagePanel();
  fade->AnimatorFade = true;
  fade->alpha = 0.7f;
  Step();
  EXPECT_EQ(firstImage->color.a, 0.7f);
  fade->FadeInImage();
  // The fade alone would show 0.03 after one step; the animated 0.2 is expected in its place.
  fade->alpha = 0.2f;
  Step();
  EXPECT_EQ(firstImage->color.a, 0.2f);
  EXPECT_EQ(nestedImage->color.a, 0.2f);
}

TEST_F(SteppedFadeTest, ASpriteFadeOutDeactivatesOnTheFrameItReachesZeroAndSwitchesTheCollider) {
  engine::SceneObject* o = Create("Ghost");
  o->AddComponent<engine::SpriteRenderer>();
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  auto* fade = o->AddComponent<FadeInOutSprite>();
  fade->DisableAfterFadeOut = true;
  fade->DeactivateColliderAfterFadeOut = true;
  fade->ActivateColliderAfterFadeIn = true;
  // A step of 0.25 is exact in binary, so four frames reach exactly 1 and four more exactly 0.
  fade->fadeSpeed = 0.25f;
  Step();
  // Switched off by hand so that the check after FadeInSprite can see the fade switch it on.
  box->SetEnabled(false);
  fade->FadeInSprite();
  EXPECT_TRUE(box->enabled());  // at the start of the fade in
  RunFrames(4);
  fade->FadeOutSprite();
  // Three steps leave 0.25, so the object and its collider must still be active; the fourth
  // reaches 0.
  RunFrames(3);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(box->enabled());
  RunFrames(1);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(box->enabled());
  // The flag is cleared although the object was deactivated in the same update, so a later
  // activation does not resume the old fade.
  EXPECT_FALSE(fade->fadeOut);
}

TEST_F(SteppedFadeTest, AFadeInOnEnableStartsFromZeroOnTheFirstActivationToo) {
  engine::SceneObject* ghost = Create("Ghost");
  // Deactivated before the components are added, so the SetActive(true) below is their first
  // enable and FadeInOnEnable is already set by then.
  ghost->SetActive(false);
  ghost->AddComponent<engine::SpriteRenderer>();
  ghost->AddComponent<FadeInOutSprite>()->FadeInOnEnable = true;
  engine::SceneObject* label = Create("Label");
  label->SetActive(false);
  auto* text = label->AddComponent<engine::Text>();
  label->AddComponent<FadeInOutText>()->FadeInOnEnable = true;  // no outline: skipped
  ghost->SetActive(true);
  label->SetActive(true);
  // No frame has run yet, so the zero must come from OnEnable, which finds the target before it
  // begins the fade.
  EXPECT_EQ(ghost->GetComponent<engine::SpriteRenderer>()->color.a, 0);
  EXPECT_EQ(text->color.a, 0);
  Step();
  EXPECT_FLOAT_EQ(ghost->GetComponent<engine::SpriteRenderer>()->color.a, 0.03f);
  EXPECT_FLOAT_EQ(text->color.a, 0.03f);
}

TEST_F(SteppedFadeTest, DesignerWiredAndAnimationCallsReachTheFadesByName) {
  engine::SceneObject* label = Create("Label");
  auto* text = label->AddComponent<engine::Text>();
  auto* outline = label->AddComponent<engine::Outline>();
  label->AddComponent<FadeInOutText>();
  Step();
  label->SendMessage("FadeOutText");
  EXPECT_EQ(text->color.a, 1);
  const engine::TypeInfo& type = label->GetComponent<FadeInOutText>()->GetType();
  // The lookup takes the method name and the number of arguments.
  const engine::MethodInfo* setOutline = type.FindMethod("SetOutLineColor", 1);
  ASSERT_NE(setOutline, nullptr);
  setOutline->call(label->GetComponent<FadeInOutText>(), std::vector<engine::Value>{engine::Value(0.25f)});
  EXPECT_EQ(outline->effectColor, (engine::Color{0, 0, 0, 0.25f}));
  // The field is registered by the base class SteppedFade, so the lookup through the derived type
  // must reach inherited fields.
  EXPECT_NE(type.FindField("fadeSpeed"), nullptr);
}

}  // namespace
