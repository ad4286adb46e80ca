#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

// A test component that announces reaction ids in a loop with random pauses.
class ReactionSimulator : public engine::Component {
  ENGINE_TYPE(ReactionSimulator, engine::Component)

 public:
  struct ReactionSession {
    ENGINE_RECORD(ReactionSession)

    std::string reactionId;
    float minPause = 0;
    float maxPause = 0;
  };

  float initialDelay = 0.1f;
  std::vector<ReactionSession> sessions;

  void Start() override;

 private:
  engine::Routine Run();
};
