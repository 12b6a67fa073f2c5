/*
 * Plays a cake-feeding session in a test world, mostly through simulated drags, and checks which
 * guest is fed, which refuses and when the session ends. The fixture fixes the cake kinds, shows
 * the session and waits until the wishes are out. The tests juggle three kinds of index: the
 * guest, the slot of a dish, and the cake kind. DishFor leads from guest to slot, since dishes are
 * not assumed to lie in the guests' order.
 */
#include <gtest/gtest.h>

#include "CookingWorld.h"
#include "game/modes/cooking/SessionFeed.h"

namespace {

using CookingTest::Raises;

class SessionFeedTest : public CookingTest::CookingWorldTest {
protected:
    void SetUp() override {
        CookingWorldTest::SetUp();
        // The position is the guest and the value the kind it wants. Guests 0 and 2 share kind 1,
        // while kinds 3 and 0 have one taker each; the tests below depend on this pattern.
        Cakes({1, 3, 1, 0});
        root = Show("SessionFeed");
        session = root->GetComponent<SessionFeed>();
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->GuestCount(), 4);
        // Passes the two seconds after which the wishes are shown.
        Seconds(2.1);
    }
    ItemSession4* Dish(int k) const { return session->itemSessions[static_cast<size_t>(k)].Get(); }
    CharacterAnimation* Guest(int g) const { return session->characterAnimations[static_cast<size_t>(g)].Get(); }
    Engine::Vec2 GuestScreen(int g) const { return ScreenOf(session->GuestPlace(g)); }
    // The dish dealt for guest g's wish.
    int DishFor(int g) const {
        // The bound 4 matches the guest count asserted in SetUp. A result of -1 must not reach
        // Dish, where the cast to size_t would turn it into a huge index.
        for (int k = 0; k < 4; ++k)
            if (session->idxCharacters[static_cast<size_t>(k)] == g) return k;
        return -1;
    }

    Engine::GameObject* root = nullptr;
    SessionFeed* session = nullptr;
};

TEST_F(SessionFeedTest, EveryGuestShowsItsWishAfterTwoSecondsAndADishOfThatKindIsDealt) {
    auto data = game->DataSO();
    for (int g = 0; g < 4; ++g) {
        Engine::Image* bubble = Guest(g)->BubbleImg();
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(bubble->GetGameObject()->ActiveSelf());
        int kind = game->IdxCakeItems()[static_cast<size_t>(g)];
        EXPECT_EQ(bubble->GetGameObject()->Child(0)->GetComponent<Engine::Image>()->GetSprite(),
                  data->pieBakingSprites[static_cast<size_t>(kind)]);
        // On a dish, idxCharacter holds the cake kind, not a guest; the guest is found in the
        // session's idxCharacters.
        EXPECT_EQ(Dish(DishFor(g))->idxCharacter, kind);
    }
}

TEST_F(SessionFeedTest, ADishFeedsTheNearestHungryGuestWhoWantsItsKindAndEveryMealEndsTheSessionOnce) {
    Raises ends(EventManager::OnEndSession);
    Raises meals(EventManager::OnCompleteFeed);
    // Guests 0 and 2 both want kind 1: the dish dealt for guest 0 feeds guest 2 when taken there.
    int forZero = DishFor(0);
    Drag(ScreenOf(Dish(forZero)->GetGameObject()), GuestScreen(2));
    Seconds(0.6);
    ASSERT_EQ(meals.Count(), 1u);
    // The first argument is the guest that ate, so 2 shows that the place of the drop decides, not
    // the guest the dish was dealt for.
    EXPECT_EQ(std::get<0>(meals.calls[0]), 2);
    EXPECT_EQ(Guest(2)->GetAnimState(), CharacterAnimation::AnimState::Eat);
    EXPECT_FALSE(Guest(2)->BubbleImg()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Dish(forZero)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Dish(forZero)->GetGameObject()->Parent(), session->layoutItem.Get()) << "back under its row";
    // Guest 0's own dish has gone to guest 2, so guest 0 gets the one dealt for guest 2, also kind
    // 1. Guests 1 and 3 get their own.
    for (int g : {0, 1, 3}) {
        int k = g == 0 ? DishFor(2) : DishFor(g);
        Drag(ScreenOf(Dish(k)->GetGameObject()), GuestScreen(g));
        Seconds(0.6);
    }
    // One meal before the loop and three in it.
    EXPECT_EQ(meals.Count(), 4u);
    EXPECT_EQ(ends.Count(), 1u);
}

