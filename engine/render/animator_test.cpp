/*
 * Tests animator playback, legacy clips and the frame's animation phase on real scene objects.
 * Most tests share one dialog built in the fixture, whose clips write to a probe component and to
 * a child's active flag, so playback can be read back as plain values. A frame is 1/64 s, which
 * keeps the expected times exact in binary. The frame that first evaluates a state doesn't advance
 * it, so time counts from the frame after; many frame counts below depend on that.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/render/legacy_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace engine {

// A component whose field and methods animations drive.
class FadeProbe : public Component {
  ENGINE_TYPE(FadeProbe, Component)

 public:
  float alpha = 0;
  int pings = 0;
  std::vector<std::string> cues;
  void Ping() { ++pings; }
  void OnCue(std::string cue) { cues.push_back(std::move(cue)); }
};
// Curves and events find the field and the methods by these strings. "Nobody", used by a test
// below, has no entry here, so its event finds no receiver.
ENGINE_REGISTER_TYPE(FadeProbe) {
  t.Field("alpha", &FadeProbe::alpha);
  t.Method("Ping", &FadeProbe::Ping);
  t.Method("OnCue", &FadeProbe::OnCue);
}

namespace {

// Used for both tangents of a key, which makes the curve hold its value instead of interpolating.
constexpr float kInf = std::numeric_limits<float>::infinity();

AnimatorTransition On(const std::string& trigger, const std::string& to) {
  AnimatorTransition t;
  t.destination = to;
  t.conditions.push_back({trigger, AnimatorConditionMode::If, 0});
  return t;
}

// Has no condition: the exit time alone lets it fire, at the default exitTime of 1, the end of the
// first cycle.
AnimatorTransition AtEnd(const std::string& to) {
  AnimatorTransition t;
  t.destination = to;
  t.hasExitTime = true;
  return t;
}

// Steps: the value holds from each key to the next.
AnimationCurve Steps(std::initializer_list<std::pair<float, float>> keys) {
  AnimationCurve c;
  for (auto [t, v] : keys) c.keys.push_back({t, v, kInf, kInf});
  return c;
}

// A dialog as authored: the animator sits on the dialog's first child, its states show and
// hide the child "Content" and fade the probe's alpha.
class AnimatorTest : public testing::EngineFixture {
 protected:
  // The states point at these clips rather than holding copies, so a test that adds events to
  // `shown` changes what the animator plays.
  AnimationClip hidden{"Hidden"}, show{"ShowDialog"}, close{"CloseDialog"}, shown{"Shown"};
  AnimatorController dialog{"Dialog"};
  SceneObject* root = nullptr;
  SceneObject* content = nullptr;
  Animator* animator = nullptr;
  FadeProbe* probe = nullptr;

  // Curve paths are relative to the animator's object: an empty path is the panel itself, which
  // carries the probe. The default state is "Hidden", because defaultState stays empty and that
  // state is first in the list.
  AnimatorTest() {
    hidden.length = 0.25f;
    hidden.SetCurve("Content", "SceneObject", "active", Steps({{0, 0}}));
    show.length = 0.5f;
    show.SetCurve("Content", "SceneObject", "active", Steps({{0, 1}}));
    // Alpha runs from 0 to 1 over the whole clip, so during the show it equals the normalized
    // time.
    show.SetCurve("", "FadeProbe", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 1));
    shown.length = 1;
    shown.loop = true;
    shown.SetCurve("", "FadeProbe", "alpha", AnimationCurve::Constant(0, 1, 1));
    close.length = 0.25f;
    close.SetCurve("", "FadeProbe", "alpha", AnimationCurve::Linear(0, 1, 0.25f, 0));
    // The hiding key sits exactly at the clip's length, so the content stays visible through the
    // fade and only the last sample switches it off.
    close.SetCurve("Content", "SceneObject", "active", Steps({{0, 1}, {0.25f, 0}}));

    dialog.AddParameter("ShowDialog", AnimatorParameterType::Trigger);
    dialog.AddParameter("CloseDialog", AnimatorParameterType::Trigger);
    dialog.AddParameter("ShowSkip", AnimatorParameterType::Bool);
    dialog.AddParameter("Unused", AnimatorParameterType::Trigger);
    // The default of -1 differs from the 0 that a failed read gives, so reading it back shows that
    // defaults are applied.
    dialog.AddParameter("animIndex", AnimatorParameterType::Int).defaultInt = -1;
    AnimatorLayer& l = dialog.baseLayer();
    l.states = {{"Hidden", &hidden}, {"ShowDialog", &show}, {"Shown", &shown}, {"CloseDialog", &close}};
    // Indexes follow the list above: 1 is "ShowDialog", 3 is "CloseDialog". Reordering the states
    // would attach these exits to other ones.
    l.states[1].transitions.push_back(AtEnd("Shown"));
    l.states[3].transitions.push_back(AtEnd("Hidden"));
    // These can fire whichever state is playing. canTransitionToSelf stays false, so neither
    // restarts the state it leads to.
    l.anyStateTransitions = {On("ShowDialog", "ShowDialog"), On("CloseDialog", "CloseDialog")};

    root = Create("Dialog");
    SceneObject* panel = Create("Panel", root);
    content = Create("Content", panel);
    probe = panel->AddComponent<FadeProbe>();
    animator = panel->AddComponent<Animator>();
    animator->controller = &dialog;
  }

  std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, BoolTogglesAndATriggerIsConsumedByItsTransition) {
  EXPECT_TRUE(animator->hasController());
  animator->SetBool("ShowSkip", !animator->GetBool("ShowSkip"));
  EXPECT_TRUE(animator->GetBool("ShowSkip"));
  animator->SetBool("ShowSkip", !animator->GetBool("ShowSkip"));
  EXPECT_FALSE(animator->GetBool("ShowSkip"));
  EXPECT_EQ(animator->GetInteger("animIndex"), -1);
  animator->SetInteger("animIndex", 3);
  EXPECT_EQ(animator->GetInteger("animIndex"), 3);

  Step();
  EXPECT_EQ(State(), "Hidden");
  animator->SetTrigger("ShowDialog");
  animator->SetTrigger("Unused");
  EXPECT_TRUE(animator->GetBool("ShowDialog"));
  Step();
  EXPECT_EQ(State(), "ShowDialog");
  EXPECT_FALSE(animator->GetBool("ShowDialog"));  // consumed by the switch
  // The switch frame evaluated the state at 0, so four more frames make 4/64 = 0.0625 s, a
  // normalized time of 0.125 in the 0.5 s clip.
  RunFrames(4);
  EXPECT_TRUE(animator->GetBool("Unused"));  // no transition uses it: it stays set
  animator->ResetTrigger("Unused");
  EXPECT_FALSE(animator->GetBool("Unused"));
  // The switch into the state that plays does not repeat on its own.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 4 / 64.0f / 0.5f);
}

TEST_F(AnimatorTest, PlayingAStateAtAHalfReportsIt) {
  animator->Play("ShowDialog", 0, 0.5f);
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("ShowDialog"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  Step();  // evaluated where it was put
  EXPECT_FLOAT_EQ(probe->alpha, 0.5f);
  // Only this second frame advances the state: 1/64 s of a 0.5 s clip adds 0.03125, giving
  // 0.53125.
  Step();
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1 / 64.0f / 0.5f);
  // The current state (empty name) again, at a quarter.
  animator->Play("", -1, 0.25f);
  Step();
  EXPECT_FLOAT_EQ(probe->alpha, 0.25f);
  animator->Play("NoSuchState");
  EXPECT_EQ(log.CountContaining("no state \"NoSuchState\"", LogLevel::Warning), 1);
  EXPECT_EQ(State(), "ShowDialog");
}

TEST_F(AnimatorTest, StatesShowContentAndDriveAFieldOverTime) {
  Step();
  EXPECT_FALSE(content->activeSelf());  // the default state hides it
  animator->SetTrigger("ShowDialog");
  Step();
  EXPECT_TRUE(content->activeSelf());  // shown in the frame of the switch
  EXPECT_EQ(probe->alpha, 0.0f);
  RunFrames(16);
  EXPECT_FLOAT_EQ(probe->alpha, 0.5f);
  // At 32 frames the time reaches 0.5 s, normalized 1, and the exit fires. "Shown" is evaluated at
  // its start in the same frame, where its constant curve keeps alpha at 1.
  RunFrames(16);  // the end of the show: on to "Shown"
  EXPECT_EQ(State(), "Shown");
  EXPECT_EQ(probe->alpha, 1.0f);
  animator->SetTrigger("CloseDialog");
  Step();
  EXPECT_EQ(State(), "CloseDialog");
  // Half of the 0.25 s close: alpha has fallen to 0.5, and the hiding key at 0.25 s isn't reached
  // yet.
  RunFrames(8);
  EXPECT_FLOAT_EQ(probe->alpha, 0.5f);
  EXPECT_TRUE(content->activeSelf());
  RunFrames(8);
  EXPECT_FALSE(content->activeSelf());
  EXPECT_EQ(State(), "Hidden");
}

TEST_F(AnimatorTest, SpeedDrivesALoopingRotationAndChannelsOfFields) {
  AnimationClip spin("Spin");
  spin.length = 1;
  spin.loop = true;
  spin.SetCurve("Pivot", "Transform", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, -360));
  spin.SetCurve("Pivot", "SpriteRenderer", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
  AnimatorController wheel("Wheel");
  wheel.baseLayer().states = {{"Spin", &spin}};
  SceneObject* w = Create("Wheel");
  SceneObject* pivot = Create("Pivot", w);
  auto* sr = pivot->AddComponent<SpriteRenderer>();
  sr->color = {0.5f, 0.5f, 0.5f, 1};
  auto* a = w->AddComponent<Animator>();
  a->controller = &wheel;
  a->speed = 0.5f;
  Step();  // the first evaluation at 0
  // The clip time is now 0.25 s: the angle is -90, read back as 270, and alpha is 1 - 0.25 = 0.75.
  RunFrames(32);  // 0.5 s at half speed: a quarter turn
  EXPECT_FLOAT_EQ(pivot->transform().localEulerAngles().z, 270);
  EXPECT_EQ(sr->color, Color(0.5f, 0.5f, 0.5f, 0.75f));
  a->speed = 0;
  RunFrames(10);
  EXPECT_FLOAT_EQ(pivot->transform().localEulerAngles().z, 270);
  // 64 frames at double speed add 2 s, taking the time from 0.25 to 2.25 s, which wraps to the
  // same quarter.
  a->speed = 2;
  RunFrames(64);  // two more turns: looping
  EXPECT_FLOAT_EQ(pivot->transform().localEulerAngles().z, 270);
  EXPECT_EQ(a->animationClips(), std::vector<AnimationClip*>{&spin});
}

TEST_F(AnimatorTest, EventsCallMethodsByNameWithTheirParameter) {
  AnimationEvent ping;
  ping.functionName = "Ping";
  AnimationEvent cue;
  cue.time = 0.25f;
  cue.functionName = "OnCue";
  cue.stringParameter = "tick";
  AnimationEvent lost;
  lost.time = 0.5f;
  lost.functionName = "Nobody";
  // The events lie at 0, 0.25 and 0.5 s of a looping 1 s clip, exactly on frame boundaries, so the
  // counts below also show that an event fires once there, not in both adjoining frames.
  shown.AddEvent(ping);
  shown.AddEvent(cue);
  shown.AddEvent(lost);
  animator->Play("Shown");
  Step();  // entry: the event at 0
  EXPECT_EQ(probe->pings, 1);
  RunFrames(16);
  EXPECT_EQ(probe->cues, std::vector<std::string>{"tick"});
  RunFrames(16);
  EXPECT_EQ(log.CountContaining("\"Nobody\" of clip 'Shown' has no receiver", LogLevel::Error), 1);
  // From 0.5 s, 48 frames lead to 1.25 s: the ping at 1 and the cue at 1.25 fire, while "Nobody"
  // is next due at 1.5.
  RunFrames(48);  // the next cycle: the start and the cue again
  EXPECT_EQ(probe->pings, 2);
  EXPECT_EQ(probe->cues.size(), 2u);
}

TEST_F(AnimatorTest, DisablingResetsUnlessTheStateIsKept) {
  Step();
  animator->SetTrigger("ShowDialog");
  animator->SetBool("ShowSkip", true);
  Step();
  // No frame runs between off and on, so the reset can't depend on the animation step.
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  EXPECT_EQ(State(), "Hidden");
  EXPECT_FALSE(animator->GetBool("ShowSkip"));

  animator->keepStateOnDisable = true;
  animator->SetTrigger("ShowDialog");
  animator->SetBool("ShowSkip", true);
  // The first of the 8 frames makes the switch and the other 7 advance the state: 7/64 s of 0.5 s
  // is 0.21875, the value still expected after the pause.
  RunFrames(8);
  animator->SetEnabled(false);
  RunFrames(8);  // no playback while disabled
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "ShowDialog");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 7 / 64.0f / 0.5f);
  EXPECT_TRUE(animator->GetBool("ShowSkip"));
}

TEST_F(AnimatorTest, BadParameterUseIsReportedOnceAndIgnored) {
  animator->SetBool("Missing", true);
  animator->SetBool("Missing", true);
  EXPECT_FALSE(animator->GetBool("Missing"));
  EXPECT_EQ(log.CountContaining("no parameter \"Missing\"", LogLevel::Warning), 1);
  animator->SetFloat("ShowSkip", 2);
  EXPECT_EQ(log.CountContaining("\"ShowSkip\" is a Bool, not a Float", LogLevel::Warning), 1);
  EXPECT_FALSE(animator->GetBool("ShowSkip"));

  // Without a controller, the two calls and the two frames share a single report, and the state
  // info comes back empty.
  auto* bare = CreateWith<Animator>("bare");
  EXPECT_FALSE(bare->hasController());
  bare->SetTrigger("x");
  bare->Play("y");
  RunFrames(2);
  EXPECT_EQ(log.CountContaining("Animator on 'bare': no controller"), 1);
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
}

TEST_F(AnimatorTest, ControllersAndClipsAreAuthoredAsContent) {
  AnimatorController authored;
  // Enum values are given by name and the clip as an object reference. "Closed" is second in the
  // list, so starting there proves that defaultState is honoured; it has no clip, so its length
  // comes from its own field.
  const Value record(Value::Record{
      {"parameters", Value::Array{Value::Record{{"name", "Open"}, {"type", "Bool"}}}},
      {"layers",
       Value::Array{Value::Record{
           {"defaultState", "Closed"},
           {"states", Value::Array{Value::Record{{"name", "Open"}, {"clip", Value::FromObject(&show)}},
                                   Value::Record{{"name", "Closed"}, {"length", 2},
                                                 {"transitions", Value::Array{Value::Record{
                                                                     {"destination", "Open"},
                                                                     {"conditions", Value::Array{Value::Record{
                                                                                        {"parameter", "Open"},
                                                                                        {"mode", "If"}}}}}}}}}}}}}});
  ASSERT_FALSE(ObjectFieldsFromValue(authored, record, ConvertContext{true}));
  animator->controller = &authored;
  EXPECT_EQ(State(), "Closed");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2);
  animator->SetBool("Open", true);
  Step();
  EXPECT_EQ(State(), "Open");
  EXPECT_TRUE(content->activeSelf());

  AnimationClip clip;
  const Value clipRecord(Value::Record{
      {"length", 0.5},
      {"curves", Value::Array{Value::Record{
                     {"path", "Content"},
                     {"type", "SceneObject"},
                     {"property", "active"},
                     {"curve", Value::Record{{"keys", Value::Array{Value::Record{{"time", 0}, {"value", 0}}}}}}}}},
      {"events", Value::Array{Value::Record{{"time", 0.25}, {"functionName", "Ping"}}}}});
  ASSERT_FALSE(ObjectFieldsFromValue(clip, clipRecord, ConvertContext{true}));
  EXPECT_EQ(clip.curves.size(), 1u);
  EXPECT_EQ(clip.events.front().functionName, "Ping");
}

TEST_F(AnimatorTest, LegacyClipPlaysItsDefaultClipOnceAndStops) {
  // Created inactive, so that the clip can be assigned before activation starts it.
  SceneObject* magnet = scene().CreateInactiveObject("Magnet");
  SceneObject* c = Create("Content", magnet);
  c->SetActive(false);
  auto* anim = magnet->AddComponent<LegacyAnimation>();
  anim->clip = &close;  // shows the content, then hides it at 0.25 s
  magnet->AddComponent<FadeProbe>();
  EXPECT_FLOAT_EQ(anim->length(), 0.25f);
  EXPECT_FALSE(anim->isPlaying());
  magnet->SetActive(true);  // plays automatically
  EXPECT_TRUE(anim->isPlaying());
  Step();
  EXPECT_TRUE(c->activeSelf());
  // The first frame sampled time 0, so after 16 frames the time is 15/64 s, just short of the end;
  // the next one reaches 0.25 s, hides the content and stops.
  RunFrames(15);
  EXPECT_TRUE(anim->isPlaying());
  Step();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(c->activeSelf());
  EXPECT_TRUE(anim->Play());
  EXPECT_TRUE(anim->IsPlaying("CloseDialog"));
  EXPECT_FALSE(anim->Play("Other"));
  EXPECT_EQ(log.CountContaining("no clip \"Other\"", LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Drivers that switch others on and off while the animation phase steps them: one switched off
// is not stepped after that in the frame, one switched on is stepped from the next frame on.
class StepProbe : public AnimationDriver {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void()> onStep;
  void Animate(const TimeState& time) override {
    log->push_back(name() + "@" + std::to_string(time.frameCount));
    // The callback is emptied before it runs, so it acts in one frame only.
    if (onStep) std::exchange(onStep, nullptr)();
  }
};

class AnimationPhaseTest : public testing::EngineFixture {};

TEST_F(AnimationPhaseTest, DriversSwitchedDuringTheirPhaseJoinNextFrameAndLeaveAtOnce) {
  std::vector<std::string> log;
  auto* a = CreateWith<StepProbe>("a");
  auto* b = CreateWith<StepProbe>("b");
  auto* c = CreateWith<StepProbe>("c");
  for (StepProbe* p : {a, b, c}) p->log = &log;
  c->SetEnabled(false);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1"}));
  log.clear();
  // Runs inside frame 2, before b's turn: b must drop out at once and c must wait, so only a is
  // logged. Frame 3 then logs a and c.
  a->onStep = [&] {
    b->SetEnabled(false);
    c->SetEnabled(true);
  };
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a@2"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a@3", "c@3"}));
}

}  // namespace
}  // namespace engine
