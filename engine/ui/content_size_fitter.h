#pragma once

#include "engine/core/component.h"

namespace engine {

class LayoutInputs;

// Sizes its rectangle to what the layout group (or the text) on the same object needs.
class ContentSizeFitter : public Component {
  ENGINE_TYPE(ContentSizeFitter, Component)

 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Applies the preferred size (canvas updates call it before the group arranges).
  void Fit();
  // Writes out its own settings.
  void RecordInputs(LayoutInputs& out) const;
};

}  // namespace engine
