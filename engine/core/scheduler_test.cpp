#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A component whose routines and delayed calls write what happened, with the frame number.
class Timer : public Component {
  ENGINE_TYPE(Timer, Component)

 public:
  std::vector<std::string> events;
  int fired = 0;

  void Record(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }
  void Fire() {
    ++fired;
    Record("Fire");
  }
  void Update() override { Record("Update"); }

  Routine NoWait() {
    Record("body");
    co_return;
  }
  Routine Seconds(double s) {
    co_await WaitForSeconds(s);
    Record("seconds");
  }
  Routine Realtime(double s) {
    co_await WaitForSecondsRealtime(s);
    Record("realtime");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await WaitForFrame();
    Record("frames");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    Record("end");
    co_await WaitForEndOfFrame();
    Record("end2");
  }
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    Record("until");
  }
  Routine Inner() {
    Record("inner-start");
    co_await WaitForFrame();
    Record("inner-end");
  }
  Routine Outer() {
    Record("outer-start");
    co_await Inner();
    Record("outer-end");
  }
  Routine Forever() {
    while (true) co_await WaitForFrame();
  }
  Routine Named() {
    while (true) {
      Record("named");
      co_await WaitForFrame();
    }
  }
  Routine Throws() {
    co_await WaitForFrame();
    throw std::out_of_range("step");
  }
  Routine AwaitsThrows() {
    co_await WaitForFrame();
    co_await Throws();
    Record("after-throws");
  }
  Routine AwaitsHandle(RoutineHandle h) {
    co_await h;
    Record("awaited");
  }
};

ENGINE_REGISTER_TYPE(Timer) {
  t.Method("Fire", &Timer::Fire);
  t.Method("Named", &Timer::Named);
  t.Method("AwaitsThrows", &Timer::AwaitsThrows);
}

class SchedulerTest : public testing::EngineFixture {
 protected:
  Timer* timer = CreateWith<Timer>("T");
  std::vector<std::string> Events(const std::string& exclude = "Update") {
    std::vector<std::string> out;
    for (const auto& e : timer->events)
      if (e.rfind(exclude, 0) != 0) out.push_back(e);
    return out;
  }
};

TEST_F(SchedulerTest, RoutineWithNoWaitCompletesInsideStart) {
  RoutineHandle h = timer->StartRoutine(timer->NoWait());
  EXPECT_THAT(timer->events, ElementsAre("body@0"));
  EXPECT_FALSE(h.running());
}

TEST_F(SchedulerTest, GameTimeWaitsFollowTimeScale) {
  struct Case {
    double scale;
    double wait;
    int expectFrame;  // frame of 1/64 s in which the routine resumes
  };
  for (const Case c : {Case{1, 0.25, 16}, Case{0.5, 0.25, 32}, Case{1, 0, 1}}) {
    RestartEngine();
    timer = CreateWith<Timer>("T");
    Time::SetTimeScale(float(c.scale));
    timer->StartRoutine(timer->Seconds(c.wait));
    RunFrames(40);
    EXPECT_THAT(Events(), ElementsAre("seconds@" + std::to_string(c.expectFrame))) << "scale " << c.scale;
  }
}

TEST_F(SchedulerTest, ZeroTimeScaleStallsGameTimeButNotRealTime) {
  Time::SetTimeScale(0);
  timer->StartRoutine(timer->Seconds(0.25));
  timer->StartRoutine(timer->Realtime(0.25));
  RunFrames(40);
  EXPECT_THAT(Events(), ElementsAre("realtime@16"));
}

TEST_F(SchedulerTest, FrameEndOfFrameAndUntil) {
  bool flag = false;
  timer->StartRoutine(timer->Frames(2));
  timer->StartRoutine(timer->EndOfFrame());
  timer->StartRoutine(timer->Until(&flag));
  Step();  // frame 1: the end-of-frame wait started before it resumes at its end
  Step();  // frame 2
  flag = true;
  Step();  // frame 3
  EXPECT_THAT(timer->events, ElementsAre("Update@1", "end@1", "Update@2", "frames@2", "end2@2", "Update@3", "until@3"));
}

