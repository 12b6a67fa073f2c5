#pragma once
// A puzzle's pieces, step by step (data assets "Wreath Mode Data" and "Bear Mode Data").

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "game/toolkit/ValueRecord.h"

class PuzzleDataSO : public Engine::Asset {
public:
    // The pieces offered in one step; an entry's index is the piece id.
    struct Item {
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;

        const std::vector<std::shared_ptr<Engine::Sprite>>& Sprites() const { return sprites; }
        static auto RecordFields() { return std::make_tuple(Brix::Common::RecordField{"sprites", &Item::sprites}); }
    };

    // One entry per step of the puzzle.
    std::vector<Item> items;

    const std::vector<Item>& Items() const { return items; }

    static void Reflect(Engine::TypeBuilder<PuzzleDataSO>& b);
};
