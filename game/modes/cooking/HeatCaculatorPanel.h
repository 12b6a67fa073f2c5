#pragma once
// Marks the panel that holds the heat dial (the microwave shows and hides it); no behaviour.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class HeatCaculatorPanel : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<HeatCaculatorPanel>&) {}
};
