#pragma once
// A scene object: a name, an active flag, ordered children (sibling order is draw order: later
// draws on top), a transform, an optional rect transform (UI objects) and components.
//
// Objects are owned by their parent (scene roots by their scene). Create them through
// World::CreateObject or World::Instantiate, destroy them through World::Destroy (deferred to the
// end of the frame). Hold Ref<GameObject> to keep a reference that can outlive the object.
//
// An object in a scene keeps its size, local position and world matrix until something they
// depend on changes (its own transform or rect, a parent's, its parent): the setters mark the
// subtree stale and the next read recomputes. A rect transform written through the reference
// EnsureRect() or GetRectTransform() hands out counts as changed at that call, so write it before
// reading any size or position below it again.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Scene;
class World;

// Rect transform of a UI object, in canvas units relative to the parent's rect.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
};

// A rectangle in some local space: x, y of the lower-left corner, width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    World& GetWorld() const { return *world; }
    Scene* GetScene() const { return scene; }

    // Activation. Activating runs Awake/OnEnable below; deactivating runs OnDisable and stops routines.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroyPending; }

    // Hierarchy.
    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    // Moves under `newParent` (null: a root of the same scene), last among its siblings.
    // With worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    // Depth-first from this object itself, inactive objects included.
    GameObject* Find(const std::string& objectName);
    // A slash-separated path of child names below this object ("Panel/PlayBtn"); "" is this object.
    GameObject* FindPath(const std::string& path);
    // Path from the scene root, e.g. "Canvas/HomePanel/PlayBtn".
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByType(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Transform: local values relative to the parent; world values derived.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LossyScale() const;
    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().MultiplyPoint(world); }

    // Rect transform (UI objects); null on objects without one. The writable forms count as a change.
    RectTransform* GetRectTransform();
    const RectTransform* GetRectTransform() const { return rect.get(); }
    bool HasRect() const { return rect != nullptr; }
    RectTransform& EnsureRect();
    // The object's rectangle in its own local space (pivot at the origin); empty without a rect.
    Rect LocalRect() const;
    Vec2 Size() const;  // width and height of LocalRect()
    Vec2 AnchoredPosition() const { return rect ? rect->anchoredPosition : LocalPosition().XY(); }
    void SetAnchoredPosition(Vec2 p);
    Vec2 SizeDelta() const { return rect ? rect->sizeDelta : Vec2{}; }
    void SetSizeDelta(Vec2 s);
    // Sets the size along x or y through sizeDelta, whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Counts of changes to the objects of every world; they only grow, so a cache of what is drawn
    // or hit keeps the counts it was made at and is current while they are the same.
    // LayoutChanges: a place, size, rotation or scale, a parent, a sibling order, an activation,
    // an added component, or NoteLayoutChange. HierarchyChanges: a parent or a sibling order.
    // ComponentChanges: a component added to an object or taken off it.
    static uint64_t LayoutChanges();
    static uint64_t HierarchyChanges();
    static uint64_t ComponentChanges();
    // For what such a cache refers to that changes outside the objects (a graphic going away).
    static void NoteLayoutChange();

private:
    friend class World;
    friend class Scene;
    friend class Lifecycle;
    friend class ObjectData;
    friend class Resources;

    Vec2 AnchorReference() const;
    // Marks the caches of this subtree stale and counts a layout change.
    void TransformChanged();
    void MarkCacheStale(bool wholeSubtree);
    void UpdateCache() const;
    static void NoteHierarchyChange();
    static void NoteComponentChange();
    void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> DetachFromParent();
    void SetSceneRecursive(Scene* s);

    World* world;
    std::string name;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyPending = false;
    bool isSceneRoot = false;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    std::unique_ptr<RectTransform> rect;
    // Derived from the transforms above; valid while cacheStale is false (only ever in a scene).
    mutable bool cacheStale = true;
    mutable Vec3 cachedLocalPosition;
    mutable Rect cachedRect;
    mutable Mat4 cachedWorld;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::unique_ptr<Component>(std::move(c)));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy) return out;
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (const auto& child : children) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g && !g->isSceneRoot; g = g->parent)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}

// References to objects and components in data: written as paths inside the file.
template <class T>
struct FieldTraits<Ref<T>> {
    static const char* TypeName() { return std::is_same_v<T, GameObject> ? "object" : "component"; }
    static GameObject* Target(const Ref<T>& r) {
        if constexpr (std::is_same_v<T, GameObject>) return r.Get();
        else return r ? r->GetGameObject() : nullptr;
    }
    static nlohmann::json ToJson(const Ref<T>& r, const SaveContext& ctx) {
        GameObject* go = Target(r);
        return go ? nlohmann::json(ctx.PathOf(go)) : nlohmann::json(nullptr);
    }
    static void FromJson(Ref<T>& r, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            r.Reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Warn("a reference is written as a path");
            return;
        }
        std::string path = j.get<std::string>();
        ctx.Defer([&r, path, &ctx] {
            GameObject* go = ctx.FindObject(path);
            if constexpr (std::is_same_v<T, GameObject>) r = go;
            else r = go ? go->GetComponent<T>() : nullptr;
            if (!r) ctx.Warn("nothing to refer to at \"" + path + "\"");
        });
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) { d = m.Remap(s.Get()); }
};

}  // namespace Engine
