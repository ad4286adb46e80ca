#pragma once

// The engine a fuzz target runs its input through, made as the tests make theirs: memory-only
// saves, a 1920 x 1080 headless screen, the random generator seeded, and web requests answered
// by a scripted transport (no input reaches the network). Content is read from a private copy
// of the sample content, made once per process (in memory where the system offers /dev/shm), so
// a target can write files into it.
//
//   FuzzEngine engine;                               // a fresh engine for one input
//   FuzzEngine::Content().Write("fuzz.json", text);

#include <memory>

#include "engine/core/engine.h"
#include "engine/testing/temp_folder.h"

namespace fuzzing {

class FuzzEngine {
 public:
  FuzzEngine();
  ~FuzzEngine();
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }

  // The copy of the sample content (content/ of the source tree): the content folder of every
  // FuzzEngine.
  static const engine::testing::TempFolder& Content();

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fuzzing
