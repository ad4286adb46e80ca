#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/layout_inputs.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Canvas;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectTransform;
class Scene;
class SceneObject;
class ScrollView;
class Text;

// One pointer as the input side reports it at a poll.
struct PointerSample {
  int id = 0;
  Vector2 position;  // screen pixels
  bool held = false;
  // A touch leaves when lifted (its hover ends); a mouse pointer stays and keeps hovering.
  bool touch = true;
};

// The UI module of the frame: lays out every canvas after LateUpdate (so layout is done by the
// end of the frame) and turns pointer input into UI pointer events at the input poll.
//
// Pointer events go to the topmost raycast target under the pointer: screen-space canvases above
// world-space ones, then by sorting layer, sorting order and hierarchy order (later is on top).
// Each event bubbles from the element hit up to the first object with a component that handles
// it. A press goes down to its handler; the release goes up to the pressed object; a click
// follows when the release is over the same click handler and the press did not become a drag.
// A drag starts once the pointer has moved `dragThreshold` pixels and goes to the nearest
// UiDragHandler above the element hit; it cancels the click, and an element pressed inside the
// dragged one gets its release at once. Enter and exit follow the element under the pointer;
// a touch enters at its press and exits when lifted. Where no UI element is under the pointer, the
// 2D collider under it (seen through the main camera) takes the events the same way, so a UI
// element over a collider takes them first. This path is separate from the game's own touch
// polling.
class UiSystem : public System {
 public:
  static UiSystem& get();

  void OnPoll() override;
  void OnRender() override;

  // Lays out every active canvas now.
  void UpdateCanvases();

  // ---- pointer input ----
  // Sets a pointer's state for the following polls (the feed for tests and the input wiring).
  void SetPointer(int id, Vector2 position, bool held, bool touch = true);
  void RemovePointer(int id);
  // Without a source or fed pointers, the input module's touches (or its mouse) are read.
  static constexpr int kMousePointer = -1;
  static std::vector<PointerSample> InputPointers();
  // Replaces the fed pointers by a source read at every poll.
  void SetPointerSource(std::function<std::vector<PointerSample>()> source);
  float dragThreshold = 10;

  // Screen to world for world-space canvases (the camera side installs it); without it
  // world-space canvases are not hit.
  std::function<std::optional<Vector3>(Vector2 screen)> screenToWorld;
  std::optional<Vector3> ScreenToCanvasWorld(const Canvas& canvas, Vector2 screen) const;

  // The raycast targets under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screen) const;
  SceneObject* Raycast(Vector2 screen) const;
  // The object of the 2D collider under a screen point through the main camera (the point
  // query's winner among the layers the camera draws), or null.
  SceneObject* ColliderAt(Vector2 screen) const;
  // Whether a pointer (any when -1) is over a raycast target (colliders do not count).
  bool IsPointerOverUI(int id = -1) const;
  // The event data of a pointer seen at the last poll, or null.
  const PointerEventData* pointerData(int id) const;

  // Every canvas and scroll view in existence (their constructors and destructors say so), so
  // that a frame finds them without walking the scene.
  static void Track(Canvas& canvas, bool exists);
  static void Track(ScrollView& view, bool exists);

 private:
  // What a canvas update does to one canvas, read from its tree once for each shape of the scene:
  // the fitters children first, then the rectangles and layout groups parents first.
  //
  // A layout is a function of what it reads; when that is just what the last layout left and
  // that layout changed nothing (a fixed point), laying out again would change nothing either,
  // so it is skipped.
  struct CanvasPlan {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;  // the canvas's own, and its scaler (read with the fitters)
    CanvasScaler* scaler = nullptr;
    std::vector<Canvas*> above;  // canvases on the objects above it (it is a root while none is enabled)
    struct Fitting {
      ContentSizeFitter* fitter = nullptr;
      // The ones on the fitter's object, which its fit reads.
      const RectTransform* rect = nullptr;
      const LayoutGroup* group = nullptr;
      const Text* text = nullptr;
    };
    std::vector<Fitting> fitters;
    struct Arrange {
      RectTransform* rect = nullptr;
      LayoutGroup* group = nullptr;
      const RectTransform* groupRect = nullptr;  // the rectangle on the group's object
    };
    std::vector<Arrange> arranges;
    uint64_t fittersBuilt = ~uint64_t(0), arrangesBuilt = ~uint64_t(0);
    bool arrangesOverlay = false;  // the render mode the arranging part was read for
    // Kept for the canvas when the scene changes shape: a change elsewhere does not lay it out.
    LayoutInputs laidOut;          // what the last layout left
    bool settled = false;          // the last layout left what it read
    bool isRoot() const;
  };
  // Brings the canvases and scroll views of the scene (hierarchy order) up to date with its shape.
  void Survey();
  void BuildFitters(CanvasPlan& plan, uint64_t version);
  void BuildArranges(CanvasPlan& plan, uint64_t version);
  // Writes out everything the layout of a root canvas reads; false when a part of it cannot be
  // written out (a layout group of a kind not known here), so the layout always runs.
  static bool RecordInputs(const CanvasPlan& plan, LayoutInputs& out);

  struct PointerState {
    PointerEventData data;
    bool held = false;
    bool seen = false;     // reported at this poll
    bool tracked = false;  // has a previous position
    bool overUi = false;   // the hovered element is a UI element, not a collider
    Ref<SceneObject> press, click, drag, raw;
    std::vector<Ref<SceneObject>> hovered;  // the element under the pointer and its parents
  };
  void Process(const PointerSample& s, PointerState& st);
  void Release(PointerState& st, SceneObject* hit);
  void Hover(PointerState& st, SceneObject* hit, bool hitIsUi);
  // The UI element under a screen point, else the collider's object; `isUi` tells which.
  SceneObject* PointerTarget(Vector2 screen, bool& isUi) const;
  std::vector<Canvas*> RootCanvases() const;

  std::vector<CanvasPlan> plans_;          // every canvas of the scene, hierarchy order
  std::vector<ScrollView*> scrollViews_;  // every scroll view of the scene, hierarchy order
  std::vector<CanvasPlan*> roots_;         // scratch of an update: the root canvases
  LayoutInputs before_, after_;            // scratch of an update: a canvas's inputs around its layout
  uint64_t surveyedVersion_ = ~uint64_t(0), surveyedCensus_ = ~uint64_t(0);
  const void* surveyedScene_ = nullptr;

  std::map<int, PointerSample> fed_;
  std::function<std::vector<PointerSample>()> source_;
  std::map<int, PointerState> pointers_;
};

}  // namespace engine
