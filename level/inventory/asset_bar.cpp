/*
 * Keeps a standing set of inventory entries and shows, hides and reorders them; only the dividers
 * between them are created and destroyed. Awake caches the content rectangle that Start and Setup
 * read, and both of those end by rebuilding listOfAssets, on which the name lookups and the count
 * of shown entries rest. Bus events drive selection and the counting down of drops. Adding and
 * removing end in FixDividers, which puts shown children before hidden ones and decides whether
 * the list may scroll. Fades and scrolls run as routines that look up their targets again after
 * each wait.
 */
#include "level/inventory/asset_bar.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/culture.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "level/interactables/collectable_object.h"
#include "level/drag/droppable_object.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"
#include "level/interactables/interaction_controller.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/tasks/single_level_controller.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/image_fade.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

using Interfaces::Interactable::InteractableCollection;
using Interfaces::Interactable::InteractableObject;
using Interfaces::Interactable::InteractableObjectEvents;
using Interfaces::Interactable::InteractionController;
using Interfaces::Inventory::InventoryObjectCollection;

namespace {

// Searched for anywhere in an object's name, so a copy whose name gains a prefix or suffix still
// counts as a divider.
constexpr const char* kDividerMark = "divider_c_";
// Seconds of the show and hide fades.
constexpr float kBarFade = 0.4f;
// Scroll-bar step per frame of a scroll into view.
constexpr float kScrollStep = 0.05f;

bool IsDivider(const engine::SceneObject& o) { return o.name().find(kDividerMark) != std::string::npos; }

// The level being played.
const SingleLevel* CurrentLevel() {
  // The level manager's level goes first; the static one serves when there is no manager or it
  // holds no level. The result can be null, so callers must test it.
  if (const LevelManager* loader = LevelManager::instance.get())
    if (const SingleLevel* level = loader->singleLevel.get()) return level;
  return Interfaces::SingleLevelController::staticLevel.get();
}

}  // namespace

void AssetBar::Awake() {
  instance = this;
  // Without a content object the cached rectangle stays empty, and Start and Setup skip their
  // measurements.
  if (engine::SceneObject* content = ContentObj.get()) {
    contentRectTransform = &engine::RectTransform::Of(*content);
    defaultAssetbarHeight = contentRectTransform->anchoredPosition().y;
  }
}

void AssetBar::Start() {
  if (auto* scaler = GetComponent<engine::CanvasScaler>()) {
    const engine::Camera* view = engine::Camera::main();
    // A 4:3 view (about 1.33) gets 0.5 and a 16:9 view (about 1.78) gets 1. Having no main camera
    // also gives 1.
    scaler->matchWidthOrHeight = view && view->aspect() <= 1.5f ? 0.5f : 1.0f;
  }
  Subscribe();
  if (const engine::RectTransform* content = contentRectTransform.get()) {
    assetbarY = content->anchoredPosition().y;
    const float slotHeight = slotPrefab ? engine::RectTransform::Of(*slotPrefab).rect().height : 0;
    const auto* list = content->gameObject().GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    // A slot 100 high with list spacing 10 and top padding 20 gives spacing 110 and topSpacing
    // 120. A missing prefab or layout group counts as 0.
    spacing = slotHeight + (list ? list->spacing : 0);
    topSpacing = slotHeight + float(list ? list->padding.top : 0);
  }
  GetAssetsInAssetbarOnStart();
}

void AssetBar::OnDestroy() {
  Unsubscribe();
  // Another bar may have taken over the shared reference by now; only this bar's own is cleared.
  if (instance == this) instance.reset();
}

