#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/bounds.h"
#include "engine/render/material.h"

namespace engine {

// How a renderer reacts to sprite masks.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Base of everything drawn in the world: draw order (sorting layer by name, then order inside
// the layer) and a shared material. Nothing is drawn headless; these are the values the window
// backend reads.
class Renderer : public Component {
  ENGINE_TYPE(Renderer, Component)

 public:
  // First, in the four bytes left of the first line: what a subclass's destructor reads then lies
  // on the first two lines.
  int sortingOrder = 0;
  // From a view: written in place (from a C string it is a call that measures the string).
  std::string sortingLayerName{std::string_view("Default")};
  Ref<Material> sharedMaterial;

  // Draw position of the sorting layer in the project's registry; an unknown name draws with
  // the first layer (and is reported once).
  int sortingLayerIndex() const;
  // Drawn at all: enabled on an active object.
  bool isVisible() const { return isActiveAndEnabled(); }
  // World-space box of what it draws.
  virtual Bounds bounds() const;

  // The world box around a box given in the object's local space.
  static Bounds LocalToWorld(const Transform& t, const Bounds& local);
};

}  // namespace engine
