#pragma once

// The shared test fixture: an engine with its scene, the virtual clock stepped by the test,
// the log captured and the random generator seeded. Every test of the project derives from it.
//
// Frame lengths default to 1/64 s: dyadic steps add up exactly, so "0.25 s later" lands on a
// frame boundary without rounding surprises.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content_document.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"

namespace engine::testing {

inline constexpr double kFrame = 1.0 / 64;

// Component-wise closeness of vectors.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The registered fields of a T made (value-initialised) in memory first filled with `fill`. A
// class whose own constructor spares it the zeroing of value-initialisation has the same fields
// over any fill when every member has an initialiser.
template <class T>
Value FieldsMadeOver(unsigned char fill) {
  alignas(T) unsigned char block[sizeof(T)];
  std::memset(block, fill, sizeof block);
  asm volatile("" : : "r"(block) : "memory");  // the fill stays, whatever the constructor sets
  T* made = ::new (static_cast<void*>(block)) T();
  Value fields = ObjectFieldsToValue(*made);
  made->~T();
  return fields;
}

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

  // Builds a content document into the scene and wakes it; keep the result, it owns the
  // document's assets. A document that does not build fails the test and gives nothing.
  std::optional<BuiltContent> LoadContent(std::string_view text, const std::string& fileName);

  LogCapture log;

 private:
  void NoNetwork();
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
