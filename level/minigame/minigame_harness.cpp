/*
 * Builds the scene a puzzle test plays in, drives it with scripted touches and collects what
 * happened in one ordered journal. The constructor makes the event runner, host and screen and
 * subscribes to the completion and skip events, whose lines land beside the entries that Note()
 * adds. World points become screen pixels stored per finger, so a drag starts from where the
 * previous touch call left that finger. GridBoard only assembles JSON text; Author() turns such
 * text into objects and keeps the resulting assets and templates until the harness is destroyed.
 */
#include "level/minigame/minigame_harness.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/content_document.h"
#include "engine/core/event_list.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object.h"
#include "level/minigame/minigame_class_state.h"

namespace minigame_testing {

namespace {

// The null case keeps a report without a minigame visible in the journal, as "complete none" or
// "skip none".
std::string NameOf(Interfaces::Interactable::InteractableObject* minigame) {
  return minigame ? minigame->GetInteractableName() : std::string("none");
}

}  // namespace

// ---- the other puzzle ----

void StrayPuzzle::Pressed(engine::Vector3 position, engine::RaycastHit2D hit) {
  MiniGameInputController::Pressed(position, hit);
  ++presses;
  // `presses` counts a press wherever it lands, while this count needs the hit object to be the
  // puzzle's own. A tap on empty ground and then one on the box give 2 and 1.
  if (hit && hit.gameObject.get() == &gameObject()) ++pressesOnIt;
}

void StrayPuzzle::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  ++holds;
}

void StrayPuzzle::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D hit) {
  MiniGameInputController::Released(position, isClick, hit);
  ++releases;
}

// ---- grid boards ----

GridBoard::GridBoard(int rows, int cols, std::string prefix)
    : rows_(std::max(rows, 0)), cols_(std::max(cols, 0)), prefix_(std::move(prefix)) {}

GridBoard& GridBoard::Origin(engine::Vector2 origin) {
  origin_ = origin;
  return *this;
}

GridBoard& GridBoard::Spacing(float both) { return Spacing(engine::Vector2{both, both}); }

GridBoard& GridBoard::Spacing(engine::Vector2 spacing) {
  spacing_ = spacing;
  return *this;
}

GridBoard& GridBoard::Holder(std::string name, std::string id) {
  holderName_ = std::move(name);
  holderId_ = std::move(id);
  return *this;
}

GridBoard& GridBoard::CellComponents(Json components) {
  // Replaces what an earlier call set, whereas Piece() and Extra() append. A single component is
  // wrapped, because Document() walks this value as a list of components.
  cellComponents_ = components.is_array() ? std::move(components) : Json::array({std::move(components)});
  return *this;
}

GridBoard& GridBoard::Piece(int n, std::string name, Json components) {
  if (!components.is_array()) components = Json::array({std::move(components)});
  // The first piece of a cell finds a null value here, which must become an array before the
  // append. The index is not checked: Document() looks up cells 0 to count() - 1, so a piece under
  // another index does not reach the text.
  Json& list = pieces_[n];
  if (list.is_null()) list = Json::array();
  list.push_back({{"name", std::move(name)}, {"components", std::move(components)}});
  return *this;
}

GridBoard& GridBoard::Extra(Json object) {
  extras_.push_back(std::move(object));
  return *this;
}

engine::Vector3 GridBoard::At(int n) const {
  // With no columns the division is skipped and the origin is returned. In a 2 x 3 board at (-1.5,
  // 0.75) with spacing 1.5, cell 5 is row 1, column 2, hence (1.5, -0.75): rows grow downwards.
  const int r = cols_ > 0 ? n / cols_ : 0, c = cols_ > 0 ? n % cols_ : 0;
  return {origin_.x + float(c) * spacing_.x, origin_.y - float(r) * spacing_.y, 0};
}

std::string GridBoard::CellName(int n) const { return prefix_ + std::to_string(n); }

std::string GridBoard::CellId(int n) const {
  std::string id = prefix_;
  // The character goes through unsigned char because tolower is undefined for negative values
  // other than EOF.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return id + std::to_string(n);
}

Json GridBoard::CellRefs() const {
  Json refs = Json::array();
  for (int n = 0; n < count(); ++n) refs.push_back(CellRef(n));
  return refs;
}

std::string GridBoard::Document(const Json& boardComponent, std::string boardName) const {
  Json cells = Json::array();
  for (int n = 0; n < count(); ++n) {
    const engine::Vector3 p = At(n);
    Json components = Json::array({Json{{"type", "BoxCollider2D"}}});
    for (const Json& c : cellComponents_) components.push_back(c);
    Json cell{{"id", CellId(n)}, {"name", CellName(n)}, {"position", {p.x, p.y, p.z}}, {"components", components}};
    if (auto it = pieces_.find(n); it != pieces_.end()) cell["children"] = it->second;
    cells.push_back(std::move(cell));
  }
  Json objects = Json::array();
  // The holder is written without a position, so the cell positions below it agree with At(),
  // which tests use as world points to tap. An offset here would break that match.
  objects.push_back({{"id", holderId_}, {"name", holderName_}, {"children", std::move(cells)}});
  const Json components = boardComponent.is_array() ? boardComponent : Json::array({boardComponent});
  objects.push_back({{"name", std::move(boardName)}, {"components", components}});
  for (const Json& e : extras_) objects.push_back(e);
  return Json{{"objects", std::move(objects)}}.dump();
}

