/*
 * Steps the component frame by frame and checks sprites, alphas and colliders on exact frames. A
 * frame lasts 1/64 s, so 5 s are 320 frames and a 0.25 s fade takes 16 steps of 0.0625. A change
 * makes its first step in the very frame in which it begins, and the frame counts allow for that.
 * Objects are built inactive and switched on once their Morph is set up, since enabling it starts
 * the cycle.
 */
#include "presentation/morph.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Color;

class MorphTest : public engine::testing::EngineFixture {
 protected:
  MorphTest() {
    first = std::make_unique<engine::Sprite>("Closed");
    second = std::make_unique<engine::Sprite>("Open");
    Step();  // the clocks have a frame behind them
  }
  // The time scale is global, so a test that slowed it must not pass that on.
  ~MorphTest() override { engine::Time::SetTimeScale(1); }

  // An inactive object with a sprite renderer and a box collider.
  engine::SceneObject* MakeLook(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = Create(name, parent);
    // Inactive before the components arrive, so a Morph added later does not start until its
    // fields are set.
    o->SetActive(false);
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<engine::BoxCollider2D>();
    return o;
  }
  Morph* MakeImagesMorph() {
    engine::SceneObject* o = MakeLook("Lamp");
    o->GetComponent<engine::SpriteRenderer>()->sprite = first.get();
    Morph* m = o->AddComponent<Morph>();
    m->image = first.get();
    m->morphImage = second.get();
    return m;
  }
  // The door and its opened look; the door has a child renderer (a knob) that fades with it.
  Morph* MakeObjectsMorph() {
    door = MakeLook("Door");
    knob = Create("Knob", door)->AddComponent<engine::SpriteRenderer>();
    opened = MakeLook("DoorOpen");
    // Fade ends the cycle when the second look is inactive, so this one has to be active.
    opened->SetActive(true);
    Morph* m = door->AddComponent<Morph>();
    m->morphType = Morph::MorphType::objects;
    m->morphingObject = opened;
    return m;
  }
  static float AlphaOf(engine::SceneObject* o) { return o->GetComponent<engine::SpriteRenderer>()->color.a; }
  static bool ColliderOn(engine::SceneObject* o) { return o->GetComponent<engine::BoxCollider2D>()->enabled(); }
  static engine::Sprite* SpriteOf(engine::SceneObject* o) { return o->GetComponent<engine::SpriteRenderer>()->sprite.get(); }
  // Frames of kFrame until `seconds` of real time have passed since now.
  static int FramesFor(double seconds) { return int(std::ceil(seconds / engine::testing::kFrame)); }

  std::unique_ptr<engine::Sprite> first, second;
  engine::SceneObject* door = nullptr;
  engine::SceneObject* opened = nullptr;
  engine::SpriteRenderer* knob = nullptr;
};

TEST_F(MorphTest, ImagesSwapEveryFiveRealSecondsWithTheColliderOnlyOnTheFirstLook) {
  engine::Time::SetTimeScale(0.5f);  // the changes count real time, the fades game time
  // The first fade step uses the delta time of the frame before, so one frame has to pass at the
  // new speed.
  Step();
  Morph* m = MakeImagesMorph();
  engine::SceneObject* lamp = &m->gameObject();
  lamp->SetActive(true);
  EXPECT_EQ(log.Count("Start morphingLamp"), 1);
  EXPECT_EQ(SpriteOf(lamp), second.get());
  EXPECT_FALSE(ColliderOn(lamp));
  // A short dip in opacity over 0.5 s of game time (64 frames at half speed), then opaque.
  RunFrames(32);
  EXPECT_LT(AlphaOf(lamp), 1);
  // The opposed fades do not take the alpha down to 0.5: at a fraction f they turn a into a(1 -
  // f)^2 + f, which stays above 0.5 when a starts at 1.
  EXPECT_GT(AlphaOf(lamp), 0.5f);
  // SetActive made the first step, so 63 more frames (32 + 31) complete the 64.
  RunFrames(31);
  EXPECT_EQ(AlphaOf(lamp), 1);

  // 32 + 31 + 256 = 319 frames, one short of the 320 that make 5 s.
  RunFrames(FramesFor(5) - 64);
  EXPECT_EQ(SpriteOf(lamp), second.get());
  RunFrames(1);  // 5 s of real time after the first change
  EXPECT_EQ(SpriteOf(lamp), first.get());
  EXPECT_TRUE(ColliderOn(lamp));
  RunFrames(FramesFor(5));
  EXPECT_EQ(SpriteOf(lamp), second.get());
  EXPECT_FALSE(ColliderOn(lamp));
}

