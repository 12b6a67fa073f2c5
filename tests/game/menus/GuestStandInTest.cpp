/*
 * Tests a character that strolls along the waypoints of its slot, and a set of modes that share
 * the StandInMode component. The Guest fixture builds the slot by hand and lets simulated time
 * pass, reading the guest's index, facing and tween in between. The mode test spawns one mode
 * after another, taps its back and finish buttons on screen and collects what arrives through two
 * EventManager events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/Guest.h"
#include "game/modes/standin/StandInMode.h"
#include "game/shell/EventManager.h"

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
    // True when the body's local +x axis points left in the world, so the artwork counts as
    // looking along its local -x. Going through TransformPoint covers a mirrored scale as well as
    // a rotation.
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
        // An entry is added only when curIdx changes, and the facing is read in that same frame.
        // Both lists therefore stay equally long, whatever number of frames a leg takes.
        if (order.empty() || order.back() != guest->curIdx) {
            order.push_back(guest->curIdx);
            right.push_back(FacesRight());
        }
        Frames(1);
    }
    // A shorter list has to stop the test here, because resize(8) would pad it with zeros and
    // false values.
    ASSERT_GE(order.size(), 8u);
    order.resize(8);
    right.resize(8);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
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
    guest->OnPointerClick(tap);
    // This ends 2.9 s after the first tap, and the next wait ends at 3.1 s. Had the second tap
    // restarted the pause, it would last until 4 s and the check for isStop being false would
    // fail.
    Seconds(1.9f);
    EXPECT_TRUE(guest->isStop);
    EXPECT_FLOAT_EQ(body->LocalPosition().x, x);
    Seconds(0.2f);
    EXPECT_FALSE(guest->isStop) << "three seconds after the first tap, not the second";
    EXPECT_TRUE(guest->TweenMove().IsActive());
}

class StandInModeTest : public MenuTest::MenuWorldTest {};

TEST_F(StandInModeTest, EveryModeGoesBackAndFinishesOnceWithItsItemOrWithout) {
    struct Case {
        const char* name;
        // Whether the finish event carries an object from inside the mode or a null item.
        bool passesItem;
    };
    const Case cases[] = {{"SockMode", true},     {"GlovesMode", true},   {"HangMockMode", true},
                          {"BearMode", true},     {"WreathMode", true},   {"SnowingMode", false}};
    std::vector<Engine::GameObject*> backs;
    std::vector<Engine::GameObject*> items;
    std::vector<Engine::GameObject*> ends;
    EventManager::OnBackPanel.Add(this, [&](Engine::GameObject* mode) { backs.push_back(mode); });
    EventManager::OnEndgame.Add(this, [&](Engine::GameObject* mode, bool isDestroy, Engine::GameObject* item) {
        EXPECT_TRUE(isDestroy);
        ends.push_back(mode);
        items.push_back(item);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backs.clear(), ends.clear(), items.clear();
        Engine::GameObject* mode = Spawn(c.name);
        ASSERT_NE(mode, nullptr);
        Frames(1);
        auto* standIn = mode->GetComponent<StandInMode>();
        ASSERT_NE(standIn, nullptr);
        EXPECT_FALSE(standIn->titleText->GetText().empty());
        for (Engine::Button* button : {standIn->backBtn.Get(), standIn->finishBtn.Get()}) {
            Engine::Vec2 size = button->GetGameObject()->Size();
            EXPECT_GE(size.x, 150);
            EXPECT_GE(size.y, 150);
        }

        Tap(ScreenOf(standIn->backBtn->GetGameObject()));
        EXPECT_EQ(backs, std::vector<Engine::GameObject*>{mode});
        Tap(ScreenOf(standIn->finishBtn->GetGameObject()));
        // The second tap must raise nothing: the comparison below accepts exactly one entry, so a
        // repeated finish event fails it. The assertion also guards the reads of items[0], which
        // is filled together with ends.
        Tap(ScreenOf(standIn->finishBtn->GetGameObject()));
        ASSERT_EQ(ends, std::vector<Engine::GameObject*>{mode});
        if (c.passesItem) {
            ASSERT_NE(items[0], nullptr);
            EXPECT_TRUE(items[0]->IsChildOf(mode));
        } else {
            EXPECT_EQ(items[0], nullptr);
        }
        world->Destroy(mode);
        Frames(1);
    }
    // The listeners hold references to the local vectors above, so they must not outlive this
    // test.
    EventManager::OnBackPanel.Remove(this);
    EventManager::OnEndgame.Remove(this);
}

}  // namespace
