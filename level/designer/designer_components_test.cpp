/*
 * Exercises the small designer components one by one: animator parameters and state, event lists,
 * random choice, position copying, colliders, canvas layers, name events and relays to the asset
 * bar. Event lists built by the fixture write their label into `fired`, so a test compares that
 * vector to see what ran and in which order. Components that act when enabled are set up on an
 * inactive object and then activated, because their fields must be in place before that moment.
 * Misuse is checked through the log: the faulty call is reported and the state stays as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/legacy_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "level/inventory/asset_bar.h"
#include "level/designer/box_collider_size_rectangle.h"
#include "level/designer/kv_animation_editor.h"
#include "level/designer/kv_animator_parameters.h"
#include "level/designer/kv_animator_state_save.h"
#include "level/designer/kv_group_collider_state_control.h"
#include "level/designer/kv_helper.h"
#include "level/events/kv_on_enable.h"
#include "level/designer/kv_panda_sync_anim.h"
#include "level/designer/kv_random_action.h"
#include "level/designer/kv_set_position.h"
#include "level/designer/kv_world_canvas_layer_order.h"
#include "level/level_test_fixture.h"
#include "level/events/multi_event_controller.h"
#include "level/events/toogle_game_objects_controller.h"

namespace level_testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Lt;
using Param = KvAnimatorParameters::Parameter;
using ParamType = KvAnimatorParameters::Type;

// Scene events run on the runner under "Assets"; every event list a test builds records its
// label in `fired`.
class DesignerTest : public LevelFixture {
 public:
  DesignerTest() {
    Create("Assets");
    // The 7s given for i and j differ from the values the tests apply to them (2, 4 and -2), so a
    // parameter that was not written shows up.
    controllerAsset.parameters = {{"i", engine::AnimatorParameterType::Int, 0, 7, false},
                                  {"j", engine::AnimatorParameterType::Int, 0, 7, false},
                                  {"f", engine::AnimatorParameterType::Float, 0, 0, false},
                                  {"b", engine::AnimatorParameterType::Bool, 0, 0, false},
                                  {"t", engine::AnimatorParameterType::Trigger, 0, 0, false}};
    engine::AnimatorState idle("Idle");
    // The sync test relies on this length: 0.5 s into the state is a normalized time of 0.25.
    idle.length = 2;
    idle.loop = true;
    controllerAsset.baseLayer().states.push_back(idle);
  }

  engine::Animator* Animated(const std::string& name) {
    auto* animator = Create(name)->AddComponent<engine::Animator>();
    // Animators made here point to the one controller asset of the fixture; it is not copied for
    // them.
    animator->controller = &controllerAsset;
    return animator;
  }
  engine::EventList<> List(const std::string& label) {
    engine::EventList<> list;
    // The label is captured by value because the listener runs long after this call's argument is
    // gone.
    list.AddListener([this, label] { fired.push_back(label); });
    return list;
  }
  // A scene-event list whose entries fire at once with the given labels.
  KvEventSystem Events(const std::vector<std::string>& labels) {
    KvEventSystem system;
    for (const std::string& label : labels) {
      KvEvent e;
      // The other fields of the event keep their defaults.
      e.eventToInvoke = List(label);
      system.events.push_back(std::move(e));
    }
    return system;
  }
  static std::string Read(engine::Animator& a) {
    // `std::to_string` prints floats with six decimals and bools as 0 or 1, which gives the form
    // of the expected strings. The trigger is read as a bool, so a set one shows as 1.
    return "i=" + std::to_string(a.GetInteger("i")) + " j=" + std::to_string(a.GetInteger("j")) +
           " f=" + std::to_string(a.GetFloat("f")) + " b=" + std::to_string(a.GetBool("b")) +
           " t=" + std::to_string(a.GetBool("t"));
  }

  engine::AnimatorController controllerAsset{"Props"};
  std::vector<std::string> fired;
};

// ---- KvAnimatorParameters ----

TEST_F(DesignerTest, AnimatorParametersApplyEveryKindInOrderWhenEnabled) {
  engine::Animator* animator = Animated("Lamp");
  engine::SceneObject* lamp = &animator->gameObject();
  // Switched off while the component is added and filled in; otherwise it would be enabled with an
  // empty list and the later activation would have nothing to prove.
  lamp->SetActive(false);
  auto* params = lamp->AddComponent<KvAnimatorParameters>();
  params->applyAllOnEnable = true;
  // The two halves tell the roundings apart: 2.5 and 3.5 become 2 and 4, where rounding up would
  // give 3 and 4 and cutting off would give 2 and 3.
  params->parameter = {Param{ParamType::Int, "i", 2.5f, false}, Param{ParamType::Int, "j", 3.5f, false},
                       Param{ParamType::Float, "f", 0.75f, false}, Param{ParamType::Bool, "b", 0, true},
                       Param{ParamType::Trigger, "t", 0, true}};
  lamp->SetActive(true);  // halves go to the even neighbour
  EXPECT_EQ(Read(*animator), "i=2 j=4 f=0.750000 b=1 t=1");
  // The component found the animator on its own object; the test did not assign it.
  EXPECT_EQ(params->animator, animator);

  params->parameter[4].state = false;  // a false trigger entry resets it
  params->ApplyParameter(4);
  EXPECT_EQ(Read(*animator), "i=2 j=4 f=0.750000 b=1 t=0");

  // To the even neighbour below zero as well: -1.5 becomes -2, where cutting off would give -1.
  params->parameter[0].value = -1.5f;
  params->ApplyParameter(0);
  EXPECT_EQ(animator->GetInteger("i"), -2);

  params->ApplyParameter(5);  // outside the list: ignored
  params->ApplyParameter(-1);
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_TRUE(log.Contains("KV: ApplyParameter index 5 is outside the 5 parameters on Lamp"));
  EXPECT_EQ(Read(*animator), "i=-2 j=4 f=0.750000 b=1 t=0");

  params->SetStateApplyOnEnable(false);
  // A value that would show if enabling still applied the list; j has to stay at 4.
  params->parameter[1].value = 9;
  animator->keepStateOnDisable = true;  // what is read back is the list's, not the animator's reset
  lamp->SetActive(false);
  lamp->SetActive(true);
  EXPECT_EQ(animator->GetInteger("j"), 4);
}

TEST_F(DesignerTest, AnimatorParametersWithoutAnAnimatorReportAndApplyNothing) {
  auto* params = CreateWith<KvAnimatorParameters>("Plain");
  params->parameter = {Param{ParamType::Bool, "b", 0, true}};
  params->ApplyAllParameters();
  params->ApplyParameter(0);
  // One report from each of the two calls: applying the whole list and applying one entry both
  // check for the animator.
  EXPECT_EQ(log.Count("KV: THERE IS NO ANIMATOR ON OBJECT Plain"), 2);
}

// ---- KvAnimationEditor ----

TEST_F(DesignerTest, AnimationEditorRunsItsListsByIndexOrAll) {
  engine::Animator* animator = Animated("Door");
  auto* editor = animator->gameObject().AddComponent<KvAnimationEditor>();
  // Two lists against three scene events, so index 2 exists in only one of the two groups.
  editor->events.push_back(List("list 0"));
  editor->events.push_back(List("list 1"));
  editor->eventSystem = Events({"scene 0", "scene 1", "scene 2"});

  editor->InvokeEvent(1);
  editor->InvokeEvent(2);  // past the lists, not past the scene events
  // For a single index the scene event runs before the list. Running everything goes the other way
  // round, with all lists first and the scene events after them, as the check further down
  // expects.
  EXPECT_THAT(fired, ElementsAre("scene 1", "list 1", "scene 2"));
  fired.clear();

  editor->InvokeEvent(3);
  editor->InvokeEvent(-1);
  EXPECT_THAT(fired, IsEmpty());
  // An index is reported only when it lies outside both groups, so index 2 above left no error.
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_TRUE(log.Contains("KV: InvokeEvent index 3 is outside the event lists on Door"));

  editor->InvokeAll();
  editor->TriggerAll();
  const std::vector<std::string> all{"list 0", "list 1", "scene 0", "scene 1", "scene 2"};
  // `InvokeAll()` and `TriggerAll()` must run the same things in the same order, hence the
  // sequence twice.
  std::vector<std::string> twice = all;
  twice.insert(twice.end(), all.begin(), all.end());
  EXPECT_EQ(fired, twice);

  editor->SetAnimatorBoolTrue("b");
  EXPECT_TRUE(animator->GetBool("b"));
  editor->SetAnimatorBoolFalse("b");
  EXPECT_FALSE(animator->GetBool("b"));
}

TEST_F(DesignerTest, AnimationEditorPlaysTheDefaultClipWhenThereIsOne) {
  engine::AnimationClip swing("Swing");
  engine::SceneObject* sign = Create("Sign");
  auto* editor = sign->AddComponent<KvAnimationEditor>();
  editor->PlayAnimation();  // no animation component
  editor->SetAnimatorBoolTrue("b");  // no animator
  auto* animation = sign->AddComponent<engine::LegacyAnimation>();
  // Leaves `PlayAnimation()` as the only thing that can start the clip.
  animation->playAutomatically = false;
  editor->PlayAnimation();  // no clip
  EXPECT_FALSE(animation->isPlaying());
  animation->clip = &swing;
  editor->PlayAnimation();
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_EQ(animation->current(), &swing);
}

// ---- KvRandomAction ----

TEST_F(DesignerTest, RandomActionWithoutRepeatsNeverRunsTheSameActionTwiceInARow) {
  // A fixed seed makes the draws the same in every run, so the checks on counts and redraws cannot
  // fail by chance.
  engine::Random::InitState(7);
  auto* random = CreateWith<KvRandomAction>("Dice");
  random->actions = {Events({"a"}), Events({"b"}), Events({"c"})};
  std::vector<int> counts(3, 0);
  for (int n = 0; n < 60; ++n) {
    random->RandomAction();
    // Exactly one action per call. This is an assertion that stops the test, since the next line
    // reads the last element.
    ASSERT_EQ(fired.size(), size_t(n + 1));
    ++counts[size_t(fired.back()[0] - 'a')];
    // The index drawn is kept for the next call, which draws again when it gets the same one.
    EXPECT_EQ(random->oldVal, random->randomNum);
    if (n > 0) {
      EXPECT_NE(fired[size_t(n)], fired[size_t(n - 1)]);
    }
  }
  EXPECT_THAT(counts, Each(Lt(60)));
  // Each of the three actions ran at least once; avoiding repeats must not shut one out.
  EXPECT_THAT(counts, ::testing::Not(::testing::Contains(0)));
  EXPECT_GT(log.Count("Desilo se ponavljanje random vrednosti"), 0);  // redraws happened
}

TEST_F(DesignerTest, RandomActionWithRepeatsAllowedKeepsNoLastValue) {
  engine::Random::InitState(7);
  auto* random = CreateWith<KvRandomAction>("Dice");
  random->AllowSameConsecutiveRandomValues = true;
  random->actions = {Events({"a"}), Events({"b"})};
  bool repeated = false;
  for (int n = 0; n < 40; ++n) {
    random->RandomAction();
    // The test on `n` comes first so that the index n - 1 is not formed in the first round.
    repeated = repeated || (n > 0 && fired[size_t(n)] == fired[size_t(n - 1)]);
  }
  EXPECT_TRUE(repeated);
  // Still the initial -1: with repeats allowed the drawn index is not remembered.
  EXPECT_EQ(random->oldVal, -1);
  EXPECT_EQ(log.Count("Desilo se ponavljanje random vrednosti"), 0);
}

TEST_F(DesignerTest, RandomActionWithFewerThanTwoActionsSkipsTheRedraw) {
  auto* random = CreateWith<KvRandomAction>("Dice");
  random->RandomAction();  // none: nothing runs
  EXPECT_THAT(fired, IsEmpty());
  EXPECT_TRUE(log.Contains("KV: RandomAction has no actions on Dice"));

  random->actions = {Events({"only"})};
  random->RandomAction();
  random->RandomAction();  // the single one again, without looping for another
  EXPECT_THAT(fired, ElementsAre("only", "only"));
  // The index is remembered here even though no redraw could take place.
  EXPECT_EQ(random->oldVal, 0);
  // Two of the three calls: the one with an empty list logs its own message instead.
  EXPECT_EQ(log.Count("KV: RandomAction needs two actions when repeats are not allowed, on Dice"), 2);
}

// ---- KvSetPosition ----

TEST_F(DesignerTest, SetPositionFindsTheObjectOrItsCopyOnceAndKeepsFollowingIt) {
  auto* follower = CreateWith<KvSetPosition>("Follower");
  // The name an instantiated copy of "Lamp" carries. No plain "Lamp" exists yet, so the search has
  // to fall back to this one.
  engine::SceneObject* copy = Create("Lamp(Clone)");
  copy->transform().SetPosition({1, 2, 3});
  follower->CopyPositionFrom("Lamp");
  EXPECT_EQ(follower->objToFollow, copy);
  EXPECT_EQ(follower->transform().position(), engine::Vector3(1, 2, 3));

  engine::SceneObject* original = Create("Lamp");  // appears later: the copy is still followed
  original->transform().SetPosition({9, 9, 9});
  // Both objects get new positions, so the result shows which one is followed and that its
  // position is read afresh at the call.
  copy->transform().SetPosition({4, 5, 6});
  follower->CopyPositionFrom("Lamp");
  EXPECT_EQ(follower->transform().position(), engine::Vector3(4, 5, 6));
  follower->CopyPositionFrom("");  // keeps the one it has
  follower->CopyPositionFrom("Lamp(Clone)");
  EXPECT_EQ(follower->objToFollow, copy);
  follower->SetNewPosition();  // the one it has, whatever `copyPositionFrom` says
  EXPECT_EQ(follower->transform().position(), engine::Vector3(4, 5, 6));

  auto* seeker = CreateWith<KvSetPosition>("Seeker");
  // Here the name comes from the field, since `SetNewPosition()` takes none and nothing is
  // followed yet.
  seeker->copyPositionFrom = "Target";
  seeker->transform().SetPosition({7, 7, 0});
  seeker->SetNewPosition();  // not there yet: nothing moves
  EXPECT_EQ(seeker->transform().position(), engine::Vector3(7, 7, 0));
  engine::SceneObject* hidden = Create("Target");
  hidden->SetActive(false);
  seeker->SetNewPosition();  // only active objects are found
  EXPECT_EQ(seeker->objToFollow, nullptr);
  // A failed search leaves nothing behind, so the next call searches again and finds the object
  // now that it is active.
  hidden->SetActive(true);
  hidden->transform().SetPosition({-1, 0, 0});
  seeker->SetNewPosition();
  EXPECT_EQ(seeker->transform().position(), engine::Vector3(-1, 0, 0));
}

// ---- animator helpers ----

TEST_F(DesignerTest, PandaSyncStartsItsStateWhereTheTaggedReferenceIs) {
  engine::Animator* panda = Animated("Panda");
  panda->gameObject().SetTag("Panda");
  Step();
  RunFor(0.5);  // a quarter of the 2 s state
  // A precondition for the comparison below: if the reference were still at 0, a shadow that did
  // not sync would match it as well.
  ASSERT_NEAR(panda->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 0.02f);

  engine::Animator* shadow = Animated("Shadow");
  // Inactive until the tag is set, because the reference is looked up when the component is
  // enabled.
  shadow->gameObject().SetActive(false);
  auto* sync = shadow->gameObject().AddComponent<KvPandaSyncAnim>();
  sync->referenceObjectTag = "Panda";
  shadow->gameObject().SetActive(true);
  EXPECT_EQ(sync->referenceObj, &panda->gameObject());
  Step();
  // The tolerance of 0.02 is 0.04 s of the 2 s state, which leaves room for the frame that passes
  // in between.
  EXPECT_NEAR(shadow->GetCurrentAnimatorStateInfo(0).normalizedTime, panda->GetCurrentAnimatorStateInfo(0).normalizedTime,
              0.02f);

  // The reference is still found and nothing is reported when there is no animator to sync.
  engine::SceneObject* lone = scene().CreateInactiveObject("Lone");  // no animator of its own
  auto* loneSync = lone->AddComponent<KvPandaSyncAnim>();
  loneSync->referenceObjectTag = "Panda";
  lone->SetActive(true);
  EXPECT_EQ(loneSync->referenceObj, &panda->gameObject());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(DesignerTest, AnimatorStateSaveSetsTheKeepStateOption) {
  engine::Animator* animator = Animated("Chest");
  engine::SceneObject* chest = &animator->gameObject();
  auto* save = chest->AddComponent<Kv_AnimatorStateSave>();
  // The object is active, so the option is applied as soon as the component is added, with
  // `saveState` on by default.
  EXPECT_EQ(save->anim, animator);
  EXPECT_TRUE(animator->keepStateOnDisable);
  save->DontSaveState();
  EXPECT_FALSE(save->saveState);
  EXPECT_FALSE(animator->keepStateOnDisable);
  save->SaveState();
  EXPECT_TRUE(save->saveState);
  EXPECT_TRUE(animator->keepStateOnDisable);

  engine::SceneObject* plain = scene().CreateInactiveObject("Plain");
  auto* off = plain->AddComponent<Kv_AnimatorStateSave>();
  off->saveState = false;
  auto* late = plain->AddComponent<engine::Animator>();
  // Set to the opposite of the expected result, so the false below can only have been written by
  // the component. The animator is added after it, which means it is looked up on waking and not
  // when the component is added.
  late->keepStateOnDisable = true;
  plain->SetActive(true);  // woken with saveState off
  EXPECT_FALSE(late->keepStateOnDisable);
}

// ---- small scene components ----

TEST_F(DesignerTest, OnEnableRunsItsEventsAtEveryEnable) {
  engine::SceneObject* o = scene().CreateInactiveObject("Banner");
  o->AddComponent<KvOnEnable>()->onEnableEvent = Events({"shown"});
  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(true);
  // Twice for two activations; the deactivation in between adds nothing.
  EXPECT_THAT(fired, ElementsAre("shown", "shown"));
}

TEST_F(DesignerTest, GroupColliderStateSwitchesTheDirectChildrenOnly) {
  auto* group = CreateWith<KvGroupColliderStateControl>("Group");
  auto* a = Create("A", &group->gameObject())->AddComponent<engine::BoxCollider2D>();
  // A child without a collider, which the group has to pass over.
  Create("Bare", &group->gameObject());
  auto* b = Create("B", &group->gameObject())->AddComponent<engine::BoxCollider2D>();
  // A grandchild of the group, below B; it must stay enabled while B itself is switched off.
  auto* deep = Create("Deep", &b->gameObject())->AddComponent<engine::BoxCollider2D>();
  group->ColliderGroupState(false);
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(b->enabled());
  EXPECT_TRUE(deep->enabled());
  group->ColliderGroupState(true);
  EXPECT_TRUE(a->enabled() && b->enabled());
}

TEST_F(DesignerTest, WorldCanvasTakesTheSpriteRenderersSortingLayer) {
  engine::SceneObject* o = scene().CreateInactiveObject("Label");
  auto* canvas = o->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
  auto* sprite = Create("Board")->AddComponent<engine::SpriteRenderer>();
  sprite->sortingLayerName = "Room";
  // The canvas and the sprite are assigned before the object is activated, as the layer is copied
  // at that point.
  auto* order = o->AddComponent<KvWorldCanvasLayerOrder>();
  order->canvas = canvas;
  order->spriteRenderer = sprite;
  o->SetActive(true);
  EXPECT_EQ(canvas->sortingLayerName, "Room");
}

struct RectCase {
  const char* name;
  engine::Vector2 pivot;
  // The expected centre of the collider, measured from the pivot.
  engine::Vector2 offset;
};

class BoxColliderSizeTest : public DesignerTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(BoxColliderSizeTest, TheBoxCoversTheRectangleWhateverThePivot) {
  engine::SceneObject* o = Create("Button");
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({200, 100});
  rect->SetPivot(GetParam().pivot);
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  // Added after the rectangle and the collider it works on; the frame that follows gives it the
  // chance to fit the box before the values are read.
  o->AddComponent<BoxColliderSizeRectangle>();
  Step();
  EXPECT_EQ(box->size(), engine::Vector2(200, 100));
  EXPECT_EQ(box->offset(), GetParam().offset);
}

// The offset is (0.5 - pivot) * size. For the pivot (0, 1) and the size (200, 100) that is (0.5 *
// 200, -0.5 * 100) = (100, -50); a centred pivot gives zero.
INSTANTIATE_TEST_SUITE_P(Pivots, BoxColliderSizeTest,
                         ::testing::Values(RectCase{"TopLeft", {0, 1}, {100, -50}}, RectCase{"Centre", {0.5f, 0.5f}, {0, 0}},
                                           RectCase{"BottomRight", {1, 0}, {-100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerTest, NameEventControllersFireWithTheNameAndTheLastCreatedIsTheInstance) {
  std::vector<std::string> names;
  auto* first = CreateWith<MultiEventController>("Multi 1");
  auto* multi = CreateWith<MultiEventController>("Multi 2");
  EXPECT_EQ(MultiEventController::instance, multi);
  multi->multiEvent.AddListener([&names](std::string n) { names.push_back("multi " + n); });
  // This listener must stay silent: creating the second controller replaced the shared instance,
  // and calls through it reach only that one.
  first->multiEvent.AddListener([&names](std::string n) { names.push_back("first " + n); });
  MultiEventController::instance->InvokeMultiEvent("Door");

  auto* toggle = CreateWith<ToogleGameObjectsController>("Toggle");
  EXPECT_EQ(ToogleGameObjectsController::instance, toggle);
  toggle->toggleEvent.AddListener([&names](std::string n) { names.push_back("toggle " + n); });
  toggle->ToggleGameObject("Lamp");
  EXPECT_THAT(names, ElementsAre("multi Door", "toggle Lamp"));
}

// An asset bar that records the calls it gets instead of carrying them out, so the order and the
// arguments can be compared as text.
class RelayBar : public AssetBar {
 public:
  std::vector<std::string> calls;
  void MoveToAssetbar(InteractableObject* obj) override { calls.push_back("move " + obj->GetInteractableName()); }
  void RemoveAsset(engine::SceneObject* obj) override { calls.push_back("remove " + obj->name()); }
};

TEST_F(DesignerTest, HelperLogsAndRelaysToTheAssetBar) {
  auto* helper = CreateWith<KvHelper>("Helper");
  helper->KvLog("hello");
  helper->KvWarning("careful");
  helper->KvError("broken");
  // Only plain log lines get the colour tag; warnings and errors carry just the prefix.
  EXPECT_EQ(log.Count("<color=fuchsia>KV: hello</color>"), 1);
  EXPECT_EQ(log.Count("KV: careful"), 1);
  EXPECT_EQ(log.Count("KV: broken"), 1);
  // The warning is not counted as an error.
  EXPECT_EQ(log.ErrorCount(), 1);

  InteractableObject* key = Interactable("Key");
  helper->AddToAssetbar(key);  // no bar: nothing
  // Created after the helper and not handed to it, so the helper has to look for the bar when it
  // is called. The earlier call found none and must not be made up for later.
  auto* bar = CreateWith<RelayBar>("Bar");
  helper->AddToAssetbar(key);
  helper->RemoveFromAssetbar(&key->gameObject());
  helper->ChangeAssetbarImage(key);
  // `ChangeAssetbarImage()` leaves no trace here: it goes through neither of the two recorded
  // methods.
  EXPECT_THAT(bar->calls, ElementsAre("move Key", "remove Key"));
}

}  // namespace
}  // namespace level_testing
