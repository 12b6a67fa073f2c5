/*
 * Checks the mapping between screen pixels, counted down from the top left corner, and canvas
 * units, counted up from the centre. Each row is run both ways, so the two conversions must undo
 * each other.
 */
#include <gtest/gtest.h>

#include "engine/draw/ScreenMapping.h"

using namespace Engine;

namespace {

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST(ScreenMapping, MapsScreenPixelsToCanvasUnitsAtEveryAspect) {
    struct Case {
        int width, height;
        Vec2 screen;
        Vec2 canvas;
        Vec2 canvasSize;
    };
    // The upright rows keep a 1440 x 1080 canvas although more is in view: 1080 pixels over 1440
    // units is 0.75 pixels a unit, so 1920 pixels span 2560 units and the top edge is at 1280.
    const Case cases[] = {
        {1920, 1080, {0, 0}, {-960, 540}, {1920, 1080}},  // 16:9
        {1920, 1080, {960, 540}, {0, 0}, {1920, 1080}},
        {1280, 720, {0, 720}, {-960, -540}, {1920, 1080}},     // 16:9, smaller: same canvas
        {1440, 1080, {0, 0}, {-720, 540}, {1440, 1080}},       // 4:3
        {1024, 768, {1024, 384}, {720, 0}, {1440, 1080}},      // 4:3, smaller
        {2520, 1080, {0, 1080}, {-1260, -540}, {2520, 1080}},  // 21:9
        {1080, 1920, {0, 0}, {-720, 1280}, {1440, 1080}},      // upright phone: the width fits 1440
        {1080, 1920, {540, 1680}, {0, -960}, {1440, 1080}},
    };
    for (const Case& c : cases) {
        ScreenMapping m(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ExpectNear(m.ScreenToCanvas(c.screen), c.canvas);
        ExpectNear(m.CanvasToScreen(c.canvas), c.screen);
        ExpectNear(m.CanvasSize(), c.canvasSize);
        ExpectNear(m.ScreenToWorld(c.screen).XY(), c.canvas / 100.0f);
    }
}

}  // namespace
