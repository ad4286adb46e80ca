#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// An ad board in a room: one alternative per in-scene network, with decorations. Both
// alternatives are hidden whenever the board is enabled or refreshed.
class InGameAdsPlacement : public engine::Component {
  ENGINE_TYPE(InGameAdsPlacement, engine::Component)

 public:
  engine::Ref<engine::SceneObject> SayoloPlacement;
  engine::Ref<engine::SceneObject> AdInMoPlacement;
  std::vector<engine::Ref<engine::SceneObject>> SayolloExtras;
  std::vector<engine::Ref<engine::SceneObject>> AdInMoExtras;
  std::vector<engine::Ref<engine::SceneObject>> GeneralExtras;
  std::string InGameAdsPlacementID;

  void OnEnable() override;
  void RegisterToManager();
  void EnableSayollo(bool enable);
  void EnableAdInMo(bool enable);
  void EnablePlacements(bool enable);
  void GetConfig();
  void Refresh() { GetConfig(); }
};
