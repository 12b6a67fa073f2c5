/*
 * Registers the hanging-ornament asset type and binds its picture lists by name.
 */
#include "game/shell/HangMockDataSO.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(HangMockDataSO)

void HangMockDataSO::Reflect(Engine::TypeBuilder<HangMockDataSO>& b) {
    // This is the flat list of shapes; BallType has its own field of the same name for one shape's
    // colours.
    b.Field("ballTypeSprites", &HangMockDataSO::ballTypeSprites)
        .Field("ballType", &HangMockDataSO::ballType)
        .Field("pencilSprites", &HangMockDataSO::pencilSprites)
        .Field("lightingSprites", &HangMockDataSO::lightingSprites)
        .Field("decorSprites", &HangMockDataSO::decorSprites)
        .Field("stickerSprites", &HangMockDataSO::stickerSprites);
}
