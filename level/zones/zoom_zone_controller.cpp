/*
 * Keeps the stack of open zoom zones, with the one in front at the back of the vector, and adjusts
 * the scene to match it: camera freedom, blocker, tags, sorting layers, depth and current
 * minigame. Add and Remove change the stack, while a fade coroutine animates the material for the
 * affected depth. When a fade-out ends, a delayed call closes the next zone or opens a waiting
 * one. A separate tree of entries, read from the scene by GetZoomZoneTree, gives the hint
 * navigation its path to a target zone, and that path is checked again after each fade while a
 * hint is active.
 */
#include "level/zones/zoom_zone_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "guidance/ftu_events_log.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/tasks/condition_event.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/zones/skip_adding_zoom_zone_material.h"
#include "level/zones/zoom_zone_click_object.h"
#include "shell/addressables_holder.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"

using Interfaces::Interactable::InteractableObjectEvents;
using Interfaces::Inventory::InventoryObjectCollection;

namespace {

// Stands for the room itself: returned when no zone is open, and accepted by GoToZoomZone as the
// target that means closing everything.
constexpr const char* kRoom = "default";
constexpr const char* kTopZoneTag = "colliderTag";
constexpr const char* kUntagged = "Untagged";
// The depth is appended, so the first open zone draws on layer "ZoomZone0" and one opened from it
// on "ZoomZone1". The project's sorting layers must carry these names.
constexpr const char* kSortingLayerPrefix = "ZoomZone";
// Pause between the end of a fade and the step it leads to.
constexpr float kStepDelay = 0.02f;
// The fade-out stops once this few seconds remain.
constexpr float kFadeOutEnd = 0.01f;

// A zone's content is by convention its first child, so the order of children matters. Null when
// the zone has none, which callers check for.
engine::SceneObject* ContentRoot(const ZoomZoneClickObject& zone) {
  const engine::Transform& t = zone.transform();
  return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

// Every descendant of the object, at any depth (the object itself excluded).
void TagDescendants(engine::SceneObject& object, const char* tag) {
  for (engine::SceneObject* child : object.transform().children()) {
    child->SetTag(tag);
    TagDescendants(*child, tag);
  }
}

// Empty when the entry's reference no longer resolves.
std::string EntryName(const ZoomZoneLinking& node) {
  const ZoomZoneClickObject* entry = node.zzco.get();
  return entry ? entry->GetInteractableName() : std::string();
}

// Depth first in child order; on success `chain` holds the nodes from `node` down to the match.
bool SearchPath(const ZoomZoneLinking& node, const std::string& zoomZoneId,
                std::vector<engine::Ref<ZoomZoneClickObject>>& chain) {
  // The node is added before it is tested and removed again if neither it nor its subtree matches,
  // so a failed search leaves the chain as it was. With A holding B and C, a search for C goes
  // through A; A, B; A; A, C.
  chain.push_back(node.zzco);
  if (const ZoomZoneClickObject* entry = node.zzco.get(); entry && entry->zoomZoneId == zoomZoneId) return true;
  for (const ZoomZoneLinking& child : node.zoomZones)
    if (SearchPath(child, zoomZoneId, chain)) return true;
  chain.pop_back();
  return false;
}

// Compares interactable names, not zone ids, unlike SearchPath.
bool SubtreeHasName(const ZoomZoneLinking& node, const std::string& interactableName) {
  if (EntryName(node) == interactableName) return true;
  return std::any_of(node.zoomZones.begin(), node.zoomZones.end(),
                     [&](const ZoomZoneLinking& child) { return SubtreeHasName(child, interactableName); });
}

// An entry: a zone opener with a collider to tap, or a crafting zone.
ZoomZoneClickObject* AsEntry(engine::SceneObject& o) {
  ZoomZoneClickObject* entry = o.GetComponent<ZoomZoneClickObject>();
  return entry && (o.GetComponent<engine::BoxCollider2D>() || entry->craftingObject) ? entry : nullptr;
}

// The entries under `parent` in child order: its children, or with `descend` its descendants
// down to the first entry on each branch (a room's entries lie under its room object). A branch
// without a zone holds no entry.
void FindEntries(const engine::SceneObject& parent, bool descend, const census::Branches& zones,
                 std::vector<ZoomZoneClickObject*>& out) {
  for (engine::SceneObject* child : parent.transform().children()) {
    if (!zones.Holds(child)) continue;
    // An entry ends its branch here. What lies behind it is reached through the zone it opens, in
    // GoThroughZoomZones.
    if (ZoomZoneClickObject* entry = AsEntry(*child))
      out.push_back(entry);
    else if (descend)
      FindEntries(*child, true, zones, out);
  }
}

}  // namespace

// ---- lifecycle ----

void ZoomZoneController::Awake() {
  // Other code reaches the controller through this static reference, so it is set before Start
  // runs.
  instance = this;
  moving = false;
}

// Unlike a plain background, the controller does not hand the camera its collider: that is the
// blocker, not the room.
void ZoomZoneController::Start() {
  blocker = GetComponent<engine::BoxCollider2D>();
  if (engine::BoxCollider2D* b = blocker.get()) b->SetEnabled(false);
  // Reads the scene as it stands now; entries added later are unknown to the hint navigation until
  // Setup reads it again.
  GetZoomZoneTree();
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get())
    bus->assetCrafted.AddListener([this](InventoryObjectCollection* item) { AssetCrafted(item); }, this);
  else
    engine::Debug::LogWarning("ZoomZoneController: no interaction bus; crafted items are not swapped");
}

