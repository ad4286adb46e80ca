/*
 * Fits a rectangle to its content on the axes that ask for it. Fit takes the preferred size from a
 * layout group or a text on the same object and writes it to the RectTransform, while RecordInputs
 * lists the settings that steer this.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/registration.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_inputs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

ENGINE_REGISTER_ENUM(ContentSizeFitter::FitMode, {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                     {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize})

ENGINE_REGISTER_TYPE(ContentSizeFitter) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// Does not look at enabled(), so that test is left to the caller.
void ContentSizeFitter::Fit() {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  RectTransform& rt = RectTransform::Of(gameObject());
  const bool fitWidth = horizontalFit == FitMode::PreferredSize, fitHeight = verticalFit == FitMode::PreferredSize;
  Vector2 preferred;
  // An enabled group takes precedence over a text. A disabled one is passed over, and the text is
  // measured instead.
  if (auto* group = GetComponent<LayoutGroup>(); group && group->enabled()) {
    preferred = group->PreferredSize();
  } else if (auto* text = GetComponent<Text>()) {
    // Each measure lays the text out, so only the fitted axes are measured.
    if (fitWidth) preferred.x = text->preferredWidth();
    if (fitHeight) preferred.y = text->preferredHeight();
  } else {
    // With nothing to measure the rectangle keeps its size; going on would set the fitted axes
    // from a size nobody measured.
    return;
  }
  if (fitWidth) rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
  if (fitHeight) rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

void ContentSizeFitter::RecordInputs(LayoutInputs& out) const {
  out.Add(enabled());
  out.Add(horizontalFit);
  out.Add(verticalFit);
}

}  // namespace engine
