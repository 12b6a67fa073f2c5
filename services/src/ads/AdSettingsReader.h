#pragma once
// Reads the "ads" object of "services.json" into AdSettings.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include <services/ads/AdSettings.h>

namespace Services::Ads {

// Fills `settings` from `json` (the "ads" object). A value of the wrong type or out of range is
// reported through `warn` (one line each, naming the key) and keeps its default.
void ReadAdSettings(const nlohmann::json& json, AdSettings& settings,
                    const std::function<void(const std::string&)>& warn);

}  // namespace Services::Ads
