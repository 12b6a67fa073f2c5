#pragma once
// The ad SDK stand-in with its latencies on the fixture's hand-set clock: Advance moves the clock
// and runs every report that has come due, so a test sees reports at exact points of its time.
// Reports are recorded as "what" strings with the thread they ran on; a presenter records what
// it was asked to draw.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <services/ads/MobileAds.h>

#include "ServicesFixture.h"

class RecordingPresenter : public Services::Ads::AdPresenter {
public:
    void Present(const Services::Ads::ShownAd& ad) override {
        std::lock_guard lock(mutex);
        calls.push_back("present " + std::to_string(ad.id));
        presented.push_back(ad);
    }
    void SetVisible(std::uint64_t id, bool visible) override {
        std::lock_guard lock(mutex);
        calls.push_back((visible ? "show " : "hide ") + std::to_string(id));
    }
    void Remove(std::uint64_t id) override {
        std::lock_guard lock(mutex);
        calls.push_back("remove " + std::to_string(id));
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::vector<Services::Ads::ShownAd> Presented() const {
        std::lock_guard lock(mutex);
        return presented;
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<Services::Ads::ShownAd> presented;
};

class AdsFixture : public ServicesFixture {
protected:
    void SetUp() override {
        Services::SetLatenciesOnHostClock(true);
        ServicesFixture::SetUp();
        SetUpAds();
    }

    // After Start (a new run): the presenter again, and a child-directed configuration unless a
    // test wants to see what happens without one.
    void SetUpAds(bool configured = true) {
        Services::Ads::SetAdPresenter(presenter);
        if (!configured) return;
        Services::Ads::RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = Services::Ads::TagForChildDirectedTreatment::True;
        configuration.maxAdContentRating = Services::Ads::MaxAdContentRating::G;
        Services::Ads::MobileAds::SetRequestConfiguration(configuration);
        Services::Ads::MobileAds::Initialize(nullptr);
        Advance(1);
    }

    void Advance(double seconds) {
        clockSeconds = clockSeconds.load() + seconds;
        Services::AdvanceClock();
    }

    void Record(const std::string& what) {
        std::lock_guard lock(reportMutex);
        reports.push_back(what);
        reportThreads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Reports() const {
        std::lock_guard lock(reportMutex);
        return reports;
    }
    void ClearReports() {
        std::lock_guard lock(reportMutex);
        reports.clear();
    }

    // Reports of a full-screen ad, recorded by name.
    Services::Ads::FullScreenContentEvents Recorded() {
        Services::Ads::FullScreenContentEvents events;
        events.onAdFullScreenContentOpened = [this] { Record("opened"); };
        events.onAdFullScreenContentClosed = [this] { Record("closed"); };
        events.onAdFullScreenContentFailed = [this](const Services::Ads::AdError& error) {
            Record("failed " + error.message);
        };
        events.onAdImpressionRecorded = [this] { Record("impression"); };
        events.onAdClicked = [this] { Record("clicked"); };
        events.onAdPaid = [this](const Services::Ads::AdValue& value) {
            Record("paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + " " +
                   std::to_string(static_cast<int>(value.precision)));
        };
        return events;
    }

    // Loads one ad of type Ad and advances until its report; null when it did not fill.
    template <class Ad>
    std::shared_ptr<Ad> LoadOne(const std::string& unit = "unit-1") {
        std::shared_ptr<Ad> loaded;
        Ad::Load(unit, {}, [&](std::shared_ptr<Ad> ad, std::optional<Services::Ads::AdError> error) {
            Record(error ? "load failed " + std::to_string(error->code) : "loaded");
            loaded = std::move(ad);
        });
        Advance(1);
        return loaded;
    }

    std::vector<nlohmann::json> Journal() const {
        std::vector<nlohmann::json> lines;
        for (const std::string& line : ReadLines("ads.jsonl")) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<std::string> JournalWhats() const {
        std::vector<std::string> whats;
        for (const auto& line : Journal()) whats.push_back(line["what"].get<std::string>());
        return whats;
    }

    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    mutable std::mutex reportMutex;
    std::vector<std::string> reports;
    std::vector<std::thread::id> reportThreads;
};