// ---- the harness ----

MinigameHarness::MinigameHarness() {
  // Class-wide state outlives a test, so it is cleared before the objects below are created and
  // can read it.
  MinigameClassState::ResetAll();
  Create(KvEventController::kParentName);
  events = KvEventController::Instance();
  host = CreateWith<MinigameController>("Minigames");
  screen = CreateWith<GameplayScreen>("Gameplay");
  bus->completeMinigame.AddListener([this](auto* m) { journal.push_back("complete " + NameOf(m)); });
  bus->skipMinigame.AddListener([this](auto* m) { journal.push_back("skip " + NameOf(m)); });
  templates_ = std::make_unique<engine::Scene>(engine());
  templateHolder_ = templates_->CreateInactiveObject("Templates");
  RunFrames(2);  // the input hub starts, then its touch reader
}

// Templates go before the engine does: their scene belongs to it.
MinigameHarness::~MinigameHarness() {
  // The explicit order matters: left to the members' own destruction, `assets_` would go first,
  // being declared after `templates_`, while template objects might still refer to those assets.
  templates_.reset();
  assets_.clear();
}

MinigameObject* MinigameHarness::AddMarker(engine::SceneObject* puzzle, const std::string& id) {
  // An existing collection is reused, so a second call on the same puzzle renames it and adds
  // another marker. The name is set before the marker is added and handed to the host, since the
  // journal lines are built from it.
  auto* collection = puzzle->GetComponent<level_testing::InteractableCollection>();
  if (!collection) collection = puzzle->AddComponent<level_testing::InteractableCollection>();
  collection->interactableName = id;
  marker = puzzle->AddComponent<MinigameObject>();
  collection->GetInteractables();
  host->SetMinigame(marker);
  return marker;
}

void MinigameHarness::Note(KvEventSystem& list, std::string text) {
  KvEvent entry;
  // The entry owns its copy of the text but only points to the harness, so the list must not fire
  // after the harness is gone.
  entry.eventToInvoke.AddListener([this, text = std::move(text)] { journal.push_back(text); });
  list.events.push_back(std::move(entry));
}

int MinigameHarness::Count(std::string_view text) const {
  return int(std::count(journal.begin(), journal.end(), text));
}

// Hands over the lines and leaves the journal empty, so the next check sees only what came later.
// The vector object stays in place, and pointers to it remain valid.
std::vector<std::string> MinigameHarness::TakeJournal() { return std::exchange(journal, {}); }

void MinigameHarness::PressAt(engine::Vector3 world, int finger) {
  // Only calls that take world points update this record; Press() and Move() in pixels bypass it,
  // so FingerAt() and the drags do not see them. The entry also survives the release.
  fingerPx_[finger] = Px(world.x, world.y);
  Press(fingerPx_[finger], finger);
}

void MinigameHarness::HoldFor(int frames) { RunFrames(frames); }

void MinigameHarness::MoveFinger(int finger, engine::Vector3 world) {
  fingerPx_[finger] = Px(world.x, world.y);
  Move(fingerPx_[finger], finger);
}

engine::Vector3 MinigameHarness::FingerAt(int finger) const {
  auto it = fingerPx_.find(finger);
  const engine::Vector2 px = it != fingerPx_.end() ? it->second : Px(0, 0);
  // Inverts Px() for the 1024 x 512 screen: pixel (576, 256) gives ((576 - 512) / 64, 0) = (1, 0).
  return {(px.x - 512) / 64, (px.y - 256) / 64, 0};
}

void MinigameHarness::DragTo(engine::Vector3 world, int frames, int finger) {
  frames = std::max(frames, 1);
  // Place the finger with PressAt() first, as the path starts at its recorded pixel. The reference
  // stays valid through the loop because map entries do not move; `from` is a copy, so updating
  // `px` leaves the starting point alone.
  engine::Vector2& px = fingerPx_[finger];
  const engine::Vector2 from = px, to = Px(world.x, world.y);
  for (int f = 1; f <= frames; ++f) {
    const float t = float(f) / float(frames);
    px = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    Move(px, finger);
  }
}

void MinigameHarness::DragAround(engine::Vector3 centre, float degrees, int frames, int finger) {
  frames = std::max(frames, 1);
  const engine::Vector3 from = FingerAt(finger) - centre;
  const float radius = std::hypot(from.x, from.y);
  const float start = std::atan2(from.y, from.x);
  for (int f = 1; f <= frames; ++f) {
    // The angle is worked out from the start in each frame, so rounding does not add up. From (2,
    // 0) about the origin, 90 degrees in 4 frames goes by 22.5 degrees a step and ends at (0, 2).
    const float a = start + degrees * engine::kDeg2Rad * float(f) / float(frames);
    MoveFinger(finger, centre + engine::Vector3(radius * std::cos(a), radius * std::sin(a), 0));
  }
}

