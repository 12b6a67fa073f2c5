/*
 * Checks which object a pointer at a given point reaches, without pressing anything. A table of
 * small scenes covers masks, turned rects, sibling and canvas order, and the settings that let a
 * pointer through; each scene gets a new world and is hit straight after it is built. A second
 * test asks the EventSystem in screen pixels on a 4:3 screen.
 */
#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

using namespace Engine;

namespace {

class HitTest : public UiTest::UiWorldTest {};

TEST_F(HitTest, TopmostRaycastTargetUnderThePoint) {
    struct Case {
        const char* name;
        std::function<void()> build;
        Vec2 point;  // canvas units
        const char* expected;
    };
    const Case cases[] = {
        {"a child inside its mask is hit",
         [&] {
             GameObject* mask = Box("Mask", {0, 0}, {200, 200});
             mask->AddComponent<RectMask>();
             Box("Inside", {0, 0}, {100, 100}, mask);
         },
         {0, 0},
         "Inside"},
        {"a child outside its mask is not hit",
         [&] {
             // The child spans 250 to 350, wholly outside the mask's -100 to 100.
             GameObject* mask = Box("Mask", {0, 0}, {200, 200});
             mask->AddComponent<RectMask>();
             Box("Outside", {300, 0}, {100, 100}, mask);
         },
         {300, 0},
         ""},
        {"a rect turned about z is hit inside its turned outline",
         [&] {
             // Turned by 90 degrees the 200 by 20 strip covers -10 to 10 across and -100 to 100
             // up, so {0, 80} is inside it and {80, 0}, used in the next case, is not.
             Box("Turned", {0, 0}, {200, 20})->SetLocalEulerAngles({0, 0, 90});
         },
         {0, 80},
         "Turned"},
        {"a rect turned about z is missed where it was before the turn",
         [&] {
             Box("Turned", {0, 0}, {200, 20})->SetLocalEulerAngles({0, 0, 90});
         },
         {80, 0},
         ""},
        {"a rect turned 80 degrees about x is foreshortened (inside)",
         [&] {
             // 200 * cos(80 degrees) is about 34.7, so the door reaches 17.4 above and below its
             // middle: 10 hits and 50 misses.
             Box("Door", {0, 0}, {200, 200})->SetLocalEulerAngles({80, 0, 0});
         },
         {0, 10},
         "Door"},
        {"a rect turned 80 degrees about x is foreshortened (outside)",
         [&] {
             Box("Door", {0, 0}, {200, 200})->SetLocalEulerAngles({80, 0, 0});
         },
         {0, 50},
         ""},
        {"a mirrored rect is still hit",
         [&] {
             // The half turn shows the picture's back, which must not stop it from being hit.
             Box("Mirrored", {200, 0}, {100, 100})->SetLocalEulerAngles({0, 180, 0});
         },
         {230, 0},
         "Mirrored"},
        {"the later sibling wins",
         [&] {
             Box("A", {0, 0}, {200, 200});
             // A spans -100 to 100 and B -50 to 150. They overlap at 25, where the later one wins;
             // at -90, in the next case, A is alone.
             Box("B", {50, 0}, {200, 200});
         },
         {25, 0},
         "B"},
        {"the earlier sibling is hit where the later one is not",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {50, 0}, {200, 200});
         },
         {-90, 0},
         "A"},
        {"a child is on top of its parent",
         [&] {
             Box("Child", {0, 0}, {50, 50}, Box("Parent", {0, 0}, {200, 200}));
         },
         {0, 0},
         "Child"},
        {"an inactive object is not hit",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {200, 200})->SetActive(false);
         },
         {0, 0},
         "A"},
        {"a graphic that is no raycast target lets the pointer through",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {200, 200})->GetComponent<Image>()->raycastTarget = false;
         },
         {0, 0},
         "A"},
        {"a canvas group that blocks no raycasts lets the pointer through",
         [&] {
             Box("A", {0, 0}, {200, 200});
             GameObject* b = Box("B", {0, 0}, {200, 200});
             b->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             // The group sits on B but must also let the pointer through C, its child.
             Box("C", {0, 0}, {100, 100}, b);
         },
         {0, 0},
         "A"},
        {"a canvas of higher sorting order is on top though it comes first",
         [&] {
             GameObject* front = world->CreateObject("Front", nullptr, true);
             // Put first among the siblings so that hierarchy order and sorting order disagree.
             front->SetSiblingIndex(0);
             front->AddComponent<Canvas>()->sortingOrder = 1;
             Box("OnFront", {0, 0}, {100, 100}, front);
             Box("OnMain", {0, 0}, {100, 100});
         },
         {0, 0},
         "OnFront"},
    };
    for (const Case& c : cases) {
        // Called by hand because gtest runs them once per test, not once per case.
        TearDown();
        SetUp();
        c.build();
        EXPECT_EQ(HitName(c.point), c.expected) << c.name;
    }
}

TEST_F(HitTest, FollowsTheScreenAt4By3) {
    // Set before the frame, so that the frame already runs with the narrower screen.
    world->App().screenWidth = 1440;
    Box("LeftEdge", {-700, 0}, {40, 40});
    Frame();
    // Raycast takes pixels. The middle is at 720, so the box spans 720 - 720 = 0 to 720 - 680 =
    // 40: pixel 20 is inside and pixel 80 outside.
    EXPECT_NE(world->System<EventSystem>().Raycast({20, 540}), nullptr);
    EXPECT_EQ(world->System<EventSystem>().Raycast({80, 540}), nullptr);
}

}  // namespace
