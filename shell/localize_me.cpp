#include "shell/localize_me.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "shell/scriptable_text.h"

void LocalizeMe::OnEnable() { RefreshMe(); }

void LocalizeMe::RefreshMe() {
  const ScriptableText* bound = textContainer.get();
  if (!bound) {
    engine::Debug::LogWarning("LocalizeMe " + gameObject().name() + ": no text to show");
    return;
  }
  if (auto* rich = gameObject().GetComponent<engine::RichText>())
    rich->SetText(bound->textData);
  else if (auto* plain = gameObject().GetComponent<engine::Text>())
    plain->SetText(bound->textData);
}

ENGINE_REGISTER_TYPE(LocalizeMe) {
  t.Field("textContainer", &LocalizeMe::textContainer);
  t.Method("RefreshMe", &LocalizeMe::RefreshMe);
}
