#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace Interfaces::Interactable {

class InteractableCollection;

// Base of every behaviour of a touchable room object (its object also carries an
// InteractableCollection). Only active interactables receive press, drag and release.
class InteractableObject : public engine::Component {
  ENGINE_TYPE(InteractableObject, engine::Component)

 public:
  bool isActive = true;

  // Screen positions (pixels, z 0).
  virtual void MouseDown(engine::Vector3 mousePosition);
  // Every hold frame of the press that began on this object; pans the camera near a screen edge.
  // Overrides call the base.
  virtual void MouseDrag(engine::Vector3 mousePosition);
  virtual void MouseUp(engine::Vector3 mousePosition, bool isClick);
  // Another interactable's 2D trigger contact began, continues, ended.
  virtual void OnEnterTriggerInteractable(InteractableCollection* trigger);
  virtual void OnStayTriggerInteractable(InteractableCollection* trigger);
  virtual void OnExitTriggerInteractable(InteractableCollection* trigger);

  // The name of the collection on the same object (empty when it has none).
  std::string GetInteractableName() const;

  // 2D trigger contacts, forwarded: the entry with the other object's collection, the stay and
  // the exit only when the other object carries an interactable.
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace Interfaces::Interactable
