#pragma once

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

// A UI picture: a sprite tinted by the colour, optionally filled only in part.
class Image : public Graphic {
  ENGINE_TYPE(Image, Graphic)

 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  Ref<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Part of the picture shown when filled, 0..1.
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetFillAmount(float amount) { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
};

}  // namespace engine
