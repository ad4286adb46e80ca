/*
 * Builds a canvas with one button from JSON, wakes it, then plays a press and a release on it and
 * counts the lines in the fixture's log. A Step follows each pointer change, so press and release
 * are handled in separate frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_document.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// A button wired in content to two log messages: the authored line and a constant text.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "door", "name": "Door", "rect": {"sizeDelta": [200, 100]},
       "components": [
         {"type": "Image"},
         {"type": "LogMessage", "fields": {"message": "Door clicked"}},
         {"type": "Button", "fields": {"onClick": [
           {"target": {"ref": "door"}, "method": "Log"},
           {"target": {"ref": "door"}, "method": "LogText", "arg": "and logged twice"}]}}]}]}
  ]
})";

class LogMessageTest : public testing::EngineFixture {};

TEST_F(LogMessageTest, ContentWiredToAClickLogsItsLines) {
  Screen::SetSize(800, 600);
  ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto built = ContentDocument::Build(kScene, "scene.json", targets, error);
  ASSERT_TRUE(built) << error;
  // Waking needs the roots of a finished build, hence the assert before it.
  ContentDocument::Wake({}, built->roots);
  Step();

  UiSystem& ui = UiSystem::get();
  // The middle of the 800 by 600 screen, which must lie over the door.
  ui.SetPointer(0, {400, 300}, true);
  Step();
  // A press alone is not a click; the lines come with the release.
  EXPECT_FALSE(log.Contains("Door clicked"));
  ui.SetPointer(0, {400, 300}, false);
  Step();
  // An exact count also catches a click delivered twice.
  EXPECT_EQ(log.Count("Door clicked"), 1);
  EXPECT_EQ(log.Count("and logged twice"), 1);
}

}  // namespace
}  // namespace engine
