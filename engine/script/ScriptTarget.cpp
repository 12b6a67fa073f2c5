/*
 * Turns the JSON form of a scripted aim into a ScriptTarget and, when the script acts, into a
 * screen pixel. Parse chooses the kind from the key it finds and fills in the name, field and
 * index that kind uses. Resolve maps a canvas point directly; for the other kinds it has
 * FindObject search the world and then takes the centre of the object's bounds. A target keeps
 * names rather than pointers, so the search is made again on every call and follows objects that
 * come and go. Failures come back as false or null with a message in the caller's error string.
 */
#include "engine/script/ScriptTarget.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Canvas.h"

namespace Engine {

using nlohmann::json;

namespace {

// Refuses a misspelt key instead of ignoring it. It also catches mixed forms: {"path": "A",
// "type": "Button"} is taken as a path by Parse, and then "type" is refused here.
bool OnlyKeys(const json& j, std::initializer_list<const char*> allowed, std::string& error) {
    for (auto& [key, value] : j.items())
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            error = "unknown key \"" + key + "\" in a target";
            return false;
        }
    return true;
}

bool ReadOptional(const json& j, bool& optional, std::string& error) {
    auto it = j.find("optional");
    // A missing key is not an error and leaves the caller's value as it was; ReadIndex does the
    // same, so its callers set their own default first.
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = "\"optional\" is true or false";
        return false;
    }
    optional = it->get<bool>();
    return true;
}

bool ReadIndex(const json& j, int& index, std::string& error) {
    auto it = j.find("index");
    if (it == j.end()) return true;
    // The type is tested first because get would throw on a string. Reading 64 bits lets
    // 3000000000 be seen as too large before the value is narrowed to int. 1.0 is refused too,
    // being a float in JSON.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > INT_MAX) {
        error = "\"index\" must be a whole number from 0";
        return false;
    }
    index = it->get<int>();
    return true;
}

// Returns the first match in depth-first order, trying the active scene before the persistent one,
// or null when neither has one.
Component* FindComponentByType(World& world, const std::string& typeName, bool activeOnly) {
    for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        std::vector<GameObject*> stack{&scene->Root()};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (Component* c = go->GetComponentByType(typeName); c && (!activeOnly || c->IsActiveAndEnabled()))
                return c;
            // Pushed last to first, so that child 0 is popped next and siblings are visited in
            // their order.
            for (size_t i = go->ChildCount(); i-- > 0;) stack.push_back(go->Child(i));
        }
    }
    return nullptr;
}

// Looks through the whole component list, so an object still counts when its first component of
// the type is disabled and a second one is enabled.
bool HasActive(const GameObject& go, const std::string& typeName) {
    return std::any_of(go.Components().begin(), go.Components().end(), [&](const auto& c) {
        return c->Type() && c->Type()->name == typeName && c->IsActiveAndEnabled();
    });
}

// Depth-first in sibling order, leaving out what another canvas draws in its own place.
void CollectUnder(GameObject& go, const std::string& typeName, bool insideCanvas, std::vector<GameObject*>& out) {
    // An inactive object takes its whole subtree out of the result.
    if (!go.ActiveInHierarchy()) return;
    if (HasActive(go, typeName)) out.push_back(&go);
    for (const auto& child : go.Children()) {
        // Outside a canvas, any canvas met is skipped, since ObjectsInDrawOrder walks the canvases
        // afterwards. Inside one, only an enabled canvas with its own sorting is skipped; other
        // nested canvases are walked as part of their parent.
        if (auto* nested = child->GetComponent<Canvas>();
            nested && (!insideCanvas || (nested->overrideSorting && nested->Enabled())))
            continue;
        CollectUnder(*child, typeName, insideCanvas, out);
    }
}

}  // namespace

ScriptTarget ScriptTarget::At(Vec2 canvasPoint) {
    ScriptTarget t;
    t.canvas = canvasPoint;
    return t;
}

