#pragma once
// The house inventory: the body of a successful "ad-get" answer. The reader never throws and
// keeps only entries it can show: every one of icon, banner, video and install addresses must be
// an address the HTTP client accepts (https; the install address https only). A "data" that is
// not a list is an empty inventory; a count that is not a whole number of 0 or more is 0; at most
// the first kMaxEntries showable entries are kept.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brix::Ads {

struct AdsInfor {
    int id = 0;
    int ad_game_store_id = 0;
    std::string icon;
    std::string title;
    std::string short_;
    std::string video_url;
    std::string website;
    std::string banner;
    std::string install_url;

    const std::string& Icon() const { return icon; }
    const std::string& Title() const { return title; }
    const std::string& Video_url() const { return video_url; }
    const std::string& Banner() const { return banner; }
    const std::string& Install_url() const { return install_url; }
};

struct AdGetData {
    static constexpr size_t kMaxEntries = 10;

    std::string code;
    int ad_count = 0;
    std::vector<AdsInfor> data;

    const std::string& Code() const { return code; }
    int Ad_count() const { return ad_count; }
    const std::vector<AdsInfor>& Data() const { return data; }

    // `addressOk` says whether a download address may be used (the HTTP client's policy);
    // without one, only https addresses are.
    using AddressCheck = std::function<bool(const std::string&)>;
    static AdGetData FromJson(const nlohmann::json& j, const AddressCheck& addressOk = {});
    // nullopt when the text is not a JSON object.
    static std::optional<AdGetData> Read(const std::string& text, const AddressCheck& addressOk = {});
};

}  // namespace Brix::Ads
