#pragma once

// Small registered types the content tests build documents of.

#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/paths.h"
#include "engine/core/scene_object.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine::content_test {

enum class Kind { Plain = 0, Special = 5 };

struct Reward {
  ENGINE_RECORD(Reward)
  int amount = 1;
  Kind kind = Kind::Plain;
};

class Item : public Asset {
  ENGINE_TYPE(Item, Asset)

 public:
  int price = 10;
  std::string label;
  Ref<Item> next;
  static inline std::vector<std::string> events;  // "enable Coin", "disable Coin"
  void OnEnable() override { events.push_back("enable " + name()); }
  void OnDisable() override { events.push_back("disable " + name()); }
};

class Probe : public Component {
  ENGINE_TYPE(Probe, Component)

 public:
  int amount = 1;
  float speed = 0.5f;
  bool flag = false;
  std::string label = "none";
  Kind kind = Kind::Plain;
  Vector3 offset;
  Color tint = Color::white();
  std::vector<int> list;
  std::vector<Reward> rewards;
  Reward main;
  Ref<SceneObject> target;
  Ref<Probe> peer;
  Ref<Item> item;
  Ref<SceneObject> prefab;
  std::vector<Ref<SceneObject>> parts;
  EventList<> onFire;

  int fired = 0;
  // What Awake saw: its own fields set, and the object named "Last" findable.
  bool awakeSawFields = false;
  bool awakeFoundLast = false;
  static inline std::vector<std::string> order;  // "awake <object>"

  void Fire() { ++fired; }
  void SetAmount(int a) { amount = a; }
  void Awake() override;
};

// A content folder and a data folder of its own for each test.
class ContentFixture : public testing::EngineFixture {
 protected:
  ContentFixture() {
    Paths::SetContentFolder(folder.path());
    Paths::SetDataFolder(data.path());
    Item::events.clear();
    Probe::order.clear();
  }
  ~ContentFixture() override {
    RestartEngine();  // quit while the folders still exist
    Paths::SetContentFolder("content");
    Paths::SetDataFolder({});
  }

  ContentSystem& content() { return engine().GetSystem<ContentSystem>(); }
  // The name errors give a file of the content folder.
  std::string Shown(const std::string& relative) const { return (folder.path() / relative).generic_string(); }

  testing::TempFolder folder, data;
};

}  // namespace engine::content_test
