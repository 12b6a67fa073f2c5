#pragma once
// The scene tree as JSON, for scripted runs and bug reports:
//   {"frame": n, "time": s, "unscaledTime": s, "screen": [w, h],
//    "scenes": [{"name": "...", "objects": [OBJECT, ...]}, ...]}   active scene, then persistent
//   OBJECT: {"name", "path", "active" (its own flag), "activeInHierarchy",
//            "canvasRect": [x, y, w, h] (canvas units, lower-left corner),
//            "screenRect": [x, y, w, h] (screen pixels, top-left corner),
//            "components": [{"type", "enabled", "fields": {registered fields}}],
//            "children": [OBJECT, ...]}
// Keys keep that order; the file is indented with lists of plain values on one line. The same
// world state always gives the same bytes.

#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

class GameObject;
class World;

class SceneDump {
public:
    static nlohmann::ordered_json Build(World& world);
    static nlohmann::ordered_json Object(World& world, const GameObject& go);
    // Indented JSON text with lists of plain values kept on one line.
    static std::string Format(const nlohmann::ordered_json& value);
    // Writes Build() to `file` (folders made as needed); false with a message on failure.
    static bool Write(World& world, const std::string& file, std::string& error);
};

}  // namespace Engine
