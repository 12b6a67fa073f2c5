#pragma once
// The hanging-ornament mode's pictures (data asset "Hang Mock Data"). Every list is ordered; an
// entry's index is the id the item strips and the save record use.

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "game/toolkit/ValueRecord.h"

class HangMockDataSO : public Engine::Asset {
public:
    // The coloured pictures of one ornament shape: ballTypeSprites[colour]. Shape comes first
    // here, unlike the sock and gloves assets.
    struct BallType {
        std::vector<std::shared_ptr<Engine::Sprite>> ballTypeSprites;

        static auto RecordFields() {
            return std::make_tuple(Brix::Common::RecordField{"ballTypeSprites", &BallType::ballTypeSprites});
        }
    };

    // The ornament shapes of the first step.
    std::vector<std::shared_ptr<Engine::Sprite>> ballTypeSprites;
    // Per ornament shape, its coloured pictures: ballType[shape].ballTypeSprites[colour].
    std::vector<BallType> ballType;
    // The pencil icons of the colouring step, one per colour.
    std::vector<std::shared_ptr<Engine::Sprite>> pencilSprites;
    // The light strings of the lighting step.
    std::vector<std::shared_ptr<Engine::Sprite>> lightingSprites;
    // The Christmas decorations of the decoration step.
    std::vector<std::shared_ptr<Engine::Sprite>> decorSprites;
    // The stickers of the sticker step.
    std::vector<std::shared_ptr<Engine::Sprite>> stickerSprites;

    static void Reflect(Engine::TypeBuilder<HangMockDataSO>& b);
};
