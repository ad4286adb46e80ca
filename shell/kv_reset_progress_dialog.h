#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The reset-progress screen; it changes no saved state.
class KvResetProgressDialog : public engine::Component {
  ENGINE_TYPE(KvResetProgressDialog, engine::Component)

 public:
  void ResetProgress() {}
};
