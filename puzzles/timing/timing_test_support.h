#pragma once

// What the tests of the timing puzzles share, on top of the minigame harness.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "level/minigame/minigame_harness.h"

namespace minigame_testing {

// Calls a registered method of `target` by name, as authored wiring (a button, an event list)
// does; fails the test when the class registers no such method.
inline void CallWired(engine::Object& target, std::string_view method, std::vector<engine::Value> args = {}) {
  const engine::MethodInfo* m = target.GetType().FindMethod(method, int(args.size()));
  ASSERT_NE(m, nullptr) << target.GetType().name() << " registers no " << method << " for the scene wiring";
  m->call(&target, std::span<const engine::Value>(args.data(), args.size()));
}

// The names of the active children of a named object, in order ("" when none is active).
inline std::string ActiveChildren(const engine::Scene& scene, const std::string& parent) {
  std::string names;
  const engine::SceneObject* p = scene.Find(parent);
  if (!p) return "no " + parent;
  for (const engine::SceneObject* child : p->transform().children())
    if (child->activeSelf()) names += (names.empty() ? "" : " ") + child->name();
  return names;
}

}  // namespace minigame_testing
