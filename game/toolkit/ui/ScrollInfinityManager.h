#pragma once
// The toolkit's demonstration screen of the endless strip: a canvas, a vertical strip, three
// drop areas and how many items were dropped into each. It does nothing when created and takes
// no part in the game; it is kept so that demonstration scenes load.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class Canvas;
}

namespace Brix::UIExtend::CustomScrollInfinity {

class ScrollInfinityManager : public Engine::Component {
public:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::GameObject> verticalScroll;
    Engine::Ref<Engine::GameObject> detectArea1;
    Engine::Ref<Engine::GameObject> detectArea2;
    Engine::Ref<Engine::GameObject> detectArea3;
    int count1 = 0;
    int count2 = 0;
    int count3 = 0;

    static void Reflect(Engine::TypeBuilder<ScrollInfinityManager>& b);
};

}  // namespace Brix::UIExtend::CustomScrollInfinity
