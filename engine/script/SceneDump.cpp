/*
 * Turns the world into a JSON tree and the tree into indented text. Write builds the whole tree
 * with Build, which calls Object for the roots, and Object calls itself for the children; Format
 * then walks the result through FormatInto. Components and child objects being destroyed are left
 * out, and a left-out object takes its subtree with it.
 */
#include "engine/script/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectData.h"
#include "engine/core/World.h"
#include "engine/script/ObjectBounds.h"

namespace Engine {

using json = nlohmann::ordered_json;

namespace {

// Hundredths are plenty for rectangles and keep float noise out of the text.
double Round(float v) {
    double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    // -0.004 rounds to -0.0, which equals 0 and so comes back as plain 0.0.
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

json RectJson(const Engine::Rect& r) { return json::array({Round(r.x), Round(r.y), Round(r.width), Round(r.height)}); }

bool IsFlat(const json& v) {
    return std::none_of(v.begin(), v.end(), [](const json& e) { return e.is_structured(); });
}

// The replace handler puts a substitute character for invalid UTF-8 in a name or field, where the
// default handler would throw and lose the dump.
std::string Dump(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

// Appends one value at the current depth. The caller has already written the padding and key
// before it, so only the inner lines and the closing bracket are indented here. Scalars and empty
// containers take the first branch, which gives [] or {} without a line break.
void FormatInto(const json& v, int indent, std::string& out) {
    if (!v.is_structured() || v.empty()) {
        out += Dump(v);
        return;
    }
    if (v.is_array() && IsFlat(v)) {
        out += "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Dump(v[i]);
        out += "]";
        return;
    }
    std::string pad(static_cast<size_t>(indent + 2), ' ');
    out += v.is_array() ? "[\n" : "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        if (v.is_object()) out += Dump(json(it.key())) + ": ";
        FormatInto(*it, indent + 2, out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + (v.is_array() ? "]" : "}");
}

}  // namespace

json SceneDump::Object(World& world, const GameObject& go) {
    ScreenMapping mapping = ScreenMapping::Of(world);
    json out = json::object();
    out["name"] = go.Name();
    out["path"] = go.Path();
    out["active"] = go.ActiveSelf();
    out["activeInHierarchy"] = go.ActiveInHierarchy();
    out["canvasRect"] = RectJson(ObjectBounds::Canvas(go));
    out["screenRect"] = RectJson(ObjectBounds::Screen(go, mapping));
    json components = json::array();
    for (const auto& c : go.Components()) {
        if (c->IsDestroying()) continue;
        // Pairs that each begin with a string become an object, with its keys in this order.
        components.push_back(
            {{"type", c->TypeName()}, {"enabled", c->Enabled()}, {"fields", json(ObjectData::GetFields(*c))}});
    }
    out["components"] = std::move(components);
    json children = json::array();
    for (const auto& child : go.Children())
        if (!child->IsDestroying()) children.push_back(Object(world, *child));
    out["children"] = std::move(children);
    return out;
}

json SceneDump::Build(World& world) {
    const Time& time = world.GetTime();
    json out = json::object();
    out["frame"] = time.frameCount;
    out["time"] = time.time;
    out["unscaledTime"] = time.unscaledTime;
    out["screen"] = {world.App().screenWidth, world.App().screenHeight};
    json scenes = json::array();
    for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        json objects = json::array();
        for (const auto& root : scene->Root().Children())
            if (!root->IsDestroying()) objects.push_back(Object(world, *root));
        scenes.push_back({{"name", scene->Name()}, {"objects", std::move(objects)}});
    }
    out["scenes"] = std::move(scenes);
    return out;
}

std::string SceneDump::Format(const json& value) {
    std::string out;
    FormatInto(value, 0, out);
    return out;
}

bool SceneDump::Write(World& world, const std::string& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Format(Build(world)) << "\n";
    out.close();
    // Output is buffered, so a full disk may show only at close; the stream is tested after it. A
    // folder that could not be made shows up here too, as a file that did not open.
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace Engine
