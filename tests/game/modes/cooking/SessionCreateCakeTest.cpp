/*
 * Checks the making of four cakes: moulds fill the slots, then a cream bag tops them. A drop takes
 * its slot and is counted at once, while the fill itself runs later and adds to pieCakes; when
 * four fills have run, the slots are handed to the bag. Four creams then raise OnEndSession. Most
 * tests skip the pointer and call the session's drag and cream methods directly, so they must keep
 * the order a real drag would have. The kinds chosen go into the game manager's cake record.
 */
#include <gtest/gtest.h>

#include "CookingWorld.h"
#include "engine/ui/Image.h"
#include "game/modes/cooking/SessionCreateCake.h"

namespace {

using CookingTest::Raises;

class SessionCreateCakeTest : public CookingTest::CookingWorldTest {
protected:
    void SetUp() override {
        CookingWorldTest::SetUp();
        // The session has to replace this with four zeros, which the first test checks.
        game->IdxCakeItems() = {9, 9};  // left over from a chain that was left
        root = Show("SessionCreateCake");
        session = root->GetComponent<SessionCreateCake>();
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->Molds().size(), 4u);
    }
    Engine::GameObject* SlotObject(int i) const {
        return session->endPosCakeImgs[static_cast<size_t>(i)]->GetGameObject();
    }
    // Relies on the template's nesting: the cake top is the slot's first child, and the cream is
    // the first child of that top.
    Engine::Image* Top(int i) const { return SlotObject(i)->Child(0)->GetComponent<Engine::Image>(); }
    Engine::Image* Cream(int i) const { return SlotObject(i)->Child(0)->Child(0)->GetComponent<Engine::Image>(); }
    // Mould `kind` dropped at a world point, as its end of drag does.
    void Drop(int kind, Engine::Vec3 at) {
        CakeMoldItem* mold = session->Molds()[static_cast<size_t>(kind)].Get();
        // Beginning a drag shows the previews in the empty slots and ending it hides them, so the
        // two belong together. The end is given no position, so the mould must be moved before it.
        session->GetBeginDragItem(mold);
        mold->GetGameObject()->SetPosition(at);
        session->GetEndDragItem(mold, kind);
    }
    void DropOnSlot(int kind, int slot) { Drop(kind, SlotObject(slot)->Position()); }

    Engine::GameObject* root = nullptr;
    SessionCreateCake* session = nullptr;
};

