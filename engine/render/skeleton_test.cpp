/*
 * Plays a small made-up character through the component and checks tracks, slots, skins and late
 * initialisation. The expected times count on RunFrames stepping 1/64 s per frame, so that 16
 * frames are 0.25 s. State and skeleton are fetched through the component, which builds them on
 * demand from the fixture's data.
 */
#include "engine/render/skeleton_animation.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// A character: a head with two looks per skin, an arm slot, "idle" and "wave" animations;
// "wave" shows the open hand from 0.5 s on.
class SkeletonTest : public testing::EngineFixture {
 protected:
  SkeletonData data{"Cat"};

  SkeletonTest() {
    data.slots = {{"head", "head"}, {"arm", "hand"}};
    // The winter skin holds only a head, so the arm's attachments have to come from the default
    // skin. The differing rotations tell which skin an attachment was taken from.
    data.skins = {{"default", {{"head", "head", 0}, {"arm", "hand", 15}, {"arm", "open", 30}}},
                  {"winter", {{"head", "head", 5}}}};
    data.animations = {{"idle", 2, {}}, {"wave", 3, {{0.5f, "arm", "open"}, {2.5f, "arm", "hand"}}}};
  }

  SkeletonAnimation* Make(const std::string& start = {}) {
    // The object stays inactive until its fields are set, so that activation already finds the
    // data and the starting animation.
    SceneObject* o = scene().CreateInactiveObject("Cat");
    auto* s = o->AddComponent<SkeletonAnimation>();
    s->skeletonData = &data;
    s->animationName = start;
    o->SetActive(true);
    return s;
  }
};

TEST_F(SkeletonTest, PlaysFromAStartTimeAndReportsItsLengthOverTheTimeScale) {
  SkeletonAnimation* s = Make();
  EXPECT_EQ(s->state().GetCurrent(0), nullptr);  // no starting animation
  s->timeScale = 2;
  s->state().ClearTracks();
  s->skeleton().SetToSetupPose();
  auto entry = s->state().SetAnimation(0, "wave", false);
  ASSERT_TRUE(entry);
  entry->trackTime = 45 / 30.0f;  // frame 45
  // Setting trackTime alone does not change the pose; Apply does. At 1.5 s the key at 0.5 has
  // passed and the one at 2.5 has not, so the arm shows "open".
  s->state().Apply(s->skeleton());
  EXPECT_EQ(s->skeleton().poseAnimation, "wave");
  EXPECT_FLOAT_EQ(s->skeleton().poseTime, 1.5f);
  EXPECT_EQ(s->skeleton().FindSlot("arm")->attachment()->name, "open");

  const SkeletonAnimationData* wave = s->FindAnimation("wave");
  ASSERT_NE(wave, nullptr);
  // The component's time scale shortens the playing time: 3 s at double speed last 1.5 s.
  EXPECT_FLOAT_EQ(wave->duration / s->timeScale, 1.5f);
  RunFrames(16);  // 0.25 s at twice the speed
  // 16 frames add 0.25 * 2 = 0.5 to the starting 1.5.
  EXPECT_FLOAT_EQ(entry->trackTime, 2.0f);
  EXPECT_FALSE(entry->isComplete());
  RunFrames(32);  // 1 s more reaches 3 s, the end
  EXPECT_TRUE(entry->isComplete());
  EXPECT_FLOAT_EQ(entry->animationTime(), 3);  // held at the end
  EXPECT_EQ(s->skeleton().FindSlot("arm")->attachment()->name, "hand");  // keyed back at 2.5 s
  EXPECT_EQ(s->FindAnimation("jump"), nullptr);
  EXPECT_EQ(s->state().SetAnimation(0, "jump", true), nullptr);
  EXPECT_EQ(log.CountContaining("has no animation \"jump\"", LogLevel::Warning), 1);
}

TEST_F(SkeletonTest, StartingAnimationLoopsFromInitialisation) {
  struct Quiet : SkeletonAnimation {
    bool StartsAnimationOnInitialize() const override { return false; }
  };
  SkeletonAnimation* s = Make("idle");
  s->loop = true;
  // Make has already initialised with loop off, and loop is read only when the starting animation
  // is set, so a forced rebuild is needed.
  s->Initialize(true);
  auto entry = s->state().GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->animationName, "idle");
  RunFrames(160);  // 2.5 s of a 2 s loop
  EXPECT_FLOAT_EQ(entry->animationTime(), 0.5f);

  SceneObject* o = scene().CreateInactiveObject("Quiet");
  auto* q = o->AddComponent<Quiet>();
  q->skeletonData = &data;
  q->animationName = "idle";
  o->SetActive(true);
  // The override keeps track 0 empty although "idle" exists in the data.
  EXPECT_EQ(q->state().GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, SlotsShowClearAndRestoreAttachmentsAndSkinsAreTakenAtInitialisation) {
  SkeletonAnimation* s = Make();
  Skeleton& sk = s->skeleton();
  SkeletonSlot* arm = sk.FindSlot("arm");
  ASSERT_NE(arm, nullptr);
  // Taken by value because attachment() points into the slot's own storage, which clearing blanks.
  const SkeletonAttachment recorded = *arm->attachment();
  EXPECT_EQ(recorded.name, "hand");
  EXPECT_FLOAT_EQ(recorded.rotation, 15);
  arm->SetAttachment(nullptr);
  EXPECT_EQ(arm->attachment(), nullptr);
  arm->SetAttachment(&recorded);
  EXPECT_EQ(arm->attachment()->name, "hand");
  EXPECT_TRUE(sk.SetAttachment("arm", "open"));
  EXPECT_FLOAT_EQ(sk.FindSlot("arm")->attachment()->rotation, 30);
  // An unknown attachment is refused, and so is an unknown slot, even with the empty name that
  // would otherwise clear it.
  EXPECT_FALSE(sk.SetAttachment("arm", "claw"));
  EXPECT_FALSE(sk.SetAttachment("tail", ""));
  sk.color.a = 0.25f;
  sk.SetToSetupPose();
  EXPECT_EQ(sk.FindSlot("arm")->attachment()->name, "hand");
  EXPECT_FLOAT_EQ(sk.color.a, 0.25f);  // the colour is the skeleton's, not the pose's

  // A new initial skin waits for the next initialisation.
  s->initialSkinName = "winter";
  EXPECT_FLOAT_EQ(s->skeleton().FindSlot("head")->attachment()->rotation, 0);
  // This destroys the skeleton behind sk and arm, so the checks after it fetch everything again
  // through s.
  s->Initialize(true);
  EXPECT_EQ(s->skeleton().skin(), "winter");
  EXPECT_FLOAT_EQ(s->skeleton().FindSlot("head")->attachment()->rotation, 5);
  // The rebuilt skeleton uses winter, which has no arm attachment, so the lookup falls back.
  EXPECT_EQ(s->skeleton().FindSlot("arm")->attachment()->name, "hand");  // from the default skin
  EXPECT_FALSE(s->skeleton().SetSkin("summer"));
}

TEST_F(SkeletonTest, WithoutDataThereIsNoSkeleton) {
  auto* s = CreateWith<SkeletonAnimation>("empty");
  EXPECT_FALSE(s->valid());
  EXPECT_THROW(s->skeleton(), MissingReferenceError);
  RunFrames(2);  // updating does nothing
  s->skeletonData = &data;
  // Asking is enough: valid() sees the new data and builds the skeleton without an explicit
  // Initialize.
  EXPECT_TRUE(s->valid());
  EXPECT_EQ(s->skeleton().slots().size(), 2u);
}

}  // namespace
}  // namespace engine
