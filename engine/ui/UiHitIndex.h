#pragma once
// What a pointer can hit, as the last walk of the UI left it: the screen quad of every graphic in
// draw order, bucketed in a coarse screen grid, so that a hit test looks only at the quads of the
// point's cell, from the top down, and stops at the first hit. The display's draw records it as
// it goes; the event system records it itself when nothing was drawn since the UI last changed.
//
// The record stays current while no object moves, resizes, reparents, reorders, activates or
// gains a component (GameObject::LayoutChanges), no graphic goes away, the canvases keep their
// order and the screen keeps its size. What can change without any of that - a graphic's enabled
// state or raycastTarget, a canvas group's blocksRaycasts, a rect mask's enabled state - is asked
// again at every hit, so the answer is always the one a fresh walk would give.

#include <cstdint>
#include <vector>

#include "engine/ui/UiWalker.h"

namespace Engine {

class CanvasRegistry;
class Graphic;
class World;

class UiHitIndex {
public:
    // Whether the record stands for what `world` would draw on a screen of `mapping`'s size.
    bool Current(World& world, const ScreenMapping& mapping) const;
    // Walks the UI of `world` and records it (nothing is drawn).
    void Rebuild(World& world, const ScreenMapping& mapping);

    // Recording from another walk: Begin, Record for every node of a walk with this trail, End.
    void Begin(World& world, const ScreenMapping& mapping);
    UiTrail& Trail() { return trail; }
    void Record(const UiNode& node);
    // Keeps the record only if nothing changed while it was made.
    void End(World& world);

    // The topmost raycast target under a screen point (pixels), or null. Call only when Current.
    GameObject* Hit(Vec2 screenPosition);

private:
    struct Entry {
        GameObject* object;  // both valid while the record is current: freeing either is a change
        Graphic* graphic;
        ScreenQuad quad;
        int groups, masks;
    };
    bool Hits(const Entry& e, Vec2 p) const;
    uint64_t CanvasOrder(World& world) const;
    void BuildGrid();

    std::vector<Entry> entries;
    UiTrail trail;
    // The grid: cell (x, y) holds cellEntries[cellStart[i] .. cellStart[i + 1]), i = y * columns + x.
    std::vector<int> cellStart;
    std::vector<int> cellEntries;
    int columns = 0, rows = 0;
    bool gridBuilt = false;
    bool valid = false;
    int width = 0, height = 0;
    uint64_t layoutAt = 0;
    uint64_t canvasesAt = 0;
    mutable CanvasRegistry* registry = nullptr;  // the world's, which lives as long as this record's owner
};

}  // namespace Engine
