#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class Button;
}

// The language picker: on the panel it highlights the stored language's button when enabled; on
// a language button a click switches the main text system to the language of the button's
// position under `languagesParent`.
class KvLanguagePick : public engine::Component {
  ENGINE_TYPE(KvLanguagePick, engine::Component)

 public:
  // Buttons by position: the first 26 ids of the language cycle.
  static constexpr int kPickerLength = 26;

  engine::Ref<engine::SceneObject> languagesParent;

  void OnEnable() override;
  void OnDisable() override;

  void SelectLanguage();
  // Dims every language button (alpha 0.5) and gives the one at `childIndex` alpha 1.
  void SelectButton(int childIndex);

 private:
  engine::Ref<engine::Button> button_;
  engine::ListenerId clickListener_ = 0;
};
