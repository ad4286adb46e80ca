#include "shell/scriptable_text.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(ScriptableText) {
  t.Field("numberInXML", &ScriptableText::numberInXML);
  t.Field("textData", &ScriptableText::textData);
}