// The listeners capture this bar as a plain pointer, so they must be removed before it goes.
// Passing the bar as the owner as well is what lets Unsubscribe find them. Without a bus the bar
// still works when called directly but hears no events.
void AssetBar::Subscribe() {
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  if (!bus) {
    engine::Debug::LogError("AssetBar: no InteractableObjectEvents to listen to");
    return;
  }
  bus->inventorySelect.AddListener([this](InventoryObjectCollection* i) { SelectAsset(i); }, this);
  bus->inventoryDragStarted.AddListener([this](InventoryObjectCollection* i) { DragStarted(i); }, this);
  bus->dropIsGood.AddListener([this](InteractableObject* d, InteractableObject* t) { DroppedOn(d, t); }, this);
}

void AssetBar::Unsubscribe() {
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  // The bus can be gone before the bar when a scene is torn down, so its absence is no error here.
  if (!bus) return;
  bus->inventorySelect.RemoveListeners(this);
  bus->inventoryDragStarted.RemoveListeners(this);
  bus->dropIsGood.RemoveListeners(this);
}

void AssetBar::Setup() {
  ResetAssetbar();
  if (const engine::RectTransform* content = contentRectTransform.get())
    defaultYAssetbar = content->transform().position().y;
  GetAssetsInAssetbarOnStart();
}

// ---- showing and hiding ----

