#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/EventManager.h"
#include "game/shell/MulticastEvent.h"

namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* heard;
    std::function<void(int)> then;  // what GetA does after it is heard
    void GetA(int id) {
        heard->push_back(name + ".A" + std::to_string(id));
        if (then) then(id);
    }
    void GetB(int id) { heard->push_back(name + ".B" + std::to_string(id)); }
    void Fail(int) { throw std::runtime_error("handler failed"); }
};

class EventBusTest : public ::testing::Test {
protected:
    void TearDown() override { EventManager::OnWatchAds.Clear(); }
    std::vector<std::string> heard;
    Listener first{"first", &heard};
    Listener second{"second", &heard};
    Listener third{"third", &heard};
};

TEST_F(EventBusTest, RaisesInSubscriptionOrderAndRemovesExactlyTheGivenObjectAndMethod) {
    auto& bus = EventManager::OnWatchAds;
    bus.Add(&first, &Listener::GetA);
    bus.Add(&first, &Listener::GetB);
    bus.Add(&second, &Listener::GetA);
    bus.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A1", "first.B1", "second.A1"}));

    heard.clear();
    bus.Remove(&first, &Listener::GetB);   // same object, other method stays
    bus.Remove(&second, &Listener::GetB);  // never added: nothing changes
    bus.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A2", "second.A2"}));

    heard.clear();
    bus.Remove(&second, &Listener::GetA);  // same method, other object stays
    bus.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A3"}));
}

TEST_F(EventBusTest, FreeCallbacksAreRemovedByTheirKeyOnly) {
    auto& bus = EventManager::OnWatchAds;
    int keyA = 0, keyB = 0;
    bus.Add(&keyA, [this](int id) { heard.push_back("a" + std::to_string(id)); });
    bus.Add(&first, &Listener::GetA);
    bus.Add(&keyB, [this](int id) { heard.push_back("b" + std::to_string(id)); });
    bus.Remove(&keyA);
    bus.Remove(&first);  // a key, not the object's method: the method stays
    bus.Invoke(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A4", "b4"}));
}

TEST_F(EventBusTest, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    auto& bus = EventManager::OnWatchAds;
    bus.Add(&first, &Listener::GetA);
    bus.Add(&first, &Listener::Fail);
    bus.Add(&second, &Listener::GetA);
    EXPECT_THROW(bus.Invoke(5), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A5"}));
}

TEST_F(EventBusTest, ChangesMadeDuringARaiseTakeEffectFromTheNextRaise) {
    auto& bus = EventManager::OnWatchAds;
    int key = 0;
    bus.Add(&key, [&](int) {
        bus.Remove(&key);
        bus.Remove(&second, &Listener::GetA);
        bus.Add(&second, &Listener::GetB);
    });
    bus.Add(&second, &Listener::GetA);
    bus.Invoke(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"second.A6"}));
    heard.clear();
    bus.Invoke(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"second.B7"}));
}

TEST_F(EventBusTest, MethodsBoundAsTemplateArgumentsKeepOrderAndAreRemovedInTheirOwnForm) {
    auto& bus = EventManager::OnWatchAds;
    bus.Add<&Listener::GetA>(&first);
    bus.Add(&second, &Listener::GetA);
    bus.Add<&Listener::GetB>(&first);
    bus.Remove<&Listener::GetB>(&second);  // never added
    bus.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A1", "second.A1", "first.B1"}));
    heard.clear();
    bus.Remove<&Listener::GetA>(&first);
    bus.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"second.A2", "first.B2"}));
}

TEST_F(EventBusTest, ARaiseInsideARaiseSeesRemovalsMadeBeforeItBeganAndTheListIsCompactedAfter) {
    auto& bus = EventManager::OnWatchAds;
    int key = 0;
    bus.Add(&key, [&](int id) {
        if (id == 1) {
            bus.Remove<&Listener::GetA>(&second);
            bus.Invoke(2);  // begins after the removal: skips second
        }
        if (id == 3) bus.Remove<&Listener::GetA>(&first);
    });
    bus.Add<&Listener::GetA>(&second);
    bus.Add<&Listener::GetA>(&first);
    bus.Invoke(1);  // began before the removal: still calls second
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A2", "second.A1", "first.A1"}));
    EXPECT_EQ(bus.Count(), 2u);

    // A raise that ends by an exception still folds in the removals made during it.
    heard.clear();
    bus.Add<&Listener::Fail>(&second);
    EXPECT_THROW(bus.Invoke(3), std::runtime_error);
    EXPECT_EQ(bus.Count(), 2u);
    bus.Remove<&Listener::Fail>(&second);
    bus.Invoke(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A3"}));
}

// Listeners of one class and method in a row are called together; what one of them does to
// the others still follows the rules of a raise.
TEST_F(EventBusTest, ARunOfOneKindKeepsTheRulesForRemovalsNestedRaisesAndThrows) {
    auto& bus = EventManager::OnWatchAds;
    first.then = [&](int id) {
        if (id == 1) bus.Remove<&Listener::GetA>(&third);  // later in the same run
        if (id == 3) throw std::runtime_error("handler failed");
    };
    second.then = [&](int id) {
        if (id == 1) bus.Invoke(9);  // begins after the removal: skips third
    };
    bus.Add<&Listener::GetA>(&first);
    bus.Add<&Listener::GetA>(&second);
    bus.Add<&Listener::GetA>(&third);
    bus.Add<&Listener::GetB>(&first);
    bus.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A1", "second.A1", "first.A9", "second.A9", "first.B9", "third.A1",
                                               "first.B1"}));
    heard.clear();
    bus.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A2", "second.A2", "first.B2"}));
    heard.clear();
    EXPECT_THROW(bus.Invoke(3), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A3"}));
}

