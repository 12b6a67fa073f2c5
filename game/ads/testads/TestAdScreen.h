#pragma once
// A full-screen test ad ("Test ad interstitial", "Test ad rewarded", "Test ad app open"): marked
// "Test ad" with its format and the adapter that served it, a dim layer that keeps taps from the
// game, a close button (Services::Ads::TestAds::Close) and the ad's card to tap
// (TestAds::Click). A rewarded one counts down, in whole seconds of real time, to its reward,
// which the SDK grants when its own time is up. Main thread only.

#include <services/ads/MobileAds.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Brix::Ads {

class TestAdScreen : public Engine::Component {
public:
    Engine::Ref<Engine::Text> adapterText;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Button> adBtn;
    Engine::Ref<Engine::GameObject> countdown;  // rewarded only
    Engine::Ref<Engine::Text> countdownText;
    Engine::Ref<Engine::GameObject> rewardMark;  // shown once the countdown is over

    void Show(const Services::Ads::ShownAd& ad);
    // Whole seconds left before the reward (0 once it is earned, or for other formats).
    int SecondsLeft() const;

    static void Reflect(Engine::TypeBuilder<TestAdScreen>& b);

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowCountdown();

    Engine::Subscriptions forLifetime;
    float secondsLeft = 0;
};

}  // namespace Brix::Ads