TEST_F(MorphTest, ObjectsCrossFadeAfterASeededRandomStartThenEveryFiveSeconds) {
  engine::Random::InitState(42);
  const float delay = engine::Random::Range(1.0f, 5.0f);
  // Seeding again makes the component draw the same delay as the line above.
  engine::Random::InitState(42);
  char text[32];
  const std::string shown(text, std::to_chars(text, text + sizeof text, delay).ptr);

  Morph* m = MakeObjectsMorph();
  m->startAtRandom = true;
  door->SetActive(true);
  EXPECT_EQ(AlphaOf(opened), 0);
  EXPECT_FALSE(ColliderOn(opened));
  EXPECT_EQ(log.Count("Random start: " + shown), 1);
  EXPECT_FALSE(m->startAtRandom);
  EXPECT_GE(delay, 1);
  EXPECT_LE(delay, 5);

  const int wait = FramesFor(delay);
  RunFrames(wait - 1);
  EXPECT_EQ(AlphaOf(door), 1);
  EXPECT_TRUE(ColliderOn(door));
  RunFrames(1);  // the change begins: both halves at once, 0.25 s each
  EXPECT_FALSE(ColliderOn(door));
  EXPECT_FLOAT_EQ(AlphaOf(door), 1 - 0.0625f);
  EXPECT_FLOAT_EQ(AlphaOf(opened), 0.0625f);
  EXPECT_FLOAT_EQ(knob->color.a, 1 - 0.0625f);
  EXPECT_EQ(m->current.get(), opened);
  // 15 steps make 15/64 s, just under 0.25 s; the collider waits for the sixteenth.
  RunFrames(14);
  EXPECT_FALSE(ColliderOn(opened));
  RunFrames(1);
  EXPECT_EQ(AlphaOf(door), 0);
  EXPECT_EQ(knob->color.a, 0);
  EXPECT_EQ(AlphaOf(opened), 1);
  EXPECT_TRUE(ColliderOn(opened));

  // The next change comes 5 s of game time after the last one began, and turns back.
  RunFrames(FramesFor(5) - 16);
  EXPECT_EQ(AlphaOf(opened), 1);
  RunFrames(1);
  EXPECT_FLOAT_EQ(AlphaOf(opened), 1 - 0.0625f);
  EXPECT_FALSE(ColliderOn(opened));
  EXPECT_EQ(m->current.get(), door);
  RunFrames(15);
  EXPECT_EQ(AlphaOf(door), 1);
  EXPECT_EQ(AlphaOf(opened), 0);
  EXPECT_TRUE(ColliderOn(door));
}

TEST_F(MorphTest, TheFirstObjectsChangeWaitsRealTimeAndLaterOnesGameTime) {
  Morph* m = MakeObjectsMorph();
  engine::Time::SetTimeScale(0.5f);
  Step();
  door->SetActive(true);
  RunFrames(FramesFor(5) - 1);
  EXPECT_EQ(m->current.get(), door);
  RunFrames(1);
  EXPECT_EQ(m->current.get(), opened);
  // At half speed a frame is 1/128 s of game time, so 5 s take 640 frames; a wait in real time
  // would have ended after 320.
  RunFrames(FramesFor(10) - 1);  // 5 s of game time at half speed
  EXPECT_EQ(m->current.get(), opened);
  RunFrames(1);
  EXPECT_EQ(m->current.get(), door);
}

TEST_F(MorphTest, DisablingMidChangeLeavesTheFirstLookOpaqueAndRestartsCleanly) {
  Morph* m = MakeObjectsMorph();
  door->SetActive(true);
  // Nine of the 16 steps are done by then, so the door stands at 0.4375 and the opened look at
  // 0.5625.
  RunFrames(FramesFor(5) + 8);
  ASSERT_LT(AlphaOf(door), 1);
  ASSERT_GT(AlphaOf(opened), 0);
  m->SetEnabled(false);
  EXPECT_EQ(door->GetComponent<engine::SpriteRenderer>()->color, Color::white());
  EXPECT_EQ(knob->color, Color::white());
  EXPECT_EQ(opened->GetComponent<engine::SpriteRenderer>()->color, Color::white().WithAlpha(0));
  RunFrames(40);  // the change was stopped
  EXPECT_EQ(AlphaOf(door), 1);
  EXPECT_EQ(AlphaOf(opened), 0);

  // Enabling starts the whole 5 s wait again, with the door as the current look.
  m->SetEnabled(true);
  EXPECT_EQ(m->current.get(), door);
  RunFrames(FramesFor(5) - 1);
  EXPECT_EQ(AlphaOf(door), 1);
  // Frame 320 makes the first step and frame 335 the sixteenth.
  RunFrames(16);
  EXPECT_EQ(AlphaOf(door), 0);
  EXPECT_EQ(AlphaOf(opened), 1);
}

