#pragma once
// The device record sent as the body of every house server command, and the geolocation answer
// it takes the country and region from. Readers never throw.

#include <nlohmann/json.hpp>

#include <string>

namespace Brix::Ads {

// The request verb, sent as the member's name.
enum class RequestMethob { POST = 0, GET = 1, PUT = 2 };

struct IpUser {
    std::string status, country, countryCode, region, regionName, city, zip;
    float lat = 0, lon = 0;
    std::string timezone, isp, org, as, query;

    // Reads the geolocation service's JSON by key; wrong or missing values keep their defaults.
    static IpUser FromJson(const nlohmann::json& j);
    // The answer when it is JSON whose "status" is "success"; false otherwise.
    static bool Read(const std::string& text, IpUser& out);
};

class DataPost {
public:
    // Builds the record of this device now (screen size and push token of this moment).
    DataPost(const std::string& country_code, const std::string& region_code, const std::string& fbToken,
             const std::string& email, int gameStoreId);

    std::string device_id, email, country_code, region_code, year_of_birth, gender, device_type, brand, manufacturer,
        os_system, os_version, screen_resolution, game_store_id, fb_token, fb_topic;

    // Keys in declaration order, all values strings.
    nlohmann::ordered_json ToJson() const;
    // The same with the device id and the push token blanked, for the log.
    nlohmann::ordered_json ToRedactedJson() const;
};

}  // namespace Brix::Ads
