// Both puzzles as templates on a plain canvas with a game manager: the back button, the steps
// moved on by the sign's event, and one end of the game with the finished destination.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "game/modes/puzzle/BearMode.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/modes/puzzle/WreathMode.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"
#include "support/MenuWorld.h"

namespace {

// Needs no members of its own, since the recorded events live in locals of the test.
class PuzzleModesTest : public MenuTest::MenuWorldTest {};

TEST_F(PuzzleModesTest, EachPuzzleGoesBackAndFinishesOnceWithItsDestination) {
    world->CreateObject("Game")->AddComponent<GameManager>();
    std::vector<Engine::GameObject*> backs;
    std::vector<Engine::GameObject*> ends;
    std::vector<Engine::GameObject*> items;
    // The handlers are keyed by this and refer to the vectors above, so they are removed at the
    // end of the test, before those go away.
    EventManager::OnBackPanel.Add(this, [&](Engine::GameObject* mode) { backs.push_back(mode); });
    EventManager::OnEndgame.Add(this, [&](Engine::GameObject* mode, bool isDestroy, Engine::GameObject* item) {
        EXPECT_TRUE(isDestroy);
        ends.push_back(mode);
        items.push_back(item);
    });
    for (const char* name : {"BearMode", "WreathMode"}) {
        SCOPED_TRACE(name);
        // Empties the records so that the second puzzle is judged by its own events alone.
        backs.clear(), ends.clear(), items.clear();
        Engine::GameObject* mode = Spawn(name);
        ASSERT_NE(mode, nullptr);
        Frames(1);
        // Both modes are reached through their common base, which lets one loop test them.
        auto* puzzle = mode->GetComponent<StripPuzzleMode>();
        ASSERT_NE(puzzle, nullptr);
        Engine::Vec2 size = puzzle->backBtn->GetGameObject()->Size();
        EXPECT_GE(size.x, 150);
        EXPECT_GE(size.y, 150);
        Tap(ScreenOf(puzzle->backBtn->GetGameObject()));
        EXPECT_EQ(backs, std::vector<Engine::GameObject*>{mode});

        for (int step = 0; step < puzzle->StepCount(); ++step) {
            ItemScroll* piece = puzzle->CurrentPieces().at(0);
            // Raises the drop as an event instead of dragging, with the first piece of the current
            // strip.
            EventManager::OnEndDragPuzzleItem.Invoke(piece->id, piece, 2.5f);
            EventManager::OnNextSession.Invoke();
            EventManager::OnNextSession.Invoke();  // a second one while the strips slide does nothing
            Seconds(1.7f);
            // Exactly one step per round, although OnNextSession was raised twice.
            EXPECT_EQ(puzzle->countEndgame, step + 1);
        }
        ASSERT_EQ(ends, std::vector<Engine::GameObject*>{mode});
        EXPECT_EQ(items[0], puzzle->destination.Get());
        EXPECT_TRUE(items[0]->IsChildOf(mode));
        // One piece is kept in the destination for each step.
        EXPECT_EQ(items[0]->ChildCount(), static_cast<size_t>(puzzle->StepCount()));
        // The events are shared by the whole program, so the first puzzle has to be gone before
        // the next one raises them.
        world->Destroy(mode);
        Frames(1);
    }
    EventManager::OnBackPanel.Remove(this);
    EventManager::OnEndgame.Remove(this);
}

}  // namespace
