/*
 * Checks a parsed JSON object field by field and copies the acceptable values into an AdSettings.
 * ReadAdSettings is the entry point and hands each part to a helper; a helper that meets a bad
 * value calls `warn` and leaves its target alone, or, for a script, returns an empty one. No state
 * is kept between calls. FormatName and AdSettings::For are also used by AdsRuntime when it
 * answers loads and writes journal lines.
 */
#include <services/ads/AdSettings.h>

#include <array>
#include <cmath>
#include <utility>

#include "AdSettingsReader.h"

namespace Services::Ads {

namespace {

using Warn = std::function<void(const std::string&)>;

// The spellings accepted in "loads". The warning text in ReadFormat lists the same names by hand,
// so a new result needs an entry here, a larger array size and a change there.
constexpr std::array<std::pair<std::string_view, LoadResult>, 5> kLoadResultNames{{
    {"fill", LoadResult::Fill},
    {"no_fill", LoadResult::NoFill},
    {"network_error", LoadResult::NetworkError},
    {"internal_error", LoadResult::InternalError},
    {"invalid_request", LoadResult::InvalidRequest},
}};

constexpr std::array<std::pair<std::string_view, AdValue::Precision>, 4> kPrecisionNames{{
    {"unknown", AdValue::Precision::Unknown},
    {"estimated", AdValue::Precision::Estimated},
    {"publisher_provided", AdValue::Precision::PublisherProvided},
    {"precise", AdValue::Precision::Precise},
}};

// A day at most, as for the other delays: a clock's time plus a larger delay can overflow.
constexpr std::int64_t kMaxDelayMs = 24LL * 3600 * 1000;

// Both ends of the range are allowed: 0 and 86400000 are taken, 86400001 is refused. So is 2.0,
// which the JSON library holds as a floating-point number.
void ReadDelay(const nlohmann::json& json, const char* key, std::chrono::milliseconds& delay, const Warn& warn) {
    // operator[] on a const json must not be asked for an absent key, so the contains test has to
    // come first, here and in the helpers below.
    if (!json.contains(key)) return;
    const auto& value = json[key];
    // The type test comes first because get throws on a text or an object. An unsigned value too
    // big for int64 turns negative in the conversion and is refused by the test against 0.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > kMaxDelayMs) {
        warn(std::string("\"ads\": \"") + key + "\" must be a whole number of milliseconds from 0 to " +
             std::to_string(kMaxDelayMs));
        return;
    }
    delay = std::chrono::milliseconds(value.get<std::int64_t>());
}

// Parses a list into results, or returns an empty script when the value is not a list or has an
// unknown entry. AdsRuntime treats an empty script as none: loads follow the fill share and shows
// are not made to fail.
template <class Result>
std::vector<Result> ReadScript(const nlohmann::json& value, const std::string& where,
                               std::optional<Result> (*parse)(std::string_view), const char* names, const Warn& warn) {
    std::vector<Result> script;
    if (!value.is_array()) {
        warn("\"ads\": " + where + " must be a list of " + names);
        return script;
    }
    for (const auto& entry : value) {
        // The temporary string lives to the end of this statement, long enough for the string_view
        // that `parse` takes. An entry that is not a text is handled like an unknown name.
        auto parsed = entry.is_string() ? parse(entry.get<std::string>()) : std::nullopt;
        if (!parsed) {
            // A script with a hole would answer every later load out of turn, so none of it is used.
            warn("\"ads\": " + where + " has the unknown entry " +
                 entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " (one of " + names +
                 "); the script is ignored");
            // Not `script`, which already holds the entries before the bad one: ["no_fill",
            // "oops"] gives an empty script, not a single no_fill.
            return {};
        }
        script.push_back(*parsed);
    }
    return script;
}

// The fields are checked independently, so a bad "fill" does not stop "loads" or "shows" from
// being read.
void ReadFormat(const nlohmann::json& json, AdFormat format, FormatSettings& settings, const Warn& warn) {
    const char* key = FormatName(format);
    if (!json.contains(key)) return;
    const auto& object = json[key];
    const std::string where = std::string("\"") + key + "\"";
    if (!object.is_object()) {
        warn("\"ads\": " + where + " must be an object");
        return;
    }
    if (object.contains("fill")) {
        const auto& fill = object["fill"];
        if (fill.is_number() && fill.get<double>() >= 0 && fill.get<double>() <= 1) settings.fill = fill.get<double>();
        else warn("\"ads\": " + where + " \"fill\" must be a number from 0 to 1");
    }
    // The result is assigned even when it is empty, so a rejected list also clears a script that
    // `settings` held before.
    if (object.contains("loads"))
        settings.loads = ReadScript<LoadResult>(object["loads"], where + " \"loads\"", ParseLoadResult,
                                                "fill, no_fill, network_error, internal_error, invalid_request", warn);
    if (object.contains("shows")) {
        if (format == AdFormat::Banner) warn("\"ads\": \"banner\" has no \"shows\" (a banner is shown when it loads)");
        else
            settings.shows =
                ReadScript<ShowResult>(object["shows"], where + " \"shows\"", ParseShowResult, "show, fail", warn);
    }
}

// Only a missing, non-text or empty className makes the entry unusable. A bad value in another
// field is warned about, and that field keeps its AdapterSettings default.
std::optional<AdapterSettings> ReadAdapter(const nlohmann::json& entry, const Warn& warn) {
    if (!entry.is_object() || !entry.contains("className") || !entry["className"].is_string() ||
        entry["className"].get<std::string>().empty()) {
        warn("\"ads\": every entry of \"adapters\" needs a \"className\"; the default adapters apply");
        return std::nullopt;
    }
    AdapterSettings adapter;
    adapter.className = entry["className"].get<std::string>();
    if (entry.contains("ready")) {
        if (entry["ready"].is_boolean()) adapter.ready = entry["ready"].get<bool>();
        else warn("\"ads\": adapter \"ready\" must be true or false");
    }
    if (entry.contains("latencyMs")) {
        const auto& latency = entry["latencyMs"];
        // The range test also keeps get<int> lossless, since 86400000 fits in a 32-bit int.
        if (latency.is_number_integer() && latency.get<std::int64_t>() >= 0 &&
            latency.get<std::int64_t>() <= kMaxDelayMs)
            adapter.latencyMillis = latency.get<int>();
        else
            warn("\"ads\": adapter \"latencyMs\" must be a whole number of milliseconds from 0 to " +
                 std::to_string(kMaxDelayMs));
    }
    if (entry.contains("description")) {
        if (entry["description"].is_string()) adapter.description = entry["description"].get<std::string>();
        else warn("\"ads\": adapter \"description\" must be a text");
    }
    return adapter;
}

void ReadAdapters(const nlohmann::json& json, AdSettings& settings, const Warn& warn) {
    if (!json.contains("adapters")) return;
    const auto& list = json["adapters"];
    if (!list.is_array()) {
        warn("\"ads\": \"adapters\" must be a list");
        return;
    }
    // Collected apart from `settings`, so a bad third entry after two good ones leaves the
    // previous adapters in place instead of a partial list.
    std::vector<AdapterSettings> adapters;
    for (const auto& entry : list) {
        auto adapter = ReadAdapter(entry, warn);
        if (!adapter) return;
        adapters.push_back(std::move(*adapter));
    }
    // The order is kept because BeginLoad gives the ready adapters their turns in it. An empty
    // list is valid and leaves no adapters; fills then get no adapter class name.
    settings.adapters = std::move(adapters);
}

void ReadPaid(const nlohmann::json& json, AdValue& paid, const Warn& warn) {
    if (!json.contains("paid")) return;
    const auto& object = json["paid"];
    if (!object.is_object()) {
        warn("\"ads\": \"paid\" must be an object");
        return;
    }
    if (object.contains("valueMicros")) {
        const auto& value = object["valueMicros"];
        if (value.is_number_integer() && value.get<std::int64_t>() >= 0) paid.valueMicros = value.get<std::int64_t>();
        else warn("\"ads\": \"paid\" \"valueMicros\" must be a whole number from 0");
    }
    if (object.contains("currency")) {
        const auto& value = object["currency"];
        if (value.is_string() && value.get<std::string>().size() == 3) paid.currencyCode = value.get<std::string>();
        else warn("\"ads\": \"paid\" \"currency\" must be a three-letter currency code");
    }
    if (object.contains("precision")) {
        const auto& value = object["precision"];
        // Stays false for a value that is not a text as well as for an unknown name, so one
        // warning covers both.
        bool known = false;
        for (const auto& [name, precision] : kPrecisionNames)
            if (value.is_string() && value.get<std::string>() == name) {
                paid.precision = precision;
                known = true;
            }
        if (!known) warn("\"ads\": \"paid\" \"precision\" must be unknown, estimated, publisher_provided or precise");
    }
}

}  // namespace

