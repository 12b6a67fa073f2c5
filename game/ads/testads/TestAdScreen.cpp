/*
 * Shows a full-screen test ad and counts down its reward time for display; closing and tapping go
 * straight to the SDK, and nothing is granted here.
 */
#include "game/ads/testads/TestAdScreen.h"

#include <cmath>

#include "engine/core/World.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(TestAdScreen)

void TestAdScreen::Reflect(Engine::TypeBuilder<TestAdScreen>& b) {
    b.Field("adapterText", &TestAdScreen::adapterText)
        .Field("closeBtn", &TestAdScreen::closeBtn)
        .Field("adBtn", &TestAdScreen::adBtn)
        .Field("countdown", &TestAdScreen::countdown)
        .Field("countdownText", &TestAdScreen::countdownText)
        .Field("rewardMark", &TestAdScreen::rewardMark);
}

void TestAdScreen::Awake() {
    if (closeBtn) forLifetime.Listen(closeBtn->onClick, [] { Services::Ads::TestAds::Close(); });
    if (adBtn) forLifetime.Listen(adBtn->onClick, [] { Services::Ads::TestAds::Click(); });
}

void TestAdScreen::Show(const Services::Ads::ShownAd& ad) {
    if (adapterText) adapterText->SetText(ad.adapterClassName.empty() ? "no adapter" : ad.adapterClassName);
    secondsLeft = ad.rewardSeconds;
    // Must come before ShowCountdown, which reads this active state to decide on the reward mark.
    if (countdown) countdown->SetActive(ad.format == Services::Ads::AdFormat::Rewarded);
    ShowCountdown();
}

// Rounds up, so 4.2 shows as 5 and 0 appears only when the time is fully over.
int TestAdScreen::SecondsLeft() const { return static_cast<int>(std::ceil(secondsLeft)); }

void TestAdScreen::ShowCountdown() {
    const int left = SecondsLeft();
    if (countdownText) {
        countdownText->GetGameObject()->SetActive(left > 0);
        countdownText->SetText(std::to_string(left));
    }
    if (rewardMark) rewardMark->SetActive(countdown && countdown->ActiveSelf() && left == 0);
}

void TestAdScreen::Update() {
    if (secondsLeft <= 0) return;
    // Real time: the game's clock is stopped while an ad is up.
    const int before = SecondsLeft();
    // The clamp matters on a long frame: 0.5 - 2.0 would give -1.5, which rounds up to -1, and the
    // left == 0 test for the reward mark would fail.
    secondsLeft = std::max(0.0f, secondsLeft - GetWorld().GetTime().unscaledDeltaTime);
    if (SecondsLeft() != before) ShowCountdown();
}

}  // namespace Brix::Ads
