/*
 * Plays a small level that exists only as a JSON text, to show that content alone can wire up
 * tasks, reactions and interactables. The text is built into the scene and woken, reaction objects
 * are subscribed, and clicks are then sent over the bus as a player's taps would be. The recorded
 * reaction ids show how far the level has progressed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_document.h"
#include "engine/testing/engine_fixture.h"
#include "level/interactables/interactable_object.h"
#include "level/interactables/interactable_object_events.h"
#include "level/reactions/reaction_controller.h"
#include "level/tasks/single_level_controller.h"
#include "shell/single_level.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;

// A level authored as content: two task groups (the second waits for the first), a door that a
// reaction entry opens, and the level's long-lived controllers.
constexpr const char* kLevel = R"({
  "assets": [
    {"type": "SingleLevel", "id": "level", "name": "Office_Test", "fields": {
       "levelName": "Office_Test", "taskCollection": [{"ref": "first"}, {"ref": "second"}]}},
    {"type": "TaskCollection", "id": "first", "name": "First", "fields": {
       "taskCollectionName": "Find the key", "reactionID": "key found",
       "tasks": [{"taskName": "Tap the drawer twice", "reactionID": "drawer open",
                  "conditions": [{"conditionEvent": "Clicked", "interactableNames": ["Drawer"], "amount": 2,
                                  "reactionID": "drawer tapped"}]}]}},
    {"type": "TaskCollection", "id": "second", "name": "Second", "fields": {
       "reactionID": "Finish level", "dependentTasks": [{"ref": "first"}],
       "tasks": [{"conditions": [{"conditionEvent": "Clicked", "interactableNames": ["Door"]}]}]}}
  ],
  "objects": [
    {"name": "Level", "components": [
       {"type": "ReactionController"},
       {"type": "InteractableObjectEvents"},
       {"type": "SingleLevelController", "fields": {"level": {"ref": "level"}}}]},
    {"name": "Reactions", "components": [
       {"type": "ReactionObject", "fields": {"reactionEvents": [
          {"reactionId": "key found", "reactionType": "Toggle", "toogleSelf": false,
           "objectToToggle": {"ref": "door"}, "delay": 0.5},
          {"reactionId": "drawer tapped", "completionType": "Undone", "reactionType": "Event"}]}}]},
    {"name": "Drawer", "components": [
       {"type": "InteractableCollection", "fields": {"interactableName": "Drawer"}},
       {"type": "InteractableObject", "id": "drawer"}]},
    {"id": "door", "name": "Door", "active": false, "components": [
       {"type": "InteractableCollection", "fields": {"interactableName": "Door"}},
       {"type": "InteractableObject", "id": "doorTap"}]}
  ]
})";

class LevelContentTest : public engine::testing::EngineFixture {};

// The drawer must be clicked twice to finish the first group, whose reaction shows the door half a
// second later. Clicking the door then finishes the second group, which depends on the first.
TEST_F(LevelContentTest, ALevelAuthoredAsContentPlays) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto built = engine::ContentDocument::Build(kLevel, "level.json", targets, error);
  ASSERT_TRUE(built) << error;
  // These are plain pointers into what `built` holds, so `built` has to stay alive for the rest of
  // the test.
  std::vector<engine::Asset*> assets;
  for (const auto& a : built->assets) assets.push_back(a.get());
  engine::ContentDocument::Wake(assets, built->roots);
  // The loader subscribes the reaction objects of its holders; here there is no loader.
  for (ReactionObject* r : scene().FindObjectsOfType<ReactionObject>(true)) r->InitializeListeners();
  // The recorder is attached before the first step and the first click, so no reaction caused by
  // them is missed.
  std::vector<std::string> heard;
  ReactionController::instance->hint.AddListener(
      [&](std::string id, ReactionObject::CompletionType) { heard.push_back(id); });
  Step();

  auto* bus = Interfaces::Interactable::InteractableObjectEvents::instance.get();
  auto* drawer = scene().Find("Drawer")->GetComponent<Interfaces::Interactable::InteractableObject>();
  bus->interactableClicked.Invoke(drawer);
  // The condition asks for an amount of 2, so it is this second click that fulfils it.
  bus->interactableClicked.Invoke(drawer);
  // Completion travels outwards: first the condition's id, then the task's, then the group's. Each
  // appears once, although there were two clicks.
  EXPECT_THAT(heard, ElementsAre("drawer tapped", "drawer open", "key found"));
  // Matches the 0.5 s delay of the reaction that toggles the door, which starts out inactive.
  RunFor(0.5);
  engine::SceneObject* door = scene().Find("Door");
  ASSERT_NE(door, nullptr);  // the reaction opened it
  bus->interactableClicked.Invoke(door->GetComponent<Interfaces::Interactable::InteractableObject>());
  // The second group's condition and task have no ids of their own, so the last id heard is the
  // group's.
  EXPECT_EQ(heard.back(), "Finish level");
}

}  // namespace
}  // namespace level_testing
