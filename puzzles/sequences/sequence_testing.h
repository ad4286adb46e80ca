#pragma once

// Test support of the sequence puzzles: touchable objects laid out as a room wires them.

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// A plain child object, active or not.
inline Json ChildObject(const std::string& name, bool active = true) { return {{"name", name}, {"active", active}}; }

// Calls a registered method by name, as authored wiring does; fails the test when there is none.
inline void CallByName(engine::Object& target, const std::string& method, std::initializer_list<engine::Value> args = {}) {
  const std::vector<engine::Value> values(args);
  const engine::MethodInfo* m = target.GetType().FindMethod(method, int(values.size()));
  ASSERT_NE(m, nullptr) << "no method " << method << " on " << target.GetType().name();
  const engine::MethodResult r = m->call(&target, std::span<const engine::Value>(values));
  ASSERT_FALSE(r.error) << method << ": " << r.error->ToString();
}

}  // namespace minigame_testing
