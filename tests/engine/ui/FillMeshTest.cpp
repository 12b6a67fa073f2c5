/*
 * Checks the geometry of partly filled rectangles: how much area the mesh covers, where that area
 * lies, and which part of the picture it shows. Comparing area and centre catches a wrong amount,
 * origin or direction without tying the tests to how the mesh is cut into triangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FillMesh.h"

using namespace Engine;

namespace {

// The area-weighted centre of the mesh's triangles.
Vec2 CentreOf(const Mesh& mesh) {
    Vec2 sum;
    float area = 0;
    // Written as i + 2 < size so that an empty mesh cannot underflow the unsigned count.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
             c = mesh.vertices[mesh.indices[i + 2]].position;
        // Half the cross product of two edges; fabs makes the winding irrelevant.
        float t = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        sum += (a + b + c) * (t / 3);
        area += t;
    }
    return area > 0 ? sum / area : Vec2{};
}

TEST(FillMesh, CoversTheFilledShareOfTheRectFromItsOrigin) {
    const Rect rect{-100, -50, 200, 100};  // 20,000 units
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float area;
        Vec2 centre;
    };
    // A clockwise quarter from the bottom sweeps to the left and covers the lower left quadrant,
    // centre {-50, -25}. Three quarters from the right leave out the upper right quadrant, so the
    // centre is -5000 * {50, 25} / 15000 = {-16.7, -8.3}.
    const Case cases[] = {
        {"horizontal half from the left", FillMethod::Horizontal, 0, 0.5f, true, 10000, {-50, 0}},
        {"horizontal half from the right", FillMethod::Horizontal, 1, 0.5f, true, 10000, {50, 0}},
        {"vertical quarter from the bottom", FillMethod::Vertical, 0, 0.25f, true, 5000, {0, -37.5f}},
        {"vertical quarter from the top", FillMethod::Vertical, 1, 0.25f, true, 5000, {0, 37.5f}},
        {"radial quarter clockwise from the bottom", FillMethod::Radial360, 0, 0.25f, true, 5000, {-50, -25}},
        {"radial quarter counter-clockwise from the bottom", FillMethod::Radial360, 0, 0.25f, false, 5000, {50, -25}},
        {"radial half from the top", FillMethod::Radial360, 2, 0.5f, true, 10000, {50, 0}},
        {"radial three quarters", FillMethod::Radial360, 1, 0.75f, true, 15000, {-50.0f / 3, -25.0f / 3}},
        {"radial full", FillMethod::Radial360, 0, 1, true, 20000, {0, 0}},
        {"nothing filled", FillMethod::Radial360, 0, 0, true, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        FillMesh::Build(c.method, c.origin, c.amount, c.clockwise, rect, mesh);
        EXPECT_NEAR(mesh.Area(), c.area, 1) << c.name;
        Vec2 centre = CentreOf(mesh);
        EXPECT_NEAR(centre.x, c.centre.x, 0.5f) << c.name;
        EXPECT_NEAR(centre.y, c.centre.y, 0.5f) << c.name;
    }
}

TEST(FillMesh, TextureCoordinatesFollowThePositions) {
    Mesh mesh;
    FillMesh::Build(FillMethod::Horizontal, 0, 0.5f, true, {0, 0, 200, 100}, mesh);
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-5);
        // v runs down while y runs up: y = 0 gives 1 and y = 100 gives 0.
        EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100, 1e-5);
    }
}

}  // namespace
