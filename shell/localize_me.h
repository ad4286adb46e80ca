#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class ScriptableText;

// Binds a text object to one localizable string and writes that string into the object's rich
// or plain UI text.
class LocalizeMe : public engine::Component {
  ENGINE_TYPE(LocalizeMe, engine::Component)

 public:
  engine::Ref<ScriptableText> textContainer;

  void OnEnable() override;

  // Re-applies the bound string.
  void RefreshMe();
};
