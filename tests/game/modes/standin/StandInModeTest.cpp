#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/modes/standin/StandInMode.h"
#include "game/shell/EventManager.h"
#include "support/MenuWorld.h"

namespace {

class StandInModeTest : public MenuTest::MenuWorldTest {};

TEST_F(StandInModeTest, EveryModeGoesBackAndFinishesOnceWithItsItemOrWithout) {
    struct Case {
        const char* name;
        bool passesItem;
    };
    // The stand-in room itself: every table has its real game now (the puzzles' cases are in
    // PuzzleModesTest).
    const Case cases[] = {{"StandInMode", true}};
    std::vector<Engine::GameObject*> backs;
    std::vector<Engine::GameObject*> items;
    std::vector<Engine::GameObject*> ends;
    EventManager::OnBackPanel.Add(this, [&](Engine::GameObject* mode) { backs.push_back(mode); });
    EventManager::OnEndgame.Add(this, [&](Engine::GameObject* mode, bool isDestroy, Engine::GameObject* item) {
        EXPECT_TRUE(isDestroy);
        ends.push_back(mode);
        // Stored at the same index as the mode in ends, so items[0] belongs to the first finish.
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
        // The second tap must raise nothing, so ends still holds one entry.
        Tap(ScreenOf(standIn->finishBtn->GetGameObject()));
        ASSERT_EQ(ends, std::vector<Engine::GameObject*>{mode});
        if (c.passesItem) {
            ASSERT_NE(items[0], nullptr);
            // The item has to sit under the mode's own object.
            EXPECT_TRUE(items[0]->IsChildOf(mode));
        } else {
            EXPECT_EQ(items[0], nullptr);
        }
        // The listeners only record, so the test removes the mode itself.
        world->Destroy(mode);
        Frames(1);
    }
    // The bus outlives this test and the handlers refer to its local lists, so they must be
    // unsubscribed before those lists go.
    EventManager::OnBackPanel.Remove(this);
    EventManager::OnEndgame.Remove(this);
}

}  // namespace
