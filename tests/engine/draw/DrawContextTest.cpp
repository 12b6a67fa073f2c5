/*
 * Checks, without a window, where a DrawContext puts a mesh on the screen and whether it finds the
 * mesh visible at all. A renderer that only records vertices stands in for the real one, and
 * objects are placed by matrices given in canvas units. Shows decides on visibility and DrawMesh
 * draws, and the second test makes sure that positions worked out by the first are not used for an
 * object that has since changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/draw/DrawContext.h"
#include "engine/draw/Mesh.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/ScreenMapping.h"

using namespace Engine;

namespace {

class BlankRenderer : public Renderer {
public:
    int Width() const override { return 1920; }
    int Height() const override { return 1080; }
    void BeginFrame(Color) override {}
    void SetClip(const SDL_Rect*) override {}
    void DrawTriangles(SDL_Texture*, const SDL_Vertex* v, int count, const int*, int) override {
        // Replaces the earlier batch, so a test sees only what was drawn last.
        drawn.assign(v, v + count);
    }
    SDL_Texture* SpriteTexture(const Sprite&, Vec2) override { return nullptr; }
    TextImage RenderText(const TextRequest&) override { return {}; }
    std::vector<SDL_Vertex> drawn;  // the last batch's vertices
};

// An object `at` canvas units from the screen's centre (y up), turned by `degrees`.
Mat4 Placed(Vec2 at, float degrees) {
    // Matrices are in world units, so both the offset and the size of the object are scaled down
    // from canvas units.
    float a = degrees * 3.14159265f / 180.0f, k = 1.0f / ScreenMapping::kCanvasUnitsPerWorldUnit;
    Mat4 m;
    m.m[0][0] = std::cos(a) * k;
    m.m[0][1] = -std::sin(a) * k;
    m.m[1][0] = std::sin(a) * k;
    m.m[1][1] = std::cos(a) * k;
    // The fourth column holds the translation, and the upper left block holds the turn and scale.
    m.m[0][3] = at.x * k;
    m.m[1][3] = at.y * k;
    return m;
}

TEST(DrawContextTest, AMeshShowsWhenAnyOfItCanLandOnTheScreenInsideTheClip) {
    BlankRenderer renderer;
    Mesh square;  // 100 x 100 canvas units around the object's origin
    square.AddQuad({-50, -50}, {50, 50}, {0, 1}, {1, 0});
    const SDL_Rect leftHalf{0, 0, 960, 1080};
    struct Case {
        const char* what;
        Vec2 at;
        float degrees;
        const SDL_Rect* clip;
        bool shows;
    };
    // The screen reaches 960 units to each side and 540 up and down. At 1000 the square begins at
    // 950 and shows, while at 1100 it begins at 1050 and does not. At 1020 it would begin at 970,
    // but turned by 45 degrees its corner reaches 70.7 units out, to about 949. At 300 it begins
    // at pixel 1210, past the clip's edge at 960.
    const Case cases[] = {
        {"in the middle", {0, 0}, 0, nullptr, true},
        {"just inside the right edge", {1000, 0}, 0, nullptr, true},
        {"past the right edge", {1100, 0}, 0, nullptr, false},
        {"above the top", {0, 600}, 0, nullptr, false},
        {"a turned corner reaching in", {1020, 0}, 45, nullptr, true},
        {"outside the clip", {300, 0}, 0, &leftHalf, false},
        {"inside the clip", {-300, 0}, 0, &leftHalf, true},
    };
    for (const Case& c : cases) {
        DrawContext context(renderer, ScreenMapping(1920, 1080));
        context.SetClip(c.clip ? 1 : 0, c.clip);
        context.SetObject(Placed(c.at, c.degrees), 1);
        EXPECT_EQ(context.Shows(square), c.shows) << c.what;
    }
    DrawContext context(renderer, ScreenMapping(1920, 1080));
    EXPECT_FALSE(context.Shows(Mesh{})) << "an empty mesh";
}

// Shows works out the mesh's screen positions and the draw after it uses them: they must be those
// of the object drawn, not of the one before.
TEST(DrawContextTest, ADrawAfterShowsIsWhereTheObjectIsNowAndADrawWithoutItToo) {
    BlankRenderer renderer;
    Mesh square;
    square.AddQuad({-50, -50}, {50, 50}, {0, 1}, {1, 0});
    DrawContext context(renderer, ScreenMapping(1920, 1080));
    auto leftmost = [&] {
        // Drawing is batched, so the vertices reach the renderer only after a flush.
        context.Flush();
        float x = 1e9f;
        for (const SDL_Vertex& v : renderer.drawn) x = std::min(x, v.position.x);
        return x;
    };
    context.SetObject(Placed({0, 0}, 0), 1);
    ASSERT_TRUE(context.Shows(square));
    context.DrawMesh(square, nullptr, Color{1, 1, 1, 1});
    // The object's centre is at pixel 960 and the square reaches 50 to the left: 910.
    EXPECT_FLOAT_EQ(leftmost(), 910);
    context.SetObject(Placed({200, 0}, 0), 1);
    context.DrawMesh(square, nullptr, Color{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(leftmost(), 1110) << "moved since Shows looked";
    ASSERT_TRUE(context.Shows(square));
    context.DrawMesh(square, nullptr, Color{1, 1, 1, 1});
    // Shows has just worked out positions for the object at 200. This draw brings its own matrix,
    // so it must land at 960 - 200 - 50 = 710, not at 1110.
    context.DrawMesh(square, Placed({-200, 0}, 0), nullptr, Color{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(leftmost(), 710) << "a draw through another matrix";
}

}  // namespace
