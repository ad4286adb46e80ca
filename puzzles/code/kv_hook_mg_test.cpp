#include "puzzles/code/kv_hook_mg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

// Hook h locks the hooks that list it: H1 is held by H0, H2 by H0 and H1, H4 by H2.
const std::vector<std::vector<int>> kHookLocks = {{}, {0}, {0, 1}, {}, {2}};

engine::Vector3 HookAt(int h) { return {2.f * float(h) - 4, 0, 0}; }

// The hooks as a zoom zone lays them out: "Hook<h>" (boxes) in a row at y 0, each put back with
// a pause of `resetTime`.
std::string HookBoard(float resetTime = 0.5f, const std::vector<std::vector<int>>& locks = kHookLocks) {
  Json objects = Json::array(), hooks = Json::array();
  for (size_t h = 0; h < locks.size(); ++h) {
    const engine::Vector3 at = HookAt(int(h));
    objects.push_back({{"id", "hook" + std::to_string(h)},
                       {"name", "Hook" + std::to_string(h)},
                       {"position", {at.x, at.y, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}}});
    Json lockedBy = Json::array();
    for (int l : locks[h]) lockedBy.push_back(GridBoard::Ref("hook" + std::to_string(l)));
    hooks.push_back({{"obj", GridBoard::Ref("hook" + std::to_string(h))}, {"lockedBy", lockedBy}, {"resetTime", resetTime}});
  }
  objects.push_back({{"name", "Hooks"}, {"components", {{{"type", "KvHookMg"}, {"fields", {{"hook", hooks}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// Two hooks, the second held by the first. The lock step taps the second while the first is on.
MINIGAME_CONTRACT(KvHookMg, {.board = HookBoard(0.5f, {{}, {0}}),
                             .solve = [](MinigameHarness& h, KvHookMg&) {
                               h.TapAt(HookAt(0));
                               h.TapAt(HookAt(1));
                             },
                             .lock = [](MinigameHarness& h, KvHookMg&) { h.TapAt(HookAt(1)); }});

class HookMgTest : public MinigameHarness {
 public:
  KvHookMg* Board(float resetTime = 0.5f) {
    hooks = AuthorComponent<KvHookMg>(HookBoard(resetTime));
    if (!hooks) return nullptr;
    AddMarker(&hooks->gameObject(), "Hooks");
    AddStrayPuzzle();
    Note(hooks->onClick, "onClick");
    Note(hooks->onFinish, "onFinish");
    Note(hooks->onWrong, "onWrong");
    for (size_t h = 0; h < hooks->hook.size(); ++h) {
      Note(hooks->hook[h].onCorrect, "off" + std::to_string(h));
      Note(hooks->hook[h].onWrong, "back" + std::to_string(h));
    }
    Step();
    return hooks;
  }
  void Take(int h) {
    TapAt(HookAt(h));
    RunUntil([&] { return InputUnlocked(); }, 3);
  }
  // A tap on a locked hook: the time input stays locked.
  double WrongPick(int h) {
    const double start = now();
    PressAt(HookAt(h));
    EXPECT_TRUE(InputLocked());
    RunUntil([&] { return InputUnlocked(); }, 3);
    const double locked = now() - start;
    ReleaseTouch();
    return locked;
  }

  KvHookMg* hooks = nullptr;
};

TEST_F(HookMgTest, HooksComeOffOnlyWhenTheirLockersAreOffAndTheLastFinishes) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Take(3);  // no lockers: free at any time
  Take(0);
  Take(0);  // already off: nothing, no event
  Take(1);
  Take(2);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "off3", "onClick", "off0", "onClick", "off1", "onClick", "off2"));
  Take(4);
  EXPECT_THAT(journal, ElementsAre("onClick", "off4", "onFinish", "complete Hooks"));
  EXPECT_TRUE(log.Contains("<color=yellow>ZAVRSIO MG</color>"));
  EXPECT_FALSE(hooks->canClick);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 6);
}

TEST_F(HookMgTest, ALockedPickPutsTheHooksBackInReverseArrayOrder) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Take(3);
  Take(0);
  Take(1);  // taken off in the order 3, 0, 1
  TakeJournal();
  const double locked = WrongPick(4);  // held by hook 2, which is still on
  EXPECT_THAT(journal, ElementsAre("onClick", "onWrong", "back3", "back1", "back0"));
  EXPECT_NEAR(locked, 1.5, 2 * kFrame);  // three reset times of 0.5 s
  for (const auto& h : hooks->hook) EXPECT_FALSE(h.clicked);
  EXPECT_EQ(hooks->currentClick, 0);
  Take(2);
  EXPECT_EQ(Count("off2"), 0);  // locked again: its lockers are back on
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(HookMgTest, InputStaysLockedAtLeastTheShortestResetTime) {
  struct Case {
    float resetTime;
    std::vector<int> off;  // hooks taken off first
    double locked;
  };
  const Case cases[] = {{0.1f, {0, 1, 3}, 1.2}, {0.5f, {}, 1.2}, {0.5f, {0, 3}, 1.2}, {0.5f, {0, 1, 3}, 1.5}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.resetTime), nullptr);
    for (int h : c.off) Take(h);
    TakeJournal();
    // Each wait ends at the first frame past it, so a few frames more are "about" the time.
    const double locked = WrongPick(4);
    EXPECT_GE(locked, c.locked - 1e-6) << c.resetTime << " after " << c.off.size();
    EXPECT_LE(locked, c.locked + 4 * kFrame) << c.resetTime << " after " << c.off.size();
    EXPECT_EQ(Count("onWrong"), 1);
    EXPECT_EQ(stray->presses, int(c.off.size()) + 1);
    scene().DestroyImmediate(&hooks->gameObject());
    for (int h = 0; h < 5; ++h)
      if (auto* o = scene().Find("Hook" + std::to_string(h))) scene().DestroyImmediate(o);
    scene().DestroyImmediate(&stray->gameObject());
  }
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(HookMgTest, APenaltyCutShortByTheZoneClosingPutsTheHooksBackAtOnce) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Take(0);
  Take(1);
  Take(3);
  PressAt(HookAt(4));
  RunFor(0.2);  // hook 3 is back, 1 and 0 are not yet
  EXPECT_TRUE(hooks->hook[0].clicked);
  EXPECT_FALSE(hooks->hook[3].clicked);
  hooks->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  hooks->gameObject().SetActive(true);
  ReleaseTouch();
  for (const auto& h : hooks->hook) EXPECT_FALSE(h.clicked);
  EXPECT_EQ(Count("back0"), 1);
  for (int h : {0, 1, 2, 3, 4}) Take(h);
  EXPECT_EQ(Count("complete Hooks"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
