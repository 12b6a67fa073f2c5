// The cooking table played by taps and drags from the home screen: cake creation, baking with
// the heat dial, splitting onto plates, feeding the guests, the celebration and home again; and
// the back button pressed in the middle of every session.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/modes/cooking/CookingMode.h"
#include "game/modes/cooking/SessionBaking.h"
#include "game/modes/cooking/SessionCreateCake.h"
#include "game/modes/cooking/SessionFeed.h"
#include "game/modes/cooking/SessionSplitCake.h"
#include "game/shell/GameManager.h"
#include "support/WholeGame.h"

namespace {

constexpr int kCookingTable = 5;

// Fixture whose helpers each play one session. They run in the order Open, PlayCakeCreation,
// PlayBaking, PlaySplitting, since each one looks up the session that the one before it leads to.
// Their waits are part of the script: shortening one makes the next helper act before its session
// is ready.
class CookingWholeTest : public WholeGame::WholeGameTest {
protected:
    // Null once the mode is gone, so a lookup after going home does not touch a destroyed object.
    template <class T>
    T* Find() const {
        return mode ? mode->GetComponentInChildren<T>() : nullptr;
    }
    Engine::Vec2 ScreenOfWorld(Engine::Vec3 p) const { return Engine::ScreenMapping::Of(*world).WorldToScreen(p); }
    // Presses at `from` and moves in eight equal steps, the last landing exactly on `to`. No Up is
    // sent, so the finger stays down until Release.
    void Hold(Engine::Vec2 from, Engine::Vec2 to) {
        Press(from, Engine::PointerPhase::Down);
        for (int i = 1; i <= 8; ++i) Press(from + (to - from) * (i / 8.0f), Engine::PointerPhase::Move);
    }
    void Release(Engine::Vec2 at) { Press(at, Engine::PointerPhase::Up); }
    // A reference to the manager's own list, not a copy: a later call shows what the game has
    // changed since.
    std::vector<int>& Cakes() const { return GameManager::instance->IdxCakeItems(); }

    // A failed ASSERT ends only this helper, not the test that called it; the same holds for the
    // other helpers.
    void Open() {
        mode = StartTable(kCookingTable);
        ASSERT_TRUE(mode);
        ASSERT_EQ(mode->Name(), "CookingMode(Clone)");
        ASSERT_NE(Find<SessionCreateCake>(), nullptr);
    }
    // Mould k into slot k, then the piping bag over every cake.
    void PlayCakeCreation() {
        SessionCreateCake* session = Find<SessionCreateCake>();
        ASSERT_NE(session, nullptr);
        for (int k = 0; k < 4; ++k) {
            // The next mould is picked up 0.1 s later, while earlier ones may still be flying; the
            // long wait after the loop covers the last.
            Drag(CentreOf(session->Molds()[static_cast<size_t>(k)]->GetGameObject()),
                 CentreOf(session->endPosCakeImgs[static_cast<size_t>(k)]->GetGameObject()));
            RunSeconds(0.1);
        }
        RunSeconds(1.4 + 1 + 1.2);
        // A fresh record is four zeros, so only the distinct values 0 to 3 prove that each slot
        // was filled by its own mould.
        ASSERT_EQ(Cakes(), (std::vector<int>{0, 1, 2, 3}));
        CreamItem* bag = session->creamItem.Get();
        ASSERT_TRUE(bag->canDrag);
        // From the slot nearest to the bag's rest, so that no stroke passes over another cake.
        for (int k = 3; k >= 0; --k) {
            // The bag's centre is read again for each stroke, and the 2.1 s wait comes before the
            // next reading.
            Drag(CentreOf(bag->GetGameObject()),
                 ScreenOfWorld(session->endPosCakeImgs[static_cast<size_t>(k)]->GetGameObject()->Position()));
            RunSeconds(0.5 + 0.9 + 0.7);
        }
        EXPECT_EQ(session->countEndSession2, 4);
        RunSeconds(0.5 + 2 + 0.2);
    }
    // Taps one button per character: "200S" taps 2, 0, 0 and then submit. Anything but S must be a
    // digit, because it is used as an index into the number buttons.
    void TypeHeat(const std::string& keys) {
        HeatCaculatorItem* dial = Find<SessionBaking>()->microwaveItem->caculatorItem.Get();
        for (char k : keys)
            Tap((k == 'S' ? dial->submitBtn.Get() : dial->numberButtons[static_cast<size_t>(k - '0')].Get())
                    ->GetGameObject());
    }
    // The tray must already be draggable, so callers first wait out the dial or the previous bake.
    // Its end position is in world units and is turned into a screen point for the finger.
    void PutTrayIn() {
        TrayItem* tray = Find<SessionBaking>()->microwaveItem->trayItem.Get();
        ASSERT_TRUE(tray->canDrag);
        Drag(CentreOf(tray->GetGameObject()), ScreenOfWorld(Engine::Vec3(tray->endPos, 0)));
    }
    // Two full bakes, 6.45 s each, after the heat is accepted. The tray goes in once per bake.
    void PlayBaking() {
        RunSeconds(3.2);
        TypeHeat("200S");
        RunSeconds(1 + 0.5 + 1.2);
        for (int bake = 0; bake < 2; ++bake) {
            PutTrayIn();
            RunSeconds(0.5 + 0.75 + 2 + 1 + 1 + 1.2);
        }
    }
    void PlaySplitting() {
        SessionSplitCake* session = Find<SessionSplitCake>();
        ASSERT_NE(session, nullptr);
        RunSeconds(1.1);
        for (int k = 0; k < 4; ++k) {
            // Takes the first place still marked empty. The search has no upper bound, so it
            // relies on a free place being left for every cake.
            int free = 0;
            while (!session->curEmptyIdx[static_cast<size_t>(free)]) ++free;
            Drag(CentreOf(session->items[static_cast<size_t>(k)]->GetGameObject()),
                 CentreOf(session->listTrayEndPos[static_cast<size_t>(free)]->GetGameObject()));
            RunSeconds(0.7);
        }
        RunSeconds(0.5 + 1.1 + 0.2);
    }

