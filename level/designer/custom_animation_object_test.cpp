/*
 * Checks how animation entries play on a box in a scene: the values the channels show, chaining,
 * delayed events, reports of bad entries, and starts by call, by reaction and by key. A test fills
 * in entries, assigns them to the component's list, starts them by id and advances frames, reading
 * the box or the log in between. A start already takes a step of its own, so the first value is
 * there before any frame runs; the expected sample counts and end values rest on that.
 */
#include "level/designer/custom_animation_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/sprite_renderer.h"
#include "level/level_test_fixture.h"
#include "level/reactions/reaction_object.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace level_testing {
namespace {

using Anim = CustomAnimationObject::AnimationType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A box at (1, 1) with a sprite and the animation component; frames of 1/64 s.
class CustomAnimationTest : public LevelFixture {
 public:
  CustomAnimationTest() {
    box = Create("Box");
    box->transform().SetPosition({1, 1, 0});
    sprite = box->AddComponent<engine::SpriteRenderer>();
    custom = box->AddComponent<CustomAnimationObject>();
    Step();
  }
  // Leaves the channels at None and sets the sprite in advance, so a test switches on just the
  // channel it is about. The entry does nothing until it is put into `custom->animations`.
  Anim Entry(const std::string& id, float length = 1) {
    Anim a;
    a.reactionId = id;
    a.timeLength = length;
    a.spriteRenderer = sprite;
    return a;
  }
  // Two entries of `length` that chain to each other, the second one moving the box.
  std::vector<Anim> Alternating(const std::string& first, const std::string& second, float length) {
    // The chain indices are positions in the returned vector, so it has to be assigned to
    // `animations` whole and in this order.
    Anim a = Entry(first, length);
    a.playAnimationAfter = true;
    a.animationAfterIndex = 1;
    Anim b = Entry(second, length);
    b.playAnimationAfter = true;
    b.animationAfterIndex = 0;
    b.translateType = Anim::TranslateType::TranslateOut;
    b.translateOffset = {1, 0, 0};
    return {a, b};
  }
  // The box in the level's content holder with a reaction entry playing `id` on it.
  ReactionObject* PlayedByReaction(const std::string& id, float delay = 0) {
    auto* loader = CreateWith<LevelManager>("Loader");
    auto* holder = CreateWith<AddressablesHolder>("ActionListeners");
    // The box must hang under a holder that the loader lists. Tests then call
    // `FindInInteractables()` after this helper and before `InvokeReaction()`.
    loader->holders.emplace_back(holder);
    box->transform().SetParent(&holder->transform(), true);
    ReactionObject::ReactionEvent entry;
    entry.reactionType = ReactionObject::ReactionType::CustomAnimation;
    entry.reactionId = id;
    entry.delay = delay;
    auto* reaction = box->AddComponent<ReactionObject>();
    reaction->reactionEvents = {entry};
    return reaction;
  }
  // Plays `id` and samples `probe` after the start's own step and after every frame until the
  // entry has ended.
  std::vector<float> Play(const std::string& id, const std::function<float()>& probe) {
    custom->PlayCustomAnimation(id);
    std::vector<float> samples{probe()};
    // The guard stops the loop for entries that chain without end, where `isAnimating` stays true;
    // 1000 frames of 1/64 s are about 15.6 s.
    for (int guard = 0; custom->isAnimating && guard < 1000; ++guard) {
      Step();
      samples.push_back(probe());
    }
    return samples;
  }