// The match is exact and case-sensitive: "no_fill" is found, "No_Fill" gives nullopt and makes
// ReadScript reject the list.
std::optional<LoadResult> ParseLoadResult(std::string_view name) {
    for (const auto& [text, result] : kLoadResultNames)
        if (text == name) return result;
    return std::nullopt;
}

std::optional<ShowResult> ParseShowResult(std::string_view name) {
    if (name == "show") return ShowResult::Show;
    if (name == "fail") return ShowResult::Fail;
    return std::nullopt;
}

// The names are settings keys as well as the "format" value of journal lines and a part of
// response ids, so changing one changes what a settings file must contain.
const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "appOpen";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "banner";
}

const FormatSettings& AdSettings::For(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner: return banner;
        case AdFormat::Interstitial: return interstitial;
        case AdFormat::Rewarded: return rewarded;
        case AdFormat::AppOpen: return appOpen;
    }
    return banner;
}

// Reuses the const overload so that the switch exists once. Casting const away is allowed because
// this overload is called on a non-const object.
FormatSettings& AdSettings::For(AdFormat format) {
    return const_cast<FormatSettings&>(std::as_const(*this).For(format));
}

// The order is the order of turns: with both ready, the first fill of a run names the first
// adapter, the second fill the other, the third the first again.
std::vector<AdapterSettings> AdSettings::DefaultAdapters() {
    return {{"Pomko.Mediation.HollyNetworkAdapter", true, 40, "Holly Network (stand-in)"},
            {"Pomko.Mediation.SnowfallAdsAdapter", true, 65, "Snowfall Ads (stand-in)"}};
}

void ReadAdSettings(const nlohmann::json& json, AdSettings& settings, const Warn& warn) {
    // Returns before anything is written, so `settings` keeps what the caller put in it.
    if (!json.is_object()) {
        warn("\"ads\" must be an object; the ad defaults apply");
        return;
    }
    ReadDelay(json, "initDelayMs", settings.initDelay, warn);
    ReadDelay(json, "loadLatencyMs", settings.loadLatency, warn);
    ReadDelay(json, "rewardAfterMs", settings.rewardAfter, warn);
    for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        ReadFormat(json, format, settings.For(format), warn);
    ReadAdapters(json, settings, warn);
    ReadPaid(json, settings.paid, warn);
    // The JSON parser stores a whole number without a minus sign as unsigned, so this test refuses
    // negative numbers, fractions and texts before get is reached.
    if (json.contains("journalLimitBytes")) {
        const auto& value = json["journalLimitBytes"];
        // Below a kilobyte every few lines would start a new file and lose the one before.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() >= 1024)
            settings.journalLimitBytes = value.get<std::uint64_t>();
        else warn("\"ads\": \"journalLimitBytes\" must be a whole number from 1024");
    }
}

}  // namespace Services::Ads
