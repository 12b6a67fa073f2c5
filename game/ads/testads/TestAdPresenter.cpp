#include "game/ads/testads/TestAdPresenter.h"

#include "game/ads/testads/TestAdsCanvas.h"

namespace Brix::Ads {

namespace {

// Lives as long as the world: its end cuts the presenter's link, under the link's lock, so a
// call the SDK makes at that moment either reaches the world's queue before it goes or not at all.
class TestAdsWorldLink : public Engine::WorldSystem {
public:
    explicit TestAdsWorldLink(Engine::World& world) : link(std::make_shared<TestAdPresenter::Link>()) {
        link->world = &world;
    }
    ~TestAdsWorldLink() override {
        std::lock_guard lock(link->mutex);
        link->world = nullptr;
    }
    std::shared_ptr<TestAdPresenter::Link> link;
};

}  // namespace

std::shared_ptr<TestAdPresenter> TestAdPresenter::ForWorld(Engine::World& world) {
    return std::shared_ptr<TestAdPresenter>(new TestAdPresenter(world.System<TestAdsWorldLink>().link));
}

void TestAdPresenter::Hand(std::function<void(TestAdsCanvas&)> call) {
    std::lock_guard lock(link->mutex);
    Engine::World* world = link->world;
    if (!world) return;
    world->Post([world, call = std::move(call)] {
        if (TestAdsCanvas* canvas = TestAdsCanvas::Open(*world)) call(*canvas);
    });
}

void TestAdPresenter::Present(const Services::Ads::ShownAd& ad) {
    Hand([ad](TestAdsCanvas& canvas) { canvas.Present(ad); });
}

void TestAdPresenter::SetVisible(std::uint64_t id, bool visible) {
    Hand([id, visible](TestAdsCanvas& canvas) { canvas.SetVisible(id, visible); });
}

void TestAdPresenter::Remove(std::uint64_t id) {
    Hand([id](TestAdsCanvas& canvas) { canvas.Remove(id); });
}

}  // namespace Brix::Ads
