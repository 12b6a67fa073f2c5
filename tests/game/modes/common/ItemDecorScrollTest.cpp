/*
 * Drives a strip of four decoration cells with simulated pointer events. In the fixture the cells
 * start as tap cells holding a sprite; assigning a target image turns one into a drag cell. What a
 * cell does comes back through the EventManager events, which the fixture records in `changed`
 * (ids) and `drops` (distances), while sounds are counted from the clips the silent audio system
 * was asked to start. Pointer events need a frame to be handled, so the helpers run one after
 * every push.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/modes/common/ItemDecorScroll.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "support/GameWorldFixture.h"

namespace {

// A strip of four cells from the decoration templates on the main scene's canvas, and a target
// image 4 units to the right of the strip's middle; driven by pointer.
class ItemDecorScrollTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        world->System<Engine::AudioSystem>().OpenSilent();
        ASSERT_TRUE(world->LoadSceneNow("Main"));
        Frames(2);
        Engine::GameObject* canvas = GUIManager::instance->canvas->GetGameObject();
        strip = world->Instantiate("DecorStrip", canvas);
        ASSERT_NE(strip, nullptr);
        strip->SetPosition({0, 0, 0});
        view = strip->GetComponentInChildren<Engine::ScrollView>();
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject* go = world->Instantiate("DecorCell", view->content.Get());
            cells.push_back(go->GetComponent<ItemDecorScroll>());
            // The id equals the cell's index, so a number in `changed` names the cell directly.
            // The image overload used later takes no id, and the cell keeps this one.
            cells.back()->AssignItem(i, Engine::Sprite::Load("stickers/sticker_" + std::to_string(i)));
        }
        target = world->CreateObject("Target", canvas, true);
        target->SetSizeDelta({200, 200});
        target->SetPosition({4, 1, 0});
        targetImg = target->AddComponent<Engine::Image>();
        Frames(1);
        // Both handlers capture the fixture and are keyed by it, so TearDown has to remove them
        // under the same key before the fixture goes.
        EventManager::OnChangeItem.Add(this, [this](int id) { changed.push_back(id); });
        EventManager::OnDragSuccessItem.Add(this, [this](Engine::GameObject*, float d) { drops.push_back(d); });
    }
    void TearDown() override {
        EventManager::OnChangeItem.Remove(this);
        EventManager::OnDragSuccessItem.Remove(this);
        GameWorldTest::TearDown();
    }
    Engine::Vec2 Screen(Engine::Vec3 p) const { return Engine::ScreenMapping::Of(*world).WorldToScreen(p); }
    Engine::Vec2 Centre(const Engine::GameObject* go) const {
        return Engine::ObjectBounds::ScreenCentre(*go, Engine::ScreenMapping::Of(*world));
    }
    // One event, then one frame: a down and an up are never handled in the same frame.
    void Press(Engine::Vec2 at, Engine::PointerPhase phase) {
        world->System<Engine::Input>().Push({0, phase, at});
        Frames(1);
    }
    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        Press(from, Engine::PointerPhase::Down);
        // Step i lies i/10 of the way, so a drag of -300 pixels moves 30 at a time. The last step
        // is already at `to`, and the release adds no jump.
        for (int i = 1; i <= 10; ++i) Press(from + (to - from) * (i / 10.0f), Engine::PointerPhase::Move);
        Press(to, Engine::PointerPhase::Up);
    }
    void Tap(Engine::Vec2 at) {
        Press(at, Engine::PointerPhase::Down);
        Press(at, Engine::PointerPhase::Up);
    }
    // Counts from the start of the world, so a test that cares about its own clicks takes the
    // count first and compares the difference.
    int Started(const std::string& clip) const {
        int n = 0;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips()) n += s.clip == clip;
        return n;
    }

    Engine::GameObject* strip = nullptr;
    Engine::ScrollView* view = nullptr;
    std::vector<ItemDecorScroll*> cells;
    Engine::GameObject* target = nullptr;
    Engine::Image* targetImg = nullptr;
    std::vector<int> changed;
    std::vector<float> drops;
};

TEST_F(ItemDecorScrollTest, ATapChoosesATapCellButADragCellOnlyAnswersItsDrag) {
    int clicksBefore = Started("sfx_click");
    Tap(Centre(cells[1]->GetGameObject()));
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(Started("sfx_click"), clicksBefore + 1);
    EXPECT_FALSE(cells[1]->canClick);  // its punch runs

    // A target on show keeps its colours; one not shown yet waits as an invisible silhouette.
    cells[2]->AssignItem(targetImg);
    EXPECT_EQ(targetImg->GetColor().a, 1);
    // The cuff is switched off before it is assigned, which makes it the case of a target not
    // shown yet. The assignment switches it on, and zero alpha is what keeps it unseen.
    Engine::GameObject* cuff = world->CreateObject("Cuff", target, true);
    auto* cuffImg = cuff->AddComponent<Engine::Image>();
    cuff->SetActive(false);
    cells[3]->AssignItem(cuffImg);
    EXPECT_TRUE(cuff->ActiveSelf());
    EXPECT_EQ(cuffImg->GetColor().a, 0);
    EXPECT_EQ(cuffImg->GetColor().r, 0);
    Tap(Centre(cells[2]->GetGameObject()));
    // Still just the 1 from the first tap: the tap on cell 2, now a drag cell, raised nothing.
    EXPECT_EQ(changed, std::vector<int>{1});
}

TEST_F(ItemDecorScrollTest, AFarDropStillFinishesAndTheCellComesBackLastWithTheCorrectSound) {
    for (ItemDecorScroll* c : cells) c->AssignItem(targetImg);
    Engine::GameObject* cell = cells[0]->GetGameObject();
    // The target stands at (4, 1), so this point is about 12.4 units away (12 across, 3 up), far
    // over the 3 checked below.
    Engine::Vec2 farAway = Screen({-8, 4, 0});
    Drag(Centre(cell), farAway);
    EXPECT_EQ(changed, std::vector<int>{0});
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_GT(drops[0], 3);
    // The cell is hidden right after the drop and returns to the strip within the next 40 frames.
    EXPECT_FALSE(cell->ActiveSelf());
    Frames(40);
    EXPECT_TRUE(cell->ActiveSelf());
    EXPECT_EQ(cell->Parent(), view->content.Get());
    // Coming back last changes the order of the cells, so the next drag asks for the centre of
    // cell 1 afresh instead of using an earlier position.
    EXPECT_EQ(view->content->Children().back().get(), cell);
    EXPECT_EQ(Started("sfx_correct"), 1);
    EXPECT_NEAR(targetImg->GetColor().r, 1, 1e-3f);
    EXPECT_NEAR(targetImg->GetColor().a, 1, 1e-3f);
    // A drop on the target measures its planar distance.
    Drag(Centre(cells[1]->GetGameObject()), Screen({4.5f, 1, 0}));
    ASSERT_EQ(drops.size(), 2u);
    // From (4.5, 1) to (4, 1) is 0.5. The list keeps the first drop, so this one is at index 1.
    EXPECT_NEAR(drops[1], 0.5f, 0.05f);
}

TEST_F(ItemDecorScrollTest, LockedAndTapCellsHandTheirDragsToTheStrip) {
    int clicksBefore = Started("sfx_click");
    cells[0]->AssignItem(targetImg);
    cells[0]->LockItem();
    // An unlock of a tap cell (a parked strip's) lets nothing be dragged out of it.
    cells[1]->UnlockItem();
    // canDrag alone does not make a cell draggable: this one has no target image, and its drag
    // must still scroll the strip.
    EXPECT_TRUE(cells[1]->canDrag);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        Engine::GameObject* cell = cells[static_cast<size_t>(k)]->GetGameObject();
        Engine::GameObject* parentBefore = cell->Parent();
        float left = view->ContentLeft();
        // The drag goes sideways, along the strip. The content's left edge must move while the
        // cell keeps its parent and raises neither event.
        Drag(Centre(cell), Centre(cell) + Engine::Vec2{-300, 0});
        EXPECT_TRUE(changed.empty());
        EXPECT_TRUE(drops.empty());
        EXPECT_EQ(cell->Parent(), parentBefore);
        EXPECT_NE(view->ContentLeft(), left);
        // Lets the strip run on for 90 frames, so that movement left from this drag is less likely
        // to pass for an answer to the next one.
        Frames(90);
    }
    // Letting go after a drag is not a tap, even on the tap cell, so no click is heard.
    EXPECT_EQ(Started("sfx_click"), clicksBefore);
}

TEST_F(ItemDecorScrollTest, TheLockOpensThePromptAndOnlyACellStillListeningIsUnlocked) {
    for (ItemDecorScroll* c : cells) c->AssignItem(targetImg);
    // A dropped cell's listening ends with its drop: a later unlock of its id passes it by.
    Drag(Centre(cells[2]->GetGameObject()), Screen({4, 1, 0}));
    Frames(40);
    ASSERT_EQ(drops.size(), 1u);
    // Cell 2 is locked again along with the others, though it no longer listens. That makes the
    // two cases differ in their listening and not in their lock.
    for (ItemDecorScroll* c : cells) c->LockItem();
    // Raising the event by hand stands for a watched ad; its argument is the id of the item to
    // unlock.
    EventManager::OnWatchAds.Invoke(2);
    EXPECT_TRUE(cells[2]->Locked());

    GUIManager* gui = GUIManager::instance.Get();
    Tap(Centre(cells[3]->lockBtn->GetGameObject()));
    EXPECT_TRUE(gui->adsPanel->GetGameObject()->ActiveInHierarchy());
    // The id picks out cell 3. Cell 1 has not been dropped but has another id, so it stays locked.
    EventManager::OnWatchAds.Invoke(3);
    EXPECT_FALSE(cells[3]->Locked());
    EXPECT_TRUE(cells[3]->canDrag);
    EXPECT_TRUE(cells[1]->Locked());
    EXPECT_TRUE(gui->giftPanel->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
