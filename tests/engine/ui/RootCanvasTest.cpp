/*
 * Checks the size and scale that a root canvas takes from the screen, with and without a scaler.
 * Each test sets the screen size, runs a frame so that the layout follows it, then compares the
 * results.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/CanvasScaler.h"

using namespace Engine;

namespace {

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

class RootCanvas : public UiTest::UiWorldTest {};

TEST_F(RootCanvas, FitsTheScreenHeightAndHasWorldScaleOneHundredth) {
    world->App().screenWidth = 1440;
    world->App().screenHeight = 1080;
    GameObject* child = Box("Child", {100, 50}, {10, 10});
    Frame();
    ExpectNear(canvas->Size(), {1440, 1080});
    EXPECT_NEAR(canvas->LossyScale().x, 0.01f, 1e-6);
    // World units are canvas units times 0.01, so the anchored point (100, 50) lands at (1, 0.5).
    ExpectNear(child->Position().XY(), {1, 0.5f});
}

TEST_F(RootCanvas, NarrowerThanFourToThreeKeepsTheWidthAndCentresTheHeight) {
    world->App().screenWidth = 1080;
    world->App().screenHeight = 1920;
    GameObject* scaled = world->CreateObject("Scaled", nullptr, true);
    scaled->AddComponent<CanvasScaler>();
    scaled->AddComponent<Canvas>();
    Frame();
    for (GameObject* root : {canvas, scaled}) {
        ExpectNear(root->Size(), {1440, 1080});
        EXPECT_NEAR(root->LossyScale().x, 0.01f, 1e-6);
    }
    // 1440 units fill the 1080 pixels of width, so 1920 pixels of height show 1920 * 1440 / 1080 =
    // 2560 units.
    ExpectNear(ScreenMapping::Of(*world).VisibleSize(), {1440, 2560});
}

TEST_F(RootCanvas, ScalerMatchingTheWidthKeepsTheReferenceWidth) {
    GameObject* scaled = world->CreateObject("Scaled", nullptr, true);
    auto* scaler = scaled->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0;
    scaled->AddComponent<Canvas>();
    world->App().screenWidth = 1440;
    Frame();
    // At match 0 the width stays 1920 and the height becomes 1080 * 1920 / 1440 = 1440.
    ExpectNear(scaled->Size(), {1920, 1440});
}

}  // namespace