  engine::SceneObject* box = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  CustomAnimationObject* custom = nullptr;
};

// ---- the channels ----

struct ChannelCase {
  const char* name;
  std::function<void(Anim&)> setUp;
  // Which value of the box to read.
  enum Probe { Alpha, Y, ScaleX, RotationZ } probe;
  // The values expected at progress 0 and at progress 63/64.
  float first, last;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of
// `ChannelCase`. It makes failures show the case's name instead of the struct's raw bytes.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class CustomAnimationChannelTest : public CustomAnimationTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(CustomAnimationChannelTest, StartsAtItsFirstValueAndEndsJustShortOfItsTarget) {
  const ChannelCase& c = GetParam();
  Anim a = Entry("go");
  c.setUp(a);
  custom->animations = {a};
  const std::function<float()> probe = [&] {
    switch (c.probe) {
      case ChannelCase::Alpha: return sprite->color.a;
      case ChannelCase::Y: return box->transform().position().y;
      case ChannelCase::ScaleX: return box->transform().localScale().x;
      case ChannelCase::RotationZ: return box->transform().localEulerAngles().z;
    }
    // Reached only if `probe` holds none of the enumerators; the lambda has to return a value on
    // that path too.
    return 0.0f;
  };
  const std::vector<float> samples = Play("go", probe);
  // 1 s of 1/64 s frames: values at 0, 1/64, ... 63/64 of the way.
  ASSERT_EQ(samples.size(), 64u);
  // The 64 samples are the start's own plus those of 63 frames. The entry ends in the frame that
  // shows 63/64, so the full target is not among them.
  EXPECT_NEAR(samples.front(), c.first, 1e-4f);
  EXPECT_NEAR(samples.back(), c.last, 1e-4f);
  EXPECT_FALSE(custom->isAnimating);
  Step();
  EXPECT_FLOAT_EQ(probe(), samples.back());  // nothing moves once it has ended
}

const ChannelCase kChannels[] = {
    {"FadeOutFromTheHighestToJustAboveTheLowest",
     [](Anim& a) {
       // Alpha goes from 0.8 to 0.8 - 0.590625 = 0.209375, so the lowest value 0.2 is approached
       // but not reached.
       a.fadeType = Anim::FadeType::FadeOut;
       a.typeOfFade = engine::Ease::Linear;
       a.minMaxOpacity = {0.2f, 0.8f};
     },
     ChannelCase::Alpha, 0.8f, 0.8f - 0.6f * 63 / 64},
    {"FadeInFromTheLowest",
     [](Anim& a) {
       a.fadeType = Anim::FadeType::FadeIn;
       a.typeOfFade = engine::Ease::Linear;
       a.minMaxOpacity = {0.2f, 0.8f};
     },
     ChannelCase::Alpha, 0.2f, 0.2f + 0.6f * 63 / 64},
    {"TranslateInComesFromTheOffsetToJustShortOfTheStart",
     [](Anim& a) {
       // An "in" move runs backwards from the offset: y starts at 1 + 2 = 3 and ends 1/64 of the
       // offset away from the box's own place, at 1.03125.
       a.translateType = Anim::TranslateType::TranslateIn;
       a.typeOfTranslate = engine::Ease::Linear;
       a.translateOffset = {0, 2, 0};
     },
     ChannelCase::Y, 3, 1 + 2.0f / 64},
    {"TranslateOutGoesTowardsTheOffset",
     [](Anim& a) {
       a.translateType = Anim::TranslateType::TranslateOut;
       a.typeOfTranslate = engine::Ease::Linear;
       a.translateOffset = {0, 2, 0};
     },
     ChannelCase::Y, 1, 1 + 2.0f * 63 / 64},
    {"ScaleIn",
     [](Anim& a) {
       // The box's own scale is 1 and the offset is added to it, not multiplied: x goes from 1 + 1
       // = 2 to 1.015625.
       a.scaleType = Anim::ScaleType::ScaleIn;
       a.typeOfScale = engine::Ease::Linear;
       a.offsetScale = {1, 1, 0};
     },
     ChannelCase::ScaleX, 2, 1 + 1.0f / 64},
    {"RotateOut",
     [](Anim& a) {
       // Ends at 88.59375 degrees; staying between 0 and 90 keeps the Euler reading free of
       // wrap-around.
       a.rotationType = Anim::RotationType::RotateOut;
       a.typeOfRotation = engine::Ease::Linear;
       a.offsetRotation = {0, 0, 90};
     },
     ChannelCase::RotationZ, 0, 90.0f * 63 / 64},
    {"TheDefaultCurveIsEaseInCubic",
     [](Anim& a) {
       // The curve is deliberately left unset. At 63/64 the cube is about 0.9539, so y ends near
       // 2.9077, where a linear move would reach 2.96875.
       a.translateType = Anim::TranslateType::TranslateOut;
       a.translateOffset = {0, 2, 0};
     },
     ChannelCase::Y, 1, 1 + 2.0f * (63.0f / 64) * (63.0f / 64) * (63.0f / 64)},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Channels, CustomAnimationChannelTest, ::testing::ValuesIn(kChannels),
                         [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

TEST_F(CustomAnimationTest, OvershootingCurvesAreHeldBetweenStartAndEnd) {
  Anim a = Entry("go");
  a.translateType = Anim::TranslateType::TranslateOut;
  a.typeOfTranslate = engine::Ease::OutBack;
  a.translateOffset = {0, 2, 0};
  a.scaleType = Anim::ScaleType::ScaleOut;
  a.typeOfScale = engine::Ease::InElastic;
  a.offsetScale = {1, 1, 1};
  custom->animations = {a};
  // Both start outside the possible range, so the first sample replaces them. The probe is called
  // for this bookkeeping and its return value is not used.
  float lowestScale = 10, highestY = -10;
  Play("go", [&] {
    lowestScale = std::min(lowestScale, box->transform().localScale().x);
    highestY = std::max(highestY, box->transform().position().y);
    return 0.0f;
  });
  EXPECT_GE(lowestScale, 1);  // elastic dips below 0 early on
  EXPECT_LE(highestY, 3);     // back overshoots its end
  // Reaching exactly 3 shows that the curve did hit its limit; the upper bound alone would also
  // pass for a box that never moved.
  EXPECT_FLOAT_EQ(highestY, 3);
}

TEST_F(CustomAnimationTest, EntriesOfOneIdRunTogetherDrivenByTheLastOne) {
  Anim fade = Entry("both", 2);
  fade.fadeType = Anim::FadeType::FadeOut;
  Anim scale = Entry("both", 1);
  scale.scaleType = Anim::ScaleType::ScaleOut;
  scale.typeOfScale = engine::Ease::Linear;
  scale.offsetScale = {1, 1, 1};
  // The first entry switches the fade on, but the range is read from the running one. At 63/64 the
  // default cubic gives 1 - 0.5 * 0.9539, about 0.523; the first entry's 0 to 1 range would give
  // about 0.046.
  scale.minMaxOpacity = {0.5f, 1};
  custom->animations = {fade, scale, Entry("other")};
  const std::vector<float> alphas = Play("both", [&] { return sprite->color.a; });
  EXPECT_EQ(alphas.size(), 64u);  // the second entry's second
  EXPECT_FLOAT_EQ(alphas.front(), 1);
  EXPECT_GT(alphas.back(), 0.5f);  // the second entry's opacity range, from high to low
  EXPECT_LT(alphas.back(), 0.6f);
  EXPECT_NEAR(box->transform().localScale().x, 1 + 63.0f / 64, 1e-4f);
  // The end of the driving entry also switches off the channel that the other entry had switched
  // on.
  EXPECT_FALSE(custom->isFading);
  EXPECT_FALSE(custom->isScaling);
}

TEST_F(CustomAnimationTest, NoEntriesIsReportedAndAnUnknownIdStartsNothing) {
  custom->PlayCustomAnimation("go");
  EXPECT_EQ(log.Count("invalid animation"), 1);
  custom->animations = {Entry("go")};
  // Ids are compared with case. The log still holds one line afterwards, so an id without a match
  // goes unreported, unlike an empty list.
  custom->PlayCustomAnimation("Go");
  EXPECT_FALSE(custom->isAnimating);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(CustomAnimationTest, ChainedEntriesAlternateForAsLongAsTheComponentRuns) {
  custom->animations = Alternating("a", "b", 0.25f);
  custom->PlayCustomAnimation("a");
  std::vector<std::string> running;
  for (int i = 0; i < 8; ++i) {
    running.push_back(custom->currentAnimation.reactionId);
    // Sixteen frames of 1/64 s are the 0.25 s of one entry, so every round of the loop finds the
    // next entry running.
    RunFrames(16);
  }
  EXPECT_THAT(running, ElementsAre("a", "b", "a", "b", "a", "b", "a", "b"));
  EXPECT_TRUE(custom->isAnimating);
}

// Entries no longer than a frame, chained to each other and started by a reaction in a long
// frame (the window allows 0.1 s): each start's own step ends its entry, and the next one waits
// for the next frame instead of starting inside that step without end.
TEST_F(CustomAnimationTest, ChainedEntriesShorterThanAFrameRunOnePerFrame) {
  PlayedByReaction("tick");
  custom->animations = Alternating("tick", "tock", 0.05f);
  reactions->FindInInteractables();
  reactions->InvokeReaction("tick", CompletionType::Normal);
  std::vector<std::string> started;
  for (int i = 0; i < 6; ++i) {
    // A single frame of 0.1 s, twice the length of an entry.
    Step(0.1);
    started.push_back(custom->currentAnimation.reactionId);
  }
  EXPECT_THAT(started, ElementsAre("tick", "tock", "tick", "tock", "tick", "tock"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(CustomAnimationTest, EventsFireAtTheirDelaysAfterTheStartAlsoPastTheEnd) {
  Anim a = Entry("go", 1);
  a.enableEvents = true;
  std::vector<double> firedAt;
  a.listOfEventsInTime.resize(2);
  a.listOfEventsInTime[0].delay = 0.5f;
  a.listOfEventsInTime[0].eventToFire.AddListener([&] { firedAt.push_back(now()); });
  a.listOfEventsInTime[1].delay = 1.5f;
  a.listOfEventsInTime[1].eventToFire.AddListener([&] { firedAt.push_back(now()); });
  // The list takes a copy of the entry, so its events are filled in before this.
  custom->animations = {a};
  const double start = now();
  custom->PlayCustomAnimation("go");
  // Runs past the 1 s entry so that the second event, due 0.5 s after its end, gets its turn. Both
  // delays are whole numbers of frames, 32 and 96, which allows the narrow tolerance below.
  RunFor(2);
  ASSERT_EQ(firedAt.size(), 2u);
  EXPECT_NEAR(firedAt[0] - start, 0.5, 1e-6);
  EXPECT_NEAR(firedAt[1] - start, 1.5, 1e-6);
}

TEST_F(CustomAnimationTest, AStartOnAnInactiveObjectActivatesItAndRunsOn) {
  Anim a = Entry("appear", 0.5f);
  a.fadeType = Anim::FadeType::FadeIn;
  custom->animations = {a};
  box->SetActive(false);
  // The object is activated within this call; no frame has to pass before the next two checks.
  custom->PlayCustomAnimation("appear");
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(custom->isAnimating);
  RunFor(0.25);
  EXPECT_GT(sprite->color.a, 0);
  RunFor(0.5);
  EXPECT_FALSE(custom->isAnimating);
}

TEST_F(CustomAnimationTest, ABadChainOrAMissingSpriteIsReportedAndSkipsOnlyThatPart) {
  Anim a = Entry("go", 0.25f);
  a.playAnimationAfter = true;
  a.animationAfterIndex = 5;
  a.fadeType = Anim::FadeType::FadeOut;
  // Takes away the sprite that `Entry()` put in.
  a.spriteRenderer.reset();
  a.translateType = Anim::TranslateType::TranslateOut;
  a.translateOffset = {0, 1, 0};
  custom->animations = {a};
  Play("go", [] { return 0.0f; });
  // One report for the whole run, not one per frame of the fade.
  EXPECT_EQ(log.CountContaining("names no sprite renderer", engine::LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining("chains to entry 5 of 1", engine::LogLevel::Error), 1);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
  // The last progress shown is 15/16, whose cube is about 0.824, so y ends near 1.82.
  EXPECT_GT(box->transform().position().y, 1.5f);  // the move ran
  EXPECT_FALSE(custom->isAnimating);
}

TEST_F(CustomAnimationTest, TheTestKeyStartsTheFirstEntryInDebugBuildsOnly) {
  auto source = std::make_unique<engine::ScriptedInputSource>();
  // Frame numbers count from the current one: the key goes down in the next frame and up in the
  // one after, both within the three frames run below.
  source->KeyDown(engine().time().frameCount + 1, engine::KeyCode::A);
  source->KeyUp(engine().time().frameCount + 2, engine::KeyCode::A);
  engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
  custom->animations = {Entry("first"), Entry("second")};
  RunFrames(3);
#ifndef NDEBUG
  EXPECT_TRUE(custom->isAnimating);
  EXPECT_EQ(custom->currentAnimation.reactionId, "first");
#else
  EXPECT_FALSE(custom->isAnimating);
#endif
}

// ---- driven by reaction entries ----

TEST_F(CustomAnimationTest, ACustomAnimationReactionPlaysItsStepsAndLastsAsLongAsTheLongest) {
  ReactionObject* reaction = PlayedByReaction("lid", 0.5f);
  Anim open = Entry("lid", 1.5f);
  open.translateType = Anim::TranslateType::TranslateOut;
  open.translateOffset = {0, 1, 0};
  custom->animations = {open, Entry("lid", 0.75f), Entry("other", 9)};
  reactions->FindInInteractables();
  // The reaction's 0.5 s delay plus the 1.5 s of the longest entry with this id. The 9 s entry has
  // another id and does not count.
  EXPECT_FLOAT_EQ(reaction->CalculateDelay("lid"), 2);
  reactions->InvokeReaction("lid", CompletionType::Normal);
  RunFor(0.25);
  EXPECT_FALSE(custom->isAnimating);
  // Now 0.75 s after the call, which is 0.25 s into the entries that waited for the 0.5 s delay.
  RunFor(0.5);
  EXPECT_TRUE(custom->isAnimating);
  EXPECT_EQ(custom->currentAnimation.timeLength, 0.75f);  // the last matching entry runs
  // The running entry has no move of its own; the flag was set by the first "lid" entry and stays
  // on.
  EXPECT_TRUE(custom->isTranslating);
}

}  // namespace
}  // namespace level_testing
