#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class ScriptableTextContainer;

// Owns the main text system's language.
class LanguageManager : public engine::Component {
  ENGINE_TYPE(LanguageManager, engine::Component)

 public:
  static inline engine::Ref<LanguageManager> instance;
  engine::Ref<ScriptableTextContainer> sTextContainer;

  void Awake() override;
  void OnDestroy() override;
};
