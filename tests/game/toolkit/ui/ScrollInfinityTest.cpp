// The endless strip's state machine, layout and wrap, driven through its items' pointer hubs and
// through real pointer input on a 1920 x 1080 screen (100 pixels = 1 world unit).

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/EventTrigger.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/shell/EventManager.h"
#include "game/toolkit/ui/ScrollInfinityItem.h"
#include "game/toolkit/ui/VerticalScrollInfinity.h"
#include "support/MenuWorld.h"

namespace {

using Brix::UIExtend::ScrollInfinityBase;
using Brix::UIExtend::ScrollItemBase;
using Brix::UIExtend::VerticalScrollInfinity;
using State = ScrollInfinityBase::State;
using Kind = Engine::EventTriggerType;

// Send calls an item's trigger hub directly, so a test can press an item with a chosen pointer id
// and without hit testing. Drag works from screen positions instead and can start on a child such
// as the lock button. Send runs no frames itself, so what moves between a press and the next check
// comes from the pointer, not from the drift.
class ScrollInfinityTest : public MenuTest::MenuWorldTest {
protected:
    // Setup fills the strip with count items as children of MaskTrans(), which is where Item and
    // Ys look for them.
    VerticalScrollInfinity* MakeStrip(int count) {
        Engine::GameObject* go = Spawn("PuzzleStrip");
        auto* strip = go->GetComponent<VerticalScrollInfinity>();
        strip->Setup(count, nullptr);
        return strip;
    }
    // Looks an item up by its current sibling index. Wrapping or pulling an item out shifts the
    // indexes, so the tests take their pointers before anything moves.
    ScrollItemBase* Item(VerticalScrollInfinity* strip, int i) {
        return strip->MaskTrans()->Child(static_cast<size_t>(i))->GetComponent<ScrollItemBase>();
    }
    // A pointer event at a world point (x, y) for the item's hub.
    void Send(ScrollItemBase* item, Kind kind, Engine::Vec2 world, int pointer = 0) {
        Engine::PointerEventData data;
        data.pointerId = pointer;
        // World units become pixels here: the point (0, 0.6) is (0, 60) before Screen maps it.
        data.position = Screen(world * 100.0f);
        item->EventTrigger()->Invoke(kind, data);
    }
    std::vector<float> Ys(VerticalScrollInfinity* strip) {
        std::vector<float> ys;
        // Values come in sibling order and in anchored units, not world units. A pulled-out item
        // has another parent and is missing from the list.
        for (const auto& child : strip->MaskTrans()->Children()) ys.push_back(child->AnchoredPosition().y);
        return ys;
    }
};

TEST_F(ScrollInfinityTest, FirstMovesDecideWhatAPressDoes) {
    struct Case {
        const char* name;
        std::vector<Engine::Vec2> moves;  // pointer positions after the press at the item, world units
        bool pulledOut;
        State expected;
        bool itemOut;
        float stripMoved;  // how far the other items moved along the strip
    };
    // The deciding move only picks the state; later moves push by their vertical difference, so
    // 0.6 then 0.9 shifts the strip by 0.3. For an item that can be pulled out, 0.4 decides
    // nothing and 0.6 does, and sideways travel wins even over a larger vertical one, as in (0.6,
    // 0.9). A push survives 1.9 units of sideways drift but breaks at 2.1, and the breaking move
    // no longer pushes: its 0.2 of height is missing from the result. A fixed item needs no such
    // distance: (0.1, 0) already starts a push.
    const Case cases[] = {
        {"no movement", {}, true, State::None, false, 0},
        {"small wobble", {{0.4f, 0.4f}}, true, State::None, false, 0},
        {"up first, then pushes", {{0, 0.6f}, {0, 0.9f}}, true, State::MoveDefault, false, 0.3f},
        {"down first", {{0, -0.6f}}, true, State::MoveReverse, false, 0},
        {"sideways first pulls out", {{0.6f, 0}}, true, State::Drag, true, 0},
        {"diagonal pulls out", {{0.6f, 0.9f}}, true, State::Drag, true, 0},
        {"push drifting sideways breaks", {{0, 0.6f}, {2.1f, 0.8f}, {2.1f, 1.8f}}, true, State::Break, false, 0},
        {"push drifting a little keeps pushing", {{0, 0.6f}, {1.9f, 0.8f}}, true, State::MoveDefault, false, 0.2f},
        {"fixed item: first frame decides", {{0.1f, 0}, {0.1f, 0.5f}}, false, State::MoveDefault, false, 0.5f},
        {"fixed item: down", {{3, -0.1f}}, false, State::MoveReverse, false, 0},
        {"fixed item: never breaks", {{0, 0.1f}, {3, 0.1f}}, false, State::MoveDefault, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* strip = MakeStrip(4);
        ScrollItemBase* item = Item(strip, 1);
        ScrollItemBase* other = Item(strip, 2);
        item->canBePulledOut = c.pulledOut;
        Engine::Vec2 at = item->GetGameObject()->Position().XY();
        float otherY = other->GetGameObject()->Position().y;
        Send(item, Kind::PointerDown, at);
        EXPECT_EQ(strip->CurrentState(), State::None);
        // Each entry is an offset from the press point, not a step from the previous entry.
        for (Engine::Vec2 m : c.moves) Send(item, Kind::Drag, at + m);
        EXPECT_EQ(strip->CurrentState(), c.expected);
        EXPECT_EQ(strip->ItemOut() == item, c.itemOut);
        // Measured on a neighbour, because the pressed item may have left the strip and would then
        // follow the pointer.
        EXPECT_NEAR(other->GetGameObject()->Position().y - otherY, c.stripMoved, 1e-4f);
        world->Destroy(strip->GetGameObject());
        Frames();
    }
}

TEST_F(ScrollInfinityTest, ReleaseWithoutMovementRestartsTheDrift) {
    auto* strip = MakeStrip(4);
    ScrollItemBase* item = Item(strip, 0);
    Engine::Vec2 at = item->GetGameObject()->Position().XY();
    Send(item, Kind::PointerDown, at);
    // The press stops the drift routine, and the release starts it again even though no drag came
    // between.
    EXPECT_FALSE(world->Routines().IsRunning(strip->autoMoveCorou));
    Send(item, Kind::PointerUp, at);
    EXPECT_TRUE(world->Routines().IsRunning(strip->autoMoveCorou));
    float y = item->GetGameObject()->Position().y;
    Frames(60);
    // Sixty frames stand for one second, so the distance in world units should equal the velocity.
    EXPECT_NEAR(item->GetGameObject()->Position().y - y, strip->velocity, 0.05f);
}

TEST_F(ScrollInfinityTest, APulledOutItemGoesBackToItsSlotOnRelease) {
    auto* strip = MakeStrip(4);
    ScrollItemBase* item = Item(strip, 2);
    Engine::Vec3 slot = item->GetGameObject()->Position();
    Engine::Vec2 at = slot.XY();
    Send(item, Kind::PointerDown, at);
    // One unit sideways is enough to pull the item out, which moves it from the mask to the
    // strip's own object. The next drag checks that it then follows the pointer.
    Send(item, Kind::Drag, at + Engine::Vec2{-1, 0});
    ASSERT_EQ(item->GetGameObject()->Parent(), strip->GetGameObject());
    Send(item, Kind::Drag, at + Engine::Vec2{-4, 1});
    EXPECT_NEAR(item->GetGameObject()->Position().x, slot.x - 4, 1e-4f);
    Send(item, Kind::PointerUp, at + Engine::Vec2{-4, 1});
    EXPECT_EQ(item->GetGameObject()->Parent(), strip->MaskTrans());
    EXPECT_EQ(item->GetGameObject()->SiblingIndex(), 2);
    // No frames have run since the slot was measured, so the drift has not moved it and the old x
    // still holds.
    EXPECT_NEAR(item->GetGameObject()->Position().x, slot.x, 1e-4f);
    EXPECT_EQ(strip->ItemOut(), nullptr);
}

TEST_F(ScrollInfinityTest, ItemsWrapAtBothEndsInLayoutOrder) {
    auto* strip = MakeStrip(4);
    strip->StopAutoMove();
    float limit = strip->litmitPoint->AnchoredPosition().y;
    Engine::GameObject* mask = strip->MaskTrans();
    Engine::GameObject* first = mask->Child(0);
    // Up until the first item passes the limit: it becomes the last, below the others.
    float past = (limit - first->AnchoredPosition().y + 1) / 100.0f;
    // The shift is one pixel more than the gap to the limit. With the limit at 500 and the item at
    // 300 it is (500 - 300 + 1) / 100 = 2.01 world units.
    strip->MoveDelta(past);
    // The wrap goes by the items' positions, so it has to run after the shift.
    strip->UpdateMoveDir({0, past});
    EXPECT_EQ(mask->Child(3), first);
    std::vector<float> ys = Ys(strip);
    // Falling values from child to child mean that sibling order and top-to-bottom order still
    // agree.
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);
    // Down until the last item passes minus the limit: it becomes the first again.
    float down = (first->AnchoredPosition().y + limit + 1) / 100.0f;
    // The same item is now the last child. At -300 with a limit of 500 it travels (-300 + 500 + 1)
    // / 100 = 2.01 units down and ends at -501.
    strip->MoveDelta(-down);
    strip->UpdateMoveDir({0, -down});
    EXPECT_EQ(mask->Child(0), first);
    ys = Ys(strip);
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);
}

