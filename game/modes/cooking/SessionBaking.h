#pragma once
// The second session of the cooking chain: when first shown it starts the microwave's sequence
// (see MicrowaveItem), which ends the session.
//
// Set in the template: microwaveItem.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/modes/cooking/MicrowaveItem.h"

class SessionBaking : public Engine::Component {
public:
    Engine::Ref<MicrowaveItem> microwaveItem;

    static void Reflect(Engine::TypeBuilder<SessionBaking>& b);

protected:
    void Start() override;
};
