/*
 * Registers the gloves asset type and binds its five picture lists to the field names by which its
 * data is filled in.
 */
#include "game/shell/GlovesDataSO.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GlovesDataSO)

void GlovesDataSO::Reflect(Engine::TypeBuilder<GlovesDataSO>& b) {
    b.Field("sockItems", &GlovesDataSO::sockItems)
        .Field("crayzonItems", &GlovesDataSO::crayzonItems)
        .Field("colorItems", &GlovesDataSO::colorItems)
        .Field("wristItems", &GlovesDataSO::wristItems)
        .Field("stickItems", &GlovesDataSO::stickItems);
}
