#pragma once

// Test support of the sequence puzzles: touchable objects laid out as a room wires them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "level/minigame/minigame_harness.h"

namespace minigame_testing {

// An object `name` (ref id `id`) at `at` with a 1 x 1 box collider and a Button whose tap calls
// `method` of the component with ref id `target`, passing the object itself: the way a room
// wires a tap on a piece into a puzzle that reads no touches. `children` go below it.
inline Json WiredObject(const std::string& id, const std::string& name, engine::Vector3 at, const std::string& target,
                        const std::string& method, Json children = Json::array()) {
  Json call{{"target", GridBoard::Ref(target)}, {"method", method}, {"arg", GridBoard::Ref(id)}};
  Json o{{"id", id},
         {"name", name},
         {"position", {at.x, at.y, at.z}},
         {"components", {{{"type", "BoxCollider2D"}}, {{"type", "Button"}, {"fields", {{"onClick", {call}}}}}}}};
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

// The same wiring through the input hub: a room interactable (its collection named `name`) whose
// KvTransform fires `onMouseDown` at the press; unlike a Button it waits while input is locked.
inline Json HubWiredObject(const std::string& id, const std::string& name, engine::Vector3 at, const std::string& target,
                           const std::string& method) {
  Json call{{"target", GridBoard::Ref(target)}, {"method", method}, {"arg", GridBoard::Ref(id)}};
  return {{"id", id},
          {"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{{"type", "BoxCollider2D"}},
            {{"type", "InteractableCollection"}, {"fields", {{"interactableName", name}}}},
            {{"type", "KvTransform"}, {"fields", {{"onMouseDown", {{"events", {{{"eventToInvoke", {call}}}}}}}}}}}}};
}

// An object `name` (ref id `id`) at `at` with a 1 x 1 box collider: a piece the puzzle's own
// presses find.
inline Json BoxObject(const std::string& id, const std::string& name, engine::Vector3 at) {
  return {{"id", id}, {"name", name}, {"position", {at.x, at.y, at.z}}, {"components", {{{"type", "BoxCollider2D"}}}}};
}

// A plain child object, active or not.
inline Json ChildObject(const std::string& name, bool active = true) { return {{"name", name}, {"active", active}}; }

// Calls a registered method by name, as authored wiring does; fails the test when there is none.
inline void CallByName(engine::Object& target, const std::string& method,
                       std::initializer_list<engine::Value> args = {}) {
  const std::vector<engine::Value> values(args);
  const engine::MethodInfo* m = target.GetType().FindMethod(method, int(values.size()));
  ASSERT_NE(m, nullptr) << "no method " << method << " on " << target.GetType().name();
  const engine::MethodResult r = m->call(&target, std::span<const engine::Value>(values));
  ASSERT_FALSE(r.error) << method << ": " << r.error->ToString();
}

// A harness for boards of pieces touched by name: O1, O2 and O3 in a row at x -2, 0 and 2, and
// whatever else a test adds to `piecesAt`.
class NamedPiecesHarness : public MinigameHarness {
 public:
  // Taps each piece named (names apart by spaces) in turn, waiting `settle` seconds after each;
  // with `noteTouches` each name goes into the journal before its tap. How many.
  int Touches(const std::string& names, double settle = 0) {
    std::istringstream in(names);
    int n = 0;
    for (std::string name; in >> name; ++n) {
      if (noteTouches) journal.push_back(name);
      TapAt(piecesAt.at(name));
      if (settle > 0) RunFor(settle);
    }
    return n;
  }
  // Destroys the roots named and the stray puzzle; the journal and the log start empty.
  void ClearBoard(std::initializer_list<const char*> roots) {
    for (const char* name : roots) scene().DestroyImmediate(scene().Find(name));
    scene().DestroyImmediate(scene().Find("Stray puzzle"));
    journal.clear();
    log.Clear();
  }
  static std::vector<std::string> Names(const std::vector<engine::Ref<engine::SceneObject>>& objects) {
    std::vector<std::string> out;
    for (const auto& o : objects) out.push_back(o ? o->name() : "none");
    return out;
  }

  std::map<std::string, engine::Vector3> piecesAt{{"O1", {-2, 0, 0}}, {"O2", {0, 0, 0}}, {"O3", {2, 0, 0}}};
  bool noteTouches = true;
};

}  // namespace minigame_testing
