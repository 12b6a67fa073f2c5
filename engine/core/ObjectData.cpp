/*
 * Turns JSON entries into object trees, writes component fields back to JSON, and copies trees.
 * Build makes an object fresh or by cloning a template, then applies the entry's transform,
 * components, overrides and children in that order, so later steps change what earlier ones made.
 * Nothing here calls Awake or OnEnable: the result is a detached, inactive tree that the caller
 * owns and has yet to attach.
 */
#include "engine/core/ObjectData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

using nlohmann::json;

// Changes only what the entry names, so one function serves new objects and overrides of cloned
// ones. Name, active and rect values of the wrong JSON type are ignored.
void ObjectData::ApplyTransform(GameObject& go, const json& entry, LoadContext& ctx) {
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) go.name = it->get<std::string>();
    if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) go.activeSelf = it->get<bool>();
    if (auto it = entry.find("rect"); it != entry.end() && it->is_object()) {
        // Must come before "position", which asks whether the object has a rect to decide where x
        // and y go.
        RectTransform& r = go.EnsureRect();
        const json& rj = *it;
        auto vec2 = [&](const char* key, Vec2& v) {
            if (auto f = rj.find(key); f != rj.end()) FieldTraits<Vec2>::FromJson(v, *f, ctx);
        };
        vec2("anchorMin", r.anchorMin);
        vec2("anchorMax", r.anchorMax);
        vec2("pivot", r.pivot);
        vec2("sizeDelta", r.sizeDelta);
        vec2("anchoredPosition", r.anchoredPosition);
    }
    if (auto it = entry.find("position"); it != entry.end()) {
        // Starts from the present position, so a part that FromJson leaves alone keeps its value.
        Vec3 p = go.LocalPosition();
        FieldTraits<Vec3>::FromJson(p, *it, ctx);
        if (go.rect) {
            go.rect->anchoredPosition = {p.x, p.y};  // on UI objects "position" is the anchored position
            go.localPosition.z = p.z;
        } else {
            go.localPosition = p;
        }
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        Vec3 e;
        FieldTraits<Vec3>::FromJson(e, *it, ctx);
        go.localRotation = Quat::Euler(e);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        // A number scales all axes and a pair leaves z at 1: 2 gives (2, 2, 2), [2, 3] gives (2,
        // 3, 1).
        Vec3 s{1, 1, 1};
        if (it->is_number()) {
            float f = it->get<float>();
            s = {f, f, f};
        } else if (it->is_array() && it->size() == 2) {
            Vec2 s2{1, 1};
            FieldTraits<Vec2>::FromJson(s2, *it, ctx);
            s = {s2.x, s2.y, 1};
        } else {
            FieldTraits<Vec3>::FromJson(s, *it, ctx);
        }
        go.localScale = s;
    }
}

void ObjectData::SetFields(Component& c, const json& fields, LoadContext& ctx) {
    if (!fields.is_object()) return;
    const TypeInfo* type = c.Type();
    if (!type) {
        ctx.Warn("fields given for an unregistered component");
        return;
    }
    for (auto& [key, value] : fields.items()) {
        // An unknown key is only warned about, so one misspelt field does not lose the rest.
        if (const FieldInfo* f = type->FindField(key)) f->fromJson(&c, value, ctx);
        else ctx.Warn("component " + type->name + " has no field \"" + key + "\"");
    }
}

json ObjectData::GetFields(const Component& c) {
    json out = json::object();
    // An unregistered component has no field list and gives an empty object.
    if (!c.Type()) return out;
    SaveContext save;
    for (const auto& f : c.Type()->fields) out[f.name] = f.toJson(&c, save);
    return out;
}

// With `reuse`, the entry changes the first component of exactly that type and adds one only if
// there is none. Two entries of one type then both change the same component, while without
// `reuse` they make two.
Component* ObjectData::AddFromEntry(GameObject& go, const json& entry, LoadContext& ctx, bool reuse) {
    std::string typeName = entry.value("type", "");
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->isComponent || !type->createComponent) {
        ctx.Warn("unknown component type \"" + typeName + "\"");
        return nullptr;
    }
    Component* c = nullptr;
    if (reuse)
        for (auto& existing : go.components)
            if (existing->type == type) {
                c = existing.get();
                break;
            }
    if (!c) {
        auto made = type->createComponent();
        // The type must be set before SetFields below, which looks the fields up through it.
        made->type = type;
        made->gameObject = &go;
        c = made.get();
        go.components.push_back(std::move(made));
    }
    // Written straight to the flag, so no OnEnable or OnDisable runs during loading.
    if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) c->enabled = it->get<bool>();
    if (auto it = entry.find("fields"); it != entry.end()) SetFields(*c, *it, ctx);
    return c;
}

