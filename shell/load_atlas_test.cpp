#include "shell/load_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/render/sprite_atlas_manager.h"
#include "engine/testing/temp_folder.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

// Atlases by content address: "Room" is a sprite atlas; "Broken" names a file that does not
// exist; "NotAnAtlas" is a sprite.
class LoadAtlasTest : public ShellFixture {
 protected:
  LoadAtlasTest() {
    engine::Paths::SetContentFolder(folder.path());
    folder.Write("catalog.json", R"({"locations": [
      {"address": "Room", "file": "atlases/room.json"},
      {"address": "Broken", "file": "atlases/missing.json"},
      {"address": "NotAnAtlas", "file": "atlases/sprite.json"},
      {"address": "roomSprites", "file": "room_sprites.json"}]})");
    folder.Write("atlases/room.json", R"({"assets": [{"type": "SpriteAtlas", "name": "Room", "fields": {"image": "room.png"}}]})");
    folder.Write("atlases/sprite.json", R"({"assets": [{"type": "Sprite", "name": "Lamp"}]})");
    folder.Write("room_sprites.json", R"({"assets": [
      {"type": "Sprite", "name": "Door", "fields": {"atlas": "Room"}},
      {"type": "Sprite", "name": "Safe", "fields": {"atlas": "Broken"}}]})");
    RestartEngine();
    CreateWith<LoadAtlas>("Atlases");
  }
  ~LoadAtlasTest() override {
    RestartEngine();
    engine::Paths::SetContentFolder("content");
  }

  // Asks the registered handler for an atlas, recording what the engine's callback receives.
  void Ask(const std::string& name) {
    handler->RequestAtlas(name, [this](engine::SpriteAtlas* atlas) { answers.push_back(atlas); });
  }

  engine::testing::TempFolder folder;
  LoadAtlas* handler = nullptr;
  std::vector<engine::SpriteAtlas*> answers;
};

TEST_F(LoadAtlasTest, ALoadedAtlasGoesToTheEngineAndAFailureGivesItNothing) {
  handler = scene().Find("Atlases")->GetComponent<LoadAtlas>();
  Ask("Room");
  Ask("Broken");
  Ask("NotAnAtlas");
  EXPECT_TRUE(answers.empty());  // answered on a later frame
  RunFrames(3);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]->name(), "Room");
  EXPECT_EQ(answers[0]->image, "room.png");
  for (const char* name : {"Room", "Broken", "NotAnAtlas"})
    EXPECT_EQ(log.CountContaining(std::string("nameOfAtlas: ") + name, engine::LogLevel::Error), 1) << name;
  EXPECT_TRUE(log.Contains("the request of atlas Room succeeded"));
  EXPECT_TRUE(log.Contains("the request of atlas Broken failed"));
  EXPECT_TRUE(log.Contains("the request of atlas NotAnAtlas failed"));

  // No cache: a second request loads again.
  Ask("Room");
  RunFrames(3);
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(log.CountContaining("nameOfAtlas: Room"), 2);
}

TEST_F(LoadAtlasTest, SpritesOfAnUnboundAtlasAreBoundOnceTheHandlerAnswers) {
  // Sprites load before the handler registers (before the first frame): their requests wait.
  engine::SpriteAtlasManager& atlases = engine::SpriteAtlasManager::Get();
  auto* door = engine::ContentSystem::Get().Find<engine::Sprite>("roomSprites#Door");
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(atlases.IsBound(*door));
  EXPECT_FALSE(atlases.hasHandler());
  RunFrames(4);
  EXPECT_TRUE(atlases.IsBound(*door));
  EXPECT_FALSE(atlases.IsBound("Broken"));  // failed: left unbound, not retried
  RunFrames(10);
  EXPECT_EQ(log.CountContaining("nameOfAtlas: Broken"), 1);
}

}  // namespace
}  // namespace shell_testing