void ZoomZoneController::OnDestroy() {
  // The lambda registered in Start captures this object, so it has to go before the object does.
  // Passing this as the owner is what lets the bus find it.
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->assetCrafted.RemoveListeners(this);
  // Another controller may have taken over the reference in its own Awake; it must not be cleared
  // then.
  if (instance == this) instance.reset();
}

void ZoomZoneController::MouseDown(engine::Vector3 mousePosition) { Background::MouseDown(mousePosition); }

// Puts the controller back to the state with nothing open. GetZoomZoneTree empties the stack
// without running any closing steps, so the moving flag, black panel, blocker and camera are reset
// here by hand.
void ZoomZoneController::Setup() {
  moving = false;
  if (AssetBar* bar = AssetBar::instance.get()) bar->FadeBlackPanel(false);
  blocker = GetComponent<engine::BoxCollider2D>();
  if (engine::BoxCollider2D* b = blocker.get()) b->SetEnabled(false);
  FreeCamera(true);
  GetZoomZoneTree();
}

// Both flags are static, so they apply to the camera whether or not a camera controller instance
// exists at the moment.
void ZoomZoneController::FreeCamera(bool free) {
  CameraMoveController::moveEnabled = free;
  CameraMoveController::zoomEnabled = free;
}

// ---- the entry tree ----

void ZoomZoneController::GetZoomZoneTree() {
  // Navigation and close-chain flags refer to the old tree and stack, so they are dropped along
  // with them.
  goToZoomZoneHint = false;
  closeAll = false;
  zoomZones.clear();
  zoomZonesLinks.clear();
  splitBranchesIndex.clear();
  std::vector<const ZoomZoneClickObject*> walk;
  // Taken once for the whole walk and handed down, so the recursion can skip branches without
  // zones instead of searching them.
  const census::Branches zones = census::ComponentCensus<ZoomZoneClickObject>::Find();
  // Only direct children count here. These are the zones themselves, so a crafting zone becomes a
  // root of the tree without needing an entry in the room.
  if (engine::SceneObject* content = contentObj.get())
    GoThroughZoomZones(*content, zoomZonesLinks, walk, false, zones);
  else
    engine::Debug::LogWarning("ZoomZoneController: no content object; no zoom zones");
  const LevelManager* loader = LevelManager::instance.get();
  // Only the first holder is read for room entries.
  const AddressablesHolder* holder = loader && !loader->holders.empty() ? loader->holders.front().get() : nullptr;
  if (holder)
    GoThroughZoomZones(holder->gameObject(), zoomZonesLinks, walk, true, zones);
  else
    engine::Debug::LogWarning("ZoomZoneController: no content holder of the level loader; room entries not read");
}

