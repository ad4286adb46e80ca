/*
 * Fits the loading panel to the screen at each enabling: on a tablet the splash is active and the
 * logo sits at y 160, elsewhere the splash is off and the logo sits at 188.7.
 */
#include "shell/load_panel_ipad_fix.h"

#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"
#include "shell/tablet_layout.h"

void LoadPaneliPadFix::OnEnable() {
  const bool tablet = IsTabletScreen();
  if (iPadSplash) iPadSplash->SetActive(tablet);
  if (iPadLogo) iPadLogo->SetAnchoredPosition(tablet ? engine::Vector2{0, 160} : engine::Vector2{0, 188.7f});
}

ENGINE_REGISTER_TYPE(LoadPaneliPadFix) {
  t.Field("iPadSplash", &LoadPaneliPadFix::iPadSplash);
  t.Field("iPadLogo", &LoadPaneliPadFix::iPadLogo);
}