bool ScriptTarget::Parse(const json& j, ScriptTarget& out, std::string& error) {
    // Reset first, so a reused target keeps nothing from an earlier parse. After a failure it may
    // be partly filled and should not be used.
    out = ScriptTarget{};
    if (j.is_array()) {
        if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            error = "a canvas point is written [x, y]";
            return false;
        }
        out = At({j[0].get<float>(), j[1].get<float>()});
        return true;
    }
    if (!j.is_object()) {
        error = "a target is [x, y] or an object with \"path\", \"type\" or \"component\"";
        return false;
    }
    // Reads a required string, treating a missing key, another type and an empty string as the
    // same error.
    auto text = [&](const char* key, std::string& value) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
            error = std::string("\"") + key + "\" must be a non-empty string";
            return false;
        }
        value = it->get<std::string>();
        return true;
    };
    if (!ReadOptional(j, out.optional, error)) return false;
    if (j.contains("path")) {
        out.kind = Kind::Path;
        // The checks stop at the first failure, so the message is about the earliest problem.
        return text("path", out.name) && OnlyKeys(j, {"path", "optional"}, error);
    }
    if (j.contains("type")) {
        out.kind = Kind::Type;
        // Without "index" the first object in draw order is meant: {"type": "Button"} equals
        // {"type": "Button", "index": 0}.
        out.index = 0;
        return text("type", out.name) && ReadIndex(j, out.index, error) &&
               OnlyKeys(j, {"type", "index", "optional"}, error);
    }
    if (j.contains("component")) {
        // The index stays at -1 unless given, which FindObject reads as the field itself rather
        // than a list element.
        out.kind = Kind::ComponentField;
        return text("component", out.name) && text("field", out.field) && ReadIndex(j, out.index, error) &&
               OnlyKeys(j, {"component", "field", "index", "optional"}, error);
    }
    error = "a target object needs \"path\", \"type\" or \"component\"";
    return false;
}

GameObject* ScriptTarget::FindObject(World& world, std::string& error) const {
    switch (kind) {
        // Null without a message: a canvas point names no object, and Resolve handles it before
        // coming here.
        case Kind::Canvas: return nullptr;
        case Kind::Path:
            if (GameObject* go = world.FindObject(name)) return go;
            error = "no object at path \"" + name + "\"";
            return nullptr;
        case Kind::Type: {
            // The list is built anew, so the index counts what is active now. With two active
            // buttons, index 1 gives the second and index 2 fails with "(2 active)".
            auto found = ObjectsInDrawOrder(world, name);
            if (index < static_cast<int>(found.size())) return found[static_cast<size_t>(index)];
            error = "there is no active " + name + " number " + std::to_string(index) + " (" +
                    std::to_string(found.size()) + " active)";
            return nullptr;
        }
        case Kind::ComponentField: break;
    }
    // An active component is preferred in both scenes before an inactive one is accepted, so a
    // reference held by a hidden panel can still be followed.
    Component* c = FindComponentByType(world, name, true);
    if (!c) c = FindComponentByType(world, name, false);
    if (!c) {
        error = "no component " + name + " in the scenes";
        return nullptr;
    }
    const FieldInfo* f = c->Type() ? c->Type()->FindField(field) : nullptr;
    if (!f) {
        error = name + " has no field \"" + field + "\"";
        return nullptr;
    }
    GameObject* go = nullptr;
    // A single reference is read directly when the field offers a way to do so. List elements, and
    // fields without it, go through their JSON form, where a reference is expected as a path
    // string.
    if (index < 0 && f->target) {
        go = f->target(c);
    } else {
        json value = f->toJson(c, SaveContext{});
        // An index past the end, or a field that is not a list, becomes a null value and ends in
        // the "refers to no object" message below.
        if (index >= 0)
            value =
                value.is_array() && index < static_cast<int>(value.size()) ? value[static_cast<size_t>(index)] : json();
        if (value.is_string() && !value.get<std::string>().empty()) go = world.FindObject(value.get<std::string>());
    }
    if (!go)
        error = name + "." + field + (index >= 0 ? "[" + std::to_string(index) + "]" : "") + " refers to no object";
    return go;
}

bool ScriptTarget::Resolve(World& world, Vec2& screen, std::string& error) const {
    ScreenMapping mapping = ScreenMapping::Of(world);
    if (kind == Kind::Canvas) {
        screen = mapping.CanvasToScreen(canvas);
        return true;
    }
    GameObject* go = FindObject(world, error);
    if (!go) return false;
    // Only optional targets are tested for being active; a required one is aimed at even when
    // inactive.
    if (optional && !go->ActiveInHierarchy()) {
        error = go->Name() + " is not active";
        return false;
    }
    screen = ObjectBounds::ScreenCentre(*go, mapping);
    return true;
}

std::vector<GameObject*> ObjectsInDrawOrder(World& world, const std::string& typeName) {
    std::vector<GameObject*> found;
    for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        for (const auto& root : scene->Root().Children())
            if (!root->GetComponent<Canvas>()) CollectUnder(*root, typeName, false, found);
    // The walk starts at the canvas's own object, so a component sitting beside the Canvas is
    // found as well.
    for (Canvas* canvas : Canvas::DrawOrder(world)) CollectUnder(*canvas->GetGameObject(), typeName, true, found);
    return found;
}

}  // namespace Engine
