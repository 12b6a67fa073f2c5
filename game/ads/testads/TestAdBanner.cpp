/*
 * Places a test banner on the canvas from the SDK's description of it; the tap listener set up in
 * Awake reports the id that Show stored last.
 */
#include "game/ads/testads/TestAdBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(TestAdBanner)

namespace {
constexpr float kCanvasHeight = 1080;
}

void TestAdBanner::Reflect(Engine::TypeBuilder<TestAdBanner>& b) {
    b.Field("adapterText", &TestAdBanner::adapterText).Field("stripBtn", &TestAdBanner::stripBtn);
}

void TestAdBanner::Awake() {
    // The button outlives no banner: it is a child, and the id is read when tapped.
    if (stripBtn) forLifetime.Listen(stripBtn->onClick, [this] { Services::Ads::TestAds::ClickBanner(id); });
}

void TestAdBanner::Show(const Services::Ads::ShownAd& ad) {
    id = ad.id;
    if (adapterText) adapterText->SetText(ad.adapterClassName.empty() ? "no adapter" : ad.adapterClassName);
    const int screenHeight = GetWorld().App().screenHeight;
    // On a screen 2160 pixels high the factor is 1080 / 2160 = 0.5, so a 100-pixel banner is 50
    // units high. A height of 0 falls back to 1 to avoid dividing by zero.
    const float unitsPerPixel = screenHeight > 0 ? kCanvasHeight / static_cast<float>(screenHeight) : 1.0f;
    Engine::RectTransform* rect = GetGameObject()->GetRectTransform();
    if (!rect) return;
    // Anchors and pivot share this value, so the strip touches its edge and extends inwards.
    const float edge = ad.position == Services::Ads::AdPosition::Top ? 1.0f : 0.0f;
    rect->anchorMin = {0.5f, edge};
    rect->anchorMax = {0.5f, edge};
    rect->pivot = {0.5f, edge};
    rect->anchoredPosition = {0, 0};
    GetGameObject()->SetSizeDelta({ad.widthPx * unitsPerPixel, ad.heightPx * unitsPerPixel});
}

}  // namespace Brix::Ads
