/*
 * Registers the image's settings under fixed names and sizes its rectangle to its sprite.
 */
#include "engine/ui/image.h"

#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Each name is paired with its value by hand, so a new enumerator needs an entry here too.
ENGINE_REGISTER_ENUM(Image::Type, {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
                     {"Tiled", Image::Type::Tiled}, {"Filled", Image::Type::Filled})
ENGINE_REGISTER_ENUM(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
                     {"Vertical", Image::FillMethod::Vertical}, {"Radial90", Image::FillMethod::Radial90},
                     {"Radial180", Image::FillMethod::Radial180}, {"Radial360", Image::FillMethod::Radial360})

ENGINE_REGISTER_TYPE(Image) {
  t.Field("sprite", &Image::sprite);
  t.Field("type", &Image::type);
  t.Field("fillMethod", &Image::fillMethod);
  // Registered as a bare member, so whoever writes it this way must keep it within 0 to 1; the
  // clamp is in SetFillAmount.
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
  // Without a sprite the rectangle keeps its size.
  if (Sprite* s = sprite.get()) rectTransform().SetSizeDelta(s->size);
}

}  // namespace engine
