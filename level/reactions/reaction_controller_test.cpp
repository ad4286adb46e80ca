/*
 * Checks when the idle hint is asked for after reactions, and how a simulator announces its
 * sessions. IdleHintTest puts one inactive reaction object under a holder the level manager lists,
 * and a recording hint service notes each time it is called. The tests announce reactions through
 * the fixture's controller, run the clock on, and compare the noted times or the stored
 * nextHintTime with the longest matching entry plus one second. A table of scene changes repeats
 * this for reaction objects that appear, move or vanish between two reactions. The simulator tests
 * use the plain LevelFixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "guidance/hint_manager.h"
#include "level/level_test_fixture.h"
#include "level/reactions/reaction_simulator.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entry = ReactionObject::ReactionEvent;

class IdleHints : public HintManager {
 public:
  // Engine clock times, not times relative to a test's start; AskedSince turns them into offsets.
  std::vector<double> asked;
  void TasksChanged() override { asked.push_back(engine::Engine::get().time().time); }
};

// Reaction objects whose entries last a known time: "long" 5 s, "short" 0 s.
class IdleHintTest : public LevelFixture {
 public:
  using LevelFixture::Create;
  using LevelFixture::CreateWith;
  using LevelFixture::Step;

  IdleHintTest() {
    hints = CreateWith<IdleHints>("Hints");
    loader = CreateWith<LevelManager>("Loader");
    holder = CreateWith<AddressablesHolder>("Holder");
    loader->holders.emplace_back(holder);
    auto* r = Create("Reactions", &holder->gameObject())->AddComponent<ReactionObject>();
    Entry longOne;
    // Event entries add nothing to their delay in CalculateDelay, so this one counts as exactly 5
    // s and its copy below, with delay 0, as 0 s.
    longOne.reactionId = "long";
    longOne.reactionType = ReactionObject::ReactionType::Event;
    longOne.delay = 5;
    Entry shortOne = longOne;
    shortOne.reactionId = "short";
    shortOne.delay = 0;
    r->reactionEvents = {longOne, shortOne};
    // Inactive objects under the holders count too.
    r->gameObject().SetActive(false);
    Step();
  }
  // Tests read now() before their first reaction and pass it as t0, so a hint 6 s after that
  // reaction shows up as 6 whatever the clock said at the start.
  std::vector<double> AskedSince(double t0) {
    std::vector<double> out;
    for (double t : hints->asked) out.push_back(t - t0);
    return out;
  }
  IdleHints* hints;
  LevelManager* loader;
  AddressablesHolder* holder;
};

// "long" makes the hint due at 5 + 1 = 6 s. "short", announced at 1 s, would make it due at 1 + 0
// + 1 = 2 s, but an earlier time does not replace a later one, so the single call comes at 6 s.
TEST_F(IdleHintTest, OnlyEverMovesLater) {
  const double t0 = now();
  reactions->InvokeReaction("long", CompletionType::Normal);
  RunFor(1);
  reactions->InvokeReaction("short", CompletionType::Normal);
  RunFor(10);
  EXPECT_THAT(AskedSince(t0), ElementsAre(6));
}

TEST_F(IdleHintTest, AnEmptyIdIsNotBroadcastButPushesTheHintOneSecondOn) {
  const double t0 = now();
  // No entry has the empty id, so the wait is 0 s and only the extra second remains.
  reactions->InvokeReaction("", CompletionType::Normal);
  EXPECT_THAT(heard, IsEmpty());
  RunFor(3);
  EXPECT_THAT(AskedSince(t0), ElementsAre(1));
}

TEST_F(IdleHintTest, BeforeHintLeavesTheTimerAlone) {
  reactions->InvokeReaction("long", CompletionType::BeforeHint);
  EXPECT_THAT(heard, ElementsAre("long:BeforeHint"));
  // The stored time is still 0, so the reaction neither set nor moved a due time.
  EXPECT_EQ(reactions->nextHintTime, 0);
  RunFor(10);
  EXPECT_THAT(hints->asked, IsEmpty());
}

TEST_F(IdleHintTest, UndoneRearmsLikeNormal) {
  const double t0 = now();
  // Both entries are written for Normal, so Undone does not play them. CalculateDelay compares ids
  // only, though, and the 5 s of "long" still count: 5 + 1 = 6.
  reactions->InvokeReaction("long", CompletionType::Undone);
  RunFor(7);
  EXPECT_THAT(AskedSince(t0), ElementsAre(6));
}

TEST_F(IdleHintTest, AfterCancelTheStoredTimeStillBlocksEarlierSchedules) {
  const double t0 = now();
  reactions->InvokeReaction("long", CompletionType::Normal);
  // Cancelling stops the pending call but leaves nextHintTime at 6 s, which is what the next steps
  // rely on.
  reactions->CancelSchedule();
  RunFor(2);
  reactions->InvokeReaction("short", CompletionType::Normal);  // due at 3 s, before the stored 6 s
  RunFor(5);
  EXPECT_THAT(hints->asked, IsEmpty());
  // Due at 7 + 0 + 1 = 8 s, later than the stored 6 s, so this one is scheduled.
  reactions->InvokeReaction("short", CompletionType::Normal);  // 7 s now: past the stored time
  RunFor(2);
  EXPECT_THAT(AskedSince(t0), ElementsAre(8));
}

TEST_F(IdleHintTest, WithoutAHintServiceTheCallDoesNothing) {
  // The hints pointer dangles from here on, so the rest of the test must not go through AskedSince
  // or hints.
  engine::DestroyImmediate(&hints->gameObject());
  reactions->InvokeReaction("short", CompletionType::Normal);
  RunFor(2);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A reaction object whose "probe" entry waits 8 s (so the idle hint is due 9 s on).
ReactionObject* AddProbe(engine::SceneObject& o) {
  // The delay is longer than both entries of the fixture's own object, so a wait of 9 s can only
  // come from a probe that was found.
  auto* r = o.AddComponent<ReactionObject>();
  Entry probe;
  probe.reactionId = "probe";
  probe.reactionType = ReactionObject::ReactionType::Event;
  probe.delay = 8;
  r->reactionEvents = {probe};
  return r;
}

struct SceneChange {
  // Becomes the test's name through CaseName and its text in failure messages through PrintTo.
  const char* what;
  // Builds what the change needs (before the first reaction); returns the object it works on.
  std::function<engine::SceneObject*(IdleHintTest&)> setUp;
  // Gets the object setUp returned, or null for rows without a setUp.
  std::function<void(IdleHintTest&, engine::SceneObject*)> change;
  float wait;  // seconds to the idle hint after "probe" once changed
};

// GoogleTest finds this overload by argument type; without it a failing row would be printed as
// raw bytes.
void PrintTo(const SceneChange& c, std::ostream* os) { *os << c.what; }

class IdleHintSceneChangeTest : public IdleHintTest, public ::testing::WithParamInterface<SceneChange> {};

engine::SceneObject* ProbeUnderHolder(IdleHintTest& f) { return &AddProbe(*f.Create("Probe", &f.holder->gameObject()))->gameObject(); }

// A row expects 8 + 1 = 9 s where a probe is still under a listed holder after the change, active
// or not, and 0 + 1 = 1 s where none is left and "probe" matches no entry.
const SceneChange kSceneChanges[] = {
    {"nothing", ProbeUnderHolder, [](IdleHintTest&, engine::SceneObject*) {}, 9},
    {"an object made under a holder", nullptr,
     [](IdleHintTest& f, engine::SceneObject*) { AddProbe(*f.Create("New", &f.holder->gameObject())); }, 9},
    {"a component added under a holder", nullptr,
     [](IdleHintTest& f, engine::SceneObject*) { AddProbe(f.holder->transform().GetChild(0)->gameObject()); }, 9},
    {"a copy made under a holder",
     [](IdleHintTest& f) {
       // The template stays outside the holders, so the 9 s must come from the copy.
       engine::SceneObject* o = &AddProbe(*f.Create("Template"))->gameObject();
       o->SetActive(false);
       return o;
     },
     [](IdleHintTest& f, engine::SceneObject* o) { engine::Instantiate(*o, &f.holder->gameObject()); }, 9},
    {"an object moved under a holder", [](IdleHintTest& f) { return &AddProbe(*f.Create("Outside"))->gameObject(); },
     [](IdleHintTest& f, engine::SceneObject* o) { o->transform().SetParent(&f.holder->transform()); }, 9},
    {"its parent moved under a holder",
     [](IdleHintTest& f) { return &AddProbe(*f.Create("Inner", f.Create("Outer")))->gameObject(); },
     [](IdleHintTest& f, engine::SceneObject* o) { o->transform().parent()->SetParent(&f.holder->transform()); }, 9},
    {"a second holder", [](IdleHintTest& f) { return &AddProbe(f.CreateWith<AddressablesHolder>("Second")->gameObject())->gameObject(); },
     [](IdleHintTest& f, engine::SceneObject* o) { f.loader->holders.emplace_back(o->GetComponent<AddressablesHolder>()); }, 9},
    {"deactivated", ProbeUnderHolder, [](IdleHintTest&, engine::SceneObject* o) { o->SetActive(false); }, 9},
    {"moved out of the holders", ProbeUnderHolder,
     [](IdleHintTest&, engine::SceneObject* o) { o->transform().SetParent(nullptr); }, 1},
    {"destroyed at once", ProbeUnderHolder, [](IdleHintTest&, engine::SceneObject* o) { engine::DestroyImmediate(o); }, 1},
    {"destroyed at the end of the frame", ProbeUnderHolder,
     [](IdleHintTest& f, engine::SceneObject* o) {
       // Destroy takes effect only at the end of the frame, so a frame has to pass before the
       // object is gone.
       engine::Destroy(o);
       f.Step();
     },
     1},
    {"its component destroyed", ProbeUnderHolder,
     [](IdleHintTest&, engine::SceneObject* o) { engine::DestroyImmediate(o->GetComponent<ReactionObject>()); }, 1},
    {"the holder destroyed", ProbeUnderHolder,
     [](IdleHintTest& f, engine::SceneObject*) { engine::DestroyImmediate(&f.holder->gameObject()); }, 1},
};

// The reaction objects the idle hint waits for follow the scene after a first reaction.
TEST_P(IdleHintSceneChangeTest, WaitsForTheReactionObjectsUnderTheHoldersNow) {
  const SceneChange& c = GetParam();
  engine::SceneObject* o = c.setUp ? c.setUp(*this) : nullptr;
  Step();
  // Announced once before the change, so a controller still working from the objects it saw here
  // would give a wrong wait below.
  reactions->InvokeReaction("probe", CompletionType::Normal);
  c.change(*this, o);
  // The stored time only moves later. Without this reset, the 9 s left by the first reaction would
  // hide a correct wait of 1 s.
  reactions->nextHintTime = 0;
  const float at = engine::Time::realtimeSinceStartup();
  reactions->InvokeReaction("probe", CompletionType::Normal);
  EXPECT_NEAR(reactions->nextHintTime - at, c.wait, 1e-3);
  EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, IdleHintSceneChangeTest, ::testing::ValuesIn(kSceneChanges),
                         [](const ::testing::TestParamInfo<SceneChange>& info) { return CaseName(info.param.what); });

// Subscribing goes over the reaction objects under the holders as they are now, also when a
// reaction has been announced since the last change.
TEST_F(IdleHintTest, SubscribesTheReactionObjectsMadeAfterAReaction) {
  reactions->FindInInteractables();
  const size_t before = reactions->hint.listenerCount();
  // No entry answers "probe" yet; the call only puts an announcement between the two
  // subscriptions.
  reactions->InvokeReaction("probe", CompletionType::Normal);
  AddProbe(*Create("Late", &holder->gameObject()));
  reactions->FindInInteractables();
  EXPECT_EQ(reactions->hint.listenerCount(), before + 1);
  // InitializeListeners returns early for an object already subscribed to this controller, so a
  // second pass adds no listener.
  reactions->FindInInteractables();  // once only
  EXPECT_EQ(reactions->hint.listenerCount(), before + 1);
}

TEST_F(LevelFixture, SimulatorAnnouncesItsSessionsInALoop) {
  auto* simulator = CreateWith<ReactionSimulator>("Simulator");
  simulator->sessions = {{"first", 1, 1}, {"second", 0.5f, 0.5f}};
  Step();
  // The extra 0.1 s keeps the checks clear of the moments of announcement: "second" follows 1 s
  // after "first", and "first" comes round again 0.5 s later.
  RunFor(0.1);
  EXPECT_THAT(TakeHeard(), ElementsAre("first"));
  RunFor(1);
  EXPECT_THAT(TakeHeard(), ElementsAre("second"));
  RunFor(0.5);
  EXPECT_THAT(TakeHeard(), ElementsAre("first"));
}

TEST_F(LevelFixture, SimulatorPausesWithinItsRange) {
  auto* simulator = CreateWith<ReactionSimulator>("Simulator");
  simulator->initialDelay = 0;
  simulator->sessions = {{"tick", 0.25f, 0.75f}};
  std::vector<double> at;
  reactions->hint.AddListener([&](std::string, CompletionType) { at.push_back(now()); });
  Step();
  RunFor(20);
  // Even at the longest accepted pause, about 0.766 s, 20 s hold some 26 announcements, so a count
  // of 20 or less means the loop stopped.
  ASSERT_GT(at.size(), 20u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.25 - 1e-9);
    // A pause may overrun its upper end by 1/64 s; the 1e-9 only absorbs rounding.
    EXPECT_LE(at[i] - at[i - 1], 0.75 + 1.0 / 64 + 1e-9);
  }
}

TEST_F(LevelFixture, SimulatorWithoutSessionsAnnouncesNothing) {
  CreateWith<ReactionSimulator>("Simulator");
  Step();
  RunFor(2);
  EXPECT_THAT(heard, IsEmpty());
}

}  // namespace
}  // namespace level_testing
