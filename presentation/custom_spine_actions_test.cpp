/*
 * Tests hiding and restoring slots, slots that stay hidden against an animation that shows them,
 * and a follower attached to a slot. The fixture builds the cat inactive, each test fills in the
 * component fields, and Start then activates it and runs a frame. Results are read back as
 * attachment names through Shown.
 */
#include "presentation/custom_spine_actions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/testing/engine_fixture.h"
#include "presentation/attach_to_spine_custom.h"
#include "presentation/custom_skeleton_animation.h"

namespace {

// A cat with a hat, an arm and a tail; "wave" keys the hat back on from its start.
class SpineActionsTest : public engine::testing::EngineFixture {
 protected:
  SpineActionsTest() {
    data.slots = {{"hat", "hat"}, {"arm", "hand"}, {"tail", "tail"}};
    // The 40 given to the hand is the angle the follower test expects on the sleeve.
    data.skins = {{"default", {{"hat", "hat", 0}, {"arm", "hand", 40}, {"tail", "tail", 0}}}};
    // With its key at time 0, "wave" shows the hat as soon as it is applied, without waiting for a
    // later frame.
    data.animations = {{"idle", 2, {}}, {"wave", 3, {{0, "hat", "hat"}}}};
    cat = scene().CreateInactiveObject("Cat");
    skeleton = cat->AddComponent<CustomSkeletonAnimation>();
    skeleton->skeletonData = &data;
    actions = cat->AddComponent<CustomSpineActions>();
  }
  // The part lists must be set before this call, since the component reads them in its own Start.
  void Start() {
    cat->SetActive(true);
    Step();
  }
  // Gives "-" for a slot without an attachment. The slot itself must exist, as the lookup is not
  // checked.
  std::string Shown(const std::string& slot) {
    const engine::SkeletonAttachment* a = skeleton->skeleton().FindSlot(slot)->attachment();
    return a ? a->name : "-";
  }

  engine::SkeletonData data{"Cat"};
  engine::SceneObject* cat = nullptr;
  CustomSkeletonAnimation* skeleton = nullptr;
  CustomSpineActions* actions = nullptr;
};

TEST_F(SpineActionsTest, SlotsAreHiddenAndGivenBackTheirAttachmentOfTheStart) {
  actions->editParts = {"hat", "arm"};
  // The arm is in both lists: it starts hidden, yet its saved attachment is "hand", which
  // EnableSlot brings back below.
  actions->disableOnStartParts = {"arm"};
  Start();
  EXPECT_EQ(Shown("arm"), "-");
  actions->DisableSlot("hat");
  actions->DisableSlot("tail");  // not an edit part: hidden all the same
  EXPECT_EQ(Shown("hat"), "-");
  EXPECT_EQ(Shown("tail"), "-");
  actions->EnableSlot("arm");
  EXPECT_EQ(Shown("arm"), "hand");
  actions->EnableSlot("tail");  // not an edit part: only the log line
  EXPECT_EQ(Shown("tail"), "-");
  EXPECT_EQ(log.Count("EnableSlot: tail"), 1);
  actions->DisableSlot("arm");
  // Restores the hat and the arm from their saved copies; the tail has none, so it stays hidden.
  actions->EnableAll();
  EXPECT_EQ(Shown("hat"), "hat");
  EXPECT_EQ(Shown("arm"), "hand");
  EXPECT_EQ(Shown("tail"), "-");
  EXPECT_EQ(log.Count("EnableAll spine slots: "), 1);
  actions->DisableSlot("wing");  // no such slot: nothing
  EXPECT_EQ(log.Count("DisableSlot: wing"), 1);
}

TEST_F(SpineActionsTest, APermanentlyDisabledSlotIsHiddenAgainEveryFrame) {
  actions->editParts = {"hat"};
  Start();
  actions->PlayAnimation("wave");  // keys the hat back on at every update
  auto track = skeleton->state().GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_TRUE(track->loop);
  EXPECT_TRUE(skeleton->playOnAwake);
  EXPECT_FLOAT_EQ(skeleton->timeScale, 1);
  // Visible straight after the call, because playing applies the new pose at once.
  EXPECT_EQ(Shown("hat"), "hat");
  actions->DisablePermanently("hat");
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_EQ(Shown("hat"), "-") << i;
  }
  // The name stays on the permanent list, so the next LateUpdate hides the hat again.
  actions->EnableSlot("hat");  // only until the next frame
  EXPECT_EQ(Shown("hat"), "hat");
  Step();
  EXPECT_EQ(Shown("hat"), "-");
  // Three frames in the loop and one after EnableSlot make 4; DisablePermanently itself logs
  // nothing.
  EXPECT_EQ(log.Count("DisableSlot: hat"), 4);  // one line a frame
}

TEST_F(SpineActionsTest, TheAttachmentFollowerRecordsItsSlotAndTurnsOnlyWithABone) {
  engine::SceneObject* sleeve = Create("Sleeve");
  auto* follower = cat->AddComponent<AttachToSpineCustom>();
  follower->slotName = "arm";
  follower->target = sleeve;
  Start();
  ASSERT_TRUE(follower->original);
  EXPECT_EQ(follower->original->name, "hand");
  // No bone is named yet, so the sleeve must keep its angle of 0; the same step with a bone set
  // turns it to 40.
  Step();
  EXPECT_FLOAT_EQ(sleeve->transform().localEulerAngles().z, 0);
  follower->bone = "forearm";
  Step();
  EXPECT_FLOAT_EQ(sleeve->transform().localEulerAngles().z, 40);
}

}  // namespace
