/*
 * Checks frame time, the repeatability of whole runs from a seed, and the bounds of random
 * integers.
 */
#include "CoreTestSupport.h"

using namespace Engine;

namespace {

TEST(FrameTime, ScaledTimeIsCappedAndUnscaledIsNot) {
    struct Case {
        double real;
        float scale;
        float scaled;
    } cases[] = {{0.1, 1, 0.1f}, {0.1, 0.5f, 0.05f}, {1.0, 1, 1.0f / 3.0f}, {0.5, 0, 0}, {2.0, 2, 1.0f / 3.0f}};
    // The cap applies after scaling: 2.0 seconds at scale 2 would be 4 but gives 1/3, whereas
    // capping first would give 2/3.
    for (const auto& c : cases) {
        Time t;
        t.timeScale = c.scale;
        t.BeginFrame(c.real);
        EXPECT_NEAR(t.deltaTime, c.scaled, 1e-6) << c.real << " x " << c.scale;
        EXPECT_NEAR(t.unscaledDeltaTime, c.real, 1e-6);
        EXPECT_NEAR(t.time, c.scaled, 1e-6);
    }
}

// Moves by a random amount every frame; the same seed must give the same path.
class Wanderer : public Component {
public:
    float x = 0;

protected:
    void Update() override { x += GetWorld().GetRandom().Range(-1.0f, 1.0f) * GetWorld().GetTime().deltaTime; }
};

double RunOnce(uint64_t seed) {
    World w(WorldOptions{.assetsDir = "", .dataDir = "", .seed = seed, .logToFile = false});
    auto* a = w.CreateObject("a")->AddComponent<Wanderer>();
    TestClock clock;
    for (int i = 0; i < 600; ++i) w.Frame(clock.NextFrameSeconds());
    // Adds the path's end to the elapsed time, so a difference in either one normally shows in the
    // result.
    return a->x + w.GetTime().time;
}

TEST(TestClock, SameSeedGivesTheSameRun) {
    EXPECT_EQ(RunOnce(42), RunOnce(42));
    EXPECT_NE(RunOnce(42), RunOnce(43));
}

TEST(SharedRandom, IntegerRangeStaysInBounds) {
    Random r(1);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
}

}  // namespace