// Returns null when the entry is not an object or its template cannot be loaded; the parent then
// leaves out that child and keeps the others.
std::unique_ptr<GameObject> ObjectData::Build(World& world, const json& entry, LoadContext& ctx) {
    if (!entry.is_object()) {
        ctx.Warn("an object entry must be a JSON object");
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    bool fromTemplate = false;
    if (auto it = entry.find("template"); it != entry.end() && it->is_string()) {
        GameObject* proto = world.GetResources().LoadTemplate(it->get<std::string>());
        if (!proto) return nullptr;
        go = Clone(world, *proto);
        fromTemplate = true;
    } else {
        go = std::make_unique<GameObject>(world, entry.value("name", "GameObject"));
    }
    // Held false whatever "active" says, so that the first Refresh under an active parent sees a
    // change and wakes the components.
    go->activeInHierarchy = false;
    ApplyTransform(*go, entry, ctx);
    if (auto it = entry.find("components"); it != entry.end() && it->is_array())
        for (const json& cj : *it) AddFromEntry(*go, cj, ctx, fromTemplate);
    if (auto it = entry.find("overrides"); fromTemplate && it != entry.end() && it->is_object()) {
        for (const auto& [path, change] : it->items()) {
            // Paths start at the new object and an empty path means the object itself. An override
            // whose target is not found is logged and skipped.
            GameObject* target = path.empty() ? go.get() : go->FindPath(path);
            if (!target || !change.is_object()) {
                Log::Errorf("Template \"{}\" has no object \"{}\" to override", entry["template"].get<std::string>(),
                            path);
                continue;
            }
            ApplyTransform(*target, change, ctx);
            if (auto cs = change.find("components"); cs != change.end() && cs->is_array())
                for (const json& cj : *cs) AddFromEntry(*target, cj, ctx, true);
        }
    }
    // Added after any children the template brought, and after the overrides, whose paths
    // therefore cannot reach them.
    if (auto it = entry.find("children"); it != entry.end() && it->is_array())
        for (const json& child : *it)
            if (auto built = Build(world, child, ctx)) {
                built->parent = go.get();
                go->children.push_back(std::move(built));
            }
    return go;
}

// First pass of Clone: copies the objects, transforms and empty components, and records each
// original with its copy in `map` and `pairs`. The raw pointers stay valid while the vectors grow,
// because each object and component has its own heap allocation.
std::unique_ptr<GameObject> ObjectData::CloneObjects(World& world, const GameObject& original, CloneMap& map,
                                                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto go = std::make_unique<GameObject>(world, original.name);
    go->activeSelf = original.activeSelf;
    go->localPosition = original.localPosition;
    go->localRotation = original.localRotation;
    go->localScale = original.localScale;
    // A rect of its own, so moving the copy does not move the original.
    if (original.rect) go->rect = std::make_unique<RectTransform>(*original.rect);
    map.Add(&original, go.get());
    for (const auto& c : original.components) {
        // What is already due for destruction is not copied, here or among the children.
        if (c->destroyPending) continue;
        if (!c->type || !c->type->createComponent) {
            Log::Errorf("A component of {} cannot be copied: its type is not registered", original.name);
            continue;
        }
        auto copy = c->type->createComponent();
        copy->type = c->type;
        copy->enabled = c->enabled;
        copy->gameObject = go.get();
        map.Add(c.get(), copy.get());
        pairs.emplace_back(c.get(), copy.get());
        go->components.push_back(std::move(copy));
    }
    for (const auto& child : original.children) {
        if (child->destroyPending) continue;
        auto copy = CloneObjects(world, *child, map, pairs);
        copy->parent = go.get();
        go->children.push_back(std::move(copy));
    }
    return go;
}

std::unique_ptr<GameObject> ObjectData::Clone(World& world, const GameObject& original) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Two passes are needed: if the first child refers to the second, the second has no copy yet
    // when the first is made.
    auto root = CloneObjects(world, original, map, pairs);
    // Fields are copied once every copy exists, so references anywhere inside the tree remap.
    for (auto& [src, dst] : pairs)
        for (const auto& f : src->type->fields) f.copy(dst, src, map);
    return root;
}

}  // namespace Engine
