#pragma once
// A puzzle screen with a strip on each side and a destination. When first started it writes the
// right strip's item count to the log; its picture list is never filled, so it assigns nothing.
// It takes no part in the game.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

namespace Brix::UIExtend {
class VerticalScrollInfinity;
}

class PuzzleMode : public Engine::Component {
public:
    Engine::Ref<Brix::UIExtend::VerticalScrollInfinity> rightScroll;
    Engine::Ref<Brix::UIExtend::VerticalScrollInfinity> leftScroll;
    Engine::Ref<Engine::GameObject> destination;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;

    static void Reflect(Engine::TypeBuilder<PuzzleMode>& b);

protected:
    void Start() override;
};
