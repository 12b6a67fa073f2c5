/*
 * Registers the sock asset type and binds its six picture lists by name. Each field name matches
 * its member's spelling, including "crayzonItems".
 */
#include "game/shell/SockDataSO.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SockDataSO)

void SockDataSO::Reflect(Engine::TypeBuilder<SockDataSO>& b) {
    b.Field("sockItems", &SockDataSO::sockItems)
        .Field("crayzonItems", &SockDataSO::crayzonItems)
        .Field("colorItems", &SockDataSO::colorItems)
        .Field("wristItems", &SockDataSO::wristItems)
        .Field("stickItems", &SockDataSO::stickItems)
        .Field("slingItems", &SockDataSO::slingItems);
}