TEST_F(SchedulerTest, NestedRoutineRunsAtOnceAndParentResumesWhenItEnds) {
  timer->StartRoutine(timer->Outer());
  EXPECT_THAT(Events(), ElementsAre("outer-start@0", "inner-start@0"));
  Step();
  EXPECT_THAT(Events(), ElementsAre("outer-start@0", "inner-start@0", "inner-end@1", "outer-end@1"));
}

TEST_F(SchedulerTest, RoutineEndsWithObjectDeactivationButNotComponentDisable) {
  RoutineHandle h = timer->StartRoutine(timer->Forever());
  timer->SetEnabled(false);
  Step();
  EXPECT_TRUE(h.running());
  timer->SetEnabled(true);
  timer->gameObject().SetActive(false);
  EXPECT_FALSE(h.running());
  timer->gameObject().SetActive(true);
  Step();
  EXPECT_FALSE(h.running());  // does not come back
}

TEST_F(SchedulerTest, StartOnInactiveObjectIsRefused) {
  timer->gameObject().SetActive(false);
  RoutineHandle h = timer->StartRoutine(timer->Forever());
  EXPECT_FALSE(h.running());
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(SchedulerTest, StopByHandleByNameAndAll) {
  RoutineHandle a = timer->StartRoutine(timer->Forever());
  RoutineHandle byName = timer->StartRoutine("Named");
  RoutineHandle b = timer->StartRoutine(timer->Forever());
  timer->StopRoutine(a);
  EXPECT_FALSE(a.running());
  timer->StopRoutine("Forever");  // only routines started by that name
  EXPECT_TRUE(b.running());
  timer->StopRoutine("Named");
  EXPECT_FALSE(byName.running());
  timer->StopAllRoutines();
  EXPECT_FALSE(b.running());
  EXPECT_EQ(engine().scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, RoutineStoppingItselfAndStartingAnotherKeepsTheNewOne) {
  struct Self : Component {
    RoutineHandle next;
    Routine Loop() {
      while (true) co_await WaitForFrame();
    }
    Routine Swap() {
      co_await WaitForFrame();
      StopAllRoutines();  // includes this one
      next = StartRoutine(Loop());
      co_await WaitForFrame();
      ADD_FAILURE() << "a stopped routine resumed";
    }
  };
  auto* s = CreateWith<Self>("S");
  s->StartRoutine(s->Swap());
  RunFrames(3);
  EXPECT_TRUE(s->next.running());
  EXPECT_EQ(engine().scheduler().routineCount(), 1u);
}

// Routines resume in the order they were started whatever each waits for (a frame, seconds, a
// condition, another routine), also when the waits began in different phases; a routine waiting
// on one started before it that ends in the same pass goes on in that pass, on one started after
// it in the next.
TEST_F(SchedulerTest, RoutinesResumeInStartOrderWhateverTheyWaitFor) {
  struct Order : Component {
    std::vector<std::string>* out = nullptr;
    bool flag = false;
    void Note(const std::string& s) { out->push_back(s + "@" + std::to_string(Time::frameCount())); }
    Routine Seconds(std::string n, double s) {
      co_await WaitForSeconds(s);
      Note(n);
    }
    Routine Frame(std::string n) {
      co_await WaitForFrame();
      Note(n);
    }
    Routine EndThenFrame(std::string n) {
      co_await WaitForEndOfFrame();
      co_await WaitForFrame();  // began at the end of the frame, after the others' waits
      Note(n);
    }
    Routine Until(std::string n) {
      co_await WaitUntil([this] { return flag; });
      Note(n);
    }
    Routine Raise(std::string n) {
      co_await WaitForFrame();
      flag = true;  // the condition of a routine started later is seen in this same pass
      Note(n);
    }
    Routine After(std::string n, RoutineHandle h) {
      co_await h;
      Note(n);
    }
  };
  std::vector<std::string> out;
  auto* o = CreateWith<Order>("O");
  o->out = &out;
  o->StartRoutine(o->EndThenFrame("a"));
  o->StartRoutine(o->Seconds("b", 1.0 / 64));
  RoutineHandle c = o->StartRoutine(o->Frame("c"));
  o->StartRoutine(o->After("d", c));  // c ends earlier in the same pass
  o->StartRoutine(o->Raise("e"));
  o->StartRoutine(o->Until("f"));
  RoutineHandle g = o->StartRoutine(o->Frame("g"));
  o->StartRoutine(o->Seconds("h", 0));
  RunFrames(3);
  EXPECT_THAT(out, ElementsAre("b@1", "c@1", "d@1", "e@1", "f@1", "g@1", "h@1", "a@2"));

  // A routine waiting on one started after it goes on in the pass after that one ends.
  out.clear();
  struct Late : Component {
    std::vector<std::string>* out = nullptr;
    RoutineHandle other;
    Routine Waits() {
      co_await WaitForFrame();
      co_await other;
      out->push_back("waiter@" + std::to_string(Time::frameCount()));
    }
    Routine Ends() {
      co_await WaitForFrame();
      out->push_back("ends@" + std::to_string(Time::frameCount()));
    }
  };
  auto* l = CreateWith<Late>("L");
  l->out = &out;
  RoutineHandle waiter = l->StartRoutine(l->Waits());
  l->other = l->StartRoutine(l->Ends());
  RunFrames(3);
  EXPECT_THAT(out, ElementsAre("ends@4", "waiter@5"));
  EXPECT_FALSE(g.running());
}

// Routines that wait for frames again and again keep their start order from frame to frame
// when others join them: one started during the pass, ones whose frame wait began at the end of
// the frame, one that waits in a nested routine, one that goes through a timer every other frame.
TEST_F(SchedulerTest, FrameLoopsKeepStartOrderWhenOthersJoin) {
  struct Loops : Component {
    std::map<uint64_t, std::vector<int>> seen;  // frame -> who resumed, by start order
    void Note(int who) { seen[Time::frameCount()].push_back(who); }
    Routine Tick(int who) {
      while (true) {
        Note(who);
        co_await WaitForFrame();
      }
    }
    Routine AfterEnd(int who) {
      while (true) {
        co_await WaitForEndOfFrame();
        co_await WaitForFrame();
        Note(who);
      }
    }
    Routine Timed(int who) {
      while (true) {
        co_await WaitForSeconds(0);
        Note(who);
        co_await WaitForFrame();
      }
    }
    Routine Inner(int who) {
      Note(who);
      co_await WaitForFrame();
    }
    Routine Nested(int who) {
      while (true) co_await Inner(who);
    }
    Routine Spawns(int who, int spawned) {
      co_await WaitForFrame();
      StartRoutine(Tick(spawned));
      Routine own = Tick(who);
      co_await own;
    }
  };
  auto* l = CreateWith<Loops>("L");
  l->StartRoutine(l->AfterEnd(0));
  l->StartRoutine(l->Tick(1));
  l->StartRoutine(l->Timed(2));
  l->StartRoutine(l->Nested(3));
  l->StartRoutine(l->Spawns(4, 7));
  l->StartRoutine(l->AfterEnd(5));
  l->StartRoutine(l->Tick(6));
  RunFrames(6);
  for (uint64_t frame : {2, 4}) EXPECT_THAT(l->seen[frame], ElementsAre(0, 1, 3, 4, 5, 6, 7)) << frame;
  for (uint64_t frame : {3, 5}) EXPECT_THAT(l->seen[frame], ElementsAre(0, 1, 2, 3, 4, 5, 6, 7)) << frame;
  EXPECT_EQ(engine().scheduler().routineCount(), 8u);
}

// One routine goes through every kind of timed wait in turn, each begun where the last ended
// (a length, a frame to reach and a fixed-step count to reach share a record's storage): each
// resumes where its own kind says. Frames are 1/64 s, fixed steps 0.02 s of game time.
TEST_F(SchedulerTest, WaitsOfEveryKindInTurnEachResumeOnTheirOwnTerms) {
  struct Mixed : Component {
    std::vector<std::string> seen;
    void Note(const char* what) { seen.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); }
    Routine Run() {
      co_await WaitForEndOfFrame();
      Note("end");  // of frame 1 (started before it)
      co_await WaitForSeconds(0.1);
      Note("seconds");  // 1/64 + 0.1 = 0.1156 s: frame 8
      co_await WaitForFixedUpdate();
      Note("fixed");  // the 7th step (0.14 s) is in frame 9
      co_await WaitForEndOfFrame();
      Note("end");  // of the same frame
      co_await WaitForSecondsRealtime(0.05);
      Note("realtime");  // 9/64 + 0.05 = 0.1906 s: frame 13
      co_await WaitForEndOfFrame();
      Note("end");
      co_await WaitForFixedUpdate();
      Note("fixed");  // the 11th step (0.22 s) is in frame 15 (frame 14 is 0.21875 s)
      co_await WaitForSeconds(0);
      Note("seconds");  // the next frame
      co_await WaitForFrame();
      Note("frame");
    }
  };
  auto* m = CreateWith<Mixed>("M");
  RoutineHandle h = m->StartRoutine(m->Run());
  RunFrames(20);
  EXPECT_THAT(m->seen, ElementsAre("end@1", "seconds@8", "fixed@9", "end@9", "realtime@13", "end@13", "fixed@15",
                                   "seconds@16", "frame@17"));
  EXPECT_FALSE(h.running());
}

// Several owners each run a few routines; routines are stopped at the head, in the middle and at
// the tail of their owner's list, one destroys its own owner in its step, and each owner's
// "stop all" then reaches exactly its own remaining routines.
TEST_F(SchedulerTest, EachOwnerStopsExactlyItsOwnRoutinesWhateverWentBefore) {
  struct Owner : Component {
    std::vector<RoutineHandle> handles;
    int resumed = 0;
    Routine Loop() {
      while (true) {
        ++resumed;
        co_await WaitForFrame();
      }
    }
    Routine DestroysOwnObject() {
      co_await WaitForFrame();
      DestroyImmediate(&gameObject());
      co_await WaitForFrame();
      ADD_FAILURE() << "a routine outlived its owner";
    }
  };
  Owner* owners[3];
  for (int o = 0; o < 3; ++o) {
    owners[o] = CreateWith<Owner>("O" + std::to_string(o));
    for (int i = 0; i < 4; ++i) owners[o]->handles.push_back(owners[o]->StartRoutine(owners[o]->Loop()));
  }
  RoutineHandle destroys = owners[1]->StartRoutine(owners[1]->DestroysOwnObject());
  const std::vector<RoutineHandle> ofDestroyed = owners[1]->handles;  // owner 1 goes with its handles
  // The list holds the last started first: stop owner 0's first started, owner 1's last
  // started loop, owner 2's two middle ones.
  owners[0]->StopRoutine(owners[0]->handles[0]);
  owners[1]->StopRoutine(owners[1]->handles[3]);
  owners[2]->StopRoutine(owners[2]->handles[1]);
  owners[2]->StopRoutine(owners[2]->handles[2]);
  EXPECT_EQ(engine().scheduler().routineCount(), 3u + 4u + 2u);
  Step();  // owner 1 goes, with its routines
  EXPECT_FALSE(destroys.running());
  for (const RoutineHandle& h : ofDestroyed) EXPECT_FALSE(h.running());
  EXPECT_EQ(engine().scheduler().routineCount(), 3u + 2u);
  owners[2]->StopAllRoutines();
  EXPECT_EQ(engine().scheduler().routineCount(), 3u);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(owners[0]->handles[i].running()) << i;
  const int before = owners[0]->resumed;
  Step();
  EXPECT_EQ(owners[0]->resumed, before + 3);
  owners[0]->StopAllRoutines();
  EXPECT_EQ(engine().scheduler().routineCount(), 0u);
  owners[0]->StartRoutine(owners[0]->Loop());
  EXPECT_EQ(engine().scheduler().routineCount(), 1u);
}

TEST_F(SchedulerTest, ErrorInRoutineStepIsLoggedAndEndsIt) {
  RoutineHandle h = timer->StartRoutine(timer->Throws());
  RunFrames(2);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(log.Contains("out of range: step"));
}

// An error in a nested routine's step ends the whole routine: the parent never goes on, and the
// line names the owner and the routine.
TEST_F(SchedulerTest, ErrorInNestedRoutineEndsTheRoutineAndNamesIt) {
  RoutineHandle h = timer->StartRoutine("AwaitsThrows");
  RoutineHandle other = timer->StartRoutine(timer->Forever());
  RunFrames(4);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(other.running());
  EXPECT_THAT(Events(), ElementsAre());
  EXPECT_EQ(log.Count("Exception in Timer on 'T' (routine AwaitsThrows): out of range: step"), 1) << log.Dump();
}

// Nested routines three deep, each waiting for frames before and after the one it awaits (the
// outermost also at its start and end): every frame resumes the frame on top, and a parent goes
// on only once the routine it awaits has ended.
TEST_F(SchedulerTest, NestedRoutinesResumeTheFrameOnTopAtEveryDepth) {
  struct Deep : Component {
    std::vector<std::string> seen;
    void Note(bool note, const char* what) {
      if (note) seen.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
    }
    Routine Inner(bool note) {
      co_await WaitForFrame();
      Note(note, "inner");
      co_await WaitForFrame();
    }
    Routine Middle(bool note) {
      co_await WaitForFrame();
      Note(note, "middle");
      co_await Inner(note);
      Note(note, "middle-after");
      co_await WaitForFrame();
      Note(note, "middle-end");
    }
    Routine Outer(bool note) {
      co_await WaitForFrame();
      Note(note, "outer");
      co_await Middle(note);
      Note(note, "outer-after");
      co_await WaitForFrame();
      Note(note, "outer-end");
    }
  };
  auto* d = CreateWith<Deep>("D");
  // Many alike before the one looked at, so that the frame's batch is as large as a crowded room's.
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 3000; ++i) handles.push_back(d->StartRoutine(d->Outer(false)));
  RoutineHandle last = d->StartRoutine(d->Outer(true));
  RunFrames(5);
  EXPECT_EQ(engine().scheduler().routineCount(), 3001u);
  RunFrames(3);
  EXPECT_THAT(d->seen, ElementsAre("outer@1", "middle@2", "inner@3", "middle-after@4", "middle-end@5", "outer-after@5",
                                   "outer-end@6"));
  EXPECT_FALSE(last.running());
  for (const RoutineHandle& h : handles) EXPECT_FALSE(h.running());
  EXPECT_EQ(engine().scheduler().routineCount(), 0u);
}

