#pragma once
// The layer the SDK stand-in's test ads are drawn on: a canvas above everything else ("Test ad
// layer", surviving scene loads) that makes one object per ad shown, from the format's template
// ("Test ad interstitial", "Test ad rewarded", "Test ad app open", "Test ad banner"), and takes it
// away when the SDK says so. Main thread only.

#include <services/ads/MobileAds.h>

#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Brix::Ads {

class TestAdsCanvas : public Engine::Component {
public:
    // The layer of `world`, made on first use; null when its template is missing (one error line).
    static TestAdsCanvas* Open(Engine::World& world);

    // Draws `ad`; an id already drawn is replaced (a banner that loaded again).
    void Present(const Services::Ads::ShownAd& ad);
    void SetVisible(std::uint64_t id, bool visible);
    void Remove(std::uint64_t id);

    // The object drawing that ad, or null.
    Engine::GameObject* Find(std::uint64_t id) const;
    std::size_t Count() const;

    static void Reflect(Engine::TypeBuilder<TestAdsCanvas>& b);

    static constexpr const char* kLayerTemplate = "Test ad layer";

private:
    std::map<std::uint64_t, Engine::Ref<Engine::GameObject>> shown;
};

}  // namespace Brix::Ads
