/*
 * Checks the rules by which decoration modes accept or refuse a picture: where a sock may be
 * tapped, how densely and how often a ball is stamped, how near a sticker must be dropped, and
 * what happens when the ornament data is too short. The main scene is loaded first because Make
 * puts the mode under the canvas of its GUIManager. The tests then call the decor objects directly
 * with world positions and set the step by hand, so no pointer input is involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/modes/common/ItemDecorScroll.h"
#include "game/modes/decoration/BallDecor.h"
#include "game/modes/decoration/HangMockMode.h"
#include "game/modes/decoration/SockDecor.h"
#include "game/modes/decoration/SockMode.h"
#include "game/shell/GUIManager.h"
#include "support/GameWorldFixture.h"

namespace {

// A decoration mode from its real template on the main scene's canvas.
class DecorObjectTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        world->System<Engine::AudioSystem>().OpenSilent();
        ASSERT_TRUE(world->LoadSceneNow("Main"));
        Frames(2);
    }
    template <class Mode>
    Mode* Make(const std::string& name) {
        // Needs the scene from SetUp, which supplies GUIManager::instance. A template that fails
        // to load gives null, which the tests assert against.
        Engine::GameObject* go = world->Instantiate(name, GUIManager::instance->canvas->GetGameObject());
        Frames(75);  // the first strip has slid in
        return go ? go->GetComponent<Mode>() : nullptr;
    }
    size_t ZoneCount(DecorModeBase* mode) { return mode->itemZone->ChildCount(); }
};

TEST_F(DecorObjectTest, TheSocksStickerZoneRefusesOnlyTapsStrictlyLeftOfAndAboveItsCorner) {
    auto* sock = Make<SockMode>("SockMode");
    ASSERT_NE(sock, nullptr);
    SockDecor* decor = sock->ballDecor.Get();
    decor->ChangeSticker(Engine::Sprite::Load("stickers/sticker_0"), 0.5f, true);
    // Sets the corner at x -1, y -2.5 that the cases below are measured from.
    decor->AssignItem({-1, -2.5f});
    struct Case {
        Engine::Vec3 at;
        bool placed;
    };
    // A tap is refused only if x < -1 and y > -2.5 both hold. (-1.01, -2.4) meets both; (-1, -2.4)
    // lies on the vertical edge and (-1.01, -2.5) on the horizontal one, so both are accepted.
    const Case cases[] = {
        {{-1.01f, -2.4f, 0}, false}, {{-3, 2, 0}, false},        {{-1, -2.4f, 0}, true},
        {{-1.01f, -2.5f, 0}, true},  {{-1.01f, -2.6f, 0}, true}, {{0.5f, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        size_t before = ZoneCount(sock);
        Engine::GameObject* stamp = decor->TapAt(c.at);
        EXPECT_EQ(stamp != nullptr, c.placed);
        EXPECT_EQ(ZoneCount(sock), before + (c.placed ? 1 : 0));
        if (stamp) {
            // The stamp takes the scale handed to ChangeSticker.
            EXPECT_NEAR(stamp->LocalScale().x, 0.5f, 1e-5f);
        }
    }
    // Without isLimited the sock takes two stamps only.
    decor->ChangeSticker(Engine::Sprite::Load("stickers/sticker_1"), 0.5f, false);
    // Four of the six cases have already left a stamp, so the limit of two is used up; the
    // position itself, right of the corner, would be allowed.
    EXPECT_EQ(decor->TapAt({1, 0, 0}), nullptr);
}

TEST_F(DecorObjectTest, StampsComeEveryWorldUnitAtMost150PerChoiceAndStopWithTheGame) {
    auto* hang = Make<HangMockMode>("HangMockMode");
    ASSERT_NE(hang, nullptr);
    BallDecor* ball = hang->ballDecor.Get();
    EXPECT_EQ(ball->StampAt({0.5f, 0.5f, 0}), nullptr);  // nothing chosen yet
    ball->ChangeLighting(Engine::Sprite::Load("decoration/ornament/light_0"), true);
    // The distance is about 0.92, the root of 0.36 + 0.49.
    EXPECT_EQ(ball->StampAt({0.6f, 0.7f, 0}), nullptr);  // within 1.0 of the origin
    EXPECT_NE(ball->StampAt({1.0f, 0, 0}), nullptr);     // exactly 1.0 away
    // Only 0.99 from the stamp at x 1, while x 2 on the next line is exactly 1.0 away. The
    // distance counts from the last stamp placed, not the last try: (1, 0) was accepted though
    // only about 0.81 from the refused (0.6, 0.7).
    EXPECT_EQ(ball->StampAt({1.99f, 0, 0}), nullptr);
    EXPECT_NE(ball->StampAt({2.0f, 0, 0}), nullptr);
    int placed = ball->countInit;
    // Jumping between x -3 and 3 keeps successive tries at least 6 apart, so spacing refuses none
    // of them and only the cap can stop the count.
    for (int i = 0; i < 400; ++i) ball->StampAt({static_cast<float>(i % 2 ? 3 : -3), static_cast<float>(i % 7), 0});
    EXPECT_EQ(ball->countInit, 150);
    EXPECT_GT(ball->countInit, placed);
    // A new choice allows 150 more.
    ball->ChangeLighting(Engine::Sprite::Load("decoration/ornament/decor_1"), false);
    EXPECT_NE(ball->StampAt({-3, -3, 0}), nullptr);
    // The end of the game closes both ways of placing, dragged stamps and single taps.
    ball->OnEndGame();
    EXPECT_EQ(ball->StampAt({3, 3, 0}), nullptr);
    EXPECT_EQ(ball->TapAt({0, 0, 0}), nullptr);
}

TEST_F(DecorObjectTest, AStickerDropCountsWithinThreeUnitsOfItsTargetAndTheCopyIsAPlainPicture) {
    auto* hang = Make<HangMockMode>("HangMockMode");
    ASSERT_NE(hang, nullptr);
    // Jumps straight to the sticker step instead of playing the earlier ones.
    hang->countSession = static_cast<int>(DecorModeType::DecorSticker);
    ItemDecorScroll* cell = hang->CellWithId(0);
    ASSERT_NE(cell, nullptr);
    Engine::GameObject* ball = hang->ballDecor->GetGameObject();
    // The limit is inclusive: 3.0 still places a copy, 3.01 does not.
    for (auto [distance, placed] : {std::pair{3.0f, true}, {3.01f, false}, {0.0f, true}}) {
        size_t before = ball->ChildCount();
        hang->GetDragSuccess(cell->GetGameObject(), distance);
        EXPECT_EQ(ball->ChildCount(), before + (placed ? 1 : 0)) << distance;
    }
    // The newest child is the copy from the last drop. Without the scroll component and as no
    // raycast target, it cannot be dragged like a cell or catch touches meant for what lies
    // beneath.
    Engine::GameObject* copy = ball->Children().back().get();
    EXPECT_EQ(copy->GetComponent<ItemDecorScroll>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<Engine::Image>()->raycastTarget);
    // Not in another step.
    hang->countSession = 3;
    size_t before = ball->ChildCount();
    // Distance 0 would count in the sticker step, so only the step can be the reason for refusing.
    hang->GetDragSuccess(cell->GetGameObject(), 0);
    EXPECT_EQ(ball->ChildCount(), before);
}

TEST_F(DecorObjectTest, AnOrnamentAssetWithFewerShapesIsLoggedNotReadPastItsEnd) {
    auto* hang = Make<HangMockMode>("HangMockMode");
    ASSERT_NE(hang, nullptr);
    // Builds separate data with just the first two shapes and swaps the pointer, leaving the data
    // the mode loaded unchanged.
    auto shortData = std::make_shared<HangMockDataSO>();
    shortData->ballTypeSprites = hang->dataSO->ballTypeSprites;
    shortData->pencilSprites = hang->dataSO->pencilSprites;
    shortData->ballType.assign(hang->dataSO->ballType.begin(), hang->dataSO->ballType.begin() + 2);
    hang->dataSO = shortData;
    hang->countSession = 1;
    // Shape 3 lies beyond the two entries left, whose valid indexes are 0 and 1.
    ASSERT_EQ(hang->curIdxBallType, 3);
    int errors = log.Count(Engine::LogLevel::Error);
    hang->GetChangeItem(0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), errors + 1);
    // A failed change must not be recorded as the current choice; -1 means none.
    EXPECT_EQ(hang->lastIdx, -1);
    hang->GetChangeItem(99);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), errors + 2);
}

}  // namespace
