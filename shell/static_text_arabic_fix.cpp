/*
 * On Start, looks for a RichText on the same object, then for a RichWorldText, and shapes the
 * first one found with Eastern digits.
 */
#include "shell/static_text_arabic_fix.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/platform/arabic_text.h"
#include "engine/ui/rich_text.h"

void StaticTextArabicFix::Start() {
  engine::RichTextBase* rich = gameObject().GetComponent<engine::RichText>();
  if (!rich) rich = gameObject().GetComponent<engine::RichWorldText>();
  if (rich) rich->ShapeArabic(engine::ArabicText::kEasternDigits);
}

ENGINE_REGISTER_TYPE(StaticTextArabicFix) {}