// A handle keeps its routine's record after the routine ended, while the frame it came with is
// gone: routines started later (which take freed places first) never show through it, and once
// the handle lets go, the next routine starts cleanly.
TEST_F(SchedulerTest, HandleOfAnEndedRoutineStaysEndedWhileOthersComeAndGo) {
  RoutineHandle ended = timer->StartRoutine(timer->Frames(1));
  Step();
  EXPECT_FALSE(ended.running());
  std::vector<RoutineHandle> later;
  for (int i = 0; i < 8; ++i) later.push_back(timer->StartRoutine(timer->Frames(1000)));
  EXPECT_FALSE(ended.running());
  ended = RoutineHandle();
  RoutineHandle again = timer->StartRoutine(timer->Frames(2));
  Step();
  for (const RoutineHandle& h : later) EXPECT_TRUE(h.running());
  EXPECT_TRUE(again.running());
  Step();
  EXPECT_FALSE(again.running());
  for (const RoutineHandle& h : later) EXPECT_TRUE(h.running());
  EXPECT_EQ(engine().scheduler().routineCount(), 8u);
  EXPECT_THAT(Events(), ElementsAre("frames@1", "frames@3"));
}

// However a routine ends, its handle and a routine waiting on it see it ended, also while routines
// of the same kind take the places it freed, and with a condition waiting alongside (the frame
// list then goes through the general pass). Once the handles let go, the next one runs cleanly.
TEST_F(SchedulerTest, RoutineEndedAnyWayStaysEndedForItsHandleWhileOthersTakeItsPlace) {
  struct Case {
    const char* name;
    std::function<Routine(Timer&)> make;
    std::function<void(Timer&, RoutineHandle&)> end;
    int errors = 0;
  };
  auto step = [this](Timer&, RoutineHandle&) { Step(); };
  auto stop = [](Timer& t, RoutineHandle& h) { t.StopRoutine(h); };
  const Case cases[] = {
      {"returns after a frame", [](Timer& t) { return t.Frames(1); }, step},
      {"stopped waiting for a frame", [](Timer& t) { return t.Forever(); }, stop},
      {"stopped under a nested routine", [](Timer& t) { return t.Outer(); }, stop},
      {"returns after its nested routine", [](Timer& t) { return t.Outer(); }, step},
      {"ends by an error", [](Timer& t) { return t.Throws(); }, step, 1},
      {"stopped waiting on a timer", [](Timer& t) { return t.Seconds(100); }, stop},
      {"owner deactivated", [](Timer& t) { return t.Forever(); },
       [](Timer& t, RoutineHandle&) {
         t.gameObject().SetActive(false);
         t.gameObject().SetActive(true);
       }},
  };
  auto* w = CreateWith<Timer>("W");  // the waiting routines (the subjects' owners may go inactive)
  const bool never = false;
  for (bool withCondition : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withCondition ? ", with a condition" : ""));
      log.Clear();
      w->events.clear();
      auto* t = CreateWith<Timer>(c.name);
      RoutineHandle condition = withCondition ? w->StartRoutine(w->Until(&never)) : RoutineHandle();
      RoutineHandle h = t->StartRoutine(c.make(*t));
      RoutineHandle watcher = w->StartRoutine(w->AwaitsHandle(h));
      c.end(*t, h);
      Step();
      Step();
      EXPECT_FALSE(h.running());
      EXPECT_FALSE(watcher.running());
      EXPECT_EQ(std::count_if(w->events.begin(), w->events.end(),
                              [](const std::string& e) { return e.rfind("awaited@", 0) == 0; }),
                1);
      EXPECT_EQ(log.CountContaining("out of range: step"), c.errors) << log.Dump();
      const size_t running = withCondition ? 1 : 0;
      EXPECT_EQ(engine().scheduler().routineCount(), running);
      std::vector<RoutineHandle> later;
      for (int i = 0; i < 8; ++i) later.push_back(t->StartRoutine(c.make(*t)));
      EXPECT_FALSE(h.running());
      for (const RoutineHandle& l : later) EXPECT_TRUE(l.running());
      h = RoutineHandle();
      watcher = RoutineHandle();
      RoutineHandle again = t->StartRoutine(c.make(*t));
      EXPECT_TRUE(again.running());
      for (const RoutineHandle& l : later) EXPECT_TRUE(l.running());
      EXPECT_EQ(engine().scheduler().routineCount(), running + 9);
      t->StopAllRoutines();
      w->StopRoutine(condition);
      Step();
      EXPECT_EQ(engine().scheduler().routineCount(), 0u);
    }
  }
}

