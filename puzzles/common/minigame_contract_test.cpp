/*
 * Runs the same checks over each registered contract case and then compares the case table with
 * the type registry. The fixture authors a case's board, finds the minigame in it and hangs a
 * marker on its object; the tests then drive it through the case's solve and lock steps and read
 * the results from the journal and the input lock. A case without a step skips the tests that need
 * it. The cases must be registered before the suite is instantiated, because the parameters are
 * pointers into the table.
 */
#include "puzzles/common/minigame_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "level/minigame/kv_counter.h"

namespace minigame_testing {

// The counter minigame of the level runtime takes no touches; its tests live with the level's.
MINIGAME_CONTRACT(KvCounter, {.board = R"({"objects": [{"name": "Counter", "components": [
                                  {"type": "KvCounter", "fields": {"counter": {"startingCounterValue": 2}}}]}]})",
                              .solve = [](MinigameHarness&, KvCounter& c) {
                                // One call for each unit of the starting value, 2.
                                c.DecreseCounter();
                                c.DecreseCounter();
                              }});

namespace {

constexpr const char* kContractId = "Contract";
// The journal line that counts as one report. It ends in the text of kContractId, so the two must
// change together.
constexpr const char* kReported = "complete Contract";

// Becomes the suffix of the test name, where gtest demands uniqueness: two classes with the same
// short name would collide even if their full names differ.
std::string ContractCaseName(const ContractCase& c) { return c.type().name(); }

// What an empty hit must leave as it was: the class's fields, every object's placement (but the
// idle ones') and activity, and the input lock.
std::string ContractSnapshot(const engine::Scene& scene, const MiniGameInputController& m, bool inputOn,
                     const std::vector<std::string>& idle) {
  std::ostringstream out;
  for (const engine::FieldInfo* f : m.GetType().AllFields()) out << f->name << " = " << f->get(&m).ToString() << "\n";
  // An explicit stack walks the hierarchy. Each entry carries the path from its root, so a
  // difference in the text names the object that changed.
  std::vector<std::pair<const engine::SceneObject*, std::string>> stack;
  for (const engine::SceneObject* root : scene.roots()) stack.emplace_back(root, root->name());
  while (!stack.empty()) {
    // Copied, not bound by reference: pop_back destroys the entry, and the path is still needed
    // for the children.
    auto [o, path] = stack.back();
    stack.pop_back();
    const engine::Transform& t = o->transform();
    out << path << (o->activeSelf() ? "" : " (inactive)");
    // Matched by name, not path, so every object with an idle name loses its placement from the
    // text; its activity is still written.
    if (std::find(idle.begin(), idle.end(), o->name()) == idle.end()) {
      const engine::Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
      out << " at " << p.x << " " << p.y << " " << p.z << " turned " << e.x << " " << e.y << " " << e.z << " scaled "
          << s.x << " " << s.y << " " << s.z;
    }
    out << "\n";
    for (const engine::SceneObject* child : t.children()) stack.emplace_back(child, path + "/" + child->name());
  }
  out << "input " << (inputOn ? "on" : "off") << "\n";
  return out.str();
}

class MinigameContract : public MinigameHarness, public ::testing::WithParamInterface<const ContractCase*> {
 public:
  void SetUp() override {
    const ContractCase& c = *GetParam();
    const engine::TypeInfo& type = c.type();
    std::vector<engine::SceneObject*> roots;
    // Seeded before authoring so that random draws made while the board is set up repeat from run
    // to run.
    Seed(c.seed);
    ASSERT_NE(Author(c.board, &roots), nullptr) << c.where;
    // The type descriptors are compared by address, so a subclass of the case's class does not
    // match. The inner break leaves only the loop over one root; the check after it ends the
    // search. A fatal failure here keeps gtest from running the test body, so the tests can use
    // the minigame without a null check.
    for (engine::SceneObject* root : roots) {
      for (MiniGameInputController* m : root->GetComponentsInChildren<MiniGameInputController>(true))
        if (&m->GetType() == &type) {
          minigame = m;
          break;
        }
      if (minigame) break;
    }
    ASSERT_NE(minigame, nullptr) << c.where << ": the board holds no " << type.name();
    AddMarker(&minigame->gameObject(), kContractId);
    AddStrayPuzzle();
    RunFrames(1);
  }

  const ContractCase& Case() const { return *GetParam(); }
  // The marker active and current again: the zone opened once more, in the same play.
  void Reopen() {
    marker->isActive = true;
    host->SetMinigame(marker);
  }
  // FinishMinigame(includeEvents) as authored wiring calls it: through the registry.
  void FinishByWiring(bool includeEvents) {
    // Looked up by name and argument count. A failed assertion returns from this helper only, and
    // the calling test goes on.
    const engine::MethodInfo* finish = minigame->GetType().FindMethod("FinishMinigame", 1);
    ASSERT_NE(finish, nullptr) << "no FinishMinigame for the scene wiring";
    const engine::Value arg(includeEvents);
    finish->call(minigame, std::span<const engine::Value>(&arg, 1));
    RunFor(Case().settle);
  }
  // Callers check that the case has a solve step first, since calling an empty std::function
  // throws.
  void Solve() {
    Case().solve(*this, *minigame);
    RunFor(Case().settle);
  }
  // Checks both the global lock and its holder, so a lock taken by something else does not pass as
  // the board's own. Its assertions leave only this function, hence ASSERT_NO_FATAL_FAILURE around
  // calls that have further steps behind them.
  void StartLockingMove() {
    Case().lock(*this, *minigame);
    ASSERT_TRUE(InputLocked()) << Case().where << ": the lock step took no lock";
    ASSERT_TRUE(minigame->holdsInputLock()) << Case().where << ": the lock was taken, but not by the board";
  }