    // Turns false when the game object is destroyed, which is how the tests see that the mode has
    // really gone.
    Engine::Ref<Engine::GameObject> mode;
};

TEST_P(CookingWholeTest, TheFourSessionsArePlayedFromTheHomeTableToTheCelebration) {
    StartGame();
    PlayToHome();
    Open();
    EXPECT_EQ(Cakes(), (std::vector<int>{0, 0, 0, 0}));
    PlayCakeCreation();
    EXPECT_EQ(GameEvents().back(), "Session_Nau_an_1");
    ASSERT_NE(Find<SessionBaking>(), nullptr);

    // Baking: 1-5-0 is refused, one more 0 makes 1500, shown as 200, which is right.
    RunSeconds(3.2);
    HeatCaculatorItem* dial = Find<SessionBaking>()->microwaveItem->caculatorItem.Get();
    TypeHeat("150S");
    EXPECT_EQ(dial->consoleText->GetText(), "150");
    EXPECT_EQ(Started("sfx_incorrect"), 1);
    EXPECT_EQ(Started("number_5"), 1);
    RunSeconds(1.2);
    TypeHeat("0");
    EXPECT_EQ(dial->consoleText->GetText(), "200");
    TypeHeat("S");
    EXPECT_EQ(Started("sfx_correct"), 1);
    RunSeconds(1 + 0.5 + 1.2);
    // Only the tray half of PlayBaking is repeated, since the dial has already accepted its
    // number. Keep the waits of both loops alike.
    for (int bake = 0; bake < 2; ++bake) {
        PutTrayIn();
        RunSeconds(0.5 + 0.75 + 2 + 1 + 1 + 1.2);
    }
    EXPECT_EQ(GameEvents().back(), "Session_Nau_an_2");

    PlaySplitting();
    EXPECT_EQ(GameEvents().back(), "Session_Nau_an_3");

    // Feeding: a dish let go on the floor below the guests is refused; the guest above it, the
    // nearest, shakes its head, and the dish goes back to the row.
    SessionFeed* feed = Find<SessionFeed>();
    ASSERT_NE(feed, nullptr);
    RunSeconds(2.2);
    Engine::GameObject* first = feed->itemSessions[0]->GetGameObject();
    // Read before the drag, so that it serves both as the base of the drop point and as the place
    // the dish must return to.
    Engine::Vec3 rest = first->Position();
    Drag(CentreOf(first), ScreenOfWorld(rest + Engine::Vec3{0, 1.2f, 0}));
    EXPECT_EQ(feed->curIdx, 0);
    EXPECT_EQ(feed->characterAnimations[0]->GetAnimState(), CharacterAnimation::AnimState::Disagree);
    RunSeconds(0.7);
    // The refused dish must not count as a meal, or the session would end one guest early.
    EXPECT_EQ(feed->countEndSession, 0);
    EXPECT_NEAR(first->Position().y, rest.y, 1e-3f);
    for (int k = 0; k < 4; ++k) {
        // Dishes and guests are numbered separately. If dish 0 belongs to guest 2, entry 2 of the
        // cake record must equal that dish's idxCharacter.
        int guest = feed->idxCharacters[static_cast<size_t>(k)];
        EXPECT_EQ(Cakes()[static_cast<size_t>(guest)], feed->itemSessions[static_cast<size_t>(k)]->idxCharacter);
        Drag(CentreOf(feed->itemSessions[static_cast<size_t>(k)]->GetGameObject()),
             ScreenOfWorld(feed->GuestPlace(guest)));
        RunSeconds(0.6);
        EXPECT_EQ(feed->characterAnimations[static_cast<size_t>(guest)]->GetAnimState(),
                  CharacterAnimation::AnimState::Eat);
    }
    EXPECT_EQ(GameEvents().back(), "Hoan_Thanh_Mode_CookingMode_");
    EXPECT_EQ(Started("voice_pomko_hooray"), 1);
    // The last meal came 0.5 s after the last drag began; home 5 s after it.
    RunSeconds(4.2);
    // From the start of the last drag, 0.6 + 4.2 = 4.8 s plus the drag itself is still short of
    // 5.5 s; one more second passes it.
    EXPECT_TRUE(mode);
    RunSeconds(1.0);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    EXPECT_TRUE(Cakes().empty());
    // The exact list also shows that the first session, the refused number and the refused dish
    // add no event of their own.
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Bat_dau_choi_CookingMode_", "Session_Nau_an_1",
                                                      "Session_Nau_an_2", "Session_Nau_an_3",
                                                      "Hoan_Thanh_Mode_CookingMode_", "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(CookingWholeTest, BackInTheMiddleOfEverySessionGoesHomeCleanlyAndTheChainStartsAfresh) {
    StartGame();
    PlayToHome();
    struct Case {
        const char* moment;
        std::function<void()> play;
    };
    // Each case starts from a freshly opened table and must stop with the mode still alive, so
    // later moments replay all the sessions before them.
    const Case cases[] = {
        {"holding a mould",
         [this] {
             auto* s = this->Find<SessionCreateCake>();
             // Mould 1 is held over slot 2 and not let go, so back is pressed in the middle of a
             // drag.
             Hold(CentreOf(s->Molds()[1]->GetGameObject()), CentreOf(s->endPosCakeImgs[2]->GetGameObject()));
         }},
        {"a mould flying to its slot",
         [this] {
             auto* s = this->Find<SessionCreateCake>();
             Drag(CentreOf(s->Molds()[0]->GetGameObject()), CentreOf(s->endPosCakeImgs[0]->GetGameObject()));
             RunSeconds(0.5);
         }},
        {"the dial flashing green",
         [this] {
             PlayCakeCreation();
             RunSeconds(3.2);
             TypeHeat("300S");
             HeatCaculatorItem* dial = Find<SessionBaking>()->microwaveItem->caculatorItem.Get();
             // 300 is shown as 200 and accepted, as 1500 is in the other test.
             EXPECT_EQ(dial->consoleText->GetText(), "200");
             EXPECT_TRUE(dial->Accepted());
             RunSeconds(0.3);
         }},
        {"the microwave baking",
         [this] {
             PlayCakeCreation();
             RunSeconds(3.2);
             TypeHeat("200S");
             RunSeconds(1 + 0.5 + 1.2);
             PutTrayIn();
             // Stops 2.25 s into the 6.45 s that PlayBaking allows for a bake.
             RunSeconds(0.5 + 0.75 + 1);
         }},
        {"a cake jumping onto its plate",
         [this] {
             PlayCakeCreation();
             PlayBaking();
             auto* s = this->Find<SessionSplitCake>();
             RunSeconds(1.1);
             Drag(CentreOf(s->items[0]->GetGameObject()), CentreOf(s->listTrayEndPos[0]->GetGameObject()));
             // Well inside the 0.7 s that PlaySplitting gives each cake to land.
             RunSeconds(0.2);
         }},
        {"a dish held above everything",
         [this] {
             PlayCakeCreation();
             PlayBaking();
             PlaySplitting();
             auto* s = this->Find<SessionFeed>();
             RunSeconds(2.2);
             Engine::Vec2 from = CentreOf(s->itemSessions[1]->GetGameObject());
             Hold(from, from + Engine::Vec2{40, -120});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        Open();
        c.play();
        ASSERT_TRUE(mode);
        PressBackAndExpectHome(mode.Get(), 2);
        // The cases that use Hold never lift their finger themselves; this late Up checks that
        // nothing still reacts to it once the mode has been left.
        Release({GetParam().width * 0.5f, GetParam().height * 0.5f});
        RunSeconds(0.5);
        EXPECT_EQ(world->FindObjectOfType<ItemSession4>(true), nullptr) << "no dish outlives the mode";
        EXPECT_EQ(world->FindObjectOfType<CakeMoldItem>(true), nullptr);
        EXPECT_TRUE(Cakes().empty());
    }
    // Played again from the start: four fresh sessions and an empty record refilled.
    Open();
    // Four zeros again, not leftovers of the last case: leaving empties the record and opening
    // refills it.
    EXPECT_EQ(Cakes(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(mode->GetComponent<CookingMode>()->Sessions().size(), 4u);
    PlayCakeCreation();
    EXPECT_EQ(GameEvents().back(), "Session_Nau_an_1");
    // Counted over the whole run, so an error logged in any of the cases above fails here.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Every test runs once per screen, so touch points are computed from objects or from the screen's
// size, not written as fixed pixels.
INSTANTIATE_TEST_SUITE_P(Screens, CookingWholeTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
