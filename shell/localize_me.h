#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
class RichTextBase;
}  // namespace engine
class ScriptableText;
class ScriptableTextContainer;

// Binds a text object to one localizable string: applies the replace codes and the case change,
// writes the result into the object's text (rich UI, rich world, plain UI or plain world text,
// the first found), chooses the font for the current script and shapes Arabic text. Refreshed by
// the string on every language load while enabled.
class LocalizeMe : public engine::Component {
  ENGINE_TYPE(LocalizeMe, engine::Component)

 public:
  struct ReplaceText {
    ENGINE_RECORD(ReplaceText)
    std::string code;
    std::string replaceText;
  };
  enum class CaseChange : int32_t {
    NO_CHANGE = 0,
    TO_UPPERCASE = 1,
    TO_LOWERCASE = 2,
    CAPITAL_FIRST_WORD = 3,
    CAPITAL_EVERY_WORD = 4,
  };

  // Applied in order; an entry can match text an earlier one put in.
  std::vector<ReplaceText> replaceTexts;
  CaseChange changeCaseType = CaseChange::NO_CHANGE;
  engine::Ref<ScriptableText> textContainer;
  // Raised after each refresh (twice for a plain UI text in Arabic).
  engine::EventList<> didFinishLocalizationEvent;
  // The font the text had when this component was first enabled.
  std::string nameOfOriginalFont;
  bool didSetNameOfFont = false;
  // Put in by the line-order fix.
  char LineEnding = '\n';

  void OnEnable() override;
  void OnDisable() override;

  // Re-applies the bound string.
  void RefreshMe();
  void SetReplaceText(int index, std::string newReplaseText);
  void SetReplaceText(int index, int newReplaseText);
  // The served component's text; empty without one.
  std::string GetCurrentText() const;
  // Sets the rich text (rebuilding its mesh) or the plain UI text, and a plain world text too.
  void SetCurrentText(std::string text);

  // Authoring aids.
  void Localize();
  void UpdateSO();
  bool AreTextsTheSame() const;

  // Re-wraps the shaped Arabic paragraphs of the plain UI text to its box width, one paragraph a
  // frame.
  engine::Routine FixLineOrderCoroutine();

  // The replace codes, then the case change, applied to `text`.
  static std::string Transform(std::string text, const std::vector<ReplaceText>& replaceTexts, CaseChange change);
  // The container the font choice reads: the language manager's, else the one last loaded.
  static ScriptableTextContainer* Container();
  // Puts `value` in place of the first replace code of the object's binding and refreshes it, so
  // the value stays through language switches; false when the object has no binding with a code.
  static bool FillFirstCode(engine::SceneObject& object, const std::string& value);

 private:
  void FixArab(engine::Text& text);
  void SetupRichTextFont(engine::RichTextBase& rich);
};
