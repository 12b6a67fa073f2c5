/*
 * Tests the choice of raster size for a picture whose drawn size changes from frame to frame,
 * without a renderer. Drawer hands the chooser the sizes it holds, the size wanted and a frame
 * number, and keeps each size it is told to make. The tests feed it runs of lengths, then judge
 * how many rasters were made, how far one was stretched and which one serves at rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/draw/SizeHysteresis.h"

using namespace Engine;

namespace {

constexpr PixelSize kScreen{1920, 1080};

// Draws one sprite frame after frame the way the texture cache does, keeping what it made.
struct Drawer {
    explicit Drawer(SizeHysteresis::Tuning tuning = {}) : sizes(tuning) {}
    // One frame's draw of a 2:1 picture `length` pixels wide; the raster it is drawn from.
    PixelSize Draw(float length, float rest = 0) {
        // A length of 0, as at the end of a pop-out, still asks for a 1 x 1 raster.
        PixelSize wanted{std::max(1, static_cast<int>(std::lround(length))),
                         std::max(1, static_cast<int>(std::lround(length / 2)))};
        wanted = SizeHysteresis::Scaled(wanted, 1, kScreen);
        // The answer is an index into held or, when use is negative, a size to make. Sizes are
        // appended and not removed, so held.size() is the number of rasters ever made, which the
        // tests limit.
        SizeHysteresis::Choice c = sizes.Choose(held, wanted, rest, kScreen, frame++);
        if (c.use >= 0) return held[static_cast<size_t>(c.use)];
        held.push_back(c.make);
        return c.make;
    }
    SizeHysteresis sizes;
    std::vector<PixelSize> held;
    int64_t frame = 0;
};

// Scale `from` to `to` over `frames` frames with an overshooting ease, then `restFrames` at rest.
std::vector<float> Tween(float from, float to, int frames, int restFrames) {
    std::vector<float> out;
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames) - 1;
        // The ease peaks at about 1.10 some three fifths of the way through, so a tween from 0 to
        // 500 passes 550 before it returns. At the last frame t is 0 and the length is exactly
        // `to`.
        float back = 1 + t * t * (2.70158f * t + 1.70158f);  // ease out back
        out.push_back(from + (to - from) * back);
    }
    out.insert(out.end(), static_cast<size_t>(restFrames), to);
    return out;
}

TEST(SizeHysteresis, ScaleTweensMakeOneOrTwoRastersAndRestOnTheirOwnSize) {
    struct Case {
        const char* what;
        std::vector<float> lengths;
        float rest;
        size_t mostRasters;
    };
    std::vector<float> pulse;
    // The pulse starts at 550 and swings between 500 and 600.
    for (int i = 0; i < 600; ++i) pulse.push_back(500 * (1.1f + 0.1f * std::sin(static_cast<float>(i) * 0.1f)));
    std::vector<float> popOut;
    for (int i = 36; i >= 0; --i) popOut.push_back(500.0f * static_cast<float>(i * i) / (36 * 36));
    const Case cases[] = {
        {"at rest", std::vector<float>(60, 500), 500, 1},
        {"pop-in from nothing at 120 frames a second", Tween(0, 500, 36, 30), 500, 2},
        {"pop-in from nothing at 60 frames a second", Tween(0, 500, 18, 30), 500, 2},
        {"pop-in to less than the native size (the rest size is a guess)", Tween(0, 300, 36, 100), 500, 3},
        {"pop-out to nothing", popOut, 500, 1},
        {"grows to twice its size", Tween(500, 1000, 36, 30), 500, 3},
        {"an endless pulse: its first, largest and smallest size", pulse, 500, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawer d;
        PixelSize last;
        for (float length : c.lengths) last = d.Draw(length, c.rest);
        EXPECT_LE(d.held.size(), c.mostRasters);
        float end = c.lengths.back();
        // The resting size is checked just for cases whose twentieth length from the end already
        // equals the last one. The pop-out ends at 0 and is left out.
        if (c.lengths.size() > 20 && c.lengths[c.lengths.size() - 20] == end && end > 0) {
            EXPECT_TRUE(d.sizes.Fits(last, {static_cast<int>(end), static_cast<int>(end / 2)}))
                << "at rest it is drawn from " << last.x << "x" << last.y;
        }
    }
}

TEST(SizeHysteresis, AMovingDrawIsNeverStretchedBeyondTheLimit) {
    Drawer d;
    float longest = 0;
    // The rest size given below is 200 although the draw goes on to 900, peaking near 989 x 495.
    // That is still inside the screen, so the screen limit does not shrink the raster and add to
    // the stretch.
    std::vector<float> lengths = Tween(10, 900, 90, 0);
    for (float length : lengths) {
        PixelSize used = d.Draw(length, 200);
        longest = std::max(longest, length / static_cast<float>(used.x));
    }
    EXPECT_LE(longest, SizeHysteresis::Tuning{}.maxStretch + 0.01f);
}

TEST(SizeHysteresis, AHeldSizeGetsItsOwnRasterSoonWhenStretchedAndOnlyAtRestWhenShrunk) {
    struct Case {
        const char* what;
        float from, to;
        int frames;  // before the new size gets its own raster
    };
    SizeHysteresis::Tuning tuning;
    const Case cases[] = {
        {"grown (stretched meanwhile)", 450, 500, tuning.settleFrames},
        {"shrunk (the larger raster stands in)", 500, 450, tuning.restFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawer d;
        for (int i = 0; i < 20; ++i) d.Draw(c.from);
        // Exactly c.frames draws still use the old raster and the next one switches, so a change
        // of either tuning value by one frame in the chooser shows up here.
        for (int i = 0; i < c.frames; ++i) EXPECT_EQ(d.Draw(c.to).x, c.from) << "frame " << i << " of the new size";
        EXPECT_EQ(d.Draw(c.to).x, c.to);
        EXPECT_EQ(d.held.size(), 2u);
    }
}

TEST(SizeHysteresis, ABreathingPictureGetsNoRasterAtEachTurn) {
    // A slow swing between 480 and 520 pixels (2 s at 120 frames a second), for a minute.
    Drawer d;
    // Near a turn the length stays within half a pixel of 520 for about 17 frames, which looks
    // like rest. Taking it for rest could cost a raster at each of the 60 turns in the minute.
    for (int i = 0; i < 7200; ++i) d.Draw(500 + 20 * std::sin(static_cast<float>(i) * 3.14159f / 120));
    EXPECT_LE(d.held.size(), 2u);
}

TEST(SizeHysteresis, RastersShowNoMoreThanTheScreenAndTheExactSlackFollowsTheTuning) {
    struct Case {
        PixelSize drawn;
        PixelSize raster;
    };
    // The larger of the two screen-to-picture ratios decides, up to 1: 3000 x 1500 has 0.64 and
    // 0.72, and 0.72 gives 2160 x 1080. The panorama's ratio is 1, so the length limit alone cuts
    // it, by 4096 / 5400.
    const Case cases[] = {
        {{3000, 1500}, {2160, 1080}},  // larger than the 1920 x 1080 screen both ways: its height
        {{2560, 1440}, {1920, 1080}},  // a background that overflows the screen: the screen
        {{5400, 1080}, {4096, 819}},   // a panorama scrolling through: its height, at most 4096 long
        {{9000, 9000}, {1920, 1920}}, {{800, 400}, {800, 400}},
    };
    for (const Case& c : cases) EXPECT_EQ(SizeHysteresis::Scaled(c.drawn, 1, kScreen), c.raster);

    SizeHysteresis::Tuning exact;
    exact.slack = 0;
    SizeHysteresis software(exact);
    SizeHysteresis accelerated(SizeHysteresis::Tuning{});
    EXPECT_TRUE(accelerated.Fits({490, 245}, {500, 250}));
    EXPECT_FALSE(software.Fits({490, 245}, {500, 250}));
    // Even with no slack a pixel either way passes, here one short in width and one over in
    // height, which leaves room for rounding.
    EXPECT_TRUE(software.Fits({499, 251}, {500, 250}));
    EXPECT_FALSE(accelerated.Fits({502, 250}, {500, 250})) << "never larger than drawn";
}

}  // namespace