// Handlers added during a raise may move the list more than once while the raise still walks
// the entries it began with (the sanitizer build sees a walk over a freed list).
TEST_F(EventBusTest, AListThatGrowsDuringARaiseIsWalkedToItsEndAsItWas) {
    auto& bus = EventManager::OnWatchAds;
    int key = 0, added = 0;
    first.then = [&](int id) {
        if (id != 1) return;
        for (int i = 0; i < 40; ++i) {
            if (i % 2 == 0) bus.Add(&key, [&](int) { ++added; });
            else bus.Add<&Listener::GetB>(&third);
        }
        bus.Invoke(7);  // sees what was added
        bus.Remove<&Listener::GetA>(&second);
    };
    bus.Add<&Listener::GetA>(&first);
    bus.Add(&key, [this](int id) { heard.push_back("free" + std::to_string(id)); });
    bus.Add<&Listener::GetA>(&second);
    bus.Invoke(1);
    EXPECT_EQ(added, 20);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "third.B7"), 20);
    EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()), (std::vector<std::string>{"free1", "second.A1"}));
    EXPECT_EQ(bus.Count(), 42u);

    heard.clear();
    added = 0;
    bus.Invoke(2);
    EXPECT_EQ(added, 20);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 3),
              (std::vector<std::string>{"first.A2", "free2", "third.B2"}));
}