// The frames of routines started one after another lie back to back, each with its routine's
// state in its first line, also once freed blocks are handed out again (a frame pass then walks
// them in order, one line each for small frames).
TEST_F(SchedulerTest, FramesOfRoutinesStartedInTurnLieBackToBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "plain operator new under the address sanitizer";
#else
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "blocks freed before" : "fresh blocks");
    std::vector<RoutineHandle> made;
    for (int i = 0; i < 300; ++i) made.push_back(timer->StartRoutine(timer->Forever()));
    size_t adjacent = 0;
    for (size_t i = 1; i < made.size(); ++i) {
      const auto at = [&](size_t k) { return reinterpret_cast<uintptr_t>(made[k].record().get()); };
      EXPECT_EQ(at(i) % 64, 0u);
      adjacent += at(i) - at(i - 1) == made[i].record()->cold().blockSize;
    }
    EXPECT_GT(adjacent, made.size() * 9 / 10) << "frames scattered";
    timer->StopAllRoutines();
    made.clear();
    Step();
  }
#endif
}

TEST_F(SchedulerTest, RoutineDiesWithDestroyedOwner) {
  RoutineHandle h = timer->StartRoutine(timer->Forever());
  Destroy(&timer->gameObject());
  Step();
  EXPECT_FALSE(h.running());
}

