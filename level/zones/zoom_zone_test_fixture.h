#pragma once

// Test support for zoom zones: a room played by touch (see TouchFixture) with the zoom zone
// controller and its full-screen blocker at z 0, the zone objects under its content object (a
// child of the controller's object), the
// level loader's first content holder with the room object under it, as the levels lay them out
// (room entries lie under the room object), one shared material and sorting layer
// per depth, the room camera, the minigame host, the asset bar with its close button, and
// recording stand-ins of the hint hand, the hint manager and the sound manager.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/level_test_fixture.h"
#include "level/minigame/minigame_controller.h"
#include "level/zones/zoom_zone_click_object.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/sound_manager.h"
#include "shell/addressables_holder.h"
#include "shell/level_manager.h"

namespace level_testing {

// What the hint hand was asked to do, in order.
class RecordingHand : public HintHandController {
 public:
  std::vector<std::string> calls;
  void ShowHint(Interfaces::Tasks::ConditionEvent, std::vector<std::string> names) override {
    calls.push_back("point " + (names.empty() ? std::string() : names.front()));
  }
  void ShowPointerClickOnPosition(engine::SceneObject* target, bool loop, bool ui, bool) override {
    calls.push_back("tap " + (target ? target->name() : std::string("none")) + (loop ? " loop" : "") + (ui ? " ui" : ""));
  }
};

class RecordingHints : public HintManager {
 public:
  int tasksChanged = 0;
  void TasksChanged() override { ++tasksChanged; }
};

class RecordingZoneSounds : public SoundManager {
 public:
  std::vector<SoundItem> played;
  void PlaySound(SoundItem id) override { played.push_back(id); }
};

// The asset bar's entry operations, recorded.
class RecordingBar : public AssetBar {
 public:
  std::vector<std::string> calls;
  void AddAsset(engine::SceneObject* obj) override { calls.push_back("add " + obj->name()); }
  void RemoveAsset(engine::SceneObject* obj) override { calls.push_back("remove " + obj->name()); }
  void ActivateAssetInAssetBar(engine::SceneObject* obj, bool crafting) override {
    calls.push_back("activate " + obj->name() + (crafting ? " crafted" : ""));
  }
};

class ZoneFixture : public TouchFixture {
 public:
  // A zone object under the content object: its first child is the content (hidden), holding
  // one sprite.
  struct Zone {
    engine::SceneObject* object = nullptr;
    ZoomZoneClickObject* zone = nullptr;
    engine::SceneObject* content = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
  };

  ZoneFixture() {
    for (int d = 0; d < 3; ++d) {
      engine().settings().sortingLayers.push_back("ZoomZone" + std::to_string(d));
      ownedMaterials.push_back(std::make_unique<engine::Material>("ZoomZone" + std::to_string(d)));
    }
    engine().settings().tags.push_back("colliderTag");

    cameraMove = CreateWith<CameraMoveController>("Camera mover");
    cameraMove->mainCam = camera;
    host = CreateWith<MinigameController>("Minigames");
    hand = CreateWith<RecordingHand>("Hint hand");
    hints = CreateWith<RecordingHints>("Hints");
    sounds = CreateWith<RecordingZoneSounds>("Sounds");
    bar = CreateWith<RecordingBar>("Asset bar");
    closeButton = Create("Close zoom zone", &bar->gameObject());
    closeButton->SetActive(false);
    bar->closeZoomZone = closeButton;

    engine::SceneObject* controllerObject = Create("Zoom zones");
    controllerObject->AddComponent<engine::BoxCollider2D>()->SetSize({100, 100});
    controllerObject->AddComponent<InteractableCollection>()->interactableName = "Blocker";
    zones = controllerObject->AddComponent<ZoomZoneController>();
    controllerObject->GetComponent<InteractableCollection>()->GetInteractables();
    for (const auto& m : ownedMaterials) zones->materials.emplace_back(m.get());
    zonesRoot = Create("Zone objects", controllerObject);
    zones->contentObj = zonesRoot;

    loader = CreateWith<LevelManager>("Loader");
    holder = CreateWith<AddressablesHolder>("Room holder");
    loader->holders.emplace_back(holder);
    room = Create("Room", &holder->gameObject());
  }

  Zone MakeZone(const std::string& id, engine::Vector3 at = {}) {
    Zone z;
    z.object = Create("Zone " + id, zonesRoot);
    z.object->transform().SetPosition(at);
    z.zone = z.object->AddComponent<ZoomZoneClickObject>();
    z.zone->zoomZoneId = id;
    z.content = Create(id + " content", z.object);
    z.sprite = Create(id + " picture", z.content)->AddComponent<engine::SpriteRenderer>();
    z.content->SetActive(false);
    return z;
  }

  // A tappable entry that opens zone `id`, named like it; a room entry (under the room object)
  // when `parent` is null.
  ZoomZoneClickObject* Entry(const std::string& id, engine::SceneObject* parent, engine::Vector3 local) {
    engine::SceneObject* o = Create("Entry " + id, parent ? parent : room);
    o->transform().SetLocalPosition(local);
    o->AddComponent<engine::BoxCollider2D>();
    auto* collection = o->AddComponent<InteractableCollection>();
    collection->interactableName = id;
    auto* entry = o->AddComponent<ZoomZoneClickObject>();
    entry->zoomZoneId = id;
    collection->GetInteractables();
    return entry;
  }

  // A tap (press, then release in the next frame) at a world point, on the current screen.
  void Tap(float x, float y) {
    const engine::Vector3 px = camera->WorldToScreenPoint({x, y, 0});
    Press({px.x, px.y});
    Release();
  }

  // Steps until the running open or close animation and its fade have ended.
  void Settle() { RunFor(0.3); }

  std::string OpenIds() const {
    std::string ids;
    for (const auto& z : zones->zoomZones) ids += (ids.empty() ? "" : ",") + (z ? z->zoomZoneId : std::string("?"));
    return ids;
  }

  engine::Material* Mat(int depth) const { return ownedMaterials[size_t(depth)].get(); }

  std::vector<std::unique_ptr<engine::Material>> ownedMaterials;
  CameraMoveController* cameraMove = nullptr;
  MinigameController* host = nullptr;
  RecordingHand* hand = nullptr;
  RecordingHints* hints = nullptr;
  RecordingZoneSounds* sounds = nullptr;
  RecordingBar* bar = nullptr;
  engine::SceneObject* closeButton = nullptr;
  ZoomZoneController* zones = nullptr;
  engine::SceneObject* zonesRoot = nullptr;
  LevelManager* loader = nullptr;
  AddressablesHolder* holder = nullptr;
  engine::SceneObject* room = nullptr;
};

}  // namespace level_testing
