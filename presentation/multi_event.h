#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "presentation/multi_callback.h"

namespace Holvet::Events {

// An ordered list of multi-argument calls. Without any `waitForIt` every call runs at once, in
// list order; with one, the whole list runs as a sequence on the host (MultiEventHost): each
// call waits for the previous one's routine to end and takes at least one frame. A running
// sequence belongs to the host, so disabling the object that fired it does not stop it. Nothing
// is kept between runs: each run resolves its calls anew.
struct MultiEvent {
  ENGINE_RECORD(MultiEvent)

  std::vector<MultiCallback> callbacks;

  void Invoke() const;
  // The sequence, over a copy of the list.
  engine::Routine InvokeCoroutine() const;
};

}  // namespace Holvet::Events
