#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Canvas)

namespace {

void CollectCanvases(GameObject& go, std::vector<Canvas*>& out) {
    if (!go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get());
            canvas && canvas->IsActiveAndEnabled() && canvas->SortsItself())
            out.push_back(canvas);
    for (const auto& child : go.Children()) CollectCanvases(*child, out);
}

}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
    b.Field("sortingLayer", &Canvas::sortingLayer).Field("sortingOrder", &Canvas::sortingOrder);
    b.Field("overrideSorting", &Canvas::overrideSorting);
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* g = GetGameObject()->Parent(); g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
    if (!IsRootCanvas()) return;
    GameObject& go = *GetGameObject();
    Vec2 size = ScreenMapping(screenWidth, screenHeight).CanvasSize();
    if (auto* scaler = go.GetComponent<CanvasScaler>()) size = scaler->CanvasSize(screenWidth, screenHeight);
    RectTransform& r = go.EnsureRect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.sizeDelta = size;
    r.anchoredPosition = {0, 0};
    // The camera shows 2 x 5.4 world units of height: the canvas's height fills it.
    float worldScale = 2 * ScreenMapping::kCameraHalfHeight / size.y;
    go.SetRotation(Quat{});
    go.SetPosition({0, 0, 0});
    Vec3 parentScale = go.Parent() ? go.Parent()->LossyScale() : Vec3{1, 1, 1};
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    go.SetLocalScale(
        {safeDiv(worldScale, parentScale.x), safeDiv(worldScale, parentScale.y), safeDiv(worldScale, parentScale.z)});
}

std::vector<Canvas*> Canvas::DrawOrder(World& world) {
    std::vector<Canvas*> out;
    CollectCanvases(world.ActiveScene().Root(), out);
    CollectCanvases(world.PersistentScene().Root(), out);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::FitRootCanvases(World& world) {
    for (Canvas* c : DrawOrder(world))
        if (c->IsRootCanvas()) c->FitToScreen(world.App().screenWidth, world.App().screenHeight);
}

void Canvas::Awake() {
    World& world = GetWorld();
    FitToScreen(world.App().screenWidth, world.App().screenHeight);
    // Canvases are what the display shows and what the pointer reaches.
    world.System<EventSystem>();
    world.System<CanvasPainter>();
}

}  // namespace Engine
