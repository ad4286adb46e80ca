#include "level/minigame/minigame_harness.h"

#include <algorithm>
#include <utility>

#include "engine/content/content_document.h"
#include "engine/core/random.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object.h"

namespace minigame_testing {

namespace {

std::string NameOf(Interfaces::Interactable::InteractableObject* minigame) {
  return minigame ? minigame->GetInteractableName() : std::string("none");
}

}  // namespace

MinigameHarness::MinigameHarness() {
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
  templates_.reset();
  assets_.clear();
}

MinigameObject* MinigameHarness::AddMarker(engine::SceneObject* puzzle, const std::string& id) {
  auto* collection = puzzle->GetComponent<level_testing::InteractableCollection>();
  if (!collection) collection = puzzle->AddComponent<level_testing::InteractableCollection>();
  collection->interactableName = id;
  auto* marker = puzzle->AddComponent<MinigameObject>();
  collection->GetInteractables();
  host->SetMinigame(marker);
  return marker;
}

void MinigameHarness::Note(KvEventSystem& list, std::string text) {
  KvEvent entry;
  entry.eventToInvoke.AddListener([this, text = std::move(text)] { journal.push_back(text); });
  list.events.push_back(std::move(entry));
}

int MinigameHarness::Count(std::string_view text) const {
  return int(std::count(journal.begin(), journal.end(), text));
}

std::vector<std::string> MinigameHarness::TakeJournal() { return std::exchange(journal, {}); }

void MinigameHarness::PressAt(engine::Vector3 world) {
  fingerPx_ = Px(world.x, world.y);
  Press(fingerPx_);
}

void MinigameHarness::HoldFor(int frames) { RunFrames(frames); }

void MinigameHarness::DragTo(engine::Vector3 world, int frames) {
  frames = std::max(frames, 1);
  const engine::Vector2 from = fingerPx_, to = Px(world.x, world.y);
  for (int f = 1; f <= frames; ++f) {
    const float t = float(f) / float(frames);
    fingerPx_ = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    Move(fingerPx_);
  }
}

void MinigameHarness::ReleaseTouch() { Release(); }

void MinigameHarness::TapAt(engine::Vector3 world) {
  PressAt(world);
  ReleaseTouch();
}

void MinigameHarness::Seed(uint64_t seed) { engine::Random::InitState(seed); }

engine::SceneObject* MinigameHarness::Author(std::string_view json) {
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
  for (auto& a : built->assets) {
    assets.push_back(a.get());
    assets_.push_back(std::move(a));
  }
  engine::ContentDocument::Wake(assets, built->roots);
  return built->roots.empty() ? nullptr : built->roots.front().first;
}

engine::SceneObject* MinigameHarness::Template(std::string_view name) const {
  for (engine::SceneObject* t : templateHolder_->transform().children())
    if (t->name() == name) return t;
  return nullptr;
}

}  // namespace minigame_testing
