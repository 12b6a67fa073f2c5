#pragma once
// How the service stand-ins behave on this machine: which answers they give and how long they take.
// Read from "services.json" in the data folder, for example
//   {"dependencyStatus": "UnavailableOther", "tokenFails": true, "dependencyDelayMs": 50, "tokenDelayMs": 100}
// Every key is optional; a missing key keeps its default. The ad SDK stand-in's settings are the
// "ads" object (services/ads/AdSettings.h).
//
// Implemented: the dependency-check answer and delay, token failure and delay, the ad SDK's
// answers.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <services/DependencyStatus.h>
#include <services/ServiceHost.h>
#include <services/ads/AdSettings.h>

namespace Services {

struct ServiceSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool tokenFails = false;
    std::chrono::milliseconds dependencyDelay{50};
    std::chrono::milliseconds tokenDelay{100};
    Ads::AdSettings ads;

    // The name of the settings file inside the data folder.
    static constexpr const char* kFileName = "services.json";

    // Reads `file`. A missing file gives the defaults silently; an unreadable file, a value of the
    // wrong type, an unknown status name or a negative delay (in "ads" too) is reported through
    // `log` as a warning and that value keeps its default.
    static ServiceSettings Load(const std::filesystem::path& file,
                                const std::function<void(LogLevel, const std::string&)>& log);
};

}  // namespace Services
