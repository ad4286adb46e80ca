#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class ImageFade;
namespace engine {
class Button;
class RectTransform;
class ScrollBar;
class ScrollView;
}  // namespace engine
namespace Interfaces::Interactable {
class InteractableCollection;
class InteractableObject;
}  // namespace Interfaces::Interactable
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

// The inventory bar: a vertical list on the screen's side with one entry per collected item,
// `numberOfAssetsSeen` of them visible at a time, dividers between entries, and arrows and a
// scroll bar when there are more. Every entry of the level is under the bar from the level's
// load, hidden until collected. The bar selects an entry (a frame fades in around it), counts
// down limited-use items as they are dropped, scrolls entries into view, and shows the dark
// panel and the close button behind zoom zones.
class AssetBar : public engine::Component {
  ENGINE_TYPE(AssetBar, engine::Component)

 public:
  using InventoryObjectCollection = Interfaces::Inventory::InventoryObjectCollection;

  static inline engine::Ref<AssetBar> instance;

  // Placed between two entries; its name contains "divider_c_".
  engine::Ref<engine::SceneObject> assetDivider;
  // The selected entry's object, or none.
  engine::Ref<engine::SceneObject> selected;
  // The vertical list holding the entries and dividers.
  engine::Ref<engine::SceneObject> ContentObj;
  // An entry slot; its height is measured at start.
  engine::Ref<engine::SceneObject> slotPrefab;
  // The selection frame.
  engine::Ref<ImageFade> select;
  // The dark panel behind zoom zones.
  engine::Ref<ImageFade> fadePanel;
  // The entry last activated or added.
  engine::Ref<InventoryObjectCollection> assetInAssetBar;
  // Every entry under the bar, hidden ones included, in hierarchy order.
  std::vector<engine::Ref<InventoryObjectCollection>> listOfAssets;
  // The zoom-zone close button.
  engine::Ref<engine::SceneObject> closeZoomZone;
  // The arrow buttons (wired in the scene to ArrowUp and ArrowDown).
  engine::Ref<engine::Button> assetbarBtnUp;
  engine::Ref<engine::Button> assetbarBtnDown;
  float assetbarMovementSpeed = 800;
  // The content's anchored y, taken at start.
  float assetbarY = 0;
  // Slot height plus the list's spacing, taken at start.
  float spacing = 0;
  // Slot height plus the list's top inset, taken at start.
  float topSpacing = 0;
  // Entries visible at once.
  int numberOfAssetsSeen = 3;
  // The content's rectangle, taken when the bar wakes.
  engine::Ref<engine::RectTransform> contentRectTransform;
  // The content's anchored y when the bar wakes.
  float defaultAssetbarHeight = 0;
  // The content's world y at set-up.
  float defaultYAssetbar = 0;
  // Carries the mask that fades the list's ends.
  engine::Ref<engine::SceneObject> softMaskObject;
  // The list's scroll view; its vertical scrolling is switched on and off.
  engine::Ref<engine::ScrollView> scrollRect;
  int returnPosIndex = 0;
  // 1 = top of the list, 0 = bottom.
  engine::Ref<engine::ScrollBar> scrollBar;
  // Anchors at the top and bottom of the visible window.
  engine::Ref<engine::SceneObject> topPosition;
  engine::Ref<engine::SceneObject> bottomPosition;
  // The running scroll-into-view routines.
  engine::RoutineHandle activeTopCoroutine;
  engine::RoutineHandle activeBottomCoroutine;
  float targetValue = 178;
  // Seconds of an arrow scroll.
  float assetbarSpeed = 0.4f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Level load: scroll to the top, re-read the entries, rebuild the dividers.
  virtual void Setup();
  // Shown and hidden with the gameplay screen: a 0.4 s fade of the bar's canvas group.
  virtual void ShowAssetBar();
  virtual void HideAssetBar();

  // Bus listeners: an item's tap selects (or deselects) it, a drag out of the bar selects it, an
  // accepted drop counts the item's uses down.
  void SelectAsset(InventoryObjectCollection* item);
  void DragStarted(InventoryObjectCollection* item);
  void DroppedOn(Interfaces::Interactable::InteractableObject* dropped, Interfaces::Interactable::InteractableObject* target);

