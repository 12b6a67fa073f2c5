/*
 * Registers the sticker asset type and binds its picture list by name.
 */
#include "game/shell/StickerDataSO.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(StickerDataSO)

void StickerDataSO::Reflect(Engine::TypeBuilder<StickerDataSO>& b) { b.Field("pictures", &StickerDataSO::pictures); }
