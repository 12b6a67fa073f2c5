#pragma once
// A test banner ("Test ad banner"): a strip across the top or bottom edge, as wide and as tall
// as the SDK says in pixels, marked "Test ad" with the adapter that served it; a tap on it is the
// banner's click (Services::Ads::TestAds::ClickBanner). Main thread only.

#include <services/ads/MobileAds.h>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Brix::Ads {

class TestAdBanner : public Engine::Component {
public:
    Engine::Ref<Engine::Text> adapterText;
    Engine::Ref<Engine::Button> stripBtn;

    // Places and sizes the strip: pixels become canvas units by the screen's height (the canvas is
    // 1080 units high).
    void Show(const Services::Ads::ShownAd& ad);
    std::uint64_t Id() const { return id; }

    static void Reflect(Engine::TypeBuilder<TestAdBanner>& b);

protected:
    void Awake() override;

private:
    Engine::Subscriptions forLifetime;
    std::uint64_t id = 0;
};

}  // namespace Brix::Ads
