/*
 * Checks the values tweens write on the way and at the end: object properties, rotation, punch,
 * shake and jump. The simpler tests set a start, run a known number of frames and compare, while
 * punch and shake go through TweenSwing, which samples a value after each frame and returns its
 * extremes. Linear easing is set wherever a value in mid-flight has to be worked out by hand. End
 * values are often compared exactly, because a tween must land on its end and not merely near it.
 */
#include <algorithm>
#include <functional>

#include "TweenTestSupport.h"

using namespace Engine;

namespace {

using TweenTest::TweenFixture;

using TweenProperties = TweenFixture;
using TweenRotation = TweenFixture;
using TweenJump = TweenFixture;

// Names the property a table row is checked on, so that one loop can compare them all as Vec3.
enum class Reading { World, Local, Anchored, Size, Scale, WorldAngles, LocalAngles };

// Two-dimensional properties are widened to Vec3, and the table expects 0 for their z.
Vec3 Read(GameObject* g, Reading r) {
    switch (r) {
        case Reading::World: return g->Position();
        case Reading::Local: return g->LocalPosition();
        case Reading::Anchored: return Vec3(g->AnchoredPosition());
        case Reading::Size: return Vec3(g->SizeDelta());
        case Reading::Scale: return g->LocalScale();
        case Reading::WorldAngles: return g->EulerAngles();
        case Reading::LocalAngles: return g->LocalEulerAngles();
    }
    // The switch handles each enumerator, so this is reached only by a value outside the enum.
    return {};
}

TEST_F(TweenProperties, EveryPropertyReachesItsEndAndLeavesTheRestAlone) {
    using R = Reading;
    // The whole vector is compared, not just the tweened axis. The object starts at (1, 2) locally
    // and so at (2, 3) in the world, which is why MoveX to 5 expects (5, 3) but LocalMoveX to 5
    // expects (5, 2).
    struct Case {
        const char* name;
        std::function<Tween(GameObject*)> make;
        Reading read;
        Vec3 expected;
    } cases[] = {
        {"Move", [](GameObject* g) { return Tweens::Move(g, Vec3(5, 6, 7), 0.5f); }, R::World, {5, 6, 7}},
        {"MoveX", [](GameObject* g) { return Tweens::MoveX(g, 5, 0.5f); }, R::World, {5, 3, 0}},
        {"MoveY", [](GameObject* g) { return Tweens::MoveY(g, 5, 0.5f); }, R::World, {2, 5, 0}},
        {"LocalMove", [](GameObject* g) { return Tweens::LocalMove(g, Vec3(5, 6, 7), 0.5f); }, R::Local, {5, 6, 7}},
        {"LocalMoveX", [](GameObject* g) { return Tweens::LocalMoveX(g, 5, 0.5f); }, R::Local, {5, 2, 0}},
        {"LocalMoveY", [](GameObject* g) { return Tweens::LocalMoveY(g, 5, 0.5f); }, R::Local, {1, 5, 0}},
        {"AnchorPos", [](GameObject* g) { return Tweens::AnchorPos(g, Vec2(50, 60), 0.5f); }, R::Anchored, {50, 60, 0}},
        {"AnchorPosX", [](GameObject* g) { return Tweens::AnchorPosX(g, 50, 0.5f); }, R::Anchored, {50, 2, 0}},
        {"AnchorPosY", [](GameObject* g) { return Tweens::AnchorPosY(g, 50, 0.5f); }, R::Anchored, {1, 50, 0}},
        {"SizeDelta", [](GameObject* g) { return Tweens::SizeDelta(g, Vec2(300, 200), 0.5f); }, R::Size, {300, 200, 0}},
        {"Scale", [](GameObject* g) { return Tweens::Scale(g, Vec3(2, 3, 4), 0.5f); }, R::Scale, {2, 3, 4}},
        {"Scale uniform", [](GameObject* g) { return Tweens::Scale(g, 0.5f, 0.5f); }, R::Scale, {0.5f, 0.5f, 0.5f}},
        {"LocalRotate",
         [](GameObject* g) { return Tweens::LocalRotate(g, Vec3(0, 0, 90), 0.5f); },
         R::LocalAngles,
         {0, 0, 90}},
        {"Rotate", [](GameObject* g) { return Tweens::Rotate(g, Vec3(0, 0, 90), 0.5f); }, R::WorldAngles, {0, 0, 90}},
    };

    // A parent at (1, 1) keeps world and local values apart.
    GameObject* parent = Make("parent");
    parent->SetLocalPosition({1, 1, 0});
    for (const auto& c : cases) {
        GameObject* go = world->CreateObject(c.name, parent, true);
        go->SetLocalPosition({1, 2, 0});
        go->SetAnchoredPosition({1, 2});
        c.make(go);
        // Half a second is 30 frames; the extra one makes sure the tween is over.
        Frames(31);
        Vec3 v = Read(go, c.read);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4) << c.name;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4) << c.name;
        world->Destroy(go);
    }
}

