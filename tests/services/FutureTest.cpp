/*
 * Pins down how Promise and Future share one outcome: the first completion counts, each callback
 * runs once, and a promise that goes away unanswered leaves its future Invalid. The last test
 * shows the same for a service call that is still pending at Reset.
 */
#include <services/App.h>
#include <services/Messaging.h>
#include <services/Promise.h>

#include "ServicesFixture.h"

using Services::Future;
using Services::FutureStatus;
using Services::Promise;

TEST(Future, DefaultConstructedIsInvalid) {
    Future<int> future;
    EXPECT_EQ(future.Status(), FutureStatus::Invalid);
    EXPECT_EQ(future.Result(), nullptr);
    EXPECT_FALSE(future.Wait(std::chrono::milliseconds(0)));
}

TEST(Future, EveryCallbackRunsOnceAlsoWhenAddedAfterCompletion) {
    Promise<int> promise;
    Future<int> future = promise.GetFuture();
    std::vector<int> seen;
    future.OnCompletion([&](const Future<int>& done) { seen.push_back(*done.Result()); });
    future.OnCompletion([&](const Future<int>& done) { seen.push_back(*done.Result() + 1); });
    promise.Complete(7);
    // The second completion is ignored. The late callback runs at once and sees 7, so it adds 7 +
    // 2 = 9; had 9 been taken over, it would add 11.
    promise.Complete(9);
    future.OnCompletion([&](const Future<int>& done) { seen.push_back(*done.Result() + 2); });
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(*future.Result(), 7);
}

TEST(Future, FailureCarriesCodeAndMessageButNoResult) {
    Promise<std::string> promise;
    promise.Fail(3, "no network");
    Future<std::string> future = promise.GetFuture();
    // Complete does not mean success: a failed future is complete as well, and only the error code
    // or the null result tells them apart.
    EXPECT_EQ(future.Status(), FutureStatus::Complete);
    EXPECT_EQ(future.Error(), 3);
    EXPECT_EQ(future.ErrorMessage(), "no network");
    EXPECT_EQ(future.Result(), nullptr);
}

TEST(Future, AbandonedPromiseMakesTheFutureInvalidWithoutCallingBack) {
    Future<int> future;
    bool called = false;
    {
        // The inner scope destroys the promise unanswered while the future lives on.
        Promise<int> promise;
        future = promise.GetFuture();
        future.OnCompletion([&](const Future<int>&) { called = true; });
    }
    EXPECT_EQ(future.Status(), FutureStatus::Invalid);
    EXPECT_FALSE(future.Wait(std::chrono::milliseconds(0)));
    EXPECT_FALSE(called);
}

using PendingCalls = ServicesFixture;

TEST_F(PendingCalls, AreAbandonedAtReset) {
    Services::App::Create();
    auto settings = Services::Settings();
    // Long enough that the token cannot arrive before Reset.
    settings.tokenDelay = std::chrono::milliseconds(60000);
    Services::SetSettings(settings);
    auto future = Services::Messaging::GetToken();
    Services::Reset();
    EXPECT_EQ(future.Status(), FutureStatus::Invalid);
}
