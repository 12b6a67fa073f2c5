/*
 * Builds indexed triangles and measures them. Each Add call appends its own vertices and offsets
 * its indices by those already there, so shapes can share one mesh.
 */
#include "engine/draw/Mesh.h"

#include <cmath>

namespace Engine {

void Mesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}});
    // Both triangles share the diagonal from min to max.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddTriangle(MeshVertex a, MeshVertex b, MeshVertex c) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

float Mesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
             c = vertices[indices[i + 2]].position;
        // Half the absolute cross product, so winding does not matter: (0,0), (4,0), (0,3) gives
        // 6. Overlapping triangles each count in full.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace Engine
