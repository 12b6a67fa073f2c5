/*
 * Covers the asynchronous dependency check, whose answer and delay come from the service settings,
 * and the default App, which exists from its creation until Reset. The check's tests put their
 * settings in place before they make the call, through SetSettings or through a settings file read
 * at the start of a run.
 */
#include <future>
#include <thread>

#include <services/App.h>

#include "ServicesFixture.h"

using Services::App;
using Services::DependencyStatus;
using Services::FutureStatus;

namespace {

class DependencyCheck : public ServicesFixture {
protected:
    // The status the check answers with, and whether the answer came on another thread.
    std::pair<DependencyStatus, bool> Answer() {
        // Carries the status and the id of the answering thread from the callback back to the test
        // thread, which then compares the id with its own.
        std::promise<std::pair<DependencyStatus, std::thread::id>> answered;
        auto future = App::CheckAndFixDependenciesAsync();
        future.OnCompletion([&answered](const Services::Future<DependencyStatus>& done) {
            answered.set_value({*done.Result(), std::this_thread::get_id()});
        });
        auto answer = answered.get_future();
        EXPECT_EQ(answer.wait_for(answerTimeout), std::future_status::ready);
        auto [status, thread] = answer.get();
        EXPECT_EQ(future.Status(), FutureStatus::Complete);
        EXPECT_EQ(future.Error(), 0);
        return {status, thread != std::this_thread::get_id()};
    }
};

}  // namespace

TEST_F(DependencyCheck, AnswersAvailableOnAWorkerThread) {
    EXPECT_EQ(Answer(), std::make_pair(DependencyStatus::Available, true));
}

TEST_F(DependencyCheck, AnswersTheFailureChosenThroughTheApi) {
    auto settings = Services::Settings();
    settings.dependencyStatus = DependencyStatus::UnavailableUpdateRequired;
    Services::SetSettings(settings);
    EXPECT_EQ(Answer(), std::make_pair(DependencyStatus::UnavailableUpdateRequired, true));
}

TEST_F(DependencyCheck, AnswersTheFailureChosenInTheSettingsFile) {
    WriteFile("services.json", R"({"dependencyStatus": "UnavailableOther"})");
    // The file is read when the services start, so it takes a new run to pick it up. Start then
    // replaces only the two delays, and the status from the file stays.
    Services::Reset();
    Start();
    EXPECT_EQ(Answer(), std::make_pair(DependencyStatus::UnavailableOther, true));
}

TEST_F(DependencyCheck, KeepsTheCallerWaitingForTheDelay) {
    auto settings = Services::Settings();
    settings.dependencyDelay = std::chrono::milliseconds(60000);
    Services::SetSettings(settings);
    auto future = App::CheckAndFixDependenciesAsync();
    // Waiting 20 ms against a delay of 60 s has to time out, and a pending future has no result
    // yet.
    EXPECT_FALSE(future.Wait(std::chrono::milliseconds(20)));
    EXPECT_EQ(future.Status(), FutureStatus::Pending);
    EXPECT_EQ(future.Result(), nullptr);
}

using DefaultApp = ServicesFixture;

TEST_F(DefaultApp, IsCreatedOnceAndGoneAfterReset) {
    EXPECT_EQ(App::Find(), nullptr);
    App* app = App::GetInstance();
    ASSERT_NE(app, nullptr);
    // Create hands back the existing App instead of making a second one, while Find only looks and
    // never creates.
    EXPECT_EQ(App::Create(), app);
    EXPECT_EQ(App::Find(), app);
    EXPECT_EQ(app->Name(), App::kDefaultName);
    Services::Reset();
    EXPECT_EQ(App::Find(), nullptr);
}
