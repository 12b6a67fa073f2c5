/*
 * Checks the strip of small ad icons, which shows its own default links until the house inventory
 * is complete and house entries after that. The tests place the strip before or after the
 * inventory arrives, then step frames around the short delay before the house icons appear. Live
 * addresses are read from the children of the strip's content, in row order.
 */
#include "game/ads/crosspromo/TukiAdsIconManager.h"

#include "engine/ui/Image.h"
#include "game/ads/crosspromo/CrossPromoFixture.h"
#include "game/ads/crosspromo/ItemIconCrossPromo.h"

using namespace CrossPromoTest;
using namespace Brix::Ads::CrossPromo;
using HouseTest::kBase;

namespace {

class IconStripTest : public CrossPromoWorld {
protected:
    TukiAdsIconManager* PlaceStrip() {
        return Place<TukiAdsIconManager>("Tuki ads icons", [this](TukiAdsIconManager& s) { s.SetHouse(house); });
    }
    // The addresses of the live icons, in row order.
    static std::vector<std::string> Urls(const TukiAdsIconManager& strip) {
        std::vector<std::string> urls;
        // A child marked for destruction may still be listed, so it is skipped; otherwise old
        // default icons would mix with the new ones.
        for (const auto& child : strip.contentIcons->Children())
            if (!child->IsDestroying())
                if (auto* icon = child->GetComponent<ItemIconCrossPromo>()) urls.push_back(icon->url);
        return urls;
    }
    static std::string GameUrl(int i) { return "https://play.google.com/store/apps/details?id=g" + std::to_string(i); }
};

TEST_F(IconStripTest, HouseInventoryGivesItsFirstThreeEntriesInOrder) {
    struct Case {
        int entries;
        std::vector<std::string> urls;
    } cases[] = {
        {5, {GameUrl(0), GameUrl(1), GameUrl(2)}},
        {2, {GameUrl(0), GameUrl(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        SetUp();  // a fresh data folder and world for each inventory
        // Comes after SetUp, which scripts its own healthy server, and before StartHouse, so that
        // the house receives an inventory of this size.
        transport->On(kBase + "/ad-get/", Engine::Net::ScriptedTransport::Ok(HouseTest::Inventory(c.entries)));
        StartHouse();
        GiveToken();
        Seconds(1);
        ASSERT_TRUE(house->IsAdsAssetsAble());
        TukiAdsIconManager* strip = PlaceStrip();
        Activate();
        Frames(1);
        EXPECT_TRUE(Urls(*strip).empty()) << "the house icons come 0.1 s later";
        Seconds(0.15);
        // Five entries are cut to three, while two stay two with no default icon filling the gap.
        EXPECT_EQ(Urls(*strip), c.urls);
        for (const auto& item : strip->itemIcons) EXPECT_NE(item->icon->GetSprite(), nullptr);
    }
}

TEST_F(IconStripTest, DefaultIconsGiveWayToHouseIconsAFifthOfASecondAfterTheInventoryCompletes) {
    StartHouse();
    TukiAdsIconManager* strip = PlaceStrip();
    Activate();
    Frames(1);
    std::vector<std::string> defaults = strip->defaultLink;
    ASSERT_EQ(defaults.size(), 4u);
    EXPECT_EQ(Urls(*strip), defaults);

    GiveToken();
    int frames = 0;
    while (!house->IsAdsAssetsAble() && frames++ < 600) Frames(1);
    ASSERT_TRUE(house->IsAdsAssetsAble());
    EXPECT_TRUE(Urls(*strip).empty());
    EXPECT_TRUE(strip->itemIcons.empty());
    Seconds(0.05);
    EXPECT_TRUE(Urls(*strip).empty());
    // The strip is still empty 0.05 s after completion and must be filled by 0.15 s.
    Seconds(0.1);
    EXPECT_EQ(Urls(*strip), (std::vector<std::string>{GameUrl(0), GameUrl(1)}));
    // Urls skips children being destroyed, so the raw count is what proves that the defaults have
    // left the row.
    EXPECT_EQ(strip->contentIcons->ChildCount(), 2u) << "every default icon is gone";
}

TEST_F(IconStripTest, ShorterLinkListShowsOnlyTheIconsWithAnAddressAndSaysSoOnce) {
    StartHouse();
    TukiAdsIconManager* strip = PlaceStrip();
    strip->defaultLink.resize(2);
    Engine::LogCapture log;
    Activate();
    Frames(1);
    EXPECT_EQ(Urls(*strip), strip->defaultLink);
    // Two of the four icons lost their address, yet one error line covers both.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "defaultLink"), 1);
}

TEST_F(IconStripTest, TappedIconOpensItsAddressThroughTheGateAndOnlyThenCountsAClick) {
    StartHouse();
    TukiAdsIconManager* strip = PlaceStrip();
    Activate();
    // The capture starts after Activate, so the four display lines counted below must come from
    // the first frame.
    Engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GA log:</color> icons_display"), 4);
    ItemIconCrossPromo* icon = strip->itemIcons.at(1).Get();
    ASSERT_NE(icon, nullptr);

    Tap(icon->btn.Get());
    Gate()->Close(false);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(log.Contains("icons_click"));

    Tap(icon->btn.Get());
    PassGate();
    EXPECT_EQ(opened, (std::vector<std::string>{strip->defaultLink[1]}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GA log:</color> icons_click"), 1);
    // A default icon logs its click but posts none to the house server, unlike the native card.
    EXPECT_EQ(transport->CountTo(kBase + "/ad-click/"), 0);
}

}  // namespace
