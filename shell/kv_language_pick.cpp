/*
 * Plays two roles, chosen by whether its own object has a Button. Without one, enabling it looks
 * up the stored language and highlights the matching child of the shared parent. With one, it
 * listens for clicks, and a click moves the highlight to itself and asks the language manager to
 * switch. Both roles rely on the children standing in the same order as the language cycle.
 */
#include "shell/kv_language_pick.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "shell/language_manager.h"

using engine::Debug;

namespace {

void SetAlpha(engine::SceneObject& o, float alpha) {
  if (auto* image = o.GetComponent<engine::Image>()) image->color.a = alpha;
}

}  // namespace

void KvLanguagePick::OnEnable() {
  // The early return keeps a language button from also running the panel's highlighting.
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button_ = button;
    clickListener_ = button->onClick.AddListener([this] { SelectLanguage(); }, this);
    return;
  }
  const std::string current = engine::Preferences::GetString(LanguageManager::kCurrentLanguageKey, "English");
  // An id not found among the first kPickerLength entries leaves the alphas untouched, so an
  // earlier highlight stays.
  for (int i = 0; i < kPickerLength; ++i)
    if (current == LanguageManager::kLanguageCycle[i]) {
      SelectButton(i);
      return;
    }
}

void KvLanguagePick::OnDisable() {
  // On the panel button_ is empty, so there is no listener to remove.
  if (engine::Button* button = button_.get()) button->onClick.RemoveListener(clickListener_);
  button_.reset();
  clickListener_ = 0;
}

void KvLanguagePick::SelectButton(int childIndex) {
  engine::SceneObject* parent = languagesParent.get();
  if (!parent) return;
  for (engine::SceneObject* child : parent->transform().children())
    if (child->GetComponent<engine::Button>() && child->GetComponent<engine::Image>()) SetAlpha(*child, 0.5f);
  // Checked after the dimming, so an index outside the children leaves all the language buttons
  // dimmed.
  if (childIndex >= 0 && childIndex < parent->transform().childCount())
    SetAlpha(parent->transform().GetChild(childIndex)->gameObject(), 1);
}

void KvLanguagePick::SelectLanguage() {
  // The position among the siblings is the language index, so moving a button in the hierarchy
  // changes the language it selects.
  const int position = transform().GetSiblingIndex();
  Debug::Log("INDEX JE: " + std::to_string(position) + " ");
  if (engine::SceneObject* parent = languagesParent.get(); parent && parent->transform().childCount() > 0) {
    for (engine::SceneObject* child : parent->transform().children())
      if (child->GetComponent<engine::Button>() && child->GetComponent<engine::Image>()) SetAlpha(*child, 0.5f);
    SetAlpha(gameObject(), 1);
  }
  // A button past the last picker position still takes the highlight above but switches nothing.
  if (position < 0 || position >= kPickerLength) return;
  if (LanguageManager* manager = LanguageManager::instance.get())
    manager->SwitchToLanguage(LanguageManager::kLanguageCycle[position]);
  else
    Debug::LogError("KvLanguagePick: no language manager");
}

ENGINE_REGISTER_TYPE(KvLanguagePick) {
  t.Field("languagesParent", &KvLanguagePick::languagesParent);
  t.Method("SelectLanguage", &KvLanguagePick::SelectLanguage);
  t.Method("SelectButton", &KvLanguagePick::SelectButton);
}