void AssetBar::ShowAssetBar() {
  // Input is accepted from the first frame of the fade, not from its end. The animator trigger on
  // the main panel and the alpha fade of this object run independently, and either is skipped when
  // its component is missing.
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->interactable = true;
  const UIManager* ui = UIManager::instance.get();
  if (const engine::RectTransform* panel = ui ? ui->mainPanelAssetBar.get() : nullptr)
    if (auto* animator = panel->gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("show");
  StartRoutine(FadeBar(true));
}

void AssetBar::HideAssetBar() {
  // Input is cut off at once, while the bar is still visible and fading.
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->interactable = false;
  const UIManager* ui = UIManager::instance.get();
  if (const engine::RectTransform* panel = ui ? ui->mainPanelAssetBar.get() : nullptr)
    if (auto* animator = panel->gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("hide");
  StartRoutine(FadeBar(false));
}

engine::Routine AssetBar::FadeBar(bool show) {
  for (float t = 0; t < kBarFade; t += engine::Time::deltaTime()) {
    // With a fade of 0.4 s, t = 0.1 gives an alpha of 0.25 when showing and 0.75 when hiding.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = show ? t / kBarFade : 1 - t / kBarFade;
    co_await engine::WaitForFrame();
  }
  // The loop ends without having drawn the last value, so the exact end is set here; otherwise the
  // bar could stay slightly transparent or slightly visible.
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = show ? 1.0f : 0.0f;
}

// ---- selection ----

void AssetBar::SelectAsset(InventoryObjectCollection* item) {
  // A tap toggles: on the entry already selected it takes the selection away.
  if (item) Select(&item->gameObject(), true);
}

void AssetBar::DragStarted(InventoryObjectCollection* item) {
  // A drag never deselects, so dragging the selected entry keeps its frame.
  if (item) Select(&item->gameObject(), false);
}

void AssetBar::Select(engine::SceneObject* obj, bool deselectIfSelected) {
  if (!obj) return;
  // An item still missing parts cannot be selected.
  if (const auto* item = obj->GetComponent<InventoryObjectCollection>(); item && item->completeIndex > 0) return;
  if (selected.get() != obj) {
    selected = obj;
    if (ImageFade* frame = select.get()) {
      // As a child of the entry the frame scrolls along with it. Deselect has to take it out
      // again, or hiding the entry would hide the frame too.
      frame->transform().SetParent(&obj->transform());
      frame->transform().SetPosition(obj->transform().position());
      frame->FadeIn();
    }
  } else if (deselectIfSelected) {
    Deselect(true);
  }
}

// Also works with nothing selected. The frame goes back to the parent of the content object,
// outside the entries, so it does not depend on whether one of them is shown.
void AssetBar::Deselect(bool fadeIn) {
  if (ImageFade* frame = select.get()) {
    if (fadeIn) {
      frame->FadeOut();
    } else {
      // Gone at once: a fade still running would bring it back.
      frame->StopFadeCorotuine();
      frame->SetImageAlpha(0);
    }
    if (const engine::SceneObject* content = ContentObj.get())
      if (engine::Transform* home = content->transform().parent()) frame->transform().SetParent(home);
  }
  selected.reset();
  // Ending a selection also ends the scroll lock that InventoryObjectPulled may have set.
  InventoryObjectReleased();
}

// ---- accepted drops ----

void AssetBar::DroppedOn(InteractableObject* dropped, InteractableObject* /*target*/) {
  // A drop can count twice over: first for the item whose zoom zone is open, then against the uses
  // left of the dropped object. Objects that are not droppable change neither.
  auto* droppable = dropped ? dropped->GetComponent<Interfaces::Interactable::DroppableObject>() : nullptr;
  if (!droppable) return;
  // One more piece placed into the open crafting zone of an item.
  if (const ZoomZoneController* zones = ZoomZoneController::instance.get())
    if (InventoryObjectCollection* crafting = GetAssetInAssetbar(zones->GetOpenedZoomZoneId()))
      crafting->SetCompleteIndex(-1);
  // A negative amount is not counted down: the entry stays in the bar and stays selected.
  if (droppable->amount < 0) return;
  // An amount of 3 becomes 2 and the method returns below; an amount of 1 becomes 0, and the entry
  // is removed and deselected. Under a non-flow condition the amount is left as it is.
  if (!Interfaces::SingleLevelController::isCurrentConditionNonFlow) --droppable->amount;
  if (droppable->amount > 0) return;
  // The dropped object and its bar entry are tied together only by the interactable name.
  if (InventoryObjectCollection* item = GetAssetInAssetbar(dropped->GetInteractableName()))
    RemoveAsset(&item->gameObject());
  // Comes after the removal, because Deselect recounts the shown entries to decide about scrolling
  // and must no longer count this one.
  Deselect(false);
}

// ---- entries coming and going ----

void AssetBar::MoveToAssetbar(InteractableObject* obj) {
  if (!obj) return;
  if (auto* collectable = obj->GetComponent<Interfaces::Interactable::CollectableObject>())
    collectable->MoveToAssetbar();
  else
    engine::Debug::LogWarning("AssetBar.MoveToAssetbar: \"" + obj->GetInteractableName() + "\" is not collectable");
}

// Lets callers pass either a bar entry or a room object. An object's own entry component wins;
// otherwise the name of its interactable collection is looked up in the list. Null or an unknown
// name gives null.
InventoryObjectCollection* AssetBar::EntryFor(engine::SceneObject* obj) const {
  if (!obj) return nullptr;
  if (auto* own = obj->GetComponent<InventoryObjectCollection>()) return own;
  return GetAssetInAssetbar(obj);
}

namespace {
// Returns void so that a caller can log and leave in one return statement; a null object is logged
// as "none".
void NoEntry(const char* operation, const engine::SceneObject* obj) {
  engine::Debug::LogError(std::string("AssetBar.") + operation + ": no bar entry for \"" +
                          (obj ? obj->name() : std::string("none")) + "\"");
}
}  // namespace

// Changes the amount but does not itself show the entry; that is the work of
// ActivateAssetInAssetBar.
void AssetBar::AddAsset(engine::SceneObject* obj) {
  InventoryObjectCollection* item = EntryFor(obj);
  if (!item) return NoEntry("AddAsset", obj);
  assetInAssetBar = item;
  const SingleLevel* level = CurrentLevel();
  // An item named like one of the level's zoom zones is added with 0, others with 1. With no level
  // known it counts as an ordinary item.
  const bool zoneItem = level && std::find(level->zoomZoneNames.begin(), level->zoomZoneNames.end(),
                                           item->interactableName) != level->zoomZoneNames.end();
  item->AddAmount(zoneItem ? 0 : 1);
  FixDividers();
}

void AssetBar::RemoveAsset(engine::SceneObject* obj) {
  InventoryObjectCollection* item = EntryFor(obj);
  if (!item) return NoEntry("RemoveAsset", obj);
  // The entry is hidden, not destroyed, and stays in listOfAssets, so later lookups still find it
  // and it can be shown again.
  item->gameObject().SetActive(false);
  item->transform().SetAsLastSibling();
  // Must follow the hiding, since the number of dividers is taken from the entries still active.
  FixDividers();
}

void AssetBar::ActivateAssetInAssetBar(engine::SceneObject* obj, bool craftingObj) {
  InventoryObjectCollection* item = EntryFor(obj);
  if (!item) return NoEntry("ActivateAssetInAssetBar", obj);
  assetInAssetBar = item;
  // A crafting object appears at the place it already has in the list; others move behind the
  // shown children first.
  if (craftingObj)
    item->gameObject().SetActive(true);
  else
    ActivateAssetAsLast(&item->gameObject());
  // A newly shown entry may not have its place in the layout yet, so the window test waits 0.02 s
  // instead of running in this call.
  StartRoutine(ScrollIntoViewAfter(0.02f, item));
  item->PlayFromStart("AssetRemove");
}

void AssetBar::ActivateAssetAsLast(engine::SceneObject* obj) {
  if (!obj) return;
  // The index is counted while the entry is still hidden, so it does not count itself. With three
  // entries and two dividers shown it goes to index 5, right behind them. This relies on shown
  // children standing first, as FixDividers arranges them.
  obj->transform().SetSiblingIndex(getLastPositionInAssetbar());
  obj->SetActive(true);
}

engine::Routine AssetBar::ScrollIntoViewAfter(float delay, engine::Ref<InventoryObjectCollection> item) {
  co_await engine::WaitForSeconds(delay);
  // The entry may have been destroyed during the wait, so the reference is resolved only now.
  if (InventoryObjectCollection* alive = item.get()) MoveScrollBarToAsset(alive);
}

// ---- lookups ----

InventoryObjectCollection* AssetBar::GetAssetInAssetbar(const std::string& interactableName) const {
  // References whose entry has been destroyed are skipped. With duplicate names the earliest in
  // hierarchy order wins.
  for (const auto& ref : listOfAssets)
    if (InventoryObjectCollection* item = ref.get(); item && item->interactableName == interactableName) return item;
  return nullptr;
}

InventoryObjectCollection* AssetBar::GetAssetInAssetbar(const engine::SceneObject* obj) const {
  const auto* collection = obj ? obj->GetComponent<InteractableCollection>() : nullptr;
  return collection ? GetAssetInAssetbar(collection->interactableName) : nullptr;
}

InteractableCollection* AssetBar::GetAssetInInteractables(const std::string& interactableName) const {
  const InteractionController* interaction = InteractionController::instance.get();
  // Without an interaction controller there is no tree to search, and the answer is the same as
  // for an unknown name.
  if (!interaction) return nullptr;
  for (InteractableCollection* c : census::ComponentCensus<InteractableCollection>::InTree(interaction->gameObject()))
    if (c->interactableName == interactableName) return c;
  return nullptr;
}

InteractableCollection* AssetBar::GetAssetInInteractables(const engine::SceneObject* obj) const {
  const auto* item = obj ? obj->GetComponent<InventoryObjectCollection>() : nullptr;
  return item ? GetAssetInInteractables(item->interactableName) : nullptr;
}

engine::Vector3 AssetBar::GetPos(const engine::SceneObject* obj) {
  InventoryObjectCollection* item = GetAssetInAssetbar(obj);
  // Without an entry the object's own position is returned, so something flying there would stay
  // where it is; null gives the zero vector.
  if (!item) return obj ? obj->transform().position() : engine::Vector3{};
  if (InventoryObjectCollection* parent = item->GetParent()) item = parent;
  // Passing false asks for the plain position: an entry outside the visible window is not scrolled
  // into view.
  return InRoom(returnPos(&item->gameObject(), false), obj);
}

engine::Vector3 AssetBar::InRoom(engine::Vector3 barPoint, const engine::SceneObject* obj) const {
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  if (!canvas) return barPoint;
  const engine::Canvas& root = canvas->rootCanvas();
  const engine::Camera* view = engine::Camera::main();
  // Only on an overlay canvas are positions in screen pixels; in other render modes, or without a
  // camera, the point is returned unchanged.
  if (root.renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay || !view) return barPoint;
  // The z of a screen point is its distance in front of the camera. Without an object the distance
  // to the plane z = 0 is used, assuming a camera that looks along z: at z = -10 the depth is 10.
  const float depth = obj ? view->WorldToScreenPoint(obj->transform().position()).z : -view->transform().position().z;
  return view->ScreenToWorldPoint({barPoint.x, barPoint.y, depth});
}

bool AssetBar::BelowWindow(const engine::SceneObject& obj) const {
  const engine::SceneObject* bottom = bottomPosition.get();
  // A missing anchor means "not below", so nothing scrolls in that direction. An entry exactly
  // level with the anchor counts as inside.
  return bottom && obj.transform().position().y < bottom->transform().position().y;
}

bool AssetBar::AboveWindow(const engine::SceneObject& obj) const {
  const engine::SceneObject* top = topPosition.get();
  return top && obj.transform().position().y > top->transform().position().y;
}

engine::Vector3 AssetBar::returnPos(engine::SceneObject* assetbarObj, bool isHint) {
  if (!assetbarObj) return {};
  if (isHint) {
    // AboveWindow is true only when topPosition exists, which is why the anchor is used below
    // without another test; the same holds for BelowWindow and bottomPosition.
    if (AboveWindow(*assetbarObj)) {
      MoveDownToView(assetbarObj);
      return topPosition->transform().position();
    }
    if (BelowWindow(*assetbarObj)) {
      MoveUpToView(assetbarObj);
      return bottomPosition->transform().position();
    }
  }
  return assetbarObj->transform().position();
}

int AssetBar::GetAssetbarPositionID(engine::SceneObject* obj) const {
  if (!obj) return 0;
  // Composites are searched through the parents of their parts, since obj may be the composite
  // itself. Only when no part names it as parent does the second pass compare the entries.
  for (const auto& ref : listOfAssets)
    if (const InventoryObjectCollection* item = ref.get())
      if (const InventoryObjectCollection* parent = item->GetParent(); parent && &parent->gameObject() == obj)
        return parent->transform().GetSiblingIndex();
  for (const auto& ref : listOfAssets)
    if (const InventoryObjectCollection* item = ref.get(); item && &item->gameObject() == obj)
      return item->transform().GetSiblingIndex();
  // The first child also has index 0, so a caller cannot tell "not found" from "first".
  return 0;
}

// ---- scrolling ----

void AssetBar::MoveScrollBarToAsset(InventoryObjectCollection* item) {
  if (!item) return;
  // An entry already inside the window starts no scroll.
  if (BelowWindow(item->gameObject()))
    MoveUpToView(&item->gameObject());
  else if (AboveWindow(item->gameObject()))
    MoveDownToView(&item->gameObject());
}

// Both directions are stopped before either starts, because two running scrolls would push the
// same bar against each other.
void AssetBar::StopScrollRoutines() {
  StopRoutine(activeTopCoroutine);
  StopRoutine(activeBottomCoroutine);
}

void AssetBar::MoveUpToView(engine::SceneObject* obj) {
  StopScrollRoutines();
  activeTopCoroutine = StartRoutine(MoveUp(obj));
}

void AssetBar::MoveDownToView(engine::SceneObject* obj) {
  StopScrollRoutines();
  activeBottomCoroutine = StartRoutine(MoveDown(obj));
}

// Each ends at its end of the list too: an entry that cannot reach the window stops it there.
engine::Routine AssetBar::MoveUp(engine::Ref<engine::SceneObject> obj) {
  engine::Debug::Log("MOVING UP");
  for (;;) {
    // Entry and bar are looked up on each pass, as either can disappear during the wait for a
    // frame.
    const engine::SceneObject* target = obj.get();
    engine::ScrollBar* bar = scrollBar.get();
    // The entry's position is tested again after each step, so the scroll ends as soon as it is no
    // longer below the window. From top to bottom this takes about 20 steps of 0.05.
    if (!target || !bar || !BelowWindow(*target) || bar->value() <= 0) break;
    bar->SetValue(bar->value() - kScrollStep);
    co_await engine::WaitForFrame();
  }
  engine::Debug::Log("DONE MOVING UP");
}

// The mirror of MoveUp: the name tells how the content moves, so an entry above the window is
// brought down by raising the bar's value toward 1.
engine::Routine AssetBar::MoveDown(engine::Ref<engine::SceneObject> obj) {
  for (;;) {
    const engine::SceneObject* target = obj.get();
    engine::ScrollBar* bar = scrollBar.get();
    if (!target || !bar || !AboveWindow(*target) || bar->value() >= 1) break;
    bar->SetValue(bar->value() + kScrollStep);
    co_await engine::WaitForFrame();
  }
  engine::Debug::Log("DONE MOVING DOWN");
}

void AssetBar::Arrow(float direction, const char* label) {
  const int n = getNumberOfActiveAssets();
  const engine::ScrollBar* bar = scrollBar.get();
  // Leaves when all entries fit, which also keeps the divisor below from being zero or negative.
  if (n <= numberOfAssetsSeen || !bar) return;
  // The bar's range from 0 to 1 covers the entries that do not fit, so one step moves by one
  // entry. With 5 shown and 3 visible the step is 0.5: ArrowDown goes from 1 to 0.5, then to 0.
  const float step = 1.0f / float(n - numberOfAssetsSeen);
  engine::Debug::Log(label + engine::Culture::FloatText(step));
  StartRoutine(LerpScroll(engine::mathf::Clamp(bar->value() + direction * step, 0.0f, 1.0f), assetbarSpeed));
}

void AssetBar::ArrowUp() { Arrow(1, "ArrowUp: "); }
void AssetBar::ArrowDown() { Arrow(-1, "ArrowDown: "); }

engine::Routine AssetBar::LerpScroll(float end, float time) {
  const engine::ScrollBar* bar = scrollBar.get();
  if (!bar) co_return;
  const float start = bar->value();
  for (float t = 0; t < time; t += engine::Time::deltaTime()) {
    engine::ScrollBar* now = scrollBar.get();
    if (!now) co_return;
    // From 1 to 0.5 over 0.4 s, t = 0.2 gives 0.75. A time of 0 never enters the loop, so nothing
    // is divided by it.
    now->SetValue(start + (end - start) * t / time);
    co_await engine::WaitForFrame();
  }
  // Sets the exact end value, which the last pass of the loop falls short of.
  if (engine::ScrollBar* now = scrollBar.get()) now->SetValue(end);
}

void AssetBar::InventoryObjectPulled() {
  if (engine::ScrollView* list = scrollRect.get()) list->vertical = false;
}

void AssetBar::InventoryObjectReleased() {
  // Scrolling returns only if there is something to scroll: with 3 visible at once, 4 shown
  // entries turn it on and 3 leave it off.
  if (engine::ScrollView* list = scrollRect.get()) list->vertical = getNumberOfActiveAssets() > numberOfAssetsSeen;
  engine::Canvas::ForceUpdateCanvases();
}

void AssetBar::FadeBlackPanel(bool fade) {
  // The close button switches at once, while the panel takes its time to fade.
  if (engine::SceneObject* button = closeZoomZone.get()) button->SetActive(fade);
  if (ImageFade* panel = fadePanel.get()) {
    if (fade)
      panel->FadeIn();
    else
      panel->FadeOut();
  }
}

// ---- dividers and the entry list ----

void AssetBar::RemoveDividers() {
  engine::SceneObject* content = ContentObj.get();
  if (!content) return;
  engine::Transform& list = content->transform();
  // Runs backwards because each deletion moves the later children up by one. The deletion is
  // immediate, since FixDividers reads the children right afterwards and would otherwise still
  // find the old dividers.
  for (int i = list.childCount() - 1; i >= 0; --i)
    if (engine::SceneObject& child = list.GetChild(i)->gameObject(); IsDivider(child))
      gameObject().scene().DestroyImmediate(&child);
}

void AssetBar::FixDividers() {
  engine::SceneObject* content = ContentObj.get();
  // Counted from the entry list, not from the children, so old dividers do not affect it.
  const int n = getNumberOfActiveAssets();
  if (content) {
    RemoveDividers();
    // Hidden entries go behind the shown ones (in their order), so the dividers placed at every
    // second index fall between shown entries.
    const std::vector<engine::SceneObject*> children = content->transform().children();
    // The loop runs over a copy of the child list, because SetAsLastSibling reorders the real one.
    for (engine::SceneObject* child : children)
      if (!child->activeSelf()) child->transform().SetAsLastSibling();
    if (const engine::SceneObject* divider = assetDivider.get())
      for (int i = 0; i < n - 1; ++i) {
        engine::SceneObject* copy = gameObject().scene().Instantiate(*divider, content);
        copy->SetActive(true);
        // For entries A, B and C, the first divider goes to index 1 (A | B C) and the second to
        // index 3 (A | B | C). One entry or none gets no divider.
        copy->transform().SetSiblingIndex(2 * i + 1);
      }
  }
  if (engine::ScrollView* list = scrollRect.get()) list->vertical = n > numberOfAssetsSeen;
}

int AssetBar::getNumberOfActiveAssets() const {
  return int(std::count_if(listOfAssets.begin(), listOfAssets.end(), [](const auto& ref) {
    const InventoryObjectCollection* item = ref.get();
    // Parts of a composite take no slot of their own and are left out. activeSelf looks at the
    // entry's own switch, so the count holds even while the bar itself is inactive.
    return item && item->gameObject().activeSelf() && !item->hasParent();
  }));
}

int AssetBar::getLastPositionInAssetbar() const {
  const engine::SceneObject* content = ContentObj.get();
  if (!content) return 0;
  const auto& children = content->transform().children();
  // Dividers count too, because the result serves as a sibling index and not as a number of items.
  return int(std::count_if(children.begin(), children.end(), [](const engine::SceneObject* c) { return c->activeSelf(); }));
}

void AssetBar::GetAssetsInAssetbarOnStart() {
  // Start and Setup both come here; without clearing, the second call would list each entry twice.
  listOfAssets.clear();
  for (InventoryObjectCollection* item : GetComponentsInChildren<InventoryObjectCollection>(true)) {
    // CheckParent runs for all entries before FixDividers, whose count asks each one whether it
    // has a parent.
    item->CheckParent();
    listOfAssets.emplace_back(item);
  }
  FixDividers();
}

void AssetBar::ResetAssetbar() {
  if (engine::ScrollBar* bar = scrollBar.get()) bar->SetValue(1);
}

// The two scroll routine handles are left out of the registered fields; they only matter while a
// scroll is running.
ENGINE_REGISTER_TYPE(AssetBar) {
  t.Field("assetDivider", &AssetBar::assetDivider);
  t.Field("selected", &AssetBar::selected);
  t.Field("ContentObj", &AssetBar::ContentObj);
  t.Field("slotPrefab", &AssetBar::slotPrefab);
  t.Field("select", &AssetBar::select);
  t.Field("fadePanel", &AssetBar::fadePanel);
  t.Field("assetInAssetBar", &AssetBar::assetInAssetBar);
  t.Field("listOfAssets", &AssetBar::listOfAssets);
  t.Field("closeZoomZone", &AssetBar::closeZoomZone);
  t.Field("assetbarBtnUp", &AssetBar::assetbarBtnUp);
  t.Field("assetbarBtnDown", &AssetBar::assetbarBtnDown);
  t.Field("assetbarMovementSpeed", &AssetBar::assetbarMovementSpeed);
  t.Field("assetbarY", &AssetBar::assetbarY);
  t.Field("spacing", &AssetBar::spacing);
  t.Field("topSpacing", &AssetBar::topSpacing);
  t.Field("numberOfAssetsSeen", &AssetBar::numberOfAssetsSeen);
  t.Field("contentRectTransform", &AssetBar::contentRectTransform);
  t.Field("defaultAssetbarHeight", &AssetBar::defaultAssetbarHeight);
  t.Field("defaultYAssetbar", &AssetBar::defaultYAssetbar);
  t.Field("softMaskObject", &AssetBar::softMaskObject);
  t.Field("scrollRect", &AssetBar::scrollRect);
  t.Field("returnPosIndex", &AssetBar::returnPosIndex);
  t.Field("scrollBar", &AssetBar::scrollBar);
  t.Field("topPosition", &AssetBar::topPosition);
  t.Field("bottomPosition", &AssetBar::bottomPosition);
  t.Field("targetValue", &AssetBar::targetValue);
  t.Field("assetbarSpeed", &AssetBar::assetbarSpeed);
  t.Method("Setup", &AssetBar::Setup);
  t.Method("ShowAssetBar", &AssetBar::ShowAssetBar);
  t.Method("HideAssetBar", &AssetBar::HideAssetBar);
  t.Method("Deselect", &AssetBar::Deselect);
  t.Method("MoveToAssetbar", &AssetBar::MoveToAssetbar);
  t.Method("AddAsset", &AssetBar::AddAsset);
  t.Method("RemoveAsset", &AssetBar::RemoveAsset);
  t.Method("ActivateAssetInAssetBar", &AssetBar::ActivateAssetInAssetBar);
  t.Method("ActivateAssetAsLast", &AssetBar::ActivateAssetAsLast);
  // The cast picks the overload that takes a name; the one that takes an object is not registered.
  // The same goes for GetAssetInInteractables below.
  t.Method("GetAssetInAssetbar",
           static_cast<InventoryObjectCollection* (AssetBar::*)(const std::string&) const>(&AssetBar::GetAssetInAssetbar));
  t.Method("GetAssetInInteractables",
           static_cast<InteractableCollection* (AssetBar::*)(const std::string&) const>(&AssetBar::GetAssetInInteractables));
  t.Method("GetAssetbarPositionID", &AssetBar::GetAssetbarPositionID);
  t.Method("MoveScrollBarToAsset", &AssetBar::MoveScrollBarToAsset);
  t.Method("MoveUpToView", &AssetBar::MoveUpToView);
  t.Method("MoveDownToView", &AssetBar::MoveDownToView);
  t.Method("ArrowUp", &AssetBar::ArrowUp);
  t.Method("ArrowDown", &AssetBar::ArrowDown);
  t.Method("InventoryObjectPulled", &AssetBar::InventoryObjectPulled);
  t.Method("InventoryObjectReleased", &AssetBar::InventoryObjectReleased);
  t.Method("FadeBlackPanel", &AssetBar::FadeBlackPanel);
  t.Method("FixDividers", &AssetBar::FixDividers);
  t.Method("RemoveDividers", &AssetBar::RemoveDividers);
  t.Method("getNumberOfActiveAssets", &AssetBar::getNumberOfActiveAssets);
  t.Method("getLastPositionInAssetbar", &AssetBar::getLastPositionInAssetbar);
  t.Method("GetAssetsInAssetbarOnStart", &AssetBar::GetAssetsInAssetbarOnStart);
  t.Method("ResetAssetbar", &AssetBar::ResetAssetbar);
}