TEST_F(TweenProperties, RelativeEndIsAddedToTheStart) {
    GameObject* go = Make();
    go->SetLocalScale({2, 2, 2});
    // A relative end is added and not multiplied: 2 + 0.5 = 2.5 on each axis.
    Tweens::Scale(go, 0.5f, 0.5f).SetRelative();
    Frames(31);
    EXPECT_EQ(go->LocalScale(), Vec3(2.5f, 2.5f, 2.5f));
}

TEST_F(TweenRotation, TakesTheShortWayUnlessToldToTurnBeyond360) {
    struct Case {
        RotateMode mode;
        // Angles in degrees about z. From 350 to 10 the short way is +20 and passes 0 at half
        // time, and from 10 to 350 it is -20 through the same point. Beyond360 takes the numbers
        // as they stand: 350 to 10 turns by -340 and is at 180 half way, and 0 to 360 is a full
        // turn.
        float from, to, atHalf, atEnd;
    } cases[] = {
        {RotateMode::Shortest, 350, 10, 0, 10},
        {RotateMode::Shortest, 10, 350, 0, 350},
        {RotateMode::Beyond360, 0, 360, 180, 0},
        {RotateMode::Beyond360, 350, 10, 180, 10},
    };
    for (const auto& c : cases) {
        GameObject* go = Make();
        go->SetLocalEulerAngles({0, 0, c.from});
        Tweens::LocalRotate(go, {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
        Frames(30);
        float half = go->LocalEulerAngles().z;
        // DeltaAngle compares directions, so 359.99 counts as close to 0 and a full turn of 360
        // matches the expected end of 0.
        EXPECT_NEAR(std::fabs(DeltaAngle(half, c.atHalf)), 0, 1e-2) << c.from << " -> " << c.to;
        Frames(30);
        EXPECT_NEAR(std::fabs(DeltaAngle(go->LocalEulerAngles().z, c.atEnd)), 0, 1e-3) << c.from << " -> " << c.to;
    }
}

// Runs a tween to its end and keeps the lowest and highest value `read` gave on the way.
class TweenSwing : public TweenFixture {
protected:
    std::pair<float, float> RunToEnd(Tween t, const std::function<float()>& read) {
        // The value before the first frame counts as well, so the range includes the start.
        float lo = read(), hi = read();
        // The limit of 600 frames, ten seconds, turns a tween that does not end into a failed
        // check instead of a hang.
        for (int i = 0; i < 600 && t.IsActive(); ++i) {
            Frames(1);
            lo = std::min(lo, read());
            hi = std::max(hi, read());
        }
        EXPECT_FALSE(t.IsActive());
        return {lo, hi};
    }
};

using TweenPunch = TweenSwing;

TEST_F(TweenPunch, EndsExactlyAtTheStartValue) {
    GameObject* go = Make();
    go->SetLocalPosition({3, 4, 0});
    go->SetLocalScale({1.5f, 1.5f, 1});
    go->SetLocalEulerAngles({0, 0, 30});
    // The three tweens last one second each and only this one is waited for; the other two are
    // made for the same second and end in the same frame.
    Tween position = Tweens::PunchPosition(go, {1, 0, 0}, 1);
    Tweens::PunchScale(go, {0.1f, 0.1f, 0.1f}, 1, 3, 1);
    Tweens::PunchRotation(go, {0, 0, 20}, 1, 5, 1);
    auto [lo, hi] = RunToEnd(position, [&] { return go->LocalPosition().x; });
    // The punch of 1 lifts x from 3 to about 4, and the lower bound shows that it also swings past
    // the start to the other side.
    EXPECT_NEAR(hi, 4, 0.05f);
    EXPECT_LT(lo, 3);
    EXPECT_EQ(go->LocalPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(go->LocalScale(), Vec3(1.5f, 1.5f, 1));
    EXPECT_NEAR(go->LocalEulerAngles().z, 30, 1e-4);
}

TEST_F(TweenPunch, ElasticityDecidesHowFarItSwingsBack) {
    struct Case {
        float elasticity;
        // The swing back is 0.75 x elasticity, so 0.5 gives -0.375. For 2 that would be -1.5, but
        // the expected value is -1: it does not go further back than the size of the punch.
        float lowest;  // of x, starting at 0 with a punch of +1
    } cases[] = {{0, 0}, {0.5f, -0.375f}, {1, -0.75f}, {2, -1}};
    for (const auto& c : cases) {
        GameObject* go = Make();
        // Four swings: +1, back by up to 0.75 x elasticity, +0.5, home.
        auto [lo, hi] = RunToEnd(Tweens::PunchPosition(go, {1, 0, 0}, 1, 4, c.elasticity).SetEase(Ease::Linear),
                                 [&] { return go->LocalPosition().x; });
        // The extremes are sampled once per frame and can miss the exact peak, hence the wide
        // tolerance. The end value below is compared exactly.
        EXPECT_NEAR(lo, c.lowest, 0.02f) << c.elasticity;
        EXPECT_NEAR(hi, 1, 0.02f);
        EXPECT_EQ(go->LocalPosition().x, 0);
    }
}

using TweenShake = TweenSwing;

TEST_F(TweenShake, StaysWithinStrengthAndEndsExactlyAtTheStart) {
    GameObject* go = Make();
    go->SetLocalPosition({3, 4, 0});
    go->SetLocalEulerAngles({0, 0, 10});
    Tween shake = Tweens::ShakePosition(go, 1, Vec3{2, 1, 0});
    Tweens::ShakeRotation(go, 1, Vec3{0, 0, 15});
    auto [lo, hi] = RunToEnd(shake, [&] { return go->LocalPosition().x; });
    // A strength of 2 around x = 3 allows 1 to 5. The bounds alone would also accept a tween that
    // stands still, so the spread must exceed 1 as well.
    EXPECT_GE(lo, 1 - 1e-4);
    EXPECT_LE(hi, 5 + 1e-4);
    EXPECT_GT(hi - lo, 1);
    EXPECT_EQ(go->LocalPosition(), Vec3(3, 4, 0));
    EXPECT_NEAR(go->LocalEulerAngles().z, 10, 1e-4);
}

TEST_F(TweenJump, ReachesItsPowerAtTheTopOfEachArc) {
    struct Case {
        int jumps;
        // The top of the first arc lies half an arc in, at 60 / (2 * jumps) frames: 30, 15 and 10.
        int topFrame;  // of 60
    } cases[] = {{1, 30}, {2, 15}, {3, 10}};
    for (const auto& c : cases) {
        GameObject* go = Make();
        go->SetPosition({0, 1, 0});
        Tweens::Jump(go, {6, 1, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
        Frames(c.topFrame);
        // The power of 2 is added to the base height of 1, giving 3 for any of these jump counts;
        // more jumps make the arcs shorter, not lower. Meanwhile x moves evenly: with two jumps it
        // is 6 * 15 / 60 = 1.5 here.
        EXPECT_NEAR(go->Position().y, 3, 1e-3) << c.jumps;
        EXPECT_NEAR(go->Position().x, 6.0f * static_cast<float>(c.topFrame) / 60, 1e-3);
        // The same number of frames again completes the first arc and brings y back to the base
        // line. With a single jump that is already the end of the tween.
        Frames(c.topFrame);
        EXPECT_NEAR(go->Position().y, 1, 1e-3) << "between two arcs";
        Frames(60);
        EXPECT_EQ(go->Position(), Vec3(6, 1, 0));
    }
}

TEST_F(TweenJump, AnchoredJumpArcsInCanvasUnits) {
    GameObject* go = world->CreateObject("ui", nullptr, true);
    Tweens::AnchorJump(go, {100, -50}, 200, 1, 1).SetEase(Ease::Linear);
    Frames(30);
    // The arc sits on the straight line from start to end. Half way down to -50 that line is at
    // -25, and the height of 200 on top makes 175.
    EXPECT_NEAR(go->AnchoredPosition().y, -25 + 200, 1e-2);
    Frames(30);
    EXPECT_EQ(go->AnchoredPosition(), Vec2(100, -50));
}

}  // namespace