void ZoomZoneController::GoThroughZoomZones(engine::SceneObject& parent, std::vector<ZoomZoneLinking>& links,
                                            std::vector<const ZoomZoneClickObject*>& walk, bool descend,
                                            const census::Branches& zones) {
  // One counter per visited parent, in visiting order, holding its number of entries. If a parent
  // has two entries and the first leads to content with one entry that goes no deeper, the result
  // is 2, 1.
  splitBranchesIndex.push_back(0);
  // Kept as an index because the recursion appends to the same vector, which could move its
  // elements and invalidate a reference.
  const size_t slot = splitBranchesIndex.size() - 1;
  std::vector<ZoomZoneClickObject*> entries;
  FindEntries(parent, descend, zones, entries);
  for (ZoomZoneClickObject* entry : entries) {
    engine::SceneObject* child = &entry->gameObject();
    // The link is added before its zone is looked up, so an entry whose zone is missing still
    // appears in the tree, without children.
    links.push_back(ZoomZoneLinking{false, entry, {}});
    // Stays valid during the recursion, which appends to this node's own list and not to links.
    ZoomZoneLinking& node = links.back();
    ZoomZoneClickObject* zone = GetZoomZone(entry->zoomZoneId);
    if (!zone) {
      engine::Debug::LogError("ZoomZoneController: entry '" + child->name() + "' opens no zoom zone \"" +
                              entry->zoomZoneId + "\"");
    } else if (std::find(walk.begin(), walk.end(), zone) != walk.end()) {
      engine::Debug::LogError("ZoomZoneController: entry '" + child->name() + "' reopens zoom zone \"" +
                              entry->zoomZoneId + "\" from inside it; not followed");
    } else if (engine::SceneObject* content = ContentRoot(*zone)) {
      // Holds just the zones on the current path. Without it two zones that open each other would
      // recurse forever; popping afterwards still lets separate entries lead to the same zone.
      walk.push_back(zone);
      GoThroughZoomZones(*content, node.zoomZones, walk, true, zones);
      walk.pop_back();
    }
    ++splitBranchesIndex[slot];
  }
}

// ---- opening and closing ----

ZoomZoneClickObject* ZoomZoneController::Top() const { return zoomZones.empty() ? nullptr : zoomZones.back().get(); }

void ZoomZoneController::FindZoomZoneAndOpen(std::string zoomZoneID, engine::Vector3 pos, bool /*closeOthers*/) {
  ZoomZoneClickObject* zone = GetZoomZone(zoomZoneID);
  if (!zone) {
    engine::Debug::Log("<color=red>No zoom zone with this name = " + zoomZoneID + "</color>");
    return;
  }
  const bool craftingOnTop = isCraftingZoneOpened();
  // Done before either way of opening, so a zone that has to wait for the crafting zone also
  // starts from the requested place.
  zone->transform().SetPosition(pos);
  if (craftingOnTop) {
    // The crafting zone closes first; this one opens when its fade-out has ended.
    CloseAllZoomZones(zone, true, false);
    return;
  }
  zone->Open();
  if (FTUEventsLog* funnel = FTUEventsLog::instance.get()) funnel->OpeningZoomZone(zoomZoneID);
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->OpeningZoomZone(zoomZoneID);
}

void ZoomZoneController::Add(ZoomZoneClickObject* zzco) {
  if (!zzco) return;
  // Looked up once and possibly null; the zone still joins the stack when there is no camera
  // controller.
  CameraMoveController* camera = CameraMoveController::instance.get();
  if (camera) camera->ZoomZoneOpened();
  // Tested before the zone is pushed, so the camera is locked and zoomed out for the first zone
  // and left alone for zones opened on top of it.
  if (zoomZones.empty()) {
    FreeCamera(false);
    if (camera) camera->ZoomOutLearp();
  }
  // Adding a zone that is already open does not stack it twice, but the steps below still run
  // again.
  if (!isZoomZoneOpened(zzco)) {
    zoomZones.emplace_back(zzco);
    SetOpenedZoomZoneTag();
  }
  // These steps read the stack, so they must follow the push: the sprite layer takes its depth
  // from the stack size and the others look at its top.
  SetBlocker();
  CheckZoomZoneSpriteLayer();
  FixZoomZonesZPosition(true);
  CheckIfMinigame();
}

void ZoomZoneController::Remove(ZoomZoneClickObject* zzco) {
  // Must come before the erase, as it expects the leaving zone still on top and brings forward the
  // one beneath it.
  FixZoomZonesZPosition(false);
  auto it = std::find_if(zoomZones.begin(), zoomZones.end(), [&](const auto& z) { return z.get() == zzco; });
  if (it != zoomZones.end()) {
    zoomZones.erase(it);
    // The zone has left the stack, so SetOpenedZoomZoneTag no longer reaches it and its tags are
    // cleared here.
    TagDescendants(zzco->gameObject(), kUntagged);
    SetOpenedZoomZoneTag();
  }
  SetBlocker();
  CheckIfMinigame();
  // The camera stays locked while a zone remains underneath.
  if (zoomZones.empty()) FreeCamera(true);
}

// The collider is on exactly while the stack holds something, so call this after each change to
// the stack.
void ZoomZoneController::SetBlocker() {
  if (engine::BoxCollider2D* b = blocker.get()) b->SetEnabled(!zoomZones.empty());
}

// Only descendants of the top zone carry the tag. Zones beneath are retagged too, so opening a
// zone takes the tag from the one it covers.
void ZoomZoneController::SetOpenedZoomZoneTag() {
  const ZoomZoneClickObject* top = Top();
  for (const auto& ref : zoomZones)
    if (ZoomZoneClickObject* zone = ref.get()) TagDescendants(zone->gameObject(), zone == top ? kTopZoneTag : kUntagged);
}

