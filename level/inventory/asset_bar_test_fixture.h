#pragma once

// Test support for the asset bar: a room with zoom zones (see ZoneFixture) and the real bar on a
// screen-space canvas at the right edge of the 1024 x 512 screen: a 100 x 290 pixel window
// (x 902..1002, y 111..401) onto a vertical list of 90-pixel entries and 10-pixel dividers, so
// that three entries and their two dividers fill it; a scroll bar, window anchors at its top and
// bottom, the selection frame, the dark panel and the close button. Entries are added hidden under
// the list; the bar re-reads them with Setup(), as at a level load.

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "level/inventory/asset_bar.h"
#include "level/inventory/draggable_inventory_object.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/inventory/selectable_inventory_object.h"
#include "level/zones/zoom_zone_test_fixture.h"
#include "presentation/image_fade.h"

namespace level_testing {

using Interfaces::Inventory::DraggableInventoryObject;
using Interfaces::Inventory::SelectableInventoryObject;

class BarFixture : public ZoneFixture {
 public:
  static constexpr float kEntryX = 952;
  static constexpr float kWindowTop = 401;
  static constexpr float kWindowBottom = 111;

  BarFixture() {
    // The recording stand-in gives way to the real bar.
    scene().DestroyImmediate(&ZoneFixture::bar->gameObject());
    ZoneFixture::bar = nullptr;
    closeButton = nullptr;
    // The room's content holder sits under the room, so flown objects stay room objects.
    holder->transform().SetParent(&interaction->transform());
    loader->singleLevel = level.get();
    // Started before the bar, so it hears the bus first.
    AddController();

    engine::SceneObject* canvas = scene().CreateInactiveObject("Bar canvas");
    canvas->AddComponent<engine::Canvas>();
    group = canvas->AddComponent<engine::CanvasGroup>();

    engine::SceneObject* viewObject = Create("View", canvas);
    Rect(*viewObject, {100, 290}, {440, 0});
    viewObject->AddComponent<engine::RectMask>();
    viewObject->AddComponent<engine::Image>();
    view = viewObject->AddComponent<engine::ScrollView>();
    content = Create("Content", viewObject);
    engine::RectTransform& list = engine::RectTransform::Of(*content);
    list.SetAnchorMin({0, 1});
    list.SetAnchorMax({1, 1});
    list.SetPivot({0.5f, 1});
    list.SetSizeDelta({0, 0});
    content->AddComponent<engine::VerticalLayoutGroup>();
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    frame = Faded("Frame", viewObject, {100, 90});

    scrollBar = Create("Scroll bar", canvas)->AddComponent<engine::ScrollBar>();
    view->content = &list;
    view->vertical = true;
    view->horizontal = false;
    view->verticalScrollbar = scrollBar;

    top = Create("Top", canvas);
    Rect(*top, {1, 1}, {440, 145});
    bottom = Create("Bottom", canvas);
    Rect(*bottom, {1, 1}, {440, -145});
    close = Create("Close zoom zone", canvas);
    close->SetActive(false);
    panel = Faded("Dark panel", canvas, {1024, 512});

    divider = Create("divider_c_line");
    Rect(*divider, {100, 10}, {});
    divider->AddComponent<engine::Image>();
    divider->SetActive(false);

    assetBar = canvas->AddComponent<AssetBar>();
    assetBar->ContentObj = content;
    assetBar->assetDivider = divider;
    assetBar->select = frame;
    assetBar->fadePanel = panel;
    assetBar->closeZoomZone = close;
    assetBar->scrollRect = view;
    assetBar->scrollBar = scrollBar;
    assetBar->topPosition = top;
    assetBar->bottomPosition = bottom;
    canvas->SetActive(true);
  }

  // A hidden entry under the list: a 100 x 90 image with a picture child, a selectable and a
  // draggable item behaviour.
  InventoryObjectCollection* BarItem(const std::string& name, int completeIndex = 1, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = Create("Item " + name, parent ? parent : content);
    Rect(*o, {100, 90}, {});
    o->AddComponent<engine::Image>();
    engine::SceneObject* picture = Create(name + " picture", o);
    Rect(*picture, {80, 80}, {});
    picture->AddComponent<engine::Image>();
    auto* item = o->AddComponent<InventoryObjectCollection>();
    item->interactableName = name;
    item->completeIndex = completeIndex;
    o->AddComponent<SelectableInventoryObject>();
    o->AddComponent<DraggableInventoryObject>();
    o->SetActive(false);
    return item;
  }

  // The names of the list's shown children, in order ("|" for a divider).
  std::string Shown() const {
    std::string out;
    for (const engine::SceneObject* child : content->transform().children()) {
      if (!child->activeSelf()) continue;
      if (!out.empty()) out += " ";
      out += child->name().find("divider_c_") != std::string::npos ? "|" : child->name();
    }
    return out;
  }

  // The screen point of an entry, after the layout of the frame.
  engine::Vector2 At(const InventoryObjectCollection* item) {
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector3 p = item->transform().position();
    return {p.x, p.y};
  }

  void TapUi(engine::Vector2 px) {
    Press(px);
    Release();
  }

  static void Rect(engine::SceneObject& o, engine::Vector2 size, engine::Vector2 at) {
    engine::RectTransform& r = engine::RectTransform::Of(o);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(at);
  }

  ImageFade* Faded(const std::string& name, engine::SceneObject* parent, engine::Vector2 size) {
    engine::SceneObject* o = Create(name, parent);
    Rect(*o, size, {});
    // Pictures only: the see-through frame and panel must not take the taps on the entries.
    auto* image = o->AddComponent<engine::Image>();
    image->color.a = 0;
    image->raycastTarget = false;
    auto* fade = o->AddComponent<ImageFade>();
    fade->secondsToFade = 0.25f;
    fade->maxAlpha = 255;
    return fade;
  }

  AssetBar* assetBar = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::ScrollView* view = nullptr;
  engine::SceneObject* content = nullptr;
  engine::ScrollBar* scrollBar = nullptr;
  ImageFade* frame = nullptr;
  ImageFade* panel = nullptr;
  engine::SceneObject* top = nullptr;
  engine::SceneObject* bottom = nullptr;
  engine::SceneObject* close = nullptr;
  engine::SceneObject* divider = nullptr;
};

}  // namespace level_testing
