#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class LocalizeMe;

// One localizable string: its line in every language file, the text now loaded and the text
// objects showing it.
class ScriptableText : public engine::Asset {
  ENGINE_TYPE(ScriptableText, engine::Asset)

 public:
  // The position of the string's line in every language file, from 0.
  int numberInXML = 0;
  std::string textData;
  // Authored; nothing reads it.
  float size = 0;
  std::string originalTextData;
  // The bound text objects, in registration order (a text registered twice is held twice).
  std::vector<engine::Ref<LocalizeMe>> listeners;

  // Unloading the asset forgets its listeners.
  void OnDisable() override;

  void SetData(int number, std::string text);
  // Takes the string of a newly loaded language and refreshes the listeners.
  void LocalizeAsset(std::string text);
  // Re-applies the string on every listener that still exists.
  void Refresh();
  void SaveOriginal();
  void ResetData();
  void RegisterNewListener(LocalizeMe* listener);
  // Removes one occurrence.
  void DeleteListener(LocalizeMe* listener);
};
