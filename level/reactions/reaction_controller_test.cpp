#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  std::vector<double> asked;
  void TasksChanged() override { asked.push_back(engine::Engine::get().time().time); }
};

// Reaction objects whose entries last a known time: "long" 5 s, "short" 0 s.
class IdleHintTest : public LevelFixture {
 protected:
  IdleHintTest() {
    hints = CreateWith<IdleHints>("Hints");
    auto* loader = CreateWith<LevelManager>("Loader");
    auto* holder = CreateWith<AddressablesHolder>("Holder");
    loader->holders.emplace_back(holder);
    auto* r = Create("Reactions", &holder->gameObject())->AddComponent<ReactionObject>();
    Entry longOne;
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
  std::vector<double> AskedSince(double t0) {
    std::vector<double> out;
    for (double t : hints->asked) out.push_back(t - t0);
    return out;
  }
  IdleHints* hints;
};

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
  reactions->InvokeReaction("", CompletionType::Normal);
  EXPECT_THAT(heard, IsEmpty());
  RunFor(3);
  EXPECT_THAT(AskedSince(t0), ElementsAre(1));
}

TEST_F(IdleHintTest, BeforeHintLeavesTheTimerAlone) {
  reactions->InvokeReaction("long", CompletionType::BeforeHint);
  EXPECT_THAT(heard, ElementsAre("long:BeforeHint"));
  EXPECT_EQ(reactions->nextHintTime, 0);
  RunFor(10);
  EXPECT_THAT(hints->asked, IsEmpty());
}

TEST_F(IdleHintTest, UndoneRearmsLikeNormal) {
  const double t0 = now();
  reactions->InvokeReaction("long", CompletionType::Undone);
  RunFor(7);
  EXPECT_THAT(AskedSince(t0), ElementsAre(6));
}

TEST_F(IdleHintTest, AfterCancelTheStoredTimeStillBlocksEarlierSchedules) {
  const double t0 = now();
  reactions->InvokeReaction("long", CompletionType::Normal);
  reactions->CancelSchedule();
  RunFor(2);
  reactions->InvokeReaction("short", CompletionType::Normal);  // due at 3 s, before the stored 6 s
  RunFor(5);
  EXPECT_THAT(hints->asked, IsEmpty());
  reactions->InvokeReaction("short", CompletionType::Normal);  // 7 s now: past the stored time
  RunFor(2);
  EXPECT_THAT(AskedSince(t0), ElementsAre(8));
}

TEST_F(IdleHintTest, WithoutAHintServiceTheCallDoesNothing) {
  engine::DestroyImmediate(&hints->gameObject());
  reactions->InvokeReaction("short", CompletionType::Normal);
  RunFor(2);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LevelFixture, SimulatorAnnouncesItsSessionsInALoop) {
  auto* simulator = CreateWith<ReactionSimulator>("Simulator");
  simulator->sessions = {{"first", 1, 1}, {"second", 0.5f, 0.5f}};
  Step();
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
  ASSERT_GT(at.size(), 20u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.25 - 1e-9);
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
