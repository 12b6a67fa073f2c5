/*
 * Checks how baked cakes are dealt to plates, snap onto them and bring the session to its end. The
 * fixture deals four kinds and waits for the plates to grow in. Some tests drag with the pointer;
 * others place a cake and call GetDragCake themselves, which gives exact distances. A plate is
 * taken at once, but the landing is reported only when the cake arrives, so time must pass between
 * the two checks.
 */
#include <gtest/gtest.h>

#include <set>

#include "CookingWorld.h"
#include "game/modes/cooking/SessionSplitCake.h"

namespace {

using CookingTest::Raises;

class SessionSplitCakeTest : public CookingTest::CookingWorldTest {
protected:
    void SetUp() override {
        CookingWorldTest::SetUp();
        // The position is the plate and the value its kind. Kind 0 comes twice, so a deal that
        // dropped duplicates would be noticed.
        Cakes({3, 0, 0, 2});
        root = Show("SessionSplitCake");
        session = root->GetComponent<SessionSplitCake>();
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->CakeCount(), 4);
        Seconds(1.1);
    }
    BakedCakeItem* Cake(int k) const { return session->items[static_cast<size_t>(k)].Get(); }
    Engine::GameObject* Plate(int i) const { return session->listTrayEndPos[static_cast<size_t>(i)]->GetGameObject(); }

    Engine::GameObject* root = nullptr;
    SessionSplitCake* session = nullptr;
};

TEST_F(SessionSplitCakeTest, DealsEveryPlateAKindOfTheTrayAndACakeOfThatKind) {
    auto data = game->DataSO();
    // Cakes may be dealt in any order, so only the kinds and how often each occurs are compared:
    // {3, 0, 0, 2} becomes {0, 0, 2, 3}.
    std::multiset<int> kinds;
    for (int k = 0; k < 4; ++k) kinds.insert(Cake(k)->idxTray);
    EXPECT_EQ(kinds, (std::multiset<int>{0, 0, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        // Plates, unlike cakes, must keep the order of the tray.
        int kind = game->IdxCakeItems()[static_cast<size_t>(i)];
        EXPECT_EQ(session->listTrayEndPos[static_cast<size_t>(i)]->GetSprite(),
                  data->traySprites[static_cast<size_t>(kind)]);
        EXPECT_NEAR(Plate(i)->LocalScale().x, session->startScale.x, 1e-4f) << "plate " << i << " has grown in";
    }
}

TEST_F(SessionSplitCakeTest, ACakeSnapsOntoTheNearestFreePlateInReachAndIsTakenOnlyOnce) {
    // Plate 1 is brought within reach of plate 0, so that a cake between them reaches both.
    Plate(1)->SetPosition(Plate(0)->Position() + Engine::Vec3{1.5f, 0, 0});
    Raises landings(EventManager::OnTurnPieIntoTray);
    BakedCakeItem* cake = Cake(2);
    // The cake is about 0.63 from plate 0 (0.6 across, 0.2 up) and about 0.92 from plate 1 (0.9
    // across, 0.2 up), so plate 0 must win.
    cake->GetGameObject()->SetPosition(Plate(0)->Position() + Engine::Vec3{0.6f, 0.2f, 0});
    // Dragged on over both plates: one plate only.
    for (int i = 0; i < 5; ++i) session->GetDragCake(2, cake->idxTray);
    EXPECT_TRUE(cake->Placed());
    EXPECT_FALSE(cake->canDrag);
    // False marks a taken plate. Plate 1 stays free although it was in reach during all five
    // calls.
    EXPECT_EQ(session->curEmptyIdx, (std::vector<bool>{false, true, true, true}));
    Seconds(0.6);
    ASSERT_EQ(landings.Count(), 1u);
    // The second argument is the plate.
    EXPECT_EQ(std::get<1>(landings.calls[0]), 0);
    EXPECT_EQ(cake->GetGameObject()->Parent(), Plate(0));
    EXPECT_EQ(session->countEndSession, 1);
}

TEST_F(SessionSplitCakeTest, ACakeDraggedPastAFreePlateSnapsOntoItWhileTheFingerIsStillDown) {
    BakedCakeItem* cake = Cake(0);
    // The finger stays down, so the snap has to come from the movement and not from the release.
    Drag(ScreenOf(cake->GetGameObject()), ScreenOf(Plate(3)), false);
    EXPECT_TRUE(cake->Placed());
    Push(Engine::PointerPhase::Up, ScreenOf(Plate(3)));
    EXPECT_EQ(Started("sfx_incorrect"), 0) << "a taken cake does not go back";
}

TEST_F(SessionSplitCakeTest, AnyFreePlateTakesAnyCakeAndFourLandingsEndTheSessionOnce) {
    Raises ends(EventManager::OnEndSession);
    Raises landings(EventManager::OnTurnPieIntoTray);
    // Cake k onto plate (k + 1) % 4, whatever kind either was dealt.
    for (int k = 0; k < 4; ++k) {
        // Cake 0 goes to plate 1 and cake 3 wraps round to plate 0, so each plate gets exactly one
        // cake.
        Cake(k)->GetGameObject()->SetPosition(Plate((k + 1) % 4)->Position());
        session->GetDragCake(k, Cake(k)->idxTray);
    }
    Seconds(0.5);
    ASSERT_EQ(landings.Count(), 4u);
    EXPECT_EQ(session->countEndSession, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Cake(k)->GetGameObject()->Parent(), Plate((k + 1) % 4));
    // Brings the time since the drops to 2.0 s with no end yet; the next 0.2 s must bring it. The
    // end therefore falls between 2.0 and 2.2 s.
    Seconds(0.5 + 1.0);
    EXPECT_EQ(ends.Count(), 0u);
    Seconds(0.2);
    EXPECT_EQ(ends.Count(), 1u);
    EXPECT_EQ(Started("sfx_correct"), 4);
}

TEST_F(SessionSplitCakeTest, ACakeLetGoAwayFromEveryFreePlateGoesBack) {
    BakedCakeItem* cake = Cake(0);
    Engine::Vec3 start = cake->GetGameObject()->Position();
    // Lets go 2.5 units above the start, out of reach of the plates.
    Drag(ScreenOf(cake->GetGameObject()), ScreenOf(start + Engine::Vec3{0, 2.5f, 0}));
    EXPECT_EQ(Started("sfx_incorrect"), 1);
    Seconds(0.6);
    EXPECT_NEAR(cake->GetGameObject()->Position().x, start.x, 1e-3f);
    EXPECT_NEAR(cake->GetGameObject()->Position().y, start.y, 1e-3f);
    // Once back, the cake can be picked up again, so a miss costs nothing but the sound.
    EXPECT_TRUE(cake->canDrag);
    EXPECT_FALSE(cake->Placed());
}

}  // namespace
