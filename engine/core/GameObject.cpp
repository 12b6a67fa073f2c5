/*
 * Keeps the object tree and the sizes and matrices derived from it. Setters write local fields,
 * mark the subtree stale and raise process-wide change counters; reads of size or world matrix go
 * through UpdateCache, which brings the parents up to date first. Reparenting passes ownership
 * from one child list to another through DetachFromParent and AttachChild.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// Several worlds may live on several threads (tests); a count that misses a step is still a
// different count, which is all a cache asks of it.
std::atomic<uint64_t> layoutChanges{1};
std::atomic<uint64_t> hierarchyChanges{1};
std::atomic<uint64_t> componentChanges{1};

// Relaxed order is enough because the counters guard no other data; readers only compare them with
// an earlier value.
void Count(std::atomic<uint64_t>& counter) {
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Bit for bit, so that writing the value already there is no change (a canvas refitted every
// frame) while a -0 for a 0 still is.
template <class T>
bool Same(const T& a, const T& b) {
    // Compares raw bytes, so T must have no padding. A NaN written over the same NaN counts as
    // unchanged, where == would report a change each time.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

uint64_t GameObject::LayoutChanges() { return layoutChanges.load(std::memory_order_relaxed); }
uint64_t GameObject::HierarchyChanges() { return hierarchyChanges.load(std::memory_order_relaxed); }
uint64_t GameObject::ComponentChanges() { return componentChanges.load(std::memory_order_relaxed); }
void GameObject::NoteComponentChange() { Count(componentChanges); }
void GameObject::NoteLayoutChange() { Count(layoutChanges); }

void GameObject::NoteHierarchyChange() {
    Count(hierarchyChanges);
    Count(layoutChanges);
}

GameObject::GameObject(World& w, std::string n) : world(&w), name(std::move(n)) {}

GameObject::~GameObject() {
    // Children and components go first; their Refs are cleared by their own destructors.
    children.clear();
    // Left to themselves, the members would be destroyed in reverse order of declaration,
    // components before children. The explicit clears turn that round, so this object's components
    // still exist while its children are destroyed.
    components.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    NoteLayoutChange();
    Lifecycle::Refresh(*this);
}

// Expects a child that no other list owns. It does not refresh activation, so SetParent does that
// itself afterwards.
void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
    child->parent = this;
    // The whole subtree, not only up to the first stale object: a tree built outside any scene
    // was never cached, and its objects were written directly while it was being put together.
    child->MarkCacheStale(true);
    NoteHierarchyChange();
    child->SetSceneRecursive(scene);
    // With three children, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(children.size())) children.push_back(std::move(child));
    else children.insert(children.begin() + index, std::move(child));
}

// Hands ownership to the caller, so dropping the result destroys the object. The scene pointer
// keeps its old value until AttachChild sets it again.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!parent) return nullptr;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    // Ownership leaves the slot before the erase; erasing a slot that still owned this object
    // would delete it in the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    MarkCacheStale(false);
    NoteHierarchyChange();
    return self;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene = s;
    for (auto& c : children) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (isSceneRoot) return;
    // Outside a scene there is no root to fall back on, so a null parent leaves the object where
    // it is.
    if (!newParent) newParent = scene ? &scene->Root() : nullptr;
    if (!newParent || newParent == parent) {
        // Naming the current parent still moves the object last, the same place a real move would
        // give it.
        if (newParent == parent) SetAsLastSibling();
        return;
    }
    // A cycle would make the subtree own itself, and every walk up the parents would run forever.
    if (newParent == this || newParent->IsChildOf(this)) {
        Log::Error("An object cannot become a child of itself or of its own child: " + name);
        return;
    }
    // Taken before detaching, because world values are worked out through the old parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    auto self = DetachFromParent();
    if (!self) return;
    newParent->AttachChild(std::move(self));
    if (worldPositionStays) {
        Quat parentRot = newParent->Rotation();
        Vec3 parentScale = newParent->LossyScale();
        // A world scale of 6 under a parent scale of 2 gives a local 3. Under a parent scale of 0
        // no local value can restore it, so the 6 is kept as it is.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        // World rotation is parent times local, so the parent's inverse goes on the left. Writing
        // the fields directly is enough here: AttachChild has already marked this object stale and
        // counted the change.
        localRotation = parentRot.Inverse() * worldRot;
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
        SetPosition(worldPos);
    }
    Lifecycle::Refresh(*this);
}

// Returns 0 for an object without a parent as well as for a first child.
int GameObject::SiblingIndex() const {
    if (!parent) return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final position, counted after the object has been taken out. Moving A to 2 in
// A, B, C, D leaves B, C, D and then gives B, C, A, D.
void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(self));
    // No cache is marked stale, since sibling order affects drawing but no size or matrix.
    NoteHierarchyChange();
}

void GameObject::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// An object does not count as its own child, and a null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent; g; g = g->parent)
        if (g == ancestor) return true;
    return false;
}

// Checks this object, then each child's whole subtree in sibling order, so the first match in that
// order wins among equal names. A scene root never matches by its own name.
GameObject* GameObject::Find(const std::string& objectName) {
    if (name == objectName && !isSceneRoot) return this;
    for (auto& c : children)
        if (GameObject* found = c->Find(objectName)) return found;
    return nullptr;
}

GameObject* GameObject::FindPath(const std::string& path) {
    GameObject* current = this;
    size_t start = 0;
    while (current && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        // Empty parts are skipped, so "/Panel//PlayBtn/" finds the same object as "Panel/PlayBtn".
        if (part.empty() || part == ".") continue;
        GameObject* next = nullptr;
        // The first child with the name is taken and there is no going back: if two siblings are
        // called A and only the second has a B, "A/B" finds nothing.
        for (auto& c : current->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        current = next;
    }
    return current;
}

// FindPath on the scene root reverses this as long as sibling names are unique and contain no
// slash. Outside a scene the topmost object's name is part of the path.
std::string GameObject::Path() const {
    if (isSceneRoot) return "";
    std::string p = name;
    for (const GameObject* g = parent; g && !g->isSceneRoot; g = g->parent) p = g->name + "/" + p;
    return p;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    // Uses the dynamic type, so a component passed as a base pointer is still looked up as its
    // real class. A type set beforehand is kept.
    if (!raw->type) raw->type = TypeRegistry::Instance().Find(std::type_index(typeid(*raw)));
    components.push_back(std::move(component));
    NoteLayoutChange();
    NoteComponentChange();
    // Called once the owner, type and list entry are in place. The raw pointer survives growth of
    // the list, which moves only the owning pointers.
    Lifecycle::ComponentAdded(*raw);
    return raw;
}

// Matches the exact type name, whereas GetComponent<T> also accepts derived classes.
Component* GameObject::GetComponentByType(const std::string& typeName) const {
    for (const auto& c : components)
        if (!c->IsDestroying() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::TransformChanged() {
    MarkCacheStale(false);
    NoteLayoutChange();
}

void GameObject::MarkCacheStale(bool wholeSubtree) {
    // A fresh cache needs fresh ones above it, so below a stale object everything is stale already.
    if (cacheStale && !wholeSubtree) return;
    cacheStale = true;
    for (auto& c : children) c->MarkCacheStale(wholeSubtree);
}

void GameObject::UpdateCache() const {
    if (!cacheStale) return;
    Rect pr{};
    if (parent) {
        // The recursion stops at the first fresh ancestor. Outside a scene nothing stays fresh, so
        // each read climbs to the top.
        parent->UpdateCache();
        pr = parent->cachedRect;
    }
    if (rect) {
        // Anchors 0 and 1 with a sizeDelta of -20 in a parent 200 wide give 180. Equal anchors
        // make the span zero, and the size is then sizeDelta alone.
        Vec2 span = rect->anchorMax - rect->anchorMin;
        Vec2 size{rect->sizeDelta.x + span.x * pr.width, rect->sizeDelta.y + span.y * pr.height};
        // Puts the pivot at the origin: a 100 by 40 rect with its pivot at 0.5, 0.5 starts at -50,
        // -20.
        cachedRect = {-rect->pivot.x * size.x, -rect->pivot.y * size.y, size.x, size.y};
        Vec2 pmin = pr.Min(), psize{pr.width, pr.height};
        Vec2 amin = pmin + rect->anchorMin.Scaled(psize);
        Vec2 amax = pmin + rect->anchorMax.Scaled(psize);
        // In a parent reaching from -100 to 100, anchors 0.25 and 0.75 lie at -50 and 50, and a
        // pivot of 0.5 picks 0 between them.
        Vec2 reference{Lerp(amin.x, amax.x, rect->pivot.x), Lerp(amin.y, amax.y, rect->pivot.y)};
        Vec2 p = reference + rect->anchoredPosition;
        cachedLocalPosition = {p.x, p.y, localPosition.z};
    } else {
        // An object without a rect offers its children an empty one, so their anchors add no size
        // and all meet at its origin.
        cachedRect = {};
        cachedLocalPosition = localPosition;
    }
    Mat4 local = Mat4::TRS(cachedLocalPosition, localRotation, localScale);
    // A scene root's own transform is left out, as it is in Rotation and LossyScale.
    cachedWorld = !parent || parent->isSceneRoot ? local : parent->cachedWorld * local;
    // Outside a scene the fields are written directly while a tree is loaded or copied: no cache.
    if (scene) cacheStale = false;
}

// Needs a rect. Must stay in step with the reference in UpdateCache: SetLocalPosition subtracts
// this value and UpdateCache adds it back.
Vec2 GameObject::AnchorReference() const {
    Rect pr = parent ? parent->LocalRect() : Rect{};
    Vec2 pmin = pr.Min(), psize{pr.width, pr.height};
    Vec2 amin = pmin + rect->anchorMin.Scaled(psize);
    Vec2 amax = pmin + rect->anchorMax.Scaled(psize);
    return {Lerp(amin.x, amax.x, rect->pivot.x), Lerp(amin.y, amax.y, rect->pivot.y)};
}

Vec3 GameObject::LocalPosition() const {
    if (!rect) return localPosition;
    UpdateCache();
    return cachedLocalPosition;
}

void GameObject::SetLocalPosition(Vec3 p) {
    if (!rect) {
        if (Same(localPosition, p)) return;
        localPosition = p;
        TransformChanged();
        return;
    }
    // With a rect, x and y live in anchoredPosition and only z in localPosition: a local x of 30
    // with the reference at 10 is stored as 20.
    Vec2 anchored = p.XY() - AnchorReference();
    if (Same(rect->anchoredPosition, anchored) && Same(localPosition.z, p.z)) return;
    rect->anchoredPosition = anchored;
    localPosition.z = p.z;
    TransformChanged();
}

void GameObject::SetLocalRotation(Quat q) {
    if (Same(localRotation, q)) return;
    localRotation = q;
    TransformChanged();
}

void GameObject::SetLocalScale(Vec3 s) {
    if (Same(localScale, s)) return;
    localScale = s;
    TransformChanged();
}

Mat4 GameObject::LocalMatrix() const { return Mat4::TRS(LocalPosition(), localRotation, localScale); }

Mat4 GameObject::WorldMatrix() const {
    UpdateCache();
    return cachedWorld;
}

Vec3 GameObject::Position() const { return WorldMatrix().Translation(); }

void GameObject::SetPosition(Vec3 p) {
    if (!parent || parent->isSceneRoot) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(parent->WorldMatrix().Inverse().MultiplyPoint(p));
}

// Multiplied up the parents instead of being taken from the world matrix, where scale is mixed
// into the rotation.
Quat GameObject::Rotation() const {
    if (!parent || parent->isSceneRoot) return localRotation;
    return parent->Rotation() * localRotation;
}

void GameObject::SetRotation(Quat q) {
    if (!parent || parent->isSceneRoot) SetLocalRotation(q);
    else SetLocalRotation(parent->Rotation().Inverse() * q);
}

// Ignores rotation between the levels, so under a rotated object with an unevenly scaled parent
// the result is only approximate.
Vec3 GameObject::LossyScale() const {
    if (!parent || parent->isSceneRoot) return localScale;
    return parent->LossyScale().Scaled(localScale);
}

RectTransform* GameObject::GetRectTransform() {
    if (rect) TransformChanged();
    return rect.get();
}

RectTransform& GameObject::EnsureRect() {
    if (!rect) {
        Vec3 p = localPosition;
        // Must exist before the next statement, because AnchorReference reads its anchors and
        // pivot.
        rect = std::make_unique<RectTransform>();
        // The anchored position that keeps the object where it was.
        rect->anchoredPosition = p.XY() - AnchorReference();
    }
    TransformChanged();
    return *rect;
}

Rect GameObject::LocalRect() const {
    if (!rect) return {};
    UpdateCache();
    return cachedRect;
}

Vec2 GameObject::Size() const {
    if (!rect) return {};
    UpdateCache();
    return {cachedRect.width, cachedRect.height};
}

void GameObject::SetAnchoredPosition(Vec2 p) {
    if (!rect) {
        SetLocalPosition({p.x, p.y, localPosition.z});
        return;
    }
    if (Same(rect->anchoredPosition, p)) return;
    rect->anchoredPosition = p;
    TransformChanged();
}

void GameObject::SetSizeDelta(Vec2 s) {
    if (rect && Same(rect->sizeDelta, s)) return;
    // An object without a rect gains one here, even when s equals the default size.
    EnsureRect().sizeDelta = s;
    TransformChanged();
}

void GameObject::SetSizeWithCurrentAnchors(int axis, float size) {
    if (!rect) EnsureRect();
    Rect pr = parent ? parent->LocalRect() : Rect{};
    Vec2 delta = rect->sizeDelta;
    // For a size of 150 with anchors 0 and 1 in a parent 200 wide, the delta is -50, which
    // UpdateCache turns back into 150. With such anchors the size still follows later changes of
    // the parent.
    if (axis == 0) delta.x = size - (rect->anchorMax.x - rect->anchorMin.x) * pr.width;
    else delta.y = size - (rect->anchorMax.y - rect->anchorMin.y) * pr.height;
    SetSizeDelta(delta);
}

}  // namespace Engine
