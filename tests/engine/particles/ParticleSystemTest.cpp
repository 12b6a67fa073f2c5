/*
 * Checks a particle system's emission, cycle end, pool limit, seeding, gravity, scale and time
 * source by running a real world with no assets at 60 frames a second. A test builds its world and
 * system through Make, sets the public fields, calls Play and then steps frames with Run. Bursts
 * at time zero come out inside Play itself, so some checks need no frame at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

using namespace Engine;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    // Replaces the fixture's world, so a system returned by an earlier call is gone once this one
    // returns. Settings made on the world, such as its time scale, have to follow this call.
    ParticleSystem* Make(uint64_t seed = 7) {
        world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .seed = seed, .logToFile = false});
        auto* ps = world->CreateObject("Fx", nullptr, true)->AddComponent<ParticleSystem>();
        // Both ends of the range are equal, which fixes the lifetime at 5 s. The emission cases
        // run 2.2 s at most, so no death disturbs their counts.
        ps->lifetime = {5, 5};
        return ps;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number in float does not lose a frame: 1.1 s gives 66.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world->Frame(1.0 / 60.0);
    }
    std::unique_ptr<World> world;
};

TEST_F(Particles, EmitsBurstsAndRateOverACycle) {
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        float rate;
        bool looping;
        float seconds;
        int count;
    };
    // With a 1 s cycle, the third case gets 5 from its burst plus 10 from one second of rate, and
    // nothing in the last half second. The looping case bursts at 0, 1 and 2 s, so 3 x 3 = 9.
    const Case cases[] = {
        {"a burst at zero comes out at Play", {{0, 30}}, 0, false, 0, 30},
        {"a later burst waits for its time", {{0.5f, 5}}, 0, false, 0.4f, 0},
        {"bursts and rate over one cycle", {{0.5f, 5}}, 10, false, 1.5f, 15},
        {"a looping cycle repeats its bursts", {{0, 3}}, 0, true, 2.2f, 9},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = Make();
        ps->bursts = c.bursts;
        ps->emissionRate = c.rate;
        ps->looping = c.looping;
        ps->duration = 1;
        ps->Play();
        Run(c.seconds);
        EXPECT_EQ(ps->ParticleCount(), c.count) << c.name;
    }
}

TEST_F(Particles, PlayWithChildrenStartsEveryPieceBelowItHiddenOnesIncluded) {
    ParticleSystem* root = Make();
    GameObject* hidden = world->CreateObject("Hidden", root->GetGameObject(), true);
    auto* piece = hidden->AddComponent<ParticleSystem>();
    hidden->SetActive(false);
    auto* apart = world->CreateObject("Apart", nullptr, true)->AddComponent<ParticleSystem>();
    root->PlayWithChildren();
    EXPECT_TRUE(root->IsEmitting());
    EXPECT_TRUE(piece->IsEmitting());
    EXPECT_FALSE(apart->IsEmitting());
}

TEST_F(Particles, StopsAfterItsCycleAndDiesOut) {
    ParticleSystem* ps = Make();
    ps->lifetime = {0.5f, 0.5f};
    ps->bursts = {{0, 10}};
    ps->Play();
    Run(1.1f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, ThePoolCapsTheParticles) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 10;
    ps->bursts = {{0, 50}};
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(Particles, TheSameSeedGivesTheSameRun) {
    auto positions = [&](uint64_t seed) {
        ParticleSystem* ps = Make(seed);
        ps->bursts = {{0, 5}};
        ps->gravity = 100;
        ps->Play();
        Run(0.5f);
        // The values are copied out because the next call to Make destroys the system they came
        // from.
        std::vector<float> out;
        for (int i = 0; i < ps->ParticleCount(); ++i) out.push_back(ps->ParticleWorldPosition(i).x);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(Particles, GravityPullsDownAndScaleEnlargesTheEffect) {
    ParticleSystem* ps = Make();
    ps->startSpeed = {0, 0};
    ps->gravity = 100;
    ps->bursts = {{0, 1}};
    ps->Play();
    Run(1);
    // From rest the fall is half of 100 x 1 x 1, so 50 units down. The tolerance leaves room for
    // the error of stepping in frames.
    EXPECT_NEAR(ps->ParticleWorldPosition(0).y, -50, 2);
    ps->scale = 2;
    // No frame runs after the scale changes, so it has to act on particles already in flight when
    // their position is read.
    EXPECT_NEAR(ps->ParticleWorldPosition(0).y, -100, 4);
}

TEST_F(Particles, UnscaledTimeRunsWhileTheGameIsPaused) {
    for (bool unscaled : {false, true}) {
        ParticleSystem* ps = Make();
        ps->useUnscaledTime = unscaled;
        ps->lifetime = {0.5f, 0.5f};
        ps->bursts = {{0, 4}};
        world->GetTime().timeScale = 0;
        ps->Play();
        Run(1);
        // On game time, which stands still, the four particles never age. On unscaled time they
        // outlive their 0.5 s well within the run.
        EXPECT_EQ(ps->ParticleCount(), unscaled ? 0 : 4) << unscaled;
    }
}

}  // namespace
