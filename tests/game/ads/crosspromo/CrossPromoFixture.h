#pragma once
// The house world of tests/game/ads/house with a canvas for the cross-promotion widgets, the
// addresses the app opened, and the parental gate answered as a grown-up would.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/ParentalGate.h"
#include "game/ads/house/HouseFixture.h"
#include "game/ads/house/TukiAdsManager.h"

namespace CrossPromoTest {

class CrossPromoWorld : public HouseTest::HouseWorld {
protected:
    void SetUp() override {
        HouseWorld::SetUp();
        canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Engine::Canvas>();
        world->App().openUrlHook = [this](const std::string& url) { opened.push_back(url); };
    }
    // A house client whose push token comes when the test hands it over (GiveToken).
    Brix::Ads::TukiAdsManager* StartHouse() {
        house = world->CreateObject("AdsManager")->AddComponent<Brix::Ads::TukiAdsManager>();
        house->SetTokenSource([this](std::function<void(const std::string&)> done) { giveToken = std::move(done); });
        house->Setup();
        return house;
    }
    void GiveToken() {
        if (giveToken) giveToken("push-1");
    }
    // The template `name` under an inactive holder on the canvas: the widget starts, with
    // `setUp` done first, at the next Activate().
    template <class Widget, class SetUp>
    Widget* Place(const std::string& name, SetUp setUp) {
        holder = world->CreateObject("Holder", canvas, true);
        holder->SetActive(false);
        Engine::GameObject* go = world->Instantiate(name, holder);
        Widget* widget = go ? go->GetComponentInChildren<Widget>(true) : nullptr;
        if (widget) setUp(*widget);
        return widget;
    }
    void Activate() { holder->SetActive(true); }
    void Tap(Engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    Brix::Ads::ParentalGate* Gate() { return canvas->GetComponentInChildren<Brix::Ads::ParentalGate>(true); }
    void PassGate() {
        Brix::Ads::ParentalGate* gate = Gate();
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(gate->GetGameObject()->ActiveSelf());
        for (char d : std::to_string(gate->Answer())) gate->EnterDigit(d - '0');
    }

    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* holder = nullptr;
    Brix::Ads::TukiAdsManager* house = nullptr;
    std::function<void(const std::string&)> giveToken;
    std::vector<std::string> opened;
};

}  // namespace CrossPromoTest
