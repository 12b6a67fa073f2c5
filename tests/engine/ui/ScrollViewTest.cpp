/*
 * Checks a horizontal scroll view: where the layout puts the cells, how far the content may
 * scroll, and how it moves during and after a drag. The fixture nests viewport, content and cells
 * in a strip; the tests then push pointer events, step frames of 1/60 s and compare the content's
 * left edge with the range from RestRange.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

using namespace Engine;

namespace {

// A 600-wide strip of seven 150-wide cells (20 apart, 20 padding): 1210 of content.
class ScrollViewTest : public UiTest::UiWorldTest {
protected:
    void SetUp() override {
        // The base creates the world and the canvas that Box and CreateObject need, so it runs
        // first.
        UiWorldTest::SetUp();
        GameObject* strip = Box("Strip", {0, 0}, {600, 200});
        view = strip->AddComponent<ScrollView>();
        GameObject* viewport = Box("Viewport", {0, 0}, {600, 200}, strip);
        viewport->AddComponent<RectMask>();
        content = world->CreateObject("Content", viewport, true);
        RectTransform& r = content->EnsureRect();
        // Anchor and pivot at the left middle put x = 0 at the content's left edge, so cell
        // positions count from there however wide it grows.
        r.anchorMin = r.anchorMax = {0, 0.5f};
        r.pivot = {0, 0.5f};
        r.sizeDelta = {100, 180};
        layout = content->AddComponent<HorizontalLayout>();
        layout->spacing = 20;
        layout->padding = 20;
        for (int i = 0; i < 7; ++i) cells.push_back(Box("Cell" + std::to_string(i), {0, 0}, {150, 150}, content));
        view->content = content;
        view->viewport = viewport;
        // One frame lets the layout widen the content from its starting 100 to 1210 before a test
        // reads it.
        Frame();
    }
    float CellX(int i) const { return cells[static_cast<size_t>(i)]->LocalPosition().x; }

    ScrollView* view = nullptr;
    GameObject* content = nullptr;
    HorizontalLayout* layout = nullptr;
    std::vector<GameObject*> cells;
};

TEST_F(ScrollViewTest, CellsLieInSiblingOrderAndACellPutBackLastGoesToTheEnd) {
    EXPECT_NEAR(content->Size().x, 20 + 7 * 150 + 6 * 20 + 20, 0.01f);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(CellX(i), 20 + 75 + i * 170, 0.01f) << i;
    cells[1]->SetAsLastSibling();
    Frame();
    // Cell 2 moves up into slot 1 at 265, and cell 1 takes slot 6 at 1115.
    EXPECT_NEAR(CellX(2), 20 + 75 + 170, 0.01f);
    EXPECT_NEAR(CellX(1), 20 + 75 + 6 * 170, 0.01f);
    // A half-size cell turned by 90 degrees takes its scaled height.
    cells[0]->SetLocalScale({0.5f, 0.5f, 1});
    cells[0]->SetLocalEulerAngles({0, 0, 90});
    Frame();
    // Cell 0 now takes 150 * 0.5 = 75, so cell 2 is centred at 190.
    EXPECT_NEAR(CellX(2), 20 + 75 + 20 + 75, 0.01f);
}

TEST_F(ScrollViewTest, ADragScrollsAndPastTheEndTheContentSpringsBack) {
    float lo, hi;
    view->RestRange(lo, hi);
    // The strip is centred, so its left edge is at -300; the 610 units that do not fit put lo at
    // -910.
    EXPECT_NEAR(hi, -300, 0.01f);
    EXPECT_NEAR(lo, -300 - (1210 - 600), 0.01f);
    float start = view->ContentLeft();
    Down({200, 0});
    Frame();
    for (float x = 180; x >= -100; x -= 20) {
        MoveTo({x, 0});
        Frame();
    }
    EXPECT_LT(view->ContentLeft(), start - 200);
    // Dragged right past the start, it gives less than the finger moved.
    for (float x = -80; x <= 500; x += 40) {
        MoveTo({x, 0});
        Frame();
    }
    float stretched = view->ContentLeft();
    EXPECT_GT(stretched, hi);
    EXPECT_LT(stretched - hi, 300);
    Up({500, 0});
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_NEAR(view->ContentLeft(), hi, 0.5f);
}

TEST_F(ScrollViewTest, AFlickKeepsScrollingAfterTheFingerLeaves) {
    Down({250, 0});
    Frame();
    // The finger moves 30 units a frame, or 1800 a second.
    for (float x = 220; x >= 100; x -= 30) {
        MoveTo({x, 0});
        Frame();
    }
    Up({100, 0});
    Frame();
    // Read after the frame that handles the release, so further travel is the content's own
    // motion.
    float released = view->ContentLeft();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LT(view->ContentLeft(), released - 20);
    // About 6.7 s, enough for the speed to reach exactly 0.
    for (int i = 0; i < 400; ++i) Frame();
    float lo, hi;
    view->RestRange(lo, hi);
    EXPECT_GE(view->ContentLeft(), lo - 0.5f);
    EXPECT_EQ(view->Velocity(), 0);
}

}  // namespace
