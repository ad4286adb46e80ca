#include "shell/scriptable_text_container.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(ScriptableTextContainer) {
  t.Field("currentLanguage", &ScriptableTextContainer::currentLanguage);
}
