/*
 * Measures the box around an object by taking the four corners of its local rect through the world
 * matrix, mapping each to the wanted plane and keeping the smallest and largest x and y. Canvas
 * and Screen share that path and differ only in the mapping they pass in.
 */
#include "engine/script/ObjectBounds.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

std::array<Vec3, 4> WorldCorners(const GameObject& go) {
    Engine::Rect r = go.LocalRect();
    Mat4 m = go.WorldMatrix();
    return {m.MultiplyPoint({r.x, r.y}), m.MultiplyPoint({r.x + r.width, r.y}), m.MultiplyPoint({r.x, r.y + r.height}),
            m.MultiplyPoint({r.x + r.width, r.y + r.height})};
}

template <class ToPlane>
Engine::Rect Box(const GameObject& go, ToPlane toPlane) {
    // The limits start inside out, so the first corner replaces them. Mapping comes before
    // comparing because screen y runs down: the highest world corner gives the smallest screen y.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& corner : WorldCorners(go)) {
        Vec2 p = toPlane(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Engine::Rect ObjectBounds::Canvas(const GameObject& go) {
    return Box(go, [](Vec3 world) { return world.XY() * ScreenMapping::kCanvasUnitsPerWorldUnit; });
}

Engine::Rect ObjectBounds::Screen(const GameObject& go, const ScreenMapping& mapping) {
    return Box(go, [&mapping](Vec3 world) { return mapping.WorldToScreen(world); });
}

Vec2 ObjectBounds::ScreenCentre(const GameObject& go, const ScreenMapping& mapping) {
    // The corners of a rect stay a parallelogram on the screen, whose centre is its box's centre.
    return Screen(go, mapping).Center();
}

}  // namespace Engine