TEST_F(ScrollInfinityTest, WrapEndsWithItemsOfNoHeightAndNoItemsAtAll) {
    auto* strip = MakeStrip(3);
    strip->StopAutoMove();
    for (const auto& child : strip->MaskTrans()->Children()) {
        // An item without height frees no room when it changes ends, so the strip may still be
        // past its limit after each move. A wrap that repeated until the limit was clear might
        // then never finish.
        child->SetSizeDelta({0, 0});
        child->SetAnchoredPosition({0, 2000});
    }
    strip->UpdateMoveDir({0, 1});  // returns: at most one move per item
    EXPECT_EQ(strip->MaskTrans()->ChildCount(), 3u);

    auto* empty = Spawn("PuzzleStrip")->GetComponent<VerticalScrollInfinity>();
    empty->Setup(0, nullptr);
    EXPECT_FALSE(empty->isInit);
    // With no children there is no first or last item to look at, so both directions have to
    // return early.
    empty->UpdateMoveDir({0, 1});
    empty->UpdateMoveDir({0, -1});
    Frames(3);
}

TEST_F(ScrollInfinityTest, ASecondFingerNeitherStopsNorPushesAStripWhoseItemIsOut) {
    auto* strip = MakeStrip(4);
    ScrollItemBase* held = Item(strip, 1);
    ScrollItemBase* other = Item(strip, 3);
    Engine::Vec2 at = held->GetGameObject()->Position().XY();
    Send(held, Kind::PointerDown, at, 0);
    Send(held, Kind::Drag, at + Engine::Vec2{-1, 0}, 0);
    ASSERT_EQ(strip->ItemOut(), held);
    // The held item is already out, so this snapshot has three entries.
    std::vector<float> before = Ys(strip);
    Engine::Vec2 second = other->GetGameObject()->Position().XY();
    Send(other, Kind::PointerDown, second, 1);
    // Offsets from the second finger's press, all downward and far enough to start a reverse move
    // if no item were out.
    for (float dy : {-0.8f, -3.0f, -9.0f}) Send(other, Kind::Drag, second + Engine::Vec2{0, dy}, 1);
    Send(other, Kind::PointerUp, second + Engine::Vec2{0, -9}, 1);
    EXPECT_EQ(strip->CurrentState(), State::Drag);
    EXPECT_EQ(Ys(strip), before);
    Frames(30);  // the drift stays off while the item is out
    EXPECT_EQ(Ys(strip), before);
    Send(held, Kind::PointerUp, at + Engine::Vec2{-3, 0}, 0);
    EXPECT_EQ(strip->MaskTrans()->ChildCount(), 4u);
    EXPECT_EQ(held->GetGameObject()->SiblingIndex(), 1);
    Frames(30);
}

