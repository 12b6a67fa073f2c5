/*
 * Checks that the stored record of what pointers can hit does not answer for a UI that has changed
 * since. The record is reached through the EventSystem and is made by a draw or by a hit test;
 * Current tells whether it still fits the world and the screen. The table test builds a scene,
 * hits a point, changes something and hits again, for both ways of making the record. The other
 * tests ask Current directly, and send a tap after a change made since the last draw.
 */
#include <functional>
#include <memory>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectMask.h"
#include "support/RecordingRenderer.h"

using namespace Engine;

namespace {

class HitIndex : public UiTest::UiWorldTest {
protected:
    // What the display would do: draw the world, which records what pointers can hit.
    void Draw() {
        // The renderer can go as soon as the draw is done, since the record is kept with the
        // world's EventSystem.
        DrawTest::RecordingRenderer renderer(1920, 1080);
        CanvasRenderer::Draw(*world, renderer, ScreenMapping(1920, 1080));
    }
};

// Every case hits once (so that a record of the UI exists), changes something, and hits again:
// the second answer must be the one a fresh walk of the UI gives. Once with the record the hit
// test made itself, once with the one a draw made.
TEST_F(HitIndex, AHitAfterAChangeSeesTheChange) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::function<void()> change;
        Vec2 point;  // canvas units
        const char* before;
        const char* after;
    };
    // Looks the object up at the time of the call, through the canvas of that moment. The table is
    // built once but each case runs in a new world, so a pointer taken while building the table
    // would dangle.
    auto object = [&](const char* name) { return canvas->GetWorld().ActiveScene().Root().Find(name); };
    const Case cases[] = {
        {"a box moved under the point",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {400, 0}, {100, 100});
         },
         [&] {
             object("B")->SetAnchoredPosition({0, 0});
         },
         {0, 0},
         "A",
         "B"},
        {"a parent moved carries its child under the point",
         [&] {
             // The child's own position stays {0, 0} within its parent, so it moves on the screen
             // without any change to its own fields.
             Box("Child", {0, 0}, {50, 50}, Box("Parent", {400, 0}, {100, 100}));
         },
         [&] {
             object("Parent")->SetAnchoredPosition({0, 0});
         },
         {0, 0},
         "",
         "Child"},
        {"a parent resized stretches its child under the point",
         [&] {
             // Anchors on the parent's corners and a zero size delta give the child its parent's
             // size. At 100 wide it ends at 50, short of the point at 150; at 400 wide it ends at
             // 200. The parent is no raycast target, so it cannot answer in the child's place.
             GameObject* child = Box("Child", {0, 0}, {0, 0}, Box("Parent", {0, 0}, {100, 100}));
             child->EnsureRect().anchorMin = {0, 0};
             child->EnsureRect().anchorMax = {1, 1};
             object("Parent")->GetComponent<Image>()->raycastTarget = false;
         },
         [&] {
             object("Parent")->EnsureRect().sizeDelta = {400, 100};
         },
         {150, 0},
         "",
         "Child"},
        {"a box activated",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100})->SetActive(false);
         },
         [&] { object("B")->SetActive(true); },
         {0, 0},
         "A",
         "B"},
        {"a box deactivated",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] { object("B")->SetActive(false); },
         {0, 0},
         "B",
         "A"},
        {"a box created",
         [&] {
             Box("A", {0, 0}, {200, 200});
         },
         [&] {
             Box("B", {0, 0}, {100, 100});
         },
         {0, 0},
         "A",
         "B"},
        {"a box destroyed",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] {
             // A frame runs between the destroy and the second hit, so the case says nothing about
             // a hit made before that frame.
             world->Destroy(object("B"));
             Frame();
         },
         {0, 0},
         "B",
         "A"},
        {"an image destroyed",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] {
             // The object and its rect stay; without the Image nothing on it can be hit.
             world->Destroy(object("B")->GetComponent<Image>());
             Frame();
         },
         {0, 0},
         "B",
         "A"},
        {"an image disabled",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] { object("B")->GetComponent<Image>()->SetEnabled(false); },
         {0, 0},
         "B",
         "A"},
        {"an image enabled",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100})->GetComponent<Image>()->SetEnabled(false);
         },
         [&] { object("B")->GetComponent<Image>()->SetEnabled(true); },
         {0, 0},
         "A",
         "B"},
        {"raycast target switched off",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] { object("B")->GetComponent<Image>()->raycastTarget = false; },
         {0, 0},
         "B",
         "A"},
        {"raycast target switched on",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100})->GetComponent<Image>()->raycastTarget = false;
         },
         [&] { object("B")->GetComponent<Image>()->raycastTarget = true; },
         {0, 0},
         "A",
         "B"},
        {"a canvas group stops blocking raycasts",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100})->AddComponent<CanvasGroup>();
         },
         [&] { object("B")->GetComponent<CanvasGroup>()->blocksRaycasts = false; },
         {0, 0},
         "B",
         "A"},
        {"an inner group ignoring its parents blocks again",
         [&] {
             Box("A", {0, 0}, {200, 200});
             GameObject* outer = Box("Outer", {0, 0}, {100, 100});
             // Outer's group lets pointers through for everything below it, so Inner is passed
             // over although its own group blocks. Once Inner ignores its parents, its own setting
             // decides.
             outer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             Box("Inner", {0, 0}, {50, 50}, outer)->AddComponent<CanvasGroup>();
         },
         [&] { object("Inner")->GetComponent<CanvasGroup>()->ignoreParentGroups = true; },
         {0, 0},
         "A",
         "Inner"},
        {"a canvas group added",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] { object("B")->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {0, 0},
         "B",
         "A"},
        {"a mask switched on hides a child outside it",
         [&] {
             // The mask spans -100 to 100 and the child 250 to 350, so at 300 the child can be hit
             // only while the mask is off, and the mask's own picture is never in the way.
             GameObject* mask = Box("Mask", {0, 0}, {200, 200});
             mask->AddComponent<RectMask>()->SetEnabled(false);
             Box("Outside", {300, 0}, {100, 100}, mask);
         },
         [&] { object("Mask")->GetComponent<RectMask>()->SetEnabled(true); },
         {300, 0},
         "Outside",
         ""},
        {"a mask switched off shows a child outside it",
         [&] {
             GameObject* mask = Box("Mask", {0, 0}, {200, 200});
             mask->AddComponent<RectMask>();
             Box("Outside", {300, 0}, {100, 100}, mask);
         },
         [&] { object("Mask")->GetComponent<RectMask>()->SetEnabled(false); },
         {300, 0},
         "",
         "Outside"},
        {"the lower sibling raised",
         [&] {
             Box("A", {0, 0}, {200, 200});
             Box("B", {0, 0}, {100, 100});
         },
         [&] { object("A")->SetAsLastSibling(); },
         {0, 0},
         "B",
         "A"},
        {"a canvas sorted to the front",
         [&] {
             GameObject* front = world->CreateObject("Front", nullptr, true);
             front->AddComponent<Canvas>()->sortingOrder = -1;
             Box("OnFront", {0, 0}, {100, 100}, front);
             Box("OnMain", {0, 0}, {100, 100});
         },
         [&] { object("Front")->GetComponent<Canvas>()->sortingOrder = 1; },
         {0, 0},
         "OnMain",
         "OnFront"},
        {"a canvas disabled",
         [&] {
             GameObject* front = world->CreateObject("Front", nullptr, true);
             front->AddComponent<Canvas>()->sortingOrder = 1;
             Box("OnFront", {0, 0}, {100, 100}, front);
             Box("OnMain", {0, 0}, {100, 100});
         },
         [&] { object("Front")->GetComponent<Canvas>()->SetEnabled(false); },
         {0, 0},
         "OnFront",
         "OnMain"},
        {"the screen made narrower",
         [&] {
             // On a 1920 wide screen the point is pixel 960 - 940 = 20. On a 1440 wide one the
             // middle is 720, so the same pixel lies at 20 - 720 = -700, the centre of the box.
             Box("LeftEdge", {-700, 0}, {40, 40});
         },
         [&] {
             world->App().screenWidth = 1440;
             Frame();
         },
         {-940, 0},
         "",
         "LeftEdge"},
        {"a point off the screen",
         [&] {
             // The screen ends at -960, so the point is 40 units outside it while the box, from
             // -1100 to -900, is partly visible. Nothing changes between the hits: both kinds of
             // record must keep the part that lies off the screen.
             Box("Off", {-1000, 0}, {200, 200});
         },
         [] {},
         {-1000, 0},
         "Off",
         "Off"},
    };
    for (bool drawn : {false, true}) {
        for (const Case& c : cases) {
            // gtest calls SetUp and TearDown once around the whole test, so the loop calls them
            // itself to give each case a new world. Starting with TearDown keeps the calls in
            // pairs.
            TearDown();
            SetUp();
            c.build();
            Frame();
            if (drawn) Draw();
            EXPECT_EQ(HitName(c.point), c.before) << c.name << (drawn ? " (drawn)" : "");
            // Drawn again after the first hit, so that the last step before the change is a draw
            // and not a hit test.
            if (drawn) Draw();
            c.change();
            EXPECT_EQ(HitName(c.point), c.after) << c.name << (drawn ? " (drawn)" : "");
        }
    }
}

