/*
 * Picks between two fixed layouts of the level select once, in Start: one pair of arrows is shown,
 * the other hidden, and the scroll view gets that layout's offsets. A later change of
 * IsTabletScreen's answer has no effect here.
 */
#include "shell/choose_level_dialog_ipad_fix.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"
#include "shell/tablet_layout.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Two decimals per part: {-280, -375} becomes "(-280.00, -375.00)".
std::string Text(engine::Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", double(v.x), double(v.y));
  return buf;
}

}  // namespace

void ChooseLevelDialogiPadFix::Start() {
  const bool tablet = IsTabletScreen();
  Show(RightArrowDefault, !tablet);
  Show(LeftArrowDefault, !tablet);
  Show(RightArrowiPad, tablet);
  Show(LeftArrowiPad, tablet);
  // The arrows above are switched even when no scroll view is set.
  if (!ScrollView) return;
  if (tablet) {
    ScrollView->SetOffsetMax({-280, -375});
    ScrollView->SetOffsetMin({230, 570});
  } else {
    ScrollView->SetOffsetMax({-670, -175});
    ScrollView->SetOffsetMin({670, 450});
  }
  // Reads the offsets back from the view rather than repeating the constants.
  engine::Debug::LogError("Offset Min : " + Text(ScrollView->offsetMin()) + " Offset Max : " + Text(ScrollView->offsetMax()));
}

ENGINE_REGISTER_TYPE(ChooseLevelDialogiPadFix) {
  t.Field("RightArrowDefault", &ChooseLevelDialogiPadFix::RightArrowDefault);
  t.Field("LeftArrowDefault", &ChooseLevelDialogiPadFix::LeftArrowDefault);
  t.Field("RightArrowiPad", &ChooseLevelDialogiPadFix::RightArrowiPad);
  t.Field("LeftArrowiPad", &ChooseLevelDialogiPadFix::LeftArrowiPad);
  t.Field("ScrollView", &ChooseLevelDialogiPadFix::ScrollView);
}
