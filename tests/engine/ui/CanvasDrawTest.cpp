/*
 * Draws small UI scenes through CanvasRenderer into a recording renderer and checks the vertices,
 * clip rectangles and sprite sizes that come out. The fixture holds one world and its main canvas;
 * a test adds pictures, calls Draw, then reads the renderer that Draw left behind. Vertices come
 * in draw order, four for a plain image, so a test finds an image by its place in that order. The
 * last test draws an image, changes it, and compares it with a twin that was never drawn before
 * the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "support/RecordingRenderer.h"

using namespace Engine;

namespace {

class CanvasDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
        canvas = MakeCanvas("Canvas", 0);
    }
    // Passing no parent makes the canvas a root object beside the other canvases, so sibling index
    // and sorting order can be set against each other.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* go = world->CreateObject(name, nullptr, true);
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    // The centre is in canvas units from the middle of the parent. Without a parent the picture
    // goes on the main canvas. Later calls make later siblings, which draw later.
    Image* Picture(const std::string& name, Vec2 center, Vec2 size, Color color, GameObject* parent = nullptr) {
        GameObject* go = world->CreateObject(name, parent ? parent : canvas, true);
        go->SetSizeDelta(size);
        go->SetAnchoredPosition(center);
        auto* image = go->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // A new renderer for each call, so what a test reads afterwards comes from the last draw
    // alone.
    void Draw(int width = 1920, int height = 1080) {
        renderer = std::make_unique<DrawTest::RecordingRenderer>(width, height);
        CanvasRenderer::Draw(*world, *renderer, ScreenMapping(width, height));
    }
    // Screen bounds of the vertices [first, first + 4).
    static SDL_FRect Bounds(const std::vector<SDL_Vertex>& v, size_t first = 0) {
        // Starting inside out lets the first vertex set all four limits. The caller must make sure
        // that four vertices exist from first on.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = first; i < first + 4; ++i) {
            x0 = std::min(x0, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            x1 = std::max(x1, v[i].position.x);
            y1 = std::max(y1, v[i].position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    std::unique_ptr<World> world;
    // Belongs to the current world, so it has to be made again whenever world is replaced, as the
    // last test does.
    GameObject* canvas = nullptr;
    std::unique_ptr<DrawTest::RecordingRenderer> renderer;
};

TEST_F(CanvasDraw, ImageCoversItsRectOnScreenAtAnySize) {
    Picture("Box", {100, 0}, {100, 100}, Color::White());
    Draw(1920, 1080);
    SDL_FRect big = Bounds(renderer->Vertices());
    // The middle of the screen is 960, 540, so the box starts at 960 + 100 - 50 = 1010 across and
    // 540 - 50 = 490 down.
    EXPECT_NEAR(big.x, 1010, 0.01);
    EXPECT_NEAR(big.y, 490, 0.01);
    EXPECT_NEAR(big.w, 100, 0.01);
    Draw(1280, 720);
    SDL_FRect small = Bounds(renderer->Vertices());
    // At 1280 wide a canvas unit is 1280 / 1920 = 2/3 of a pixel. The left edge, 50 units right of
    // the middle, lands at 640 + 33.3 = 673.3.
    EXPECT_NEAR(small.x, 640 + 50 * 2.0f / 3, 0.01);
    EXPECT_NEAR(small.w, 100 * 2.0f / 3, 0.01);
}

TEST_F(CanvasDraw, CanvasesDrawBySortingOrderThenSiblingsInOrder) {
    GameObject* front = MakeCanvas("Front", 1);
    // First among the siblings but with the higher sorting order: if the hierarchy decided, Blue
    // would come out first.
    front->SetSiblingIndex(0);
    Picture("Blue", {0, 0}, {10, 10}, {0, 0, 1, 1}, front);
    Picture("Red", {0, 0}, {10, 10}, {1, 0, 0, 1});
    Picture("Green", {0, 0}, {10, 10}, {0, 1, 0, 1});
    Draw();
    auto v = renderer->Vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color.r, 255);
    EXPECT_EQ(v[4].color.g, 255);
    EXPECT_EQ(v[8].color.b, 255);
}

TEST_F(CanvasDraw, CanvasGroupAlphaMultipliesItsSubtree) {
    GameObject* panel = world->CreateObject("Panel", canvas, true);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Picture("Inside", {0, 0}, {10, 10}, {1, 1, 1, 0.8f}, panel);
    Picture("Outside", {0, 0}, {10, 10}, {1, 1, 1, 0.8f});
    Draw();
    auto v = renderer->Vertices();
    ASSERT_EQ(v.size(), 8u);
    // Inside the group 0.5 * 0.8 = 0.4, about 102 of 255; the sibling outside keeps 0.8, which is
    // 204. The tolerance of 1 allows for rounding to a byte.
    EXPECT_NEAR(v[0].color.a, 0.4 * 255, 1);
    EXPECT_NEAR(v[4].color.a, 0.8 * 255, 1);
}

TEST_F(CanvasDraw, TurnsProjectOrthographically) {
    Image* mirrored = Picture("Mirrored", {0, 0}, {100, 100}, Color::White());
    mirrored->GetGameObject()->SetLocalEulerAngles({0, 180, 0});
    Image* door = Picture("Door", {300, 0}, {100, 100}, Color::White());
    door->GetGameObject()->SetLocalEulerAngles({110, 0, 0});
    Draw();
    auto v = renderer->Vertices();
    ASSERT_EQ(v.size(), 8u);
    auto leftmost =
        std::min_element(v.begin(), v.begin() + 4, [](auto& a, auto& b) { return a.position.x < b.position.x; });
    EXPECT_NEAR(leftmost->tex_coord.x, 1, 1e-5);  // the picture's right edge is on the left
    // cos(110 degrees) is about -0.34, and bounds have no sign, hence the fabs: 34.2 pixels high.
    // The width stays 100 because no perspective narrows it.
    EXPECT_NEAR(Bounds(v, 4).h, 100 * std::fabs(std::cos(110 * kDeg2Rad)), 0.01);
    EXPECT_NEAR(Bounds(v, 4).w, 100, 0.01);
}

TEST_F(CanvasDraw, RectMaskClipsItsChildrenOnly) {
    Image* mask = Picture("Mask", {0, 0}, {200, 100}, {1, 0, 0, 1});
    mask->GetGameObject()->AddComponent<RectMask>();
    Picture("Child", {0, 0}, {400, 400}, {0, 1, 0, 1}, mask->GetGameObject());
    Picture("After", {0, 0}, {10, 10}, {0, 0, 1, 1});
    Draw();
    // One batch for each picture: the mask's own without a clip, the child's with one, and the
    // later sibling's without again, so the clip must be dropped once the mask's children are
    // done.
    ASSERT_EQ(renderer->batches.size(), 3u);
    EXPECT_FALSE(renderer->batches[0].clip.has_value());
    ASSERT_TRUE(renderer->batches[1].clip.has_value());
    SDL_Rect clip = *renderer->batches[1].clip;
    // The mask is 200 by 100 around 960, 540, so the clip starts at 860, 490; the child's 400 by
    // 400 plays no part.
    EXPECT_EQ(clip.x, 860);
    EXPECT_EQ(clip.y, 490);
    EXPECT_EQ(clip.w, 200);
    EXPECT_EQ(clip.h, 100);
    EXPECT_FALSE(renderer->batches[2].clip.has_value());
}

// Keeps the pixel sizes sprites are asked for, in order.
class SizeRecordingRenderer : public DrawTest::RecordingRenderer {
public:
    using RecordingRenderer::RecordingRenderer;
    SDL_Texture* SpriteTexture(const Sprite&, Vec2 pixelSize) override {
        sizes.push_back(pixelSize);
        return nullptr;
    }
    std::vector<Vec2> sizes;
};

// An image drawn before a change draws what an image made with the change draws: nothing of what
// it kept from its last draw outlives what it was made from.
TEST_F(CanvasDraw, AnImageDrawnAgainAfterAChangeDrawsWhatANewOneWould) {
    // The aspects are 2:1 and 1:2, neither of them that of the 160 by 120 picture, so swapping the
    // sprite or dropping preserveAspect has something to alter.
    auto wide = std::make_shared<Sprite>("wide", "", Sprite::Format::Svg, Vec2{200, 100}, "");
    auto tall = std::make_shared<Sprite>("tall", "", Sprite::Format::Svg, Vec2{50, 100}, "");
    struct Case {
        std::string name;
        std::function<void(Image&)> change;
        // Width of the second draw. The first is at 1920, so the screen case differs in this
        // alone.
        int screenWidth = 1920;
    };
    // Each change runs twice, on the drawn image and on the fresh one, so it must set values, not
    // add to them: in the scale case both calls reach the same parent.
    const std::vector<Case> cases = {
        {"size",
         [](Image& i) {
             i.GetGameObject()->SetSizeDelta({150, 60});
         }},
        {"pivot",
         [](Image& i) {
             i.GetGameObject()->GetRectTransform()->pivot = {0, 1};
         }},
        {"sprite", [&](Image& i) { i.SetSprite(tall); }},
        {"aspect", [](Image& i) { i.preserveAspect = false; }},
        {"type", [](Image& i) { i.type = ImageType::Simple; }},
        {"amount", [](Image& i) { i.fillAmount = 0.3f; }},
        {"origin", [](Image& i) { i.fillOrigin = 3; }},
        {"method", [](Image& i) { i.fillMethod = FillMethod::Vertical; }},
        {"direction", [](Image& i) { i.fillClockwise = false; }},
        {"colour",
         [](Image& i) {
             i.color = {1, 0, 0, 0.5f};
         }},
        {"scale",
         [](Image& i) {
             i.GetGameObject()->Parent()->SetLocalScale({2, 0.5f, 1});
         }},
        {"turn",
         [](Image& i) {
             i.GetGameObject()->SetLocalEulerAngles({0, 0, 30});
         }},
        {"screen", [](Image&) {}, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
        canvas = MakeCanvas("Canvas", 0);
        GameObject* holder = world->CreateObject("Holder", canvas, true);
        auto make = [&] {
            Image* image = Picture("Picture", {40, -20}, {160, 120}, Color::White(), holder);
            image->SetSprite(wide);
            image->preserveAspect = true;
            image->type = ImageType::Filled;
            image->fillMethod = FillMethod::Radial360;
            image->fillAmount = 0.7f;
            return image;
        };
        // Drawn before its twin exists, so the twin has nothing kept from an earlier draw.
        Image* drawn = make();
        Draw();
        c.change(*drawn);
        Image* fresh = make();
        c.change(*fresh);
        SizeRecordingRenderer recorder(c.screenWidth, c.screenWidth * 9 / 16);
        CanvasRenderer::Draw(*world, recorder, ScreenMapping(c.screenWidth, c.screenWidth * 9 / 16));
        auto v = recorder.Vertices();
        ASSERT_EQ(v.size() % 2, 0u);
        ASSERT_FALSE(v.empty());
        // The drawn image is the earlier sibling, so its vertices fill the first half and the
        // twin's the second. Both sit at the same place and should match one by one.
        const size_t half = v.size() / 2;
        for (size_t k = 0; k < half; ++k) {
            EXPECT_NEAR(v[k].position.x, v[half + k].position.x, 1e-3) << k;
            EXPECT_NEAR(v[k].position.y, v[half + k].position.y, 1e-3) << k;
            EXPECT_NEAR(v[k].tex_coord.x, v[half + k].tex_coord.x, 1e-5) << k;
            EXPECT_NEAR(v[k].tex_coord.y, v[half + k].tex_coord.y, 1e-5) << k;
            EXPECT_EQ(v[k].color.r, v[half + k].color.r) << k;
            EXPECT_EQ(v[k].color.a, v[half + k].color.a) << k;
        }
        // One request from each image, in the same order; an image that skipped its request would
        // leave a single size here.
        ASSERT_EQ(recorder.sizes.size(), 2u);
        EXPECT_NEAR(recorder.sizes[0].x, recorder.sizes[1].x, 1e-3);
        EXPECT_NEAR(recorder.sizes[0].y, recorder.sizes[1].y, 1e-3);
    }
}

}  // namespace