// Null for an empty stack, whose depth is -1, and for depths past the end of the list. The fades
// then run without touching a material.
engine::Material* ZoomZoneController::DepthMaterial(int depth) const {
  return depth >= 0 && size_t(depth) < materials.size() ? materials[size_t(depth)].get() : nullptr;
}

void ZoomZoneController::CheckZoomZoneSpriteLayer() {
  // With two zones open the depth is 1, which selects layer "ZoomZone1" and the second material.
  const int depth = int(zoomZones.size()) - 1;
  const ZoomZoneClickObject* top = Top();
  engine::SceneObject* content = top ? ContentRoot(*top) : nullptr;
  if (content) {
    const std::string layer = kSortingLayerPrefix + std::to_string(depth);
    engine::Material* material = DepthMaterial(depth);
    if (!material)
      engine::Debug::LogError("ZoomZoneController: no material for zoom zone depth " + std::to_string(depth) +
                              "; the zone's sprites keep theirs");
    for (engine::SpriteRenderer* sprite : content->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      sprite->sortingLayerName = layer;
      // Sharing one material per depth lets a fade change a single alpha for all these sprites.
      // Sprites with the marker component keep their own material and so do not follow that alpha,
      // but they still get the layer.
      if (material && !sprite->GetComponent<SkipAddingZoomZoneMaterial>()) sprite->sharedMaterial = material;
    }
    for (engine::MeshRenderer* mesh : content->GetComponentsInChildren<engine::MeshRenderer>(true))
      mesh->sortingLayerName = layer;
  }
  // Both fades write savedMat, alphaChannel and lerpValue, so one must stop before the other
  // starts.
  StopFadeCoroutine();
  currentCoroutine = StartRoutine(FadeInSprites(depth));
}

void ZoomZoneController::FixZoomZonesZPosition(bool state) {
  const size_t n = zoomZones.size();
  if (n == 0) return;
  // With A, B and C open, true puts C in front, while false puts B there because C is about to
  // leave. If a single zone is leaving, nothing is in front and its content goes back too.
  const ZoomZoneClickObject* front = state ? Top() : (n >= 2 ? zoomZones[n - 2].get() : nullptr);
  const float z = transform().position().z;
  for (const auto& ref : zoomZones) {
    const ZoomZoneClickObject* zone = ref.get();
    engine::SceneObject* content = zone ? ContentRoot(*zone) : nullptr;
    if (!content) continue;
    const engine::Vector3 p = content->transform().position();
    // Only z changes. A smaller z is nearer the viewer, so the front content lies before the
    // controller's plane, where the blocker is, and the rest behind it.
    content->transform().SetPosition({p.x, p.y, zone == front ? z - offset : z + offset});
  }
}

void ZoomZoneController::CheckIfMinigame() {
  MinigameObject* found = nullptr;
  if (const ZoomZoneClickObject* top = Top()) {
    if (const ZoomZoneClickObject* zone = GetZoomZone(top->zoomZoneId)) {
      // A close-up may hold a chain of puzzles, each shown when the one before is done: the
      // current one is the first shown and unfinished, else the first of all.
      for (MinigameObject* marker : zone->GetComponentsInChildren<MinigameObject>(true))
        if (marker->isActive && marker->gameObject().activeSelf()) {
          found = marker;
          break;
        }
      if (!found) found = zone->GetComponentInChildren<MinigameObject>(true);
    }
    // Written only while a zone is open, so it keeps its last value after the last one closes,
    // whereas the minigame controller's current minigame becomes null.
    minigameObject = found;
  }
  if (MinigameController* host = MinigameController::instance.get()) host->currentMinigame = found;
}

void ZoomZoneController::CloseLastZoomZone(bool isActiveZoomZone) {
  // A request is dropped, not queued, when nothing is open, while a zone is animating or while
  // closing is blocked.
  if (zoomZones.empty() || moving || blockClosingZoomZone) return;
  engine::Debug::Log("Close zoom zone!");
  StopFadeCoroutine();
  // The depth is worked out before Close is called, because Close may lead to the stack getting
  // shorter.
  currentCoroutine = StartRoutine(FadeOutSprites(int(zoomZones.size()) - 1));
  if (FTUEventsLog* funnel = FTUEventsLog::instance.get())
    if (ZoomZoneClickObject* top = Top()) funnel->ClosingZoomZone(top->zoomZoneId);
  if (GameplayScreen* screen = GameplayScreen::instance.get())
    if (ZoomZoneClickObject* top = Top()) screen->ClosingZoomZone(top->zoomZoneId);
  if (ZoomZoneClickObject* top = Top()) top->Close(isActiveZoomZone);
  // The top is asked for again after Close: it is the same zone if the stack has not changed, or
  // the one beneath if it has.
  if (ZoomZoneClickObject* top = Top()) top->Refresh();
}

