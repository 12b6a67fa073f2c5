#pragma once
// The gloves mode's pictures (data asset "Gloves Data"). Every list is ordered; an entry's index
// is the id the item strips and the save record use.

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "game/toolkit/ValueRecord.h"

class GlovesDataSO : public Engine::Asset {
public:
    // The gloves of one colour: sprites[glove type].
    struct ColorItem {
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;

        const std::vector<std::shared_ptr<Engine::Sprite>>& Sprites() const { return sprites; }
        static auto RecordFields() {
            return std::make_tuple(Brix::Common::RecordField{"sprites", &ColorItem::sprites});
        }
    };

    // The glove shapes of the first step; the chosen index is the glove type.
    std::vector<std::shared_ptr<Engine::Sprite>> sockItems;
    // The crayon icons of the colouring step, one per colour.
    std::vector<std::shared_ptr<Engine::Sprite>> crayzonItems;
    // Per colour (same index as crayzonItems): colorItems[colour].sprites[glove type].
    std::vector<ColorItem> colorItems;
    // The Christmas decorations of the decoration step.
    std::vector<std::shared_ptr<Engine::Sprite>> wristItems;
    // The stickers of the sticker step.
    std::vector<std::shared_ptr<Engine::Sprite>> stickItems;

    static void Reflect(Engine::TypeBuilder<GlovesDataSO>& b);
};
