#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

class ScriptableTextContainer;

// A preview of every string of the main text system: one upper-case copy of the template per
// string, in list order.
class TestLocalization : public engine::Component {
  ENGINE_TYPE(TestLocalization, engine::Component)

 public:
  engine::Ref<ScriptableTextContainer> sTextContainer;
  // Its first child carries the LocalizeMe that shows a string.
  engine::Ref<engine::SceneObject> prefab_object;

  void Start() override;
};
