/*
 * Checks a row of cross-promotion icons, from the random choice of packages to the store page a
 * tap leads to. The row tests place a prefab through the fixture, activate it and run one frame
 * before reading the items under the row's content. The address test works on a static function
 * and needs no world.
 */
#include "game/ads/crosspromo/CrossPromo.h"

#include <set>

#include "engine/ui/Image.h"
#include "game/ads/crosspromo/CrossPromoFixture.h"
#include "game/ads/crosspromo/ItemCrossPromo.h"

using namespace CrossPromoTest;

namespace {

class CrossPromoRowTest : public CrossPromoWorld {
protected:
    // Keeps the order of the children, so an index here is the slot position that the cycle test
    // splits at 3.
    std::vector<ItemCrossPromo*> Items(CrossPromo& row) {
        std::vector<ItemCrossPromo*> items;
        for (const auto& child : row.content->Children()) items.push_back(child->GetComponent<ItemCrossPromo>());
        return items;
    }
};

TEST_F(CrossPromoRowTest, FiveSlotsOverThreeIconsShowEveryIconBeforeAnyRepeats) {
    // The seed goes in before the row is placed, so each pass gives another draw and one lucky
    // order cannot pass the test.
    for (uint64_t seed : {1u, 2u, 3u, 7u, 11u, 42u}) {
        SCOPED_TRACE(seed);
        world->GetRandom().Seed(seed);
        CrossPromo* row = Place<CrossPromo>("Cross promo row", [this](CrossPromo& r) {
            r.icons.resize(3);
            world->Instantiate("Item cross promo", r.content.Get());
        });
        ASSERT_NE(row, nullptr);
        Activate();
        Frames(1);
        std::vector<ItemCrossPromo*> items = Items(*row);
        ASSERT_EQ(items.size(), 5u);
        std::set<std::string> firstCycle, secondCycle;
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_NE(items[i]->icon->GetSprite(), nullptr);
            EXPECT_EQ(items[i]->icon->GetSprite()->Name(), "ads/crosspromo/" + items[i]->packageName);
            (i < 3 ? firstCycle : secondCycle).insert(items[i]->packageName);
        }
        // A set drops duplicates: three names from slots 0 to 2 mean no repeat in the first cycle,
        // and two from slots 3 and 4 mean none in the started second one.
        EXPECT_EQ(firstCycle.size(), 3u);
        EXPECT_EQ(secondCycle.size(), 2u);
        world->Destroy(holder);
    }
}

TEST_F(CrossPromoRowTest, TappedIconOpensTheStorePageOfItsPackageOnlyOnceTheGateIsPassed) {
    CrossPromo* row = Place<CrossPromo>("Cross promo row", [](CrossPromo&) {});
    Activate();
    Frames(1);
    ItemCrossPromo* item = Items(*row).at(2);
    std::string package = item->packageName;
    ASSERT_EQ(package.rfind("com.pomkostudio.", 0), 0u) << package;

    Engine::LogCapture log;
    Tap(item->buttonIcon.Get());
    EXPECT_TRUE(opened.empty());
    PassGate();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=" + package);
    EXPECT_TRUE(log.Contains("https://play.google.com/store/apps/details of " + package));

    // Closing the gate instead opens nothing.
    Tap(item->buttonIcon.Get());
    // The count stays at 1 from the passed gate above.
    Gate()->Close(false);
    EXPECT_EQ(opened.size(), 1u);
}

TEST(ItemCrossPromoStoreUrl, OnlyPackageIdentifiersBecomeStoreAddresses) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"com.pomkostudio.snowday", true}, {"com.pomko_studio.day2", true}, {"snowday", false},
        {"com.pomko..snow", false},        {".com.pomko", false},           {"com.pomko.", false},
        {"com.pomko&id=evil", false},      {"com.pomko/../x", false},       {"", false},
    };
    // A valid name has at least two non-empty parts joined by dots, and a refused one gives an
    // empty string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url = ItemCrossPromo::StoreUrl(c.name);
        EXPECT_EQ(url, c.valid ? std::string(ItemCrossPromo::PlayStoreUrl) + c.name : "");
    }
}

}  // namespace
