#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "level/census/component_census.h"
#include "level/interactables/clickable_object.h"
#include "presentation/sound_item.h"

// A zoom zone and the entries that open it. As an entry (with a 2D box collider) a tap opens the
// zone named `zoomZoneId`; as the zone object itself (under the controller's content object) its
// first child is the zone's content, hidden at scale 0.01 while closed, which grows from the
// tapped entry to the middle of the world when the zone opens and shrinks back when it closes.
class ZoomZoneClickObject : public Interfaces::Interactable::ClickableObject {
  ENGINE_TYPE(ZoomZoneClickObject, Interfaces::Interactable::ClickableObject)

 public:
  std::string zoomZoneId = "default";
  // Opened from an asset-bar item.
  bool craftingObject = false;
  // Interactable name of the item crafting in this zone yields.
  std::string craftsInto;
  // Seconds between the crafted event and the swap of items and the closing.
  float craftsIntoDelay = 0;
  // Seconds of the open and close animation; the controller's fade length before the first frame.
  float minigameSpeed = 0.2f;
  // Elapsed (opening) or remaining (closing) seconds of the animation.
  float lerpValue = 0;
  // Open or opening.
  bool isOpened = false;
  // The running open or close animation.
  engine::RoutineHandle tempCor;
  // Scale of the hidden content.
  engine::Vector3 zeroFix{0.01f, 0.01f, 0.01f};
  // World position the content grows out of and returns to.
  engine::Vector3 startPos;
  // Before opening, close the open zones.
  bool closeOtherZoomZones = false;
  bool overrideOpenSound = false;
  SoundItem openSound{};
  bool overrideCloseSound = false;
  SoundItem closeSound{};

  void Start() override;

  // The entry was tapped: opens its zone from here.
  void InteractableClicked() override;

  // Called by the zoom zone controller.
  void Open();
  void Close(bool isActiveZoomZone);
  // Places the close button at this zone's marker when the controller asks for custom places.
  void Refresh();
  void SetCustomClosePosition();
  void SetIsActive(bool b);
  void CompleteMinigame();

  // The animations, started by method name.
  engine::Routine OpenMinigame();
  engine::Routine CloseMinigame();

 private:
  // The first child, or null.
  engine::SceneObject* Content() const;
  // Full size on screen: three quarters on screens taller than 0.74 of their width.
  static float FullScale();
  void PlayZoneSound(bool overrideSound, SoundItem sound);
  void RaiseMarkers(bool opening);
  census::ComponentCensus<ZoomZoneClickObject>::Entry census_{this};
};