TEST_F(SchedulerTest, InvokeZeroFiresNextFrameEvenWhileDisabled) {
  timer->Invoke("Fire", 0);
  EXPECT_EQ(timer->fired, 0);  // never inside the call
  EXPECT_TRUE(timer->IsInvoking("Fire"));
  timer->SetEnabled(false);
  timer->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(timer->fired, 1);
  EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(SchedulerTest, CancelInvokeAndLaterInvokeWins) {
  timer->Invoke("Fire", 0.25f);
  timer->CancelInvoke();
  timer->Invoke("Fire", 0.5f);
  RunFor(0.25);
  EXPECT_EQ(timer->fired, 0);
  RunFor(0.25);
  EXPECT_EQ(timer->fired, 1);
  timer->Invoke("Fire", 0.1f);
  timer->CancelInvoke("Fire");
  RunFor(0.5);
  EXPECT_EQ(timer->fired, 1);
}

TEST_F(SchedulerTest, InvokeUnknownMethodIsAnError) {
  timer->Invoke("Missing", 0);
  EXPECT_EQ(log.CountContaining("Trying to Invoke method: Timer.Missing couldn't be called."), 1);
  EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(SchedulerTest, InvokeRepeatingKeepsPeriodOverUnevenFrames) {
  // First at 0.25, then every 0.5: due at 0.25, 0.75, 1.25, 1.75.
  timer->InvokeRepeating("Fire", 0.25f, 0.5f);
  std::vector<double> firedAt;
  const double frames[] = {0.125, 0.1875, 0.25, 0.0625, 0.5, 0.125, 0.125, 0.375, 0.0625};
  int last = 0;
  for (double dt : frames) {
    Step(dt);
    if (timer->fired != last) {
      firedAt.push_back(now());
      last = timer->fired;
    }
  }
  // Frame ends: .125 .3125 .5625 .625 1.125 1.25 1.375 1.75 1.8125; at most one per frame.
  EXPECT_THAT(firedAt, ElementsAre(0.3125, 1.125, 1.25, 1.75));
}

TEST_F(SchedulerTest, RealTimeWaitIgnoresTimeScaleAndGameTimeFollowsIt) {
  Time::SetTimeScale(0.5f);
  RunFor(1);
  EXPECT_DOUBLE_EQ(engine().time().time, 0.5);
  EXPECT_DOUBLE_EQ(engine().time().realtimeSinceStartup, 1.0);
  EXPECT_EQ(engine().time().fixedStepCount, 25u);  // 0.02 s steps of game time
}

}  // namespace
}  // namespace engine
