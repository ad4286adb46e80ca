#include "engine/render/sprite_atlas_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class SpriteAtlasManagerTest : public testing::EngineFixture {
 protected:
  // A sprite of `atlasName` loading (the content system enables assets as it loads them).
  Sprite* Load(const std::string& atlasName) {
    sprites.push_back(std::make_unique<Sprite>("sprite " + std::to_string(sprites.size())));
    sprites.back()->atlas = atlasName;
    sprites.back()->OnEnable();
    return sprites.back().get();
  }
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<std::pair<std::string, SpriteAtlasManager::Callback>> asked;
  void Handle() {
    SpriteAtlasManager::Get().SetAtlasRequestHandler(
        [this](const std::string& name, SpriteAtlasManager::Callback bind) { asked.emplace_back(name, std::move(bind)); });
  }
};

TEST_F(SpriteAtlasManagerTest, SpritesLoadedBeforeTheHandlerWaitAndEachAtlasIsAskedForUntilBound) {
  SpriteAtlasManager& atlases = SpriteAtlasManager::Get();
  Sprite* door = Load("Room");
  Load("Room");
  Load("Items");
  Sprite plain("plain");
  EXPECT_TRUE(atlases.IsBound(plain));
  EXPECT_FALSE(atlases.IsBound(*door));
  EXPECT_TRUE(atlases.requested().empty());

  // The handler hears the waiting names once each, in order.
  Handle();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].first, "Room");
  EXPECT_EQ(asked[1].first, "Items");

  SpriteAtlas room("Room");
  asked[0].second(&room);
  EXPECT_TRUE(atlases.IsBound(*door));
  EXPECT_EQ(atlases.Find("Room"), &room);

  // A bound atlas is not asked for again; an unbound one is, for every further sprite of it.
  Load("Room");
  Load("Items");
  EXPECT_THAT(atlases.requested(), ElementsAre("Room", "Items", "Items"));

  // An answer of nothing binds nothing.
  asked[1].second(nullptr);
  EXPECT_FALSE(atlases.IsBound("Items"));
  EXPECT_TRUE(log.Contains("Sprite atlas Items was answered with nothing"));
}

}  // namespace
}  // namespace engine
