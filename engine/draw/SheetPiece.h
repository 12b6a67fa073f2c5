#pragma once
// One picture of a group drawn from a shared sheet (see SpriteSheetCache): drawn over `size`
// local units. Free of SDL, so that graphics outside engine/draw can hold their lists of pieces.

#include "engine/core/Math.h"

namespace Engine {

class Sprite;

struct SheetPiece {
    const Sprite* sprite = nullptr;
    Vec2 size;
    bool operator==(const SheetPiece&) const = default;
};

}  // namespace Engine
