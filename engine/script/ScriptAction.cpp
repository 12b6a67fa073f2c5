/*
 * Turns one line of a play script into a ScriptAction. Parse checks the shape of the JSON, looks
 * the single key up in Kinds and hands the value to the reader for that kind. The readers check
 * the value, fill the fields that kind uses and return false with a message at the first problem.
 * After a failure the output may be partly filled, so it is only meaningful when Parse returns
 * true.
 */
#include "engine/script/ScriptAction.h"

#include <cmath>
#include <map>

namespace Engine {

using nlohmann::json;

namespace {

// Zero is accepted; -1, 86401 and a number written as a string are refused with the same message.
// On failure seconds keeps its earlier value.
bool ReadSeconds(const json& j, double& seconds, const char* what, std::string& error) {
    // The bound keeps every wait and drag well inside the runner's frame counter.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0 ||
        j.get<double>() > ScriptAction::kMaxSeconds) {
        error = std::string(what) + " must be a number of seconds from 0 to " +
                std::to_string(static_cast<int>(ScriptAction::kMaxSeconds));
        return false;
    }
    seconds = j.get<double>();
    return true;
}

bool ReadFile(const json& j, std::string& file, const char* what, std::string& error) {
    if (!j.is_string() || j.get<std::string>().empty()) {
        error = std::string("\"") + what + "\" needs a file name";
        return false;
    }
    file = j.get<std::string>();
    return true;
}

bool ReadDrag(const json& j, ScriptAction& out, std::string& error) {
    if (!j.is_object() || !j.contains("from") || !j.contains("to")) {
        error = "\"drag\" needs {\"from\": TARGET, \"to\": TARGET}";
        return false;
    }
    // Set before the loop so that it holds unless a "duration" key overwrites it.
    out.seconds = ScriptAction::kDefaultDragSeconds;
    for (auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "from") ok = ScriptTarget::Parse(value, out.target, error);
        else if (key == "to") ok = ScriptTarget::Parse(value, out.to, error);
        else if (key == "duration") ok = ReadSeconds(value, out.seconds, "\"duration\"", error);
        else if (key == "via" && value.is_array()) {
            // The list is sized first because each target is parsed straight into its slot; the
            // loop stops at the first bad one. A "via" that is not a list does not enter this
            // branch and falls to the error below.
            out.via.resize(value.size());
            for (size_t i = 0; ok && i < value.size(); ++i) ok = ScriptTarget::Parse(value[i], out.via[i], error);
        } else {
            error = key == "via" ? "\"via\" is a list of targets" : "unknown key \"" + key + "\" in \"drag\"";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

bool ReadWaitFor(const json& j, ScriptAction& out, std::string& error) {
    if (!j.is_object() || !j.contains("target")) {
        error = "\"waitFor\" needs {\"target\": TARGET}";
        return false;
    }
    out.seconds = ScriptAction::kDefaultWaitForSeconds;
    for (auto& [key, value] : j.items()) {
        // The comma expression stores the message and yields false, so an unknown key ends the
        // loop just like a value that failed to parse.
        bool ok = key == "target"    ? ScriptTarget::Parse(value, out.target, error)
                  : key == "timeout" ? ReadSeconds(value, out.seconds, "\"timeout\"", error)
                                     : (error = "unknown key \"" + key + "\" in \"waitFor\"", false);
        if (!ok) return false;
    }
    // Checked after the loop, when the target has been parsed whatever order the keys came in. A
    // point has no object whose presence the runner could look up.
    if (out.target.kind == ScriptTarget::Kind::Canvas) {
        error = "\"waitFor\" waits for an object, not a point";
        return false;
    }
    return true;
}

const std::map<std::string, ScriptActionKind>& Kinds() {
    static const std::map<std::string, ScriptActionKind> kinds{{"wait", ScriptActionKind::Wait},
                                                               {"tap", ScriptActionKind::Tap},
                                                               {"press", ScriptActionKind::Press},
                                                               {"release", ScriptActionKind::Release},
                                                               {"drag", ScriptActionKind::Drag},
                                                               {"waitFor", ScriptActionKind::WaitFor},
                                                               {"screenshot", ScriptActionKind::Screenshot},
                                                               {"dump", ScriptActionKind::Dump},
                                                               {"quit", ScriptActionKind::Quit}};
    return kinds;
}

}  // namespace

bool ScriptAction::IsSkipped(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r\n");
    // The npos test comes first because a blank line has no character to index. Parse does not
    // skip such lines itself: it would report them as not a JSON object.
    return first == std::string::npos || line[first] == '#';
}

bool ScriptAction::Parse(const std::string& line, ScriptAction& out, std::string& error) {
    // Clears what an earlier line may have left, such as via points or a file name.
    out = ScriptAction{};
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // turns into an error.
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (j.size() != 1) {
        error = "a line holds exactly one action";
        return false;
    }
    // Key and value straight from the iterator: a structured binding of items() would refer to a
    // proxy that is gone by the next line.
    auto first = j.begin();
    const std::string name = first.key();
    const json& value = first.value();
    auto kind = Kinds().find(name);
    if (kind == Kinds().end()) {
        error = "unknown action \"" + name + "\"";
        return false;
    }
    out.kind = kind->second;
    switch (out.kind) {
        case ScriptActionKind::Wait: return ReadSeconds(value, out.seconds, "\"wait\"", error);
        case ScriptActionKind::Tap:
        case ScriptActionKind::Press:
        case ScriptActionKind::Release: return ScriptTarget::Parse(value, out.target, error);
        case ScriptActionKind::Drag: return ReadDrag(value, out, error);
        case ScriptActionKind::WaitFor: return ReadWaitFor(value, out, error);
        case ScriptActionKind::Screenshot:
        case ScriptActionKind::Dump: return ReadFile(value, out.file, name.c_str(), error);
        case ScriptActionKind::Quit:
            // Only the boolean matches: 1 and "true" are different JSON types and are refused.
            if (value == true) return true;
            error = "\"quit\" is written {\"quit\": true}";
            return false;
    }
    return false;
}

}  // namespace Engine
