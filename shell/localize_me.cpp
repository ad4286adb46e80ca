/*
 * Shows a bound ScriptableText on the text component of the object. Enabling registers the
 * component as a listener and calls RefreshMe, which runs the stored string through Transform,
 * writes it out, and then sets the font for the language and shapes Arabic. SetReplaceText changes
 * one placeholder value and refreshes. GetCurrentText, UpdateSO and Localize work the other way,
 * from the shown text back to a ScriptableText. Languages and fonts come from the language
 * manager's container or from the loaded container instance, depending on the method.
 */
#include "shell/localize_me.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/arabic_text.h"
#include "engine/platform/culture.h"
#include "engine/platform/utf8.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_mesh.h"
#include "shell/language_manager.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"

using engine::Culture;
using engine::Debug;

namespace {

constexpr const char* kArabic = "Arabic";

// The first character as upper case, the rest kept.
std::string CapitalFirst(const std::string& text) {
  if (text.empty()) return text;
  // Decode reports the character's length in bytes. For "über" that is 2, so "Ü" is followed by
  // the text from byte 2, "ber".
  size_t n = 1;
  const char32_t first = engine::utf8::Decode(text, 0, &n);
  std::string out;
  engine::utf8::Append(out, Culture::ToUpper(first));
  return out + text.substr(n);
}

// The first character and every one after a run of blanks (U+0020 only) upper-cased.
std::string CapitalEveryWord(const std::string& text) {
  // "new  game" becomes "New  Game": both blanks are kept, and the second leaves startOfWord set.
  // A line break is not a blank, so a word right after one keeps its case.
  std::string out;
  bool startOfWord = true;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const char32_t c = engine::utf8::Decode(text, i, &n);
    if (c == U' ')
      out.push_back(' ');
    else if (startOfWord)
      engine::utf8::Append(out, Culture::ToUpper(c));
    else
      out.append(text, i, n);
    startOfWord = c == U' ';
    i += n;
  }
  return out;
}

void SetFontIfDifferent(engine::RichTextBase& rich, engine::Font* font) {
  // A script without an authored font keeps the font it has.
  if (font && rich.font.get() != font) rich.font = font;
}

}  // namespace

// The manager's container goes first, the loaded instance is the fallback. The result is null when
// neither exists, so callers must check it.
ScriptableTextContainer* LocalizeMe::Container() {
  if (LanguageManager* manager = LanguageManager::instance.get())
    if (ScriptableTextContainer* texts = manager->sTextContainer.get()) return texts;
  return ScriptableTextContainer::instance.get();
}

void LocalizeMe::OnEnable() {
  ScriptableText* bound = textContainer.get();
  if (!bound) {
    Debug::Log("localize me: ");
    return;
  }
  // Taken once, before the first refresh can replace the font. Reading it again on a later
  // enabling would record the replacement, and SetupRichTextFont could no longer tell an outlined
  // text by its authored font.
  if (!didSetNameOfFont) {
    didSetNameOfFont = true;
    if (auto* rich = gameObject().GetComponent<engine::RichTextBase>())
      nameOfOriginalFont = rich->fontName();
    else if (auto* text = gameObject().GetComponent<engine::Text>())
      nameOfOriginalFont = text->fontName();
    else if (auto* mesh = gameObject().GetComponent<engine::TextMesh>())
      nameOfOriginalFont = mesh->fontName();
  }
  bound->RegisterNewListener(this);
  RefreshMe();
}

void LocalizeMe::OnDisable() {
  if (ScriptableText* bound = textContainer.get()) bound->DeleteListener(this);
}

std::string LocalizeMe::Transform(std::string text, const std::vector<ReplaceText>& replaceTexts, CaseChange change) {
  // Replacements run in list order, each on the result of the one before, and the case change
  // comes last. With code "{0}" and value "two", "Level {0}" in TO_UPPERCASE gives "LEVEL TWO".
  // Codes must therefore match the stored spelling, not the cased one.
  for (const ReplaceText& r : replaceTexts) text = Culture::ReplaceAll(std::move(text), r.code, r.replaceText);
  switch (change) {
    case CaseChange::TO_UPPERCASE: return Culture::ToUpper(text);
    case CaseChange::TO_LOWERCASE: return Culture::ToLower(text);
    case CaseChange::CAPITAL_FIRST_WORD: return CapitalFirst(text);
    case CaseChange::CAPITAL_EVERY_WORD: return CapitalEveryWord(text);
    case CaseChange::NO_CHANGE: break;
  }
  return text;
}