TEST_F(MorphTest, TheCycleEndsWhenTheMorphingObjectIsInactiveAtTheNextChange) {
  Morph* m = MakeObjectsMorph();
  door->SetActive(true);
  RunFrames(FramesFor(5) + 16);
  EXPECT_EQ(m->current.get(), opened);
  opened->SetActive(false);
  // Well past the time of the next change, so a cycle still running would have moved current back
  // to the door.
  RunFrames(FramesFor(12));
  EXPECT_EQ(m->current.get(), opened);
  EXPECT_EQ(AlphaOf(door), 0);
}

TEST_F(MorphTest, WithoutAMorphingObjectTheObjectsModeOnlyLogs) {
  engine::SceneObject* o = MakeLook("Vase");
  Morph* m = o->AddComponent<Morph>();
  m->morphType = Morph::MorphType::objects;
  o->SetActive(true);
  EXPECT_EQ(log.Count("KV;Please assign valid morphing object"), 1);
  // Longer than the default wait of 5 s, so a change would show.
  RunFrames(FramesFor(6));
  EXPECT_EQ(AlphaOf(o), 1);
  EXPECT_TRUE(ColliderOn(o));
}

TEST_F(MorphTest, DestroyingRemovesTheLooksOnlyInObjectsMode) {
  Morph* lamp = MakeImagesMorph();
  lamp->gameObject().SetActive(true);
  engine::Ref<engine::SceneObject> lampObject = &lamp->gameObject();
  lamp->Destroy();
  lamp->DestroyMorph();
  Step();
  EXPECT_TRUE(lampObject);

  Morph* m = MakeObjectsMorph();
  door->SetActive(true);
  engine::Ref<engine::SceneObject> doorRef = door, openedRef = opened;
  m->DestroyMorph();
  // Gives the destruction a frame to take effect before the references are read.
  Step();
  EXPECT_FALSE(openedRef);
  EXPECT_TRUE(doorRef);
  // At 5 s the door fades out, and the arriving half returns at once because it has no look.
  RunFrames(FramesFor(6));  // a change with its second look gone does no harm
  EXPECT_EQ(log.ErrorCount(), 0);
  m->Destroy();
  Step();
  EXPECT_FALSE(doorRef);
}

TEST_F(MorphTest, PressingTheObjectRunsItsSceneEvent) {
  // The press is given in screen coordinates, and the main camera relates them to the object's
  // place in the scene.
  engine::SceneObject* cam = Create("Main Camera");
  cam->SetTag(engine::Camera::kMainCameraTag);
  cam->transform().SetPosition({0, 0, engine::Camera::kDefaultZ});
  cam->AddComponent<engine::Camera>();
  Morph* m = MakeObjectsMorph();
  int fired = 0;
  m->onClickEvent.eventToInvoke.AddListener([&] { ++fired; });
  door->SetActive(true);
  engine::UiSystem& ui = engine::UiSystem::get();
  ui.SetPointer(0, {960, 540}, true);
  Step();
  EXPECT_EQ(fired, 1);
  // A release must not run the event; only the press does.
  ui.SetPointer(0, {960, 540}, false);
  Step();
  EXPECT_EQ(fired, 1);
  // A delayed event runs on the morph after its delay.
  m->onClickEvent.delayTime = 0.5f;
  ui.SetPointer(0, {960, 540}, true);
  Step();
  EXPECT_EQ(fired, 1);
  RunFor(0.5);
  EXPECT_EQ(fired, 2);
}

TEST_F(MorphTest, SetInteractableSwitchesTheOwnCollider) {
  Morph* m = MakeImagesMorph();
  m->gameObject().SetActive(true);
  ASSERT_FALSE(ColliderOn(&m->gameObject()));  // the second look shows
  m->SetInteractable(true);
  EXPECT_TRUE(ColliderOn(&m->gameObject()));
  m->SetInteractable(false);
  EXPECT_FALSE(ColliderOn(&m->gameObject()));
  // Init runs the cycle up to its first wait inside the call. The second sprite was showing, so
  // this turns back to the first and switches the collider on, undoing SetInteractable(false).
  m->gameObject().SendMessage("Init");  // registered by name too: a change at once
  EXPECT_EQ(SpriteOf(&m->gameObject()), first.get());
  EXPECT_TRUE(ColliderOn(&m->gameObject()));
}

}  // namespace
