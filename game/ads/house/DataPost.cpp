/*
 * Builds the device record sent to the house server and reads the answer of an IP location lookup.
 * The constructor combines the caller's values, fixed placeholders and what the running world
 * knows about the device. ToJson then writes the record in a set order, and ToRedactedJson derives
 * from it a copy with two identifiers masked. On the reading side, missing or mistyped fields
 * become empty strings or 0 and do not cause an error.
 */
#include "game/ads/house/DataPost.h"

#include "engine/core/World.h"

namespace Brix::Ads {

namespace {
std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
float Num(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}
// Names are compared exactly, including case; any other platform is reported as "Unknown".
std::string DeviceType(const std::string& platform) {
    if (platform == "Android" || platform == "IPhonePlayer") return "Handheld";
    if (platform == "Linux" || platform == "WindowsPlayer" || platform == "OSXPlayer" || platform == "WindowsEditor")
        return "Desktop";
    return "Unknown";
}
}  // namespace

IpUser IpUser::FromJson(const nlohmann::json& j) {
    IpUser u;
    if (!j.is_object()) return u;
    u.status = Str(j, "status");
    u.country = Str(j, "country");
    u.countryCode = Str(j, "countryCode");
    u.region = Str(j, "region");
    u.regionName = Str(j, "regionName");
    u.city = Str(j, "city");
    u.zip = Str(j, "zip");
    u.lat = Num(j, "lat");
    u.lon = Num(j, "lon");
    u.timezone = Str(j, "timezone");
    u.isp = Str(j, "isp");
    u.org = Str(j, "org");
    u.as = Str(j, "as");
    u.query = Str(j, "query");
    return u;
}

// Returns true only for a lookup that reports success. Text that is not a JSON object leaves out
// untouched, but a parsed answer with another status has already replaced it when false is
// returned.
bool IpUser::Read(const std::string& text, IpUser& out) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    out = FromJson(j);
    return out.status == "success";
}

DataPost::DataPost(const std::string& country_code, const std::string& region_code, const std::string& fbToken,
                   const std::string& email, int gameStoreId)
    : email(email),
      country_code(country_code),
      region_code(region_code),
      year_of_birth("2020"),
      gender("m"),
      brand("Unknow"),
      manufacturer("Unknow"),
      os_version("Unknow"),
      game_store_id(std::to_string(gameStoreId)),
      fb_token(fbToken),
      fb_topic("Game") {
    // Device details need a running world; without one, only the device type is filled in, as
    // "Unknown".
    if (Engine::World* w = Engine::World::Current()) {
        const Engine::Application& app = w->App();
        device_id = app.deviceUniqueIdentifier;
        device_type = DeviceType(app.platform);
        os_system = app.operatingSystem;
        // Width comes first: a screen 1080 wide and 1920 high gives "1080x1920".
        screen_resolution = std::to_string(app.screenWidth) + "x" + std::to_string(app.screenHeight);
    } else {
        device_type = "Unknown";
    }
}

nlohmann::ordered_json DataPost::ToJson() const {
    // The ordered type keeps keys in the order they are added, so the order of these lines is the
    // order in the output; plain json would sort them by name.
    nlohmann::ordered_json j;
    j["device_id"] = device_id;
    j["email"] = email;
    j["country_code"] = country_code;
    j["region_code"] = region_code;
    j["year_of_birth"] = year_of_birth;
    j["gender"] = gender;
    j["device_type"] = device_type;
    j["brand"] = brand;
    j["manufacturer"] = manufacturer;
    j["os_system"] = os_system;
    j["os_version"] = os_version;
    j["screen_resolution"] = screen_resolution;
    j["game_store_id"] = game_store_id;
    j["fb_token"] = fb_token;
    j["fb_topic"] = fb_topic;
    return j;
}

// Starts from the full record, so a field added to ToJson appears here unmasked unless it is also
// replaced below.
nlohmann::ordered_json DataPost::ToRedactedJson() const {
    nlohmann::ordered_json j = ToJson();
    j["device_id"] = "<redacted>";
    j["fb_token"] = "<redacted>";
    return j;
}

}  // namespace Brix::Ads
