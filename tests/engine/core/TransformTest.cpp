/*
 * Checks how local and world values follow from each other through parents, rotations and rect
 * layout. Each expected number can be worked out by hand, and comparisons allow a small tolerance
 * because rotations go through floating-point trigonometry.
 */
#include "CoreTestSupport.h"

using namespace Engine;

namespace {

class TransformTest : public CoreTest::WorldTest {};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldValuesFollowTheParent) {
    GameObject* parent = world->CreateObject("p");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    GameObject* child = world->CreateObject("c", parent);
    child->SetLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0, 0) doubles to (2, 0, 0), a quarter turn makes it (0, 2,
    // 0), and the parent's position makes it (10, 2, 0).
    ExpectNear(child->Position(), {10, 2, 0});
    // The way back: the world point is the parent's own origin, so the local position must come
    // out as zero.
    child->SetPosition({10, 0, 0});
    ExpectNear(child->LocalPosition(), {0, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPosition) {
    GameObject* a = world->CreateObject("a");
    a->SetLocalPosition({5, 5, 0});
    GameObject* b = world->CreateObject("b");
    b->SetLocalPosition({1, 2, 0});
    // By default the world position is kept and the local one recomputed: (1, 2) - (5, 5) = (-4,
    // -3).
    b->SetParent(a);
    ExpectNear(b->Position(), {1, 2, 0});
    ExpectNear(b->LocalPosition(), {-4, -3, 0});
    // With false the local values are kept instead, so without a parent they become the world
    // position.
    b->SetParent(nullptr, false);
    ExpectNear(b->Position(), {-4, -3, 0});
}

TEST_F(TransformTest, HalfTurnAboutYMirrorsAndAboutXForeshortens) {
    GameObject* go = world->CreateObject("go");
    go->SetLocalEulerAngles({0, 180, 0});
    ExpectNear(go->TransformPoint({1, 1, 0}), {-1, 1, 0});
    go->SetLocalEulerAngles({60, 0, 0});
    // The height shrinks by the cosine of the angle, and cos 60 is 0.5.
    EXPECT_NEAR(go->TransformPoint({0, 1, 0}).y, 0.5f, 1e-4);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 30}, Vec3{10, 20, 30}, Vec3{0, 180, 0}, Vec3{45, 0, 270}}) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.EulerAngles());
        // Rotations are compared, not angles, because different Euler angles can describe the same
        // rotation.
        EXPECT_LT(Quat::Angle(q, back), 0.1f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, RectTransformPlacesByAnchorsAndPivot) {
    GameObject* parent = world->CreateObject("canvas", nullptr, true);
    parent->SetSizeDelta({1920, 1080});
    GameObject* child = world->CreateObject("corner", parent, true);
    RectTransform& r = child->EnsureRect();
    r.anchorMin = r.anchorMax = {1, 1};  // top-right corner
    r.pivot = {1, 1};
    r.sizeDelta = {200, 100};
    r.anchoredPosition = {-10, -20};
    // The parent's top-right corner is at (960, 540) from its centre. Adding (-10, -20) gives
    // (950, 520).
    ExpectNear(child->LocalPosition(), {950, 520, 0});
    Engine::Rect local = child->LocalRect();
    // With the pivot at the top right, the rect lies wholly to the left of and below it.
    EXPECT_FLOAT_EQ(local.x, -200);
    EXPECT_FLOAT_EQ(local.y, -100);

    GameObject* stretch = world->CreateObject("stretch", parent, true);
    stretch->EnsureRect().anchorMin = {0, 0};
    stretch->EnsureRect().anchorMax = {1, 1};
    stretch->SetSizeDelta({-40, 0});
    // A negative delta shrinks a stretched rect: 1920 - 40 = 1880.
    EXPECT_FLOAT_EQ(stretch->Size().x, 1880);
    EXPECT_FLOAT_EQ(stretch->Size().y, 1080);
    // Sets the final width whatever the anchors are. Under a 1920 wide parent that takes a delta
    // of -1820.
    stretch->SetSizeWithCurrentAnchors(0, 100);
    EXPECT_FLOAT_EQ(stretch->Size().x, 100);

    // Writing the local position must work back through the anchors: zero lies (-960, -540) from
    // the corner they pin to.
    child->SetLocalPosition({0, 0, 0});
    ExpectNear(child->LocalPosition(), {0, 0, 0});
}

}  // namespace
