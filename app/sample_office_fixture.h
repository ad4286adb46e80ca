// The fixture of the sample offices' tests: launches on a data folder of its own, an office
// reached with the offices before it marked won, scripts played as `escape-room --script` plays
// them, and the office's reactions read back from the log.

#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.h"
#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/testing/temp_folder.h"
#include "guidance/hint_manager.h"
#include "level/interactables/interactable_collection.h"
#include "level/minigame/kv_counter.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/tasks/task_collection.h"
#include "level/zones/zoom_zone_controller.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"
#include "shell/single_level.h"

namespace sample_office_testing {


using engine::Preferences;
namespace fs = std::filesystem;

constexpr double kScriptFrame = engine::HeadlessRunner::kDefaultFrame;

inline fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

// The lines the office's own reactions and the task script write, in order.
inline bool IsOfficeLine(const std::string& line) {
  for (const char* part : {"lamp lights", "The door swings open", "Minigame condition completed", "KV: Finished counter"})
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A close-up of an office of chains: its puzzles in the order they show, their lamps, and what
// each lamp logs as it lights.
struct ChainCloseUp {
  const char* name;
  std::vector<std::string> minigames;
  std::vector<std::string> lamps;
  std::vector<std::string> lines;
};
struct ChainAttempt {
  std::string wrong, right;
};

class SampleOfficeFixture : public shell_testing::ShellFixture {
 protected:
  SampleOfficeFixture() {
    engine::Paths::SetContentFolder(SourceFolder() / "content");
    UseDataFolder(data.path());
  }
  ~SampleOfficeFixture() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }

  void UseDataFolder(const fs::path& folder) {
    engine::Paths::SetDataFolder(folder);
    RestartEngine();
  }

  // A first launch on fresh saves that marks every office before this one won, as the scripts of
  // those offices leave it; the next launch's Play opens this office.
  void ReachTheOffice(const std::string& name) {
    Launch();
    ASSERT_NE(LevelOrder::instance.get(), nullptr);
    const SingleLevel* office = nullptr;
    for (const auto& level : LevelOrder::instance->defaultLevels)
      if (level->levelName == name) office = level.get();
    ASSERT_NE(office, nullptr) << name << " is not in the play order";
    for (const auto& level : LevelOrder::instance->defaultLevels) {
      if (level->levelIndex < office->levelIndex) level->SetLevelState(SingleLevel::LevelState::Completed);
      if (level.get() == office) level->SetLevelState(SingleLevel::LevelState::Active);
    }
    RestartEngine();  // quits, saving
    log.Clear();
  }

  // A launch playing `source` as `escape-room --script` does.
  void Play(std::unique_ptr<engine::ScriptedInputSource> source) {
    ASSERT_TRUE(source);
    const uint64_t last = source->lastFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    Launch(int(last) + 1);
  }
  void PlayScript(const std::string& name) {
    std::string error;
    auto source = engine::ScriptedInputSource::Load((SourceFolder() / "content/scripts" / name).string(), &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
  }
  void Launch(int frames = 180) {
    ResetStatics();
    engine::Random::InitState(1);  // a scripted launch is seeded with 1
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    RunFrames(frames, kScriptFrame);
  }

  int Finished() const { return log.Count("LEVEL FINISHED REACTION FINISH LEVEL NORMAL"); }
  std::vector<std::string> OfficeLines() const {
    std::vector<std::string> out;
    for (const engine::LogLine& line : log.lines())
      if (IsOfficeLine(line.text)) out.push_back(line.text);
    return out;
  }
  engine::SceneObject* Interactable(const std::string& name) {
    for (auto* c : scene().FindObjectsOfType<Interfaces::Interactable::InteractableCollection>(true))
      if (c->interactableName == name) return &c->gameObject();
    return nullptr;
  }
  bool LampLit(const std::string& lamp) {
    engine::SceneObject* o = scene().Find(lamp);
    return o && o->transform().Find("Lit")->gameObject().activeSelf();
  }
  const Interfaces::Tasks::SingleTask* Task(const std::string& name) const {
    const LevelManager* loader = LevelManager::instance.get();
    if (!loader || !loader->singleLevel) return nullptr;
    for (const auto& group : loader->singleLevel->taskCollection)
      for (const auto& task : group->tasks)
        if (task.taskName.find(name) != std::string::npos) return &task;
    return nullptr;
  }

  // `office` reached and its script played: the office is won once, with no error or warning
  // line. The office's own lines are then in OfficeLines().
  void WinByScript(const std::string& office, const std::string& script) {
    ReachTheOffice(office);
    PlayScript(script);
    EXPECT_EQ(Finished(), 1) << log.Dump();
    EXPECT_THAT(Preferences::GetString("LevelStateOffice01" + office),
                ::testing::AnyOf(::testing::Eq("Completed"), ::testing::Eq("FinalFinished")));
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
  }
  // The office lines of a win whose puzzles light `lamps` (their log lines, in play order) and
  // whose door opens when the counter `lock` reaches zero.
  static std::vector<std::string> WinLines(const std::vector<std::string>& lamps, const std::string& lock) {
    std::vector<std::string> lines;
    for (const std::string& lamp : lamps) {
      lines.push_back("Minigame condition completed");
      lines.push_back(lamp);
    }
    lines.push_back("KV: Finished counter on " + lock);
    lines.push_back("Minigame condition completed");
    lines.push_back("The door swings open");
    return lines;
  }
  // Plays `text` on in the running launch: its first line's frame counts from this frame.
  void PlayOn(const std::string& text, const std::string& name) {
    std::string error;
    const uint64_t now = engine::Time::frameCount();
    auto source = engine::ScriptedInputSource::Parse(std::to_string(now + 1) + " hold 1\n" + text, name, &error);
    ASSERT_TRUE(source) << error;
    const uint64_t end = source->endFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    RunFrames(int(end - now) + 1, kScriptFrame);
  }
  // More input in the running launch, its frames counted from now, played to its end (a final
  // hold included).
  void Continue(const std::string& script) {
    std::string error;
    const uint64_t now = engine::Time::frameCount();
    auto source = engine::ScriptedInputSource::Parse(std::to_string(now) + " hold 1\n" + script, "more", &error);
    ASSERT_TRUE(source) << error;
    const uint64_t last = source->endFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    RunFrames(int(last - now) + 1, kScriptFrame);
  }
  // A launch of its own into `office`, the close-up `name` of `closeUps` opened by `open` (from
  // the room), its chain walked: per puzzle, the wrong attempt wins nothing and leaves that puzzle
  // the current minigame; the right one (then `between`) lights its lamp and shows the next. After
  // the last the close-up closes, with only its own lamps lit and no error.
  void WalkChain(const std::string& office, const std::vector<ChainCloseUp>& closeUps, const char* name,
                 const std::string& open, const std::vector<ChainAttempt>& attempts, const std::string& between) {
    SCOPED_TRACE(name);
    const ChainCloseUp* closeUp = nullptr;
    for (const ChainCloseUp& u : closeUps)
      if (u.name == std::string(name)) closeUp = &u;
    ASSERT_NE(closeUp, nullptr);
    ASSERT_EQ(closeUp->minigames.size(), attempts.size());
    RestartEngine();
    log.Clear();
    Run("240 press 960 420\n+2 release\n" + open + attempts[0].wrong + "+90 hold 1\n", name);
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, office);
    for (size_t i = 0; i < attempts.size(); ++i) {
      SCOPED_TRACE(closeUp->minigames[i]);
      EXPECT_EQ(log.Count("Minigame condition completed"), int(i)) << log.Dump();
      EXPECT_FALSE(LampLit(closeUp->lamps[i]));
      EXPECT_EQ(Current(), Marker(closeUp->minigames[i])) << "the puzzle shown is not the current minigame";
      const std::string next = i + 1 < attempts.size() ? attempts[i + 1].wrong : "";
      Continue(attempts[i].right + between + next + "+90 hold 1\n");
      EXPECT_TRUE(LampLit(closeUp->lamps[i])) << log.Dump();
    }
    RunFor(1, kScriptFrame);  // the last lamp's reaction closes the close-up
    EXPECT_EQ(log.Count("Minigame condition completed"), int(attempts.size())) << log.Dump();
    for (const ChainCloseUp& u : closeUps)
      for (const std::string& lamp : u.lamps) EXPECT_EQ(LampLit(lamp), &u == closeUp) << lamp;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
  // A launch of its own from the main menu into `office`: the close-up opened by a tap at `zone`
  // (screen pixels), then `attempt`, which must win nothing: the close-up stays open with its
  // puzzle, `minigame`, as the current minigame.
  void PlayUnwinningAttempt(const std::string& office, const std::string& zone, const std::string& minigame,
                            const std::string& attempt, const std::string& name) {
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse(
        "240 press 960 420\n+2 release\n+60 press " + zone + "\n+2 release\n+60 hold 1\n" + attempt, name, &error));
    ASSERT_TRUE(error.empty()) << error;
    RunFor(1, kScriptFrame);  // the attempt's last moves and checks
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, office);
    EXPECT_TRUE(IsCurrentMinigame(minigame)) << "the open close-up's puzzle is not the current minigame";
    EXPECT_EQ(log.Count("Minigame condition completed"), 0) << log.Dump();
    EXPECT_FALSE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up closed";
  }
  // After a close-up's puzzle was solved: one puzzle finished, `lamp` alone of `lamps` lit, the
  // close-up closed by the lamp's reaction, no error.
  void ExpectSolvedAlone(const std::string& lamp, const std::vector<std::string>& lamps) {
    RunFor(2, kScriptFrame);
    EXPECT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
    for (const std::string& other : lamps) EXPECT_EQ(LampLit(other), other == lamp) << other;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
  // The minigame marker on the interactable named `minigame`, and the marker now current.
  MinigameObject* Marker(const std::string& minigame) {
    engine::SceneObject* o = Interactable(minigame);
    return o ? o->GetComponent<MinigameObject>() : nullptr;
  }
  const MinigameObject* Current() const {
    const MinigameController* host = MinigameController::instance.get();
    return host ? host->currentMinigame.get() : nullptr;
  }
  // The marker of the minigame now current is the one on the interactable named `name`.
  bool IsCurrentMinigame(const std::string& name) {
    const MinigameObject* marker = Marker(name);
    return marker && Current() == marker;
  }
  // A launch playing `script`.
  void Run(const std::string& script, const std::string& name) {
    std::string error;
    Play(engine::ScriptedInputSource::Parse(script, name, &error));
    ASSERT_TRUE(error.empty()) << error;
  }

  engine::testing::TempFolder data;
};

}  // namespace sample_office_testing
