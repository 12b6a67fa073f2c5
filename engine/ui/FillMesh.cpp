/*
 * Appends the visible part of a rect to a mesh. Straight fills, and a full radial one, become a
 * single quad cut from the rect; a partial radial fill becomes a fan of triangles about the
 * centre, worked out on the unit square and then stretched to the rect.
 */
#include "engine/ui/FillMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

// From the rect's unit square [-1, 1]^2 to the rect, with texture coordinates.
MeshVertex FromUnit(const Rect& r, Vec2 n) {
    float u = (n.x + 1) * 0.5f, v = (n.y + 1) * 0.5f;
    return {{r.x + u * r.width, r.y + v * r.height}, {u, 1 - v}};
}

// Where the ray from the centre at `degrees` leaves the unit square.
Vec2 SquareEdge(float degrees) {
    float a = degrees * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger component puts the point on a side: at 30 degrees (0.866, 0.5)
    // becomes (1, 0.577).
    float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return d * t;
}

float Wrap360(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 has to be turned into 270.
    return degrees < 0 ? degrees + 360.0f : degrees;
}

}  // namespace

void FillMesh::Build(FillMethod method, int origin, float amount, bool clockwise, const Rect& rect, Mesh& out) {
    amount = Clamp01(amount);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
    Vec2 min = rect.Min(), max = rect.Max();
    switch (method) {
        case FillMethod::Horizontal: {
            float w = rect.width * amount;
            if (origin == 1) min.x = max.x - w;
            else max.x = min.x + w;
            break;
        }
        case FillMethod::Vertical: {
            float h = rect.height * amount;
            if (origin == 1) min.y = max.y - h;
            else max.y = min.y + h;
            break;
        }
        case FillMethod::Radial360:
            if (amount < 1) {
                BuildRadial(origin, amount, clockwise, rect, out);
                return;
            }
            break;
    }
    // Coordinates refer to the whole rect, so the texture is cut and not squeezed: a quarter
    // filled from the left spans u 0 to 0.25.
    auto uv = [&](Vec2 p) { return Vec2{(p.x - rect.x) / rect.width, 1 - (p.y - rect.y) / rect.height}; };
    out.AddQuad(min, max, uv(min), uv(max));
}

void FillMesh::BuildRadial(int origin, float amount, bool clockwise, const Rect& rect, Mesh& out) {
    static const float startAngles[] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = startAngles[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.0f;
    float sign = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns towards smaller angles

    std::vector<std::pair<float, Vec2>> boundary;  // (distance along the sweep, point)
    boundary.emplace_back(0.0f, SquareEdge(start));
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Corners strictly inside the sweep become fan points, so that the triangles follow the
        // square's outline. From the bottom, clockwise, with amount 0.5, the corner at 225 lies 45
        // along and the one at 135 lies 135 along. They are found in the opposite order, hence the
        // sort.
        float along = Wrap360(sign * (corner - start));
        if (along > 0 && along < sweep) boundary.emplace_back(along, SquareEdge(corner));
    }
    boundary.emplace_back(sweep, SquareEdge(start + sign * sweep));
    std::sort(boundary.begin(), boundary.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    MeshVertex centre = FromUnit(rect, {0, 0});
    for (size_t i = 0; i + 1 < boundary.size(); ++i)
        out.AddTriangle(centre, FromUnit(rect, boundary[i].second), FromUnit(rect, boundary[i + 1].second));
}

}  // namespace Engine
