/*
 * Keeps a map from ad id to the scene object drawing that ad, and instantiates those objects under
 * a single canvas layer. Open finds or makes the layer, Present fills the map, and SetVisible,
 * Find and Remove look ads up by the same id. The map holds engine references, and an entry can
 * read as null, so lookups and the count test each reference before using it.
 */
#include "game/ads/testads/TestAdsCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/testads/TestAdBanner.h"
#include "game/ads/testads/TestAdScreen.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(TestAdsCanvas)

namespace {

Engine::Ref<TestAdsCanvas> instance;

const char* TemplateFor(Services::Ads::AdFormat format) {
    switch (format) {
        case Services::Ads::AdFormat::Banner: return "Test ad banner";
        case Services::Ads::AdFormat::Rewarded: return "Test ad rewarded";
        case Services::Ads::AdFormat::AppOpen: return "Test ad app open";
        case Services::Ads::AdFormat::Interstitial: break;
    }
    return "Test ad interstitial";
}

}  // namespace

void TestAdsCanvas::Reflect(Engine::TypeBuilder<TestAdsCanvas>&) {}

TestAdsCanvas* TestAdsCanvas::Open(Engine::World& world) {
    // Worlds are compared by address, so a canvas cached for another world is passed over and a
    // new layer is made.
    if (instance && &instance->GetWorld() == &world) return instance.Get();
    Engine::GameObject* layer = world.Instantiate(kLayerTemplate);
    if (!layer) return nullptr;
    auto* canvas = layer->GetComponent<TestAdsCanvas>();
    if (!canvas) {
        Engine::Log::Error(std::string("Ads: the template \"") + kLayerTemplate + "\" has no TestAdsCanvas");
        // The layer is no use without its component, so it is destroyed here. The cached instance
        // is left alone, and the next call tries again.
        world.Destroy(layer);
        return nullptr;
    }
    layer->SetName(kLayerTemplate);
    world.DontDestroyOnLoad(layer);
    instance = canvas;
    return canvas;
}

void TestAdsCanvas::Present(const Services::Ads::ShownAd& ad) {
    // Dropping the old object first keeps a repeated id from leaving an orphan on the layer. If
    // Instantiate then fails, the id simply has no entry.
    Remove(ad.id);
    Engine::GameObject* made = GetWorld().Instantiate(TemplateFor(ad.format), GetGameObject());
    if (!made) return;
    // Full-screen ads cover banners; the newest of a kind is on top.
    if (ad.format == Services::Ads::AdFormat::Banner) made->SetAsFirstSibling();
    else made->SetAsLastSibling();
    if (auto* screen = made->GetComponent<TestAdScreen>()) screen->Show(ad);
    if (auto* banner = made->GetComponent<TestAdBanner>()) banner->Show(ad);
    shown[ad.id] = made;
}

void TestAdsCanvas::SetVisible(std::uint64_t id, bool visible) {
    if (Engine::GameObject* ad = Find(id)) ad->SetActive(visible);
}

void TestAdsCanvas::Remove(std::uint64_t id) {
    auto found = shown.find(id);
    if (found == shown.end()) return;
    if (Engine::GameObject* ad = found->second.Get()) GetWorld().Destroy(ad);
    shown.erase(found);
}

Engine::GameObject* TestAdsCanvas::Find(std::uint64_t id) const {
    auto found = shown.find(id);
    return found == shown.end() ? nullptr : found->second.Get();
}

std::size_t TestAdsCanvas::Count() const {
    std::size_t count = 0;
    // An entry whose reference is null adds 0, so the result can be lower than shown.size().
    for (const auto& [id, ad] : shown) count += ad ? 1 : 0;
    return count;
}

}  // namespace Brix::Ads
