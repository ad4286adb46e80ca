#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Interfaces::Inventory {

// Base of the item behaviours of an asset-bar entry: the UI pointer events on the entry, for the
// primary button only and while `isAcitve`, become Click, Press and Release.
class InventoryObject : public engine::Component {
  ENGINE_TYPE(InventoryObject, engine::Component)

 public:
  bool isAcitve = true;

  void OnPointerClick(const engine::PointerEventData& e) override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  virtual void Click() {}
  virtual void Press() {}
  virtual void Release() {}
};

}  // namespace Interfaces::Inventory
