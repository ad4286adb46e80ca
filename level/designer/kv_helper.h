#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace Interfaces::Interactable {
class InteractableObject;
}

// Logging and asset-bar relays for designer-wired lists.
class KvHelper : public engine::Component {
  ENGINE_TYPE(KvHelper, engine::Component)

 public:
  void KvLog(const std::string& msg);
  void KvError(const std::string& msg);
  void KvWarning(const std::string& msg);
  void AddToAssetbar(Interfaces::Interactable::InteractableObject* obj);
  void RemoveFromAssetbar(engine::SceneObject* obj);
  // Kept for authored calls; changes nothing.
  void ChangeAssetbarImage(Interfaces::Interactable::InteractableObject* obj);
};
