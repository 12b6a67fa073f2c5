/*
 * Checks every listed easing curve at its start, middle and end against a table of expected
 * values. The table has its own symmetry: the middles of an In curve and its Out partner add up to
 * 1, and each InOut curve passes through 0.5.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using Engine::Ease;

namespace {

TEST(EaseCurve, MatchesKnownValuesAtStartMiddleAndEnd) {
    // Middle values worked out by hand from the usual Penner formulas.
    struct Case {
        Ease ease;
        const char* name;
        // May lie outside 0 to 1, as Back and Elastic overshoot. InBack gives 0.25 x (2.70158 x
        // 0.5 - 1.70158) = -0.0876975.
        float middle;
    } cases[] = {
        {Ease::Linear, "Linear", 0.5f},
        {Ease::InSine, "InSine", 0.2928932f},
        {Ease::OutSine, "OutSine", 0.7071068f},
        {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InCubic, "InCubic", 0.125f},
        {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.5f},
        {Ease::InQuart, "InQuart", 0.0625f},
        {Ease::OutQuart, "OutQuart", 0.9375f},
        {Ease::InOutQuart, "InOutQuart", 0.5f},
        {Ease::InQuint, "InQuint", 0.03125f},
        {Ease::OutQuint, "OutQuint", 0.96875f},
        {Ease::InOutQuint, "InOutQuint", 0.5f},
        {Ease::InExpo, "InExpo", 0.03125f},
        {Ease::OutExpo, "OutExpo", 0.96875f},
        {Ease::InOutExpo, "InOutExpo", 0.5f},
        {Ease::InCirc, "InCirc", 0.1339746f},
        {Ease::OutCirc, "OutCirc", 0.8660254f},
        {Ease::InOutCirc, "InOutCirc", 0.5f},
        {Ease::InBack, "InBack", -0.0876975f},
        {Ease::OutBack, "OutBack", 1.0876975f},
        {Ease::InOutBack, "InOutBack", 0.5f},
        {Ease::InElastic, "InElastic", -0.015625f},
        {Ease::OutElastic, "OutElastic", 1.015625f},
        {Ease::InOutElastic, "InOutElastic", 0.5f},
        {Ease::InBounce, "InBounce", 0.234375f},
        {Ease::OutBounce, "OutBounce", 0.765625f},
        {Ease::InOutBounce, "InOutBounce", 0.5f},
    };
    for (const auto& c : cases) {
        // The ends are compared exactly, so a tween starts and finishes on its given values. The
        // plain formula for InExpo, 2^(10(t - 1)), gives about 0.001 at 0, so such curves need
        // their ends handled apart.
        EXPECT_EQ(Engine::EvaluateEase(c.ease, 0), 0) << c.name;
        // The tolerance allows for float rounding and for the table's seven decimals.
        EXPECT_NEAR(Engine::EvaluateEase(c.ease, 0.5f), c.middle, 1e-5) << c.name;
        EXPECT_EQ(Engine::EvaluateEase(c.ease, 1), 1) << c.name;
    }
}

}  // namespace
