#include "shell/language_manager.h"

#include "engine/core/registration.h"
#include "shell/scriptable_text_container.h"

void LanguageManager::Awake() {
  if (!instance) instance = this;
}

void LanguageManager::OnDestroy() {
  if (instance == this) instance.reset();
}

ENGINE_REGISTER_TYPE(LanguageManager) { t.Field("sTextContainer", &LanguageManager::sTextContainer); }