TEST_F(SessionCreateCakeTest, StartsWithOneEmptyHiddenSlotAndAZeroInTheCakeRecordPerSlot) {
    EXPECT_EQ(game->IdxCakeItems(), (std::vector<int>{0, 0, 0, 0}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(SlotObject(i)->ActiveSelf());
        // Half transparent from the start, the look of a preview; a filled slot goes to full
        // alpha.
        EXPECT_FLOAT_EQ(session->endPosCakeImgs[static_cast<size_t>(i)]->GetAlpha(), 0.5f);
        EXPECT_EQ(session->Molds()[static_cast<size_t>(i)]->id, i);
        EXPECT_EQ(session->Molds()[static_cast<size_t>(i)]->GetGameObject()->Parent(), session->cakeMoldZone->Child(i));
    }
}

TEST_F(SessionCreateCakeTest, AMouldFillsTheNearestEmptySlotWithinOneUnitAndTheEarlierOnATie) {
    // Slot 1 is put 1.6 units right of slot 0, so both are in reach of the point between them.
    Engine::Vec3 s0 = SlotObject(0)->Position();
    SlotObject(1)->SetPosition(s0 + Engine::Vec3{1.6f, 0, 0});
    struct Case {
        const char* what;
        Engine::Vec3 at;
        int slot;
    };
    // The second point is about 0.71 from slot 1 and 0.91 from slot 0: both are in reach and the
    // nearer wins. The last two points lie on either side of the reach of one unit.
    const Case cases[] = {
        {"halfway: the earlier slot", s0 + Engine::Vec3{0.8f, 0, 0}, 0},
        {"nearer to the second", s0 + Engine::Vec3{0.9f, 0.1f, 0}, 1},
        {"just within one unit", s0 + Engine::Vec3{0, -0.98f, 0}, 0},
        {"just beyond one unit", s0 + Engine::Vec3{0, -1.05f, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asking for a slot drops nothing, so the cases can share one session.
        EXPECT_EQ(session->FindSlot(c.at), c.slot);
    }
}

TEST_F(SessionCreateCakeTest, AFilledSlotNeverPreviewsAgainAndCannotBeFilledTwice) {
    DropOnSlot(1, 0);
    Seconds(2);
    Engine::Image* slot0 = session->endPosCakeImgs[0].Get();
    auto filledWith = slot0->GetSprite();
    ASSERT_EQ(filledWith, session->Molds()[1]->CakeSprite());
    EXPECT_FLOAT_EQ(slot0->GetAlpha(), 1);

    CakeMoldItem* other = session->Molds()[2].Get();
    session->GetBeginDragItem(other);
    EXPECT_EQ(slot0->GetSprite(), filledWith);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(SlotObject(i)->ActiveSelf()) << "empty slot " << i << " previews";
        EXPECT_EQ(session->endPosCakeImgs[static_cast<size_t>(i)]->GetSprite(), other->CakeSprite());
    }
    // Released right on the filled slot. The count must stay at 1, which also shows that no
    // neighbouring slot took the mould.
    other->GetGameObject()->SetPosition(SlotObject(0)->Position());
    session->GetEndDragItem(other, 2);
    EXPECT_EQ(session->countEndSession1, 1);
    EXPECT_TRUE(SlotObject(0)->ActiveSelf());
    EXPECT_FALSE(SlotObject(1)->ActiveSelf()) << "the previews hide again on release";
    // Long enough for a fill to have run, so a second fill of slot 0 would show in its sprite.
    Seconds(1.6);
    EXPECT_EQ(slot0->GetSprite(), filledWith);
    EXPECT_EQ(game->IdxCakeItems()[0], 1);
}

TEST_F(SessionCreateCakeTest, TheSameMouldMayFillEverySlot) {
    for (int slot = 0; slot < 4; ++slot) {
        DropOnSlot(2, slot);
        // The mould has to be back in the row before it is dropped again, so each round waits for
        // its return.
        Seconds(1.9);
        EXPECT_TRUE(session->Molds()[2]->canDrag) << "back in the row after slot " << slot;
    }
    EXPECT_EQ(game->IdxCakeItems(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(session->Molds()[2]->GetGameObject()->Parent(), session->cakeMoldZone->Child(2));
}

TEST_F(SessionCreateCakeTest, FourQuickDropsStartTheCreamOnlyOnceEveryFillHasRun) {
    // The fourth drop comes before the first fill has run.
    for (int slot = 0; slot < 4; ++slot) DropOnSlot(3 - slot, slot);
    EXPECT_EQ(session->countEndSession1, 4);
    Seconds(1.0);
    // All four drops are counted by now, but not all fills have run. Starting the cream on the
    // drop count would hand over slots whose cakes are not there yet.
    EXPECT_FALSE(session->isEndSession1);
    EXPECT_LT(session->pieCakes.size(), 4u);
    Seconds(0.5 + 1.1);
    ASSERT_EQ(session->pieCakes.size(), 4u);
    EXPECT_FLOAT_EQ(session->flourImg->GetAlpha(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Top(i)->GetAlpha(), 1) << "cake top " << i;
    EXPECT_TRUE(session->isEndSession1);
    EXPECT_EQ(game->IdxCakeItems(), (std::vector<int>{3, 2, 1, 0}));
    Seconds(1.2);
    CreamItem* bag = session->creamItem.Get();
    EXPECT_TRUE(bag->canDrag);
    // Four entries and not eight or more: the later fills must not hand the slots over again.
    EXPECT_EQ(bag->listEndPos.size(), 4u) << "the slots are handed over once";
}

TEST_F(SessionCreateCakeTest, TheBagCreamsTheFirstUncreamedSlotInOrderWithinReachNotTheNearest) {
    for (int slot = 0; slot < 4; ++slot) DropOnSlot(slot, slot);
    // Covers the last fill, the change to the cream stage and the bag's arrival; the bag cannot be
    // dragged before that.
    Seconds(1.4 + 1 + 1.2);
    CreamItem* bag = session->creamItem.Get();
    ASSERT_TRUE(bag->canDrag);
    Raises creams(EventManager::OnCompleteCream);
    // Slot 2 is moved next to slot 1; the bag is nearer to slot 2 but in reach of both.
    Engine::Vec2 s1 = bag->listEndPos[1];
    bag->listEndPos[2] = s1 + Engine::Vec2{1.2f, 0};
    // 0.8 from slot 1 and 0.4 from slot 2. Slot 1 must still win because it comes earlier in the
    // list.
    bag->GetGameObject()->SetPosition({s1.x + 0.8f, s1.y, 0});
    EXPECT_TRUE(bag->OnCompareWithDestination(nullptr));
    // False marks a slot as taken. It changes at the drop, before the cream is finished and its
    // event is raised.
    EXPECT_FALSE(bag->emptyIdx[1]);
    EXPECT_TRUE(bag->emptyIdx[2]);
    Seconds(0.5 + 1.0);
    ASSERT_EQ(creams.Count(), 1u);
    EXPECT_EQ(std::get<0>(creams.calls[0]), 1);
    EXPECT_EQ(Started("sfx_fill_cake"), 1);
}

TEST_F(SessionCreateCakeTest, FourCreamsEndTheSessionOnceTwoSecondsAfterTheLastHasFadedIn) {
    for (int slot = 0; slot < 4; ++slot) DropOnSlot(slot, slot);
    Seconds(1.4 + 1 + 1.2);
    Raises ends(EventManager::OnEndSession);
    // Reports the creams directly, leaving the bag out, so the four fades start together.
    for (int slot = 0; slot < 4; ++slot) session->GetCompleteCream(slot);
    Seconds(0.55);
    for (int slot = 0; slot < 4; ++slot) EXPECT_FLOAT_EQ(Cream(slot)->GetAlpha(), 1);
    EXPECT_EQ(session->countEndSession2, 4);
    // This makes 2.45 s since the creams: the fade of about half a second plus the two second
    // pause is not quite over. The next 0.2 s passes it.
    Seconds(1.9);
    EXPECT_EQ(ends.Count(), 0u);
    Seconds(0.2);
    EXPECT_EQ(ends.Count(), 1u);
    Seconds(1);
    EXPECT_EQ(ends.Count(), 1u);
    EXPECT_EQ(game->IdxCakeItems(), (std::vector<int>{0, 1, 2, 3}));
    // `session` and the slots go with the root, so after this the test looks at the game manager
    // alone.
    world->Destroy(root);
    Frames(1);
    EXPECT_TRUE(game->IdxCakeItems().empty()) << "the record goes with the session";
}

}  // namespace
