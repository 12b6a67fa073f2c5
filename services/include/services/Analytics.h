#pragma once
// The analytics service, shaped like the analytics SDK's analytics module. Every event it accepts
// is written as one compact JSON line to "analytics.jsonl" in the data folder:
//   {"name":"level_start","params":{"level_name":"Sock"},"time":1.25}
//   {"name":"Mo_Popup_Home","time":3.5}                 (no parameters: no "params" key at all)
//   {"userProperty":"player_kind","value":"child"}
// Parameters keep the order they were given in; "time" is the host clock's seconds when the event
// was logged (not when it was written).
//
// Implemented: the collection switch, events with and without parameters, the predefined
// level-start and level-end events, user properties; dropping, each drop counted, of what comes
// before the default App exists (with a warning line), while collection is off, or with an invalid
// name (with a warning line) - a valid name has 1 to 40 letters, digits and underscores (24 for a
// user property), starts with a letter and does not start with "firebase_", "google_" or "ga_";
// an in-memory queue while the network is unreachable, written in order when it comes back. All
// calls are thread-safe; lines are appended under a lock.
// Not yet: double-valued parameters, limits on parameter count and value length, clearing a user
// property, the user id, screen tracking, the app instance id, keeping queued events across runs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <services/Parameter.h>

namespace Services {

class Analytics {
public:
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kParameterLevelName = "level_name";

    // The name of the event file inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";

    // On by default at every start. While off, events and user properties are dropped.
    static void SetAnalyticsCollectionEnabled(bool enabled);

    // An event without parameters; an empty parameter list is the same as none. A parameter name
    // given twice keeps its first place and its last value.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    // "level_start" / "level_end" with the parameter "level_name".
    static void LogLevelStart(std::string_view levelName);
    static void LogLevelEnd(std::string_view levelName);

    static void SetUserProperty(std::string_view name, std::string_view value);

    // Events and user properties dropped since the start of the run: before the default App was
    // created, while collection was off, or because of an invalid name.
    static std::size_t DroppedCount();

    // Events and user properties waiting in memory for the network to come back.
    static std::size_t QueuedCount();
};

}  // namespace Services
