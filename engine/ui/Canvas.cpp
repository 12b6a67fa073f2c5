/*
 * Keeps root canvases fitted to the screen and tells the world's CanvasRegistry when a canvas
 * wakes, is enabled or disabled, or is destroyed. Waking also fits the canvas at once and makes
 * sure the systems for input and painting exist. Later fits go through the registry's draw order,
 * where nested canvases are passed over, and end in the same FitRoot.
 */
#include "engine/ui/Canvas.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiKinds.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Canvas)

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
    b.Field("sortingLayer", &Canvas::sortingLayer).Field("sortingOrder", &Canvas::sortingOrder);
    b.Field("overrideSorting", &Canvas::overrideSorting);
}

// The search starts at the parent, so another canvas on the same object does not make this one
// nested.
bool Canvas::IsRootCanvas() const {
    for (GameObject* g = GetGameObject()->Parent(); g; g = g->Parent())
        if (UiKinds::First<Canvas>(*g, UiKinds::kCanvas)) return false;
    return true;
}

Canvas::~Canvas() {
    // Canvases below this one may become roots.
    if (GameObject* go = GetGameObject())
        if (auto* registry = go->GetWorld().FindSystem<CanvasRegistry>()) registry->Invalidate();
}

// Asks the hierarchy rather than the registry, so it also works for a canvas that has not been
// added there yet.
void Canvas::FitToScreen(int screenWidth, int screenHeight) {
    if (IsRootCanvas()) FitRoot(screenWidth, screenHeight);
}

void Canvas::FitRoot(int screenWidth, int screenHeight) {
    GameObject& go = *GetGameObject();
    Vec2 size = ScreenMapping(screenWidth, screenHeight).CanvasSize();
    if (auto* scaler = UiKinds::First<CanvasScaler>(go, UiKinds::kScaler))
        size = scaler->CanvasSize(screenWidth, screenHeight);
    // Every frame refits: only what differs is written, so a canvas that fits changes nothing.
    const RectTransform* now = std::as_const(go).GetRectTransform();
    const Vec2 middle{0.5f, 0.5f};
    // Looks through the const object first and asks EnsureRect for a writable rect only when there
    // is none or its anchors or pivot are off centre.
    if (!now || !(now->anchorMin == middle && now->anchorMax == middle && now->pivot == middle)) {
        RectTransform& r = go.EnsureRect();
        r.anchorMin = r.anchorMax = r.pivot = middle;
    }
    go.SetSizeDelta(size);
    // The camera shows 2 x 5.4 world units of height: the canvas's height fills it.
    float worldScale = 2 * ScreenMapping::kCameraHalfHeight / size.y;
    go.SetRotation(Quat{});
    go.SetPosition({0, 0, 0});
    Vec3 parentScale = go.Parent() ? go.Parent()->LossyScale() : Vec3{1, 1, 1};
    // Dividing by the parent's world scale cancels it out. A canvas 1080 units high needs 2 * 5.4
    // / 1080 = 0.01; under a parent scaled by 2 the local scale becomes 0.005, which is 0.01 again
    // in the world. A parent scale of 0 cannot be cancelled, so the value is then used undivided.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    go.SetLocalScale(
        {safeDiv(worldScale, parentScale.x), safeDiv(worldScale, parentScale.y), safeDiv(worldScale, parentScale.z)});
}

const std::vector<Canvas*>& Canvas::DrawOrder(World& world) { return world.System<CanvasRegistry>().DrawOrder(); }

void Canvas::FitRootCanvases(World& world, int screenWidth, int screenHeight) {
    FitRootCanvases(world.System<CanvasRegistry>(), screenWidth, screenHeight);
}

void Canvas::FitRootCanvases(CanvasRegistry& registry, int screenWidth, int screenHeight) {
    // This call has to come before IsRoot: it brings the registry's root flags up to date, and
    // they share their index with this list.
    const std::vector<Canvas*>& canvases = registry.DrawOrder();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (registry.IsRoot(i)) canvases[i]->FitRoot(screenWidth, screenHeight);
}

void Canvas::FitRootCanvases(World& world) {
    FitRootCanvases(world, world.App().screenWidth, world.App().screenHeight);
}

void Canvas::Awake() {
    World& world = GetWorld();
    // Whether the canvases below are roots depends on this one, enabled or not.
    world.System<CanvasRegistry>().Invalidate();
    FitToScreen(world.App().screenWidth, world.App().screenHeight);
    // Canvases are what the display shows and what the pointer reaches.
    world.System<EventSystem>();
    world.System<CanvasPainter>();
}

void Canvas::OnEnable() { GetWorld().System<CanvasRegistry>().Add(*this); }

void Canvas::OnDisable() {
    // Uses FindSystem and accepts null, since a canvas on its way out has no need of a registry
    // that is not there.
    if (auto* registry = GetWorld().FindSystem<CanvasRegistry>()) registry->Remove(*this);
}

}  // namespace Engine