// A lone handler follows the rules of a raise too.
TEST_F(EventBusTest, ALoneHandlerThatChangesTheListSeesItFromTheNextRaise) {
    auto& bus = EventManager::OnWatchAds;
    first.then = [&](int id) {
        if (id != 1) return;
        bus.Remove<&Listener::GetA>(&first);
        bus.Add<&Listener::GetB>(&second);
        bus.Invoke(2);  // begins after both
    };
    bus.Add<&Listener::GetA>(&first);
    bus.Invoke(1);
    bus.Invoke(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first.A1", "second.B2", "second.B3"}));
    EXPECT_EQ(bus.Count(), 1u);
}

// A bus owned by an object that one of its handlers may destroy (a panel closing itself).
struct BusOwner {
    MulticastEvent<int> bus;
};

// Ending the bus from a handler stops the raise; the handler's own captures stay usable until it
// returns, and nothing of the bus is touched on the way out (the sanitizer build sees it).
TEST_F(EventBusTest, AHandlerThatEndsTheBusStopsTheRaiseWhereverItRuns) {
    enum class Where { Alone, Outermost, Nested, AfterTheListGrew };
    for (Where where : {Where::Alone, Where::Outermost, Where::Nested, Where::AfterTheListGrew}) {
        SCOPED_TRACE(static_cast<int>(where));
        heard.clear();
        auto owner = std::make_unique<BusOwner>();
        auto& bus = owner->bus;
        int key = 0, added = 0;
        if (where == Where::Alone) {
            first.then = [&](int) { owner.reset(); };
            bus.Add<&Listener::GetA>(&first);
            bus.Invoke(1);
            first.then = nullptr;
            EXPECT_EQ(owner, nullptr);
            EXPECT_EQ(heard, (std::vector<std::string>{"first.A1"}));
            continue;
        }
        bus.Add<&Listener::GetB>(&first);
        bus.Add(&key, [&, this](int id) {
            if (where == Where::Nested && id == 1) {
                bus.Invoke(2);
                heard.push_back("back in 1");
                return;
            }
            if (where == Where::AfterTheListGrew)
                for (int i = 0; i < 20; ++i) bus.Add(&key, [&](int) { ++added; });
            owner.reset();
            heard.push_back("ended in " + std::to_string(id));
        });
        bus.Add<&Listener::GetB>(&second);
        bus.Invoke(1);
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(added, 0);
        if (where == Where::Nested)
            EXPECT_EQ(heard, (std::vector<std::string>{"first.B1", "first.B2", "ended in 2", "back in 1"}));
        else EXPECT_EQ(heard, (std::vector<std::string>{"first.B1", "ended in 1"}));
    }
}

// A removed free callback is destroyed while the bus tidies up; whatever its captures do as they
// go (use the bus again, or end it) finds the bus in order.
TEST_F(EventBusTest, ACallbackWhoseCapturesUseOrEndTheBusAsTheyGoIsTidiedSafely) {
    struct OnDestroy {
        std::function<void()> run;
        ~OnDestroy() { run(); }
    };
    enum class Action { Add, Remove, Raise, End };
    enum class How { RemovedDuringARaise, RemovedIdle, Cleared };
    for (How how : {How::RemovedDuringARaise, How::RemovedIdle, How::Cleared})
        for (Action action : {Action::Add, Action::Remove, Action::Raise, Action::End}) {
            SCOPED_TRACE(static_cast<int>(how) * 10 + static_cast<int>(action));
            heard.clear();
            auto owner = std::make_unique<BusOwner>();
            auto& bus = owner->bus;
            int key = 0;
            auto captured = std::make_shared<OnDestroy>();
            captured->run = [&] {
                switch (action) {
                    case Action::Add: bus.Add<&Listener::GetB>(&third); break;
                    case Action::Remove: bus.Remove<&Listener::GetA>(&second); break;
                    case Action::Raise: bus.Invoke(8); break;
                    case Action::End: owner.reset(); break;
                }
            };
            bus.Add(&key, [&, captured](int id) {
                if (how == How::RemovedDuringARaise) bus.Remove(&key);
                heard.push_back("free" + std::to_string(id));
            });
            captured.reset();
            bus.Add<&Listener::GetA>(&second);
            bus.Add<&Listener::GetB>(&first);
            if (how == How::RemovedIdle) bus.Remove(&key);
            if (how == How::Cleared) bus.Clear();
            if (owner) owner->bus.Invoke(1);
            if (owner) owner->bus.Invoke(2);

            // What is heard: the first raise as it began, then the list as the action left it.
            std::vector<std::string> list;
            if (how != How::Cleared) list = {"second.A", "first.B"};
            std::vector<std::string> expected;
            auto raise = [&](int id) {
                for (const std::string& h : list) expected.push_back(h + std::to_string(id));
            };
            if (how == How::RemovedDuringARaise) expected = {"free1", "second.A1", "first.B1"};
            if (action == Action::End) {
                EXPECT_EQ(owner, nullptr);
                EXPECT_EQ(heard, expected);
                continue;
            }
            if (action == Action::Add) list.push_back("third.B");
            if (action == Action::Remove) std::erase(list, std::string("second.A"));
            if (action == Action::Raise) raise(8);
            if (how != How::RemovedDuringARaise) raise(1);
            raise(2);
            EXPECT_EQ(heard, expected);
        }
}

// Removals from a long list, idle or during a raise, in any order, leave the rest in order; a
// handler added twice loses the copy added last.
TEST_F(EventBusTest, RemovalsFromALongListKeepTheRestInOrder) {
    constexpr int kCount = 50;
    std::vector<Listener> many;
    for (int i = 0; i < kCount; ++i) many.push_back({std::to_string(i), &heard});
    enum class Order { Forward, Backward, EveryOther };
    for (bool duringRaise : {false, true})
        for (Order order : {Order::Forward, Order::Backward, Order::EveryOther}) {
            SCOPED_TRACE(static_cast<int>(order) + (duringRaise ? 10 : 0));
            auto& bus = EventManager::OnWatchAds;
            bus.Clear();
            for (Listener& l : many) bus.Add<&Listener::GetB>(&l);
            bus.Add<&Listener::GetB>(&many[0]);  // a second copy, last
            std::vector<int> removed;
            for (int i = 0; i < kCount; ++i) {
                int index = order == Order::Backward ? kCount - 1 - i : i;
                if (index % 4 != 3 && (order != Order::EveryOther || index % 2 == 0)) removed.push_back(index);
            }
            auto removeAll = [&] {
                for (int index : removed) bus.Remove<&Listener::GetB>(&many[static_cast<size_t>(index)]);
            };
            int key = 0;
            if (duringRaise) {
                bus.Add(&key, [&](int) {
                    removeAll();
                    bus.Remove(&key);
                });
                bus.Invoke(0);
            } else {
                removeAll();
            }
            heard.clear();
            bus.Invoke(1);
            std::vector<std::string> expected;
            for (int i = 0; i < kCount; ++i)
                if (std::find(removed.begin(), removed.end(), i) == removed.end() || i == 0)
                    expected.push_back(std::to_string(i) + ".B1");
            EXPECT_EQ(heard, expected);
            EXPECT_EQ(bus.Count(), expected.size());
        }
}

}  // namespace
