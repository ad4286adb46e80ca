// Whole frames of the engine: a busy room, idle objects, standing contacts, the first frame after
// a load, and the bundled sample game standing idle (with its heap allocations per frame).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/platform/web_request.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

// ---- heap allocations, counted while a benchmark asks ----

namespace {
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};

void* Allocate(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// A game controller with a per-frame hook.
class Ticker : public Component {
 public:
  float t = 0;
  void Update() override { t += Time::deltaTime(); }
};

// A component starting work before its first frame, then ticking.
class Starter : public Component {
 public:
  int started = 0;
  void Start() override { ++started; }
  void Update() override { benchmark::DoNotOptimize(started); }
};

// Routines of the kinds rooms run: a frame loop and a timed blink.
class Looper : public Component {
 public:
  Routine EveryFrame() {
    for (int n = 0;; ++n) {
      benchmark::DoNotOptimize(n);
      co_await WaitForFrame();
    }
  }
  Routine Blink(float period) {
    while (true) {
      co_await WaitForSeconds(period);
      if (auto* r = GetComponent<SpriteRenderer>()) r->SetAlpha(1 - r->alpha());
    }
  }
};

// Counts the stays it hears.
class Sensor : public Component {
 public:
  int stays = 0;
  void OnTriggerStay2D(Collider2D&) override { ++stays; }
};

// Counts the collisions it hears.
class Bumper : public Component {
 public:
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};

SceneObject* Sprite(Scene& s, const char* name, SceneObject* parent, Vector3 at) {
  SceneObject* o = s.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->AddComponent<SpriteRenderer>();
  return o;
}

SceneObject* Ui(Scene& s, const char* name, SceneObject* parent, Vector2 size) {
  SceneObject* o = s.CreateObject(name, parent);
  RectTransform::Of(*o).SetSizeDelta(size);
  return o;
}

Text* Label(Scene& s, SceneObject* parent, const std::string& text) {
  auto* t = Ui(s, "Label", parent, {160, 30})->AddComponent<Text>();
  t->text = text;
  return t;
}

// A screen-space canvas: a bar of icons in a row, labels, and a scroll view whose content is a
// fitted column of texts, with its scroll bar.
int BuildHud(Scene& s, int index) {
  int n = 0;
  SceneObject* root = s.CreateObject("Canvas");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  ++n;
  SceneObject* bar = Ui(s, "Bar", root, {1200, 120});
  bar->AddComponent<HorizontalLayoutGroup>()->spacing = 8;
  ++n;
  for (int i = 0; i < 10; ++i, ++n) Ui(s, "Icon", bar, {100, 100})->AddComponent<Image>();
  for (int i = 0; i < 12; ++i, ++n) Label(s, root, "Label " + std::to_string(i));
  if (index == 0) {
    SceneObject* view = Ui(s, "Scroll View", root, {400, 600});
    auto* sv = view->AddComponent<ScrollView>();
    view->AddComponent<Image>();
    SceneObject* viewport = Ui(s, "Viewport", view, {400, 600});
    SceneObject* content = Ui(s, "Content", viewport, {400, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    n += 3;
    for (int i = 0; i < 30; ++i, ++n) {
      Text* t = Label(s, content, "Entry number " + std::to_string(i));
      auto* f = t->gameObject().AddComponent<ContentSizeFitter>();
      f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    SceneObject* track = Ui(s, "Scrollbar", view, {20, 600});
    auto* bar2 = track->AddComponent<ScrollBar>();
    SceneObject* handle = Ui(s, "Handle", track, {20, 100});
    handle->AddComponent<Image>();
    bar2->handleRect = &RectTransform::Of(*handle);
    n += 2;
    sv->content = &RectTransform::Of(*content);
    sv->viewport = &RectTransform::Of(*viewport);
    sv->horizontal = false;
    sv->verticalScrollbar = bar2;
  }
  return n;
}

// A room of 2,000 objects: sprites in areas (every other one with a box collider, neighbours
// overlapping in places), props, two screen canvases (one with a scroll view), a world-space
// canvas of labels, 40 per-frame controllers, 200 routines (100 frame loops, 100 timed blinks)
// and 50 endless tweens (moves and fades; some movers carry colliders).
struct Room {
  std::unique_ptr<Engine> engine;
  int objects = 0;
  int colliders = 0;

  Room() {
    Debug::SetEnabled(false);
    Random::InitState(3);
    Screen::SetSize(1920, 1080);
    engine = std::make_unique<Engine>();
    Scene& s = engine->scene();
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    ++objects;

    std::vector<SceneObject*> sprites;
    SceneObject* room = s.CreateObject("Room");
    ++objects;
    for (int a = 0; a < 20; ++a) {
      SceneObject* area = s.CreateObject("Area", room);
      area->transform().SetLocalPosition({float(a % 5) * 12, float(a / 5) * 12, 0});
      ++objects;
      for (int i = 0; i < 59; ++i) {
        SceneObject* o = Sprite(s, "Thing", area, {float(i % 8) * 1.4f, float(i / 8) * 1.4f, float(i % 3)});
        ++objects;
        if (i % 2 == 0) {
          o->AddComponent<BoxCollider2D>()->SetSize({1.5f, 1.5f});
          ++colliders;
        }
        sprites.push_back(o);
      }
    }
    for (int p = 0; p < 100; ++p) {
      SceneObject* prop = Sprite(s, "Prop", room, {Random::Range(0.0f, 60.0f), Random::Range(0.0f, 48.0f), 1});
      for (int c = 0; c < 2; ++c) Sprite(s, "Part", prop, {float(c) * 0.3f, 0, 0});
      objects += 3;
    }
    for (int h = 0; h < 2; ++h) objects += BuildHud(s, h);
    {
      SceneObject* world = s.CreateObject("World Canvas", room);
      world->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
      RectTransform::Of(*world).SetSizeDelta({10, 10});
      ++objects;
      for (int i = 0; i < 30; ++i, ++objects) Label(s, world, "Sign " + std::to_string(i));
    }
    for (int i = 0; i < 40; ++i, ++objects) s.CreateObject("Controller")->AddComponent<Ticker>();
    for (int i = 0; i < 200; ++i) {
      SceneObject* o = sprites[size_t(i) * 5];
      auto* l = o->AddComponent<Looper>();
      if (i % 2) l->StartRoutine(l->EveryFrame());
      else l->StartRoutine(l->Blink(0.25f + float(i % 12) * 0.25f));
    }
    for (int i = 0; i < 50; ++i) {
      SceneObject* o = sprites[size_t(i) * 23 + 1];  // odd indices: every fifth mover has a collider
      if (i % 5 == 0) {
        SceneObject* c = sprites[size_t(i) * 23];
        tweens::LocalMove(c->transform(), c->transform().localPosition() + Vector3{0.5f, 0, 0}, 1.5f)
            .SetLoops(-1, LoopType::Yoyo);
      } else if (i % 2) {
        tweens::LocalMove(o->transform(), o->transform().localPosition() + Vector3{0, 0.5f, 0}, 2.0f)
            .SetLoops(-1, LoopType::Yoyo);
      } else {
        tweens::Fade(*o->GetComponent<SpriteRenderer>(), 0.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
      }
    }
    // Pad to 2,000 with holders (transform only), as rooms have.
    while (objects < 2000) {
      s.CreateObject("Holder", room);
      ++objects;
    }
    for (int i = 0; i < 120; ++i) engine->Step(1.0 / 60);  // starts run, tweens and contacts settle
  }
  ~Room() { Debug::SetEnabled(true); }
};

// Runs the benchmark's frames with the heap allocations counted.
template <class F>
void CountedFrames(benchmark::State& state, F&& frame) {
  const uint64_t before = g_allocations.load();
  g_counting = true;
  for (auto _ : state) frame();
  g_counting = false;
  state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
}

void BM_RoomFrame(benchmark::State& state) {
  Room room;
  CountedFrames(state, [&] { room.engine->Step(1.0 / 60); });
  state.counters["objects"] = room.objects;
  state.counters["colliders"] = room.colliders;
  state.counters["contacts"] = double(room.engine->GetSystem<PhysicsWorld>().contactCount());
  state.counters["routines"] = double(room.engine->scheduler().routineCount());
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

// A room crowded with colliders: 30 areas of 60 sprites, each with a box collider, scattered so
// that most overlap a few neighbours (about 3,200 standing contacts), a component hearing its
// collisions on every tenth, 200 routines as in the room above and 50 endless tweens (ten of
// them move colliders, the others fade sprites).
struct OverlappingRoom {
  std::unique_ptr<Engine> engine;
  int colliders = 0;

  OverlappingRoom() {
    Debug::SetEnabled(false);
    Random::InitState(5);
    engine = std::make_unique<Engine>();
    Scene& s = engine->scene();
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    std::vector<SceneObject*> sprites;
    SceneObject* room = s.CreateObject("Room");
    for (int a = 0; a < 30; ++a) {
      SceneObject* area = s.CreateObject("Area", room);
      area->transform().SetLocalPosition({float(a % 6) * 14, float(a / 6) * 14, 0});
      for (int i = 0; i < 60; ++i) {
        const Vector3 at{Random::Range(0.0f, 11.0f), Random::Range(0.0f, 11.0f), float(i % 3)};
        SceneObject* o = Sprite(s, "Thing", area, at);
        o->AddComponent<BoxCollider2D>()->SetSize({Random::Range(1.0f, 1.9f), Random::Range(1.0f, 1.9f)});
        if (i % 10 == 0) o->AddComponent<Bumper>();
        ++colliders;
        sprites.push_back(o);
      }
    }
    for (int i = 0; i < 200; ++i) {
      SceneObject* o = sprites[size_t(i) * 9];
      auto* l = o->AddComponent<Looper>();
      if (i % 2) l->StartRoutine(l->EveryFrame());
      else l->StartRoutine(l->Blink(0.25f + float(i % 12) * 0.25f));
    }
    for (int i = 0; i < 50; ++i) {
      SceneObject* o = sprites[size_t(i) * 35 + 1];
      if (i % 5 == 0) {
        tweens::LocalMove(o->transform(), o->transform().localPosition() + Vector3{0.5f, 0, 0}, 1.5f)
            .SetLoops(-1, LoopType::Yoyo);
      } else {
        tweens::Fade(*o->GetComponent<SpriteRenderer>(), 0.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
      }
    }
    for (int i = 0; i < 120; ++i) engine->Step(1.0 / 60);
  }
  ~OverlappingRoom() { Debug::SetEnabled(true); }
};

void BM_OverlappingRoomFrame(benchmark::State& state) {
  OverlappingRoom room;
  CountedFrames(state, [&] { room.engine->Step(1.0 / 60); });
  state.counters["colliders"] = room.colliders;
  state.counters["contacts"] = double(room.engine->GetSystem<PhysicsWorld>().contactCount());
  state.counters["routines"] = double(room.engine->scheduler().routineCount());
}
BENCHMARK(BM_OverlappingRoomFrame)->Unit(benchmark::kMicrosecond);

// The anchor of the frames below: an engine with nothing in it.
void BM_EmptyEngineFrame(benchmark::State& state) {
  Engine e;
  e.Step(1.0 / 60);
  for (auto _ : state) e.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyEngineFrame);

// Objects whose components have no per-frame hook (a sprite and a collider each, apart from one
// another); the per-object cost is the difference between two sizes over the object count.
void BM_IdleObjects(benchmark::State& state) {
  Debug::SetEnabled(false);
  Engine e;
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = Sprite(e.scene(), "Idle", nullptr, {float(i % 200) * 3, float(i / 200) * 3, 0});
    o->AddComponent<BoxCollider2D>();
  }
  e.Step(1.0 / 60);
  for (auto _ : state) e.Step(1.0 / 60);
  state.counters["objects"] = n;
  Debug::SetEnabled(true);
}
BENCHMARK(BM_IdleObjects)->Arg(0)->Arg(10000)->Arg(20000);

// Pairs of overlapping triggers standing still (3,000 and 30,000, to see how the cost grows);
// every frame holds one fixed step, so every pair reports a stay to its sensor each frame.
void BM_StandingContacts(benchmark::State& state) {
  Debug::SetEnabled(false);
  Engine e;
  const int pairs = int(state.range(0));
  for (int i = 0; i < pairs; ++i) {
    const Vector3 at{float(i % 60) * 4, float(i / 60) * 4, 0};
    for (int k = 0; k < 2; ++k) {
      SceneObject* o = Sprite(e.scene(), "Trigger", nullptr, at + Vector3{k * 0.5f, 0, 0});
      auto* c = o->AddComponent<BoxCollider2D>();
      c->SetIsTrigger(true);
      if (k == 0) o->AddComponent<Sensor>();
    }
  }
  e.Step(0.02);
  e.Step(0.02);
  for (auto _ : state) e.Step(0.02);
  state.counters["contacts"] = double(e.GetSystem<PhysicsWorld>().contactCount());
  Debug::SetEnabled(true);
}
BENCHMARK(BM_StandingContacts)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The first frame after N objects came in at once (each with a sprite and a component that
// starts and updates): starts run and the per-frame lists take them in.
void BM_FirstFrameAfterLoad(benchmark::State& state) {
  Debug::SetEnabled(false);
  const int n = int(state.range(0));
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    for (int i = 0; i < n; ++i) Sprite(e->scene(), "Loaded", nullptr, {float(i % 200), float(i / 200), 0})->AddComponent<Starter>();
    const auto t0 = std::chrono::steady_clock::now();
    e->Step(1.0 / 60);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["objects"] = n;
  Debug::SetEnabled(true);
}
BENCHMARK(BM_FirstFrameAfterLoad)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bundled sample game standing idle in its first office (after the loading screen), with
// the heap allocations of each frame counted.
void BM_SampleGameIdleFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "escape-room-bench-XXXXXX").string();
  const fs::path data = mkdtemp(pattern.data());
  Debug::SetEnabled(false);
  Screen::SetSize(1920, 1080);
  Paths::SetDataFolder(data);
  Paths::SetContentFolder(fs::path(ESCAPE_ROOM_SOURCE_DIR) / "content");
  {
    Engine e;
    e.GetSystem<WebSystem>().SetTransport(std::make_unique<ScriptedWebTransport>());
    e.GetSystem<PreferencesStore>();
    if (!e.GetSystem<ContentSystem>().LoadScene()) {
      state.SkipWithError("the sample scene did not load");
      return;
    }
    for (int i = 0; i < 600; ++i) e.Step(1.0 / 60);  // the loading screen, then the office
    CountedFrames(state, [&] { e.Step(1.0 / 60); });
    state.counters["objects"] = double(e.scene().objectCount());
  }
  Paths::SetDataFolder({});
  Paths::SetContentFolder("content");
  std::error_code ec;
  fs::remove_all(data, ec);
  Debug::SetEnabled(true);
}
BENCHMARK(BM_SampleGameIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
