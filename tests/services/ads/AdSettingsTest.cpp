// The "ads" object of services.json.

#include <services/ServiceSettings.h>

#include "ServicesFixture.h"

using namespace Services::Ads;

namespace {

// One "ads" value and what Load should make of it. The check is a function because each case looks
// at different fields.
struct AdsSettingsCase {
    const char* label;
    const char* ads;
    std::size_t warnings;
    std::function<void(const AdSettings&)> check;
};

void PrintTo(const AdsSettingsCase& settingsCase, std::ostream* out) { *out << settingsCase.label; }

class AdsSettingsFile : public ServicesFixture, public ::testing::WithParamInterface<AdsSettingsCase> {};

}  // namespace

TEST_P(AdsSettingsFile, ReadsValidValuesAndWarnsOnceAboutEachBadOne) {
    const AdsSettingsCase& c = GetParam();
    // Wraps the case's text as the value of "ads", so [1, 2] becomes {"ads": [1, 2]}. The text has
    // to be valid JSON by itself, or the whole file would fail to parse instead of the one part
    // under test.
    WriteFile(Services::ServiceSettings::kFileName, std::string(R"({"ads": )") + c.ads + "}");
    std::vector<std::string> warnings;
    auto settings =
        Services::ServiceSettings::Load(folder / Services::ServiceSettings::kFileName,
                                        [&](Services::LogLevel, const std::string& text) { warnings.push_back(text); });
    EXPECT_EQ(warnings.size(), c.warnings) << ::testing::PrintToString(warnings);
    // An ASSERT inside a check only leaves that function, which is enough because nothing follows
    // it here.
    c.check(settings.ads);
}

// The expected warnings count the bad parts, not the fields that end up with defaults. The labels
// become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsSettingsFile,
    ::testing::Values(
        AdsSettingsCase{"AllValid",
                        R"({"initDelayMs": 10, "loadLatencyMs": 20, "rewardAfterMs": 30, "journalLimitBytes": 4096,
                            "interstitial": {"fill": 0.25, "loads": ["no_fill", "fill"], "shows": ["fail"]},
                            "adapters": [{"className": "A", "ready": false, "latencyMs": 5, "description": "d"}],
                            "paid": {"valueMicros": 7, "currency": "EUR", "precision": "precise"}})",
                        0,
                        [](const AdSettings& ads) {
                            EXPECT_EQ(ads.initDelay.count(), 10);
                            EXPECT_EQ(ads.loadLatency.count(), 20);
                            EXPECT_EQ(ads.rewardAfter.count(), 30);
                            EXPECT_EQ(ads.journalLimitBytes, 4096u);
                            EXPECT_DOUBLE_EQ(ads.interstitial.fill, 0.25);
                            // Scripted results keep the order in which the file lists them.
                            EXPECT_EQ(ads.interstitial.loads, (std::vector{LoadResult::NoFill, LoadResult::Fill}));
                            EXPECT_EQ(ads.interstitial.shows, std::vector{ShowResult::Fail});
                            // Stops the check before adapters[0] is read if the list is empty.
                            ASSERT_EQ(ads.adapters.size(), 1u);
                            EXPECT_FALSE(ads.adapters[0].ready);
                            EXPECT_EQ(ads.adapters[0].latencyMillis, 5);
                            EXPECT_EQ(ads.paid.valueMicros, 7);
                            EXPECT_EQ(ads.paid.currencyCode, "EUR");
                            EXPECT_EQ(ads.paid.precision, AdValue::Precision::Precise);
                        }},
        AdsSettingsCase{"BadValuesKeepTheirDefaults",
                        R"({"initDelayMs": -1, "loadLatencyMs": "soon", "journalLimitBytes": 10,
                            "rewarded": {"fill": 1.5}, "paid": {"currency": "euro", "precision": "exact"}})",
                        6,
                        [](const AdSettings& ads) {
                            // Comparing with a fresh object avoids repeating the default numbers.
                            // The six warnings are the two delays, the journal limit of 10, the
                            // fill of 1.5, the currency "euro" and the precision "exact".
                            const AdSettings defaults;
                            EXPECT_EQ(ads.initDelay, defaults.initDelay);
                            EXPECT_EQ(ads.loadLatency, defaults.loadLatency);
                            EXPECT_EQ(ads.journalLimitBytes, defaults.journalLimitBytes);
                            EXPECT_DOUBLE_EQ(ads.rewarded.fill, 1.0);
                            EXPECT_EQ(ads.paid.currencyCode, "USD");
                            EXPECT_EQ(ads.paid.precision, AdValue::Precision::Estimated);
                        }},
        AdsSettingsCase{"AScriptWithAnUnknownEntryIsDroppedWhole",
                        R"({"appOpen": {"loads": ["fill", "maybe"]}, "banner": {"shows": ["fail"]}})", 2,
                        [](const AdSettings& ads) {
                            // The valid "fill" goes too, since a script missing one step would
                            // answer the wrong calls. The second warning is for the banner, whose
                            // "shows" is refused although "fail" is a valid entry for the
                            // interstitial.
                            EXPECT_TRUE(ads.appOpen.loads.empty());
                            EXPECT_TRUE(ads.banner.shows.empty());
                        }},
        AdsSettingsCase{"AnAdapterWithoutANameKeepsTheDefaultPair",
                        R"({"adapters": [{"className": "A"}, {"ready": true}]})", 1,
                        [](const AdSettings& ads) {
                            // The list in the file also has two entries, so the size alone would
                            // not prove that the defaults are back; the class name below does.
                            ASSERT_EQ(ads.adapters.size(), 2u);
                            EXPECT_EQ(ads.adapters[0].className, AdSettings::DefaultAdapters()[0].className);
                        }},
        AdsSettingsCase{"NotAnObject", R"([1, 2])", 1,
                        [](const AdSettings& ads) { EXPECT_EQ(ads.adapters.size(), 2u); }}),
    [](const ::testing::TestParamInfo<AdsSettingsCase>& info) { return std::string(info.param.label); });
