#pragma once
// The ad SDK stand-in's presenter in the game: every call comes on the SDK's worker thread and is
// handed to the main thread of one world (World::Post), where TestAdsCanvas draws it. Calls that
// come after that world has gone are dropped.

#include <services/ads/MobileAds.h>

#include <memory>
#include <mutex>

#include "engine/core/World.h"

namespace Brix::Ads {

class TestAdsCanvas;

class TestAdPresenter : public Services::Ads::AdPresenter {
public:
    // The presenter for `world`; it stops handing calls over when the world is destroyed.
    // Main thread.
    static std::shared_ptr<TestAdPresenter> ForWorld(Engine::World& world);

    void Present(const Services::Ads::ShownAd& ad) override;
    void SetVisible(std::uint64_t id, bool visible) override;
    void Remove(std::uint64_t id) override;

    // The world whose main thread gets the calls, while it lives; the SDK's thread reads it.
    struct Link {
        std::mutex mutex;
        Engine::World* world = nullptr;
    };

private:
    explicit TestAdPresenter(std::shared_ptr<Link> link) : link(std::move(link)) {}
    void Hand(std::function<void(TestAdsCanvas&)> call);

    std::shared_ptr<Link> link;
};

}  // namespace Brix::Ads
