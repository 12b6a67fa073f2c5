/*
 * Turns events and user properties into one-line JSON objects and hands them to the shared
 * recorder, which writes, queues or drops them. Both kinds take the same path: Accept checks that
 * the default App exists and that the name is valid, the line is built key by key, and Record
 * serializes it and logs a failed write. Callers get no result; an entry refused by Accept shows
 * only in the dropped count and a logged warning.
 */
#include <services/Analytics.h>

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "ServiceRuntime.h"

namespace Services {

namespace {

constexpr std::size_t maxEventNameLength = 40;
constexpr std::size_t maxUserPropertyNameLength = 24;

// The naming rule of the real service, which drops anything else.
bool IsValidName(std::string_view name, std::size_t maxLength) {
    // The cast matters: std::isalnum has undefined behaviour for a negative char, which is what a
    // UTF-8 byte above 0x7F is where char is signed.
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // The empty check has to precede name.front() below. With a limit of 40, a name of 40
    // characters passes and one of 41 is refused.
    if (name.empty() || name.size() > maxLength) return false;
    if (!std::isalpha(static_cast<unsigned char>(name.front()))) return false;
    if (!std::all_of(name.begin(), name.end(), isWordChar)) return false;
    // The comparison is case-sensitive and includes the underscore: "ga_start" is refused, "gauge"
    // and "GA_start" pass.
    for (std::string_view reserved : {"firebase_", "google_", "ga_"})
        if (name.starts_with(reserved)) return false;
    return true;
}

std::string Dump(const nlohmann::ordered_json& line) {
    // Texts from the game may hold broken UTF-8; they are written with replacement characters.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Accept(std::string_view what, std::string_view name, std::size_t maxLength) {
    auto& runtime = ServiceRuntime::Instance();
    // Tested before the name, so an invalid name logged too early is reported as a missing App and
    // counted once.
    if (!App::Find()) {
        runtime.Recorder().CountDropped();
        runtime.Log(LogLevel::Warning, "Analytics: " + std::string(what) + " \"" + std::string(name) +
                                           "\" dropped: the default App was not created yet");
        return false;
    }
    if (!IsValidName(name, maxLength)) {
        runtime.Recorder().CountDropped();
        runtime.Log(LogLevel::Warning,
                    "Analytics: " + std::string(what) + " \"" + std::string(name) + "\" dropped: invalid name");
        return false;
    }
    return true;
}

void Record(nlohmann::ordered_json line) {
    auto& runtime = ServiceRuntime::Instance();
    // Queued and DroppedDisabled stay silent here; the recorder has already counted the latter.
    if (runtime.Recorder().Record(Dump(line)) == AnalyticsRecorder::Outcome::WriteFailed)
        runtime.Log(LogLevel::Error, "Analytics: cannot append to " + std::string(Analytics::kFileName));
}

}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    ServiceRuntime::Instance().Recorder().SetCollectionEnabled(enabled);
}

void Analytics::LogEvent(std::string_view name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (!Accept("event", name, maxEventNameLength)) return;
    nlohmann::ordered_json line;
    line["name"] = name;
    if (!parameters.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const Parameter& parameter : parameters)
            std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
        line["params"] = std::move(params);
    }
    // Read when the event is logged, not when it is written, so an event that waits in the offline
    // queue keeps its own time.
    line["time"] = ServiceRuntime::Instance().Now();
    Record(std::move(line));
}

void Analytics::LogLevelStart(std::string_view levelName) {
    LogEvent(kEventLevelStart, {Parameter(kParameterLevelName, std::string(levelName))});
}

void Analytics::LogLevelEnd(std::string_view levelName) {
    LogEvent(kEventLevelEnd, {Parameter(kParameterLevelName, std::string(levelName))});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!Accept("user property", name, maxUserPropertyNameLength)) return;
    nlohmann::ordered_json line;
    line["userProperty"] = name;
    line["value"] = value;
    Record(std::move(line));
}

std::size_t Analytics::DroppedCount() { return ServiceRuntime::Instance().Recorder().DroppedCount(); }

std::size_t Analytics::QueuedCount() { return ServiceRuntime::Instance().Recorder().QueuedCount(); }

}  // namespace Services
