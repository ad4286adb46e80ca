#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "presentation/multi_argument.h"

namespace Holvet::Events {

// One authored call of a multi-argument event: the operation `method` of `component` with
// `arguments` in parameter order, resolved by name and argument kinds each time it is called,
// only among the methods registered with the engine's type registry:
//   1. a method of the component's class (own, then inherited; static ones included) whose
//      parameter types are exactly the arguments' (TypeOf of each kind);
//   2. else the first of them, in registration order, whose parameters have the arguments' kinds
//      (IsMethodMatches: an Object argument fits any link without a kind of its own);
//   3. else the first static method of any registered type whose first parameter links to a
//      class that the component's class strictly derives from, the rest matching by kind
//      (IsExtensionMethodMatches): an extension method, which receives the component first.
// A call that resolves to nothing does nothing. A method returning a routine runs it on the
// component (on the host when the component cannot own routines).
struct MultiCallback {
  ENGINE_RECORD(MultiCallback)

  engine::Ref<engine::SceneObject> target;  // the editor's pick; not read when calling
  engine::Ref<engine::Object> component;    // the receiver
  std::string method;
  std::string fullMethodName;  // the editor's display text
  std::vector<MultiArgument> arguments;
  bool coroutine = false;  // editor information; the resolved method decides
  // Any callback of an event with this set makes the whole event run in sequence.
  bool waitForIt = false;

  bool IsMethodMatches(const engine::MethodInfo& method) const;
  bool IsExtensionMethodMatches(const engine::TypeInfo& componentType, const engine::MethodInfo& method) const;
  const engine::MethodInfo* GetMethodInfo() const;
  const engine::MethodInfo* GetExtensionMethodInfo() const;

  // Calls now; a returned routine is started and not waited for.
  void Invoke() const;
  // A routine (over a copy of this call) that calls, waits for a returned routine to end, then
  // waits one more frame.
  engine::Routine InvokeCoroutine() const;
};

}  // namespace Holvet::Events
