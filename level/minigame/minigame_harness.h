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
// Touches, one call per frame played (each call steps the engine); `finger` 0 unless given:
//   PressAt(world, finger)          the finger goes down at a world point
//   HoldFor(frames)                 it stays still (the puzzle hears a hold every frame)
//   DragTo(world, frames, finger)   it moves evenly to a world point, one move per frame
//   DragAround(centre, degrees, frames, finger)
//                                   it moves along the circle about `centre` through its place,
//                                   by `degrees` (positive: counter-clockwise), one step per frame
//   ReleaseTouch(finger)            it is lifted
//   TapAt(world)                    press, then release in the next frame
//   TapEmpty()                      a tap where no collider is (EmptyPoint()): the empty hit
//   Press(px), Move(px), Release() (from TouchFixture) do the same in screen pixels; Px(x, y)
//   gives the pixel of a world point. A second finger (1) reaches the touch reader as on a phone:
//   two fingers pinch the room camera; only one finger reaches the minigames.
// Reactions: SubscribeReactions() makes every reaction component listen, as the level's set-up
// does; Broadcast(id, type) is the reaction broadcast the task script raises.
//
// Clock and randomness: frames of 1/64 s (Step, RunFrames, RunFor; RunUntil(condition, seconds)
// steps until the condition holds); the random source is seeded with 1 before every test, Seed()
// reseeds it. Class-wide minigame state (MINIGAME_CLASS_STATE) is reset before every test.
//
// Results: `journal` records, in order, every completion the host reports ("complete <id>"),
// every skip ("skip <id>") and every event list entry added with Note() ("<text>"); `log` holds
// the log lines. Note(list, "onFinish") on a puzzle's list and the host's report tell their order.
// InputLocked() / InputUnlocked() test the global input lock (EXPECT_TRUE(InputUnlocked())).
//
// Authoring: Author(json) builds a content document the way level content is loaded (fields by
// name through the type registry, {"ref": id} links, "templates" kept out of the scene for
// copying), wakes it and returns its first root. A broken document fails the test with the
// loader's line and returns null. GridBoard builds the document of a board of cells in rows and
// columns (see below), so that a test does not concatenate JSON by hand.
//
// A puzzle test: the board from its authored layout, its marker, an unrelated puzzle beside it,
// the empty hit, and the lock state at the end:
//
//   class SokobanTest : public MinigameHarness {};
//   TEST_F(SokobanTest, PushingTheLastBoxOntoItsTargetFinishesOnce) {
//     auto* board = AuthorComponent<KvSokoban>(kBoard);
//     AddMarker(&board->gameObject(), "Sokoban");   // the minigame marker, made current
//     AddStrayPuzzle();                               // an unrelated registered minigame
//     RunFrames(1);                                   // the board sets itself up (Start)
//     TapEmpty();                                     // an empty hit changes nothing
//     TapAt({1, 0, 0});
//     EXPECT_THAT(journal, ElementsAre("complete Sokoban"));
//     EXPECT_TRUE(InputUnlocked());
//     EXPECT_EQ(stray->presses, 2);                  // every touch reached the other puzzle too
//   }
//
// A puzzle class joins the shared contract test with one line in its own test file
// (puzzles/common/minigame_contract.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "level/events/kv_event_controller.h"
#include "level/events/kv_event_system.h"
#include "level/level_test_fixture.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "shell/gameplay_screen.h"

namespace minigame_testing {

// JSON of authored documents, keys in the order written.
using Json = nlohmann::ordered_json;

// An unrelated registered minigame: a 1 x 1 box of its own; it counts what it hears and changes
// nothing.
class StrayPuzzle : public MiniGameInputController {
  ENGINE_TYPE(StrayPuzzle, MiniGameInputController)

 public:
  int presses = 0, holds = 0, releases = 0;
  // Presses that hit its own box.
  int pressesOnIt = 0;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hit) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D hit) override;
};

// The document of a board of cells in rows and columns. Cell n = (r, c), n = r * cols + c, is an
// object named "<prefix><n>" with the ref id "<prefix-lowercase><n>" (CellId) at
// origin + (c * spacing.x, -r * spacing.y) under the holder object, with a 1 x 1 box collider.
//
//   GridBoard grid(2, 3);                               // "Cell0" .. "Cell5", ids "cell0" ..
//   grid.Origin({-1.5f, 0.75f}).Spacing(1.5f);
//   grid.Piece(1, "B", {{{"type", "SpriteRenderer"}}});  // a child "B" of cell 1
//   Json slots = Json::array();
//   for (int n = 0; n < grid.count(); ++n) slots.push_back({{"slotPosition", grid.CellRef(n)}});
//   auto* board = AuthorComponent<KvEmptySlotPuzzle>(grid.Document(
//       {{"type", "KvEmptySlotPuzzle"}, {"fields", {{"SlotParent", GridBoard::Ref("cells")}, {"puzzleSlot", slots}}}}));
//
// Document() puts the holder ("Cells", id "cells") first and the board object ("Board", with the
// given components) after it; Author returns the holder, AuthorComponent finds the board's.
class GridBoard {
 public:
  GridBoard(int rows, int cols, std::string prefix = "Cell");