TEST_F(ScrollInfinityTest, AFingerOnAnotherItemLosesItsPressWhenTheFirstIsPulledOut) {
    auto* strip = MakeStrip(4);
    ScrollItemBase* a = Item(strip, 0);
    ScrollItemBase* b = Item(strip, 2);
    int releases = 0;
    EventManager::OnEndDragPuzzleItem.Add(this, [&releases](int, ItemScroll*, float) { ++releases; });
    Engine::Vec2 atA = a->GetGameObject()->Position().XY();
    Engine::Vec2 atB = b->GetGameObject()->Position().XY();
    Send(b, Kind::PointerDown, atB, 1);
    Send(a, Kind::PointerDown, atA, 0);
    Send(a, Kind::Drag, atA + Engine::Vec2{-1, 0}, 0);
    ASSERT_EQ(strip->ItemOut(), a);
    // Three units sideways would normally pull b out. Its press was cancelled when a left the
    // strip, so the drag is ignored and the release below reports nothing.
    Send(b, Kind::Drag, atB + Engine::Vec2{-3, 0}, 1);
    EXPECT_EQ(b->GetGameObject()->Parent(), strip->MaskTrans());
    Send(b, Kind::PointerUp, atB, 1);
    EXPECT_EQ(releases, 0);
    Send(a, Kind::PointerUp, atA, 0);
    EXPECT_EQ(releases, 1);
    EventManager::OnEndDragPuzzleItem.Remove(this);
}

