/*
 * Makes a component without behaviour of its own known to the type registry; its references and
 * counters are exposed as named fields, and as it derives straight from Engine::Component there is
 * no reflected base to inherit fields from.
 */
#include "game/toolkit/ui/ScrollInfinityManager.h"

#include "engine/ui/Canvas.h"

namespace Brix::UIExtend::CustomScrollInfinity {

ENGINE_REGISTER_TYPE(ScrollInfinityManager)

void ScrollInfinityManager::Reflect(Engine::TypeBuilder<ScrollInfinityManager>& b) {
    b.Field("canvas", &ScrollInfinityManager::canvas)
        .Field("verticalScroll", &ScrollInfinityManager::verticalScroll)
        .Field("detectArea1", &ScrollInfinityManager::detectArea1)
        .Field("detectArea2", &ScrollInfinityManager::detectArea2)
        .Field("detectArea3", &ScrollInfinityManager::detectArea3)
        .Field("count1", &ScrollInfinityManager::count1)
        .Field("count2", &ScrollInfinityManager::count2)
        .Field("count3", &ScrollInfinityManager::count3);
}

}  // namespace Brix::UIExtend::CustomScrollInfinity
