#include "engine/ui/UiHitIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// Screen pixels a cell of the grid is wide and high: a button spans a few, a full-screen panel
// a few hundred.
constexpr float kCell = 64;
// Rounding in the quads' edge tests may take in a point a hair outside their corners' bounds.
constexpr float kSlack = 1;

}  // namespace

uint64_t UiHitIndex::CanvasOrder(World& world) const {
    if (!registry) registry = &world.System<CanvasRegistry>();
    return registry->Version();
}

bool UiHitIndex::Current(World& world, const ScreenMapping& mapping) const {
    if (!valid || mapping.Width() != width || mapping.Height() != height) return false;
    // The canvases' order first: working it out again changes no object.
    return canvasesAt == CanvasOrder(world) && layoutAt == GameObject::LayoutChanges();
}

void UiHitIndex::Rebuild(World& world, const ScreenMapping& mapping) {
    Begin(world, mapping);
    UiWalker::Walk(
        world, mapping, [this](const UiNode& node) { Record(node); }, &trail);
    End(world);
}

void UiHitIndex::Begin(World& world, const ScreenMapping& mapping) {
    entries.clear();
    trail.Clear();
    gridBuilt = false;
    valid = false;
    width = mapping.Width();
    height = mapping.Height();
    canvasesAt = CanvasOrder(world);
    layoutAt = GameObject::LayoutChanges();
}

void UiHitIndex::Record(const UiNode& node) {
    Rect r = node.object.LocalRect();
    if (r.width <= 0 || r.height <= 0) return;
    entries.push_back({&node.object, &node.graphic, ScreenQuad::Project(r, node.world, ScreenMapping(width, height)),
                       node.groups, node.masks});
}

void UiHitIndex::End(World& world) {
    valid = canvasesAt == CanvasOrder(world) && layoutAt == GameObject::LayoutChanges();
}

bool UiHitIndex::Hits(const Entry& e, Vec2 p) const {
    return e.graphic->raycastTarget && e.graphic->IsActiveAndEnabled() && e.quad.Contains(p) &&
           trail.BlocksRaycasts(e.groups) && trail.Contains(e.masks, p);
}

GameObject* UiHitIndex::Hit(Vec2 p) {
    if (!gridBuilt) BuildGrid();
    bool onGrid =
        p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(columns) * kCell && p.y < static_cast<float>(rows) * kCell;
    if (!onGrid) {
        // Off the screen (a finger dragged past the edge): the grid does not reach there.
        for (size_t i = entries.size(); i-- > 0;)
            if (Hits(entries[i], p)) return entries[i].object;
        return nullptr;
    }
    int cx = std::min(static_cast<int>(p.x / kCell), columns - 1),
        cy = std::min(static_cast<int>(p.y / kCell), rows - 1);
    size_t cell = static_cast<size_t>(cy * columns + cx);
    for (int i = cellStart[cell + 1]; i-- > cellStart[cell];) {
        const Entry& e = entries[static_cast<size_t>(cellEntries[static_cast<size_t>(i)])];
        if (Hits(e, p)) return e.object;
    }
    return nullptr;
}

void UiHitIndex::BuildGrid() {
    columns = std::max(1, static_cast<int>(std::ceil(static_cast<float>(width) / kCell)));
    rows = std::max(1, static_cast<int>(std::ceil(static_cast<float>(height) / kCell)));
    struct Span {
        int x0, y0, x1, y1;
    };
    std::vector<Span> spans(entries.size(), Span{0, 0, -1, -1});
    std::vector<int> counts(static_cast<size_t>(columns * rows) + 1, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        Vec2 lo = entries[i].quad.Min(), hi = entries[i].quad.Max();
        // A quad with no finite corners contains no point; one wholly off the screen is left to
        // the scan of points off the screen.
        if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) continue;
        if (hi.x + kSlack < 0 || hi.y + kSlack < 0 || lo.x - kSlack >= static_cast<float>(width) ||
            lo.y - kSlack >= static_cast<float>(height))
            continue;
        auto column = [&](float x) { return std::clamp(static_cast<int>(std::floor(x / kCell)), 0, columns - 1); };
        auto row = [&](float y) { return std::clamp(static_cast<int>(std::floor(y / kCell)), 0, rows - 1); };
        Span s{column(lo.x - kSlack), row(lo.y - kSlack), column(hi.x + kSlack), row(hi.y + kSlack)};
        spans[i] = s;
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) ++counts[static_cast<size_t>(y * columns + x) + 1];
    }
    cellStart.assign(counts.size(), 0);
    for (size_t c = 1; c < counts.size(); ++c) cellStart[c] = cellStart[c - 1] + counts[c];
    cellEntries.assign(static_cast<size_t>(cellStart.back()), 0);
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    // In draw order, so that each cell's list runs from the bottom to the top.
    for (size_t i = 0; i < entries.size(); ++i)
        for (int y = spans[i].y0; y <= spans[i].y1; ++y)
            for (int x = spans[i].x0; x <= spans[i].x1; ++x)
                cellEntries[static_cast<size_t>(fill[static_cast<size_t>(y * columns + x)]++)] = static_cast<int>(i);
    gridBuilt = true;
}

}  // namespace Engine
