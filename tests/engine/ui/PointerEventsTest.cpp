/*
 * Plays presses, moves and releases into a small UI and compares the events that arrive with an
 * expected list. Record makes an object write its events to the shared log as name and kind, so
 * the order of entries is checked along with who received them. Steps are parted by Frame calls,
 * which let the queued input be handled before the next step. The later tests cover EventTrigger,
 * and Button with its tint, its selection and the canvas groups above it.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"

using namespace Engine;
using Log = std::vector<std::string>;

namespace {

class PointerEvents : public UiTest::UiWorldTest {};

TEST_F(PointerEvents, TapSendsDownUpAndClickToTheHitObject) {
    Record(Box("A", {0, 0}, {200, 200}));
    Tap({10, 10});
    EXPECT_EQ(log, (Log{"A.Down", "A.Up", "A.Click"}));
}

TEST_F(PointerEvents, EventsGoToTheNearestHandlerUpwards) {
    GameObject* parent = Box("Parent", {0, 0}, {300, 300});
    Record(parent);
    GameObject* middle = Box("Middle", {0, 0}, {200, 200}, parent);
    // A trigger handles only the kinds it has callbacks for: its drag entry does not take the tap.
    middle->AddComponent<EventTrigger>()->AddListener(EventTriggerType::Drag, [](PointerEventData&) {});
    // Leaf is the object hit but handles nothing, so the search goes up past Middle to Parent.
    Box("Leaf", {0, 0}, {100, 100}, middle);
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"Parent.Down", "Parent.Up", "Parent.Click"}));
}

TEST_F(PointerEvents, MovingPastTheDragThresholdCancelsTheClick) {
    struct Case {
        float move;  // screen pixels
        Log expected;
    };
    // The two moves lie just either side of the threshold. Beyond it the release still sends Up,
    // but EndDrag takes the place of Click.
    const Case cases[] = {
        {9, {"A.Down", "A.Up", "A.Click"}},
        {11, {"A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Record(Box("A", {0, 0}, {200, 200}));
        Down({0, 0});
        Frame();
        MoveTo({c.move, 0});
        Frame();
        Up({c.move, 0});
        Frame();
        EXPECT_EQ(log, c.expected) << "moved " << c.move;
    }
}

TEST_F(PointerEvents, DragEventsStayWithTheBeginDragObjectWhenThePointerLeavesIt) {
    Record(Box("A", {-300, 0}, {200, 200}));
    Record(Box("B", {300, 0}, {200, 200}));
    Down({-300, 0});
    Frame();
    // 50 pixels is past the threshold, so this one move brings both BeginDrag and the first Drag.
    MoveTo({-250, 0});
    Frame();
    // The pointer is now over B, yet A gets the rest and B logs nothing.
    MoveTo({300, 0});
    Frame();
    Up({300, 0});
    Frame();
    EXPECT_EQ(log, (Log{"A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.EndDrag"}));
}

TEST_F(PointerEvents, ReleaseOverAnotherObjectIsNoClick) {
    Record(Box("A", {-300, 0}, {200, 200}));
    Record(Box("B", {300, 0}, {200, 200}));
    Down({-300, 0});
    Frame();
    // The pointer jumps with no move in between, so no drag begins. The press still ends on A,
    // which gets its Up without a click.
    Up({300, 0});
    Frame();
    EXPECT_EQ(log, (Log{"A.Down", "A.Up"}));
}

TEST_F(PointerEvents, PressedObjectThatDoesNotDragGetsItsUpWhenTheDragBegins) {
    // The strip takes the drag and the button inside it takes the press, so the two belong to
    // different objects.
    GameObject* strip = Box("Strip", {0, 0}, {600, 200});
    auto* trigger = strip->AddComponent<EventTrigger>();
    trigger->AddListener(EventTriggerType::BeginDrag, [&](PointerEventData&) { log.push_back("Strip.BeginDrag"); });
    GameObject* cell = Box("Cell", {0, 0}, {100, 100}, strip);
    auto* button = cell->AddComponent<Button>();
    button->onClick.AddListener([&] { log.push_back("Cell.Click"); });
    Down({0, 0});
    Frame();
    EXPECT_TRUE(button->IsPressed());
    // 40 is past the threshold but still inside the cell, which reaches to 50. Without the early
    // Up, the release would find the button pressed and under the pointer.
    MoveTo({40, 0});
    Frame();
    EXPECT_FALSE(button->IsPressed());
    Up({40, 0});
    Frame();
    EXPECT_EQ(log, (Log{"Strip.BeginDrag"}));
}

TEST_F(PointerEvents, EventTriggerCallbacksRunInTheOrderAdded) {
    auto* trigger = Box("A", {0, 0}, {200, 200})->AddComponent<EventTrigger>();
    // The name is captured by value because the loop variable is gone by the time the callbacks
    // run.
    for (const char* name : {"first", "second", "third"})
        trigger->AddListener(EventTriggerType::PointerDown, [&, name](PointerEventData&) { log.push_back(name); });
    int removed =
        trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { log.push_back("removed"); });
    trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { log.push_back("click"); });
    // AddListener returned the id that removes this one callback; the others of its kind keep
    // their order.
    trigger->RemoveListener(removed);
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"first", "second", "third", "click"}));
}

TEST_F(PointerEvents, EmptiedEventTriggerEntryKeepsCatchingItsKindUntilRemoved) {
    GameObject* parent = Box("Parent", {0, 0}, {300, 300});
    Record(parent);
    auto* trigger = Box("Child", {0, 0}, {200, 200}, parent)->AddComponent<EventTrigger>();
    int first =
        trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { log.push_back("first"); });
    // The click entry is now empty but still there. In the tap that follows, Down and Up pass the
    // child and reach Parent, while Click stops at the empty entry.
    trigger->RemoveListener(first);
    Tap({0, 0});
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { log.push_back("down"); });
    // Empties the entries without removing them, so the child now catches both presses and clicks
    // in silence.
    trigger->RemoveAllListeners();
    Tap({0, 0});
    // The second press went to the child's down entry, so its release goes there too.
    EXPECT_EQ(log, (Log{"Parent.Down", "Parent.Up"}));
    log.clear();
    // With the entries themselves gone the child handles nothing, and the whole tap reaches Parent
    // again.
    trigger->RemoveEntry(EventTriggerType::PointerClick);
    trigger->RemoveEntry(EventTriggerType::PointerDown);
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"Parent.Down", "Parent.Up", "Parent.Click"}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhenInteractable) {
    struct Case {
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    // Either the button or the group above it is enough to forbid the click.
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        TearDown();
        SetUp();
        GameObject* panel = Box("Panel", {0, 0}, {400, 400});
        panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        auto* button = Box("Button", {0, 0}, {200, 200}, panel)->AddComponent<Button>();
        button->interactable = c.interactable;
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        Tap({0, 0});
        EXPECT_EQ(clicks, c.clicks) << c.interactable << c.groupInteractable;
    }
}

// A button keeps the canvas groups above it between presses; whatever changes them in the frame
// before a tap is seen by that tap.
TEST_F(PointerEvents, ButtonSeesGroupChangesMadeBeforeTheTap) {
    // The steps are plain function pointers, which cannot capture, so what they need is handed to
    // them here.
    struct Scene {
        CanvasGroup *outer, *inner, *locked;
        GameObject *innerPanel, *lockedPanel, *buttonObject;
        World* world;
    };
    using Step = void (*)(Scene&);
    struct Case {
        const char* name;
        Step setUp;
        Step change;
        // Clicks from each tap on its own, not a running total.
        int clicksBefore, clicksAfter;
    };
    const Case cases[] = {
        {"a forbidding group added on the button", [](Scene&) {},
         [](Scene& s) { s.buttonObject->AddComponent<CanvasGroup>()->interactable = false; }, 1, 0},
        {"a group above turned off", [](Scene&) {}, [](Scene& s) { s.inner->interactable = false; }, 1, 0},
        {"moved under a forbidding group", [](Scene&) {},
         [](Scene& s) { s.buttonObject->SetParent(s.lockedPanel, false); }, 1, 0},
        {"moved out from under a forbidding group", [](Scene& s) { s.buttonObject->SetParent(s.lockedPanel, false); },
         [](Scene& s) { s.buttonObject->SetParent(s.innerPanel, false); }, 0, 1},
        {"the forbidding group destroyed", [](Scene& s) { s.inner->interactable = false; },
         [](Scene& s) { s.world->Destroy(s.inner); }, 0, 1},
        {"the forbidding group disabled", [](Scene& s) { s.inner->interactable = false; },
         [](Scene& s) { s.inner->SetEnabled(false); }, 0, 1},
        {"the inner group ignores the forbidding outer one", [](Scene& s) { s.outer->interactable = false; },
         [](Scene& s) { s.inner->ignoreParentGroups = true; }, 0, 1},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The locked panel draws below the others; only the button's picture takes pointers.
        GameObject* lockedPanel = Box("Locked", {0, 0}, {400, 400});
        GameObject* outerPanel = Box("Outer", {0, 0}, {400, 400});
        GameObject* innerPanel = Box("Inner", {0, 0}, {300, 300}, outerPanel);
        GameObject* buttonObject = Box("Button", {0, 0}, {200, 200}, innerPanel);
        // All panels are centred on {0, 0} like the button, so the tap finds the button whichever
        // panel holds it. Switching off their pictures keeps them from catching the tap.
        for (GameObject* panel : {lockedPanel, outerPanel, innerPanel})
            panel->GetComponent<Image>()->raycastTarget = false;
        Scene scene{outerPanel->AddComponent<CanvasGroup>(),
                    innerPanel->AddComponent<CanvasGroup>(),
                    lockedPanel->AddComponent<CanvasGroup>(),
                    innerPanel,
                    lockedPanel,
                    buttonObject,
                    world.get()};
        scene.locked->interactable = false;
        int clicks = 0;
        buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        c.setUp(scene);
        Frame();
        // This tap makes the button look at its groups once, so the second tap would show an
        // answer kept from before the change.
        Tap({0, 0});
        EXPECT_EQ(clicks, c.clicksBefore) << c.name;
        c.change(scene);
        Frame();
        Tap({0, 0});
        // The counter runs on over both taps, so the first tap's clicks are taken off.
        EXPECT_EQ(clicks - c.clicksBefore, c.clicksAfter) << c.name;
    }
}

TEST_F(PointerEvents, PressedButtonIsTintedAndBecomesTheSelectedObject) {
    GameObject* go = Box("Button", {0, 0}, {200, 200});
    auto* button = go->AddComponent<Button>();
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    Down({0, 0});
    Frame();
    EXPECT_EQ(go->GetComponent<Image>()->StateTint(), button->pressedColor);
    // Checked while the pointer is still down: selection comes with the press and does not wait
    // for the click.
    EXPECT_EQ(world->System<EventSystem>().CurrentSelected(), go);
    Up({0, 0});
    Frame();
    EXPECT_EQ(go->GetComponent<Image>()->StateTint(), Color::White());
    // 700 is well outside the button, which ends at 100; a press on nothing clears the selection
    // that the release had left in place.
    Tap({700, 0});
    EXPECT_EQ(world->System<EventSystem>().CurrentSelected(), nullptr);
}

TEST_F(PointerEvents, PointersAreHandledIndependently) {
    Record(Box("A", {-300, 0}, {200, 200}));
    Record(Box("B", {300, 0}, {200, 200}));
    Down({-300, 0}, 1);
    Frame();
    // 20 pixels starts a drag for pointer 1, which must go on while pointer 2 presses and clicks
    // B.
    MoveTo({-280, 0}, 1);
    Down({300, 0}, 2);
    Frame();
    Up({300, 0}, 2);
    MoveTo({-260, 0}, 1);
    Frame();
    Up({-260, 0}, 1);
    Frame();
    // Within a frame the events follow the order of the input: B's Up and Click come before A's
    // second Drag because pointer 2 was released before pointer 1 moved.
    EXPECT_EQ(log,
              (Log{"A.Down", "A.BeginDrag", "A.Drag", "B.Down", "B.Up", "B.Click", "A.Drag", "A.Up", "A.EndDrag"}));
}

TEST_F(PointerEvents, ObjectDestroyedWhilePressedGetsNothingMore) {
    GameObject* a = Box("A", {0, 0}, {200, 200});
    Record(a);
    Down({0, 0});
    Frame();
    world->Destroy(a);
    // The destroyed object gets a frame to go while the pointer is still down, so the release has
    // to cope with a pressed object that no longer exists.
    Frame();
    Up({0, 0});
    Frame();
    EXPECT_EQ(log, (Log{"A.Down"}));
}

}  // namespace
