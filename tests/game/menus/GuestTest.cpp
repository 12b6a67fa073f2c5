/*
 * Tests the stroll of a Guest on a hand-built slot: the order in which it visits the waypoints,
 * the way it faces, and the pause after a tap. The fixture places the waypoints before it adds the
 * component and assigns the animation, and the tests then advance simulated time and read the
 * guest's public state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/Guest.h"
#include "support/MenuWorld.h"

namespace {

class GuestTest : public MenuTest::MenuWorldTest {
protected:
    // A slot with four waypoints one second's walk apart and a character strolling between them.
    void SetUp() override {
        MenuWorldTest::SetUp();
        Engine::GameObject* slot = world->CreateObject("Slot", canvas, true);
        for (int k = 0; k < 4; ++k)
            world->CreateObject("Waypoint" + std::to_string(k), slot, true)
                ->SetLocalPosition({Guest::kSpeed * static_cast<float>(k), 0, 0});
        body = Spawn("Pomko", slot);
        guest = body->AddComponent<Guest>();
        guest->AssignItem(0, body->GetComponent<CharacterAnimation>());
    }
    // Compares a point one unit along the local x axis with the body's own position. The result is
    // true when that axis points left, which is the pose the tests count as facing right.
    bool FacesRight() const { return body->TransformPoint({1, 0, 0}).x < body->Position().x; }

    Engine::GameObject* body = nullptr;
    Guest* guest = nullptr;
};

TEST_F(GuestTest, WalksToTheLastWaypointAndBackFacingWhereItGoes) {
    EXPECT_EQ(guest->totalPos, 4);
    EXPECT_FLOAT_EQ(body->LocalScale().x, guest->characterScale);
    std::vector<int> order;
    std::vector<bool> right;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        if (order.empty() || order.back() != guest->curIdx) {
            order.push_back(guest->curIdx);
            right.push_back(FacesRight());
        }
        Frames(1);
    }
    ASSERT_GE(order.size(), 8u);
    order.resize(8);
    right.resize(8);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    // The facing turns with the first index after an end: index 3 is still recorded facing right
    // and the following 2 facing left, then 0 facing left and the following 1 facing right.
    EXPECT_EQ(right, (std::vector<bool>{true, true, true, true, false, false, false, true}));
    EXPECT_EQ(body->GetComponent<CharacterAnimation>()->GetAnimState(), CharacterAnimation::AnimState::Walk);
}

TEST_F(GuestTest, ATapStopsAWalkingCharacterForThreeSecondsAndTapsOnAStandingOneAreIgnored) {
    Seconds(1.5f);
    Engine::PointerEventData tap;
    guest->OnPointerClick(tap);
    EXPECT_TRUE(guest->isStop);
    EXPECT_FALSE(guest->TweenMove().IsActive());
    float x = body->LocalPosition().x;
    Seconds(1);
    // This tap comes 1 s into the pause and must not extend it. The checks below fall at 2.9 s and
    // 3.1 s after the first tap.
    guest->OnPointerClick(tap);
    Seconds(1.9f);
    EXPECT_TRUE(guest->isStop);
    EXPECT_FLOAT_EQ(body->LocalPosition().x, x);
    Seconds(0.2f);
    EXPECT_FALSE(guest->isStop) << "three seconds after the first tap, not the second";
    EXPECT_TRUE(guest->TweenMove().IsActive());
}

}  // namespace
