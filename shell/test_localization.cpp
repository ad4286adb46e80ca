/*
 * Fills a preview list at start: for each string it copies the template under its own object,
 * hands the string to the LocalizeMe on the copy's first child, then refreshes and shows the copy.
 */
#include "shell/test_localization.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "shell/localize_me.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"

void TestLocalization::Start() {
  const ScriptableTextContainer* texts = sTextContainer.get();
  const engine::SceneObject* prefab = prefab_object.get();
  if (!texts || !prefab) {
    engine::Debug::LogWarning("TestLocalization: no texts or no template");
    return;
  }
  for (const engine::Ref<ScriptableText>& text : texts->scriptableTexts) {
    engine::SceneObject* copy = engine::Instantiate(*prefab, &gameObject());
    // The child count is tested before GetChild(0) needs a first child.
    if (!copy || copy->transform().childCount() == 0) continue;
    auto* localize = copy->transform().GetChild(0)->gameObject().GetComponent<LocalizeMe>();
    if (!localize) continue;
    localize->textContainer = text;
    localize->RefreshMe();
    copy->SetActive(true);
    // Set after the first refresh, so only the second call runs with upper case.
    localize->changeCaseType = LocalizeMe::CaseChange::TO_UPPERCASE;
    localize->RefreshMe();
  }
}

ENGINE_REGISTER_TYPE(TestLocalization) {
  t.Field("sTextContainer", &TestLocalization::sTextContainer);
  t.Field("prefab_object", &TestLocalization::prefab_object);
}
