#pragma once
// Clips the children of its object to its rect: they are drawn only inside it and pointers hit
// them only inside it. Drawing clips to the rect's screen-aligned bounds (exact for masks that are
// not rotated); hit testing uses the exact projected rect.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class RectMask : public Component {
public:
    static void Reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace Engine
