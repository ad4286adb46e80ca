#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "level/census/component_census.h"
#include "level/interactables/background.h"
#include "level/zones/zoom_zone_linking.h"

class MinigameObject;
class ZoomZoneClickObject;
namespace engine {
class BoxCollider2D;
class Material;
class SceneObject;
}  // namespace engine
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

// The single manager of the stack of open zoom zones. It tags the top zone's objects so only
// they take drops, places the zones in depth (the top zone's content nearest the camera, in front
// of the controller's full-screen blocker, the others behind it), gives each depth its own
// sorting layer "ZoomZone<d>" and shared material and fades that material, freezes the room
// camera while a zone is open, tells the minigame host which minigame is current, runs close
// chains, swaps crafted items in the asset bar, and leads a hint zone by zone to its target.
// A zone id is a string; "default" stands for the room.
class ZoomZoneController : public Background {
  ENGINE_TYPE(ZoomZoneController, Background)

 public:
  static inline engine::Ref<ZoomZoneController> instance;

  // The top level of the entry tree, rebuilt at set-up.
  std::vector<ZoomZoneLinking> zoomZonesLinks;
  // The open stack, first opened first; the last is the top zone.
  std::vector<engine::Ref<ZoomZoneClickObject>> zoomZones;
  // Entry d is the shared material of the sprites of the zone open at depth d.
  std::vector<engine::Ref<engine::Material>> materials;
  // Given to the sprites of an item dragged out of the asset bar.
  engine::Ref<engine::Material> defaultMaterial;
  // Parent of all zone objects.
  engine::Ref<engine::SceneObject> contentObj;
  // Seconds of the material fade and of every zone's open and close animation.
  float fadeSpeed = 0.2f;
  // Zones place the close button at their "xPosition" marker.
  bool useCustomPositionForCloseButton = false;
  // A hint is leading the player towards a zone.
  bool goToZoomZoneHint = false;
  bool needToClose = true;
  // A close-all chain is running.
  bool closeAll = false;
  // Elapsed or remaining seconds of the running material fade.
  float lerpValue = 0;
  // Depth distance between the controller and zone content.
  float offset = 4;
  // An open or close animation is running; no zone opens or closes meanwhile.
  bool moving = false;
  // The minigame marker last found in the top zone.
  engine::Ref<MinigameObject> minigameObject;
  // The running material fade.
  engine::RoutineHandle currentCoroutine;
  // The controller's own collider, enabled exactly while a zone is open.
  engine::Ref<engine::BoxCollider2D> blocker;
  engine::Color alphaChannel;
  // The material being faded.
  engine::Ref<engine::Material> savedMat;
  // The hint path: entries from a top-level entry down to the target zone's entry.
  std::vector<engine::Ref<ZoomZoneClickObject>> zoomZoneDestinationList;
  // The path search reached its target.
  bool foundDestination = false;
  // One counter per walk of the entry tree.
  std::vector<int> splitBranchesIndex;
  // Zone to open when the running close chain ends.
  engine::Ref<ZoomZoneClickObject> openAfter;
  // While set, closing is refused.
  bool blockClosingZoomZone = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Does what the background does on a press.
  void MouseDown(engine::Vector3 mousePosition) override;

  // Level load: empties the stack, frees the camera and rebuilds the entry tree.
  virtual void Setup();

  // Opens the zone with that id, growing out of world position `pos` (`closeOthers` unused).
  void FindZoomZoneAndOpen(std::string zoomZoneID, engine::Vector3 pos, bool closeOthers);
  // Closes the top zone; with `isActiveZoomZone` false the closed zone takes no more taps.
  virtual void CloseLastZoomZone(bool isActiveZoomZone);
  // Starts a close chain: closes the top zone and, with `closeAllDefault`, the rest one after
  // another; then opens `zzco` when given.
  virtual void CloseAllZoomZones(ZoomZoneClickObject* zzco, bool isActiveZoomZone, bool closeAllDefault);
  // A zone starts to open, to close.
  void Add(ZoomZoneClickObject* zzco);
  void Remove(ZoomZoneClickObject* zzco);

  void BlockClosingZoomZone(bool b);
  // Refuses to close zones for `seconds` of game time; cancels every pending delayed call.
  void DisableCloseZoomZoneForDuration(float seconds);
  void UnblockClosingZoomZone();
  void SetMoving(bool state) { moving = state; }
  bool isMoving() const { return moving; }
  void StopFadeCoroutine();

  // ---- queries ----
  bool isSomethingOpened() const;
  bool isZoomZoneOpened(ZoomZoneClickObject* zzco) const;
  bool isCraftingZoneOpened() const;
  bool isLastZoomZoneCraftingObj() const;
  // The top zone's id, or "default".
  std::string GetOpenedZoomZoneId() const;
  std::string GetOpenedZoomZoneCraftingId() const;
  float GetOpenedZoomZoneCraftsIntoDelay() const;
  // The first zone object under `contentObj` with that id, or null.
  ZoomZoneClickObject* GetZoomZone(const std::string& zoomZoneId) const;
  bool CheckIfCraftingAsset(const std::string& interactableName) const;

  // ---- hint navigation ----
  // Leads the hint towards the zone (the room for "default"); false when it pointed nowhere (no
  // entry leads there, or no hand).
  bool GoToZoomZone(std::string zoomZoneId);
  // One step: done, tap the close button, or point at the next entry; false when it showed
  // nothing.
  bool CheckCurrentZoomZone();
  // The interactable name of the top-level entry whose subtree holds the zone, or "default".
  std::string GetParentName(std::string zoomZoneId) const;

  // ---- steps scheduled by delayed call ----
  void NeedToCloseAgain();
  void OpenAfter();

  // ---- routines ----
  engine::Routine FadeInSprites(int depth);
  engine::Routine FadeOutSprites(int depth);
  engine::Routine WaitForAssetCraftedDelay(float delay, engine::Ref<Interfaces::Inventory::InventoryObjectCollection> item);

  // Listener of the bus's asset-crafted event.
  void AssetCrafted(Interfaces::Inventory::InventoryObjectCollection* item);

 private:
  ZoomZoneClickObject* Top() const;
  void GetZoomZoneTree();
  // Walks the entries under `parent` (with `descend` down each branch to its first entry) into
  // `links`, each with the entries of the zone it opens; `zones` are the branches holding a zone.
  void GoThroughZoomZones(engine::SceneObject& parent, std::vector<ZoomZoneLinking>& links,
                          std::vector<const ZoomZoneClickObject*>& walk, bool descend, const census::Branches& zones);
  bool FindZoomZoneDestination(const std::string& zoomZoneId);
  void SetOpenedZoomZoneTag();
  void CheckZoomZoneSpriteLayer();
  void FixZoomZonesZPosition(bool state);
  void CheckIfMinigame();
  void SetBlocker();
  // The material of a depth, or null (logged) when none is set for it.
  engine::Material* DepthMaterial(int depth) const;
  void HintCheck();
  void CheckNeedToCloseAgain();
  bool CheckIfDone() const;
  void FoundZoomZone();
  void FreeCamera(bool free);
};
