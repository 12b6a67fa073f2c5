/*
 * Checks a single native ad card fed by the house network: which entry it shows, and what a tap
 * does before and after the gate. The house is started and given a token, scripted answers arrive
 * over the following frames, and the card then takes its address and banner from the entry list.
 * Clicks are followed through the opened addresses, the requests sent and the log.
 */
#include "game/ads/crosspromo/NativeCrossPromo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/ConstValue.h"
#include "game/ads/crosspromo/CrossPromoFixture.h"

using namespace CrossPromoTest;
using namespace Brix::Ads::CrossPromo;
using HouseTest::kBase;
using HouseTest::kMedia;

namespace {

class NativeCardTest : public CrossPromoWorld {
protected:
    NativeCrossPromo* PlaceCard() {
        return Place<NativeCrossPromo>("Native cross promo", [this](NativeCrossPromo& c) { c.SetHouse(house); });
    }
};

TEST_F(NativeCardTest, ShowsTheFirstCompleteEntryNotSlotZero) {
    // Entry 0's banner is gone from the server, so entry 1 is the first to complete.
    transport->On(kMedia + "banner_0.png", Engine::Net::ScriptedTransport::Status(404, "Not found"));
    StartHouse();
    NativeCrossPromo* card = PlaceCard();
    // Kept to prove that the card leaves its authored content alone while the house has nothing
    // complete.
    std::string authoredUrl = card->url;
    auto authoredBanner = card->icon->GetSprite();
    Activate();
    Frames(1);
    EXPECT_EQ(card->url, authoredUrl);
    EXPECT_EQ(card->icon->GetSprite(), authoredBanner);

    GiveToken();
    Seconds(1);
    ASSERT_TRUE(house->IsAdsAssetsAble());
    // The house counts as able although entry 0 is not, so the card has to search the list instead
    // of taking index 0.
    ASSERT_FALSE(house->ListAdAssets()[0]->Able());
    EXPECT_EQ(card->url, house->ListAdAssets()[1]->UrlGame());
    EXPECT_EQ(card->icon->GetSprite(), house->ListAdAssets()[1]->Banner());
}

TEST_F(NativeCardTest, PassedGateOpensTheAddressPostsOneClickAndLeavesTheClickCounter) {
    StartHouse();
    GiveToken();
    Seconds(1);
    NativeCrossPromo* card = PlaceCard();
    Engine::LogCapture log;
    Activate();
    Frames(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GA log:</color> native_display"), 1);
    Engine::Button* btn = card->btn.Get();

    Tap(btn);
    Gate()->Close(false);
    // Gives a wrongly posted click time to reach the transport before the count is read.
    Frames(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(transport->CountTo(kBase + "/ad-click/"), 0);

    Tap(btn);
    PassGate();
    Frames(2);
    EXPECT_EQ(opened, (std::vector<std::string>{house->ListAdAssets()[0]->UrlGame()}));
    EXPECT_EQ(transport->CountTo(kBase + "/ad-click/"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GA log:</color> native_click"), 1);
    // The interstitial raises this same counter on a tap; the card must not.
    EXPECT_EQ(world->Prefs().GetInt(Brix::Ads::ConstValue::ClickTukiAdCountKey, 0), 0);

    // Every enable refreshes the card and reports it again.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GA log:</color> native_display"), 2);
}

}  // namespace
