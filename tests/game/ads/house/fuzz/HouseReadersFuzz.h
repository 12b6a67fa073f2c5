#pragma once
// One entry per reader of outside text (the inventory, the geolocation answer, the JSON
// pretty-printer): each must take any bytes without crashing or throwing. Used by the libFuzzer
// targets (tools/house_ads/fuzz.sh) and by the corpus replay test.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/ads/house/AdGetData.h"
#include "game/ads/house/DataPost.h"
#include "game/toolkit/JsonTool.h"

namespace HouseFuzz {

inline void Inventory(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto inv = Brix::Ads::AdGetData::Read(text);
    if (inv && inv->data.size() > Brix::Ads::AdGetData::kMaxEntries) __builtin_trap();
    if (inv && inv->ad_count < 0) __builtin_trap();
}

inline void Geolocation(const uint8_t* data, size_t size) {
    Brix::Ads::IpUser user;
    bool ok = Brix::Ads::IpUser::Read(std::string(reinterpret_cast<const char*>(data), size), user);
    if (ok && user.status != "success") __builtin_trap();
}

inline void FormatJson(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string out = Brix::Common::JsonTool::FormatJson(text);
    // Only white space is ever added.
    size_t kept = 0;
    for (char c : out)
        if (c != ' ' && c != '\n') ++kept;
    size_t original = 0;
    for (char c : text)
        if (c != ' ' && c != '\n') ++original;
    if (kept != original) __builtin_trap();
}

}  // namespace HouseFuzz
