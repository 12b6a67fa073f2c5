#pragma once
// The world's enabled canvases and the order they draw in. Canvases add themselves when enabled
// and take themselves out when disabled; the order is worked out again only when a canvas comes,
// goes or changes its sorting fields, or the hierarchy changes (parents, sibling order), so asking
// for it every frame costs a look at each canvas, not a walk of the tree.

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class Canvas;

class CanvasRegistry : public WorldSystem {
public:
    explicit CanvasRegistry(World& world) : world(world) {}

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Something the order depends on changed that the registry cannot see (a canvas woke up or
    // went away, which can make the canvases below it roots or not).
    void Invalidate() { stale = true; }

    // The active canvases that sort themselves (Canvas::SortsItself), by sorting layer, then
    // order, then scene order (the active scene's before the persistent scene's). The list stays
    // valid until the next call or until a canvas is enabled or disabled.
    const std::vector<Canvas*>& DrawOrder();
    // Whether a canvas of the last DrawOrder is a root canvas (same index).
    bool IsRoot(size_t index) const { return index < roots.size() && roots[index]; }
    // Grows whenever the list DrawOrder gives changes.
    uint64_t Version() {
        DrawOrder();
        return version;
    }

private:
    struct Sorting {
        int layer = 0, order = 0;
        bool overrideSorting = false;
        bool operator==(const Sorting&) const = default;
    };
    static Sorting SortingOf(const Canvas& canvas);
    bool Current() const;
    void Rebuild();

    World& world;
    std::vector<Canvas*> enabled;
    std::vector<Sorting> sortingSeen;  // of `enabled`, when the order was made
    std::vector<Canvas*> ordered;
    std::vector<bool> roots;
    uint64_t hierarchySeen = 0;
    uint64_t version = 0;
    bool stale = true;
};

}  // namespace Engine
