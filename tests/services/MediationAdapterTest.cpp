/*
 * Checks the metadata store for ad adapters, which keeps one value per pair of adapter and key
 * until Reset. Each accepted call logs an info line and each refused one a warning, so the tests
 * count log lines as well.
 */
#include <services/ads/MediationAdapter.h>

#include "ServicesFixture.h"

using Services::Ads::MediationAdapter;

using AdapterMetadata = ServicesFixture;

TEST_F(AdapterMetadata, IsKeptPerAdapterAndKey) {
    MediationAdapter::SetAdapterMetadata("ironsource", "is_child_directed", "false");
    // Same adapter and key as before, so "true" replaces "false". It still logs, which is why
    // three calls give three info lines but only two entries.
    MediationAdapter::SetAdapterMetadata("ironsource", "is_child_directed", "true");
    MediationAdapter::SetAdapterMetadata("ironsource", "is_deviceid_optout", "true");

    EXPECT_EQ(MediationAdapter::GetAdapterMetadata("ironsource", "is_child_directed"), "true");
    EXPECT_EQ(MediationAdapter::GetAdapterMetadata("applovin", "is_child_directed"), std::nullopt);
    EXPECT_EQ(MediationAdapter::GetAdapterMetadata("ironsource", "unknown"), std::nullopt);
    EXPECT_EQ(MediationAdapter::AdapterMetadata("ironsource"),
              (std::map<std::string, std::string>{{"is_child_directed", "true"}, {"is_deviceid_optout", "true"}}));
    EXPECT_EQ(LogCount(Services::LogLevel::Info), 3u);

    Services::Reset();
    EXPECT_TRUE(MediationAdapter::AdapterMetadata("ironsource").empty());
}

TEST_F(AdapterMetadata, WithoutNameOrKeyIsIgnored) {
    MediationAdapter::SetAdapterMetadata("", "is_child_directed", "true");
    MediationAdapter::SetAdapterMetadata("ironsource", "", "true");
    EXPECT_TRUE(MediationAdapter::AdapterMetadata("").empty());
    // The call with an empty key must not leave an entry under the adapter's name either.
    EXPECT_TRUE(MediationAdapter::AdapterMetadata("ironsource").empty());
    EXPECT_EQ(LogCount(Services::LogLevel::Warning), 2u);
}
