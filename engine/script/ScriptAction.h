#pragma once
// One line of a play script: a JSON object with exactly one action.
//   {"wait": seconds}
//   {"tap": TARGET}          press and release in the same place, over 2 frames
//   {"press": TARGET}        1 frame
//   {"release": TARGET}      1 frame
//   {"drag": {"from": TARGET, "to": TARGET, "duration": seconds, "via": [TARGET, ...]}}
//                            press at "from", move every frame (through the "via" points, at
//                            equal times, when given) to "to" over "duration" (default 0.25 s),
//                            then release
//   {"waitFor": {"target": TARGET, "timeout": seconds}}
//                            frames until the target's object is there and active (no frame
//                            when it already is); past "timeout" (default 60 s) the run fails.
//                            For moments the script cannot time (a service answering on its own)
//   {"screenshot": "file.png"}, {"dump": "file.json"}, {"quit": true}
// TARGET: see ScriptTarget.

#include <string>
#include <vector>

#include "engine/script/ScriptTarget.h"

namespace Engine {

enum class ScriptActionKind { Wait, Tap, Press, Release, Drag, WaitFor, Screenshot, Dump, Quit };

struct ScriptAction {
    ScriptActionKind kind = ScriptActionKind::Wait;
    double seconds = 0;             // Wait; Drag: its duration; WaitFor: the timeout
    ScriptTarget target;            // Tap, Press, Release, WaitFor; Drag: "from"
    ScriptTarget to;                // Drag
    std::vector<ScriptTarget> via;  // Drag
    std::string file;               // Screenshot, Dump

    static constexpr double kDefaultDragSeconds = 0.25;
    static constexpr double kDefaultWaitForSeconds = 60;
    // The longest wait or drag a line may ask for (a day); longer is an error of the line.
    static constexpr double kMaxSeconds = 86400;

    // Parses one line that is neither blank nor a comment; false with the reason in `error`.
    static bool Parse(const std::string& line, ScriptAction& out, std::string& error);
    // True for blank lines and lines whose first non-blank character is '#'.
    static bool IsSkipped(const std::string& line);
};

}  // namespace Engine
