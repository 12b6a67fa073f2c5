/*
 * Registers the cooking picture asset type and gives each of its five sprite lists the name it is
 * reflected under.
 */
#include "game/shell/CookingDataSO.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CookingDataSO)

void CookingDataSO::Reflect(Engine::TypeBuilder<CookingDataSO>& b) {
    b.Field("moldSprites", &CookingDataSO::moldSprites)
        .Field("cakeSprite", &CookingDataSO::cakeSprite)
        .Field("pieSprites", &CookingDataSO::pieSprites)
        .Field("pieBakingSprites", &CookingDataSO::pieBakingSprites)
        .Field("traySprites", &CookingDataSO::traySprites);
}
