// Scoped subscriptions across the engine's callback lists and the game's event bus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subscriptions.h"
#include "engine/ui/CallbackList.h"
#include "game/shell/EventManager.h"

namespace {

// A listener with a member function, as the bus expects; it writes into the test's vector and does
// not own it.
struct Listener {
    std::vector<std::string>* heard;
    void GetWatchAds(int id) { heard->push_back("bus" + std::to_string(id)); }
};

class SubscriptionsTest : public ::testing::Test {
protected:
    // The bus is static and outlives the test, so an entry left behind would later call into a
    // destroyed listener.
    void TearDown() override { EventManager::OnWatchAds.Clear(); }
    std::vector<std::string> heard;
};

TEST_F(SubscriptionsTest, ClearDropsEveryConnectionOnceEvenWhenASourceIsAlreadyGone) {
    Listener listener{&heard};
    // Held by pointer so that this source can be destroyed while subs still has a connection to
    // it.
    auto gone = std::make_unique<Engine::CallbackList<>>();
    Engine::CallbackList<> kept;
    {
        Engine::Subscriptions subs;
        subs.Listen(EventManager::OnWatchAds, &listener, &Listener::GetWatchAds);
        subs.Listen(*gone, [this] { heard.push_back("gone"); });
        subs.Listen(kept, [this] { heard.push_back("kept"); });
        EXPECT_EQ(subs.Count(), 3u);
        EventManager::OnWatchAds.Invoke(1);
        kept.Invoke();
        gone.reset();  // a button destroyed before its listener
        // Has to pass over the destroyed list and still drop the other two connections; the second
        // call finds an empty set and does nothing.
        subs.Clear();
        EXPECT_TRUE(subs.Empty());
        subs.Clear();
    }
    EventManager::OnWatchAds.Invoke(2);
    kept.Invoke();
    // Each live source was invoked once before Clear and once after, and only the first call of
    // each was heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"bus1", "kept"}));
    EXPECT_TRUE(EventManager::OnWatchAds.Empty());
    EXPECT_EQ(kept.Count(), 0);
}

TEST_F(SubscriptionsTest, AHandlerMayClearItsOwnSubscriptionsWhileItRuns) {
    Engine::CallbackList<> list;
    Engine::Subscriptions subs;
    // Removes its own entry while the list is still calling it, so Invoke must cope with the list
    // shrinking; the second Invoke then adds nothing.
    subs.Listen(list, [&] {
        heard.push_back("once");
        subs.Clear();
    });
    // Never invoked here: it goes because the other handler's Clear empties the whole set.
    subs.Listen(EventManager::OnWatchAds, &subs, [&](int) { subs.Clear(); });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
    EXPECT_TRUE(EventManager::OnWatchAds.Empty());
}

// Neither callbacks nor connections are copied, so the copy calls nothing and the original keeps
// its single entry.
TEST_F(SubscriptionsTest, ACopiedListOrSetStartsEmpty) {
    Engine::CallbackList<> list;
    Engine::Subscriptions subs;
    subs.Listen(list, [this] { heard.push_back("original"); });
    Engine::CallbackList<> copy = list;
    Engine::Subscriptions copiedSubs = subs;
    copy.Invoke();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(copiedSubs.Empty());
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