  GridBoard& Origin(engine::Vector2 origin);
  GridBoard& Spacing(float both);
  GridBoard& Spacing(engine::Vector2 spacing);
  // The holder's name and id.
  GridBoard& Holder(std::string name, std::string id);
  // Extra components on every cell (after its box collider), e.g. {{"type", "SpriteRenderer"}}.
  GridBoard& CellComponents(Json components);
  // A child object of cell n, with components; several pieces of a cell keep their order.
  GridBoard& Piece(int n, std::string name, Json components = Json::array());
  // More root objects after the board (buttons, markers).
  GridBoard& Extra(Json object);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int count() const { return rows_ * cols_; }
  engine::Vector3 At(int n) const;
  engine::Vector3 At(int r, int c) const { return At(r * cols_ + c); }
  std::string CellName(int n) const;
  std::string CellId(int n) const;
  Json CellRef(int n) const { return Ref(CellId(n)); }
  // Every cell's ref, in cell order.
  Json CellRefs() const;
  static Json Ref(std::string id) { return Json{{"ref", std::move(id)}}; }

  // The document: the holder with its cells, the board object with `boardComponent` (one
  // component or an array of them), then the extras.
  std::string Document(const Json& boardComponent, std::string boardName = "Board") const;

 private:
  int rows_, cols_;
  std::string prefix_;
  engine::Vector2 origin_{}, spacing_{1, 1};
  std::string holderName_ = "Cells", holderId_ = "cells";
  Json cellComponents_ = Json::array();
  std::map<int, Json> pieces_;
  Json extras_ = Json::array();
};

class MinigameHarness : public level_testing::TouchFixture {
 public:
  MinigameHarness();
  ~MinigameHarness() override;

  // The clock and the scene, also for the steps of a contract case.
  using EngineFixture::Create;
  using EngineFixture::now;
  using EngineFixture::RunFor;
  using EngineFixture::RunFrames;
  using EngineFixture::scene;
  using EngineFixture::Step;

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
  void PressAt(engine::Vector3 world, int finger = 0);
  void HoldFor(int frames);
  void DragTo(engine::Vector3 world, int frames = 1, int finger = 0);
  void DragAround(engine::Vector3 centre, float degrees, int frames = 8, int finger = 0);
  void ReleaseTouch(int finger = 0);
  void TapAt(engine::Vector3 world);
  // A press and release at EmptyPoint(); fails the test when a collider is there.
  void TapEmpty();
  // A world point on the screen, away from every board: the bottom right corner.
  static engine::Vector3 EmptyPoint() { return {7.75f, -3.75f, 0}; }
  // The world point of a finger (where it went down or last moved).
  engine::Vector3 FingerAt(int finger = 0) const;

  // ---- authored wiring ----
  // The call a room's event list makes: `method` on `target` by name through the type registry
  // (on a scene object, on its components), with `arg` when given; for one argument, a field or
  // property of that name when there is no such method. Fails the test when there is neither.
  void CallByName(engine::Object& target, const std::string& method, std::optional<engine::Value> arg = std::nullopt);

  // ---- reactions ----
  // Every reaction component in the scene listens to the reaction broadcast, as the level's
  // set-up makes them; then the broadcast of `id` with `type` (the level's task script's).
  void SubscribeReactions();
  void Broadcast(const std::string& id, ReactionObject::CompletionType type = ReactionObject::CompletionType::Normal);

  // ---- clock ----
  // Steps frames until `condition` holds, at most `seconds` of game time; whether it holds.
  bool RunUntil(const std::function<bool()>& condition, double seconds);

  // ---- the input lock and the other puzzle ----
  ::testing::AssertionResult InputLocked() const;
  ::testing::AssertionResult InputUnlocked() const;
  // An unrelated registered minigame with its box at `world` (the top left corner by default).
  StrayPuzzle* AddStrayPuzzle(engine::Vector3 world = {-7.5f, 3.5f, 0});

  // ---- randomness ----
  static void Seed(uint64_t seed);

  // ---- authored content ----
  engine::SceneObject* Author(std::string_view json);
  // The same, adding every root of the document to `roots`.
  engine::SceneObject* Author(std::string_view json, std::vector<engine::SceneObject*>* roots);
  // The first component of type T in the trees of the authored document's roots (a Json
  // document goes as json.dump()).
  template <class T>
  T* AuthorComponent(std::string_view json) {
    std::vector<engine::SceneObject*> roots;
    if (!Author(json, &roots)) return nullptr;
    for (engine::SceneObject* root : roots)
      if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
  }
  // A template of an authored document by name; null when none.
  engine::SceneObject* Template(std::string_view name) const;

  MinigameController* host = nullptr;
  KvEventController* events = nullptr;
  GameplayScreen* screen = nullptr;
  // The latest marker of AddMarker and puzzle of AddStrayPuzzle.
  MinigameObject* marker = nullptr;
  StrayPuzzle* stray = nullptr;
  std::vector<std::string> journal;

 private:
  void MoveFinger(int finger, engine::Vector3 world);

  std::unique_ptr<engine::Scene> templates_;
  std::vector<std::unique_ptr<engine::Asset>> assets_;
  engine::SceneObject* templateHolder_ = nullptr;
  std::map<int, engine::Vector2> fingerPx_;
};

}  // namespace minigame_testing
