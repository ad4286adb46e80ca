#pragma once

// The minigame test harness: every puzzle test stands on it.
//
// The scene (built by the constructor, started by two frames):
//   - the level scene of TouchFixture: a 1024 x 512 screen, a main camera of orthographic size 4
//     at z -10 (64 pixels per world unit, the screen centre at the world origin), the reaction
//     broadcast, the interaction bus, the input hub with its touch reader and a scripted touch
//     source;
//   - "Assets" with the scene event runner ("Event_Controller", KvEventController);
//   - "Minigames" with the minigame host (MinigameController);
//   - "Gameplay" with the gameplay screen (GameplayScreen).
//
// Touches, one call per frame played (each call steps the engine):
//   PressAt(world)            the finger goes down at a world point
//   HoldFor(frames)           it stays still (the puzzle hears a hold every frame)
//   DragTo(world, frames)     it moves evenly to a world point, one move per frame
//   ReleaseTouch()            it is lifted
//   TapAt(world)              press, then release in the next frame
//   Press(px), Move(px), Release() (from TouchFixture) do the same in screen pixels; Px(x, y)
//   gives the pixel of a world point.
//
// Clock and randomness: frames of 1/64 s (Step, RunFrames, RunFor); the random source is seeded
// with 1 before every test, Seed() reseeds it.
//
// Results: `journal` records, in order, every completion the host reports ("complete <id>"),
// every skip ("skip <id>") and every event list entry added with Note() ("<text>"); `log` holds
// the log lines. Note(list, "onFinish") on a puzzle's list and the host's report tell their order.
//
// Authoring: Author(json) builds a content document the way level content is loaded (fields by
// name through the type registry, {"ref": id} links, "templates" kept out of the scene for
// copying), wakes it and returns its first root. A broken document fails the test with the
// loader's line and returns null.
//
//   auto* board = AuthorComponent<KvSokoban>(R"({"objects": [{"name": "Board", "components": [...]}]})");
//   AddMarker(&board->gameObject(), "Sokoban");   // the minigame marker, made current
//   RunFrames(1);                                   // the board sets itself up (Start)
//   TapAt({1, 0, 0});
//   EXPECT_THAT(journal, ElementsAre("complete Sokoban"));

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "level/events/kv_event_controller.h"
#include "level/events/kv_event_system.h"
#include "level/level_test_fixture.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "shell/gameplay_screen.h"

namespace minigame_testing {

class MinigameHarness : public level_testing::TouchFixture {
 public:
  MinigameHarness();
  ~MinigameHarness() override;

  // ---- the minigame host ----
  // The minigame marker of `id` on the puzzle's object (with its interactable collection),
  // made the host's current minigame.
  MinigameObject* AddMarker(engine::SceneObject* puzzle, const std::string& id);
  // Adds an entry to an event list that writes `text` into the journal when it fires.
  void Note(KvEventSystem& list, std::string text);
  // Journal lines equal to `text`.
  int Count(std::string_view text) const;
  std::vector<std::string> TakeJournal();

  // ---- touches (world points; z is ignored) ----
  void PressAt(engine::Vector3 world);
  void HoldFor(int frames);
  void DragTo(engine::Vector3 world, int frames = 1);
  void ReleaseTouch();
  void TapAt(engine::Vector3 world);

  // ---- randomness ----
  static void Seed(uint64_t seed);

  // ---- authored content ----
  engine::SceneObject* Author(std::string_view json);
  // The first component of type T in the tree of the authored document's first root.
  template <class T>
  T* AuthorComponent(std::string_view json) {
    engine::SceneObject* root = Author(json);
    return root ? root->GetComponentInChildren<T>(true) : nullptr;
  }
  // A template of an authored document by name; null when none.
  engine::SceneObject* Template(std::string_view name) const;

  MinigameController* host = nullptr;
  KvEventController* events = nullptr;
  GameplayScreen* screen = nullptr;
  std::vector<std::string> journal;

 private:
  std::unique_ptr<engine::Scene> templates_;
  std::vector<std::unique_ptr<engine::Asset>> assets_;
  engine::SceneObject* templateHolder_ = nullptr;
  engine::Vector2 fingerPx_{};
};

}  // namespace minigame_testing
