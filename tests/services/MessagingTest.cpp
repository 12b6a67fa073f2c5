/*
 * Checks that the messaging token is made once, saved in the data folder and reused by later runs
 * on that folder. Reset followed by Start and a new App stands for the next run; deleting the
 * folder in between stands for a new installation.
 */
#include <algorithm>
#include <cctype>

#include <services/App.h>
#include <services/Messaging.h>

#include "ServicesFixture.h"

using Services::Messaging;

namespace {

class PushToken : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Services::App::Create();
    }

    // Returns a future that has been waited for, whether it holds a token or an error.
    Services::Future<std::string> Ask() {
        auto future = Messaging::GetToken();
        EXPECT_TRUE(future.Wait(answerTimeout));
        return future;
    }

    std::string AskToken() {
        auto future = Ask();
        EXPECT_EQ(future.Error(), Messaging::ErrorNone) << future.ErrorMessage();
        // A failed request gives an empty string, so the test reports the error instead of reading
        // through a null result.
        return future.Result() ? *future.Result() : std::string();
    }
};

// The cast is needed because isalnum is undefined for negative char values.
bool IsUrlSafe(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

}  // namespace

TEST_F(PushToken, IsMadeOnceAndKeptForTheNextRun) {
    std::string token = AskToken();
    EXPECT_EQ(token.size(), 152u);
    EXPECT_TRUE(std::all_of(token.begin(), token.end(), IsUrlSafe)) << token;
    EXPECT_EQ(ReadLines(Messaging::kTokenFileName), std::vector<std::string>{token});
    EXPECT_EQ(AskToken(), token);

    Services::Reset();
    Start();
    Services::App::Create();
    EXPECT_EQ(AskToken(), token);
}

TEST_F(PushToken, DiffersBetweenInstallations) {
    std::string first = AskToken();
    Services::Reset();
    std::filesystem::remove_all(folder);
    Start();
    Services::App::Create();
    EXPECT_NE(AskToken(), first);
}

TEST_F(PushToken, FailureChosenInTheSettingsCompletesWithAnError) {
    auto settings = Services::Settings();
    settings.tokenFails = true;
    Services::SetSettings(settings);
    auto future = Ask();
    EXPECT_EQ(future.Error(), Messaging::ErrorNoRegistrationToken);
    EXPECT_FALSE(future.ErrorMessage().empty());
    EXPECT_EQ(future.Result(), nullptr);
    // A failed request must not leave a token file, or the next run would take its content for a
    // token.
    EXPECT_FALSE(std::filesystem::exists(folder / Messaging::kTokenFileName));
}

using PushTokenWithoutApp = ServicesFixture;

TEST_F(PushTokenWithoutApp, FailsAsNotInitialized) {
    auto future = Messaging::GetToken();
    ASSERT_TRUE(future.Wait(answerTimeout));
    EXPECT_EQ(future.Error(), Messaging::ErrorNotInitialized);
    EXPECT_EQ(future.Result(), nullptr);
}
