#pragma once
// Object trees as JSON data, and deep copies of live trees.
//
// An object entry:
//   {"name": "PlayBtn", "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [sx, sy, sz],
//    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//             "sizeDelta": [w, h], "anchoredPosition": [x, y]},
//    "components": [{"type": "Image", "enabled": true, "fields": {"color": "#ffffff"}}],
//    "children": [ ...entries... ]}
// An entry with "template": "<name>" is a copy of that template; its name, active flag,
// transform and rect are overridden where given, each of its "components" entries sets fields of
// the instance's first component of that type (adding it if there is none), and "children" are
// added after the template's own. "overrides" changes objects inside the copy, by path from its
// root ("" is the root itself): {"overrides": {"Backdrop/Mirror": {"active": false,
// "components": [{"type": "Image", "fields": {"sprite": "home/home_bg_1"}}]}}}; each change is
// applied as to a template entry (name, active flag, transform, rect, components), so a variant
// of a template needs only what differs.
// References are paths of names relative to the file's root: in a template "" is the template's
// root object and "PlayBtn/Icon" a descendant; in a scene the first name is a root object's.

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/core/FieldTraits.h"

namespace Engine {

class Component;
class GameObject;
class World;

class ObjectData {
public:
    // A detached, inactive tree. References are resolved when ctx.RunDeferred() runs.
    static std::unique_ptr<GameObject> Build(World& world, const nlohmann::json& entry, LoadContext& ctx);
    // Deep copy with internal references remapped to the copies.
    static std::unique_ptr<GameObject> Clone(World& world, const GameObject& original);
    static void SetFields(Component& c, const nlohmann::json& fields, LoadContext& ctx);
    // The component's registered fields as JSON (references as paths from the scene root).
    static nlohmann::json GetFields(const Component& c);

private:
    static std::unique_ptr<GameObject> CloneObjects(World& world, const GameObject& original, CloneMap& map,
                                                    std::vector<std::pair<const Component*, Component*>>& pairs);
    static void ApplyTransform(GameObject& go, const nlohmann::json& entry, LoadContext& ctx);
    static Component* AddFromEntry(GameObject& go, const nlohmann::json& entry, LoadContext& ctx, bool reuse);
};

}  // namespace Engine
