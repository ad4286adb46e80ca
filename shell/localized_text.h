#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// A replace code of the second text system's texts.
struct ReplaceText {
  ENGINE_RECORD(ReplaceText)
  std::string code;
  std::string replaceText;
};

// A plain UI text of the second text system: takes its string, scale and font from the file of
// the current language by its tag.
class LocalizedText : public engine::Component {
  ENGINE_TYPE(LocalizedText, engine::Component)

 public:
  enum class CaseChange : int32_t { NO_CHANGE = 0, TO_UPPERCASE = 1, TO_LOWERCASE = 2 };

  std::string xmlTag;
  // The last text written to the component.
  std::string finalText;
  // The last string received, before replacement and case change.
  std::string originalText;
  CaseChange changeCase = CaseChange::NO_CHANGE;
  std::vector<ReplaceText> replaceTexts;

  void OnEnable() override;
  void OnDisable() override;

  void Localize(std::string newText);
  // A decimal number: the object's scale becomes (s, s, 1). The invariant format is read; a ','
  // decimal is accepted too. Anything else keeps the scale.
  void SetScale(std::string scale);
  void ChangeTag(std::string newTag);
  void SetReplaceText(int index, std::string newReplaseText);
  void SetReplaceText(int index, int newReplaseText);
  // From entry 0 up to the shorter of the two lengths.
  void SetReplaceText(std::vector<std::string> newTexts);
  void SetReplaceText(std::vector<int> newTexts);

 private:
  // The scale and the text from the controller, when there is one and a tag.
  void TakeFromController();
};
