#pragma once
// The sticker pictures a gift can contain (data asset "Sticker Data").

#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

class StickerDataSO : public Engine::Asset {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> pictures;

    static void Reflect(Engine::TypeBuilder<StickerDataSO>& b);
};