void MinigameHarness::ReleaseTouch(int finger) { Release(finger); }

void MinigameHarness::TapAt(engine::Vector3 world) {
  PressAt(world);
  ReleaseTouch();
}

void MinigameHarness::TapEmpty() {
  const engine::Vector3 p = EmptyPoint();
  // A collider at this point is recorded as a non-fatal failure, and the tap is still played.
  if (const engine::RaycastHit2D hit = engine::Physics2D::OverlapPoint({p.x, p.y}))
    ADD_FAILURE() << "the empty-hit point " << p.x << ", " << p.y << " lies on " << hit.gameObject->name();
  TapAt(p);
}

void MinigameHarness::CallByName(engine::Object& target, const std::string& method, std::optional<engine::Value> arg) {
  std::vector<engine::Object*> candidates{&target};
  if (auto* o = dynamic_cast<engine::SceneObject*>(&target))
    for (engine::Component* c : o->components()) candidates.push_back(c);
  const bool found = std::any_of(candidates.begin(), candidates.end(), [&](const engine::Object* c) {
    // A field counts only when there is an argument to store in it: naming a bool field without
    // `arg` fails the test here, before the call is attempted.
    return !c->GetType().FindMethods(method).empty() || (arg && c->GetType().FindField(method));
  });
  if (!found) {
    ADD_FAILURE() << target.name() << " has no method or field " << method << " for authored wiring";
    return;
  }
  const engine::PersistentCall call{&target, method, arg.has_value(), arg.value_or(engine::Value())};
  engine::detail::InvokePersistentCall(call, {});
}

void MinigameHarness::SubscribeReactions() {
  // Reaches only the reaction components that exist now, so call it after the content has been
  // authored.
  for (ReactionObject* r : scene().FindObjectsOfType<ReactionObject>(true)) r->InitializeListeners();
}

void MinigameHarness::Broadcast(const std::string& id, ReactionObject::CompletionType type) {
  reactions->InvokeReaction(id, type);
}

bool MinigameHarness::RunUntil(const std::function<bool()>& condition, double seconds) {
  const double end = now() + seconds;
  // The condition is tested before the clock, so one that already holds costs no frame, and one
  // that comes true exactly at the limit still counts as success.
  while (!condition()) {
    if (now() >= end) return false;
    Step();
  }
  return true;
}

::testing::AssertionResult MinigameHarness::InputLocked() const {
  if (!input->isBlockerActive()) return ::testing::AssertionSuccess() << "the global input lock is on";
  return ::testing::AssertionFailure() << "the global input lock is off";
}

::testing::AssertionResult MinigameHarness::InputUnlocked() const {
  if (input->isBlockerActive()) return ::testing::AssertionSuccess() << "the global input lock is off";
  return ::testing::AssertionFailure() << "the global input lock is still on";
}

StrayPuzzle* MinigameHarness::AddStrayPuzzle(engine::Vector3 world) {
  engine::SceneObject* o = Create("Stray puzzle");
  o->transform().SetPosition(world);
  o->AddComponent<engine::BoxCollider2D>();
  stray = o->AddComponent<StrayPuzzle>();
  return stray;
}

void MinigameHarness::Seed(uint64_t seed) { engine::Random::InitState(seed); }

engine::SceneObject* MinigameHarness::Author(std::string_view json) { return Author(json, nullptr); }

engine::SceneObject* MinigameHarness::Author(std::string_view json, std::vector<engine::SceneObject*>* roots) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  targets.templateScene = templates_.get();
  targets.templateHolder = templateHolder_;
  std::string error;
  auto built = engine::ContentDocument::Build(json, "authored.json", targets, error);
  if (!built) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  std::vector<engine::Asset*> assets;
  // The raw pointers for Wake() are taken before ownership moves to `assets_`; moving a unique_ptr
  // leaves the asset's address unchanged. Assets of earlier documents are kept too, so several can
  // be authored in one test.
  for (auto& a : built->assets) {
    assets.push_back(a.get());
    assets_.push_back(std::move(a));
  }
  engine::ContentDocument::Wake(assets, built->roots);
  if (roots)
    for (const auto& root : built->roots) roots->push_back(root.first);
  // Null does not always mean failure: a document without root objects, such as one holding only
  // templates, also ends here, with no failure recorded.
  return built->roots.empty() ? nullptr : built->roots.front().first;
}

engine::SceneObject* MinigameHarness::Template(std::string_view name) const {
  // Looks at direct children of the holder only. Documents share this holder, so the first match
  // wins if two templates have the same name.
  for (engine::SceneObject* t : templateHolder_->transform().children())
    if (t->name() == name) return t;
  return nullptr;
}

}  // namespace minigame_testing