TEST_F(HitIndex, TheDrawLeavesARecordThatNeedsNoWalkUntilSomethingChanges) {
    GameObject* box = Box("A", {0, 0}, {200, 200});
    Frame();
    auto& events = world->System<EventSystem>();
    // Must be the same size as in Draw, because a record is judged against the screen as well as
    // the world.
    ScreenMapping screen(1920, 1080);
    EXPECT_FALSE(events.Hits().Current(*world, screen));
    Draw();
    EXPECT_TRUE(events.Hits().Current(*world, screen));
    Frame();  // a frame in which nothing changes keeps it
    EXPECT_TRUE(events.Hits().Current(*world, screen));
    // No frame runs after the move: the record has to count as outdated at once.
    box->SetAnchoredPosition({10, 0});
    EXPECT_FALSE(events.Hits().Current(*world, screen));
}

TEST_F(HitIndex, AButtonShownInTheFrameBeforeATapTakesTheClick) {
    Record(Box("Back", {0, 0}, {400, 400}));
    Frame();
    Draw();
    Tap({0, 0});
    GameObject* front = Box("Front", {0, 0}, {100, 100});
    Record(front);
    // Inactive during the next draw, so the record that draw leaves cannot offer Front as a
    // target.
    front->SetActive(false);
    Frame();
    Draw();
    front->SetActive(true);  // in the frame after the last draw, before the tap
    Tap({0, 0});
    // The first three entries come from the tap before Front existed. In the second tap Front must
    // get the press as well as the click, though Back lies under the same point.
    EXPECT_EQ(
        log, (std::vector<std::string>{"Back.Down", "Back.Up", "Back.Click", "Front.Down", "Front.Up", "Front.Click"}));
}

}  // namespace