TEST_F(SessionFeedTest, ADishInReachOfTwoGuestsWhoWantItFeedsOnlyTheNearest) {
    // Guests 0 and 2 both want kind 1; guest 2 is brought next to guest 0.
    Engine::GameObject* g2 = Guest(2)->GetGameObject();
    g2->SetPosition(Guest(0)->GetGameObject()->Position() + Engine::Vec3{1.5f, 0, 0});
    Raises answers(EventManager::OnVerifiedDistance);
    int k = DishFor(0);
    // The dish lies 0.5 left of guest 2's place. With the guests 1.5 apart, guest 0 is about 1.0
    // away on the other side, so both are candidates and guest 2 is nearer.
    Dish(k)->GetGameObject()->SetPosition(session->GuestPlace(2) + Engine::Vec3{-0.5f, 0, 0});
    // Repeats the report a moving drag makes, with kind 1. The first call feeds guest 2; the other
    // three must not go on to feed guest 0, who is still hungry.
    for (int i = 0; i < 4; ++i) session->GetDragCake(k, 1);
    ASSERT_EQ(answers.Count(), 1u);
    EXPECT_EQ(std::get<1>(answers.calls[0]), 2);
    // True means still hungry; only entry 2 has been cleared.
    EXPECT_EQ(session->curEmptyIdx, (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(Dish(k)->Served());
}

TEST_F(SessionFeedTest, AGuestWhoWantsAnotherCakeRefusesAndTheNearestGuestShakesItsHead) {
    Raises wrongs(EventManager::OnFeedWrong);
    int k = DishFor(1);  // kind 3, which only guest 1 wants
    Engine::GameObject* dish = Dish(k)->GetGameObject();
    // Taken before the first drag, so the checks at the end also catch a drift that two refused
    // drops might add up to.
    Engine::Vec3 rest = dish->Position();
    Engine::Vec2 from = ScreenOf(dish);
    // Guest 3 wants kind 0, so kind 3 is refused there.
    Drag(from, GuestScreen(3));
    EXPECT_EQ(wrongs.Count(), 1u);
    EXPECT_EQ(Guest(3)->GetAnimState(), CharacterAnimation::AnimState::Disagree);
    EXPECT_EQ(session->curIdx, 3);
    EXPECT_EQ(StartedEndingIn("_sad"), 1) << "the guest says its sad line";
    // Over empty ground, still the nearest guest.
    Seconds(0.6);
    // The start point is read again after the wait, once the dish has had time to go back. The
    // drop is 0.5 left of and 2.6 below guest 0's place.
    Drag(ScreenOf(dish), ScreenOf(session->GuestPlace(0) + Engine::Vec3{-0.5f, -2.6f, 0}));
    EXPECT_EQ(session->curIdx, 0);
    EXPECT_EQ(Guest(0)->GetAnimState(), CharacterAnimation::AnimState::Disagree);
    Seconds(0.6);
    EXPECT_NEAR(dish->Position().x, rest.x, 1e-3f);
    EXPECT_NEAR(dish->Position().y, rest.y, 1e-3f);
    EXPECT_EQ(dish->Parent(), session->layoutItem.Get());
    EXPECT_TRUE(Dish(k)->canDrag);
}

TEST_F(SessionFeedTest, ADishHeldElsewhereGoesWithTheSession) {
    // While dragged a dish lives on the canvas above everything.
    Engine::Ref<Engine::GameObject> dish = Dish(0)->GetGameObject();
    Dish(0)->dragParent = canvas;
    // The last argument false keeps the finger down, so the dish is still held when the session is
    // destroyed.
    Drag(ScreenOf(dish.Get()), ScreenOf(dish.Get()) + Engine::Vec2{0, -60}, false);
    ASSERT_FALSE(dish->IsChildOf(root));
    world->Destroy(root);
    Frames(2);
    EXPECT_FALSE(dish);
    // Lets go of a dish that no longer exists; the release must pass without an error in the log.
    Push(Engine::PointerPhase::Up, {960, 540});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