void LocalizeMe::RefreshMe() {
  const ScriptableText* bound = textContainer.get();
  if (!bound) {
    Debug::LogWarning("LocalizeMe " + gameObject().name() + ": no text to show");
    return;
  }
  const std::string text = Transform(bound->textData, replaceTexts, changeCaseType);
  engine::SceneObject& o = gameObject();
  const bool managed = LanguageManager::instance.get() != nullptr;
  ScriptableTextContainer* container = Container();
  // Only the first component found is served, in the order rich UI text, rich world text, plain
  // text, text mesh.
  if (auto* rich = o.GetComponent<engine::RichText>()) {
    // The string must be in place before the font setup, which for Arabic shapes the text the
    // component holds.
    rich->SetText(text);
    SetupRichTextFont(*rich);
  } else if (auto* world = o.GetComponent<engine::RichWorldText>()) {
    world->SetText(text);
    SetupRichTextFont(*world);
  } else if (auto* plain = o.GetComponent<engine::Text>()) {
    plain->SetText(text);
    // Without a language manager the authored font stays, even if a loaded container has a
    // standard font.
    if (managed && container && container->standardFont) plain->font = container->standardFont;
    // Looks at the loaded instance, not at the container chosen above, and compares the language
    // with its case. FixArab comes last because it breaks lines by the final string and font.
    if (const ScriptableTextContainer* loaded = ScriptableTextContainer::instance.get())
      if (loaded->currentLanguage == kArabic) FixArab(*plain);
  } else if (auto* mesh = o.GetComponent<engine::TextMesh>()) {
    mesh->text = text;
    if (managed && container) {
      if (container->standardFont) mesh->font = container->standardFont;
      if (auto* renderer = o.GetComponent<engine::MeshRenderer>())
        if (container->standardFontMaterial) renderer->sharedMaterial = container->standardFontMaterial;
    }
  }
  // Also raised when the object has no text component. A plain Arabic text may already have raised
  // it in FixArab, so listeners must bear two calls per refresh.
  didFinishLocalizationEvent.Invoke();
}

void LocalizeMe::SetupRichTextFont(engine::RichTextBase& rich) {
  const LanguageManager* manager = LanguageManager::instance.get();
  // Takes the manager's container only, with no fallback to the loaded instance; without it, font
  // and text stay as they are.
  ScriptableTextContainer* c = manager ? manager->sTextContainer.get() : nullptr;
  if (!c) return;
  const std::string& language = c->currentLanguage;
  const auto is = [&language](const char* id) { return Culture::EqualsIgnoreCase(language, id); };
  if (is(kArabic)) {
    SetFontIfDifferent(rich, c->tmProFontAsset_arabic.get());
    // Runs even when no Arabic font is authored; the text is then shaped in the font it already
    // has.
    rich.ShapeArabic(engine::ArabicText::kEasternDigits);
  } else if (is("Taiwan")) {
    SetFontIfDifferent(rich, c->tmProFontAsset_taiwan.get());
  } else if (is("Thai")) {
    SetFontIfDifferent(rich, c->tmProFontAsset_thai.get());
  } else if (is("Chinese")) {
    SetFontIfDifferent(rich, c->tmProFontAsset_chinese.get());
  } else if (is("Korean")) {
    SetFontIfDifferent(rich, c->tmProFontAsset_korean.get());
  } else if (is("Japanese")) {
    SetFontIfDifferent(rich, c->tmProFontAsset_japanese.get());
  } else if (is("Vietnamese")) {
    SetFontIfDifferent(rich, c->tmProFontAsset_vietnamese.get());
  } else if (nameOfOriginalFont.find("Outline") != std::string::npos) {
    SetFontIfDifferent(rich, c->tmProFontAsset_standardoutline.get());
  } else {
    SetFontIfDifferent(rich, c->tmProFontAsset_standard.get());
  }
}

void LocalizeMe::FixArab(engine::Text& text) {
  const std::string current = text.GetText();
  engine::TextLayout layout;
  // Lays out the unshaped text in the current rectangle to learn where its lines end. The ends
  // must be written into the string before the right-to-left fix; reordered as one long line, the
  // text would wrap with its closing words on top.
  layout.Populate(current, text.GetGenerationSettings(text.rectTransform().rect().size()));
  // With no lines the text stays untouched and no event is raised from here.
  if (layout.lines().empty()) return;
  text.SetText(engine::ArabicText::FixRightToLeft(layout.WithLineEnds(current, LineEnding)));
  didFinishLocalizationEvent.Invoke();
}

