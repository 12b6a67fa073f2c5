#pragma once
// Triangles in an object's local space (canvas units under a canvas), with texture coordinates
// 0..1 (v grows downwards, as in the picture). Graphics build one and hand it to the DrawContext.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct MeshVertex {
    Vec2 position;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // An axis-aligned quad from min to max; its uv corners follow min (bottom-left) and max (top-right).
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax);
    void AddTriangle(MeshVertex a, MeshVertex b, MeshVertex c);
    // Sum of the triangles' areas (local units squared).
    float Area() const;
};

}  // namespace Engine
