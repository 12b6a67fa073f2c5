#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/Renderer.h"

namespace {

using namespace Engine;

// Keeps every vertex drawn; every sprite gets a (fake) texture so that drawing goes ahead.
class RecordingRenderer : public Renderer {
public:
    std::vector<SDL_Vertex> vertices;
    int Width() const override { return 1920; }
    int Height() const override { return 1080; }
    void BeginFrame(Color) override {}
    void SetClip(const SDL_Rect*) override {}
    void DrawTriangles(SDL_Texture*, const SDL_Vertex* v, int count, const int*, int) override {
        vertices.insert(vertices.end(), v, v + count);
    }
    SDL_Texture* SpriteTexture(const Sprite&, Vec2) override { return reinterpret_cast<SDL_Texture*>(this); }
    TextImage RenderText(const TextRequest&) override { return {}; }
};

class SkeletonGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        world = std::make_unique<World>(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .logToFile = false});
        GameObject* go = world->Instantiate("SkeletonTinyCharacter");
        ASSERT_NE(go, nullptr);
        go->SetLocalScale({0.01f, 0.01f, 0.01f});  // as under a canvas: one unit is one screen pixel
        graphic = go->GetComponent<SkeletonGraphic>();
        ASSERT_NE(graphic, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    float ArmRotation() { return graphic->GetSkeleton().FindBone("arm")->rotation; }
    // Draws the character once and returns the four corners of each picture, in screen pixels.
    std::vector<SDL_Vertex> DrawOnce() {
        RecordingRenderer renderer;
        {
            DrawContext context(renderer, ScreenMapping(1920, 1080));
            context.SetObject(graphic->GetGameObject()->WorldMatrix(), 1);
            graphic->Draw(context);
        }
        return renderer.vertices;
    }

    std::unique_ptr<World> world;
    SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonGraphicTest, TakesUpItsDataFields) {
    ASSERT_NE(graphic->GetSkeletonData(), nullptr);
    EXPECT_EQ(graphic->GetSkeletonData()->Name(), "Tiny");
    EXPECT_EQ(graphic->GetGameObject()->Size(), (Vec2{100, 200}));
    EXPECT_EQ(graphic->GetSkeleton().FindSlot("hat")->attachment->sprite, "skeleton/tiny_hat_red");
    const TrackEntry* current = graphic->GetAnimationState().GetCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Name(), "move");
    EXPECT_TRUE(current->loop);
}

TEST_F(SkeletonGraphicTest, AnimatesOnScaledTimeTimesItsTimeScale) {
    Frames(15);  // a quarter of a second, at timeScale 2
    EXPECT_NEAR(graphic->GetAnimationState().GetCurrent(0)->time, 0.5f, 1e-4);
    EXPECT_NEAR(ArmRotation(), 95, 1e-3);
    world->GetTime().timeScale = 0;
    Frames(15);
    EXPECT_NEAR(ArmRotation(), 95, 1e-3);
    graphic->unscaledTime = true;
    Frames(6);
    EXPECT_NEAR(ArmRotation(), 97, 1e-3);
}

TEST_F(SkeletonGraphicTest, AnimationSetDuringTheFrameShowsInThatFrame) {
    Frames(1);
    graphic->GetAnimationState().SetAnimation(0, "wave", false);
    Frames(1);
    EXPECT_NEAR(ArmRotation(), 135, 1e-3);
}

TEST_F(SkeletonGraphicTest, DrawsPicturesUprightAndMirrorsWithTheObject) {
    // The face (root bone, 10 x 10 at the origin) is the second picture drawn.
    auto upright = DrawOnce();
    ASSERT_EQ(upright.size(), 12u);
    const SDL_Vertex* face = &upright[4];
    EXPECT_LT(face[3].position.y, face[0].position.y);  // the picture's top (v = 0) is higher on screen
    EXPECT_EQ(face[3].tex_coord.y, 0);
    EXPECT_LT(face[0].position.x, face[1].position.x);  // u grows to the right
    EXPECT_EQ(face[0].color.a, 128);                    // the graphic's colour multiplies the slot's
    // The hat hangs on the hand bone: 20 units up the turned arm, 10 to the right of the origin.
    const SDL_Vertex* hat = &upright[8];
    float centreX = (hat[0].position.x + hat[2].position.x) / 2, centreY = (hat[0].position.y + hat[2].position.y) / 2;
    EXPECT_NEAR(centreX - 960, 10, 1e-2);
    EXPECT_NEAR(540 - centreY, 20, 1e-2);

    graphic->GetGameObject()->SetLocalEulerAngles({0, 180, 0});
    auto mirrored = DrawOnce();
    ASSERT_EQ(mirrored.size(), 12u);
    face = &mirrored[4];
    EXPECT_GT(face[0].position.x, face[1].position.x);
    EXPECT_LT(face[3].position.y, face[0].position.y);
    hat = &mirrored[8];
    EXPECT_NEAR((hat[0].position.x + hat[2].position.x) / 2 - 960, -10, 1e-2);
}

}  // namespace
