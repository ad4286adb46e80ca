#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The dim behind dialogs, played by its object's animator ("ShowDim", "HideDim").
class DialogsDimController : public engine::Component {
  ENGINE_TYPE(DialogsDimController, engine::Component)

 public:
  // The last one created.
  static inline engine::Ref<DialogsDimController> instance;

  DialogsDimController();
  void OnDestroy() override;

  void ShowDim();
  void HideDim();
};