  MiniGameInputController* minigame = nullptr;
};

TEST_P(MinigameContract, AnEmptyPressAndReleaseChangeNothing) {
  RunFor(Case().settle);  // whatever the set-up started has ended
  // Drops what the set-up wrote, so that the journal check at the end sees the touches' effects
  // alone.
  TakeJournal();
  const std::string before = ContractSnapshot(scene(), *minigame, !InputLocked(), Case().idle);
  PressAt(EmptyPoint());
  HoldFor(2);
  ReleaseTouch();
  TapEmpty();
  EXPECT_EQ(ContractSnapshot(scene(), *minigame, !InputLocked(), Case().idle), before);
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{});
  // One press from PressAt and one from TapEmpty; the hold adds none.
  EXPECT_EQ(stray->presses, 2);  // every touch reached the other puzzle as well
  EXPECT_GE(stray->releases, 2);  // a board that locks input for a moment lifts the finger early
}

TEST_P(MinigameContract, FinishMinigameReportsOncePerPlay) {
  FinishByWiring(true);
  EXPECT_EQ(Count(kReported), 1);
  EXPECT_TRUE(minigame->finished());
  Reopen();
  FinishByWiring(true);
  // Both argument values are tried after the reopening, since neither may produce a second report.
  FinishByWiring(false);
  EXPECT_EQ(Count(kReported), 1);
}

TEST_P(MinigameContract, ASolveReportsOnceAndALaterFinishMinigameNothing) {
  if (!Case().solve) GTEST_SKIP() << "no solve from a minimal board";
  Solve();
  EXPECT_EQ(Count(kReported), 1) << Case().where;
  Reopen();
  FinishByWiring(true);
  EXPECT_EQ(Count(kReported), 1);
}

TEST_P(MinigameContract, FinishMinigameThenASolveReportsOnce) {
  if (!Case().solve) GTEST_SKIP() << "no solve from a minimal board";
  FinishByWiring(true);
  ASSERT_EQ(Count(kReported), 1);
  // The whole journal is kept, not just the number of reports: completion events fired a second
  // time would leave that number at 1.
  const std::vector<std::string> finished = journal;
  Reopen();
  Solve();
  EXPECT_EQ(journal, finished) << "the solve after the finish reported again or fired its completion list";
}

TEST_P(MinigameContract, ABoardDisabledMidMoveGivesTheLockBack) {
  if (!Case().lock) GTEST_SKIP() << "never holds the input lock";
  ASSERT_NO_FATAL_FAILURE(StartLockingMove());
  // No frame runs between this call and the checks, so the lock has to come back within the call
  // itself, not at a later update.
  minigame->SetEnabled(false);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_FALSE(minigame->holdsInputLock());
}

TEST_P(MinigameContract, ABoardDeactivatedMidMoveGivesTheLockBackAndPlaysOnAfterwards) {
  if (!Case().lock) GTEST_SKIP() << "never holds the input lock";
  ASSERT_NO_FATAL_FAILURE(StartLockingMove());
  minigame->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  minigame->gameObject().SetActive(true);
  Step();
  // Nothing follows, so a fatal failure inside needs no wrapper to stop the test.
  StartLockingMove();  // its busy latches were cleared
}

TEST_P(MinigameContract, AMoveLeftAloneGivesTheLockBackAtItsEnd) {
  if (!Case().lock) GTEST_SKIP() << "never holds the input lock";
  ASSERT_NO_FATAL_FAILURE(StartLockingMove());
  EXPECT_TRUE(RunUntil([&] { return !InputLocked(); }, Case().settle)) << "still locked after " << Case().settle << " s";
  EXPECT_FALSE(minigame->holdsInputLock());
}

// Holds addresses of the table's elements; a case added afterwards could reallocate the vector and
// leave them dangling. gtest evaluates the generator during its initialisation, after the static
// registrars of the linked test files have run.
std::vector<const ContractCase*> AllContractCases() {
  std::vector<const ContractCase*> all;
  for (const ContractCase& c : ContractCases()) all.push_back(&c);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Minigames, MinigameContract, ::testing::ValuesIn(AllContractCases()),
                         [](const ::testing::TestParamInfo<const ContractCase*>& info) { return ContractCaseName(*info.param); });

// Every registered minigame class has exactly one case: a class added without one fails here.
TEST(MinigameContractTable, EveryMinigameClassHasOneCase) {
  const engine::TypeInfo& base = engine::TypeOf<MiniGameInputController>();
  // A multiset, so that a class registered twice counts 2 instead of merging into one entry.
  std::multiset<std::string> cased;
  for (const ContractCase& c : ContractCases()) cased.insert(c.type().fullName());
  std::vector<std::string> missing, twice;
  for (const engine::TypeInfo* t : engine::TypeRegistry::All()) {
    if (t->kind() != engine::TypeKind::Component || !t->IsSubclassOf(base) || !t->canCreate()) continue;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (t->fullName().rfind("minigame_testing::", 0) == 0) continue;
    const size_t n = cased.count(t->fullName());
    if (n == 0) missing.push_back(t->fullName());
    if (n > 1) twice.push_back(t->fullName());
  }
  std::sort(missing.begin(), missing.end());
  // ADD_FAILURE does not stop the test, so one run lists every class at fault.
  for (const std::string& name : missing)
    ADD_FAILURE() << name << " has no contract case: add MINIGAME_CONTRACT(" << name
                  << ", {...}) to its test file (puzzles/common/minigame_contract.h)";
  for (const std::string& name : twice) ADD_FAILURE() << name << " has more than one contract case";
  // With an empty registry the loops above would find nothing to report and pass; this floor fails
  // if registrations drop out in bulk.
  EXPECT_GE(ContractCases().size(), 14u);
}

}  // namespace
}  // namespace minigame_testing
