#include "engine/ui/CanvasRegistry.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

// Where a canvas stands in a depth-first walk of the scenes: the scene, the sibling index at
// every level from the root down, then the component's place on its object, below any child so
// that an object's canvases come before the canvases under it.
struct Place {
    Canvas* canvas;
    int layer, order;
    bool root;
    std::vector<int> path;
};

std::vector<int> PathOf(const Canvas& canvas, int sceneIndex) {
    std::vector<int> path;
    const GameObject* go = canvas.GetGameObject();
    const auto& components = go->Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &canvas) path.push_back(std::numeric_limits<int>::min() + static_cast<int>(i));
    for (const GameObject* g = go; g->Parent(); g = g->Parent()) path.push_back(g->SiblingIndex());
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

CanvasRegistry::Sorting CanvasRegistry::SortingOf(const Canvas& canvas) {
    return {canvas.sortingLayer, canvas.sortingOrder, canvas.overrideSorting};
}

void CanvasRegistry::Add(Canvas& canvas) {
    if (std::find(enabled.begin(), enabled.end(), &canvas) == enabled.end()) enabled.push_back(&canvas);
    stale = true;
}

void CanvasRegistry::Remove(Canvas& canvas) {
    std::erase(enabled, &canvas);
    stale = true;
}

bool CanvasRegistry::Current() const {
    if (stale || hierarchySeen != GameObject::HierarchyChanges()) return false;
    for (size_t i = 0; i < enabled.size(); ++i)
        if (!(SortingOf(*enabled[i]) == sortingSeen[i])) return false;
    return true;
}

const std::vector<Canvas*>& CanvasRegistry::DrawOrder() {
    if (!Current()) Rebuild();
    return ordered;
}

void CanvasRegistry::Rebuild() {
    std::vector<Place> places;
    for (Canvas* canvas : enabled) {
        Scene* scene = canvas->GetGameObject()->GetScene();
        int sceneIndex = scene == &world.ActiveScene() ? 0 : scene == &world.PersistentScene() ? 1 : -1;
        if (sceneIndex < 0) continue;  // templates and scenes on their way out are not shown
        bool root = canvas->IsRootCanvas();
        if (!root && !canvas->overrideSorting) continue;
        places.push_back({canvas, canvas->sortingLayer, canvas->sortingOrder, root, PathOf(*canvas, sceneIndex)});
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    std::vector<Canvas*> next;
    roots.clear();
    for (const Place& p : places) {
        next.push_back(p.canvas);
        roots.push_back(p.root);
    }
    if (next != ordered) ++version;
    ordered = std::move(next);
    sortingSeen.clear();
    for (Canvas* canvas : enabled) sortingSeen.push_back(SortingOf(*canvas));
    hierarchySeen = GameObject::HierarchyChanges();
    stale = false;
}

}  // namespace Engine
