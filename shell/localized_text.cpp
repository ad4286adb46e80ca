/*
 * Turns the string a controller holds for a tag into what a plain UI text shows. Enabling and a
 * tag change pull the scale and the string from the controller, and the string then runs through
 * Localize, which sets the font, fills in the replace values, changes the case and writes the
 * text. The setters for replace values skip the controller and run Localize again on the stored
 * raw string.
 */
#include "shell/localized_text.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/platform/culture.h"
#include "engine/ui/text.h"
#include "shell/language_controller_new.h"

using engine::Culture;
using engine::Debug;

// The listener list needs no controller instance, so a label enabled before one exists keeps its
// text and can still be reached once a controller wakes.
void LocalizedText::OnEnable() {
  TakeFromController();
  LanguageControllerNew::AddListener(this);
}

void LocalizedText::OnDisable() { LanguageControllerNew::RemoveListener(this); }

// Without a controller, a tag or a matching element, both the scale and the text stay as they are;
// only the missing element is logged.
void LocalizedText::TakeFromController() {
  const LanguageControllerNew* controller = LanguageControllerNew::instance.get();
  if (!controller || xmlTag.empty()) return;
  if (!controller->Element(xmlTag)) {
    Debug::LogWarning("LocalizedText " + gameObject().name() + ": no text \"" + xmlTag + "\" in \"" +
                      LanguageControllerNew::language + "\"");
    return;
  }
  SetScale(controller->ReturnScaleAttribute(xmlTag));
  Localize(controller->ReturnInnerText(xmlTag));
}

void LocalizedText::Localize(std::string newText) {
  auto* text = gameObject().GetComponent<engine::Text>();
  // A null font from the controller keeps the current one, and an equal font is not assigned
  // again.
  if (const LanguageControllerNew* controller = LanguageControllerNew::instance.get())
    if (engine::Font* font = controller->FontForLanguage(); font && text && text->font.get() != font) text->font = font;
  // Stored with its codes still in place: once "[n] coins" has become "5 coins", a later value
  // would find no "[n]" to replace.
  originalText = newText;
  for (const ReplaceText& r : replaceTexts) newText = Culture::ReplaceAll(std::move(newText), r.code, r.replaceText);
  // Runs after the replacement, so the values put in change case too.
  if (changeCase == CaseChange::TO_UPPERCASE) newText = Culture::ToUpper(newText);
  if (changeCase == CaseChange::TO_LOWERCASE) newText = Culture::ToLower(newText);
  finalText = newText;
  if (text) text->SetText(std::move(newText));
}

void LocalizedText::SetScale(std::string scale) {
  std::optional<float> s = Culture::ParseFloat(scale);
  // A second try for a decimal comma: "1,5" fails as written, becomes "1.5" and gives 1.5.
  if (!s && scale.find(',') != std::string::npos) {
    std::replace(scale.begin(), scale.end(), ',', '.');
    s = Culture::ParseFloat(scale);
  }
  if (!s) {
    Debug::LogWarning("LocalizedText " + gameObject().name() + ": the scale \"" +
                      Debug::Excerpt(scale, 40) + "\" is not a number");
    return;
  }
  // Overwrites the local scale instead of multiplying it, so repeated language switches do not add
  // up.
  transform().SetLocalScale({*s, *s, 1});
}

void LocalizedText::ChangeTag(std::string newTag) {
  xmlTag = std::move(newTag);
  TakeFromController();
}

void LocalizedText::SetReplaceText(int index, std::string newReplaseText) {
  if (index < 0 || index >= int(replaceTexts.size())) {
    Debug::LogError("LocalizedText " + gameObject().name() + ": no replace entry " + std::to_string(index));
    return;
  }
  replaceTexts[size_t(index)].replaceText = std::move(newReplaseText);
  Localize(originalText);
}

void LocalizedText::SetReplaceText(int index, int newReplaseText) { SetReplaceText(index, std::to_string(newReplaseText)); }

// The text is rebuilt once, after the last value is in, not once for each entry.
void LocalizedText::SetReplaceText(std::vector<std::string> newTexts) {
  for (size_t i = 0; i < std::min(newTexts.size(), replaceTexts.size()); ++i)
    replaceTexts[i].replaceText = std::move(newTexts[i]);
  Localize(originalText);
}

void LocalizedText::SetReplaceText(std::vector<int> newTexts) {
  std::vector<std::string> texts;
  for (int v : newTexts) texts.push_back(std::to_string(v));
  SetReplaceText(std::move(texts));
}

ENGINE_REGISTER_TYPE(ReplaceText) {
  t.Field("code", &ReplaceText::code);
  t.Field("replaceText", &ReplaceText::replaceText);
}

ENGINE_REGISTER_ENUM(LocalizedText::CaseChange, {"NO_CHANGE", LocalizedText::CaseChange::NO_CHANGE},
                     {"TO_UPPERCASE", LocalizedText::CaseChange::TO_UPPERCASE},
                     {"TO_LOWERCASE", LocalizedText::CaseChange::TO_LOWERCASE})

ENGINE_REGISTER_TYPE(LocalizedText) {
  t.Field("xmlTag", &LocalizedText::xmlTag);
  t.Field("finalText", &LocalizedText::finalText);
  t.Field("originalText", &LocalizedText::originalText);
  t.Field("changeCase", &LocalizedText::changeCase);
  t.Field("replaceTexts", &LocalizedText::replaceTexts);
  t.Method("Localize", &LocalizedText::Localize);
  t.Method("SetScale", &LocalizedText::SetScale);
  t.Method("ChangeTag", &LocalizedText::ChangeTag);
  // The casts choose one overload each, since the bare name SetReplaceText is ambiguous.
  t.Method("SetReplaceText", static_cast<void (LocalizedText::*)(int, std::string)>(&LocalizedText::SetReplaceText));
  t.Method("SetReplaceText", static_cast<void (LocalizedText::*)(int, int)>(&LocalizedText::SetReplaceText));
  t.Method("SetReplaceText", static_cast<void (LocalizedText::*)(std::vector<std::string>)>(&LocalizedText::SetReplaceText));
}
