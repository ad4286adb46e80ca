#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A pattern lock on a board of nodes. The first node may be any; every further one must neighbour
// some node already chosen (any of them, not only the last). Choosing a node lights its marker
// and draws a line to each chosen neighbour (copies of the upright `line` sprite under
// `lineContainer`); choosing a chosen node again takes it back with every line that touches it.
// When `numberOfClicks` nodes are chosen the choice is judged as a set: all of them flagged
// `correct` turns every line green, fires `onFinish` and finishes the minigame through the marker
// on this object (input closed for good); otherwise the lines turn red, `onWrong` fires and the
// board waits, its second markers on, for authored wiring to call DeactivateSelectedObject (a
// choice left listed is judged again at the next accepted press). Either way the lit markers go
// out. No input lock.
class KvConnectNeighbors : public MiniGameInputController {
  ENGINE_TYPE(KvConnectNeighbors, MiniGameInputController)

 public:
  // One node.
  struct Obj {
    ENGINE_RECORD(Obj)

    engine::Ref<engine::SceneObject> button;            // its collider object
    engine::Ref<engine::SceneObject> objectToActivate;  // the lit marker: on while chosen
    engine::Ref<engine::SceneObject> objectWrong;       // switched with it, left on after a judgment
    bool correct = false;                               // belongs to the pattern
    std::vector<engine::Ref<engine::SceneObject>> neighbor;  // the neighbours' buttons
    std::vector<engine::Ref<engine::SceneObject>> lines;     // the lines touching it (run time)
  };

  int numberOfClicks = 5;
  engine::Ref<engine::SceneObject> line;  // template: its length along its vertical axis
  engine::Ref<engine::SceneObject> lineContainer;
  std::vector<Obj> obj;
  KvEventSystem onClick;  // every press on a node, before the neighbour rule
  KvEventSystem onFinish;
  KvEventSystem onWrong;

  // ---- run time ----
  bool canClick = true;  // false while a press is handled, and for good after a right choice
  std::vector<int> indicesOfActiveObj;  // in the order chosen
  std::vector<engine::Ref<engine::SpriteRenderer>> lines;  // the picture of every line drawn

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Clears the board after a judgment: called by authored wiring (typically after onWrong).
  void DeactivateSelectedObject();

  void OnClick(int objId);
  bool IsNeighbor(int id) const;
  void AddLines(int id);
  // Node `id`'s lines are destroyed and forgotten.
  void DeleteLines(int id);
  void WinCheck();
  // The node whose button is `button`, or -1.
  int ObjectId(const engine::SceneObject* button) const;
  void ColorLines(engine::Color color);
  // Every chosen node's lit marker off.
  void DeactivateObjects();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }

 private:
  bool Lit(int id) const;
  bool Chosen(int id) const;
};
