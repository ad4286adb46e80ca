/*
 * Holds one string and pushes its changes to the bound texts: LocalizeAsset and ResetData store a
 * new string and then call Refresh, which calls RefreshMe on the listeners that still resolve.
 * SetData and SaveOriginal only write fields, so after them the bound texts are not told until the
 * next Refresh.
 */
#include "shell/scriptable_text.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "shell/localize_me.h"

using engine::Debug;

void ScriptableText::OnDisable() { listeners.clear(); }

void ScriptableText::SetData(int number, std::string text) {
  numberInXML = number;
  textData = std::move(text);
}

void ScriptableText::LocalizeAsset(std::string text) {
  if (numberInXML == 14) Debug::Log("<color=white>Localize Asset 14 : " + text + "</color>");
  textData = std::move(text);
  Refresh();
}

void ScriptableText::Refresh() {
  // A refresh may bind or unbind texts: walk a copy.
  for (const engine::Ref<LocalizeMe>& listener : std::vector(listeners))
    if (LocalizeMe* l = listener.get()) l->RefreshMe();
}

// ResetData goes back to what was saved here, so save before replacing the string; a second save
// overwrites the first.
void ScriptableText::SaveOriginal() { originalTextData = textData; }

void ScriptableText::ResetData() {
  textData = originalTextData;
  Refresh();
}

// Duplicates are accepted: a text registered twice is refreshed twice and needs two deletions.
void ScriptableText::RegisterNewListener(LocalizeMe* listener) { listeners.emplace_back(listener); }

void ScriptableText::DeleteListener(LocalizeMe* listener) {
  auto it = std::find_if(listeners.begin(), listeners.end(), [listener](const auto& r) { return r.raw() == listener; });
  if (it != listeners.end()) listeners.erase(it);
}

ENGINE_REGISTER_TYPE(ScriptableText) {
  t.Field("numberInXML", &ScriptableText::numberInXML);
  t.Field("textData", &ScriptableText::textData);
  t.Field("size", &ScriptableText::size);
  t.Field("originalTextData", &ScriptableText::originalTextData);
  t.Method("SetData", &ScriptableText::SetData);
  t.Method("LocalizeAsset", &ScriptableText::LocalizeAsset);
  t.Method("Refresh", &ScriptableText::Refresh);
  t.Method("SaveOriginal", &ScriptableText::SaveOriginal);
  t.Method("ResetData", &ScriptableText::ResetData);
}
