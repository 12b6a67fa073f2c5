#pragma once
// The triangles of a filled image: the part of a rect that a fill amount 0..1 shows.
//   Horizontal: origin 0 fills from the left, 1 from the right.
//   Vertical:   origin 0 fills from the bottom, 1 from the top.
//   Radial360:  origin 0 bottom, 1 right, 2 top, 3 left; a sweep of amount x 360 degrees about the
//               centre, clockwise or not, with angles taken in the rect's unit square (so 0.25 of
//               any rect is a quarter of it).
// Texture coordinates follow the positions (u across, v down the rect).

#include "engine/core/GameObject.h"
#include "engine/draw/Mesh.h"

namespace Engine {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class FillMesh {
public:
    // Appends the filled part of `rect` to `out`.
    static void Build(FillMethod method, int origin, float amount, bool clockwise, const Rect& rect, Mesh& out);

private:
    static void BuildRadial(int origin, float amount, bool clockwise, const Rect& rect, Mesh& out);
};

}  // namespace Engine
