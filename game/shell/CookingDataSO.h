#pragma once
// The cooking chain's pictures (data asset "Cooking Data"). The five lists are indexed together
// by mould and have the same length.

#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

class CookingDataSO : public Engine::Asset {
public:
    // The cake moulds to choose from.
    std::vector<std::shared_ptr<Engine::Sprite>> moldSprites;
    // The cake shapes, one per mould.
    std::vector<std::shared_ptr<Engine::Sprite>> cakeSprite;
    // The unbaked cakes, one per mould.
    std::vector<std::shared_ptr<Engine::Sprite>> pieSprites;
    // The baked cakes, one per mould.
    std::vector<std::shared_ptr<Engine::Sprite>> pieBakingSprites;
    // The serving trays, one per mould.
    std::vector<std::shared_ptr<Engine::Sprite>> traySprites;

    static void Reflect(Engine::TypeBuilder<CookingDataSO>& b);
};