// Wraps Arabic text by hand, paragraph by paragraph, over several frames. Until the last step the
// component shows only the shaped paragraph in progress; the joined result replaces it at the end.
engine::Routine LocalizeMe::FixLineOrderCoroutine() {
  Debug::Log("FixLineOrderCoroutine");
  auto* text = gameObject().GetComponent<engine::Text>();
  if (!text) co_return;
  // Measured once before the first wait, so a resize while the routine runs does not affect the
  // wrapping.
  const engine::Vector2 box = text->rectTransform().rect().size();
  std::vector<std::string> paragraphs;
  {
    const std::string all = text->GetText();
    size_t start = 0;
    // Empty paragraphs are kept: "a\n\nb" gives "a", "" and "b". The rest after the last break is
    // added below, so there is at least one paragraph.
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
      paragraphs.push_back(all.substr(start, end - start));
    paragraphs.push_back(all.substr(start));
  }
  std::vector<std::string> result;
  for (const std::string& paragraph : paragraphs) {
    const std::string shaped = engine::ArabicText::ShapeWithoutDiacritics(paragraph);
    text->SetText(shaped);
    const engine::TextGenerationSettings settings = text->GetGenerationSettings(box);
    // A paragraph without blanks has no place to break and stays whole, even if wider than the
    // box.
    if (shaped.find(' ') == std::string::npos) {
      result.push_back(shaped);
    } else {
      std::vector<std::string> words;
      size_t start = 0;
      for (size_t end; (end = shaped.find(' ', start)) != std::string::npos; start = end + 1)
        words.push_back(shaped.substr(start, end - start));
      words.push_back(shaped.substr(start));
      std::vector<std::string> lines;
      std::string line;
      // Takes the words from the end, as the last word of the shaped string is read first, and
      // puts each in front of the line. With room for two words, "d c b a" builds "b a", finds "c
      // b a" too wide, and goes on with "d c"; the lines are "b a", then "d c".
      while (!words.empty()) {
        std::string word = std::move(words.back());
        words.pop_back();
        // The joining blank is measured even when the line is still empty. A word too wide by
        // itself still gets its own line, and the check below keeps an empty line from going in
        // ahead of it.
        if (engine::TextLayout::PreferredWidth(word + " " + line, settings) > box.x) {
          if (!line.empty()) lines.push_back(line);
          line = word;
        } else {
          line = line.empty() ? word : word + " " + line;
        }
      }
      if (!line.empty()) lines.push_back(line);
      std::string joined;
      for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
      result.push_back(joined);
    }
    // One paragraph is handled per frame.
    co_await engine::WaitForEndOfFrame();
  }
  std::string joined;
  for (size_t i = 0; i < result.size(); ++i) joined += (i ? "\n" : "") + result[i];
  text->SetText(joined);
  didFinishLocalizationEvent.Invoke();
}

void LocalizeMe::SetReplaceText(int index, std::string newReplaseText) {
  // An index outside the list is logged and changes nothing; a valid one shows its new value at
  // once through RefreshMe.
  if (index < 0 || index >= int(replaceTexts.size())) {
    Debug::LogError("LocalizeMe " + gameObject().name() + ": no replace entry " + std::to_string(index));
    return;
  }
  replaceTexts[size_t(index)].replaceText = std::move(newReplaseText);
  RefreshMe();
}

bool LocalizeMe::FillFirstCode(engine::SceneObject& object, const std::string& value) {
  auto* binding = object.GetComponent<LocalizeMe>();
  // These checks keep SetReplaceText from logging a bad index and RefreshMe from warning about a
  // missing text. False means nothing was changed.
  if (!binding || !binding->textContainer || binding->replaceTexts.empty()) return false;
  binding->SetReplaceText(0, value);
  return true;
}

void LocalizeMe::SetReplaceText(int index, int newReplaseText) { SetReplaceText(index, std::to_string(newReplaseText)); }

// Returns the text as shown, after replacements, case change and Arabic shaping, not the bound
// string. Empty when there is no text component.
std::string LocalizeMe::GetCurrentText() const {
  const engine::SceneObject& o = gameObject();
  if (auto* rich = o.GetComponent<engine::RichTextBase>()) return rich->GetText();
  if (auto* plain = o.GetComponent<engine::Text>()) return plain->GetText();
  if (auto* mesh = o.GetComponent<engine::TextMesh>()) return mesh->text;
  return {};
}

