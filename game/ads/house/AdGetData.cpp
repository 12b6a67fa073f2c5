/*
 * Turns the inventory answer into a bounded list of entries fit to show. Read parses the text and
 * FromJson copies the fields, replacing missing or mistyped ones with empty strings or zeros. An
 * entry is then kept or dropped as a whole by its addresses. Text that is not a JSON object gives
 * nullopt, while an object without a usable list gives an empty inventory.
 */
#include "game/ads/house/AdGetData.h"

#include <limits>

#include "engine/net/Url.h"

namespace Brix::Ads {

namespace {

std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Values outside the range of int become 0 instead of wrapping: 3000000000 is above 2147483647, so
// it reads as 0. Fractions and numbers in quotes also read as 0.
int Int(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(v);
    }
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        return v < 0 || v > std::numeric_limits<int>::max() ? 0 : static_cast<int>(v);
    }
    return 0;
}

bool IsHttps(const std::string& url) {
    Engine::Net::UrlParts p = Engine::Net::ParseUrl(url);
    return p.valid && p.scheme == "https";
}

}  // namespace

AdGetData AdGetData::FromJson(const nlohmann::json& j, const AddressCheck& addressOk) {
    AdGetData out;
    if (!j.is_object()) return out;
    if (auto it = j.find("code"); it != j.end()) {
        // The code is accepted as text or as a whole number, so 200 and "200" both end up as
        // "200".
        if (it->is_string()) out.code = it->get<std::string>();
        else if (it->is_number_integer()) out.code = std::to_string(it->get<int64_t>());
    }
    out.ad_count = Int(j, "ad_count");
    auto data = j.find("data");
    if (data == j.end() || !data->is_array()) return out;
    auto usable = [&](const std::string& url) { return addressOk ? addressOk(url) : IsHttps(url); };
    for (const nlohmann::json& e : *data) {
        // The limit counts kept entries, not those read: with 12 entries of which the first two
        // are unusable, the other 10 are all kept.
        if (out.data.size() >= kMaxEntries) break;
        if (!e.is_object()) continue;
        AdsInfor a;
        a.id = Int(e, "id");
        a.ad_game_store_id = Int(e, "ad_game_store_id");
        a.icon = Str(e, "icon");
        a.title = Str(e, "title");
        a.short_ = Str(e, "short");
        a.video_url = Str(e, "video_url");
        a.website = Str(e, "website");
        a.banner = Str(e, "banner");
        a.install_url = Str(e, "install_url");
        // The install address skips addressOk, so a looser download policy never loosens it.
        if (!usable(a.icon) || !usable(a.banner) || !usable(a.video_url) || !IsHttps(a.install_url)) continue;
        out.data.push_back(std::move(a));
    }
    return out;
}

std::optional<AdGetData> AdGetData::Read(const std::string& text, const AddressCheck& addressOk) {
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return FromJson(j, addressOk);
}

}  // namespace Brix::Ads