// Starts with the top zone only. With closeAllDefault the rest follow one by one: for three open
// zones NeedToCloseAgain runs after each fade-out, and its third run finds the stack empty and
// ends the chain. Without it a single zone closes and OpenAfter runs.
void ZoomZoneController::CloseAllZoomZones(ZoomZoneClickObject* zzco, bool isActiveZoomZone, bool closeAllDefault) {
  // A null zone leaves an earlier waiting one in place.
  if (zzco) {
    engine::Debug::Log(zzco->gameObject().name());
    openAfter = zzco;
  }
  if (!isActiveZoomZone)
    for (const auto& ref : zoomZones)
      if (ZoomZoneClickObject* zone = ref.get()) zone->isActive = false;
  // Set before the close because the fade-out reads it when it ends to choose the next step.
  closeAll = closeAllDefault;
  CloseLastZoomZone(true);
}

void ZoomZoneController::NeedToCloseAgain() {
  if (!zoomZones.empty()) {
    CloseLastZoomZone(true);
    return;
  }
  if (ZoomZoneClickObject* next = openAfter.get()) {
    // Cleared before Open, so nothing that Open sets off can find the same zone still waiting.
    openAfter.reset();
    next->Open();
  }
  openAfter.reset();
  closeAll = false;
}

void ZoomZoneController::OpenAfter() {
  ZoomZoneClickObject* next = openAfter.get();
  if (!next) return;
  engine::Debug::Log("<color=blue>OPEN AFTER !$@*&$!&@$ </color>");
  openAfter.reset();
  next->Open();
}

void ZoomZoneController::BlockClosingZoomZone(bool b) { blockClosingZoomZone = b; }

// A later call replaces an earlier one: 2 s asked for at time 0 and 3 s at time 1 unblock at time
// 4, since the first timer is cancelled.
void ZoomZoneController::DisableCloseZoomZoneForDuration(float seconds) {
  // Pending hint and close-chain steps are dropped with the rest.
  CancelInvoke();
  blockClosingZoomZone = true;
  Invoke("UnblockClosingZoomZone", seconds);
}

void ZoomZoneController::UnblockClosingZoomZone() { blockClosingZoomZone = false; }

void ZoomZoneController::StopFadeCoroutine() { StopRoutine(currentCoroutine); }

// ---- material fades ----

void ZoomZoneController::HintCheck() {
  // Lets navigation move to its next step once the fade is over; without an active hint nothing is
  // scheduled.
  if (goToZoomZoneHint) Invoke("CheckCurrentZoomZone", kStepDelay);
}

// The methods are named by string, so renaming one means changing the string here and its
// registration below.
void ZoomZoneController::CheckNeedToCloseAgain() { Invoke(closeAll ? "NeedToCloseAgain" : "OpenAfter", kStepDelay); }