// Writes to the component only; the bound text is not changed, so the next RefreshMe overwrites
// what is set here.
void LocalizeMe::SetCurrentText(std::string text) {
  engine::SceneObject& o = gameObject();
  if (auto* rich = o.GetComponent<engine::RichTextBase>()) {
    rich->SetText(text);
    rich->ForceMeshUpdate();
  } else if (auto* plain = o.GetComponent<engine::Text>()) {
    plain->SetText(text);
  }
  // Not part of the chain above: a text mesh is written even if another text component was.
  if (auto* mesh = o.GetComponent<engine::TextMesh>()) mesh->text = text;
}

void LocalizeMe::Localize() {
  const std::string current = GetCurrentText();
  // Without a loaded container the present binding is kept, and the error appears only if there is
  // none.
  if (const ScriptableTextContainer* texts = ScriptableTextContainer::instance.get())
    textContainer = texts->CreateNewScriptableText(current);
  if (!textContainer) Debug::LogError("cannot create new SText");
}

void LocalizeMe::UpdateSO() {
  // Stores the shown text, so filled placeholders go in as their values: "Level {0}" shown as
  // "LEVEL 3" is stored as "LEVEL 3".
  if (ScriptableText* bound = textContainer.get()) bound->textData = GetCurrentText();
}

bool LocalizeMe::AreTextsTheSame() const {
  const engine::SceneObject& o = gameObject();
  if (!o.GetComponent<engine::RichTextBase>() && !o.GetComponent<engine::Text>() && !o.GetComponent<engine::TextMesh>())
    return false;
  const ScriptableText* bound = textContainer.get();
  // Case is ignored, so a case change alone still counts as the same, while a filled placeholder
  // does not. With nothing bound, only an empty shown text matches.
  return Culture::EqualsIgnoreCase(GetCurrentText(), bound ? bound->textData : std::string());
}

ENGINE_REGISTER_TYPE(LocalizeMe::ReplaceText) {
  t.Field("code", &LocalizeMe::ReplaceText::code);
  t.Field("replaceText", &LocalizeMe::ReplaceText::replaceText);
}

ENGINE_REGISTER_ENUM(LocalizeMe::CaseChange, {"NO_CHANGE", LocalizeMe::CaseChange::NO_CHANGE},
                     {"TO_UPPERCASE", LocalizeMe::CaseChange::TO_UPPERCASE},
                     {"TO_LOWERCASE", LocalizeMe::CaseChange::TO_LOWERCASE},
                     {"CAPITAL_FIRST_WORD", LocalizeMe::CaseChange::CAPITAL_FIRST_WORD},
                     {"CAPITAL_EVERY_WORD", LocalizeMe::CaseChange::CAPITAL_EVERY_WORD})

ENGINE_REGISTER_TYPE(LocalizeMe) {
  t.Field("replaceTexts", &LocalizeMe::replaceTexts);
  t.Field("changeCaseType", &LocalizeMe::changeCaseType);
  t.Field("textContainer", &LocalizeMe::textContainer);
  t.Field("didFinishLocalizationEvent", &LocalizeMe::didFinishLocalizationEvent);
  t.Field("nameOfOriginalFont", &LocalizeMe::nameOfOriginalFont);
  t.Field("didSetNameOfFont", &LocalizeMe::didSetNameOfFont);
  t.Method("RefreshMe", &LocalizeMe::RefreshMe);
  // The casts pick one overload each; both are registered under the same name and differ in the
  // type of the value.
  t.Method("SetReplaceText", static_cast<void (LocalizeMe::*)(int, std::string)>(&LocalizeMe::SetReplaceText));
  t.Method("SetReplaceText", static_cast<void (LocalizeMe::*)(int, int)>(&LocalizeMe::SetReplaceText));
  t.Method("GetCurrentText", &LocalizeMe::GetCurrentText);
  t.Method("SetCurrentText", &LocalizeMe::SetCurrentText);
  t.Method("Localize", &LocalizeMe::Localize);
  t.Method("UpdateSO", &LocalizeMe::UpdateSO);
  t.Method("AreTextsTheSame", &LocalizeMe::AreTextsTheSame);
  t.Method("FixLineOrderCoroutine", &LocalizeMe::FixLineOrderCoroutine);
}