  // Selects the entry object `obj` (an incomplete item cannot be); selecting the selected one
  // again deselects it when `deselectIfSelected`.
  void Select(engine::SceneObject* obj, bool deselectIfSelected);
  // Drops the selection; the frame fades out with `fadeIn`, else vanishes at once.
  virtual void Deselect(bool fadeIn);

  // Starts the collected object's flight into the bar.
  virtual void MoveToAssetbar(Interfaces::Interactable::InteractableObject* obj);
  // Entries coming and going. Each expects an entry for `obj`: its own, or the one named like
  // its interactable collection.
  virtual void AddAsset(engine::SceneObject* obj);
  virtual void RemoveAsset(engine::SceneObject* obj);
  virtual void ActivateAssetInAssetBar(engine::SceneObject* obj, bool craftingObj);
  // Moves the entry behind the shown children and shows it.
  void ActivateAssetAsLast(engine::SceneObject* obj);

  // The first listed entry with that interactable name, or none.
  virtual InventoryObjectCollection* GetAssetInAssetbar(const std::string& interactableName) const;
  // The same with the name of `obj`'s interactable collection.
  InventoryObjectCollection* GetAssetInAssetbar(const engine::SceneObject* obj) const;
  // The first collection with that name under the interaction controller's object, inactive
  // ones included, or none: the room object an entry stands for.
  Interfaces::Interactable::InteractableCollection* GetAssetInInteractables(const std::string& interactableName) const;
  // The same with the name of `obj`'s entry.
  Interfaces::Interactable::InteractableCollection* GetAssetInInteractables(const engine::SceneObject* obj) const;
  // Where the flight of `obj` into the bar aims: its entry (or the composite entry it is part of),
  // in the room's world at `obj`'s depth. An entry on a screen-space canvas is placed in pixels;
  // its point is carried into the room through the main camera.
  engine::Vector3 GetPos(const engine::SceneObject* obj);
  // The world position of an entry; for a hint, an entry outside the window starts scrolling
  // into view and the nearer window anchor is returned.
  engine::Vector3 returnPos(engine::SceneObject* assetbarObj, bool isHint);
  // The sibling index of `obj`'s entry (or of the composite whose object is `obj`); 0 for none.
  virtual int GetAssetbarPositionID(engine::SceneObject* obj) const;

  // Scrolling an entry into view, and the arrows.
  void MoveScrollBarToAsset(InventoryObjectCollection* item);
  void MoveUpToView(engine::SceneObject* obj);
  void MoveDownToView(engine::SceneObject* obj);
  void ArrowUp();
  void ArrowDown();

  // An item is dragged out: the list stops scrolling until it is released.
  void InventoryObjectPulled();
  void InventoryObjectReleased();

  // Behind zoom zones: the close button and the dark panel.
  virtual void FadeBlackPanel(bool fade);

  // Dividers between the shown entries; list scrolling on exactly when they do not all fit.
  void FixDividers();
  void RemoveDividers();
  // Shown entries that are not parts of a composite.
  int getNumberOfActiveAssets() const;
  // Shown children of the list, dividers included.
  int getLastPositionInAssetbar() const;
  void GetAssetsInAssetbarOnStart();
  void ResetAssetbar();

  // ---- routines ----
  engine::Routine MoveUp(engine::Ref<engine::SceneObject> obj);
  engine::Routine MoveDown(engine::Ref<engine::SceneObject> obj);
  engine::Routine LerpScroll(float end, float time);

 private:
  InventoryObjectCollection* EntryFor(engine::SceneObject* obj) const;
  void StopScrollRoutines();
  void Arrow(float direction, const char* label);
  engine::Routine FadeBar(bool show);
  engine::Routine ScrollIntoViewAfter(float delay, engine::Ref<InventoryObjectCollection> item);
  bool BelowWindow(const engine::SceneObject& obj) const;
  bool AboveWindow(const engine::SceneObject& obj) const;
  // A point of the bar in the room's world at the depth of `obj`.
  engine::Vector3 InRoom(engine::Vector3 barPoint, const engine::SceneObject* obj) const;
  void Subscribe();
  void Unsubscribe();
};
