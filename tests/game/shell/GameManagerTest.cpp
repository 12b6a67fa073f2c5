/*
 * Checks GameManager in a fresh world for each test: loading a mode's data asset, the single
 * shared instance, picture scaling and moving an object to the pointer. GetDataSO takes a kind of
 * mode, fills that kind's field and records the kind as current, and Cached maps the kind back to
 * the field so tests can compare the two. Most tests load small test assets; the last one restarts
 * the world on the game's real assets and checks that their lists fit together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Sprite.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/shell/GameManager.h"
#include "services/ads/MediationAdapter.h"

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(POMKO_TEST_ASSETS_DIR); }
    // Can be called again within a test to switch asset folders. The old world goes first, and
    // with it the manager that game pointed to, so pointers taken earlier must not be used
    // afterwards.
    void Start(const std::string& assetsDir) {
        Engine::Log::SetEchoToStderr(false);
        world.reset();
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.assetsDir = assetsDir, .logToFile = false});
        game = world->CreateObject("GameManager")->AddComponent<GameManager>();
    }
    std::unique_ptr<Engine::World> world;
    GameManager* game = nullptr;
};

// The asset GetDataSO caches for a kind of mode.
std::shared_ptr<Engine::Asset> Cached(const GameManager& g, DataSOType type) {
    // Has to mirror the choice made inside GetDataSO. A value outside the six kinds falls through
    // to null.
    switch (type) {
        case DataSOType::HangMock: return g.DataHangMockSO();
        case DataSOType::Cooking: return g.DataSO();
        case DataSOType::WreathMode: return g.PuzzleDataSO();
        case DataSOType::SockMode: return g.DataSockSO();
        case DataSOType::GlovesMode: return g.DataGlovesSO();
        case DataSOType::BearMode: return g.BearModeDataSO();
    }
    return nullptr;
}

TEST_F(GameManagerTest, GetDataSOLoadsEachKindsAssetIntoItsOwnField) {
    const std::pair<DataSOType, const char*> kinds[] = {
        {DataSOType::HangMock, "Hang Mock Data"},     {DataSOType::Cooking, "Cooking Data"},
        {DataSOType::WreathMode, "Wreath Mode Data"}, {DataSOType::SockMode, "Sock Data"},
        {DataSOType::GlovesMode, "Gloves Data"},      {DataSOType::BearMode, "Bear Mode Data"},
    };
    for (auto [type, name] : kinds) {
        SCOPED_TRACE(name);
        game->GetDataSO(type);
        auto asset = Cached(*game, type);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->assetName, name);
        EXPECT_EQ(game->curModeType, type);
    }
    // These sizes belong to the test assets, not to the game's own data.
    EXPECT_EQ(game->PuzzleDataSO()->Items().size(), 2u);
    EXPECT_EQ(game->BearModeDataSO()->Items().size(), 3u);
    EXPECT_EQ(game->DataSockSO()->colorItems.size(), 2u);

    // An unknown kind must leave the current mode alone, so it is still BearMode from the last
    // round of the loop.
    game->GetDataSO(static_cast<DataSOType>(42));
    EXPECT_EQ(game->curModeType, DataSOType::BearMode);
}

TEST_F(GameManagerTest, AnAssetAlreadyThereIsKept) {
    auto authored = std::make_shared<SockDataSO>();
    game->dataSockSO = authored;
    // Comparing pointers after two calls proves that the preset asset was neither reloaded nor
    // replaced. The mode type is still updated even though nothing is loaded.
    game->GetDataSO(DataSOType::SockMode);
    game->GetDataSO(DataSOType::SockMode);
    EXPECT_EQ(game->DataSockSO(), authored);
    EXPECT_EQ(game->curModeType, DataSOType::SockMode);
}

TEST_F(GameManagerTest, FirstManagerStaysTheInstanceAndAsksForChildDirectedAds) {
    auto* second = world->CreateObject("Second")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.Get(), game);
    EXPECT_EQ(Services::Ads::MediationAdapter::GetAdapterMetadata("ironsource", "is_child_directed"), "true");
    EXPECT_EQ(Services::Ads::MediationAdapter::GetAdapterMetadata("ironsource", "is_deviceid_optout"), "true");

    // The instance empties once its manager is destroyed and a frame has passed. The second
    // manager, though still alive, does not move up; the next one created takes the place.
    world->Destroy(game->GetGameObject());
    world->Frame(1.0 / 60);
    EXPECT_FALSE(GameManager::instance);
    auto* third = world->CreateObject("Third")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.Get(), third);
    EXPECT_NE(third, second);
}

TEST_F(GameManagerTest, ScaleImageFitsTheLongerSideIntoTheBox) {
    struct Case {
        int pictureWidth, pictureHeight;
        float boxWidth, boxHeight;
        Engine::Vec2 size;
        float ratio;
    };
    // Ratio is longer side over shorter. For 100 x 400 in a 900 x 200 box the height takes 200,
    // the ratio is 4 and the width becomes 50; the box width plays no part. A square follows the
    // box width, hence 500 x 500.
    const Case cases[] = {
        {200, 400, 600, 600, {300, 600}, 2},
        {400, 200, 600, 600, {600, 300}, 2},
        {300, 300, 500, 100, {500, 500}, 1},
        {100, 400, 900, 200, {50, 200}, 4},
    };
    auto svg = std::filesystem::temp_directory_path() / "pomko-scale-image.svg";
    auto* image = world->CreateObject("Picture", nullptr, true)->AddComponent<Engine::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pictureWidth << "x" << c.pictureHeight);
        // The temporary stream closes at the end of this statement, so the whole picture is on
        // disk before the sprite is read from it. Each case overwrites the same file.
        std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << c.pictureWidth << "\" height=\""
                           << c.pictureHeight << "\"></svg>";
        image->SetSprite(Engine::Sprite::FromFile("picture", svg.string()));
        ASSERT_NE(image->GetSprite(), nullptr);
        game->ScaleImage(image, c.boxWidth, c.boxHeight);
        EXPECT_FLOAT_EQ(image->GetGameObject()->Size().x, c.size.x);
        EXPECT_FLOAT_EQ(image->GetGameObject()->Size().y, c.size.y);
        EXPECT_FLOAT_EQ(game->ratio, c.ratio);
    }
    std::filesystem::remove(svg);
}

TEST_F(GameManagerTest, GetCurrentPositionMovesToThePointerWithTheParentsZ) {
    auto* parent = world->CreateObject("Parent");
    parent->SetPosition({1, 1, 5});
    auto* item = world->CreateObject("Item", parent);
    // This puts the item at world z 2, so ending at 5 can only come from taking over the parent's
    // z.
    item->SetLocalPosition({0, 0, -3});
    // 1920 x 1080 screen: pixel (1440, 270) is canvas (480, 270), world (4.8, 2.7).
    world->System<Engine::Input>().Push({0, Engine::PointerPhase::Down, {1440, 270}});
    // The pushed event is processed during the frame, so the pointer position is read after it.
    world->Frame(1.0 / 60);
    game->GetCurrentPosition(item);
    Engine::Vec3 p = item->Position();
    EXPECT_NEAR(p.x, 4.8f, 1e-4f);
    EXPECT_NEAR(p.y, 2.7f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
}

TEST_F(GameManagerTest, TheGamesModeAssetsAreCompleteAndMatchTheSaveRecord) {
    Start(POMKO_ASSETS_DIR);
    // Capturing starts after the restart, so the counts cover the loading of the assets and not
    // the creation of the world.
    Engine::LogCapture log;
    // Relies on the six kinds having the values 0 to 5. Each must be loaded here, because the
    // accessors below are dereferenced without a check.
    for (int t = 0; t <= 5; ++t) game->GetDataSO(static_cast<DataSOType>(t));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

    // The test for emptiness is needed because all_of is true for an empty range, which would let
    // a list with no sprites pass.
    auto allSet = [](const auto& sprites) {
        return !sprites.empty() &&
               std::all_of(sprites.begin(), sprites.end(), [](const auto& s) { return s != nullptr; });
    };
    const SockDataSO& sock = *game->DataSockSO();
    EXPECT_TRUE(allSet(sock.sockItems) && allSet(sock.wristItems) && allSet(sock.slingItems));
    EXPECT_EQ(sock.stickItems.size(), 8u);
    ASSERT_EQ(sock.colorItems.size(), sock.crayzonItems.size());
    // Every colour needs one sprite for each sock shape, so adding a shape means extending all the
    // colours too.
    for (const auto& colour : sock.colorItems) EXPECT_EQ(colour.Sprites().size(), sock.sockItems.size());

    const GlovesDataSO& gloves = *game->DataGlovesSO();
    EXPECT_TRUE(allSet(gloves.sockItems) && allSet(gloves.wristItems));
    EXPECT_EQ(gloves.stickItems.size(), 8u);
    ASSERT_EQ(gloves.colorItems.size(), gloves.crayzonItems.size());
    for (const auto& colour : gloves.colorItems) EXPECT_EQ(colour.Sprites().size(), gloves.sockItems.size());

    const HangMockDataSO& ball = *game->DataHangMockSO();
    EXPECT_TRUE(allSet(ball.lightingSprites) && allSet(ball.decorSprites));
    EXPECT_EQ(ball.stickerSprites.size(), 6u);
    ASSERT_EQ(ball.ballType.size(), ball.ballTypeSprites.size());
    // Ball shapes and their preview sprites pair up by index, and each shape needs one sprite for
    // every pencil.
    for (const auto& shape : ball.ballType) EXPECT_EQ(shape.ballTypeSprites.size(), ball.pencilSprites.size());

    const CookingDataSO& cooking = *game->DataSO();
    EXPECT_TRUE(allSet(cooking.moldSprites));
    // The cake, pie, baking and tray lists run parallel to the molds, so a list of another length
    // would leave a mold without its picture.
    for (const auto* list : {&cooking.cakeSprite, &cooking.pieSprites, &cooking.pieBakingSprites, &cooking.traySprites})
        EXPECT_EQ(list->size(), cooking.moldSprites.size());

    // Compared as one vector, so the number of steps, their order and the size of each are all
    // fixed. Changing the wreath asset means changing these numbers too.
    std::vector<size_t> wreathSteps;
    for (const auto& step : game->PuzzleDataSO()->Items()) wreathSteps.push_back(step.Sprites().size());
    EXPECT_EQ(wreathSteps, (std::vector<size_t>{4, 2, 12, 16, 6}));
    for (const auto& step : game->BearModeDataSO()->Items()) EXPECT_TRUE(allSet(step.Sprites()));
}

}  // namespace
