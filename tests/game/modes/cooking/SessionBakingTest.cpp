/*
 * Plays the baking session from the heat dial to the second bake. The right heat raises
 * OnSubmitCaculator, the dial's panel closes and the tray can be dragged; a tray let into the oven
 * bakes the cakes then shown, half the slots at a time, and two bakes raise OnEndSession. The
 * tests move through the animations by running fixed spans of time, so a changed animation length
 * means changing the waits here too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CookingWorld.h"
#include "engine/ui/Text.h"
#include "game/modes/cooking/SessionBaking.h"

namespace {

using CookingTest::Raises;

class SessionBakingTest : public CookingTest::CookingWorldTest {
protected:
    void SetUp() override {
        CookingWorldTest::SetUp();
        // Filled in before the session is shown, because showing it sets it up. Slot i holds kind
        // i, which makes slots and sprites easy to compare.
        Cakes({0, 1, 2, 3});
        root = Show("SessionBaking");
        oven = root->GetComponent<SessionBaking>()->microwaveItem.Get();
        ASSERT_NE(oven, nullptr);
        dial = oven->caculatorItem.Get();
        tray = oven->trayItem.Get();
        // In 1 s, door open 1 s, the dial grows in 1 s.
        Seconds(3.2);
        ASSERT_TRUE(oven->caculatorPanel->GetGameObject()->ActiveSelf());
    }
    // 'S' is the submit key. Other keys must be digits, since the character's distance from '0' is
    // the index of the button: '7' gives button 7.
    void Press(char key) {
        Engine::Button* button =
            key == 'S' ? dial->submitBtn.Get() : dial->numberButtons[static_cast<size_t>(key - '0')].Get();
        Tap(ScreenOf(button->GetGameObject()));
    }
    void Type(const std::string& keys) {
        for (char k : keys) Press(k);
    }
    std::string Display() const { return dial->consoleText->GetText(); }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& item : tray->items) shown.push_back(item->GetGameObject()->ActiveSelf());
        return shown;
    }

    Engine::GameObject* root = nullptr;
    MicrowaveItem* oven = nullptr;
    HeatCaculatorItem* dial = nullptr;
    TrayItem* tray = nullptr;
};

TEST_F(SessionBakingTest, TheDialAcceptsOnlyTheRightHeatAndShowsNoMoreThanIt) {
    struct Case {
        const char* keys;
        const char* display;
        bool accepted;
    };
    // What the dial shows never passes the right heat of 200: 300 shows as 200. A refused entry
    // stays and is typed on, so 150 followed by 0 would be 1500 and becomes 200. A leading zero
    // disappears: 0 then 7 shows 7.
    const Case cases[] = {
        {"200S", "200", true},   {"300S", "200", true}, {"150S", "150", false},
        {"150S0S", "200", true}, {"0", "0", false},     {"07S", "7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The first case uses the world made for the test. Later ones rebuild it, because typed
        // digits stay on the dial and an accepted heat locks the keys.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        // Made after the rebuild and inside the loop, so each case counts its own raises and stops
        // listening when it ends.
        Raises submits(EventManager::OnSubmitCaculator);
        Type(c.keys);
        EXPECT_EQ(Display(), c.display);
        Seconds(1.6);
        EXPECT_EQ(submits.Count(), c.accepted ? 1u : 0u);
        EXPECT_EQ(dial->Accepted(), c.accepted);
    }
}

TEST_F(SessionBakingTest, EveryKeySaysItsDigitAndAWrongHeatShakesRedAndKeepsWhatWasTyped) {
    Type("15");
    EXPECT_EQ(Started("number_1"), 1);
    EXPECT_EQ(Started("number_5"), 1);
    Press('S');
    EXPECT_EQ(Started("sfx_incorrect"), 1);
    EXPECT_EQ(dial->consoleText->GetColor(), HeatCaculatorItem::kWrongColor);
    // Half a second in, the text is still enlarged by the shake; 1.1 s after the press its colour
    // is back.
    Seconds(0.5);
    EXPECT_GT(dial->consoleText->GetGameObject()->LocalScale().x, 1.1f);
    Seconds(0.6);
    EXPECT_EQ(dial->consoleText->GetColor(), dial->startColor);
    EXPECT_EQ(Display(), "15");
    Type("0");
    EXPECT_EQ(Display(), "150");
}

TEST_F(SessionBakingTest, AfterTheRightHeatTheKeysAndSubmitTakeNoMorePresses) {
    Raises submits(EventManager::OnSubmitCaculator);
    Type("200S");
    // Both the second submit and the 5 come after the accepted heat, so the sounds and the event
    // must stay at the counts of the first submit.
    Press('S');
    Type("5");
    EXPECT_EQ(Started("sfx_correct"), 1);
    EXPECT_EQ(Started("number_5"), 0);
    for (const auto& key : dial->numberButtons) EXPECT_FALSE(key->interactable);
    Seconds(2);
    EXPECT_EQ(submits.Count(), 1u);
    EXPECT_FALSE(oven->caculatorPanel->GetGameObject()->ActiveSelf());
}

TEST_F(SessionBakingTest, AKeyNotNamedByADigitIsLeftUnwired) {
    EXPECT_EQ(HeatCaculatorItem::DigitOf("7"), 7);
    EXPECT_EQ(HeatCaculatorItem::DigitOf("Key7"), -1);
    EXPECT_EQ(HeatCaculatorItem::DigitOf(""), -1);
    // Exactly one digit is accepted: two digits are refused like any other name.
    EXPECT_EQ(HeatCaculatorItem::DigitOf("12"), -1);
}

TEST_F(SessionBakingTest, EachBakeShowsHalfTheSlotsInTheirOrderAndTintsOnlyThoseShown) {
    // Half of the four slots. The first batch, slots 0 and 1, is already out, and the next one
    // starts at this index.
    ASSERT_EQ(tray->curIdx, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
    auto data = game->DataSO();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tray->items[static_cast<size_t>(i)]->GetSprite(), data->pieBakingSprites[static_cast<size_t>(i)]);
    // Slot 2 is still hidden, so its colour serves as the unbaked shade for slot 0 and must itself
    // stay the same.
    Engine::Color unbaked = tray->items[2]->GetColor();
    tray->OnBaking(2);
    Seconds(1);
    EXPECT_GT(tray->items[0]->GetColor().r, unbaked.r);
    EXPECT_EQ(tray->items[2]->GetColor(), unbaked) << "a hidden cake is not baked";
    tray->GetNextItem();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(SessionBakingTest, TheBatchesFollowTheTraySlotsNotTheNumberOfCakeKinds) {
    // Four slots and only three kinds of cake: still two cakes a bake.
    Cakes({2, 2, 0, 1});
    std::vector<std::shared_ptr<Engine::Sprite>> three(game->DataSO()->pieSprites.begin(),
                                                       game->DataSO()->pieSprites.begin() + 3);
    // Half of three kinds would round down to one cake a bake; half of the four slots gives the
    // two expected here.
    tray->AssignItem(three, game->DataSO()->pieBakingSprites);
    EXPECT_EQ(tray->SlotCount(), 4);
    EXPECT_EQ(tray->curIdx, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
    // The last slot of the record holds kind 1, so it takes baking sprite 1: the sprite follows
    // the kind, not the slot.
    EXPECT_EQ(tray->items[3]->GetSprite(), game->DataSO()->pieBakingSprites[1]);
}

TEST_F(SessionBakingTest, TwoBakesOfTheTrayDraggedInEndTheSessionOnce) {
    Raises ends(EventManager::OnEndSession);
    Type("200S");
    Seconds(1 + 0.5 + 1.2);
    ASSERT_TRUE(tray->canDrag);
    for (int bake = 0; bake < 2; ++bake) {
        SCOPED_TRACE(bake);
        Engine::Vec2 place = ScreenOf(Engine::Vec3(tray->endPos, 0));
        // Released short of the oven: back to the stand.
        Drag(ScreenOf(tray->GetGameObject()), place + Engine::Vec2{0, 300});
        // The count runs over the whole test, so by the second round it already includes the first
        // refusal; at least one is all this can ask.
        EXPECT_GE(Started("sfx_incorrect"), 1);
        Seconds(1.1);
        // The pointer stays down at the end, to show that the oven takes the tray on reaching its
        // place and does not wait for the release.
        Drag(ScreenOf(tray->GetGameObject()), place, false);
        EXPECT_FALSE(tray->canDrag) << "taken while the finger is down";
        Push(Engine::PointerPhase::Up, place);
        Seconds(0.6 + 0.75 + 0.3);
        // The w of a rotation is the cosine of half its angle, so above 0.999 the door is within
        // about 5 degrees of shut. The sign is dropped because a rotation and its negative are the
        // same turn.
        EXPECT_GT(std::abs(oven->doorImg->GetGameObject()->LocalRotation().w), 0.999f)
            << "the door is shut while baking";
        // Waits out the rest of the bake and the tray's return, so that the next round can drag it
        // again.
        Seconds(2 + 1 + 1 + 1.2);
    }
    EXPECT_EQ(oven->countBaking, 2);
    EXPECT_EQ(ends.Count(), 1u);
    // The session is left running a little longer, so that a late second raise would be counted.
    Seconds(2);
    EXPECT_EQ(ends.Count(), 1u);
}

}  // namespace
