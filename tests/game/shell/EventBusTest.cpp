#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/EventManager.h"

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

}  // namespace