TEST_F(ScrollInfinityTest, ALockedPieceStaysInTheStripAndItsLockKeepsTheDrag) {
    auto* strip = MakeStrip(3);
    strip->StopAutoMove();
    ScrollItemBase* item = Item(strip, 1);
    auto* piece = item->GetComponent<ItemScroll>();
    piece->LockItem();
    Frames();
    Engine::Vec2 at = ScreenOf(item->GetGameObject());
    // A real drag that starts on the lock button.
    Drag(at, at + Engine::Vec2{-400, 0});
    EXPECT_EQ(item->GetGameObject()->Parent(), strip->MaskTrans());
    EXPECT_EQ(strip->ItemOut(), nullptr);
    // Pressed directly, the locked item does nothing either.
    Engine::Vec2 w = item->GetGameObject()->Position().XY();
    // Send goes past the lock button to the item's own hub, so this checks the item's refusal and
    // not just that the button caught the pointer.
    Send(item, Kind::PointerDown, w);
    Send(item, Kind::Drag, w + Engine::Vec2{-1, 0});
    EXPECT_EQ(strip->ItemOut(), nullptr);
    EXPECT_FALSE(item->Pressed());
    piece->UnlockItem();
    Drag(at + Engine::Vec2{0, 80}, at + Engine::Vec2{-400, 80});
    EXPECT_EQ(item->GetGameObject()->Parent(), strip->MaskTrans());  // back after the release
}

TEST_F(ScrollInfinityTest, RealInputPullsAPieceOutAndReportsWhereItWasLetGo) {
    auto* strip = MakeStrip(4);
    ScrollItemBase* item = Item(strip, 1);
    auto* piece = item->GetComponent<ItemScroll>();
    // The destination (-5, 0) in world units is the screen point given to Drag as (-500, 0)
    // pixels, so the reported distance should be close to zero.
    piece->destination = {-5, 0};
    std::vector<float> distances;
    EventManager::OnEndDragPuzzleItem.Add(this, [&](int id, ItemScroll* p, float d) {
        EXPECT_EQ(id, piece->id);
        EXPECT_EQ(p, piece);
        distances.push_back(d);
    });
    Engine::Vec2 at = ScreenOf(item->GetGameObject());
    Drag(at, Screen({-500, 0}), 8);
    // Exactly one report per release; the check also has to stop the test before distances[0] is
    // read from an empty list.
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_LT(distances[0], 1.0f);
    EXPECT_EQ(item->GetGameObject()->Parent(), strip->MaskTrans());
    EventManager::OnEndDragPuzzleItem.Remove(this);
}

}  // namespace
