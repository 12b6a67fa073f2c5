#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World& w, std::string n) : world(&w), name(std::move(n)) {}

GameObject::~GameObject() {
    // Children and components go first; their Refs are cleared by their own destructors.
    children.clear();
    components.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    Lifecycle::Refresh(*this);
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
    child->parent = this;
    child->SetSceneRecursive(scene);
    if (index < 0 || index >= static_cast<int>(children.size())) children.push_back(std::move(child));
    else children.insert(children.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!parent) return nullptr;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene = s;
    for (auto& c : children) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (isSceneRoot) return;
    if (!newParent) newParent = scene ? &scene->Root() : nullptr;
    if (!newParent || newParent == parent) {
        if (newParent == parent) SetAsLastSibling();
        return;
    }
    if (newParent == this || newParent->IsChildOf(this)) {
        Log::Error("An object cannot become a child of itself or of its own child: " + name);
        return;
    }
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    auto self = DetachFromParent();
    if (!self) return;
    newParent->AttachChild(std::move(self));
    if (worldPositionStays) {
        Quat parentRot = newParent->Rotation();
        Vec3 parentScale = newParent->LossyScale();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localRotation = parentRot.Inverse() * worldRot;
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
        SetPosition(worldPos);
    }
    Lifecycle::Refresh(*this);
}

int GameObject::SiblingIndex() const {
    if (!parent) return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent; g; g = g->parent)
        if (g == ancestor) return true;
    return false;
}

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
        if (part.empty() || part == ".") continue;
        GameObject* next = nullptr;
        for (auto& c : current->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        current = next;
    }
    return current;
}

std::string GameObject::Path() const {
    if (isSceneRoot) return "";
    std::string p = name;
    for (const GameObject* g = parent; g && !g->isSceneRoot; g = g->parent) p = g->name + "/" + p;
    return p;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    if (!raw->type) raw->type = TypeRegistry::Instance().Find(std::type_index(typeid(*raw)));
    components.push_back(std::move(component));
    Lifecycle::ComponentAdded(*raw);
    return raw;
}

Component* GameObject::GetComponentByType(const std::string& typeName) const {
    for (const auto& c : components)
        if (!c->IsDestroying() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

Vec2 GameObject::AnchorReference() const {
    Rect pr = parent ? parent->LocalRect() : Rect{};
    Vec2 pmin = pr.Min(), psize{pr.width, pr.height};
    Vec2 amin = pmin + rect->anchorMin.Scaled(psize);
    Vec2 amax = pmin + rect->anchorMax.Scaled(psize);
    return {Lerp(amin.x, amax.x, rect->pivot.x), Lerp(amin.y, amax.y, rect->pivot.y)};
}

Vec3 GameObject::LocalPosition() const {
    if (!rect) return localPosition;
    Vec2 p = AnchorReference() + rect->anchoredPosition;
    return {p.x, p.y, localPosition.z};
}

void GameObject::SetLocalPosition(Vec3 p) {
    if (!rect) {
        localPosition = p;
        return;
    }
    rect->anchoredPosition = p.XY() - AnchorReference();
    localPosition.z = p.z;
}

Mat4 GameObject::LocalMatrix() const { return Mat4::TRS(LocalPosition(), localRotation, localScale); }

Mat4 GameObject::WorldMatrix() const {
    if (!parent || parent->isSceneRoot) return LocalMatrix();
    return parent->WorldMatrix() * LocalMatrix();
}

Vec3 GameObject::Position() const { return WorldMatrix().Translation(); }

void GameObject::SetPosition(Vec3 p) {
    if (!parent || parent->isSceneRoot) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(parent->WorldMatrix().Inverse().MultiplyPoint(p));
}

Quat GameObject::Rotation() const {
    if (!parent || parent->isSceneRoot) return localRotation;
    return parent->Rotation() * localRotation;
}

void GameObject::SetRotation(Quat q) {
    if (!parent || parent->isSceneRoot) localRotation = q;
    else localRotation = parent->Rotation().Inverse() * q;
}

Vec3 GameObject::LossyScale() const {
    if (!parent || parent->isSceneRoot) return localScale;
    return parent->LossyScale().Scaled(localScale);
}

RectTransform& GameObject::EnsureRect() {
    if (!rect) {
        Vec3 p = localPosition;
        rect = std::make_unique<RectTransform>();
        SetLocalPosition(p);
    }
    return *rect;
}

Rect GameObject::LocalRect() const {
    if (!rect) return {};
    Vec2 s = Size();
    return {-rect->pivot.x * s.x, -rect->pivot.y * s.y, s.x, s.y};
}

Vec2 GameObject::Size() const {
    if (!rect) return {};
    Rect pr = parent ? parent->LocalRect() : Rect{};
    Vec2 span = rect->anchorMax - rect->anchorMin;
    return {rect->sizeDelta.x + span.x * pr.width, rect->sizeDelta.y + span.y * pr.height};
}

void GameObject::SetAnchoredPosition(Vec2 p) {
    if (rect) rect->anchoredPosition = p;
    else localPosition = {p.x, p.y, localPosition.z};
}

void GameObject::SetSizeWithCurrentAnchors(int axis, float size) {
    auto& r = EnsureRect();
    Rect pr = parent ? parent->LocalRect() : Rect{};
    if (axis == 0) r.sizeDelta.x = size - (r.anchorMax.x - r.anchorMin.x) * pr.width;
    else r.sizeDelta.y = size - (r.anchorMax.y - r.anchorMin.y) * pr.height;
}

}  // namespace Engine
