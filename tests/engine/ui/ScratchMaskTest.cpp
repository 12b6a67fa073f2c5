/*
 * Checks scratch painting at two levels. The material tests drive strokes directly and read back
 * the mask (where the brush has been), the shown alpha (the mask limited by the surface), the
 * revealed fraction and the dirty rectangle. The last test sends pointer input through world
 * frames and checks that strokes reach the current layer's material while an earlier layer keeps
 * its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/ui/ScratchLayer.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/ScratchMaterial.h"

using namespace Engine;

namespace {

// A 200 x 100 layer of opaque red whose surface is only its left half.
ScratchMaterial HalfSurface() {
    ScratchMaterial m(200, 100);
    std::vector<uint8_t> red(200 * 100 * 4), surface(200 * 100, 0);
    for (size_t i = 0; i < 200 * 100; ++i) {
        red[i * 4] = 230;
        red[i * 4 + 3] = 255;
        if (i % 200 < 100) surface[i] = 255;
    }
    m.SetPixels(red, surface);
    m.brush.radius = 6;
    return m;
}
// Pixels lie row by row with four bytes each, and byte 3 is alpha: in a 200-wide picture (50, 50)
// reads index (50 * 200 + 50) * 4 + 3 = 40203.
uint8_t ShownAlpha(ScratchMaterial& m, int x, int y) { return m.Texture().Pixels()[(y * m.Width() + x) * 4 + 3]; }

TEST(ScratchMaterial, AStrokeHasNoGapsHoweverFarThePointerJumped) {
    // With radius 6 a stamp is 12 pixels wide, so samples 3 apart overlap by themselves, while 40
    // and 180 leave holes unless StrokeTo fills in between.
    for (float jump : {3.0f, 40.0f, 180.0f}) {
        SCOPED_TRACE(jump);
        ScratchMaterial m = HalfSurface();
        m.BeginStroke({5, 50});
        for (float x = 5 + jump; x < 195; x += jump) m.StrokeTo({x, 50});
        m.StrokeTo({195, 50});
        for (int x = 5; x <= 195; ++x) EXPECT_GT(m.MaskAt(x, 50), 0) << "gap at " << x;
        // Evenly spaced stamps: the count follows the length, not the number of samples.
        EXPECT_NEAR(m.StampCount(), 1 + 190 / (6 * m.brush.spacing), 2);
    }
}

TEST(ScratchMaterial, ColourShowsOnlyInsideTheSurfaceAndRubbingTwiceIsDenser) {
    ScratchMaterial m = HalfSurface();
    m.BeginStroke({20, 50});
    m.StrokeTo({180, 50});
    m.EndStroke();
    EXPECT_GT(m.MaskAt(150, 50), 0);
    // x = 150 lies right of the surface's edge at 100: the mask takes the stroke there, yet no
    // colour shows.
    EXPECT_EQ(ShownAlpha(m, 150, 50), 0);
    EXPECT_GT(ShownAlpha(m, 50, 50), 0);
    float once = m.RevealedFraction();
    int sum1 = 0;
    for (int x = 20; x < 90; ++x) sum1 += ShownAlpha(m, x, 50);
    // This pass goes over the summed part of the row again, so a rise in the sum is added density,
    // not new area.
    m.BeginStroke({20, 50});
    m.StrokeTo({90, 50});
    int sum2 = 0;
    for (int x = 20; x < 90; ++x) sum2 += ShownAlpha(m, x, 50);
    EXPECT_GT(sum2, sum1);
    EXPECT_GT(m.RevealedFraction(), once);
    // A crayon, not a marker: one pass leaves the paper's grain.
    uint8_t lo = 255, hi = 0;
    for (int x = 30; x < 80; ++x) lo = std::min(lo, ShownAlpha(m, x, 50)), hi = std::max(hi, ShownAlpha(m, x, 50));
    EXPECT_LT(lo, hi);
}

TEST(ScratchMaterial, FillHidesEverythingAndEraseModeTakesColourAway) {
    ScratchMaterial m = HalfSurface();
    m.Fill(1);
    EXPECT_NEAR(m.RevealedFraction(), 1, 1e-6f);
    // From here the brush lowers the mask instead of raising it.
    m.SetRestore(false);
    m.BeginStroke({50, 50});
    EXPECT_LT(m.MaskAt(50, 50), 1);
    m.Fill(0);
    EXPECT_EQ(m.RevealedFraction(), 0);
    EXPECT_EQ(ShownAlpha(m, 10, 10), 0);
}

TEST(ScratchMaterial, AStrokeMarksOnlyTheTouchedRectangleForUpload) {
    ScratchMaterial m(1024, 1024);
    m.brush.radius = 20;
    // Starts from an empty dirty rectangle, so what is read below comes from the stroke alone.
    m.Texture().ClearDirty();
    m.BeginStroke({500, 500});
    m.StrokeTo({540, 510});
    PixelRect d = m.Texture().Dirty();
    // The bounds are the radius of 20 plus one spare pixel. The stroke may then span 82 x 52 =
    // 4264 pixels, within the 5400 allowed below.
    EXPECT_GE(d.x, 500 - 21);
    EXPECT_LE(d.x + d.w, 540 + 21);
    EXPECT_LE(d.w * d.h, 90 * 60);
    // Outside the picture nothing is touched.
    m.Texture().ClearDirty();
    m.BeginStroke({-100, -100});
    EXPECT_TRUE(m.Texture().Dirty().Empty());
}

class ScratchMaskTest : public UiTest::UiWorldTest {};

TEST_F(ScratchMaskTest, StrokesOnTheCardColourTheCurrentLayerAndEarlierLayersKeepTheirs) {
    GameObject* layerA = Box("LayerA", {0, 0}, {400, 400});
    GameObject* layerB = Box("LayerB", {0, 0}, {400, 400});
    GameObject* cardObject = Box("Card", {0, 0}, {500, 500});
    auto* card = cardObject->AddComponent<ScratchMask>();
    card->maskResolution = 100;
    // Makes an image the current layer, gives it a fresh material and covers it: afterwards the
    // revealed fraction is 0.
    auto lay = [&](GameObject* go) {
        auto* image = go->GetComponent<Image>();
        card->SetSurfaceImage(image);
        card->ApplyMaterial(image, card->NewMaterial());
        card->Reinit();
        card->SetRestoreMode(true);
        card->Fill();
    };
    lay(layerA);
    EXPECT_FALSE(layerA->GetComponent<Image>()->Enabled());
    ASSERT_NE(layerA->GetComponent<ScratchLayer>(), nullptr);
    Down({-150, 0});
    Frame();
    for (float x = -100; x <= 150; x += 50) {
        MoveTo({x, 10});
        Frame();
    }
    Up({150, 10});
    Frame();
    float a = card->RevealedFraction();
    EXPECT_GT(a, 0.05f);
    lay(layerB);
    EXPECT_EQ(card->RevealedFraction(), 0);
    // With input off, the drag that follows must leave layer B as it was.
    card->SetInputEnabled(false);
    Down({0, 100});
    Frame();
    MoveTo({100, 100});
    Frame();
    Up({100, 100});
    Frame();
    EXPECT_EQ(card->RevealedFraction(), 0);
    EXPECT_NEAR(layerA->GetComponent<ScratchLayer>()->Material()->RevealedFraction(), a, 1e-6f);
}

}  // namespace
