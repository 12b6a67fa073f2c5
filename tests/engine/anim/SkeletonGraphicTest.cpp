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

// Like RecordingRenderer, and packs pictures into sheets: piece i of a request is the i-th quarter
// of the sheet, left to right. With `ready` false the sheet is still being made.
class SheetRenderer : public RecordingRenderer {
public:
    int calls = 0;
    bool ready = true;
    std::vector<SheetPiece> asked;
    std::vector<SheetRect> rects;
    void DrawTriangles(SDL_Texture* t, const SDL_Vertex* v, int count, const int* i, int ic) override {
        ++calls;
        RecordingRenderer::DrawTriangles(t, v, count, i, ic);
    }
    SheetImage SpriteSheet(const SheetRequest& request) override {
        asked = *request.pieces;
        rects.clear();
        for (size_t i = 0; i < asked.size(); ++i)
            rects.push_back({{static_cast<float>(i) * 0.25f, 0}, {static_cast<float>(i + 1) * 0.25f, 1}});
        return {true, ready ? reinterpret_cast<SDL_Texture*>(this) : nullptr, &rects};
    }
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
        DrawWith(renderer);
        return renderer.vertices;
    }
    void DrawWith(Renderer& renderer) {
        {
            DrawContext context(renderer, ScreenMapping(1920, 1080));
            context.SetObject(graphic->GetGameObject()->WorldMatrix(), 1);
            graphic->Draw(context);
        }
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

TEST_F(SkeletonGraphicTest, WithSheetsTheWholeCharacterIsOneDrawOfEveryPictureItsSkinCanShow) {
    SheetRenderer renderer;
    DrawWith(renderer);
    // Every attachment of the slots through the red skin: the arm, both faces and the red hat.
    ASSERT_EQ(renderer.asked.size(), 4u);
    EXPECT_EQ(renderer.asked[0].size, (Vec2{20, 4}));
    EXPECT_EQ(renderer.asked[2].sprite->Name(), "skeleton/tiny_open");
    EXPECT_EQ(renderer.asked[3].sprite->Name(), "skeleton/tiny_hat_red");
    EXPECT_EQ(renderer.calls, 1);
    ASSERT_EQ(renderer.vertices.size(), 12u);
    // The face (the second picture drawn) takes the sheet's second quarter, its top at v = 0.
    const SDL_Vertex* face = &renderer.vertices[4];
    EXPECT_FLOAT_EQ(face[3].tex_coord.x, 0.25f);
    EXPECT_FLOAT_EQ(face[3].tex_coord.y, 0);
    EXPECT_FLOAT_EQ(face[1].tex_coord.x, 0.5f);
    EXPECT_FLOAT_EQ(face[1].tex_coord.y, 1);
    EXPECT_LT(face[3].position.y, face[0].position.y);
    EXPECT_EQ(face[0].color.a, 128);
    // The same pictures as drawn one by one.
    auto single = DrawOnce();
    ASSERT_EQ(single.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(renderer.vertices[i].position.x, single[i].position.x, 1e-4);
        EXPECT_NEAR(renderer.vertices[i].position.y, single[i].position.y, 1e-4);
    }

    SheetRenderer waiting;
    waiting.ready = false;
    DrawWith(waiting);
    EXPECT_TRUE(waiting.vertices.empty()) << "nothing, rather than a character with parts missing";
}

}  // namespace