// Raises the alpha from 0 to 1 over fadeSpeed seconds. At 0.2 s and frames of 1/64 s the loop last
// sets 0.1875 / 0.2, about 0.94, and the write after it completes the 1.
engine::Routine ZoomZoneController::FadeInSprites(int depth) {
  savedMat = DepthMaterial(depth);
  // The opening zone may be the step the hand was pointing at, so the old pointer goes; HintCheck
  // brings up the next one after the fade.
  if (goToZoomZoneHint)
    if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
  if (engine::Material* m = savedMat.get()) {
    alphaChannel = m->color;
    alphaChannel.a = 0;
    m->SetAlpha(0);
  }
  lerpValue = 0;
  while (lerpValue <= fadeSpeed) {
    // A fadeSpeed of zero gives one pass at full alpha and avoids dividing by zero.
    alphaChannel.a = fadeSpeed > 0 ? lerpValue / fadeSpeed : 1;
    // Resolved again on each pass, as the material may go away between frames. Without one the
    // loop still runs, so the steps after it keep their timing.
    if (engine::Material* m = savedMat.get()) m->SetAlpha(alphaChannel.a);
    lerpValue += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  HintCheck();
  alphaChannel.a = 1;
  if (engine::Material* m = savedMat.get()) m->SetAlpha(1);
}

// Mirrors the fade-in, but its end also drives the close chain, so stopping it early means that
// neither the next close nor the waiting zone follows.
engine::Routine ZoomZoneController::FadeOutSprites(int depth) {
  savedMat = DepthMaterial(depth);
  if (engine::Material* m = savedMat.get()) {
    alphaChannel = m->color;
    m->SetAlpha(1);
  }
  alphaChannel.a = 1;
  lerpValue = fadeSpeed;
  // At 0.2 s and frames of 1/64 s the last pass has 0.0125 s left. A fadeSpeed below the limit
  // skips the loop and goes straight to the steps after it.
  while (lerpValue >= kFadeOutEnd) {
    alphaChannel.a = fadeSpeed > 0 ? lerpValue / fadeSpeed : 0;
    if (engine::Material* m = savedMat.get()) m->SetAlpha(alphaChannel.a);
    lerpValue -= engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  HintCheck();
  CheckNeedToCloseAgain();
  alphaChannel.a = 0;
  if (engine::Material* m = savedMat.get()) m->SetAlpha(0);
}

// ---- crafting ----

void ZoomZoneController::AssetCrafted(InventoryObjectCollection* item) {
  // Inputs stay off until the routine below ends, which turns them on again whether or not a swap
  // took place.
  if (InputManager* input = InputManager::instance.get()) input->DisableInputs();
  // The delay is taken from the zone on top at this moment, before any waiting.
  StartRoutine(WaitForAssetCraftedDelay(GetOpenedZoomZoneCraftsIntoDelay(), item));
}

// The item is passed as a reference object by value, so the coroutine keeps its own copy and can
// tell after the wait whether the item still exists.
engine::Routine ZoomZoneController::WaitForAssetCraftedDelay(float delay, engine::Ref<InventoryObjectCollection> item) {
  co_await engine::WaitForSeconds(delay);
  AssetBar* bar = AssetBar::instance.get();
  const InventoryObjectCollection* crafted = item.get();
  if (bar && crafted) {
    // Read after the wait, so it belongs to whichever zone is on top by then.
    const std::string resultId = GetOpenedZoomZoneCraftingId();
    InventoryObjectCollection* craftedEntry = bar->GetAssetInAssetbar(crafted->interactableName);
    InventoryObjectCollection* resultEntry = bar->GetAssetInAssetbar(resultId);
    // Nothing is swapped when the crafted object is already the result, or when the bar has no
    // entry for the result.
    if (resultId != crafted->gameObject().name() && resultEntry) {
      engine::SceneObject* craftedObject = craftedEntry ? &craftedEntry->gameObject() : nullptr;
      engine::SceneObject& resultObject = resultEntry->gameObject();
      // The position is read while the crafted item is still in the bar, so the result takes over
      // its place.
      resultObject.transform().SetSiblingIndex(bar->GetAssetbarPositionID(craftedObject));
      bar->ActivateAssetInAssetBar(&resultObject, true);
      if (craftedObject) bar->RemoveAsset(craftedObject);
      bar->AddAsset(&resultObject);
    }
  }
  if (InputManager* input = InputManager::instance.get()) input->EnableInputs();
  // Closes the top zone under the usual conditions of CloseLastZoomZone, even when nothing was
  // swapped.
  CloseLastZoomZone(true);
}

// ---- queries ----

bool ZoomZoneController::isSomethingOpened() const { return !zoomZones.empty(); }

// Compares objects, not ids, so an entry that merely shares the id of an open zone does not count
// as open.
bool ZoomZoneController::isZoomZoneOpened(ZoomZoneClickObject* zzco) const {
  return std::any_of(zoomZones.begin(), zoomZones.end(), [&](const auto& z) { return z.get() == zzco; });
}

bool ZoomZoneController::isCraftingZoneOpened() const {
  const ZoomZoneClickObject* top = Top();
  return top && top->craftingObject;
}

bool ZoomZoneController::isLastZoomZoneCraftingObj() const { return isCraftingZoneOpened(); }

std::string ZoomZoneController::GetOpenedZoomZoneId() const {
  const ZoomZoneClickObject* top = Top();
  return top ? top->zoomZoneId : kRoom;
}

std::string ZoomZoneController::GetOpenedZoomZoneCraftingId() const {
  const ZoomZoneClickObject* top = Top();
  return top ? top->craftsInto : kRoom;
}

float ZoomZoneController::GetOpenedZoomZoneCraftsIntoDelay() const {
  const ZoomZoneClickObject* top = Top();
  return top ? top->craftsIntoDelay : 0;
}

// Looks only at direct children of the content object, and the first with the id wins. A zone
// nested deeper is not found, and its entry is then logged as opening nothing.
ZoomZoneClickObject* ZoomZoneController::GetZoomZone(const std::string& zoomZoneId) const {
  const engine::SceneObject* content = contentObj.get();
  if (!content) return nullptr;
  for (engine::SceneObject* child : content->transform().children())
    if (ZoomZoneClickObject* zone = child->GetComponent<ZoomZoneClickObject>(); zone && zone->zoomZoneId == zoomZoneId)
      return zone;
  return nullptr;
}

bool ZoomZoneController::CheckIfCraftingAsset(const std::string& interactableName) const {
  for (const ZoomZoneClickObject* zone : census::ComponentCensus<ZoomZoneClickObject>::InTree(gameObject()))
    if (zone->craftingObject && zone->GetInteractableName() == interactableName) return true;
  return false;
}

// ---- hint navigation ----

bool ZoomZoneController::FindZoomZoneDestination(const std::string& zoomZoneId) {
  // The previous path is dropped first, so a failed search leaves an empty list rather than an old
  // one.
  zoomZoneDestinationList.clear();
  foundDestination = false;
  std::vector<engine::Ref<ZoomZoneClickObject>> chain;
  for (const ZoomZoneLinking& node : zoomZonesLinks) {
    // A failed search hands the chain back empty, so it can be reused for the next root.
    if (SearchPath(node, zoomZoneId, chain)) {
      zoomZoneDestinationList = std::move(chain);
      foundDestination = true;
      break;
    }
  }
  return foundDestination;
}

bool ZoomZoneController::GoToZoomZone(std::string zoomZoneId) {
  if (zoomZoneId == kRoom || zoomZoneId.empty()) {
    // An empty list means the room is the target; CheckIfDone then waits for the stack to be
    // empty.
    zoomZoneDestinationList.clear();
  } else if (!FindZoomZoneDestination(zoomZoneId)) {
    engine::Debug::LogWarning("ZoomZoneController: no entry leads to zoom zone \"" + zoomZoneId +
                              "\"; no hint pointer shown");
    goToZoomZoneHint = false;
    return false;
  }
  // Stays set after this call, so each later fade checks the position again until the target is
  // reached.
  goToZoomZoneHint = true;
  return CheckCurrentZoomZone();
}

bool ZoomZoneController::CheckIfDone() const {
  // The path holds entries while the stack holds zones, which can be different objects, so the
  // comparison below goes by id.
  if (zoomZoneDestinationList.empty()) return zoomZones.empty();
  const ZoomZoneClickObject* top = Top();
  const ZoomZoneClickObject* last = zoomZoneDestinationList.back().get();
  return top && last && top->zoomZoneId == last->zoomZoneId;
}

void ZoomZoneController::FoundZoomZone() {
  engine::Debug::Log("Zoom zone found!");
  // Cleared first, so a navigation the hint manager starts from here keeps its flag.
  goToZoomZoneHint = false;
  if (HintManager* hints = HintManager::instance.get()) hints->TasksChanged();
}

// Returns true when the target has been reached or a pointer was shown, and false when there is
// nothing to point at or no hand to do it.
bool ZoomZoneController::CheckCurrentZoomZone() {
  if (CheckIfDone()) {
    FoundZoomZone();
    return true;
  }
  HintHandController* hand = HintHandController::instance.get();
  const size_t n = zoomZones.size();
  if (const ZoomZoneClickObject* top = Top()) {
    const bool onPath =
        std::any_of(zoomZoneDestinationList.begin(), zoomZoneDestinationList.end(),
                    [&](const auto& entry) { return entry && entry->zoomZoneId == top->zoomZoneId; });
    if (!onPath) {
      // The zone on top leads nowhere near the target: the hand taps the close button.
      const AssetBar* bar = AssetBar::instance.get();
      if (hand) hand->ShowPointerClickOnPosition(bar ? bar->closeZoomZone.get() : nullptr, false, true, false);
      return hand != nullptr;
    }
  }
  // With the top zone on the path but no entry after it there is nothing to point at.
  if (n >= zoomZoneDestinationList.size()) return false;
  // The stack size is the index of the next step: with a path A, B, C and only A open, it is 1 and
  // the hand points at B.
  const ZoomZoneClickObject* next = zoomZoneDestinationList[n].get();
  if (!next) return false;
  engine::Debug::Log("Show hint pointer on = " + next->zoomZoneId);
  if (!hand) return false;
  hand->ShowHint(Interfaces::Tasks::ConditionEvent::OpenZoomZone, {next->zoomZoneId});
  return true;
}

// Returns the interactable name of the outermost entry, not the nearest parent. If the room entry
// Desk leads to Drawer and that to Key, then Key gives Desk, and so does Desk itself.
std::string ZoomZoneController::GetParentName(std::string zoomZoneId) const {
  for (const ZoomZoneLinking& node : zoomZonesLinks)
    if (SubtreeHasName(node, zoomZoneId)) return EntryName(node);
  return kRoom;
}

// Ties member names to strings. The entry tree is not listed, as Start and Setup rebuild it from
// the scene.
ENGINE_REGISTER_TYPE(ZoomZoneController) {
  t.Field("zoomZones", &ZoomZoneController::zoomZones);
  t.Field("materials", &ZoomZoneController::materials);
  t.Field("defaultMaterial", &ZoomZoneController::defaultMaterial);
  t.Field("contentObj", &ZoomZoneController::contentObj);
  t.Field("fadeSpeed", &ZoomZoneController::fadeSpeed);
  t.Field("useCustomPositionForCloseButton", &ZoomZoneController::useCustomPositionForCloseButton);
  t.Field("goToZoomZoneHint", &ZoomZoneController::goToZoomZoneHint);
  t.Field("needToClose", &ZoomZoneController::needToClose);
  t.Field("closeAll", &ZoomZoneController::closeAll);
  t.Field("lerpValue", &ZoomZoneController::lerpValue);
  t.Field("offset", &ZoomZoneController::offset);
  t.Field("moving", &ZoomZoneController::moving);
  t.Field("minigameObject", &ZoomZoneController::minigameObject);
  t.Field("blocker", &ZoomZoneController::blocker);
  t.Field("alphaChannel", &ZoomZoneController::alphaChannel);
  t.Field("savedMat", &ZoomZoneController::savedMat);
  t.Field("zoomZoneDestinationList", &ZoomZoneController::zoomZoneDestinationList);
  t.Field("foundDestination", &ZoomZoneController::foundDestination);
  t.Field("splitBranchesIndex", &ZoomZoneController::splitBranchesIndex);
  t.Field("openAfter", &ZoomZoneController::openAfter);
  t.Field("blockClosingZoomZone", &ZoomZoneController::blockClosingZoomZone);
  t.Method("Setup", &ZoomZoneController::Setup);
  t.Method("FindZoomZoneAndOpen", &ZoomZoneController::FindZoomZoneAndOpen);
  t.Method("CloseLastZoomZone", &ZoomZoneController::CloseLastZoomZone);
  t.Method("CloseAllZoomZones", &ZoomZoneController::CloseAllZoomZones);
  t.Method("Add", &ZoomZoneController::Add);
  t.Method("Remove", &ZoomZoneController::Remove);
  t.Method("BlockClosingZoomZone", &ZoomZoneController::BlockClosingZoomZone);
  t.Method("DisableCloseZoomZoneForDuration", &ZoomZoneController::DisableCloseZoomZoneForDuration);
  t.Method("UnblockClosingZoomZone", &ZoomZoneController::UnblockClosingZoomZone);
  t.Method("SetMoving", &ZoomZoneController::SetMoving);
  t.Method("isMoving", &ZoomZoneController::isMoving);
  t.Method("StopFadeCoroutine", &ZoomZoneController::StopFadeCoroutine);
  t.Method("isSomethingOpened", &ZoomZoneController::isSomethingOpened);
  t.Method("isZoomZoneOpened", &ZoomZoneController::isZoomZoneOpened);
  t.Method("isCraftingZoneOpened", &ZoomZoneController::isCraftingZoneOpened);
  t.Method("isLastZoomZoneCraftingObj", &ZoomZoneController::isLastZoomZoneCraftingObj);
  t.Method("GetOpenedZoomZoneId", &ZoomZoneController::GetOpenedZoomZoneId);
  t.Method("GetOpenedZoomZoneCraftingId", &ZoomZoneController::GetOpenedZoomZoneCraftingId);
  t.Method("GetOpenedZoomZoneCraftsIntoDelay", &ZoomZoneController::GetOpenedZoomZoneCraftsIntoDelay);
  t.Method("CheckIfCraftingAsset", &ZoomZoneController::CheckIfCraftingAsset);
  t.Method("GoToZoomZone", &ZoomZoneController::GoToZoomZone);
  t.Method("CheckCurrentZoomZone", &ZoomZoneController::CheckCurrentZoomZone);
  t.Method("GetParentName", &ZoomZoneController::GetParentName);
  // This and OpenAfter are also started by name from CheckNeedToCloseAgain, so the spelling must
  // match there.
  t.Method("NeedToCloseAgain", &ZoomZoneController::NeedToCloseAgain);
  t.Method("OpenAfter", &ZoomZoneController::OpenAfter);
}
