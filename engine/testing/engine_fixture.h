#pragma once

// The shared test fixture: an engine with its scene, the virtual clock stepped by the test,
// the log captured and the random generator seeded. Every test of the project derives from it.
//
// Frame lengths default to 1/64 s: dyadic steps add up exactly, so "0.25 s later" lands on a
// frame boundary without rounding surprises.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine::testing {

inline constexpr double kFrame = 1.0 / 64;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }
  template <class T>
  T* CreateWith(const std::string& name, SceneObject* parent = nullptr) {
    return Create(name, parent)->AddComponent<T>();
  }

  void Step(double dt = kFrame) { engine_->Step(dt); }
  void RunFrames(int n, double dt = kFrame) { engine_->RunFrames(n, dt); }
  void RunFor(double seconds, double dt = kFrame) { engine_->RunFor(seconds, dt); }
  double now() const { return engine_->time().time; }

  // Tears the engine down early (quit hooks run) and makes a fresh one.
  void RestartEngine();

  LogCapture log;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
