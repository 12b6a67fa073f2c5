#pragma once
// The sock mode's pictures (data asset "Sock Data"). Every list is ordered; an entry's index is
// the id the item strips and the save record use.

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "game/toolkit/ValueRecord.h"

class SockDataSO : public Engine::Asset {
public:
    // The socks of one colour: sprites[sock type].
    struct ColorItem {
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;

        const std::vector<std::shared_ptr<Engine::Sprite>>& Sprites() const { return sprites; }
        static auto RecordFields() {
            return std::make_tuple(Brix::Common::RecordField{"sprites", &ColorItem::sprites});
        }
    };

    // The sock shapes of the first step; the chosen index is the sock type.
    std::vector<std::shared_ptr<Engine::Sprite>> sockItems;
    // The crayon icons of the colouring step, one per colour.
    std::vector<std::shared_ptr<Engine::Sprite>> crayzonItems;
    // Per colour (same index as crayzonItems): colorItems[colour].sprites[sock type].
    std::vector<ColorItem> colorItems;
    // The Christmas decorations of the decoration step.
    std::vector<std::shared_ptr<Engine::Sprite>> wristItems;
    // The stickers of the sticker step.
    std::vector<std::shared_ptr<Engine::Sprite>> stickItems;
    // The hanging loops of the last step.
    std::vector<std::shared_ptr<Engine::Sprite>> slingItems;

    static void Reflect(Engine::TypeBuilder<SockDataSO>& b);
};
