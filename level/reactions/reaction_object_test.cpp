/*
 * Drives reaction objects through announcements and checks what they do, when they do it and what
 * they log. The ReactionTest fixture puts entries on an object under a content holder and
 * subscribes it; a test then announces an id and steps frames so that the delayed work can run.
 * Recording subclasses of the sound, zoom zone and custom animation classes write their calls down
 * as text in place of doing them. The last suites ask CalculateDelay for its seconds without
 * announcing anything. Expected times rest on frames of 1/64 second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/skeleton.h"
#include "level/designer/custom_animation_object.h"
#include "level/level_test_fixture.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/custom_skeleton_animation.h"
#include "presentation/sound_manager.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace level_testing {

// A component with a method that messages reach.
class Bell : public engine::Component {
  // Gives the class the type information that lookup by name works with; the method itself is
  // listed in the registration block further down, outside the namespace.
  ENGINE_TYPE(Bell, engine::Component)

 public:
  // Borrowed from the test, which must set it before any message arrives, because Ring uses it
  // without a null check.
  std::vector<std::string>* rung = nullptr;
  void Ring() { rung->push_back(gameObject().name() + "." + "Bell"); }
};

// A second receiver with the same method name, so that a test can tell a message sent to the whole
// object from one that stops at the first component.
class Gong : public engine::Component {
  ENGINE_TYPE(Gong, engine::Component)

 public:
  std::vector<std::string>* rung = nullptr;
  void Ring() { rung->push_back(gameObject().name() + "." + "Gong"); }
};

}  // namespace level_testing

// Makes Ring callable by its name as text, which is how a SendMessage entry refers to it through
// functionName.
ENGINE_REGISTER_TYPE(level_testing::Bell) { t.Method("Ring", &Bell::Ring); }
ENGINE_REGISTER_TYPE(level_testing::Gong) { t.Method("Ring", &Gong::Ring); }

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entry = ReactionObject::ReactionEvent;
using Kind = ReactionObject::ReactionType;

// Fills in the three fields shared by the tests; everything else keeps the defaults of Entry, and
// tests change those fields on the returned copy before handing it to Object().
Entry MakeEntry(Kind kind, std::string id, float delay = 0) {
  Entry e;
  e.reactionType = kind;
  e.reactionId = std::move(id);
  e.delay = delay;
  return e;
}

// Notes each sound call with its time. The first word tells the route: "play" is a plain
// PlaySound, "reaction" and "stop" come from the calls that receive the entire entry.
class RecordingSounds : public SoundManager {
 public:
  std::vector<std::string> calls;
  // The length reported for any sound id; the duration tests set it to control the clip part of a
  // delay.
  float clipLength = 0;
  void PlaySound(SoundItem id) override { calls.push_back("play " + engine::EnumName(id) + At()); }
  void PlayReactionSound(const Entry& e) override { calls.push_back("reaction " + engine::EnumName(e.soundItem) + At()); }
  void StopReactionSound(const Entry& e) override { calls.push_back("stop " + engine::EnumName(e.soundItem) + At()); }
  float GetSoundLength(SoundItem) const override { return clipLength; }
  // std::to_string prints six decimals, so expectations must format their times with the same
  // function to match as text.
  static std::string At() { return " @" + std::to_string(engine::Engine::get().time().time); }
};

class RecordingZones : public ZoomZoneController {
 public:
  std::vector<std::string> calls;
  void CloseLastZoomZone(bool active) override { calls.push_back(std::string("last active=") + (active ? "1" : "0")); }
  void CloseAllZoomZones(ZoomZoneClickObject* zzco, bool active, bool closeAllDefault) override {
    // The " zone" suffix appears if a zone object was passed, so an expected text without it also
    // checks that the pointer was null.
    calls.push_back(std::string("all active=") + (active ? "1" : "0") + " default=" + (closeAllDefault ? "1" : "0") +
                    (zzco ? " zone" : ""));
  }
};

class RecordingCustomAnimation : public CustomAnimationObject {
 public:
  std::vector<std::string> played;
  void PlayCustomAnimation(std::string reaction) override { played.push_back(reaction); }
};

// Reaction objects under the level loader's one content holder, subscribed like a loaded level.
class ReactionTest : public LevelFixture {
 protected:
  // Links the loader to its holder and level before the controller is added and the first frame
  // runs. Object() later hangs its reaction objects under the same holder.
  ReactionTest() {
    loader = CreateWith<LevelManager>("Loader");
    holder = CreateWith<AddressablesHolder>("ActionListeners");
    loader->holders.emplace_back(holder);
    loader->singleLevel = level.get();
    AddController();
    Step();
  }

  // Creates the object, moves the entries into its component and subscribes it. The component owns
  // its own copies, so a test that wants to see changes made to an entry must read
  // r->reactionEvents, not its local Entry.
  ReactionObject* Object(const std::string& name, std::vector<Entry> entries) {
    auto* r = Create(name, &holder->gameObject())->AddComponent<ReactionObject>();
    r->reactionEvents = std::move(entries);
    // Runs once the entries are in place. It is repeated for every object a test adds, which
    // relies on a second setup not subscribing the older objects again.
    reactions->FindInInteractables();
    return r;
  }
  void Announce(const std::string& id, CompletionType type = CompletionType::Normal) {
    reactions->InvokeReaction(id, type);
  }

  LevelManager* loader;
  AddressablesHolder* holder;
};

// ---- timing ----

struct DelayCase {
  float delay;
  // Counted from the announcement and at least 1, because the test runs one frame fewer, checks
  // for silence, and then steps the last frame.
  int framesUntilFired;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << "delay " << c.delay; }

class ReactionDelayTest : public ReactionTest, public ::testing::WithParamInterface<DelayCase> {};

// Brackets the firing frame from both sides. For a delay of 0.5 it runs 31 frames with no call and
// expects the call on the 32nd; for 0 it runs none, so the first check proves that even an
// undelayed entry waits for the next frame.
TEST_P(ReactionDelayTest, RunsAfterItsDelayAndNeverInsideTheAnnouncement) {
  Entry e = MakeEntry(Kind::Event, "ring", GetParam().delay);
  int fired = 0;
  // Added before the entry is copied into the object, so that the copy carries the listener.
  e.multiEvent.AddListener([&] { ++fired; });
  Object("Bell", {e});
  Announce("ring");
  EXPECT_EQ(fired, 0);
  RunFrames(GetParam().framesUntilFired - 1);
  EXPECT_EQ(fired, 0);
  Step();
  EXPECT_EQ(fired, 1);
}

// At 64 frames a second, 0.5 seconds is 32 frames and 1 second is 64. Zero, a negative delay and
// exactly one frame's length all fire on the first frame.
INSTANTIATE_TEST_SUITE_P(Delays, ReactionDelayTest,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{-1, 1}, DelayCase{1.0f / 64, 1},
                                           DelayCase{0.5f, 32}, DelayCase{1, 64}));

// The object goes inactive right after the announcement, while the one second delay is still
// running. The door must flip all the same, so the wait may not depend on its object being active.
TEST_F(ReactionTest, KeepsRunningWhenTheReactionObjectIsDeactivated) {
  engine::SceneObject* door = Create("Door");
  Entry e = MakeEntry(Kind::Toggle, "open", 1);
  // With toogleSelf off the entry acts on objectToToggle; left at its default, as for the lamp in
  // the next test, it flips the object that holds the entry.
  e.toogleSelf = false;
  e.objectToToggle = door;
  ReactionObject* r = Object("Reactions", {e});
  Announce("open");
  r->gameObject().SetActive(false);
  RunFor(1);
  EXPECT_FALSE(door->activeSelf());
}

// Toggling inverts the current state and does not set a fixed one: active, inactive after the
// first round, active again after the second. The lamp switches itself off, so its second round
// also shows that subscriptions survive deactivation.
TEST_F(ReactionTest, ToggleTwiceFlipsBack) {
  engine::SceneObject* door = Create("Door");
  Entry other = MakeEntry(Kind::Toggle, "door");
  other.toogleSelf = false;
  other.objectToToggle = door;
  ReactionObject* self = Object("Lamp", {MakeEntry(Kind::Toggle, "lamp"), other});
  Announce("lamp");
  Announce("door");
  Step();
  EXPECT_FALSE(self->gameObject().activeSelf());
  EXPECT_FALSE(door->activeSelf());
  Announce("lamp");  // an inactive object still hears
  Announce("door");
  Step();
  EXPECT_TRUE(self->gameObject().activeSelf());
  EXPECT_TRUE(door->activeSelf());

  // Neither its own object nor a target is selected, so the entry has nothing to flip and must log
  // a message.
  Entry missing = MakeEntry(Kind::Toggle, "nothing");
  missing.toogleSelf = false;
  Object("Empty", {missing});
  Announce("nothing");
  Step();
  EXPECT_EQ(log.Count("Reaction object to toggle is empty!"), 1);
}

// ---- dispatch ----

TEST_F(ReactionTest, AnswersOnlyItsIdCompletionTypeAndLevel) {
  // Collects labels in the order the listeners run, so one comparison covers both which entries
  // answered and in what order.
  std::vector<std::string> ran;
  // Builds entries that differ in completion type and label but share the id. The label is
  // captured by value because the listener outlives this call, while ran is shared by reference.
  auto entry = [&](const std::string& label, CompletionType type) {
    Entry e = MakeEntry(Kind::Event, "key");
    e.completionType = type;
    e.multiEvent.AddListener([&ran, label] { ran.push_back(label); });
    return e;
  };
  // The level check applies when isLevelDependant is set. The fixture's level matches
  // "Office_Test", so this entry has to stay silent though its id and type fit.
  Entry elsewhere = entry("other level", CompletionType::Normal);
  elsewhere.isLevelDependant = true;
  elsewhere.levelName = "Office_02_01";
  Entry here = entry("this level", CompletionType::Normal);
  here.isLevelDependant = true;
  here.levelName = "Office_Test";
  Object("Reactions", {entry("normal", CompletionType::Normal), entry("undone", CompletionType::Undone),
                       entry("before hint", CompletionType::BeforeHint), elsewhere, here});
  Announce("key", CompletionType::Undone);
  // Differs from the entries' id by its capital letter, and no entry may answer: ids are compared
  // with case.
  Announce("Key");
  Announce("key", CompletionType::BeforeHint);
  Announce("key");
  Step();
  // Announcements come out in the order they were made, and entries answering the same one in the
  // order they are listed, which puts "normal" before "this level".
  EXPECT_THAT(ran, ElementsAre("undone", "before hint", "normal", "this level"));
}

// A CustomAction entry and one with a type value cast from a plain number log the same message.
// Both stand before the event entry, so its single call shows that a reported entry does not end
// the walk through the list.
TEST_F(ReactionTest, CustomActionIsReportedAndTheOtherEntriesStillRun) {
  int fired = 0;
  Entry event = MakeEntry(Kind::Event, "go");
  event.multiEvent.AddListener([&] { ++fired; });
  Entry bad = MakeEntry(Kind::CustomAction, "go");
  Entry unknown = MakeEntry(ReactionObject::ReactionType(42), "go");
  Object("Reactions", {bad, unknown, event});
  Announce("go");
  Step();
  EXPECT_EQ(log.Count("This hint type doesn't exist"), 2);
  EXPECT_EQ(fired, 1);
}

// Object() has already subscribed the entry; two more setup calls follow, by way of the controller
// and directly. One announcement must still give one call, and a single RemoveListeners must then
// be enough to silence the object.
TEST_F(ReactionTest, SettingUpTwiceSubscribesOnce) {
  int fired = 0;
  Entry e = MakeEntry(Kind::Event, "go");
  e.multiEvent.AddListener([&] { ++fired; });
  ReactionObject* r = Object("Reactions", {e});
  reactions->FindInInteractables();
  r->InitializeListeners();
  Announce("go");
  Step();
  EXPECT_EQ(fired, 1);

  r->RemoveListeners();
  Announce("go");
  Step();
  EXPECT_EQ(fired, 1);
}

TEST_F(ReactionTest, ADestroyedObjectNoLongerAnswers) {
  int fired = 0;
  Entry e = MakeEntry(Kind::Event, "go");
  e.multiEvent.AddListener([&] { ++fired; });
  ReactionObject* r = Object("Reactions", {e});
  engine::Destroy(&r->gameObject());
  // Lets a frame pass after Destroy, so the announcement meets an object that is already gone and
  // not one still being removed.
  Step();
  Announce("go");
  Step();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(reactions->hint.listenerCount(), 1u);  // only the test's recorder is left
}

// Takes away the thing an entry acts on while its delay runs, once for each kind that has such a
// target. The entry must end in exactly one warning that names its id, and log no error.
TEST_F(ReactionTest, AnEntryWhoseTargetWasDestroyedDuringItsDelayIsSkippedWithAWarning) {
  const Kind kinds[] = {Kind::Toggle, Kind::Animation, Kind::SpineAnimation};
  engine::AnimatorController controllerAsset{"Door"};
  for (Kind kind : kinds) {
    // A separate id for each round, since reaction objects of earlier rounds may still be there
    // and would answer a shared one.
    const std::string id = "later " + engine::EnumName(kind);
    SCOPED_TRACE(id);
    engine::SceneObject* target = Create("Target");
    Entry e = MakeEntry(kind, id, 1);
    e.toogleSelf = false;
    e.objectToToggle = target;
    e.spineAnimationOnThisObject = false;
    e.animationName = "idle";
    if (kind == Kind::SpineAnimation) e.objectWithSpineAnimation = target->AddComponent<CustomSkeletonAnimation>();
    ReactionObject* r = Object("Reactions", {e});
    // An animation entry drives its own object's animator: it goes with the content.
    if (kind == Kind::Animation) r->gameObject().AddComponent<engine::Animator>()->controller = &controllerAsset;
    Announce(id);
    // The target differs by kind: for Animation the reaction object itself goes, because its
    // animator sits on it; for the others the separate target goes and the reaction object stays.
    engine::Destroy(kind == Kind::Animation ? &r->gameObject() : target);
    // Drops whatever setup and destruction logged, so the counts below cover just the end of the
    // delay.
    log.Clear();
    // Runs a little past the entry's one second delay.
    RunFor(1.1);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("of a \"" + id + "\" entry was destroyed before its delay ended; skipped",
                                  engine::LogLevel::Warning), 1) << log.Dump();
  }
}

// ---- kinds ----

struct ParameterCase {
  // Doubles as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  Interfaces::InteractableEvents::_Events::ActionsToPerform::AnimationToPerform::AnimParameterType type;
  // Text as it would be typed into the entry; the integer and float kinds parse it, while the bool
  // and trigger rows leave it empty.
  const char* value;
  // The parameters after one and after two announcements.
  std::string afterOne, afterTwo;
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }

class AnimatorEntryTest : public ReactionTest, public ::testing::WithParamInterface<ParameterCase> {
 protected:
  // The starting values show up in the expected texts: Open=0, Count=3, Speed=1.5, Shake=0. Count
  // and Speed start away from zero so that a rejected value, which leaves them alone, differs from
  // one parsed as 0.
  AnimatorEntryTest() {
    controllerAsset.parameters = {{"Open", engine::AnimatorParameterType::Bool, 0, 0, false},
                                  {"Count", engine::AnimatorParameterType::Int, 0, 3, false},
                                  {"Speed", engine::AnimatorParameterType::Float, 1.5f, 0, false},
                                  {"Shake", engine::AnimatorParameterType::Trigger, 0, 0, false}};
  }
  // Prints all four parameters at once, so each case also checks that the other three were left
  // alone. Flags print as 0 or 1 and Speed with six decimals.
  std::string Read(engine::Animator& a) {
    return "Open=" + std::to_string(a.GetBool("Open")) + " Count=" + std::to_string(a.GetInteger("Count")) +
           " Speed=" + std::to_string(a.GetFloat("Speed")) + " Shake=" + std::to_string(a.GetBool("Shake"));
  }
  engine::AnimatorController controllerAsset{"Door"};
};

TEST_P(AnimatorEntryTest, DrivesTheParameterOnEachAnnouncement) {
  const ParameterCase& c = GetParam();
  Entry e = MakeEntry(Kind::Animation, "open");
  e.parameterType = c.type;
  // The name follows from the type, with Trigger as the remaining case, so a table row cannot pair
  // a type with the wrong parameter.
  e.parameterName = c.type == decltype(c.type)::Bool      ? "Open"
                    : c.type == decltype(c.type)::Integer ? "Count"
                    : c.type == decltype(c.type)::Float   ? "Speed"
                                                          : "Shake";
  e.parameterValue = c.value;
  ReactionObject* r = Object("Door", {e});
  // Added after Object() has subscribed the entry, so the animator must be looked up when the
  // entry runs, not during setup.
  auto* animator = r->gameObject().AddComponent<engine::Animator>();
  animator->controller = &controllerAsset;
  Announce("open");
  Step();
  EXPECT_EQ(Read(*animator), c.afterOne);
  // Clears the trigger between the rounds; otherwise Shake=1 in the second reading could be left
  // over from the first announcement.
  animator->ResetTrigger("Shake");
  Announce("open");
  Step();
  EXPECT_EQ(Read(*animator), c.afterTwo);
}

using ParameterType = Interfaces::InteractableEvents::_Events::ActionsToPerform::AnimationToPerform::AnimParameterType;
// Bool ignores the text and inverts, going from 0 to 1 and back to 0. Integer takes "-7" but
// refuses "2.5" as a whole, so Count stays 3 and does not become 2. Float accepts a leading plus
// sign and refuses a word, which leaves Speed at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Parameters, AnimatorEntryTest,
    ::testing::Values(
        ParameterCase{"BoolInverts", ParameterType::Bool, "", "Open=1 Count=3 Speed=1.500000 Shake=0",
                      "Open=0 Count=3 Speed=1.500000 Shake=0"},
        ParameterCase{"TriggerSets", ParameterType::Trigger, "", "Open=0 Count=3 Speed=1.500000 Shake=1",
                      "Open=0 Count=3 Speed=1.500000 Shake=1"},
        ParameterCase{"IntegerReadsItsText", ParameterType::Integer, "-7", "Open=0 Count=-7 Speed=1.500000 Shake=0",
                      "Open=0 Count=-7 Speed=1.500000 Shake=0"},
        ParameterCase{"IntegerRejectsAFraction", ParameterType::Integer, "2.5", "Open=0 Count=3 Speed=1.500000 Shake=0",
                      "Open=0 Count=3 Speed=1.500000 Shake=0"},
        ParameterCase{"FloatReadsItsText", ParameterType::Float, "+0.25", "Open=0 Count=3 Speed=0.250000 Shake=0",
                      "Open=0 Count=3 Speed=0.250000 Shake=0"},
        ParameterCase{"FloatRejectsText", ParameterType::Float, "fast", "Open=0 Count=3 Speed=1.500000 Shake=0",
                      "Open=0 Count=3 Speed=1.500000 Shake=0"}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) { return std::string(info.param.name); });

// Separates the two gaps: Door has no animator at all, while Lid has one whose controller was left
// unset. Both answer the same announcement, and each message names its own object.
TEST_F(ReactionTest, AnimationEntryNeedsAnAnimatorWithAController) {
  Object("Door", {MakeEntry(Kind::Animation, "open")});
  ReactionObject* bare = Object("Lid", {MakeEntry(Kind::Animation, "open")});
  bare->gameObject().AddComponent<engine::Animator>();
  Announce("open");
  Step();
  EXPECT_EQ(log.Count("animator je null Door"), 1);
  EXPECT_EQ(log.Count("animator controller je null Lid"), 1);
}

// Here scriptName holds the name of a scene object, not of a script. The method is called on both
// components in the order they were added, and deactivating the tower keeps a second announcement
// from reaching it, so the count stays at 2.
TEST_F(ReactionTest, SendMessageReachesEveryComponentOfTheNamedActiveObject) {
  std::vector<std::string> rung;
  engine::SceneObject* tower = Create("Tower");
  tower->AddComponent<Bell>()->rung = &rung;
  tower->AddComponent<Gong>()->rung = &rung;
  Entry e = MakeEntry(Kind::SendMessage, "ring");
  e.scriptName = "Tower";
  e.functionName = "Ring";
  Object("Reactions", {e});
  Announce("ring");
  Step();
  EXPECT_THAT(rung, ElementsAre("Tower.Bell", "Tower.Gong"));

  tower->SetActive(false);
  Announce("ring");
  Step();
  EXPECT_EQ(rung.size(), 2u);
}

// The entry's delay of 5 must be ignored in favour of kvEvent.delayTime, which is 1. The checks at
// 0.9 and 1.1 seconds bracket that moment.
TEST_F(ReactionTest, KvEventEntryAppliesOnlyTheEventsOwnDelay) {
  Entry e = MakeEntry(Kind::KvEvent, "go", 5);
  e.kvEvent.delayTime = 1;
  // Ids listed here are announced in turn when the event fires, which is how one reaction leads to
  // another.
  e.kvEvent.reactionId = {"then"};
  int fired = 0;
  e.kvEvent.eventToInvoke.AddListener([&] { ++fired; });
  Object("Reactions", {e});
  Announce("go");
  // Takes out what was heard up to now, so the final comparison sees "then" alone and not "go".
  TakeHeard();
  RunFor(0.9);
  EXPECT_EQ(fired, 0);
  RunFor(0.2);
  EXPECT_EQ(fired, 1);
  EXPECT_THAT(heard, ElementsAre("then"));

  // With no delay of its own it fires inside the announcement.
  Entry atOnce = MakeEntry(Kind::KvEvent, "now", 5);
  atOnce.kvEvent.eventToInvoke.AddListener([&] { ++fired; });
  Object("More", {atOnce});
  Announce("now");
  // No frame is stepped between the announcement and this check, unlike for Event entries, which
  // wait for at least the next frame.
  EXPECT_EQ(fired, 2);
}

// Both entries answer one announcement, and each waits for its own delay counted from t0. The
// recorded word "reaction" shows that PlaySound entries go through PlayReactionSound and not the
// plain PlaySound.
TEST_F(ReactionTest, SoundEntriesGoToTheSoundManager) {
  auto* sounds = CreateWith<RecordingSounds>("Sounds");
  Entry play = MakeEntry(Kind::PlaySound, "sound", 0.5f);
  play.soundItem = SoundItem::door_open;
  Entry stop = MakeEntry(Kind::StopSound, "sound", 1);
  stop.soundItem = SoundItem::door_open;
  Object("Reactions", {play, stop});
  // Whole numbers of 1/64 second frames add up exactly in binary floating point, so the expected
  // times can be compared as text.
  const double t0 = now();
  Announce("sound");
  RunFor(1);
  EXPECT_THAT(sounds->calls, ElementsAre("reaction door_open @" + std::to_string(t0 + 0.5),
                                         "stop door_open @" + std::to_string(t0 + 1)));
}

// The disableZoomZone flag arrives inverted: set to true it gives active=0, and at its default
// active=1. With closeAllZoomZones the call that closes all zones is used instead, with no zone
// passed and the default flag on.
TEST_F(ReactionTest, ZoomZoneEntriesCloseAndBlock) {
  auto* zones = CreateWith<RecordingZones>("Zones");
  Entry last = MakeEntry(Kind::CloseZoomZone, "close");
  last.disableZoomZone = true;
  Entry all = MakeEntry(Kind::CloseZoomZone, "close");
  all.closeAllZoomZones = true;
  Entry block = MakeEntry(Kind::BlockCloseZoomZone, "block");
  block.blockClickFor = 2;
  Object("Reactions", {last, all, block});
  Announce("close");
  Step();
  EXPECT_THAT(zones->calls, ElementsAre("last active=0", "all active=1 default=1"));

  Announce("block");
  Step();
  // The block is in force from the frame the entry runs, and it must be lifted by the time
  // blockClickFor, here two seconds, has passed.
  EXPECT_TRUE(zones->blockClosingZoomZone);
  RunFor(2);
  EXPECT_FALSE(zones->blockClosingZoomZone);
}

TEST_F(ReactionTest, CustomAnimationEntryPlaysTheComponentOfItsOwnObject) {
  ReactionObject* withIt = Object("Box", {MakeEntry(Kind::CustomAnimation, "lid")});
  auto* custom = withIt->gameObject().AddComponent<RecordingCustomAnimation>();
  Object("Bare", {MakeEntry(Kind::CustomAnimation, "lid")});
  Announce("lid");
  // Still empty straight after the announcement: this kind also waits for a frame, even with no
  // delay. The component then receives the reaction id itself, "lid".
  EXPECT_THAT(custom->played, IsEmpty());
  Step();
  EXPECT_THAT(custom->played, ElementsAre("lid"));
  EXPECT_EQ(log.Count("Missing CustomAnimationObject on Bare"), 1);
}

// ---- skeletal animation ----

class SpineEntryTest : public ReactionTest {
 protected:
  // The second value of each animation is its length in seconds: idle 2, jump 1, wave 3, sit 4.
  // The duration test at the end of the file calculates with these numbers.
  SpineEntryTest() {
    data.slots = {{"body", "body"}};
    data.skins = {{"default", {{"body", "body", 0}}}};
    data.animations = {{"idle", 2, {}}, {"jump", 1, {}}, {"wave", 3, {}}, {"sit", 4, {}}};
    sounds = CreateWith<RecordingSounds>("Sounds");
  }
  // Puts a skeleton using the shared data on an object. Tests call it after Object(), so entries
  // start out without a known skeleton component.
  CustomSkeletonAnimation* Skeleton(engine::SceneObject* on) {
    auto* s = on->AddComponent<CustomSkeletonAnimation>();
    s->skeletonData = &data;
    return s;
  }
  engine::SkeletonData data{"Cat"};
  RecordingSounds* sounds;
};

// The start frame counts 30 to the second, so frame 45 becomes a track time of 1.5. RunFor(0.5)
// ends on the frame that starts the animation, before playback has moved past that offset. The
// time scale lands on the component, not on the track.
TEST_F(SpineEntryTest, PlaysTheNamedAnimationFromItsStartFrame) {
  Entry e = MakeEntry(Kind::SpineAnimation, "wave", 0.5f);
  e.animationName = "wave";
  e.startFromFrame = 45;
  e.timeScale = 2;
  e.loop = true;
  ReactionObject* r = Object("Cat", {e});
  CustomSkeletonAnimation* cat = Skeleton(&r->gameObject());
  Announce("wave");
  RunFor(0.5);
  auto track = cat->state().GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->animationName, "wave");
  EXPECT_FLOAT_EQ(track->trackTime, 1.5f);
  EXPECT_TRUE(track->loop);
  EXPECT_EQ(cat->timeScale, 2);
  // The entry named no skeleton; the one found on its own object is written back into the
  // component's copy of the entry.
  EXPECT_EQ(r->reactionEvents[0].objectWithSpineAnimation, cat);
}

// Names and sounds are parallel lists: drawing index 1 must play "jump" and, 0.5 seconds after the
// animation starts, fxSecond. The drawn animation is read back from the track and used to look up
// the expected sound.
TEST_F(SpineEntryTest, RandomAnimationPlaysTheSoundOfTheSameIndexAfterItsDelay) {
  Entry e = MakeEntry(Kind::SpineAnimation, "random");
  e.playRandomAnimations = true;
  e.playRandomSpineSound = true;
  e.randomAnimationNames = {"idle", "jump", "wave"};
  e.randomSpineSounds = {{SoundItem::fxFirst, 0.25f}, {SoundItem::fxSecond, 0.5f}, {SoundItem::fxThird, 0.75f}};
  ReactionObject* r = Object("Cat", {e});
  CustomSkeletonAnimation* cat = Skeleton(&r->gameObject());
  const std::map<std::string, std::pair<std::string, float>> soundOf = {
      {"idle", {"fxFirst", 0.25f}}, {"jump", {"fxSecond", 0.5f}}, {"wave", {"fxThird", 0.75f}}};
  std::set<std::string> seen;
  // Gives each of the three names repeated chances to come up, which the check after the loop
  // depends on.
  for (int i = 0; i < 12; ++i) {
    sounds->calls.clear();
    Announce("random");
    Step();
    const double played = now();
    const std::string animation = cat->state().GetCurrent(0)->animationName;
    seen.insert(animation);
    // Longer than the longest sound delay of 0.75, so a round's sound is recorded before the next
    // round clears the list.
    RunFor(1);
    const auto& [sound, delay] = soundOf.at(animation);
    EXPECT_THAT(sounds->calls, ElementsAre("play " + sound + " @" + std::to_string(played + delay)));
  }
  EXPECT_EQ(seen.size(), 3u);  // every index is drawn
}

// Covers lists that do not line up. With no random names the entry plays animationName and no
// sound, although a sound is listed; with two names and one sound, drawing the second name logs a
// message in place of a sound.
TEST_F(SpineEntryTest, EmptyRandomNamesFallBackToTheAnimationNameWithoutASound) {
  Entry e = MakeEntry(Kind::SpineAnimation, "random");
  e.playRandomAnimations = true;
  e.playRandomSpineSound = true;
  e.animationName = "sit";
  e.randomSpineSounds = {{SoundItem::fxFirst, 0}};
  // Copied after the common fields are set, so it shares the flags, the fallback name and the
  // single sound, and differs in id and names.
  Entry shortList = e;
  shortList.reactionId = "short";
  shortList.randomAnimationNames = {"idle", "jump"};
  ReactionObject* r = Object("Cat", {e});
  CustomSkeletonAnimation* cat = Skeleton(&r->gameObject());
  ReactionObject* other = Object("Dog", {shortList});
  Skeleton(&other->gameObject());
  Announce("random");
  RunFor(1);
  EXPECT_EQ(cat->state().GetCurrent(0)->animationName, "sit");
  EXPECT_THAT(sounds->calls, IsEmpty());

  // Index 1 has no sound: nothing is played for it.
  for (int i = 0; i < 8; ++i) {
    Announce("short");
    RunFor(0.25);
  }
  // rfind with position 0 is a test for the beginning of the text, so the time at the end of each
  // call does not matter.
  for (const std::string& call : sounds->calls) EXPECT_EQ(call.rfind("play fxFirst", 0), 0u) << call;
  EXPECT_TRUE(log.Contains("no random sound"));
}

// One entry looks on its own object and the other at an explicit reference that was left empty;
// each path has its own message.
TEST_F(SpineEntryTest, MissingSkeletonsAreReported) {
  Object("Own", {MakeEntry(Kind::SpineAnimation, "go")});
  Entry other = MakeEntry(Kind::SpineAnimation, "go");
  other.spineAnimationOnThisObject = false;
  Object("Other", {other});
  Announce("go");
  Step();
  EXPECT_EQ(log.Count("Can't find spine animation on this object"), 1);
  EXPECT_EQ(log.Count("Object with spine animation is empty"), 1);
}

// ---- durations ----

struct DelayTableCase {
  const char* name;
  std::vector<Entry> entries;
  bool withCustomAnimation;
  float soundLength;
  float expected;
};

void PrintTo(const DelayTableCase& c, std::ostream* os) { *os << c.name; }

// Takes the entry by value and returns the edited copy, so that table rows can set extra fields
// inside an initializer.
Entry With(Entry e, std::function<void(Entry&)> f) {
  f(e);
  return e;
}

class CalculateDelayTest : public ReactionTest, public ::testing::WithParamInterface<DelayTableCase> {};

// Builds the objects a row asks for and reads the result without an announcement, so the figure
// must come from the entries and components alone.
TEST_P(CalculateDelayTest, FollowsTheTable) {
  const DelayTableCase& c = GetParam();
  auto* sounds = CreateWith<RecordingSounds>("Sounds");
  sounds->clipLength = c.soundLength;
  ReactionObject* r = Object("Reactions", c.entries);
  if (c.withCustomAnimation) {
    auto* custom = r->gameObject().AddComponent<CustomAnimationObject>();
    // Two steps carry the asked id and one does not. The longest match is 2.5, so with the entry's
    // delay of 1 the row expects 3.5; the 4.0 belongs to another id and must not count.
    for (auto [length, id] : {std::pair{2.5f, "id"}, {4.0f, "other"}, {1.0f, "id"}}) {
      custom->animations.emplace_back();
      custom->animations.back().timeLength = length;
      custom->animations.back().reactionId = id;
    }
  }
  EXPECT_FLOAT_EQ(r->CalculateDelay("id"), c.expected);
}

// The result is the longest of the matching entries, not their sum: a 3 second clip after 1 second
// gives 4, which beats an animation counted as 2. Completion type plays no part, since the Undone
// entry with delay 2 wins over 1.5. No matching entry gives 0.
INSTANTIATE_TEST_SUITE_P(
    Durations, CalculateDelayTest,
    ::testing::Values(
        DelayTableCase{"NoEntryForTheId", {MakeEntry(Kind::Toggle, "other", 9)}, false, 0, 0},
        DelayTableCase{"SoundClipPlusDelay", {MakeEntry(Kind::PlaySound, "id", 1)}, false, 3, 4},
        DelayTableCase{"AnimationCountsTwoSeconds",
                       {MakeEntry(Kind::PlaySound, "id", 1), MakeEntry(Kind::Animation, "id", 0)}, false, 3, 4},
        DelayTableCase{"AnimationWithDelay", {MakeEntry(Kind::Animation, "id", 2.5f)}, false, 0, 4.5f},
        DelayTableCase{"BlockClickCountsItsBlock",
                       {With(MakeEntry(Kind::BlockClick, "id", 0.5f), [](Entry& e) { e.blockClickFor = 3; })},
                       false, 0, 3.5f},
        DelayTableCase{"OtherKindsCountTheirDelay",
                       {MakeEntry(Kind::Toggle, "id", 1.5f),
                        With(MakeEntry(Kind::Event, "id", 2), [](Entry& e) { e.completionType = CompletionType::Undone; })},
                       false, 0, 2},
        DelayTableCase{"CustomAnimationCountsItsLongestStep", {MakeEntry(Kind::CustomAnimation, "id", 1)}, true, 0, 3.5f},
        DelayTableCase{"CustomAnimationWithoutTheComponentCountsNothing",
                       {MakeEntry(Kind::CustomAnimation, "id", 7)}, false, 0, 0},
        DelayTableCase{"SpineBeforeItsSkeletonIsKnownCountsItsDelay",
                       {With(MakeEntry(Kind::SpineAnimation, "id", 1), [](Entry& e) { e.animationName = "wave"; })},
                       false, 0, 1}),
    [](const ::testing::TestParamInfo<DelayTableCase>& info) { return std::string(info.param.name); });

// Wave lasts 3 seconds, so at double speed after a delay of 1 the result is 1 + 3 / 2 = 2.5. With
// random names the first counts, here sit with 4, and an animation the skeleton lacks leaves just
// the delay.
TEST_F(SpineEntryTest, SpineDurationIsTheAnimationOverItsTimeScale) {
  Entry e = MakeEntry(Kind::SpineAnimation, "id", 1);
  e.animationName = "wave";
  e.timeScale = 2;
  Entry random = MakeEntry(Kind::SpineAnimation, "random", 0);
  random.playRandomAnimations = true;
  random.randomAnimationNames = {"sit", "idle"};
  Entry missing = MakeEntry(Kind::SpineAnimation, "missing", 0.5f);
  missing.animationName = "fly";
  ReactionObject* r = Object("Cat", {e, random, missing});
  CustomSkeletonAnimation* cat = Skeleton(&r->gameObject());
  // Set by hand because no announcement has run to fill it in, and without a known skeleton an
  // entry counts its delay alone.
  for (Entry& entry : r->reactionEvents) entry.objectWithSpineAnimation = cat;
  EXPECT_FLOAT_EQ(r->CalculateDelay("id"), 2.5f);
  EXPECT_FLOAT_EQ(r->CalculateDelay("random"), 4);  // the first random name
  EXPECT_FLOAT_EQ(r->CalculateDelay("missing"), 0.5f);
}

}  // namespace
}  // namespace level_testing
