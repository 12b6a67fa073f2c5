/*
 * Loads the service settings from a JSON file on top of the defaults. Each value is checked by
 * itself: an absent key keeps its default silently, while an invalid one handled here keeps it
 * with a warning naming the file. The "ads" part is passed on to ReadAdSettings, whose messages
 * come back through the same warning function.
 */
#include <services/ServiceSettings.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdSettingsReader.h"

namespace Services {

namespace {

using Log = std::function<void(LogLevel, const std::string&)>;

void Warn(const Log& log, const std::filesystem::path& file, const std::string& what) {
    if (log) log(LogLevel::Warning, "Services: " + file.string() + ": " + what);
}

void ReadDelay(const nlohmann::json& json, const char* key, std::chrono::milliseconds& delay, const Log& log,
               const std::filesystem::path& file) {
    if (!json.contains(key)) return;
    // A day at most: a clock's time plus a larger delay can overflow, and then answers at once.
    constexpr std::int64_t maxDelayMs = 24LL * 3600 * 1000;
    const auto& value = json[key];
    // The type test must come first, since get would throw on a text. 86400000 is accepted and
    // 86400001 is not; 1500.0 is refused because JSON parsing makes it a floating-point number. An
    // unsigned value too large for int64 turns negative in the conversion and is refused as well.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > maxDelayMs) {
        Warn(log, file,
             std::string("\"") + key + "\" must be a whole number of milliseconds from 0 to " +
                 std::to_string(maxDelayMs));
        return;
    }
    delay = std::chrono::milliseconds(value.get<std::int64_t>());
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file, const Log& log) {
    ServiceSettings settings;
    std::ifstream in(file, std::ios::binary);
    // A file that is absent or cannot be opened is a normal case and gives the defaults without a
    // warning.
    if (!in) return settings;
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
    // so takes the same path as a file holding an array.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        Warn(log, file, "not a JSON object; the defaults apply");
        return settings;
    }
    if (json.contains("dependencyStatus")) {
        const auto& value = json["dependencyStatus"];
        // The string test guards get, which throws for other types; a number here ends in the
        // warning like an unknown name.
        auto status = value.is_string() ? ParseDependencyStatus(value.get<std::string>()) : std::nullopt;
        if (status) settings.dependencyStatus = *status;
        else Warn(log, file, "unknown \"dependencyStatus\" " + value.dump());
    }
    if (json.contains("tokenFails")) {
        const auto& value = json["tokenFails"];
        if (value.is_boolean()) settings.tokenFails = value.get<bool>();
        else Warn(log, file, "\"tokenFails\" must be true or false");
    }
    ReadDelay(json, "dependencyDelayMs", settings.dependencyDelay, log, file);
    ReadDelay(json, "tokenDelayMs", settings.tokenDelay, log, file);
    if (json.contains("ads"))
        Ads::ReadAdSettings(json["ads"], settings.ads, [&](const std::string& what) { Warn(log, file, what); });
    return settings;
}

}  // namespace Services
