#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace engine {

// The plain world text: a string drawn in the scene at the object's position. Its material sits
// on the renderer component beside it.
class TextMesh : public Component {
  ENGINE_TYPE(TextMesh, Component)

 public:
  std::string text;
  Ref<Font> font;
  int fontSize = 0;
  float characterSize = 1;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;

  std::string fontName() const { return font ? font->name() : std::string(); }
};

}  // namespace engine
